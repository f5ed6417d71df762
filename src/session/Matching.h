#pragma once
// The cross-matching command: list 1 against list 2 into the three result panes, each saved
// into the result folder under names made of the two rows' texts.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "match/MatchPasses.h"
#include "match/Namesakes.h"
#include "session/BudgetZones.h"
#include "text/FileIO.h"
#include "text/ListPane.h"

namespace vr {

// The five panes of a session.
struct PaneSet {
    ListPane list1;
    ListPane list2;
    ListPane both;        // lines of list 1 found in list 2
    ListPane onlyFirst;   // lines of list 1 not among them
    ListPane onlySecond;  // lines of list 2 not among them
};

// The panes the matching reads and writes.
struct MatchPanes {
    ListPane& list1;
    ListPane& list2;
    ListPane& both;
    ListPane& onlyFirst;
    ListPane& onlySecond;
};

inline MatchPanes PanesOf(PaneSet& set) {
    return {set.list1, set.list2, set.both, set.onlyFirst, set.onlySecond};
}

// Where the result files of one command went, in the order both, only first, only second.
struct ResultFiles {
    std::filesystem::path both;
    std::filesystem::path onlyFirst;
    std::filesystem::path onlySecond;
};

// What one cross-matching gave: the files, for every line of the both-lists pane the line
// numbers it names, for every line of each only pane its line of that list (from 1), which
// result lines hold an ambiguous key (empty when not looked for), and which of those lines lie
// within the budget places (filled by Session::MatchLists, which knows the lists' places).
struct MatchOutcome {
    ResultFiles files;
    std::vector<MatchedPair> pairs;
    std::vector<std::size_t> only1;
    std::vector<std::size_t> only2;
    AmbiguousLines ambiguous;
    BudgetZones zones;
};

// "Результаты поиска" under `base`.
std::filesystem::path ResultDir(const std::filesystem::path& base);

// `first` and `second` are the rows' texts (Windows-1251). Fills the result panes, saves each
// into `resultDir` (made with its parents when missing) and last puts every caret at the
// start. Throws FileError when a result file cannot be written; every bracket it opened is
// closed by then. Without `findNamesakes` the outcome's ambiguous lines stay empty (to measure
// what looking for them costs).
MatchOutcome MatchLists(const MatchPanes& panes, const std::string& first,
                        const std::string& second, const std::filesystem::path& resultDir,
                        ByteSink* sink = nullptr, bool findNamesakes = true);

}  // namespace vr
