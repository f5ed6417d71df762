/*
 * Turns place counts and session results into the marks that panes draw. ListMarks computes rule
 * positions from the counts, while ResultMarks sets no rules and only hands over zones and
 * namesakes.
 */
#include "app/BudgetMarks.h"

#include <algorithm>
#include <utility>

namespace vr {

PaneMarks ListMarks(const std::optional<Places>& places, std::size_t lines) {
    PaneMarks marks;
    if (!places) {
        return marks;
    }
    // Negative counts become 0 before the cast, which would otherwise wrap them to huge values.
    const auto budget = static_cast<std::size_t>(std::max(0, places->budget));
    const auto total = static_cast<std::size_t>(std::max(0, places->total));
    if (budget <= lines && lines > 0) {
        marks.budgetRule = budget;
    }
    if (lines > total) {
        marks.totalRule = total;
    }
    return marks;
}

std::array<PaneMarks, 3> ResultMarks(BudgetZones zones, AmbiguousLines namesakes) {
    const auto marks = [](std::vector<std::uint8_t>& lines, std::vector<std::size_t>& ambiguous) {
        return PaneMarks{.budgetRule = std::nullopt,
                         .totalRule = std::nullopt,
                         .zones = std::move(lines),
                         .namesakes = std::move(ambiguous)};
    };
    return {marks(zones.both, namesakes.both), marks(zones.only1, namesakes.only1),
            marks(zones.only2, namesakes.only2)};
}

}  // namespace vr
