/*
 * Checks the Russian sentences built from match counts, budget figures and an applicant's
 * standing. Each test walks a table of inputs with the whole expected text and calls one function
 * per row, so wording, punctuation and number agreement are all pinned together. The tests share
 * no state and can run in any order.
 */
#include "session/FiguresText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace vr {
namespace {

TEST(MatchesText, TakesTheRussianFormOfItsCount) {
    const struct {
        // The last two digits decide before the last one: 21 and 101 take the form of one, but 11
        // and 111 take that of many, as do 0, 5, 12 and 14.
        std::size_t count;
        const char* text;
    } cases[] = {
        {0, "0 совпадений"},   {1, "1 совпадение"},     {2, "2 совпадения"},
        {4, "4 совпадения"},   {5, "5 совпадений"},     {11, "11 совпадений"},
        {12, "12 совпадений"}, {14, "14 совпадений"},   {21, "21 совпадение"},
        {22, "22 совпадения"}, {111, "111 совпадений"}, {101, "101 совпадение"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MatchesText(c.count), c.text) << c.count;
    }
}

TEST(BudgetFiguresText, GivesTheBudgetOfEveryListWithKnownPlaces) {
    const struct {
        const char* what;
        // An unset budget drops that list's clause, and the "; " with it, while a budget of 0
        // still gives one. The noun agrees with the budget and the verb with the shared count: 30
        // and 21 give "бюджетных мест" with "занято", 21 and 1 give "бюджетного места" with
        // "занято".
        MatchFigures figures;
        const char* text;
    } cases[] = {
        {"both lists from the catalogue",
         {.both = 40,
          .only1 = 60,
          .only2 = 55,
          .budget1 = 35,
          .budget2 = 30,
          .sharedInBudget1 = 12,
          .sharedInBudget2 = 21},
         "из 35 бюджетных мест специальности 1 — 12 заняты теми, кто подал и на специальность 2; "
         "из 30 бюджетных мест специальности 2 — 21 занято теми, кто подал и на специальность 1"},
        {"list 2 from a file",
         {.both = 1,
          .only1 = 0,
          .only2 = 3,
          .budget1 = 21,
          .budget2 = std::nullopt,
          .sharedInBudget1 = 1,
          .sharedInBudget2 = std::nullopt},
         "из 21 бюджетного места специальности 1 — 1 занято теми, кто подал и на специальность 2"},
        {"no places known",
         {.both = 0,
          .only1 = 2,
          .only2 = 0,
          .budget1 = std::nullopt,
          .budget2 = std::nullopt,
          .sharedInBudget1 = std::nullopt,
          .sharedInBudget2 = std::nullopt},
         ""},
        {"no budget places",
         {.both = 3,
          .only1 = 0,
          .only2 = 0,
          .budget1 = std::nullopt,
          .budget2 = 0,
          .sharedInBudget1 = std::nullopt,
          .sharedInBudget2 = 0},
         "из 0 бюджетных мест специальности 2 — 0 заняты теми, кто подал и на специальность 1"},
        {"eleven takes the form of many, a hundred and one that of one",
         {.both = 12,
          .only1 = 0,
          .only2 = 90,
          .budget1 = 11,
          .budget2 = 101,
          .sharedInBudget1 = 11,
          .sharedInBudget2 = 1},
         "из 11 бюджетных мест специальности 1 — 11 заняты теми, кто подал и на специальность 2; "
         "из 101 бюджетного места специальности 2 — 1 занято теми, кто подал и на специальность 1"},
    };
    for (const auto& c : cases) {
        // A mismatch does not end the loop, so the label tells which row failed.
        EXPECT_EQ(BudgetFiguresText(c.figures), c.text) << c.what;
    }
}

TEST(FindFiguresText, SaysThePlaceTheNamesakesOrThatTheNameIsMissing) {
    // The figures agree with each other: 17 less the 5 above gives place 12.
    const Standing standing{.place = 17, .lines = 120, .aboveOnOther = 5, .placeIfTheyLeave = 12};
    const struct {
        int list;
        // The match count and the chosen ordinal appear only when there are several matches; a
        // single match goes straight to the place.
        std::size_t matches, selected;
        // Empty when nothing matched, which gives the "нет в списке" text.
        std::optional<Standing> standing;
        const char* text;
    } cases[] = {
        {1, 1, 1, standing,
         "Специальность 1: место 17 из 120; выше подали и на специальность 2: 5; "
         "место, если они уйдут: 12"},
        {2, 3, 2, standing,
         "Специальность 2: 3 совпадения, выбрано 2-е: место 17 из 120; выше подали и на "
         "специальность 1: 5; место, если они уйдут: 12"},
        {1, 0, 0, std::nullopt, "Специальность 1: нет в списке"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindFiguresText(c.list, c.matches, c.selected, c.standing), c.text) << c.text;
    }
}

}  // namespace
}  // namespace vr
