#pragma once
// Thin RAII handles over the SQLite C library: a connection, a prepared statement and a write
// transaction. Every failing call throws SqliteError with SQLite's own text; the history turns
// that into its messages, so nothing here knows about files the user sees.

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vr::sqlite {

class SqliteError : public std::runtime_error {
  public:
    // `systemError`: the errno of a failed open or I/O, 0 when none applies.
    SqliteError(int code, const std::string& text, int systemError = 0)
        : std::runtime_error(text), code_(code), systemError_(systemError) {}
    // The primary result code (SQLITE_BUSY, SQLITE_FULL, ...).
    int Code() const { return code_ & 0xFF; }
    // The file is no database or a damaged one.
    bool Damaged() const { return Code() == SQLITE_NOTADB || Code() == SQLITE_CORRUPT; }
    int SystemError() const { return systemError_; }

  private:
    int code_;
    int systemError_;
};

class Connection {
  public:
    // Opens (with SQLITE_OPEN_CREATE: creates) the file; throws SqliteError.
    Connection(const std::filesystem::path& file, bool create);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* Handle() const { return db_; }
    // Runs SQL without results (several statements allowed).
    void Exec(const char* sql);
    // The single integer a statement such as "PRAGMA user_version" gives.
    std::int64_t QueryInt(const char* sql);
    // Throws SqliteError for `code` unless it is SQLITE_OK, SQLITE_ROW or SQLITE_DONE.
    void Check(int code) const;

  private:
    sqlite3* db_ = nullptr;
};

class Statement {
  public:
    Statement(Connection& db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1. The bytes of a blob must live until the statement is stepped.
    Statement& Bind(int index, std::int64_t value);
    Statement& BindBlob(int index, std::string_view bytes);
    Statement& BindText(int index, std::string_view text);
    Statement& BindNull(int index);
    // True while there is a row to read; false when done.
    bool Step();
    // Makes the statement ready to run again with new parameters.
    void Reset();

    // Columns count from 0; a blob's bytes stay valid until the next Step or Reset.
    bool IsNull(int column) const;
    std::int64_t Int(int column) const;
    std::string_view Blob(int column) const;

  private:
    Connection& db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// BEGIN IMMEDIATE: the write lock is taken at once (waiting up to the busy timeout), so two
// writers never deadlock halfway. Rolled back unless committed.
class WriteTransaction {
  public:
    explicit WriteTransaction(Connection& db);
    ~WriteTransaction();
    WriteTransaction(const WriteTransaction&) = delete;
    WriteTransaction& operator=(const WriteTransaction&) = delete;
    void Commit();

  private:
    Connection& db_;
    bool done_ = false;
};

}  // namespace vr::sqlite
