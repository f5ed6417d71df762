// Which lines of the result panes lie within the budget places of their list.

#include "session/BudgetZones.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace vr {
namespace {

using Zones = std::vector<std::uint8_t>;
constexpr std::uint8_t k1 = kInBudget1;
constexpr std::uint8_t k2 = kInBudget2;
constexpr std::uint8_t k12 = kInBudget1 | kInBudget2;

const std::vector<MatchedPair> kPairs = {{.line1 = 1, .line2 = 2},   // both budgets
                                         {.line1 = 3, .line2 = 3},   // list 1's
                                         {.line1 = 4, .line2 = 1},   // list 2's
                                         {.line1 = 6, .line2 = 5}};  // neither
const std::vector<std::size_t> kOnly1 = {2, 5, 7};
const std::vector<std::size_t> kOnly2 = {4};

TEST(BudgetZones, LinesWithinOneBudgetBothOrNeither) {
    const BudgetZones zones = ZonesOfMatch(kPairs, kOnly1, kOnly2, 3, 2);
    EXPECT_EQ(zones.budget1, 3);
    EXPECT_EQ(zones.budget2, 2);
    EXPECT_EQ(zones.both, (Zones{0, k12, k1, k2, 0}));
    EXPECT_EQ(zones.only1, (Zones{0, k1, 0, 0}));
    EXPECT_EQ(zones.only2, (Zones{0, 0}));

    // List 2 from a file.
    const BudgetZones oneKnown = ZonesOfMatch(kPairs, kOnly1, kOnly2, 3, std::nullopt);
    EXPECT_EQ(oneKnown.both, (Zones{0, k1, k1, 0, 0}));
    EXPECT_TRUE(oneKnown.only2.empty());

    const BudgetZones noBudget = ZonesOfMatch(kPairs, kOnly1, kOnly2, 0, 0);
    EXPECT_EQ(noBudget.both, (Zones{0, 0, 0, 0, 0}));
    EXPECT_EQ(noBudget.only1, (Zones{0, 0, 0, 0}));

    // A negative count from a damaged catalogue holds no line either.
    EXPECT_EQ(ZonesOfMatch(kPairs, kOnly1, kOnly2, -1, -5).both, (Zones{0, 0, 0, 0, 0}));

    const BudgetZones noneKnown = ZonesOfMatch(kPairs, kOnly1, kOnly2, std::nullopt, std::nullopt);
    EXPECT_EQ(noneKnown, BudgetZones{});
}

TEST(BudgetZones, EmptyPanesHaveTheirHeaderOnly) {
    const BudgetZones zones = ZonesOfMatch({}, {}, {}, 3, 2);
    EXPECT_EQ(zones.both, (Zones{0}));
    EXPECT_EQ(zones.only1, (Zones{0}));
    EXPECT_EQ(zones.only2, (Zones{0}));
}

}  // namespace
}  // namespace vr
