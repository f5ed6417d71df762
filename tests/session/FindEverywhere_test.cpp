#include "session/FindEverywhere.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "session/FindMe.h"
#include "support/ListLines.h"

namespace vr {
namespace {

using test::W;

// A list line as list pages give them: the number in a column of five, score, name.
std::string Line(int place, const char* score, const char* name) {
    std::string number = std::to_string(place);
    number.resize(5, ' ');
    return number + W(score) + "     " + W(name);
}

void Fill(ListPane& pane, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        pane.Append(line);
    }
}

// Three specialties that loaded (indexes 0, 1 and 3) and one whose page failed (2).
class FindEverywhereTest : public ::testing::Test {
  protected:
    std::vector<ListToSearch> Lists() {
        Fill(a, {Line(1, "200", "Ткач Ольга"), Line(2, "198", "Бондар Олена"),
                 Line(3, "195", "Коваль Іван"), Line(4, "190", "Дем'яненко Петро"),
                 Line(5, "195", "Коваль Іван"), Line(6, "180", "Коваль Іван")});
        Fill(b, {Line(1, "200", "Ткач Ольга"), Line(2, "199", "Шевчук Марія"),
                 Line(3, "190", "ДЕМ’ЯНЕНКО ПЕТРО"), Line(4, "195", "Коваль Іван")});
        Fill(c, {Line(1, "198", "Бондар Олена"), Line(2, "170", "Мельник Ганна"),
                 Line(3, "170", "Мельник Ганна")});
        return {{.index = 0, .title = W("Право"), .total = 10, .budget = 2, .list = &a},
                {.index = 1, .title = W("Історія"), .total = 5, .budget = 1, .list = &b},
                {.index = 3, .title = W("Хімія"), .total = 20, .budget = {}, .list = &c}};
    }

    ListPane a, b, c;
    EverywhereIndex index{Lists(), {W("Фізика")}};
};

}  // namespace

void PrintTo(const SpecialtyStanding& s, std::ostream* os) {
    *os << "{index " << s.index << ", place " << s.place << " of " << s.lines << ", total "
        << s.total << ", budget " << (s.budget ? std::to_string(*s.budget) : "?") << ", within "
        << (s.withinBudget ? (*s.withinBudget ? "yes" : "no") : "?") << ", above "
        << s.aboveElsewhere << ", if they leave " << s.placeIfTheyLeave << ", namesakes";
    for (const std::size_t n : s.namesakes) {
        *os << ' ' << n;
    }
    *os << '}';
}

namespace {

SpecialtyStanding At(std::size_t index, const char* title, std::size_t place, std::size_t lines,
                     std::int32_t total, std::optional<std::int32_t> budget,
                     std::optional<bool> within, std::size_t above,
                     std::vector<std::size_t> namesakes = {}) {
    return {.index = index,
            .title = W(title),
            .place = place,
            .lines = lines,
            .total = total,
            .budget = budget,
            .withinBudget = within,
            .aboveElsewhere = above,
            .placeIfTheyLeave = place - above,
            .namesakes = std::move(namesakes)};
}

TEST_F(FindEverywhereTest, Cases) {
    struct Case {
        const char* name;
        std::vector<SpecialtyStanding> specialties;
    };
    const Case cases[] = {
        {"Петренко", {}},  // on no list
        {"Шевчук", {At(1, "Історія", 2, 4, 5, 1, false, 1)}},
        // Within the budget on both lists; extra blanks and case in the name.
        {"  ткач   ОЛЬГА ",
         {At(0, "Право", 1, 6, 10, 2, true, 0), At(1, "Історія", 1, 4, 5, 1, true, 0)}},
        // Within the budget on one, budget unknown on the other.
        {"Бондар Олена",
         {At(0, "Право", 2, 6, 10, 2, true, 1),
          At(3, "Хімія", 1, 3, 20, std::nullopt, std::nullopt, 0)}},
        // Namesakes with equal scores (3 and 5) and one with another score (6), which is
        // no namesake; on list 1 the key is also on list 0, so it counts above nobody there.
        {"коваль іван",
         {At(0, "Право", 3, 6, 10, 2, false, 2, {5}), At(0, "Право", 5, 6, 10, 2, false, 3, {3}),
          At(0, "Право", 6, 6, 10, 2, false, 4), At(1, "Історія", 4, 4, 5, 1, false, 1)}},
        // The other apostrophe and case; the two lines differ, so neither is elsewhere.
        {"ДЕМ’ЯНЕНКО петро",
         {At(0, "Право", 4, 6, 10, 2, false, 3), At(1, "Історія", 3, 4, 5, 1, false, 1)}},
        // Namesakes on the list of unknown budget: twice on one list is not "elsewhere".
        {"мельник",
         {At(3, "Хімія", 2, 3, 20, std::nullopt, std::nullopt, 1, {3}),
          At(3, "Хімія", 3, 3, 20, std::nullopt, std::nullopt, 1, {2})}},
        {"   ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EverywhereResult found = index.Find(W(c.name));
        EXPECT_EQ(found.specialties, c.specialties);
        EXPECT_EQ(found.matches, c.specialties.size());
        EXPECT_EQ(found.failed, std::vector<std::string>{W("Фізика")});
    }
}

TEST(EverywhereCsv, QuotedAsTheOverlapExport) {
    EverywhereResult found;
    found.specialties = {
        At(0, "=Право, \"нове\"", 3, 6, 10, 2, false, 2, {5, 7}),
        At(3, "Хімія", 1, 3, 20, std::nullopt, std::nullopt, 0),
    };
    EXPECT_EQ(EverywhereCsv(found),
              "index,title,place,lines,total,budget,within_budget,above_elsewhere,"
              "place_if_they_leave,namesakes\r\n"
              "0,\"'=Право, \"\"нове\"\"\",3,6,10,2,false,2,1,5 7\r\n"
              "3,Хімія,1,3,20,,,0,1,\r\n");
}

TEST_F(FindEverywhereTest, BestOtherListSharesTheMostKeys) {
    // a shares two keys with b and one with c; c shares one with a and none with b.
    EXPECT_EQ(BestOtherList({&a, &b, &c}, 0), std::optional<std::size_t>(1));
    EXPECT_EQ(BestOtherList({&a, &b, &c}, 2), std::optional<std::size_t>(0));
    // A tie (b and c share nothing with each other): the earlier one.
    const ListPane empty;
    EXPECT_EQ(BestOtherList({&empty, &b, &c}, 1), std::optional<std::size_t>(0));
    EXPECT_EQ(BestOtherList({&a}, 0), std::nullopt);
}

TEST(NamesakesOf, EqualKeysOnly) {
    ListPane list;
    Fill(list, {Line(1, "195", "Коваль Іван"), Line(2, "195", "Коваль Іван"),
                Line(3, "180", "Коваль Іван"), "4", "5", Line(6, "195", "Коваль Іван")});
    EXPECT_EQ(NamesakesOf(list, 0), (std::vector<std::size_t>{2, 6}));
    EXPECT_EQ(NamesakesOf(list, 2), std::vector<std::size_t>{});
    EXPECT_EQ(NamesakesOf(list, 3), std::vector<std::size_t>{});  // empty keys are no names
}

// The rule written out with plain loops, line by line and list by list.
EverywhereResult Model(const std::vector<ListToSearch>& lists, std::string_view name) {
    EverywhereResult result;
    const std::string wanted = NormalizedForFind(name);
    const auto key = [](const ListPane& list, std::size_t i) {
        const std::string_view line = list.Line(i);
        return line.size() > 5 ? line.substr(5) : std::string_view();
    };
    for (std::size_t k = 0; k < lists.size(); ++k) {
        const ListPane& list = *lists[k].list;
        for (std::size_t i = 0; !wanted.empty() && i < list.LineCount(); ++i) {
            if (NormalizedForFind(list.Line(i)).find(wanted) == std::string::npos) {
                continue;
            }
            SpecialtyStanding s;
            s.index = lists[k].index;
            s.title = lists[k].title;
            s.place = i + 1;
            s.lines = list.LineCount();
            s.total = lists[k].total;
            s.budget = lists[k].budget;
            if (s.budget) {
                s.withinBudget = s.place <= static_cast<std::size_t>(std::max(*s.budget, 0));
            }
            for (std::size_t j = 0; j < i; ++j) {
                bool elsewhere = false;
                for (std::size_t m = 0; m < lists.size(); ++m) {
                    for (std::size_t l = 0; m != k && l < lists[m].list->LineCount(); ++l) {
                        elsewhere |=
                            !key(list, j).empty() && key(*lists[m].list, l) == key(list, j);
                    }
                }
                s.aboveElsewhere += elsewhere ? 1 : 0;
            }
            s.placeIfTheyLeave = s.place - s.aboveElsewhere;
            for (std::size_t j = 0; j < list.LineCount(); ++j) {
                if (j != i && !key(list, i).empty() && key(list, j) == key(list, i)) {
                    s.namesakes.push_back(j + 1);
                }
            }
            result.specialties.push_back(s);
            ++result.matches;
        }
    }
    return result;
}

TEST(FindEverywhere, AgreesWithTheModelOnRandomLists) {
    // Few scores and names, in both cases and both apostrophes, so that keys repeat within and
    // across lists; some lines too short to have a key.
    const char* const scores[] = {"1", "2"};
    const char* const names[] = {"Ab", "aB", "D'c", "d’C", "Ab D'c"};
    std::mt19937 rng(2512);
    const auto below = [&rng](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    for (int trial = 0; trial < 300; ++trial) {
        std::vector<std::unique_ptr<ListPane>> panes;
        std::vector<ListToSearch> lists;
        const std::size_t count = below(5);
        for (std::size_t k = 0; k < count; ++k) {
            panes.push_back(std::make_unique<ListPane>());
            const std::size_t lines = below(9);
            for (std::size_t i = 0; i < lines; ++i) {
                panes.back()->Append(below(8) == 0 ? std::string("12")
                                                   : Line(static_cast<int>(i + 1), scores[below(2)],
                                                          names[below(5)]));
            }
            const std::size_t budget = below(5);
            lists.push_back({.index = k * 2,
                             .title = "t" + std::to_string(k),
                             .total = 9,
                             .budget = budget == 4
                                           ? std::nullopt
                                           : std::optional(static_cast<std::int32_t>(budget)),
                             .list = panes.back().get()});
        }
        const EverywhereIndex index(lists);
        for (const char* name : {"ab", "D'C", "b d", "1", "x"}) {
            const EverywhereResult expected = Model(lists, name);
            const EverywhereResult found = index.Find(name);
            ASSERT_EQ(found.specialties, expected.specialties) << "trial " << trial << " " << name;
            ASSERT_EQ(found.matches, expected.matches);
        }
    }
}

}  // namespace
}  // namespace vr
