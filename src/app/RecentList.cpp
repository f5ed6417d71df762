/*
 * Reads and writes string lists in QSettings, passing both directions through one filter, so a
 * stored list that is too long or holds repeats is still cut down on reading.
 */
#include "app/RecentList.h"

namespace vr {

namespace {

QStringList Cleaned(const QStringList& entries, int limit) {
    QStringList kept;
    for (const QString& entry : entries) {
        if (kept.size() >= limit) {
            break;
        }
        // The test trims but the entry is kept and compared as it is, so "a" and "a " both stay.
        if (!entry.trimmed().isEmpty() && !kept.contains(entry)) {
            kept.append(entry);
        }
    }
    return kept;
}

}  // namespace

QStringList RecentEntries(const QSettings& settings, const QString& key, int limit) {
    return Cleaned(settings.value(key).toStringList(), limit);
}

void StoreRecentEntries(QSettings& settings, const QString& key, const QStringList& entries,
                        int limit) {
    settings.setValue(key, Cleaned(entries, limit));
    settings.sync();
}

void PushRecentEntry(QSettings& settings, const QString& key, const QString& entry, int limit) {
    QStringList entries = settings.value(key).toStringList();
    entries.removeAll(entry);
    entries.prepend(entry);
    StoreRecentEntries(settings, key, entries, limit);
}

}  // namespace vr
