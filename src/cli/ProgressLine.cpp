#include "cli/ProgressLine.h"

#include <string>

#include "text/TerminalText.h"

namespace vr {

namespace {

// The first `characters` code points of `utf8` (already valid: PrintableText made it so).
std::string Cut(const std::string& utf8, std::size_t characters) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const bool starts = (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80;
        if (starts && seen++ == characters) {
            return utf8.substr(0, i);
        }
    }
    return utf8;
}

}  // namespace

ProgressLine::ProgressLine(std::ostream& err, bool shown, std::size_t columns)
    : err_(err), shown_(shown), columns_(columns > 1 ? columns : 2) {}

ProgressLine::~ProgressLine() {
    End();
}

void ProgressLine::Show(std::size_t done, std::size_t count, std::string_view titleUtf8) {
    if (!shown_) {
        return;
    }
    const std::string line =
        std::to_string(done) + "/" + std::to_string(count) + " " + PrintableText(titleUtf8);
    // Back to the line's start, the new text, then erase what a longer text left after it.
    err_ << '\r' << Cut(line, columns_ - 1) << "\x1b[K" << std::flush;
    open_ = true;
}

void ProgressLine::End() {
    if (open_) {
        err_ << '\n' << std::flush;
        open_ = false;
    }
}

}  // namespace vr
