#pragma once
// List lines and panes in the tests: fixtures are written as readable UTF-8 and turned into
// the Windows-1251 bytes the core works with, a pane's lines are read back as it holds them,
// and a listener counts what a pane reports.

#include <string>
#include <string_view>
#include <vector>

#include "text/Cp1251.h"
#include "text/ListPane.h"

namespace vr::test {

// Windows-1251 bytes of a readable UTF-8 text.
inline std::string W(std::string_view utf8) {
    return Utf8ToCp1251(utf8);
}

inline std::vector<std::string> WLines(const std::vector<std::string>& utf8Lines) {
    std::vector<std::string> out;
    for (const std::string& line : utf8Lines) {
        out.push_back(W(line));
    }
    return out;
}

// A pane's lines as it holds them.
inline std::vector<std::string> PaneLines(const ListPane& pane) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < pane.LineCount(); ++i) {
        out.emplace_back(pane.Line(i));
    }
    return out;
}

// Counts a pane's content changes and closed outermost update brackets.
class CountingListener : public PaneListener {
  public:
    void PaneContentChanged() override { ++changed; }
    void PaneUpdateEnded() override { ++ended; }
    void PaneCaretReset() override {}

    int changed = 0;
    int ended = 0;
};

}  // namespace vr::test
