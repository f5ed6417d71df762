// Reading the history: lists, snapshots, their lines and bytes, and what changed.

#include <unordered_map>
#include <utility>

#include "store/History.h"
#include "store/Packing.h"
#include "store/QuotedPath.h"
#include "store/Schema.h"
#include "store/Sqlite.h"
#include "text/CharCase.h"
#include "text/Sha256.h"

namespace vr {

namespace {

// Runs a read, turning whatever fails inside into the one error type of the history.
template <class F>
auto Guarded(const std::filesystem::path& file, F&& read) -> decltype(read()) {
    try {
        return read();
    } catch (const HistoryError&) {
        // A HistoryError already has its full text, such as the missing snapshot thrown inside
        // Content, so it passes through without a second prefix.
        throw;
    } catch (const std::exception& e) {
        // The cause, be it a SqliteError or a runtime_error from Unpack or LineViews, survives
        // only as text: a caller cannot get at the SQLite code or errno.
        throw HistoryError("Cannot read the history file " + QuotedPath(file) + ": " + e.what() +
                           ".");
    }
}

// SQLite reads NULL as the integer 0, so the null test is what keeps an unrecorded number apart
// from a real 0.
std::optional<std::int32_t> OptionalInt(const sqlite::Statement& row, int column) {
    if (row.IsNull(column)) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(row.Int(column));
}

// ReadSnapshots reads these columns by position, 0 to 8, so a change in their order must be made
// there too. The text ends in a space and has no condition, so callers can append WHERE and ORDER
// BY directly.
constexpr char kSnapshotColumns[] =
    "SELECT s.id, s.list_id, l.address, s.fetched, c.line_count, c.sha256, s.content_id, "
    "s.total, s.budget FROM snapshot s JOIN list l ON l.id = s.list_id "
    "JOIN content c ON c.id = s.content_id ";

// The content row's id travels beside the info because sameAs is worked out from it, here and
// again in Snapshot.
struct SnapshotRow {
    SnapshotInfo info;
    std::int64_t content = 0;
};

// The rows of `query` (kSnapshotColumns and a condition on ?1), ordered by list and id, with
// sameAs worked out among them.
std::vector<SnapshotRow> ReadSnapshots(sqlite::Connection& db, const std::string& query,
                                       std::optional<std::int64_t> value) {
    sqlite::Statement select(db, query);
    // The value and the ?1 in the query must come together: SQLite refuses to bind a parameter the
    // statement does not have.
    if (value) {
        select.Bind(1, *value);
    }
    std::vector<SnapshotRow> rows;
    std::unordered_map<std::int64_t, SnapshotId> lastWith;  // content -> snapshot, per list
    ListId list = -1;
    while (select.Step()) {
        SnapshotRow row;
        SnapshotInfo& info = row.info;
        info.id = select.Int(0);
        info.list = select.Int(1);
        // Blob gives a view that dies at the next Step, so the bytes are copied.
        info.address = std::string(select.Blob(2));
        info.fetched = UtcTime(std::chrono::seconds(select.Int(3)));
        info.lines = static_cast<std::size_t>(select.Int(4));
        info.sha256 = HexOf(select.Blob(5));
        row.content = select.Int(6);
        info.places = {OptionalInt(select, 7), OptionalInt(select, 8)};
        // Only snapshots of one list are compared, so equal content in two lists is not reported.
        // This relies on rows arriving grouped by list; the starting -1 does no harm, as the map
        // is still empty then.
        if (info.list != list) {
            lastWith.clear();
            list = info.list;
        }
        // For snapshots 1, 2, 3, 4 of one list with contents 5, 7, 5, 5, sameAs stays empty for 1
        // and 2, is 1 for snapshot 3 and 3 for snapshot 4: the nearest earlier twin, not the
        // first.
        if (const auto it = lastWith.find(row.content); it != lastWith.end()) {
            info.sameAs = it->second;
        }
        // Stored after the lookup, or each snapshot would find itself.
        lastWith[row.content] = info.id;
        rows.push_back(std::move(row));
    }
    return rows;
}

// The statement must have its parameters bound already; no row gives nullopt.
std::optional<SnapshotId> FirstId(sqlite::Statement& select) {
    return select.Step() ? std::optional(select.Int(0)) : std::nullopt;
}

}  // namespace

std::vector<ListInfo> History::Lists() const {
    return Guarded(file_, [&] {
        // The LEFT JOIN keeps a list that has no snapshots: count(s.id) skips its NULL and gives
        // 0, and max gives NULL, which leaves newest unset.
        sqlite::Statement select(
            Db(),
            "SELECT l.id, l.kind, l.site_root, l.address, l.title, count(s.id), max(s.fetched) "
            "FROM list l LEFT JOIN snapshot s ON s.list_id = l.id GROUP BY l.id ORDER BY l.id");
        std::vector<ListInfo> lists;
        while (select.Step()) {
            ListInfo info;
            info.id = select.Int(0);
            // Filled by position: kind, site root, address, title. A NULL title comes out of Blob
            // as an empty view and so as an empty string.
            info.identity = {KindFromColumn(select.Blob(1)), std::string(select.Blob(2)),
                             std::string(select.Blob(3)), std::string(select.Blob(4))};
            info.snapshots = static_cast<std::size_t>(select.Int(5));
            if (!select.IsNull(6)) {
                info.newest = UtcTime(std::chrono::seconds(select.Int(6)));
            }
            lists.push_back(std::move(info));
        }
        return lists;
    });
}

// The address must match byte for byte, the title without regard to case by the Windows-1251
// tables, so `name` has to be in that encoding too. Untitled lists are skipped, or an empty name
// would match them. Several lists may share a title; they come back in id order.
std::vector<ListInfo> History::FindLists(std::string_view name) const {
    std::vector<ListInfo> found;
    for (ListInfo& list : Lists()) {
        const ListIdentity& identity = list.identity;
        if (identity.address == name ||
            (!identity.title.empty() && EqualsIgnoreCase(identity.title, name))) {
            found.push_back(std::move(list));
        }
    }
    return found;
}

std::vector<SnapshotInfo> History::Snapshots(std::optional<ListId> list) const {
    return Guarded(file_, [&] {
        // Without a list the condition and its ?1 are both left out and all snapshots are read.
        // The order by list, then id, is what ReadSnapshots needs for sameAs.
        const std::string query = std::string(kSnapshotColumns) +
                                  (list ? "WHERE s.list_id = ?1 " : "") +
                                  "ORDER BY s.list_id, s.id";
        std::vector<SnapshotInfo> snapshots;
        for (SnapshotRow& row : ReadSnapshots(Db(), query, list)) {
            snapshots.push_back(std::move(row.info));
        }
        return snapshots;
    });
}

// Reads one row through ReadSnapshots, which then has no earlier rows to compare with, so sameAs
// comes from a second query.
std::optional<SnapshotInfo> History::Snapshot(SnapshotId id) const {
    return Guarded(file_, [&]() -> std::optional<SnapshotInfo> {
        std::vector<SnapshotRow> rows =
            ReadSnapshots(Db(), std::string(kSnapshotColumns) + "WHERE s.id = ?1", id);
        if (rows.empty()) {
            return std::nullopt;
        }
        SnapshotRow& row = rows.front();
        // Gives the same answer as the full listing: with content 5 in snapshots 1, 3 and 4,
        // asking for 4 finds 3. max over no rows still returns one row, holding NULL, hence the
        // IsNull test.
        sqlite::Statement same(Db(),
                               "SELECT max(id) FROM snapshot "
                               "WHERE list_id = ?1 AND content_id = ?2 AND id < ?3");
        same.Bind(1, row.info.list).Bind(2, row.content).Bind(3, id);
        if (same.Step() && !same.IsNull(0)) {
            row.info.sameAs = same.Int(0);
        }
        return std::move(row.info);
    });
}

// Newest means the highest id, the last one recorded, whatever its fetched time. The id is then
// read through Snapshot so that sameAs is filled in as well.
std::optional<SnapshotInfo> History::Newest(ListId list) const {
    const std::optional<SnapshotId> id = Guarded(file_, [&] {
        sqlite::Statement select(
            Db(), "SELECT id FROM snapshot WHERE list_id = ?1 ORDER BY id DESC LIMIT 1");
        select.Bind(1, list);
        return FirstId(select);
    });
    return id ? Snapshot(*id) : std::nullopt;
}

// Goes by the fetched time, unlike Newest: the latest snapshot at or before `time`, the higher id
// winning a tie. When all of them are later the result is nullopt.
std::optional<SnapshotInfo> History::SnapshotAt(ListId list, UtcTime time) const {
    const std::optional<SnapshotId> id = Guarded(file_, [&] {
        sqlite::Statement select(Db(),
                                 "SELECT id FROM snapshot WHERE list_id = ?1 AND fetched <= ?2 "
                                 "ORDER BY fetched DESC, id DESC LIMIT 1");
        select.Bind(1, list).Bind(2, time.time_since_epoch().count());
        return FirstId(select);
    });
    return id ? Snapshot(*id) : std::nullopt;
}

// Column 0 picks the page, any other value the lines; only the wanted blob is selected. One
// packing value covers both blobs of a content row.
std::string History::Content(SnapshotId id, int column) const {
    return Guarded(file_, [&] {
        sqlite::Statement select(Db(), column == 0 ? "SELECT c.packing, c.page FROM snapshot s "
                                                     "JOIN content c ON c.id = s.content_id "
                                                     "WHERE s.id = ?1"
                                                   : "SELECT c.packing, c.lines FROM snapshot s "
                                                     "JOIN content c ON c.id = s.content_id "
                                                     "WHERE s.id = ?1");
        select.Bind(1, id);
        if (!select.Step()) {
            throw HistoryError("The history file " + QuotedPath(file_) + " holds no snapshot " +
                               std::to_string(id) + ".");
        }
        // The view into the row is valid only while the statement lives; Unpack returns a string
        // of its own.
        return Unpack(static_cast<Packing>(select.Int(0)), select.Blob(1));
    });
}

// Content guards its own read, but SplitLines throws on broken lengths after that, so it needs a
// guard here to become a HistoryError.
std::vector<std::string> History::Lines(SnapshotId id) const {
    const std::string joined = Content(id, 1);
    return Guarded(file_, [&] { return SplitLines(joined); });
}

std::string History::PageBytes(SnapshotId id) const {
    return Content(id, 0);
}

// Picks two snapshots, unpacks their lines and compares them. When both ids are given their order
// is not checked, so `from` may be the later one or the same one.
ListChanges History::Changes(ListId list, std::optional<SnapshotId> from,
                             std::optional<SnapshotId> to) const {
    // A snapshot of another list is refused just like one that does not exist.
    auto ofList = [&](SnapshotId id) {
        std::optional<SnapshotInfo> info = Snapshot(id);
        if (!info || info->list != list) {
            throw HistoryError("The history file " + QuotedPath(file_) + " holds no snapshot " +
                               std::to_string(id) + " of this list.");
        }
        return std::move(*info);
    };
    ListChanges changes;
    changes.list = list;
    // `to` is settled first, because the default for `from` is searched backwards from its id.
    if (to) {
        changes.to = ofList(*to);
    } else if (std::optional<SnapshotInfo> newest = Newest(list)) {
        changes.to = std::move(*newest);
    } else {
        throw HistoryError("The history file " + QuotedPath(file_) +
                           " holds no snapshot of this list.");
    }
    if (from) {
        changes.from = ofList(*from);
    } else {
        // Looks for the nearest earlier snapshot with other content, skipping repeats: with
        // contents 5, 7, 7 in snapshots 1, 2, 3 and `to` at 3, it finds 1. A list with a single
        // snapshot, or with equal ones only, gives no row and ends in the error below.
        const std::optional<SnapshotId> earlier = Guarded(file_, [&] {
            sqlite::Statement select(
                Db(),
                "SELECT id FROM snapshot WHERE list_id = ?1 AND id < ?2 AND content_id != "
                "(SELECT content_id FROM snapshot WHERE id = ?2) ORDER BY id DESC LIMIT 1");
            select.Bind(1, list).Bind(2, changes.to.id);
            return FirstId(select);
        });
        if (!earlier) {
            throw HistoryError("The history file " + QuotedPath(file_) +
                               " holds no earlier version of this list that differs from the "
                               "one of " +
                               IsoUtc(changes.to.fetched) + ".");
        }
        changes.from = ofList(*earlier);
    }
    // Views into the two unpacked blobs: a million lines need no million strings.
    const std::string joinedFrom = Content(changes.from.id, 1);
    const std::string joinedTo = Content(changes.to.id, 1);
    // LineViews throws on damaged lengths, so parsing and comparing run under one guard.
    LineChanges lines = Guarded(file_, [&] {
        return CompareLines(LineViews(joinedFrom), LineViews(joinedTo), changes.from.places.budget,
                            changes.to.places.budget);
    });
    changes.added = std::move(lines.added);
    changes.gone = std::move(lines.gone);
    changes.moved = std::move(lines.moved);
    // Tests whether a number is present, not its value: a budget of 0 on either side counts as
    // known.
    changes.budgetKnown = changes.from.places.budget || changes.to.places.budget;
    changes.budgetKeyFrom = std::move(lines.budgetKeyBefore);
    changes.budgetKeyTo = std::move(lines.budgetKeyAfter);
    return changes;
}

}  // namespace vr
