/*
 * Wraps SQLite's C calls so that destructors release the handles and failing result codes become
 * exceptions. A Statement and a WriteTransaction both keep a reference to their Connection and use
 * it for errors and clean-up, so they must be gone before it is. A statement is bound, stepped and
 * then read column by column.
 */
#include "store/Sqlite.h"

namespace vr::sqlite {

namespace {

// The system's errno is worth naming only where the failure came from the file system.
SqliteError ErrorOf(sqlite3* db, int code) {
    // Extended codes keep the primary one in the low byte: SQLITE_IOERR_READ, 266, gives 10,
    // SQLITE_IOERR.
    const int primary = code & 0xFF;
    const bool fromSystem = primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR;
    return SqliteError(code, db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code),
                       fromSystem && db != nullptr ? sqlite3_system_errno(db) : 0);
}

}  // namespace

Connection::Connection(const std::filesystem::path& file, bool create) {
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0) |
                      SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    const int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // The message belongs to the handle, which SQLite may supply even when opening fails, so
        // it is copied before the close. The destructor does not run after a throw here.
        const SqliteError error = ErrorOf(db_, rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw error;
    }
}

Connection::~Connection() {
    sqlite3_close(db_);
}

void Connection::Check(int code) const {
    if (code == SQLITE_OK || code == SQLITE_ROW || code == SQLITE_DONE) {
        return;
    }
    throw ErrorOf(db_, code);
}

void Connection::Exec(const char* sql) {
    Check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr));
}

// No row gives 0, the same as a stored 0.
std::int64_t Connection::QueryInt(const char* sql) {
    Statement statement(*this, sql);
    return statement.Step() ? statement.Int(0) : 0;
}

Statement::Statement(Connection& db, std::string_view sql) : db_(db) {
    db_.Check(sqlite3_prepare_v2(db_.Handle(), sql.data(), static_cast<int>(sql.size()), &stmt_,
                                 nullptr));
}

Statement::~Statement() {
    sqlite3_finalize(stmt_);
}

Statement& Statement::Bind(int index, std::int64_t value) {
    db_.Check(sqlite3_bind_int64(stmt_, index, value));
    return *this;
}

Statement& Statement::BindBlob(int index, std::string_view bytes) {
    // A zero-length blob is still a blob, not NULL.
    db_.Check(sqlite3_bind_blob64(stmt_, index, bytes.empty() ? "" : bytes.data(), bytes.size(),
                                  SQLITE_STATIC));
    return *this;
}

Statement& Statement::BindText(int index, std::string_view text) {
    db_.Check(
        sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8));
    return *this;
}

Statement& Statement::BindNull(int index) {
    db_.Check(sqlite3_bind_null(stmt_, index));
    return *this;
}

bool Statement::Step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    // The statement must be reset before the connection is used again for anything else.
    sqlite3_reset(stmt_);
    throw ErrorOf(db_.Handle(), rc);
}

// A reset alone keeps the old values; clearing them makes a forgotten parameter NULL instead of
// the last run's value.
void Statement::Reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

bool Statement::IsNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::int64_t Statement::Int(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

std::string_view Statement::Blob(int column) const {
    // The pointer is fetched before the size, the order SQLite recommends. NULL and a zero-length
    // blob both come back as an empty view; only IsNull tells them apart.
    const void* data = sqlite3_column_blob(stmt_, column);
    const int size = sqlite3_column_bytes(stmt_, column);
    return data == nullptr
               ? std::string_view()
               : std::string_view(static_cast<const char*>(data), static_cast<std::size_t>(size));
}

WriteTransaction::WriteTransaction(Connection& db) : db_(db) {
    db_.Exec("BEGIN IMMEDIATE");
}

WriteTransaction::~WriteTransaction() {
    if (!done_) {
        // Calls SQLite directly because Exec could throw, which a destructor must not do.
        sqlite3_exec(db_.Handle(), "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

void WriteTransaction::Commit() {
    db_.Exec("COMMIT");
    // Set only once COMMIT has succeeded; if it throws, the destructor still rolls back.
    done_ = true;
}

}  // namespace vr::sqlite
