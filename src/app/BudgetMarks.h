#pragma once
// Where the budget and total rules of the list panes fall, and the marks of the result panes
// (which lines lie within the budget places is the session's BudgetZones).

#include <array>
#include <cstddef>
#include <optional>

#include "app/PaneView.h"
#include "match/Namesakes.h"
#include "session/BudgetZones.h"
#include "session/Choosers.h"

namespace vr {

// A list pane of `lines` lines whose places are `places` (none for a list from an address or
// a file): a budget rule under line `budget` when the list reaches it (above the first line
// for a budget of 0; none when the list is shorter than the budget), and a total rule under
// line `total` when the list is longer.
PaneMarks ListMarks(const std::optional<Places>& places, std::size_t lines);

// The marks of the result panes 3, 4 and 5 (both lists, only list 1, only list 2): the budget
// zones the session worked out for the match and its lines with namesakes, taken over without
// a copy.
std::array<PaneMarks, 3> ResultMarks(BudgetZones zones, AmbiguousLines namesakes = {});

}  // namespace vr
