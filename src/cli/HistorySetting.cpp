#include "cli/HistorySetting.h"

#include <QFile>

#include "store/History.h"

namespace vr {

std::optional<std::filesystem::path> HistoryFileSetting(const QSettings& settings) {
    if (!settings.value(QStringLiteral("history/enabled"), true).toBool()) {
        return std::nullopt;
    }
    const QString file = settings.value(QStringLiteral("history/file")).toString();
    if (file.isEmpty()) {
        return DefaultHistoryPath();
    }
    return std::filesystem::path(QFile::encodeName(file).toStdString());
}

}  // namespace vr
