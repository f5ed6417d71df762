#pragma once
// The Russian rule for the noun form that agrees with a count: every text that says a count
// takes its form from here.

#include <cstddef>
#include <string>
#include <string_view>

namespace vr {

// `one` for 1, 21, 101 …; `few` for 2–4, 22–24 …; `many` for 0, 5–20, 25–30, 111–114 ….
std::string_view NounFor(std::size_t count, std::string_view one, std::string_view few,
                         std::string_view many);

// `count` followed by the noun form that agrees with it: 1 строка, 2 строки, 5 строк,
// 11 строк, 21 строка.
std::string CountWithNoun(std::size_t count, std::string_view one, std::string_view few,
                          std::string_view many);

}  // namespace vr
