#pragma once
// The window's history setting, in the program's settings file: [history] file=PATH (empty or
// missing: DefaultHistoryPath()) and enabled=false to turn the history off.

#include <QSettings>
#include <QString>
#include <filesystem>
#include <optional>

namespace vr {

// The history file the window records into; none when the settings turn the history off.
std::optional<std::filesystem::path> HistoryFileSetting(const QSettings& settings);

// The file the settings name, whether or not the history is on.
std::filesystem::path HistoryFileNamed(const QSettings& settings);

// Writes the setting: `file` the history file (the default one is kept as empty, so that it
// follows XDG_DATA_HOME), `enabled` false to turn the history off. False when the settings
// file cannot be written.
bool StoreHistorySetting(QSettings& settings, bool enabled, const std::filesystem::path& file);

}  // namespace vr
