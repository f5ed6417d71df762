/*
 * Keeps `current` unless it cleans to the root and `home` is neither empty nor the root itself.
 */
#include "app/WorkingFolder.h"

#include <QDir>

namespace vr {

QString WindowWorkingFolder(const QString& current, const QString& home) {
    const bool atRoot = QDir::cleanPath(current) == QDir::rootPath();
    if (atRoot && !home.isEmpty() && QDir::cleanPath(home) != QDir::rootPath()) {
        return home;
    }
    return current;
}

}  // namespace vr
