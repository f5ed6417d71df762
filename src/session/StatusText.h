#pragma once
// The one-line reports of what a command did, as the window's status line shows them (UTF-8).

#include <cstddef>
#include <filesystem>
#include <string>

#include "session/Choosers.h"
#include "session/Session.h"

namespace vr {

// "Список 1: 245 строк, специальность «…»", "… со страницы …" or "… из файла …".
std::string LoadedText(Side side, std::size_t lines, const ListOrigin& origin);

// The three counts of a cross-matching and the folder its files went to; on a second line,
// when places are known, what the overlap means for the budget places.
std::string MatchedText(const MatchFigures& figures, const std::filesystem::path& folder);

}  // namespace vr
