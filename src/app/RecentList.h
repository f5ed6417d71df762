#pragma once
// Short lists of what the user chose lately (site roots, list files), newest first, kept in
// the program's settings between runs.

#include <QSettings>
#include <QString>
#include <QStringList>

namespace vr {

// The list under `key`: at most `limit` entries, blanks and repeats dropped.
QStringList RecentEntries(const QSettings& settings, const QString& key, int limit);

// `entries` as the new list under `key`, blanks and repeats dropped, cut to `limit`.
void StoreRecentEntries(QSettings& settings, const QString& key, const QStringList& entries,
                        int limit);

// `entry` moved (or added) to the top of the list under `key`.
void PushRecentEntry(QSettings& settings, const QString& key, const QString& entry, int limit);

}  // namespace vr
