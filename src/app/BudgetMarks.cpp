#include "app/BudgetMarks.h"

#include <algorithm>

namespace vr {

namespace {

bool Within(std::size_t line, const std::optional<std::int32_t>& budget) {
    return budget && *budget > 0 && line <= static_cast<std::size_t>(*budget);
}

}  // namespace

PaneMarks ListMarks(const std::optional<Places>& places, std::size_t lines) {
    PaneMarks marks;
    if (!places) {
        return marks;
    }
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

MatchMarks MarksOfMatch(const MatchOutcome& outcome, const std::optional<Places>& places1,
                        const std::optional<Places>& places2) {
    MatchMarks marks{.pairs = outcome.pairs,
                     .only1 = outcome.only1,
                     .only2 = outcome.only2,
                     .budget1 = std::nullopt,
                     .budget2 = std::nullopt};
    if (places1) {
        marks.budget1 = places1->budget;
    }
    if (places2) {
        marks.budget2 = places2->budget;
    }
    return marks;
}

PaneMarks BothMarks(const MatchMarks& match) {
    PaneMarks marks;
    if (!match.budget1 && !match.budget2) {
        return marks;
    }
    marks.zones.assign(match.pairs.size() + 1, 0);  // line 0 is the header
    for (std::size_t i = 0; i < match.pairs.size(); ++i) {
        const MatchedPair& pair = match.pairs[i];
        marks.zones[i + 1] =
            static_cast<std::uint8_t>((Within(pair.line1, match.budget1) ? kInBudget1 : 0) |
                                      (Within(pair.line2, match.budget2) ? kInBudget2 : 0));
    }
    return marks;
}

PaneMarks OnlyMarks(const MatchMarks& match, int listNumber) {
    const std::vector<std::size_t>& lines = listNumber == 1 ? match.only1 : match.only2;
    const std::optional<std::int32_t>& budget = listNumber == 1 ? match.budget1 : match.budget2;
    const std::uint8_t bit = listNumber == 1 ? kInBudget1 : kInBudget2;
    PaneMarks marks;
    if (!budget) {
        return marks;
    }
    marks.zones.assign(lines.size() + 1, 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        marks.zones[i + 1] = Within(lines[i], budget) ? bit : 0;
    }
    return marks;
}

}  // namespace vr
