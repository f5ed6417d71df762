#pragma once
// The window's working folder, where "Из файла 1"/"Из файла 2" read in1.txt/in2.txt and
// "Результаты поиска" is made unless "Папка результатов…" says otherwise. The desktop entry
// names no folder (no Path= line), so a start from the desktop menu gets the launcher's
// folder: the user's home on the usual desktops. A launcher that starts programs in "/"
// (where nothing can be written) gives the home instead.

#include <QString>

namespace vr {

// The folder the window works in, started in `current` by a user whose home is `home`.
QString WindowWorkingFolder(const QString& current, const QString& home);

}  // namespace vr
