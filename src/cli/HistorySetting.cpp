/*
 * Keeps the history's on/off switch and file path in the settings. An empty path stands for the
 * default file both when written and when read back.
 */
#include "cli/HistorySetting.h"

#include <QFile>

#include "store/History.h"

namespace vr {

namespace {

const QString kEnabledKey = QStringLiteral("history/enabled");
const QString kFileKey = QStringLiteral("history/file");

}  // namespace

std::filesystem::path HistoryFileNamed(const QSettings& settings) {
    const QString file = settings.value(kFileKey).toString();
    if (file.isEmpty()) {
        return DefaultHistoryPath();
    }
    return std::filesystem::path(QFile::encodeName(file).toStdString());
}

std::optional<std::filesystem::path> HistoryFileSetting(const QSettings& settings) {
    // A missing key counts as true: the history is on until it is turned off.
    if (!settings.value(kEnabledKey, true).toBool()) {
        return std::nullopt;
    }
    return HistoryFileNamed(settings);
}

bool StoreHistorySetting(QSettings& settings, bool enabled, const std::filesystem::path& file) {
    settings.setValue(kEnabledKey, enabled);
    // Written even when `enabled` is false, so the chosen file survives switching off.
    settings.setValue(kFileKey, file == DefaultHistoryPath()
                                    ? QString()
                                    : QFile::decodeName(QByteArray::fromStdString(file.native())));
    // setValue alone may not reach the disk; status() can report a failed write only after sync().
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace vr
