/*
 * Marks the lines of the three result panes whose list line lies within the budget places.
 * WithinBudget decides each line, and ZonesOfMatch gathers the marks from the match's pairs and
 * leftovers. A known budget of 0 still gives a full vector of zeros, which keeps it distinct from
 * an unknown one.
 */
#include "session/BudgetZones.h"

namespace vr {

namespace {

// One pane of a single list: its header, then one zone per line.
std::vector<std::uint8_t> OnlyZones(const std::vector<std::size_t>& lines,
                                    const std::optional<std::int32_t>& budget, std::uint8_t bit) {
    if (!budget) {
        return {};
    }
    std::vector<std::uint8_t> zones(lines.size() + 1, 0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        zones[i + 1] = WithinBudget(lines[i], budget) ? bit : 0;
    }
    return zones;
}

}  // namespace

bool WithinBudget(std::size_t line1, const std::optional<std::int32_t>& budget) {
    return budget && *budget > 0 && line1 <= static_cast<std::size_t>(*budget);
}

BudgetZones ZonesOfMatch(const std::vector<MatchedPair>& pairs,
                         const std::vector<std::size_t>& only1,
                         const std::vector<std::size_t>& only2,
                         const std::optional<std::int32_t>& budget1,
                         const std::optional<std::int32_t>& budget2) {
    BudgetZones zones{.budget1 = budget1,
                      .budget2 = budget2,
                      .both = {},
                      .only1 = OnlyZones(only1, budget1, kInBudget1),
                      .only2 = OnlyZones(only2, budget2, kInBudget2)};
    if (budget1 || budget2) {
        zones.both.assign(pairs.size() + 1, 0);
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            zones.both[i + 1] =
                static_cast<std::uint8_t>((WithinBudget(pairs[i].line1, budget1) ? kInBudget1 : 0) |
                                          (WithinBudget(pairs[i].line2, budget2) ? kInBudget2 : 0));
        }
    }
    return zones;
}

}  // namespace vr
