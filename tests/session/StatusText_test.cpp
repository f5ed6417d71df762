// The status line's reports, written out in full.

#include "session/StatusText.h"

#include <gtest/gtest.h>

#include "text/Cp1251.h"

namespace vr {
namespace {

TEST(StatusTextTest, CountsAgreeWithTheirNoun) {
    const std::pair<std::size_t, const char*> cases[] = {
        {0, "0 строк"},       {1, "1 строка"},   {2, "2 строки"},    {4, "4 строки"},
        {5, "5 строк"},       {11, "11 строк"},  {12, "12 строк"},   {14, "14 строк"},
        {21, "21 строка"},    {22, "22 строки"}, {111, "111 строк"}, {1001, "1001 строка"},
        {1012, "1012 строк"},
    };
    for (const auto& [count, expected] : cases) {
        EXPECT_EQ(CountWithNoun(count, "строка", "строки", "строк"), expected) << count;
    }
}

TEST(StatusTextTest, ALoadedListSaysWhereItCameFrom) {
    struct Case {
        Side side;
        std::size_t lines;
        ListOrigin origin;
        const char* expected;
    };
    const Case cases[] = {
        {.side = Side::First,
         .lines = 245,
         .origin = {.kind = ListOrigin::Kind::Specialty, .name = Utf8ToCp1251("Право (Юридичний)")},
         .expected = "Список 1: 245 строк, специальность «Право (Юридичний)»"},
        {.side = Side::Second,
         .lines = 1,
         .origin = {.kind = ListOrigin::Kind::Address, .name = "http://site.test/2010/p4.html"},
         .expected = "Список 2: 1 строка со страницы http://site.test/2010/p4.html"},
        {.side = Side::Second,
         .lines = 3,
         .origin = {.kind = ListOrigin::Kind::File, .name = "/home/анна/in2.txt"},
         .expected = "Список 2: 3 строки из файла /home/анна/in2.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LoadedText(c.side, c.lines, c.origin), c.expected);
    }
}

TEST(StatusTextTest, AMatchGivesItsThreeCountsAndTheFolder) {
    MatchFigures figures;
    figures.both = 12;
    figures.only1 = 30;
    figures.only2 = 0;
    EXPECT_EQ(MatchedText(figures, "/work/Результаты поиска"),
              "В обоих списках: 12, только в первом: 30, только во втором: 0. Файлы — в папке "
              "/work/Результаты поиска");
}

}  // namespace
}  // namespace vr
