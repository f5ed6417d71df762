#include "match/Namesakes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/ListLines.h"
#include "support/RandomLines.h"

namespace vr {
namespace {

using Keys = std::vector<std::string_view>;

void Fill(ListPane& pane, const std::vector<std::string>& utf8Lines) {
    for (const std::string& line : test::WLines(utf8Lines))
        pane.Append(line);
}

// Every case side by side: a key twice in list 1 only, twice in list 2 only, twice in both,
// once in each, the same name with another score, a name that begins a longer one, and lines
// without a key.
const std::vector<std::string> kList1 = {
    "1    195     Коваль Іван",     // twice in list 1, once in list 2
    "2    190     Лис Олег",        // once in list 1, twice in list 2
    "3    195     Коваль Іван",     // the same name and score under another number
    "4    188     Шевчук Марія",    // the same name with two scores: two keys
    "5    187     Шевчук Марія",    //
    "6    186     Бондар Олена",    // twice in list 1, not in list 2
    "7    186     Бондар Олена",    //
    "8    185     Ткач Ірина",      // once in each list
    "9    183     Олійник Дмитро",  // twice in each list
    "10   183     Олійник Дмитро",  //
    "11",                           // no key
    "12",                           // no key, again
};
const std::vector<std::string> kList2 = {
    "1    199     Мороз Петро",          // twice in list 2, not in list 1
    "2    190     Лис Олег",             //
    "3    195     Коваль Іван",          //
    "4    190     Лис Олег",             //
    "5    199     Мороз Петро",          //
    "6    185     Ткач Ірина",           //
    "7    180     Гнатюк Ніна",          // once in list 2 only
    "8    185     Ткач Ірина Іванівна",  // begins with a key of list 1, but a key of its own
    "9    183     Олійник Дмитро",       //
    "10   183     Олійник Дмитро",       //
};

TEST(FindAmbiguousKeys, MarksEveryLineWhoseKeyRecursInEitherList) {
    ListPane list1, list2;
    Fill(list1, kList1);
    Fill(list2, kList2);
    const AmbiguousKeys keys = FindAmbiguousKeys(list1, list2);
    EXPECT_EQ(keys.list1, (std::vector<bool>{true, true, true, false, false, true, true, false,
                                             true, true, false, false}));
    EXPECT_EQ(keys.list2,
              (std::vector<bool>{true, true, true, true, true, false, false, false, true, true}));
}

TEST(FindAmbiguousKeys, TheAnswerDoesNotDependOnTheSeed) {
    const Keys keys1 = {"a", "b", "a", "", ""};
    const Keys keys2 = {"b", "c", "b", "ab"};
    for (const std::uint64_t seed : {1ull, 2ull, 0x9E3779B97F4A7C15ull}) {
        const AmbiguousKeys keys = FindAmbiguousKeys(keys1, keys2, seed);
        EXPECT_EQ(keys.list1, (std::vector<bool>{true, true, true, false, false})) << seed;
        EXPECT_EQ(keys.list2, (std::vector<bool>{true, false, true, false})) << seed;
    }
}

TEST(FindAmbiguousKeys, EmptyListsAndListsWithoutKeys) {
    EXPECT_TRUE(FindAmbiguousKeys(Keys{}, Keys{}).list1.empty());
    const AmbiguousKeys keys = FindAmbiguousKeys(Keys{"", ""}, Keys{"x"});
    EXPECT_EQ(keys.list1, (std::vector<bool>{false, false}));
    EXPECT_EQ(keys.list2, (std::vector<bool>{false}));
}

// Many short keys over a small alphabet recur often and share hash buckets: each line against
// a plain count of every key in each list.
TEST(FindAmbiguousKeys, AgreesWithAPlainCountOnRandomKeys) {
    test::RandomLines random(25);
    for (int round = 0; round < 200; ++round) {
        random.PickAlphabet();
        std::vector<std::string> texts[2];
        for (std::vector<std::string>& list : texts) {
            const std::size_t lines = random.Below(round < 100 ? 12 : 3000);
            for (std::size_t i = 0; i < lines; ++i)
                list.push_back(random.Random(random.Below(round < 100 ? 4 : 20)));
        }
        std::vector<std::string_view> keys[2];
        std::map<std::string_view, std::pair<int, int>> counts;
        for (int l = 0; l < 2; ++l) {
            for (const std::string& text : texts[l]) {
                keys[l].push_back(text);
                (l == 0 ? counts[text].first : counts[text].second) += 1;
            }
        }
        const AmbiguousKeys found =
            FindAmbiguousKeys(keys[0], keys[1], static_cast<std::uint64_t>(round) + 1);
        for (int l = 0; l < 2; ++l) {
            const std::vector<bool>& marks = l == 0 ? found.list1 : found.list2;
            ASSERT_EQ(marks.size(), keys[l].size());
            for (std::size_t i = 0; i < keys[l].size(); ++i) {
                const auto [in1, in2] = counts[keys[l][i]];
                EXPECT_EQ(marks[i], !keys[l][i].empty() && (in1 > 1 || in2 > 1))
                    << "round " << round << " list " << l + 1 << " line " << i;
            }
        }
    }
}

TEST(AmbiguousResultLines, NamesThePaneLinesFromTheFirstDataLine) {
    const AmbiguousKeys keys{.list1 = {true, false, true, false}, .list2 = {false, true, true}};
    const std::vector<MatchedPair> pairs = {
        {.line1 = 1, .line2 = 3}, {.line1 = 2, .line2 = 1}, {.line1 = 3, .line2 = 3}};
    const AmbiguousLines lines = AmbiguousResultLines(keys, pairs, {4}, {2, 3});
    EXPECT_EQ(lines.both, (std::vector<std::size_t>{1, 3}));
    EXPECT_EQ(lines.only1, (std::vector<std::size_t>{}));
    EXPECT_EQ(lines.only2, (std::vector<std::size_t>{1, 2}));
}

}  // namespace
}  // namespace vr
