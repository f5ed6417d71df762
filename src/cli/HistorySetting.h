#pragma once
// The window's history setting, in the program's settings file: [history] file=PATH (empty or
// missing: DefaultHistoryPath()) and enabled=false to turn the history off.

#include <QSettings>
#include <filesystem>
#include <optional>

namespace vr {

// The history file the window records into; none when the settings turn the history off.
std::optional<std::filesystem::path> HistoryFileSetting(const QSettings& settings);

}  // namespace vr
