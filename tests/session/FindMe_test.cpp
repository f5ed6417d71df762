#include "session/FindMe.h"

#include <gtest/gtest.h>

#include <optional>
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

}  // namespace
}  // namespace vr
