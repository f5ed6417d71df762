#pragma once
// Which lines of a match's result panes lie within the budget places of their list. The
// session works this out once per match; the status line's figures and the window's marks
// both read it, so the rule is written only here.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "match/MatchPasses.h"

namespace vr {

// The bits of one line's zone.
inline constexpr std::uint8_t kInBudget1 = 1;  // within list 1's budget places
inline constexpr std::uint8_t kInBudget2 = 2;  // within list 2's

// Whether line `line1` of a list (from 1) lies within its first `budget` lines: never when
// the budget is unknown, 0 or less.
bool WithinBudget(std::size_t line1, const std::optional<std::int32_t>& budget);

struct BudgetZones {
    std::optional<std::int32_t> budget1;  // budget places of list 1, when known
    std::optional<std::int32_t> budget2;
    // One zone per line of the both-lists pane, its header (line 0, never marked) first:
    // kInBudget1 when the line's line of list 1 is within list 1's budget, kInBudget2 likewise
    // for list 2. Empty when neither budget is known.
    std::vector<std::uint8_t> both;
    // One zone per line of the list-1-only pane, header first: kInBudget1 or 0. Empty when
    // list 1's budget is unknown; `only2` likewise with kInBudget2.
    std::vector<std::uint8_t> only1;
    std::vector<std::uint8_t> only2;

    bool operator==(const BudgetZones&) const = default;
};

// The zones of the panes whose data lines name `pairs`, `only1` and `only2` (lines from 1,
// as MatchOutcome holds them).
BudgetZones ZonesOfMatch(const std::vector<MatchedPair>& pairs,
                         const std::vector<std::size_t>& only1,
                         const std::vector<std::size_t>& only2,
                         const std::optional<std::int32_t>& budget1,
                         const std::optional<std::int32_t>& budget2);

}  // namespace vr
