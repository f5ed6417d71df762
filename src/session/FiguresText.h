#pragma once
// The figures of a cross-matching and of "find me" as the window says them (UTF-8).

#include <cstddef>
#include <optional>
#include <string>

#include "session/FindMe.h"
#include "session/Session.h"

namespace vr {

// "1 совпадение", "2 совпадения", "5 совпадений".
std::string MatchesText(std::size_t count);

// For each list with known places, how many of its budget places are held by applicants who
// are on the other list too; empty when no list's places are known.
std::string BudgetFiguresText(const MatchFigures& figures);

// One list's line beside the find field: `matches` lines of list `listNumber` hold the name;
// `standing` is that of the selected one, the `selected`-th of them (from 1).
std::string FindFiguresText(int listNumber, std::size_t matches, std::size_t selected,
                            const std::optional<Standing>& standing);

}  // namespace vr
