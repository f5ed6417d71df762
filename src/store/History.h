#pragma once
// The history of every list the program fetched or loaded: one SQLite file (WAL, one
// transaction a page) that keeps each distinct page once, by its SHA-256, with its parsed
// lines, and a small snapshot row for every time a list was seen.
//
// Recording never throws and never stops the caller's work: Record gives a RecordResult
// whose failure text (UTF-8) names the file and the cause, to be said once. Opening never
// throws either: a history that cannot be used is unavailable, with Notice() saying why.
//   - a damaged file (not a database, truncated, garbage) is renamed to
//     "<file>.broken-<UTC time>" and a new history started; Notice() says so;
//   - a file written by a newer version of the program (a higher schema version) is left
//     exactly as it is and the history is unavailable;
//   - a read-only folder or file, a full disk, a file locked by another program for longer
//     than the busy timeout: a failure text, nothing thrown.
// Reading throws HistoryError (UTF-8, naming the file) and nothing else.
//
// One History is used by one thread at a time; two programs may write one file at once (the
// second waits for the first, up to the busy timeout).

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "store/Changes.h"
#include "text/Sha256.h"

namespace vr {

class ListPane;
namespace sqlite {
class Connection;
}

class HistoryError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

using ListId = std::int64_t;
using SnapshotId = std::int64_t;
using UtcTime = std::chrono::sys_seconds;

// $XDG_DATA_HOME/vrediteli/history.sqlite, or ~/.local/share/vrediteli/history.sqlite when
// XDG_DATA_HOME is unset or not absolute. The folders are made by History::Open.
std::filesystem::path DefaultHistoryPath();

// Now, to the second.
UtcTime UtcNow();
// "2026-12-15T19:40:00Z".
std::string IsoUtc(UtcTime time);

enum class ListKind {
    Page,       // a list page of a site
    File,       // a list file
    Catalogue,  // the catalogue page of a site
};

// Which list a page is a version of. A page and the catalogue are one list per site root and
// address; a file is one list per full path.
struct ListIdentity {
    ListKind kind = ListKind::Page;
    std::string siteRoot;  // "http://host:port"; empty for a file
    std::string address;   // the page's address (Windows-1251), or the file's full path
    // The catalogue title the page was chosen by (Windows-1251); empty when it was not. A
    // later record with a title replaces the list's title.
    std::string title;
    bool operator==(const ListIdentity&) const = default;
};

struct ListPlaces {
    std::optional<std::int32_t> total;
    std::optional<std::int32_t> budget;
    bool operator==(const ListPlaces&) const = default;
};

// One fetched page or loaded file. The views must live until Record returns.
struct PageRecord {
    ListIdentity list;
    UtcTime fetched;
    std::string_view bytes;               // the page or file as it came
    std::vector<std::string_view> lines;  // its list lines, as the pane shows them
    ListPlaces places;                    // when known (a list from the catalogue)
    // The SHA-256 of `bytes` when it was worked out already (while they downloaded); none:
    // Record works it out.
    std::optional<Sha256Digest> sha256 = std::nullopt;
};

// The lines of a pane, for PageRecord::lines; they view the pane's text.
std::vector<std::string_view> LinesOf(const ListPane& pane);

struct RecordResult {
    std::optional<SnapshotId> snapshot;  // none when the page was not recorded
    bool newContent = false;             // false: these bytes were known, one row was added
    // Empty when recorded. Otherwise what went wrong, e.g.
    // Cannot write the history file "<file>": database or disk is full.
    // A damaged file found while writing is set aside and the page recorded in a new
    // history: then `snapshot` is set and this says so.
    std::string failure;
};

struct ListInfo {
    ListId id = 0;
    ListIdentity identity;
    std::size_t snapshots = 0;
    std::optional<UtcTime> newest;  // the fetch time of the newest snapshot
};

struct SnapshotInfo {
    SnapshotId id = 0;
    ListId list = 0;
    std::string address;  // the list's address or full path
    UtcTime fetched;
    std::size_t lines = 0;
    std::string sha256;  // of the page's bytes, 64 hexadecimal digits
    // The nearest earlier snapshot of the same list with the very same bytes.
    std::optional<SnapshotId> sameAs;
    ListPlaces places;
};

// What changed in a list between two of its snapshots (see Changes.h for the pairing).
struct ListChanges {
    ListId list = 0;
    SnapshotInfo from;
    SnapshotInfo to;
    std::vector<PlacedLine> added;
    std::vector<PlacedLine> gone;
    std::vector<MovedLine> moved;
    // False when the budget of both snapshots is unknown ("budget_line": null). Otherwise
    // the keys at the budget line before and after, each none when that budget is unknown,
    // 0 or more than the lines.
    bool budgetKnown = false;
    std::optional<std::string> budgetKeyFrom;
    std::optional<std::string> budgetKeyTo;
};

struct HistoryOptions {
    // How long a write waits for another program's write to end.
    std::chrono::milliseconds busyTimeout{5000};
};

class History {
  public:
    // Opens the file, making it and its folders when missing. Never throws.
    static History Open(const std::filesystem::path& file, HistoryOptions options = {});
    History(History&&) noexcept;
    History& operator=(History&&) noexcept;
    ~History();

    const std::filesystem::path& File() const { return file_; }
    bool Available() const { return db_ != nullptr; }
    // What opening had to say, once: why the history is unavailable, or that a damaged file
    // was set aside. Empty when there is nothing to say.
    const std::string& Notice() const { return notice_; }

    // Records one page in one transaction. The SHA-256 of the bytes comes first: known bytes
    // add one snapshot row and nothing else (their lines are those recorded with them the
    // first time). Never throws. When the history is unavailable the failure is Notice().
    RecordResult Record(const PageRecord& page) noexcept;

    // --- Reading; each throws HistoryError (also when the history is unavailable).
    // Every list, in the order first seen.
    std::vector<ListInfo> Lists() const;
    // The lists whose title (letter case ignored), address or full path is `name`.
    std::vector<ListInfo> FindLists(std::string_view name) const;
    // The snapshots of one list, or of every list (by list, then oldest first).
    std::vector<SnapshotInfo> Snapshots(std::optional<ListId> list = {}) const;
    std::optional<SnapshotInfo> Snapshot(SnapshotId id) const;
    // The newest snapshot of a list (for showing it when its page cannot be fetched).
    std::optional<SnapshotInfo> Newest(ListId list) const;
    // The newest snapshot of a list fetched at or before `time`.
    std::optional<SnapshotInfo> SnapshotAt(ListId list, UtcTime time) const;
    // A snapshot's lines and page bytes, as recorded.
    std::vector<std::string> Lines(SnapshotId id) const;
    std::string PageBytes(SnapshotId id) const;
    // What changed between two snapshots of a list. Without `to`: the newest; without
    // `from`: the newest earlier one whose bytes differ from `to`'s. Throws HistoryError
    // when there is no such snapshot, or one given belongs to another list.
    ListChanges Changes(ListId list, std::optional<SnapshotId> from = {},
                        std::optional<SnapshotId> to = {}) const;

  private:
    History(std::filesystem::path file, HistoryOptions options);
    void OpenFile();
    void SetAside(const std::string& cause);
    RecordResult RecordOnce(const PageRecord& page);
    sqlite::Connection& Db() const;
    std::vector<SnapshotInfo> SnapshotsWhere(const char* where, std::int64_t value) const;
    std::string Content(SnapshotId id, int column) const;

    std::filesystem::path file_;
    HistoryOptions options_;
    std::unique_ptr<sqlite::Connection> db_;
    std::string notice_;
};

}  // namespace vr
