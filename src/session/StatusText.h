#pragma once
// The one-line reports of what a command did, as the window's status line shows them (UTF-8).

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

#include "session/Choosers.h"
#include "session/Session.h"

namespace vr {

// `count` followed by the Russian noun form that agrees with it: 1 строка, 2 строки, 5 строк,
// 11 строк, 21 строка.
std::string CountWithNoun(std::size_t count, std::string_view one, std::string_view few,
                          std::string_view many);

// "Список 1: 245 строк, специальность «…»", "… со страницы …" or "… из файла …".
std::string LoadedText(Side side, std::size_t lines, const ListOrigin& origin);

// The three counts of a cross-matching and the folder its files went to.
std::string MatchedText(const MatchFigures& figures, const std::filesystem::path& folder);

}  // namespace vr
