#pragma once
// A page that loaded but gave nothing: a list page without a list line, a catalogue without
// an entry. Not a failure (the panes and files stay as the commands make them), but the user
// is told, with the likely cause when the answer was encoded in a way nobody asked for.

#include <string>

namespace vr {

struct PageWarning {
    enum class Kind { NoListLines, NoCatalogueEntries };
    Kind kind = Kind::NoListLines;
    std::string address;          // the page's address, Windows-1251
    std::string contentEncoding;  // what its answer carried; empty: none
};

// UTF-8, one line: `no list lines on "<address>"`, `no catalogue entries on "<address>"`,
// followed by ` (the answer carried Content-Encoding: <value>, which the program does not
// ask for)` when it did.
std::string WarningText(const PageWarning& warning);

}  // namespace vr
