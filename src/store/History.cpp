// Opening the history (damaged and newer files included) and recording pages.

#include "store/History.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <utility>

#include "store/Packing.h"
#include "store/QuotedPath.h"
#include "store/Schema.h"
#include "store/Sqlite.h"
#include "text/FileIO.h"
#include "text/Sha256.h"

namespace vr {

namespace {

using sqlite::SqliteError;

// Both lock codes give the configured timeout in seconds, not a measured wait: 5000 ms reads
// "waited 5.0 s". Other errors keep SQLite's own message, with the system's reason in brackets
// when there is one.
std::string CauseOf(const SqliteError& e, std::chrono::milliseconds busyTimeout) {
    if (e.Code() == SQLITE_BUSY || e.Code() == SQLITE_LOCKED) {
        char waited[32];
        std::snprintf(waited, sizeof waited, "%.1f",
                      static_cast<double>(busyTimeout.count()) / 1000.0);
        return std::string("it is locked by another program (waited ") + waited + " s)";
    }
    std::string cause = e.what();
    if (e.SystemError() != 0) {
        cause += " (" + SystemErrorText(e.SystemError()) + ")";
    }
    return cause;
}

// The file's name with ".broken-<UTC time>" added, one that is not taken yet.
std::filesystem::path AsideName(const std::filesystem::path& file) {
    // 2026-12-15T19:40:00Z without the punctuation a file name is better without.
    std::string stamp = IsoUtc(UtcNow());
    // The example above ends up as 20261215T194000Z.
    std::erase(stamp, '-');
    std::erase(stamp, ':');
    std::filesystem::path aside = file;
    aside += ".broken-" + stamp;
    // A second damaged file within the same second gets "-2", the next "-3". Each try starts again
    // from `file`, so the suffixes do not pile up.
    for (int n = 2; std::filesystem::exists(aside) && n < 1000; ++n) {
        aside = file;
        aside += ".broken-" + stamp + "-" + std::to_string(n);
    }
    return aside;
}

// Appends to the file name itself, adding no path separator: "history.sqlite" with "-wal" gives
// "history.sqlite-wal", the name SQLite gives the log beside its database.
std::filesystem::path WithSuffix(std::filesystem::path path, const char* suffix) {
    path += suffix;
    return path;
}

}  // namespace

History::History(std::filesystem::path file, HistoryOptions options)
    : file_(std::move(file)), options_(options) {}
// Defaulted here and not in the header, which only declares Connection: the unique_ptr needs the
// complete type to delete it.
History::History(History&&) noexcept = default;
History& History::operator=(History&&) noexcept = default;
History::~History() = default;

// OpenFile reports the failures it expects through notice_ and returns normally. The handlers take
// what escapes it: a HistoryError from SetAside is already a full sentence and is used as it is,
// anything else gets the file's name put before it. Either way db_ ends up null, which is what
// Available() tests.
History History::Open(const std::filesystem::path& file, HistoryOptions options) {
    History history(file, options);
    try {
        history.OpenFile();
    } catch (const HistoryError& e) {
        history.db_.reset();
        history.notice_ = e.what();
    } catch (const std::exception& e) {
        history.db_.reset();
        history.notice_ =
            "Cannot open the history file " + QuotedPath(file) + ": " + e.what() + ".";
    }
    return history;
}

// Runs from Open, and again from Record once a damaged file has been set aside. db_ is assigned
// only after every step has succeeded, so a half-prepared connection is never used; on the early
// returns it stays null and notice_ holds the reason.
void History::OpenFile() {
    std::error_code ec;
    if (file_.has_parent_path()) {
        std::filesystem::create_directories(file_.parent_path(), ec);
        if (ec) {
            notice_ = "Cannot create the folder of the history file " + QuotedPath(file_) + ": " +
                      SystemErrorText(ec.value()) + ".";
            return;
        }
    }
    // Made here rather than by SQLite, whose failure names only the last of its attempts.
    if (!std::filesystem::exists(file_, ec)) {
        // There is no O_TRUNC, so a file another program creates between the check and this call
        // keeps its content. SQLite takes the empty file for an empty database.
        const int fd = ::open(file_.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            notice_ = "Cannot create the history file " + QuotedPath(file_) + ": " +
                      SystemErrorText(errno) + ".";
            return;
        }
        ::close(fd);
    }
    // The second round exists only for a damaged file: the first moves it away, the second starts
    // afresh under the same name. Damage met again in the second round is reported like any other
    // error.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            // Local to the try block, so an exception closes this connection before the handler
            // below renames the file.
            auto db = std::make_unique<sqlite::Connection>(file_, true);
            // Set before the first query, so that one also waits for another program's lock.
            sqlite3_busy_timeout(db->Handle(), static_cast<int>(options_.busyTimeout.count()));
            // The first read of the schema is where a file that is no database shows it.
            db->QueryInt("SELECT count(*) FROM sqlite_schema");
            const std::int64_t version = db->QueryInt("PRAGMA user_version");
            // A new database has user_version 0 and goes on to Migrate. The test has to precede
            // the journal mode change and Migrate, since both may write to a file that is to stay
            // untouched.
            if (version > CurrentSchemaVersion()) {
                notice_ = "The history file " + QuotedPath(file_) +
                          " was written by a newer version of the program (schema " +
                          std::to_string(version) + "; this one knows " +
                          std::to_string(CurrentSchemaVersion()) +
                          "). It is left as it is and no history is kept in this run.";
                return;
            }
            // NORMAL is durable against a killed program in WAL mode; only a power cut may
            // lose the last pages, never the file. A large page grows the log; once copied
            // into the file the log is cut back rather than kept at its largest size.
            db->Exec(
                "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL; "
                "PRAGMA journal_size_limit = 4194304");
            Migrate(*db);
            db_ = std::move(db);
            return;
        } catch (const SqliteError& e) {
            if (e.Damaged() && attempt == 0) {
                SetAside(e.what());
                continue;
            }
            // If the first round set a file aside, its notice stays in front, so the reader still
            // learns where the old file went.
            notice_ = (notice_.empty() ? "" : notice_ + " ") + "Cannot open the history file " +
                      QuotedPath(file_) + ": " + CauseOf(e, options_.busyTimeout) + ".";
            return;
        }
    }
}

// Closes the connection before renaming. When the rename fails this throws out of the handler that
// called it, past OpenFile, to Open or Record, and db_ stays null.
void History::SetAside(const std::string& cause) {
    db_.reset();
    const std::filesystem::path aside = AsideName(file_);
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        throw HistoryError("The history file " + QuotedPath(file_) + " is damaged (" + cause +
                           ") and cannot be set aside: " + SystemErrorText(ec.value()) + ".");
    }
    // The write-ahead log belongs to the damaged file; the shared-memory index is rebuilt.
    std::error_code ignored;
    // Left under the old name, the log would lie beside the new database as if it were its own.
    // Renamed to match, it stays with the file it belongs to. A failure here does not stop the new
    // history.
    if (std::filesystem::exists(WithSuffix(file_, "-wal"), ignored)) {
        std::filesystem::rename(WithSuffix(file_, "-wal"), WithSuffix(aside, "-wal"), ignored);
    }
    std::filesystem::remove(WithSuffix(file_, "-shm"), ignored);
    notice_ = "The history file " + QuotedPath(file_) + " was damaged (" + cause +
              "); it was kept as " + QuotedPath(aside) + " and a new history was started.";
}

// The reference holds only until db_ is reset or replaced, as SetAside and OpenFile do.
sqlite::Connection& History::Db() const {
    if (!db_) {
        throw HistoryError(
            notice_.empty() ? "The history file " + QuotedPath(file_) + " is not open." : notice_);
    }
    return *db_;
}

// The inner try handles damage only: set aside, reopen, record once more. Whatever the second
// attempt throws goes to the outer handlers, so there is no third.
RecordResult History::Record(const PageRecord& page) noexcept {
    RecordResult result;
    try {
        if (!db_) {
            Db();  // throws the reason
        }
        try {
            return RecordOnce(page);
        } catch (const SqliteError& e) {
            if (!e.Damaged()) {
                throw;
            }
            SetAside(e.what());
            // Copied because OpenFile may overwrite notice_.
            const std::string setAside = notice_;
            OpenFile();
            if (!db_) {
                result.failure = notice_;
                return result;
            }
            result = RecordOnce(page);
            // Snapshot and failure are both set here, so a caller must test `snapshot`, not an
            // empty `failure`, to know whether the page was recorded.
            result.failure = setAside;
            return result;
        }
    } catch (const SqliteError& e) {
        result.failure = "Cannot write the history file " + QuotedPath(file_) + ": " +
                         CauseOf(e, options_.busyTimeout) + ".";
    } catch (const HistoryError& e) {
        result.failure = e.what();
    } catch (const std::exception& e) {
        result.failure =
            "Cannot write the history file " + QuotedPath(file_) + ": " + e.what() + ".";
    } catch (...) {
        result.failure = "Cannot write the history file " + QuotedPath(file_) + ".";
    }
    result.snapshot.reset();
    return result;
}

RecordResult History::RecordOnce(const PageRecord& page) {
    sqlite::Connection& db = *db_;
    // A digest handed in is not compared with the bytes. It decides which content row the snapshot
    // points to, so it must belong to exactly these bytes.
    const Sha256Digest digest = page.sha256 ? *page.sha256 : Sha256(page.bytes);
    const std::string_view digestBytes(reinterpret_cast<const char*>(digest.data()), digest.size());

    sqlite::Statement findContent(db, "SELECT id FROM content WHERE sha256 = ?1");
    // Called twice, before and after the write lock is taken; the first answer only decides
    // whether to pack early.
    auto knownContent = [&]() -> std::optional<std::int64_t> {
        findContent.Reset();
        findContent.BindBlob(1, digestBytes);
        return findContent.Step() ? std::optional(findContent.Int(0)) : std::nullopt;
    };

    // Packing a new page takes a while: do it before taking the write lock.
    std::string packedPage, packedLines;
    if (!knownContent()) {
        packedPage = Pack(page.bytes);
        packedLines = PackLines(page.lines);
    }
    // A statement stopped on a row keeps its read snapshot open. Ending it lets the transaction
    // below see the file's current state.
    findContent.Reset();

    sqlite::WriteTransaction transaction(db);
    const ListIdentity& list = page.list;
    sqlite::Statement addList(db,
                              "INSERT INTO list (kind, site_root, address, title) "
                              "VALUES (?1, ?2, ?3, ?4) ON CONFLICT DO NOTHING");
    // Bound as blobs because the address and title are Windows-1251, not UTF-8. SQLite never finds
    // a blob equal to a text, so the lookup below must bind the same way.
    addList.BindText(1, KindColumn(list.kind)).BindBlob(2, list.siteRoot).BindBlob(3, list.address);
    if (list.title.empty()) {
        addList.BindNull(4);
    } else {
        addList.BindBlob(4, list.title);
    }
    addList.Step();
    // The id is looked up because an insert that met an existing list adds no row and leaves the
    // last rowid at some earlier insert.
    sqlite::Statement findList(
        db, "SELECT id, title FROM list WHERE kind = ?1 AND site_root = ?2 AND address = ?3");
    findList.BindText(1, KindColumn(list.kind))
        .BindBlob(2, list.siteRoot)
        .BindBlob(3, list.address);
    findList.Step();
    const ListId listId = findList.Int(0);
    // A page recorded without a title leaves the stored one alone.
    if (!list.title.empty() && findList.Blob(1) != list.title) {
        sqlite::Statement retitle(db, "UPDATE list SET title = ?1 WHERE id = ?2");
        retitle.BindBlob(1, list.title).Bind(2, listId).Step();
    }
    findList.Reset();

    RecordResult result;
    // This answer counts: with the write lock held, no other program can add or remove the content
    // before the insert.
    std::optional<std::int64_t> contentId = knownContent();
    findContent.Reset();
    if (!contentId) {
        if (packedPage.empty()) {  // known a moment ago, gone since: another program's undo
            packedPage = Pack(page.bytes);
            packedLines = PackLines(page.lines);
        }
        sqlite::Statement addContent(db,
                                     "INSERT INTO content (sha256, size, line_count, packing, "
                                     "page, lines) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
        // Size and line count describe the page as it came, not the packed blobs.
        addContent.BindBlob(1, digestBytes)
            .Bind(2, static_cast<std::int64_t>(page.bytes.size()))
            .Bind(3, static_cast<std::int64_t>(page.lines.size()))
            .Bind(4, static_cast<std::int64_t>(Packing::Zstd))
            .BindBlob(5, packedPage)
            .BindBlob(6, packedLines)
            .Step();
        // Read before the snapshot insert below changes the last rowid.
        contentId = sqlite3_last_insert_rowid(db.Handle());
        result.newContent = true;
    }

    sqlite::Statement addSnapshot(db,
                                  "INSERT INTO snapshot (list_id, fetched, content_id, total, "
                                  "budget) VALUES (?1, ?2, ?3, ?4, ?5)");
    addSnapshot.Bind(1, listId)
        .Bind(2, page.fetched.time_since_epoch().count())
        .Bind(3, *contentId);
    // Index 0 binds total to ?4, index 1 budget to ?5. An unknown place is stored as NULL, which
    // keeps it apart from 0.
    const std::optional<std::int32_t>* places[] = {&page.places.total, &page.places.budget};
    for (int i = 0; i < 2; ++i) {
        if (*places[i]) {
            addSnapshot.Bind(4 + i, **places[i]);
        } else {
            addSnapshot.BindNull(4 + i);
        }
    }
    addSnapshot.Step();
    result.snapshot = sqlite3_last_insert_rowid(db.Handle());
    // If the commit throws, `result` is lost with it, so no caller receives the id of a snapshot
    // that was not kept.
    transaction.Commit();
    return result;
}

}  // namespace vr
