#include "session/FindMe.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/ListLines.h"

namespace vr {
namespace {

using test::W;

void Fill(ListPane& pane, const std::vector<std::string>& utf8Lines) {
    for (const std::string& line : utf8Lines) {
        pane.Append(W(line));
    }
}

TEST(NormalizedForFind, FoldsCaseApostrophesAndBlanks) {
    struct NormalCase {
        const char* text;
        const char* normal;
    };
    const NormalCase cases[] = {
        {.text = "Коваль Іван", .normal = "коваль іван"},
        {.text = "  ҐУДЗЬ   Єва\tЇжак  ", .normal = "ґудзь єва їжак"},
        {.text = "Дем’яненко", .normal = "дем'яненко"},
        {.text = "Дем'яненко", .normal = "дем'яненко"},
        {.text = "ЁЛКИН Ўладзімір", .normal = "ёлкин ўладзімір"},
        {.text = "   ", .normal = ""},
    };
    for (const NormalCase& c : cases) {
        EXPECT_EQ(NormalizedForFind(W(c.text)), W(c.normal)) << c.text;
    }
}

class FindApplicantTest : public ::testing::Test {
  protected:
    FindApplicantTest() {
        Fill(list1,
             {"1    201     Ткач Ольга", "2    198     Бондар Олена", "3    195     Коваль Іван",
              "4    190     Дем'яненко Петро", "5    187     Коваль Іван"});
        Fill(list2, {"1    200     Бондар Олена", "2    198     Бондар Олена",
                     "3    195     Коваль Іван", "4    190     Шевчук Марія"});
    }
    ListPane list1;
    ListPane list2;
};

struct FindCase {
    const char* name;
    std::size_t matches1, matches2;
    std::optional<Standing> list1, list2;
};

TEST_F(FindApplicantTest, Cases) {
    const FindCase cases[] = {
        {.name = "коваль іван",  // namesakes in list 1
         .matches1 = 2,
         .matches2 = 1,
         .list1 = Standing{.place = 3, .lines = 5, .aboveOnOther = 1, .placeIfTheyLeave = 2},
         .list2 = Standing{.place = 3, .lines = 4, .aboveOnOther = 1, .placeIfTheyLeave = 2}},
        {.name = "ДЕМ’ЯНЕНКО",  // the other apostrophe, the other case
         .matches1 = 1,
         .matches2 = 0,
         .list1 = Standing{.place = 4, .lines = 5, .aboveOnOther = 2, .placeIfTheyLeave = 2},
         .list2 = std::nullopt},
        {.name = "  Ткач   Ольга ",  // the first line, extra blanks
         .matches1 = 1,
         .matches2 = 0,
         .list1 = Standing{.place = 1, .lines = 5, .aboveOnOther = 0, .placeIfTheyLeave = 1},
         .list2 = std::nullopt},
        {.name = "Шевчук",  // list 2 only
         .matches1 = 0,
         .matches2 = 1,
         .list1 = std::nullopt,
         .list2 = Standing{.place = 4, .lines = 4, .aboveOnOther = 2, .placeIfTheyLeave = 2}},
        {.name = "бондар олена",
         .matches1 = 1,
         .matches2 = 2,
         .list1 = Standing{.place = 2, .lines = 5, .aboveOnOther = 0, .placeIfTheyLeave = 2},
         .list2 = Standing{.place = 1, .lines = 4, .aboveOnOther = 0, .placeIfTheyLeave = 1}},
        {.name = "Мельник", .matches1 = 0, .matches2 = 0, .list1 = {}, .list2 = {}},
        {.name = "   ", .matches1 = 0, .matches2 = 0, .list1 = {}, .list2 = {}},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.name);
        const FindResult found = FindApplicant(list1, list2, W(c.name));
        EXPECT_EQ(found.matches1, c.matches1);
        EXPECT_EQ(found.matches2, c.matches2);
        EXPECT_EQ(found.list1, c.list1);
        EXPECT_EQ(found.list2, c.list2);
    }
}

TEST_F(FindApplicantTest, LinesHoldingListsEveryNamesake) {
    EXPECT_EQ(LinesHolding(list1, W("КОВАЛЬ")), (std::vector<std::size_t>{2, 4}));
    EXPECT_EQ(LinesHolding(list2, W("КОВАЛЬ")), (std::vector<std::size_t>{2}));
    EXPECT_TRUE(LinesHolding(list1, "").empty());
}

// Names that run across line breaks, repeat or touch the ends of lines: the lines found,
// written out.
TEST(LinesHolding, OnlyWithinOneLine) {
    struct HoldCase {
        const char* name;
        std::vector<std::string> lines;  // UTF-8
        std::vector<std::size_t> found;
    };
    const HoldCase cases[] = {
        {"ab", {"xa", "bx"}, {}},                    // across a line break
        {"іван петро", {"Іван", "Петро"}, {}},       // nor across one between two words
        {"іван петро", {"  ІВАН\t\tПетро  "}, {0}},  // blanks at either end and inside
        {"аа", {"ааааа", "а", "", "аа"}, {0, 3}},    // repeats count their line once
        {"дем'ян", {"Дем’ян", "Дем'ян", "Демян"}, {0, 1}},
        {"ян к", {"Дем'ян Коваль", "Дем'ян", "Коваль"}, {0}},
        {"abcabd", {"abcabcabd", "abcab", "cabd"}, {0}},  // a false start that restarts inside
        {"x", {"", "", "x", ""}, {2}},
        {"а\xC2\xA0б", {"а б"}, {0}},  // a no-break space in the name is a blank
    };
    for (const HoldCase& c : cases) {
        SCOPED_TRACE(c.name);
        ListPane pane;
        Fill(pane, c.lines);
        EXPECT_EQ(LinesHolding(pane, W(c.name)), c.found);
    }
}

// The rule the search keeps: a line holds the name when its folded text holds the folded
// name. Written out here line by line, as the program once did it.
std::vector<std::size_t> LinesHoldingOneByOne(const ListPane& list, std::string_view name) {
    std::vector<std::size_t> lines;
    const std::string wanted = NormalizedForFind(name);
    for (std::size_t i = 0; !wanted.empty() && i < list.LineCount(); ++i) {
        if (NormalizedForFind(list.Line(i)).find(wanted) != std::string::npos) {
            lines.push_back(i);
        }
    }
    return lines;
}

TEST(LinesHolding, AgreesWithTheLineByLineRuleOnRandomLists) {
    // Case pairs, both apostrophes, three kinds of blank and a lone CR, so that folding matters.
    const std::string alphabet = "aAb \t\xA0'\x92\xC0\xE0\r";
    std::mt19937 rng(2601);
    const auto below = [&rng](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    const auto random = [&](std::size_t most) {
        std::string s(below(most + 1), ' ');
        for (char& c : s) {
            c = alphabet[below(alphabet.size())];
        }
        return s;
    };
    for (int trial = 0; trial < 2000; ++trial) {
        ListPane pane;
        const std::size_t lines = below(8);
        for (std::size_t i = 0; i < lines; ++i) {
            pane.Append(random(12));
        }
        const std::string name = random(5);
        ASSERT_EQ(LinesHolding(pane, name), LinesHoldingOneByOne(pane, name))
            << "trial " << trial << ", name \"" << name << "\", list \"" << pane.Text() << "\"";
    }
}

// The index answers as the scan of the pane it was made from: the cases above, then random
// lists long enough for many blocks of lines, with names in one block, across two and absent.
TEST(FindIndex, AnswersAsTheScan) {
    for (const char* name : {"ab", "іван петро", "аа", "дем'ян", "x", "", "   "}) {
        ListPane pane;
        Fill(pane, {"xa", "bx", "  ІВАН\t\tПетро  ", "ааааа", "а", "", "аа", "Дем’ян", "x"});
        EXPECT_EQ(FindIndex(pane).LinesHolding(W(name)), LinesHolding(pane, W(name))) << name;
    }

    const std::string alphabet = "aAb \t\xA0'\x92\xC0\xE0\r";
    std::mt19937 rng(2702);
    const auto below = [&rng](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    const auto random = [&](std::size_t most) {
        std::string s(below(most + 1), ' ');
        for (char& c : s) {
            c = alphabet[below(alphabet.size())];
        }
        return s;
    };
    for (int trial = 0; trial < 100; ++trial) {
        ListPane pane;
        const std::size_t lines = below(400);
        for (std::size_t i = 0; i < lines; ++i) {
            pane.Append(random(i % 97 == 0 ? 200 : 6));
        }
        const FindIndex index(pane);
        EXPECT_EQ(index.LineCount(), pane.LineCount());
        for (int n = 0; n < 20; ++n) {
            const std::string name = random(1 + n / 4);
            ASSERT_EQ(index.LinesHolding(name), LinesHolding(pane, name))
                << "trial " << trial << ", name \"" << name << "\"";
        }
    }
}

// The index is a snapshot: a later change of the pane does not reach it.
TEST(FindIndex, KeepsThePaneAsItWas) {
    ListPane pane;
    Fill(pane, {"1    195     Коваль Іван"});
    const FindIndex index(pane);
    pane.Clear();
    EXPECT_EQ(index.LinesHolding(W("коваль")), (std::vector<std::size_t>{0}));
}

TEST_F(FindApplicantTest, StandingIndexGivesEveryLinesStanding) {
    const StandingIndex of1(list1, list2);
    const StandingIndex of2(list2, list1);
    for (std::size_t line = 0; line < list1.LineCount(); ++line) {
        EXPECT_EQ(of1.At(line), StandingAt(list1, list2, line)) << line;
    }
    for (std::size_t line = 0; line < list2.LineCount(); ++line) {
        EXPECT_EQ(of2.At(line), StandingAt(list2, list1, line)) << line;
    }
    // Written out for the last namesake of list 1: Бондар Олена and Коваль Іван above it.
    EXPECT_EQ(of1.At(4),
              (Standing{.place = 5, .lines = 5, .aboveOnOther = 2, .placeIfTheyLeave = 3}));
}

// Two lines of one name and one score are one key: the first matching line's other places are
// its namesakes; the same name with another score is none.
TEST(FindApplicant, NamesakesOfTheFirstMatchingLine) {
    ListPane list1;
    ListPane list2;
    Fill(list1, {"1    195     Коваль Іван", "2    190     Ткач Ольга", "3    195     Коваль Іван",
                 "4    187     Коваль Іван", "5    195     Коваль Іван"});
    Fill(list2, {"1    187     Коваль Іван", "2    195     Коваль Іван"});
    const FindResult found = FindApplicant(list1, list2, W("коваль"));
    EXPECT_EQ(found.namesakes1, (std::vector<std::size_t>{3, 5}));
    EXPECT_EQ(found.namesakes2, std::vector<std::size_t>{});
    EXPECT_EQ(FindApplicant(list1, list2, W("ткач")).namesakes1, std::vector<std::size_t>{});
    EXPECT_EQ(FindApplicant(list1, list2, W("ткач")).namesakes2, std::vector<std::size_t>{});
}

}  // namespace
}  // namespace vr
