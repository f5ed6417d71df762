#include "match/Overlap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "match/MatchPasses.h"
#include "match/PlainSearch.h"
#include "support/RandomLines.h"

namespace vr {
namespace {

using Lines = std::vector<std::string>;

struct Lists {
    std::vector<std::unique_ptr<ListPane>> panes;

    explicit Lists(const std::vector<Lines>& lists) {
        for (const Lines& lines : lists) {
            panes.push_back(std::make_unique<ListPane>());
            for (const std::string& line : lines)
                panes.back()->Append(line);
        }
    }
    std::vector<const ListPane*> Pointers() const {
        std::vector<const ListPane*> out;
        for (const auto& pane : panes)
            out.push_back(pane.get());
        return out;
    }
};

struct Case {
    const char* name;
    std::vector<Lines> lists;
    std::vector<std::size_t> limits;
    CountMatrix shared;
    CountMatrix within;
};

TEST(Overlap, HandWrittenCases) {
    const Case cases[] = {
        {"no lists", {}, {}, {}, {}},
        {"one list", {{"1    Anna", "2    Oleg"}}, {1}, {{2}}, {{1}}},
        {"empty lists", {{}, {}, {"1    Anna"}}, {}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 1}}, {}},
        // A line of five characters or fewer has an empty key: found nowhere, yet counted
        // in its own list's size.
        {"short lines", {{"1", "12345", "1    x"}, {"2    x", "12345"}}, {}, {{3, 1}, {1, 2}}, {}},
        // Every line counts, also the lines with one key; the limit counts lines from 1.
        {"duplicates",
         {{"1    Anna", "2    Anna", "3    Oleg"}, {"1    Anna", "2    Anna"}},
         {1, 5},
         {{3, 2}, {2, 2}},
         {{1, 1}, {2, 2}}},
        // A key is found anywhere in the other text but its first five characters: inside a
        // longer line, across a line break, not in the number column of the first line.
        {"substrings",
         {{"1    nna", "2    Anna", "3    a\r", "4    1234"},
          {"1    Anna", "2    Ivana"},
          {"1234 Oleg"}},
         {},
         {{4, 3, 0}, {1, 2, 0}, {0, 0, 1}},
         {}},
    };
    for (const Case& c : cases) {
        const Lists lists(c.lists);
        const OverlapCounts counts = CountOverlaps(lists.Pointers(), c.limits);
        EXPECT_EQ(counts.shared, c.shared) << c.name;
        EXPECT_EQ(counts.sharedWithin, c.within) << c.name;
    }
}

TEST(Overlap, OneLimitPerListOrNone) {
    const Lists lists({{"1    Anna"}, {"1    Anna"}});
    EXPECT_THROW(CountOverlaps(lists.Pointers(), {1}), std::invalid_argument);
}

// Lists over small alphabets with lone CR and LF and bytes above 0x7F; keys shared through a
// pool, cut from other lists' texts anywhere, cut short, or near misses; short lines and
// duplicates. Keys are of every width class: 1 to 3, 4 to 7, 8 to 15 bytes and longer.
class ListsGenerator {
  public:
    explicit ListsGenerator(std::uint32_t seed) : r_(seed) {}

    std::vector<Lines> Make() {
        r_.PickAlphabet();
        Lines pool;
        for (std::size_t k = r_.Below(12) + 1; k > 0; --k)
            pool.push_back(r_.Random(1 + r_.Below(40)));
        std::vector<Lines> lists(2 + r_.Below(5));
        std::string texts;
        for (Lines& list : lists) {
            for (std::size_t i = 0, n = r_.Below(20); i < n; ++i) {
                std::string key;
                switch (r_.Below(5)) {
                    case 0:
                        key = r_.Random(r_.Below(30));
                        break;
                    case 1:
                    case 2:
                        key = pool[r_.Below(pool.size())];
                        break;
                    case 3:
                        if (!texts.empty())
                            key = texts.substr(r_.Below(texts.size()), 1 + r_.Below(25));
                        break;
                    default:
                        key = pool[r_.Below(pool.size())];
                        key = key.substr(0, r_.Below(key.size() + 1));
                }
                if (!key.empty() && r_.Below(5) == 0)
                    key.back() = r_.Letter();
                std::string line = r_.Below(8) == 0 ? r_.Random(r_.Below(6)) : r_.Number(i) + key;
                test::RandomLines::Clean(line);
                list.push_back(line);
                texts += line + "\r\n";
            }
        }
        return lists;
    }

    std::size_t Below(std::size_t n) { return r_.Below(n); }

  private:
    test::RandomLines r_;
};

TEST(OverlapDifferential, AgreesWithTheCrossMatchingOfEveryPair) {
    for (std::uint32_t seed = 1; seed <= 500; ++seed) {
        ListsGenerator gen(seed);
        const std::vector<Lines> lines = gen.Make();
        const Lists lists(lines);
        const std::vector<const ListPane*> panes = lists.Pointers();
        std::vector<std::size_t> limits;
        for (std::size_t i = 0; i < panes.size(); ++i)
            limits.push_back(gen.Below(8));
        const OverlapCounts counts = CountOverlaps(panes, limits);
        ASSERT_EQ(counts.shared.size(), panes.size());
        for (std::size_t i = 0; i < panes.size(); ++i) {
            for (std::size_t j = 0; j < panes.size(); ++j) {
                if (i == j) {
                    ASSERT_EQ(counts.shared[i][i], panes[i]->LineCount()) << "seed " << seed;
                    continue;
                }
                ListPane both;
                const std::vector<MatchedPair> pairs =
                    FillBothPane(*panes[i], *panes[j], both, PlainFirstOccurrences);
                std::size_t within = 0;
                for (const MatchedPair& pair : pairs)
                    within += pair.line1 <= limits[i] ? 1 : 0;
                ASSERT_EQ(counts.shared[i][j], both.LineCount() - 1)
                    << "seed " << seed << " pair " << i << ", " << j;
                ASSERT_EQ(counts.sharedWithin[i][j], within)
                    << "seed " << seed << " pair " << i << ", " << j;
            }
        }
    }
}

}  // namespace
}  // namespace vr
