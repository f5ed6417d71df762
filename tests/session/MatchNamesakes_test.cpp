// The ambiguous lines of a match: which result lines hold a key that more than one line of a
// list holds, on lists where every case can be seen.

#include <gtest/gtest.h>

#include <vector>

#include "MatchListsFixture.h"

namespace vr::testing_match {
namespace {

using Indices = std::vector<std::size_t>;

TEST_F(MatchListsTest, NamesakesInEachResultPane) {
    Fill(panes_[0], {
                        "1    195     Коваль Іван",     // twice in list 1, once in list 2
                        "2    190     Лис Олег",        // once in list 1, twice in list 2
                        "3    195     Коваль Іван",     // the same key under another number
                        "4    188     Шевчук Марія",    // one name, two scores: two keys
                        "5    187     Шевчук Марія",    //
                        "6    186     Бондар Олена",    // twice in list 1 only
                        "7    186     Бондар Олена",    //
                        "8    185     Ткач Ірина",      // once in each list
                        "9    183     Олійник Дмитро",  // twice in each list
                        "10   183     Олійник Дмитро",  //
                        "11",                           // no key
                        "12",                           //
                    });
    Fill(panes_[1], {
                        "1    199     Мороз Петро",          // twice in list 2 only
                        "2    190     Лис Олег",             //
                        "3    195     Коваль Іван",          //
                        "4    190     Лис Олег",             //
                        "5    199     Мороз Петро",          //
                        "6    185     Ткач Ірина",           //
                        "7    180     Гнатюк Ніна",          // once, in list 2 only
                        "8    185     Ткач Ірина Іванівна",  // a key of its own
                        "9    183     Олійник Дмитро",       //
                        "10   183     Олійник Дмитро",       //
                    });
    const MatchOutcome outcome = Run();

    // The panes are as they always were; the lines named below are counted from the header.
    EXPECT_EQ(
        LinesOf(panes_[2]),
        (Lines{kHeader3, "1    1    3    195     Коваль Іван", "2    2    2    190     Лис Олег",
               "3    3    3    195     Коваль Іван", "4    8    6    185     Ткач Ірина",
               "5    9    9    183     Олійник Дмитро", "6    10   9    183     Олійник Дмитро"}));
    EXPECT_EQ(LinesOf(panes_[3]),
              (Lines{kHeader4, "1    4    188     Шевчук Марія", "2    5    187     Шевчук Марія",
                     "3    6    186     Бондар Олена", "4    7    186     Бондар Олена",
                     "5    11   ", "6    12   "}));
    EXPECT_EQ(LinesOf(panes_[4]),
              (Lines{kHeader5, "1    1    199     Мороз Петро", "2    5    199     Мороз Петро",
                     "3    7    180     Гнатюк Ніна", "4    8    185     Ткач Ірина Іванівна"}));

    EXPECT_EQ(outcome.ambiguous.both, (Indices{1, 2, 3, 5, 6}));
    EXPECT_EQ(outcome.ambiguous.only1, (Indices{3, 4}));
    EXPECT_EQ(outcome.ambiguous.only2, (Indices{1, 2}));
}

TEST_F(MatchListsTest, NoNamesakesNoLines) {
    Fill(panes_[0], {"1    195     Коваль Іван", "2    190     Лис Олег"});
    Fill(panes_[1], {"1    195     Коваль Іван", "2    190     Лис Олега"});
    const MatchOutcome outcome = Run();
    EXPECT_EQ(outcome.ambiguous, AmbiguousLines{});
}

TEST_F(MatchListsTest, NamesakesCanBeLeftOut) {
    Fill(panes_[0], {"1    195     Коваль Іван", "2    195     Коваль Іван"});
    Fill(panes_[1], {"1    195     Коваль Іван"});
    EXPECT_EQ(Run().ambiguous.both, (Indices{1, 2}));
    const MatchOutcome outcome =
        MatchLists(table_, "A", "B", ResultDir(), nullptr, /*findNamesakes=*/false);
    EXPECT_EQ(outcome.ambiguous, AmbiguousLines{});
    EXPECT_EQ(outcome.pairs.size(), 2u);
}

}  // namespace
}  // namespace vr::testing_match
