/*
 * Words ready-made figures as Russian phrases, choosing noun forms by number. BudgetFiguresText
 * joins a clause from BudgetText for each list, and FindFiguresText words the standing of one
 * selected line; neither computes a figure itself.
 */
#include "session/FiguresText.h"

#include <cstdint>

#include "session/RussianPlural.h"

namespace vr {

namespace {

std::string BudgetText(int list, std::int32_t budget, std::size_t shared) {
    const int other = list == 1 ? 2 : 1;
    // This value only picks the noun form. A negative budget counts as 0 here, as the cast would
    // make it huge, but the text prints the budget unchanged.
    const auto places = static_cast<std::size_t>(budget < 0 ? 0 : budget);
    // "из" takes the genitive: "из 21 бюджетного места", "из 35 бюджетных мест".
    return "из " + std::to_string(budget) + " " +
           std::string(NounFor(places, "бюджетного места", "бюджетных мест", "бюджетных мест")) +
           " специальности " + std::to_string(list) + " — " + std::to_string(shared) + " " +
           std::string(NounFor(shared, "занято", "заняты", "заняты")) +
           " теми, кто подал и на специальность " + std::to_string(other);
}

}  // namespace

std::string MatchesText(std::size_t count) {
    return CountWithNoun(count, "совпадение", "совпадения", "совпадений");
}

std::string BudgetFiguresText(const MatchFigures& figures) {
    std::string text;
    // A clause needs both the budget and the shared count; with either unknown it is left out.
    if (figures.budget1 && figures.sharedInBudget1) {
        text = BudgetText(1, *figures.budget1, *figures.sharedInBudget1);
    }
    if (figures.budget2 && figures.sharedInBudget2) {
        // The separator appears only after a first clause, so list 2 alone does not begin with ";
        // ".
        text +=
            (text.empty() ? "" : "; ") + BudgetText(2, *figures.budget2, *figures.sharedInBudget2);
    }
    return text;
}

std::string FindFiguresText(int listNumber, std::size_t matches, std::size_t selected,
                            const std::optional<Standing>& standing) {
    std::string text = "Специальность " + std::to_string(listNumber) + ": ";
    if (matches == 0 || !standing) {
        return text + "нет в списке";
    }
    // With 3 matches and the second selected this adds "3 совпадения, выбрано 2-е: "; a single
    // match needs no such part.
    if (matches > 1) {
        text += MatchesText(matches) + ", выбрано " + std::to_string(selected) + "-е: ";
    }
    const int other = listNumber == 1 ? 2 : 1;
    return text + "место " + std::to_string(standing->place) + " из " +
           std::to_string(standing->lines) + "; выше подали и на специальность " +
           std::to_string(other) + ": " + std::to_string(standing->aboveOnOther) +
           "; место, если они уйдут: " + std::to_string(standing->placeIfTheyLeave);
}

}  // namespace vr
