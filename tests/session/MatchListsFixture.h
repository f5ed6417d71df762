#pragma once
// What the MatchLists tests share: readable fixtures, file helpers, a listener that logs the
// panes' brackets and caret resets, and a fixture with five panes in a fresh current folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "session/Matching.h"
#include "support/TempFolder.h"
#include "text/Cp1251.h"
#include "text/ListPane.h"

namespace vr::testing_match {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;  // readable UTF-8; the panes hold Windows-1251

inline const std::string kHeader3 = " #   in1  in2     Нехороший человек:";
inline const std::string kHeader4 = " #   in1       Злоумышленик:";
inline const std::string kHeader5 = " #   in2       Злоумышленик:";

inline void Fill(ListPane& pane, const Lines& lines) {
    pane.Clear();
    for (const std::string& line : lines)
        pane.Append(Utf8ToCp1251(line));
}

inline Lines LinesOf(const ListPane& pane) {
    Lines lines;
    for (std::size_t i = 0; i < pane.LineCount(); ++i)
        lines.push_back(Cp1251ToUtf8(pane.Line(i)));
    return lines;
}

inline Lines With(const std::string& header, Lines lines) {
    lines.insert(lines.begin(), header);
    return lines;
}

// The bytes a file holding these lines has: Windows-1251, every line followed by CR LF.
inline std::string FileBytes(const Lines& lines) {
    std::string bytes;
    for (const std::string& line : lines)
        bytes += Utf8ToCp1251(line) + "\r\n";
    return bytes;
}

inline fs::path ResultDir() {
    return fs::current_path() / "Результаты поиска";
}

inline std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

inline void Write(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

using test::Entries;

// Logs what the panes report: content changes (with the panes whose brackets are open then,
// repeats folded), closed outermost brackets (with the result files present then) and caret
// resets.
class Recorder : public PaneListener {
  public:
    Recorder(const ListPane* panes, int index, std::vector<std::string>& log)
        : panes_(panes), index_(index), log_(log) {}

    void PaneContentChanged() override {
        std::string open;
        for (int i = 0; i < 5; ++i)
            if (panes_[i].InUpdate())
                open += std::to_string(i + 1);
        const std::string entry = "change " + std::to_string(index_) + " open " + open;
        if (log_.empty() || log_.back() != entry)
            log_.push_back(entry);
    }
    void PaneUpdateEnded() override {
        std::error_code ec;
        std::size_t files = 0;
        for (auto it = fs::directory_iterator(ResultDir(), ec);
             !ec && it != fs::directory_iterator(); it.increment(ec))
            ++files;
        log_.push_back("end " + std::to_string(index_) + " files " + std::to_string(files));
    }
    void PaneCaretReset() override { log_.push_back("caret " + std::to_string(index_)); }

  private:
    const ListPane* panes_;
    int index_;
    std::vector<std::string>& log_;
};

class MatchListsTest : public ::testing::Test {
  protected:
    MatchListsTest() {
        recorders_.reserve(5);  // the panes keep pointers to them
        for (int i = 0; i < 5; ++i) {
            recorders_.emplace_back(panes_, i + 1, log_);
            panes_[i].SetListener(&recorders_.back());
        }
    }

    MatchOutcome Run(const std::string& first = "A", const std::string& second = "B",
                     ByteSink* sink = nullptr) {
        log_.clear();
        return MatchLists(table_, Utf8ToCp1251(first), Utf8ToCp1251(second), ResultDir(), sink);
    }

    bool AnyBracketOpen() const {
        return std::any_of(std::begin(panes_), std::end(panes_),
                           [](const ListPane& p) { return p.InUpdate(); });
    }

    bool AnyCaretReset() const {
        return std::any_of(log_.begin(), log_.end(),
                           [](const std::string& e) { return e.rfind("caret", 0) == 0; });
    }

    test::ScratchFolder folder_;
    std::vector<std::string> log_;
    std::vector<Recorder> recorders_;
    ListPane panes_[5];
    MatchPanes table_{panes_[0], panes_[1], panes_[2], panes_[3], panes_[4]};
};

// Two short lists and what matching them gives.
inline const Lines kList1 = {"1    195     Коваль Іван", "2    187     Шевчук Марія"};
inline const Lines kList2 = {"1    201     Ткач Ольга", "2    195     Коваль Іван"};
inline const Lines kBoth = {kHeader3, "1    1    2    195     Коваль Іван"};
inline const Lines kOnly1 = {kHeader4, "1    2    187     Шевчук Марія"};
inline const Lines kOnly2 = {kHeader5, "1    1    201     Ткач Ольга"};

}  // namespace vr::testing_match
