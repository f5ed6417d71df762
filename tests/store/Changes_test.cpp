/*
 * Checks how two versions of a list are compared line by line. CompareLines pairs lines by their
 * key, the text after the number column, and reports the rest as added or gone and pairs at
 * different places as moved; given budgets, it also names the key at the last line within each
 * budget. Row builds lines in the pane's format, and Summary flattens the result to strings, so
 * that a whole comparison can be written down as one short list.
 */
#include "store/Changes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace vr {
namespace {

// A pane line as the program shows it ("%-5s%-7s %s"): number, score, one space, name.
std::string Row(int number, const char* score, const char* name) {
    // Holds the short names used here; a longer line would be cut by snprintf. The key starts at
    // the sixth character, so numbers must stay within five digits to leave it in place.
    char line[128];
    std::snprintf(line, sizeof line, "%-5d%-7s %s", number, score, name);
    return line;
}

// The changes one per line, in their order: "+3 <line>", "-2 <line>", "2>1 <line>".
std::vector<std::string> Summary(const LineChanges& changes) {
    // Expected lists must follow this order too: first the added, then the gone, then the moved.
    std::vector<std::string> out;
    for (const PlacedLine& a : changes.added)
        out.push_back("+" + std::to_string(a.place) + " " + a.line);
    for (const PlacedLine& g : changes.gone)
        out.push_back("-" + std::to_string(g.place) + " " + g.line);
    // The text of a moved line is the one from the new list, so its number column shows the new
    // place: "2>3 3    180     Bob".
    for (const MovedLine& m : changes.moved)
        out.push_back(std::to_string(m.from) + ">" + std::to_string(m.to) + " " + m.line);
    return out;
}

struct ChangeCase {
    const char* name;
    std::vector<std::string> before;
    std::vector<std::string> after;
    std::vector<std::string> expected;
};

// The comparisons here leave the budgets out; BudgetLineCases covers those.
class CompareLinesCases : public testing::TestWithParam<ChangeCase> {};

TEST_P(CompareLinesCases, GivesEveryChangeInPlaceOrder) {
    const ChangeCase& c = GetParam();
    EXPECT_EQ(Summary(CompareLines(c.before, c.after)), c.expected);
}

// Places count from 1 and come from the position in the list, not from the printed number, so 1
// turning into 77 on the first line is no change. Added and moved lines are ordered by their new
// place, which is why a swap reads "2>1" before "1>2". In the case with Xen twice before and three
// times after, the first pair moves from 2 to 1, the second stays at 3 and the third, at 4, is
// added. Lines too short for a key share the empty key and pair up like other duplicates.
INSTANTIATE_TEST_SUITE_P(
    Lists, CompareLinesCases,
    testing::Values(
        ChangeCase{.name = "NothingChanged",
                   .before = {Row(1, "190.5", "Ann"), Row(2, "180", "Bob")},
                   .after = {Row(1, "190.5", "Ann"), Row(2, "180", "Bob")},
                   .expected = {}},
        ChangeCase{.name = "AddedAtTheEnd",
                   .before = {Row(1, "190.5", "Ann"), Row(2, "180", "Bob")},
                   .after = {Row(1, "190.5", "Ann"), Row(2, "180", "Bob"), Row(3, "170", "Cid")},
                   .expected = {"+3 3    170     Cid"}},
        ChangeCase{
            .name = "AddedAtTheTopMovesEveryoneDown",
            .before = {Row(1, "190.5", "Ann"), Row(2, "180", "Bob")},
            .after = {Row(1, "199", "Cid"), Row(2, "190.5", "Ann"), Row(3, "180", "Bob")},
            .expected = {"+1 1    199     Cid", "1>2 2    190.5   Ann", "2>3 3    180     Bob"}},
        ChangeCase{.name = "GoneFromTheMiddleMovesTheRestUp",
                   .before = {Row(1, "190.5", "Ann"), Row(2, "180", "Bob"), Row(3, "170", "Cid")},
                   .after = {Row(1, "190.5", "Ann"), Row(2, "170", "Cid")},
                   .expected = {"-2 2    180     Bob", "3>2 2    170     Cid"}},
        ChangeCase{.name = "TwoSwapped",
                   .before = {Row(1, "190", "Ann"), Row(2, "190", "Bob")},
                   .after = {Row(1, "190", "Bob"), Row(2, "190", "Ann")},
                   .expected = {"2>1 1    190     Bob", "1>2 2    190     Ann"}},
        ChangeCase{.name = "ANewScoreIsAnotherKey",
                   .before = {Row(1, "190", "Ann")},
                   .after = {Row(1, "195", "Ann")},
                   .expected = {"+1 1    195     Ann", "-1 1    190     Ann"}},
        ChangeCase{.name = "TheNumberColumnIsNoPartOfTheKey",
                   .before = {"1    190     Ann"},
                   .after = {"77   190     Ann"},
                   .expected = {}},
        // Duplicate keys pair in order: the k-th before with the k-th after.
        ChangeCase{
            .name = "DuplicatesPairedInOrderTheExtraOneAdded",
            .before = {Row(1, "180", "Ann"), Row(2, "170", "Xen"), Row(3, "170", "Xen")},
            .after = {Row(1, "170", "Xen"), Row(2, "180", "Ann"), Row(3, "170", "Xen"),
                      Row(4, "170", "Xen")},
            .expected = {"+4 4    170     Xen", "2>1 1    170     Xen", "1>2 2    180     Ann"}},
        ChangeCase{.name = "DuplicatesTheLastOneGone",
                   .before = {Row(1, "170", "Xen"), Row(2, "170", "Xen"), Row(3, "160", "Ann")},
                   .after = {Row(1, "170", "Xen"), Row(2, "160", "Ann")},
                   .expected = {"-2 2    170     Xen", "3>2 2    160     Ann"}},
        ChangeCase{.name = "ShortLinesHaveAnEmptyKey",
                   .before = {"1", "2"},
                   .after = {"3"},
                   .expected = {"-2 2"}},
        ChangeCase{.name = "FromNothing",
                   .before = {},
                   .after = {Row(1, "190", "Ann")},
                   .expected = {"+1 1    190     Ann"}},
        ChangeCase{.name = "ToNothing",
                   .before = {Row(1, "190", "Ann")},
                   .after = {},
                   .expected = {"-1 1    190     Ann"}}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.name); });

struct BudgetCase {
    const char* name;
    // The number of places within the budget for the old and the new list; no value means it is
    // not known.
    std::optional<std::int32_t> budgetBefore;
    std::optional<std::int32_t> budgetAfter;
    // No value where the budget is unknown, zero or larger than the list.
    std::optional<std::string> keyBefore;
    std::optional<std::string> keyAfter;
};

class BudgetLineCases : public testing::TestWithParam<BudgetCase> {};

TEST_P(BudgetLineCases, GivesTheKeyAtTheLastLineWithinTheBudget) {
    const BudgetCase& c = GetParam();
    const std::vector<std::string> before = {Row(1, "190", "Ann"), Row(2, "180", "Bob"),
                                             Row(3, "170", "Cid")};
    // Dan at the top pushes everyone down by one, so the same budget lands on another person.
    const std::vector<std::string> after = {Row(1, "195", "Dan"), Row(2, "190", "Ann"),
                                            Row(3, "180", "Bob"), Row(4, "170", "Cid")};
    const LineChanges changes = CompareLines(before, after, c.budgetBefore, c.budgetAfter);
    EXPECT_EQ(changes.budgetKeyBefore, c.keyBefore);
    EXPECT_EQ(changes.budgetKeyAfter, c.keyAfter);
}

// With budget 2 on both sides the second line is Bob before and Ann after, so Bob has dropped out
// although his score is unchanged; with 3 places after, the key is Bob again. Budgets 4 and 5 lie
// one past the ends of the lists of three and four lines.
INSTANTIATE_TEST_SUITE_P(
    Budgets, BudgetLineCases,
    testing::Values(BudgetCase{"SameBudgetTheLineMovesUp", 2, 2, "180     Bob", "190     Ann"},
                    BudgetCase{"MorePlacesAfter", 2, 3, "180     Bob", "180     Bob"},
                    BudgetCase{"UnknownBudget", std::nullopt, std::nullopt, std::nullopt,
                               std::nullopt},
                    BudgetCase{"KnownOnlyAfter", std::nullopt, 1, std::nullopt, "195     Dan"},
                    BudgetCase{"BudgetZeroHasNoLine", 0, 0, std::nullopt, std::nullopt},
                    BudgetCase{"BudgetBeyondTheListHasNoLine", 4, 5, std::nullopt, std::nullopt},
                    BudgetCase{"BudgetOnTheLastLine", 3, 4, "170     Cid", "170     Cid"}),
    [](const testing::TestParamInfo<BudgetCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vr
