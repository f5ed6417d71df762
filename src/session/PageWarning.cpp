/*
 * Builds the one-line text of a page warning: the kind picks the opening, the address follows in
 * quotes, and an encoding remark is added when an encoding was noted.
 */
#include "session/PageWarning.h"

#include "text/Cp1251.h"

namespace vr {

std::string WarningText(const PageWarning& warning) {
    std::string text = warning.kind == PageWarning::Kind::NoListLines
                           ? "no list lines on \""
                           : "no catalogue entries on \"";
    text += Cp1251ToUtf8(warning.address) + "\"";
    if (!warning.contentEncoding.empty()) {
        text += " (the answer carried Content-Encoding: " + Cp1251ToUtf8(warning.contentEncoding) +
                ", which the program does not ask for)";
    }
    return text;
}

}  // namespace vr
