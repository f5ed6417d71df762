// The status line's reports, written out in full.

#include "session/StatusText.h"

#include <gtest/gtest.h>

#include "text/Cp1251.h"

namespace vr {
namespace {

TEST(StatusTextTest, ALoadedListSaysWhereItCameFrom) {
    struct Case {
        Side side;
        std::size_t lines;
        ListOrigin origin;
        const char* expected;
    };
    // The counts 245, 1 and 3 call for the three Russian plural forms: "строк", "строка" and
    // "строки". The specialty name goes in as Windows-1251 and must come out as UTF-8, while the
    // file path is already UTF-8 and must pass through unchanged.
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
    // The two budget fields keep their defaults here, and the report then has no line about budget
    // places.
    MatchFigures figures;
    figures.both = 12;
    figures.only1 = 30;
    figures.only2 = 0;
    EXPECT_EQ(MatchedText(figures, "/work/Результаты поиска"),
              "В обоих списках: 12, только в первом: 30, только во втором: 0. Файлы — в папке "
              "/work/Результаты поиска");
    // With the budget figures set, a second line follows after a line break, and the first must
    // stay as it was. It takes 35 from budget1 and 12 from sharedInBudget1, not from both, which
    // happens to be 12 too.
    figures.budget1 = 35;
    figures.sharedInBudget1 = 12;
    EXPECT_EQ(MatchedText(figures, "/work/Результаты поиска"),
              "В обоих списках: 12, только в первом: 30, только во втором: 0. Файлы — в папке "
              "/work/Результаты поиска\n"
              "из 35 бюджетных мест специальности 1 — 12 заняты теми, кто подал и на "
              "специальность 2");
}

}  // namespace
}  // namespace vr
