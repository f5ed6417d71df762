#include "store/Schema.h"

#include <iterator>
#include <string>

#include "store/Sqlite.h"

namespace vr {

namespace {

// Step i turns version i into version i + 1. Steps are only ever added at the end: a file
// of any earlier version goes through the same steps as a new one.
//
// Text that comes from a page (addresses, titles) is stored as BLOB: it is Windows-1251,
// not the UTF-8 SQLite assumes for TEXT. A page's bytes and lines are stored once per
// distinct SHA-256 in `content`, its small columns first so that listing never reads the
// large ones; every time a list is seen adds one `snapshot` row.
constexpr const char* kSteps[] = {
    R"sql(
CREATE TABLE list (
    id INTEGER PRIMARY KEY,
    kind TEXT NOT NULL CHECK (kind IN ('page', 'file', 'catalogue')),
    site_root BLOB NOT NULL,
    address BLOB NOT NULL,
    title BLOB,
    UNIQUE (kind, site_root, address)
);
CREATE TABLE content (
    id INTEGER PRIMARY KEY,
    sha256 BLOB NOT NULL UNIQUE,
    size INTEGER NOT NULL,
    line_count INTEGER NOT NULL,
    packing INTEGER NOT NULL,
    page BLOB NOT NULL,
    lines BLOB NOT NULL
);
CREATE TABLE snapshot (
    id INTEGER PRIMARY KEY,
    list_id INTEGER NOT NULL REFERENCES list (id),
    fetched INTEGER NOT NULL,
    content_id INTEGER NOT NULL REFERENCES content (id),
    total INTEGER,
    budget INTEGER
);
CREATE INDEX snapshot_by_content ON snapshot (list_id, content_id);
CREATE INDEX snapshot_by_time ON snapshot (list_id, fetched);
)sql",
};

}  // namespace

const char* KindColumn(ListKind kind) {
    switch (kind) {
        case ListKind::File:
            return "file";
        case ListKind::Catalogue:
            return "catalogue";
        case ListKind::Page:
            break;
    }
    return "page";
}

ListKind KindFromColumn(std::string_view value) {
    if (value == "file") {
        return ListKind::File;
    }
    return value == "catalogue" ? ListKind::Catalogue : ListKind::Page;
}

std::int64_t CurrentSchemaVersion() {
    return static_cast<std::int64_t>(std::size(kSteps));
}

void Migrate(sqlite::Connection& db) {
    if (db.QueryInt("PRAGMA user_version") >= CurrentSchemaVersion()) {
        return;
    }
    sqlite::WriteTransaction transaction(db);
    // Read again under the lock: another program may have migrated the file meanwhile.
    for (std::int64_t v = db.QueryInt("PRAGMA user_version"); v < CurrentSchemaVersion(); ++v) {
        db.Exec(kSteps[v]);
    }
    db.Exec(("PRAGMA user_version = " + std::to_string(CurrentSchemaVersion())).c_str());
    transaction.Commit();
}

}  // namespace vr
