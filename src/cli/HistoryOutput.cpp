/*
 * Finds the lists and snapshots that a user's words name, and writes what the history holds about
 * them as text or JSON. ListsNamed comes first and SnapshotNamed then picks a snapshot within one
 * of its lists; PrintHistory reads the snapshots of its lists itself, while the other printing
 * functions only lay out results they are handed. Titles, addresses and list lines are kept as
 * Windows-1251 and become QString on the way out. The text forms then pass them through Printable,
 * and the JSON forms leave the escaping to QJsonDocument.
 */
#include "cli/HistoryOutput.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "cli/ArgumentBytes.h"
#include "text/Cp1251.h"
#include "text/TerminalText.h"
#include "text/TypedText.h"

namespace vr {

namespace fs = std::filesystem;

namespace {

QString FromCp1251(std::string_view text) {
    return QString::fromStdU16String(Cp1251ToUtf16(text));
}

// A page's address is Windows-1251; a file's path is the file system's bytes.
QString AddressText(const ListIdentity& list) {
    return list.kind == ListKind::File ? QFile::decodeName(QByteArray::fromStdString(list.address))
                                       : FromCp1251(list.address);
}

QString Iso(UtcTime time) {
    return QString::fromStdString(IsoUtc(time));
}

// A missing key becomes an explicit null, so the member stays in the object and a reader can tell
// "unknown" from an empty key.
QJsonValue OrNull(const std::optional<std::string>& key) {
    return key ? QJsonValue(FromCp1251(*key)) : QJsonValue(QJsonValue::Null);
}

QJsonObject SnapshotJson(const SnapshotInfo& snapshot) {
    // The casts to qint64 here and below pick one QJsonValue constructor; an unsigned 64-bit
    // count, for one, would be ambiguous between those for int, qint64 and double.
    return {{QStringLiteral("id"), static_cast<qint64>(snapshot.id)},
            {QStringLiteral("fetched"), Iso(snapshot.fetched)}};
}

std::string Printable(const QString& text) {
    return PrintableText(text.toStdString());
}

// The indented form already ends with a line feed, so none is added.
void PrintJson(const QJsonDocument& document, std::ostream& out) {
    out << document.toJson(QJsonDocument::Indented).toStdString();
}

}  // namespace

// The name keeps any control characters it was stored with; PrintHistory and PrintChanges pass it
// through Printable before writing it as text.
QString ListName(const ListIdentity& list) {
    return list.title.empty() ? AddressText(list) : FromCp1251(list.title);
}

// The operand is tried as a title or page address first and as a file path only if that finds
// nothing. "/data/a.txt" is therefore first looked up as siteRoot + "/data/a.txt", then as the
// file itself. The result is empty when both tries fail; nothing is thrown for an unknown name.
std::vector<ListInfo> ListsNamed(const History& history, const QString& operand,
                                 const std::string& siteRoot) {
    const std::string text = ArgumentText(operand);
    std::vector<ListInfo> found;
    // Titles and page addresses are stored in Windows-1251, so text that does not fit it can match
    // none of them and goes straight to the path.
    if (FitsCp1251(text)) {
        const std::string name = Utf8ToCp1251(text);
        found = history.FindLists(name.starts_with('/') ? siteRoot + name : name);
        if (!found.empty()) {
            return found;
        }
    }
    // A list file: its path as the shell gave it, made full.
    if (const std::optional<fs::path> path = ArgumentPath(operand)) {
        std::error_code unknown;
        const fs::path full = fs::absolute(*path, unknown);
        // The path is tidied by its text alone ("/data/x/../a.txt" becomes "/data/a.txt"), so a
        // file deleted since can still be looked up, and symbolic links are not followed. When no
        // full path can be made, the path as given is used.
        found = history.FindLists((unknown ? *path : full).lexically_normal().string());
    }
    return found;
}

// A value that reads as a whole number is taken as an id and never as a time: "2026" asks for
// snapshot 2026, while the hyphens of "2026-12-15" make the number parse fail and lead on to the
// time.
SnapshotId SnapshotNamed(const History& history, const ListInfo& list, const QString& value) {
    bool isNumber = false;
    const qlonglong id = value.toLongLong(&isNumber);
    if (isNumber) {
        const std::optional<SnapshotInfo> snapshot = history.Snapshot(id);
        // The lookup goes by id alone, so it can return another list's snapshot; without the
        // second test a comparison could mix two lists.
        if (!snapshot || snapshot->list != list.id) {
            throw std::runtime_error("No snapshot " + value.toStdString() + " of \"" +
                                     ListName(list.identity).toStdString() + "\"");
        }
        return id;
    }
    QString text = value.trimmed();
    // "2026-12-15 19:40" becomes "2026-12-15T19:40", so both spellings share one parse. Trimming
    // has to come first: a trailing space would turn into a T and spoil the length test for a day.
    text.replace(QLatin1Char(' '), QLatin1Char('T'));
    QDateTime time;
    if (text.size() == 10) {
        // A day means the end of that day: its last snapshot.
        const QDate day = QDate::fromString(text, Qt::ISODate);
        if (day.isValid()) {
            time = QDateTime(day, QTime(23, 59, 59), Qt::UTC);
        }
    } else {
        time = QDateTime::fromString(text, Qt::ISODate);
        // Only text without a zone comes back as LocalTime; a "Z" gives UTC and "+02:00" an
        // offset, which stay as parsed. setTimeSpec keeps the clock reading and changes just its
        // meaning, so 19:40 stays 19:40 whatever the machine's zone.
        if (time.isValid() && time.timeSpec() == Qt::LocalTime) {
            time.setTimeSpec(Qt::UTC);  // times are UTC unless they say otherwise
        }
    }
    // Catches an invalid day as well as an invalid time, since `time` stays invalid when neither
    // branch sets it.
    if (!time.isValid()) {
        throw std::runtime_error("\"" + value.toStdString() +
                                 "\" is neither a snapshot id nor a time such as "
                                 "2026-12-15T19:40:00Z or 2026-12-15");
    }
    const UtcTime at{std::chrono::seconds(time.toSecsSinceEpoch())};
    const std::optional<SnapshotInfo> snapshot = history.SnapshotAt(list.id, at);
    if (!snapshot) {
        throw std::runtime_error("No snapshot of \"" + ListName(list.identity).toStdString() +
                                 "\" at or before " + IsoUtc(at));
    }
    return snapshot->id;
}

// JSON gathers the snapshots of all lists in one flat array, each object repeating its list's name
// and address, and is written once at the end. Text is written as it goes, under a heading for
// each list.
void PrintHistory(const History& history, const std::vector<ListInfo>& lists, bool json,
                  std::ostream& out) {
    QJsonArray array;
    for (const ListInfo& list : lists) {
        const QString name = ListName(list.identity);
        const QString address = AddressText(list.identity);
        if (!json) {
            out << Printable(name) << '\n';
            // An untitled list is already named by its address, which would otherwise appear
            // twice.
            if (address != name) {
                out << "  " << Printable(address) << '\n';
            }
        }
        for (const SnapshotInfo& snapshot : history.Snapshots(list.id)) {
            if (json) {
                array.append(
                    QJsonObject{{QStringLiteral("id"), static_cast<qint64>(snapshot.id)},
                                {QStringLiteral("list"), name},
                                {QStringLiteral("address"), address},
                                {QStringLiteral("fetched"), Iso(snapshot.fetched)},
                                {QStringLiteral("lines"), static_cast<qint64>(snapshot.lines)},
                                {QStringLiteral("sha256"), QString::fromStdString(snapshot.sha256)},
                                {QStringLiteral("same_as"),
                                 snapshot.sameAs ? QJsonValue(static_cast<qint64>(*snapshot.sameAs))
                                                 : QJsonValue(QJsonValue::Null)}});
                continue;
            }
            // Text shows just the first 12 characters of the hash to keep the line short; the JSON
            // form has all of it.
            out << "  " << snapshot.id << "  " << IsoUtc(snapshot.fetched) << "  " << snapshot.lines
                << (snapshot.lines == 1 ? " line  " : " lines  ") << snapshot.sha256.substr(0, 12);
            if (snapshot.sameAs) {
                out << "  same as " << *snapshot.sameAs;
            }
            out << '\n';
        }
    }
    // With no lists, JSON output is still a valid document, an empty array; the sentence is for
    // people only.
    if (json) {
        PrintJson(QJsonDocument(array), out);
    } else if (lists.empty()) {
        out << "No list in the history yet\n";
    }
}

void PrintChanges(const ListInfo& list, const ListChanges& changes, bool json, std::ostream& out) {
    if (json) {
        QJsonArray added, gone, moved;
        for (const PlacedLine& line : changes.added) {
            added.append(QJsonObject{{QStringLiteral("line"), FromCp1251(line.line)},
                                     {QStringLiteral("place"), static_cast<qint64>(line.place)}});
        }
        for (const PlacedLine& line : changes.gone) {
            gone.append(QJsonObject{{QStringLiteral("line"), FromCp1251(line.line)},
                                    {QStringLiteral("place"), static_cast<qint64>(line.place)}});
        }
        for (const MovedLine& line : changes.moved) {
            moved.append(QJsonObject{{QStringLiteral("line"), FromCp1251(line.line)},
                                     {QStringLiteral("from"), static_cast<qint64>(line.from)},
                                     {QStringLiteral("to"), static_cast<qint64>(line.to)}});
        }
        // There are two levels of "not known": the whole value is null when budgetKnown is false,
        // and a single side is null when only that key is missing. The text form below matches
        // this by leaving the line out or printing "unknown" for that side.
        const QJsonValue budget =
            changes.budgetKnown
                ? QJsonValue(QJsonObject{{QStringLiteral("from"), OrNull(changes.budgetKeyFrom)},
                                         {QStringLiteral("to"), OrNull(changes.budgetKeyTo)}})
                : QJsonValue(QJsonValue::Null);
        PrintJson(QJsonDocument(QJsonObject{{QStringLiteral("list"), ListName(list.identity)},
                                            {QStringLiteral("from"), SnapshotJson(changes.from)},
                                            {QStringLiteral("to"), SnapshotJson(changes.to)},
                                            {QStringLiteral("added"), added},
                                            {QStringLiteral("gone"), gone},
                                            {QStringLiteral("moved"), moved},
                                            {QStringLiteral("budget_line"), budget}}),
                  out);
        return;
    }
    out << Printable(ListName(list.identity)) << '\n'
        << "from " << changes.from.id << " (" << IsoUtc(changes.from.fetched) << ") to "
        << changes.to.id << " (" << IsoUtc(changes.to.fetched) << ")\n";
    // The three headings are printed even for a count of 0, so an unchanged list still gets a full
    // answer.
    out << "added: " << changes.added.size() << '\n';
    for (const PlacedLine& line : changes.added) {
        out << "  " << line.place << "  " << Printable(FromCp1251(line.line)) << '\n';
    }
    out << "gone: " << changes.gone.size() << '\n';
    for (const PlacedLine& line : changes.gone) {
        out << "  " << line.place << "  " << Printable(FromCp1251(line.line)) << '\n';
    }
    out << "moved: " << changes.moved.size() << '\n';
    for (const MovedLine& line : changes.moved) {
        out << "  " << line.from << " -> " << line.to << "  " << Printable(FromCp1251(line.line))
            << '\n';
    }
    if (changes.budgetKnown) {
        const auto key = [](const std::optional<std::string>& k) {
            return k ? Printable(FromCp1251(*k)) : std::string("unknown");
        };
        out << "budget line: " << key(changes.budgetKeyFrom) << " -> " << key(changes.budgetKeyTo)
            << '\n';
    }
}

// One object for each entry, in the order given. A null place means the name was not in that
// snapshot; `lines` is still filled, so the list's length is known either way.
QJsonArray PlacesJson(const std::vector<PlaceAt>& places) {
    QJsonArray array;
    for (const PlaceAt& at : places) {
        array.append(QJsonObject{
            {QStringLiteral("fetched"), Iso(at.fetched)},
            {QStringLiteral("place"),
             at.place ? QJsonValue(static_cast<qint64>(*at.place)) : QJsonValue(QJsonValue::Null)},
            {QStringLiteral("lines"), static_cast<qint64>(at.lines)},
            {QStringLiteral("budget"),
             at.budget ? QJsonValue(*at.budget) : QJsonValue(QJsonValue::Null)}});
    }
    return array;
}

// An entry with place 12 and 50 lines prints "place 12 of 50"; without a place it prints "not on
// the list of 50". The budget part is left out when unknown.
void PrintPlaces(int list, const std::vector<PlaceAt>& places, std::ostream& out) {
    out << "list " << list << " over time:\n";
    for (const PlaceAt& at : places) {
        out << "  " << IsoUtc(at.fetched) << "  ";
        if (at.place) {
            out << "place " << *at.place << " of " << at.lines;
        } else {
            out << "not on the list of " << at.lines;
        }
        if (at.budget) {
            out << "; budget " << *at.budget;
        }
        out << '\n';
    }
}

}  // namespace vr
