#pragma once
// Which lines of each pane the window marks as lying within the budget places, and where the
// budget and total rules of the list panes fall.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "app/PaneView.h"
#include "session/Choosers.h"
#include "session/Matching.h"

namespace vr {

// A list pane of `lines` lines whose places are `places` (none for a list from an address or
// a file): a budget rule under line `budget` when the list reaches it (above the first line
// for a budget of 0; none when the list is shorter than the budget), and a total rule under
// line `total` when the list is longer.
PaneMarks ListMarks(const std::optional<Places>& places, std::size_t lines);

// What the result panes of one match are marked by: their lines' lines in the lists and the
// budget places the lists had when they were matched.
struct MatchMarks {
    std::vector<MatchedPair> pairs;
    std::vector<std::size_t> only1;
    std::vector<std::size_t> only2;
    std::optional<std::int32_t> budget1;
    std::optional<std::int32_t> budget2;
};
MatchMarks MarksOfMatch(const MatchOutcome& outcome, const std::optional<Places>& places1,
                        const std::optional<Places>& places2);

// The both-lists pane: a line whose in1 is within list 1's budget places is marked
// kInBudget1, one whose in2 is within list 2's kInBudget2. The header is never marked.
PaneMarks BothMarks(const MatchMarks& match);
// An only pane of list `listNumber` (1 or 2): its lines within that list's budget places.
PaneMarks OnlyMarks(const MatchMarks& match, int listNumber);

}  // namespace vr
