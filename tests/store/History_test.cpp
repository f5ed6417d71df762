/*
 * Exercises the history store on real SQLite files in a temporary folder. Pages are recorded
 * through History and read back as snapshots, lines, bytes and changes; many tests also open the
 * file through sqlite::Connection to count rows, prepare a schema or hold a lock. Further tests
 * spoil the file, fill the disk, forbid writing or write from two threads, and check both the
 * exact message and what is left on disk. Connections used to prepare a file are closed by their
 * own block before the history opens it.
 */
#include "store/History.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "store/Sqlite.h"
#include "support/ReadOnlyFolder.h"
#include "support/TempFolder.h"
#include "support/TmpfsMount.h"
#include "text/Cp1251.h"
#include "text/ListPane.h"

namespace vr {
namespace {

using namespace std::chrono_literals;
using test::ReadFile;
using test::TempFolder;

UtcTime At(std::int64_t seconds) {
    return UtcTime(std::chrono::seconds(seconds));
}

// 2026-12-15T19:40:00Z and days after it.
UtcTime Day(int n) {
    // Day(1) is 2026-12-16T19:40:00Z, and a negative n gives a day before the first.
    return At(1797363600 + n * 86400);
}

// Server and kind are fixed, so two pages differ as lists by their address alone.
ListIdentity Page(const char* address, const char* title = "") {
    return {ListKind::Page, "http://127.0.0.1:8134", address, title};
}

// The two places are the total and the number within the budget, in that order; left out, both are
// unknown.
PageRecord Record(ListIdentity list, UtcTime fetched, std::string_view bytes,
                  const std::vector<std::string>& lines, ListPlaces places = {}) {
    return {std::move(list), fetched, bytes, {lines.begin(), lines.end()}, places};
}

void PutFile(const std::filesystem::path& path, const std::string& bytes) {
    // The stream is a temporary, so the file is closed and written out by the end of this
    // statement. What was in it before is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Reads through a connection of its own, so it sees committed rows, even while a History is open
// on the same file. The table name is joined into the text because SQL cannot bind a name as a
// parameter.
std::int64_t Count(const std::filesystem::path& file, const char* table) {
    sqlite::Connection db(file, false);
    return db.QueryInt((std::string("SELECT count(*) FROM ") + table).c_str());
}

class HistoryTest : public testing::Test {
  protected:
    // Must be declared before file_, whose initialiser uses it.
    TempFolder folder_;
    // The two folders in between are not made here, so opening the history has to create them.
    std::filesystem::path file_ = folder_ / "data" / "vrediteli" / "history.sqlite";

    // For tests that need a working history. Those that expect an unavailable one call
    // History::Open directly, since this helper reports that as a failure.
    History Open(std::chrono::milliseconds busy = 5000ms) {
        History history = History::Open(file_, {busy});
        EXPECT_TRUE(history.Available()) << history.Notice();
        return history;
    }
    std::string Quoted() const { return "\"" + file_.string() + "\""; }
};

// Content is stored once per distinct page, while a snapshot row is added for each recording:
// three recordings of two different pages make two content rows and three snapshots in one list.
TEST_F(HistoryTest, KnownBytesAddOnlyASnapshotRow) {
    History history = Open();
    EXPECT_EQ(history.Notice(), "");
    const std::vector<std::string> one = {"1    190     Ann"};
    const std::vector<std::string> two = {"1    190     Ann", "2    180     Bob"};

    const RecordResult first = history.Record(Record(Page("/p1.html"), Day(0), "<p>one</p>", one));
    const RecordResult again =
        history.Record(Record(Page("/p1.html"), Day(1), "<p>one</p>", one, {{120}, {60}}));
    const RecordResult changed =
        history.Record(Record(Page("/p1.html"), Day(2), "<p>two</p>", two));

    EXPECT_EQ(first.failure, "");
    EXPECT_EQ(first.snapshot, 1);
    EXPECT_TRUE(first.newContent);
    EXPECT_EQ(again.snapshot, 2);
    EXPECT_FALSE(again.newContent);
    EXPECT_EQ(changed.snapshot, 3);
    EXPECT_TRUE(changed.newContent);
    EXPECT_EQ(Count(file_, "content"), 2);
    EXPECT_EQ(Count(file_, "snapshot"), 3);
    EXPECT_EQ(Count(file_, "list"), 1);

    const std::vector<SnapshotInfo> snapshots = history.Snapshots(1);
    ASSERT_EQ(snapshots.size(), 3u);
    // Written out rather than computed, so a change of the hash or of the bytes hashed is noticed.
    // The first two are equal because the pages are.
    const char* sha[] = {"8454f8f6a627398ff88dd131300df5b0e6a4d0140c940a677abb21439c1ea2f3",
                         "8454f8f6a627398ff88dd131300df5b0e6a4d0140c940a677abb21439c1ea2f3",
                         "95482e1757145624cdab7d9446ad00bd9714f0d1531dad96215cf1491369285a"};
    const std::size_t lines[] = {1, 1, 2};
    const std::optional<SnapshotId> sameAs[] = {std::nullopt, 1, std::nullopt};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(snapshots[i].id, static_cast<SnapshotId>(i + 1));
        EXPECT_EQ(snapshots[i].list, 1);
        EXPECT_EQ(snapshots[i].address, "/p1.html");
        EXPECT_EQ(snapshots[i].fetched, Day(static_cast<int>(i)));
        EXPECT_EQ(snapshots[i].lines, lines[i]);
        EXPECT_EQ(snapshots[i].sha256, sha[i]);
        EXPECT_EQ(snapshots[i].sameAs, sameAs[i]);
    }
    // Belongs to the snapshot, not to the shared content: the second recording has its own
    // numbers, while the first, with the same bytes, stays without them.
    EXPECT_EQ(snapshots[1].places, (ListPlaces{120, 60}));
    EXPECT_EQ(snapshots[0].places, ListPlaces{});
    EXPECT_EQ(IsoUtc(snapshots[0].fetched), "2026-12-15T19:40:00Z");
    EXPECT_EQ(history.Lines(2), one);
    EXPECT_EQ(history.Lines(3), two);
    EXPECT_EQ(history.PageBytes(3), "<p>two</p>");
}

// Pages A, B, A, A give none, none, 1 and 3: the fourth points to the third, not back to the
// first. The fifth has the same bytes but is in another list, so it points nowhere, although it
// shares the content row.
TEST_F(HistoryTest, SameAsIsTheNearestEarlierSnapshotWithTheSameBytesOfThatList) {
    History history = Open();
    const char* pages[] = {"A", "B", "A", "A"};
    for (int i = 0; i < 4; ++i) {
        history.Record(Record(Page("/p1.html"), Day(i), pages[i], {}));
    }
    history.Record(Record(Page("/p2.html"), Day(5), "A", {}));  // other list, same bytes
    std::vector<std::optional<SnapshotId>> sameAs;
    for (const SnapshotInfo& s : history.Snapshots()) {
        sameAs.push_back(s.sameAs);
    }
    EXPECT_EQ(sameAs, (std::vector<std::optional<SnapshotId>>{std::nullopt, std::nullopt, 1, 3,
                                                              std::nullopt}));
    // The lookup of a single snapshot must agree with the full listing.
    EXPECT_EQ(history.Snapshot(4)->sameAs, 3);
    EXPECT_EQ(history.Snapshot(5)->sameAs, std::nullopt);
    EXPECT_EQ(Count(file_, "content"), 2);
}

TEST_F(HistoryTest, EveryByteOfPagesAndLinesReadsBack) {
    History history = Open();
    std::string all;
    // An int, because a char could not count up to 256 and the loop would not end.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    // Lines may hold a NUL, CR or LF and may be empty, so no byte value is free to serve as a
    // separator between stored lines.
    const std::vector<std::string> lines = {all, "", "a lone\rCR and\nLF", std::string(300, 'x')};
    ASSERT_EQ(history.Record(Record(Page("/p.html"), Day(0), all + all, lines)).failure, "");
    ASSERT_EQ(history.Record(Record(Page("/empty.html"), Day(0), "", {})).failure, "");
    EXPECT_EQ(history.PageBytes(1), all + all);
    EXPECT_EQ(history.Lines(1), lines);
    EXPECT_EQ(history.PageBytes(2), "");
    // A page without lines must not come back as one empty line.
    EXPECT_TRUE(history.Lines(2).empty());
}

// The lines are taken from the pane, not worked out from the page, so the unrelated bytes "raw
// page" do not matter. Both CRLF and LF end a line in the pane, and the last line needs no ending.
TEST_F(HistoryTest, APanesLinesAreRecordedAsItShowsThem) {
    ListPane pane;
    pane.SetFileText("1    190     Ann\r\n2    180     Bob\nlast");
    History history = Open();
    const std::string bytes = "raw page";
    history.Record({Page("/p.html"), Day(0), bytes, LinesOf(pane), {}});
    EXPECT_EQ(history.Lines(1),
              (std::vector<std::string>{"1    190     Ann", "2    180     Bob", "last"}));
}

// The title is not what identifies a list: three recordings of /p1.html under changing titles stay
// list 1. The newest title that is not empty wins, so the old one finds nothing any more.
TEST_F(HistoryTest, ListsAreFoundByTitleAddressOrPath) {
    History history = Open();
    const std::string title = Utf8ToCp1251("Інформатика");
    history.Record(Record(Page("/p1.html", "Old title"), Day(0), "1", {}));
    history.Record(Record(Page("/p1.html", title.c_str()), Day(1), "2", {}));
    history.Record(Record(Page("/p1.html"), Day(2), "3", {}));  // no title: the title stays
    history.Record(Record({ListKind::File, "", "/home/u/in1.txt", ""}, Day(0), "f", {}));
    history.Record(Record({ListKind::Catalogue, "http://127.0.0.1:8134", "/2010/i.html", ""},
                          Day(0), "c", {}));

    const std::vector<ListInfo> lists = history.Lists();
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[0].identity, Page("/p1.html", title.c_str()));
    EXPECT_EQ(lists[0].snapshots, 3u);
    EXPECT_EQ(lists[0].newest, Day(2));
    EXPECT_EQ(lists[1].identity, (ListIdentity{ListKind::File, "", "/home/u/in1.txt", ""}));
    EXPECT_EQ(lists[2].identity.kind, ListKind::Catalogue);

    auto ids = [&](std::string_view name) {
        std::vector<ListId> found;
        for (const ListInfo& l : history.FindLists(name))
            found.push_back(l.id);
        return found;
    };
    // Letter case is ignored for Cyrillic in Windows-1251 as well, so the title in capitals finds
    // the list.
    EXPECT_EQ(ids(Utf8ToCp1251("ІНФОРМАТИКА")), std::vector<ListId>{1});
    EXPECT_EQ(ids("/p1.html"), std::vector<ListId>{1});
    EXPECT_EQ(ids("/home/u/in1.txt"), std::vector<ListId>{2});
    EXPECT_EQ(ids("Old title"), std::vector<ListId>{});
}

// A snapshot counts from its own moment on, so Day(2) already gives the second one. Day(9) still
// gives snapshot 2, as snapshot 3 belongs to the other list, and before the first recording there
// is nothing.
TEST_F(HistoryTest, NewestAndTheSnapshotAtATime) {
    History history = Open();
    // Asked before list 1 exists: the answer is no value, not an exception.
    EXPECT_EQ(history.Newest(1), std::nullopt);
    history.Record(Record(Page("/p1.html"), Day(0), "a", {}));
    history.Record(Record(Page("/p1.html"), Day(2), "b", {}));
    history.Record(Record(Page("/p2.html"), Day(3), "c", {}));
    EXPECT_EQ(history.Newest(1)->id, 2);
    EXPECT_EQ(history.SnapshotAt(1, Day(1))->id, 1);
    EXPECT_EQ(history.SnapshotAt(1, Day(2))->id, 2);
    EXPECT_EQ(history.SnapshotAt(1, Day(9))->id, 2);
    EXPECT_EQ(history.SnapshotAt(1, Day(-1)), std::nullopt);
}

// Snapshot 2 has the same bytes as the newest, so comparing 3 with 2 would show nothing; the
// search goes back to snapshot 1.
TEST_F(HistoryTest, ChangesAreBetweenTheNewestAndTheNewestThatDiffers) {
    History history = Open();
    const std::vector<std::string> before = {"1    190     Ann", "2    180     Bob"};
    const std::vector<std::string> after = {"1    199     Cid", "2    180     Bob"};
    history.Record(Record(Page("/p1.html"), Day(0), "v1", before, {{100}, {1}}));
    history.Record(Record(Page("/p1.html"), Day(1), "v2", after, {{100}, {2}}));
    history.Record(Record(Page("/p1.html"), Day(2), "v2", after, {{100}, {2}}));

    const ListChanges changes = history.Changes(1);
    EXPECT_EQ(changes.from.id, 1);
    EXPECT_EQ(changes.to.id, 3);
    EXPECT_EQ(changes.added, (std::vector<PlacedLine>{{"1    199     Cid", 1}}));
    EXPECT_EQ(changes.gone, (std::vector<PlacedLine>{{"1    190     Ann", 1}}));
    EXPECT_TRUE(changes.moved.empty());
    EXPECT_TRUE(changes.budgetKnown);
    // Budget 1 ends at Ann in the old list, and budget 2 ends at Bob in the new one.
    EXPECT_EQ(changes.budgetKeyFrom, "190     Ann");
    EXPECT_EQ(changes.budgetKeyTo, "180     Bob");

    const ListChanges chosen = history.Changes(1, 2, 3);
    EXPECT_EQ(chosen.from.id, 2);
    EXPECT_TRUE(chosen.added.empty() && chosen.gone.empty() && chosen.moved.empty());
    // Snapshots named by the caller are compared in the order given, so going from 3 back to 1
    // shows Ann as added.
    const ListChanges backwards = history.Changes(1, 3, 1);
    EXPECT_EQ(backwards.added, (std::vector<PlacedLine>{{"1    190     Ann", 1}}));
}

TEST_F(HistoryTest, ChangesSayWhenThereIsNothingToCompare) {
    History history = Open();
    history.Record(Record(Page("/p1.html"), Day(0), "v1", {}));
    history.Record(Record(Page("/p1.html"), Day(1), "v1", {}));
    history.Record(Record(Page("/p2.html"), Day(0), "v1", {}));
    // Catches HistoryError alone; another exception leaves the lambda and fails the test. The
    // returned text makes a call that throws nothing stand out in the comparison.
    auto message = [&](auto&& call) {
        try {
            call();
        } catch (const HistoryError& e) {
            return std::string(e.what());
        }
        return std::string("nothing thrown");
    };
    EXPECT_EQ(message([&] { history.Changes(1); }),
              "The history file " + Quoted() +
                  " holds no earlier version of this list that differs from the one of "
                  "2026-12-16T19:40:00Z.");
    // Snapshot 3 exists, but in the list of /p2.html, so it must not be accepted for list 1.
    EXPECT_EQ(message([&] { history.Changes(1, 3); }),
              "The history file " + Quoted() + " holds no snapshot 3 of this list.");
    EXPECT_EQ(message([&] { history.Changes(7); }),
              "The history file " + Quoted() + " holds no snapshot of this list.");
    EXPECT_EQ(message([&] { history.Lines(9); }),
              "The history file " + Quoted() + " holds no snapshot 9.");
}

// SQLite gives a new file user_version 0, so a database with tables of its own looks like one not
// yet set up. The history adds its tables, sets the version to 1 and leaves the other table's row
// alone.
TEST_F(HistoryTest, AFileOfVersionZeroIsMigrated) {
    // SQLite creates a missing file but not the folders above it.
    std::filesystem::create_directories(file_.parent_path());
    {
        sqlite::Connection db(file_, true);
        db.Exec("CREATE TABLE unrelated (x); INSERT INTO unrelated VALUES (1)");
    }
    History history = Open();
    EXPECT_EQ(history.Notice(), "");
    EXPECT_EQ(history.Record(Record(Page("/p1.html"), Day(0), "a", {"x"})).snapshot, 1);
    sqlite::Connection db(file_, false);
    EXPECT_EQ(db.QueryInt("PRAGMA user_version"), 1);
    EXPECT_EQ(db.QueryInt("SELECT count(*) FROM unrelated"), 1);
}

// Leaving the file alone covers its bytes and its folder: no log, index or renamed copy may appear
// beside it. Recording then does nothing but return the notice as its failure.
TEST_F(HistoryTest, AFileOfANewerVersionIsLeftAsItIs) {
    std::filesystem::create_directories(file_.parent_path());
    {
        sqlite::Connection db(file_, true);
        db.Exec("CREATE TABLE future (x); PRAGMA user_version = 2");
    }
    // Read after the block above has closed its connection, so the bytes are final.
    const std::string bytes = ReadFile(file_);
    const std::string expected =
        "The history file " + Quoted() +
        " was written by a newer version of the program (schema 2; this one knows 1). It is "
        "left as it is and no history is kept in this run.";
    History history = History::Open(file_);
    EXPECT_FALSE(history.Available());
    EXPECT_EQ(history.Notice(), expected);
    const RecordResult result = history.Record(Record(Page("/p1.html"), Day(0), "a", {}));
    EXPECT_EQ(result.snapshot, std::nullopt);
    EXPECT_EQ(result.failure, expected);
    EXPECT_EQ(ReadFile(file_), bytes);
    EXPECT_EQ(folder_.Entries(file_.parent_path()), std::vector<std::string>{"history.sqlite"});
}

struct DamageCase {
    const char* name;
    // Spoils the file, which holds a history of 20 pages.
    void (*spoil)(const std::filesystem::path& file);
    // SQLite's own error text, which the notice repeats in brackets.
    const char* cause;
};

// Takes the parameter interface by itself, because TestWithParam would bring in testing::Test a
// second time beside the one from HistoryTest.
class DamagedFiles : public HistoryTest, public testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedFiles, AreSetAsideAndANewHistoryStarted) {
    {
        History history = Open();
        std::string page;
        for (int i = 0; i < 20; ++i) {
            // The page is not cleared between rounds, so it grows by 4000 bytes each time, up to
            // 80000. The largest sum, at i = 19 and j = 3999, is 434953733 and fits an int.
            for (int j = 0; j < 4000; ++j)
                page += static_cast<char>((i * 7919 + j * 104729 + j * j) % 251);
            history.Record(Record(Page("/p1.html"), Day(i), page, {page.substr(0, 100)}));
        }
    }
    // The history is closed by now, so the file is complete and nothing is written to it after the
    // damage.
    GetParam().spoil(file_);
    // Taken before the history is opened, to prove that the file set aside is the damaged one byte
    // for byte.
    const std::string spoilt = ReadFile(file_);

    History history = Open();
    const std::vector<std::string> names = folder_.Entries(file_.parent_path());
    // The new history is open, with its log and index beside it.
    ASSERT_EQ(names.size(), 4u);
    // Last in sorted order: the log and index names go on with '-' after "history.sqlite", and '-'
    // sorts before the '.' of ".broken-".
    const std::string aside = names[3];
    EXPECT_EQ(names[0], "history.sqlite");
    // "history.sqlite" has 14 characters and ".broken-" 8, which makes 22; the time stamp adds 16
    // more.
    EXPECT_EQ(aside.substr(0, 22), "history.sqlite.broken-");
    EXPECT_EQ(aside.size(), 38u);  // history.sqlite.broken-20261215T194000Z
    EXPECT_EQ(history.Notice(), "The history file " + Quoted() + " was damaged (" +
                                    GetParam().cause + "); it was kept as \"" +
                                    (file_.parent_path() / aside).string() +
                                    "\" and a new history was started.");
    EXPECT_EQ(ReadFile(file_.parent_path() / aside), spoilt);
    EXPECT_EQ(history.Record(Record(Page("/p1.html"), Day(0), "a", {"x"})).snapshot, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedFiles,
    testing::Values(DamageCase{"Truncated",
                               [](const std::filesystem::path& file) {
                                   // Half the file still begins with a proper SQLite header, so
                                   // the cause differs from that of the two files that have none.
                                   std::filesystem::resize_file(
                                       file, std::filesystem::file_size(file) / 2);
                               },
                               "database disk image is malformed"},
                    DamageCase{"Garbage",
                               [](const std::filesystem::path& file) {
                                   // The multiplication is unsigned, so it wraps round without
                                   // undefined behaviour.
                                   std::string garbage;
                                   for (int i = 0; i < 70000; ++i)
                                       garbage += static_cast<char>((i * 2654435761u) >> 13);
                                   PutFile(file, garbage);
                               },
                               "file is not a database"},
                    DamageCase{"AText",
                               [](const std::filesystem::path& file) {
                                   // At 36 bytes the text is even shorter than the 100-byte header
                                   // of an SQLite file.
                                   PutFile(file, "These are my notes, not a database.\n");
                               },
                               "file is not a database"}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST_F(HistoryTest, DamageFoundWhileWritingSetsTheFileAsideAndRecordsInANewOne) {
    {
        History history = Open();
        for (int i = 0; i < 20; ++i) {
            // The letters run from 'a' to 't', so the 20 pages have different content and the file
            // grows past its first few pages.
            history.Record(Record(Page("/p1.html"), Day(i), std::string(5000, 'a' + i), {"x"}));
        }
    }
    // Page 1 (the schema) stays sound, so opening finds nothing wrong; every other page of
    // the file is overwritten.
    std::string bytes = ReadFile(file_);
    // Makes sure that there are pages behind the first one for the loop to overwrite.
    ASSERT_GT(bytes.size(), 3 * 4096u);
    for (std::size_t i = 4096; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 2654435761u >> 7);
    PutFile(file_, bytes);

    History history = Open();
    EXPECT_EQ(history.Notice(), "");
    const RecordResult result = history.Record(Record(Page("/p1.html"), Day(30), "new", {"y"}));
    // A failure text does not mean here that nothing was recorded: the page went into the new file
    // as snapshot 1, and the text reports the damage met on the way.
    EXPECT_EQ(result.snapshot, 1);
    const std::vector<std::string> names = folder_.Entries(file_.parent_path());
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(result.failure, "The history file " + Quoted() +
                                  " was damaged (database disk image is malformed); it was kept "
                                  "as \"" +
                                  (file_.parent_path() / names[3]).string() +
                                  "\" and a new history was started.");
    EXPECT_EQ(ReadFile(file_.parent_path() / names[3]), bytes);
    EXPECT_EQ(history.Lines(1), std::vector<std::string>{"y"});
}

TEST_F(HistoryTest, AReadOnlyFolderMakesTheHistoryUnavailable) {
    const std::filesystem::path folder = folder_ / "ro";
    test::ReadOnlyFolder readOnly(folder);
    // Skips where the system gives no way to make the folder read-only.
    if (!readOnly.Possible()) {
        GTEST_SKIP() << readOnly.Error();
    }
    // The folder must exist before it is made read-only.
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(readOnly.SetReadOnly(true));
    const std::filesystem::path file = folder / "history.sqlite";
    History history = History::Open(file);
    EXPECT_FALSE(history.Available());
    // The cause depends on how the folder was made read-only: by a tmpfs mount or by its
    // permissions.
    const std::string cause = readOnly.OnTmpfs() ? "Read-only file system" : "Permission denied";
    EXPECT_EQ(history.Notice(),
              "Cannot create the history file \"" + file.string() + "\": " + cause + ".");
    EXPECT_EQ(history.Record(Record(Page("/p1.html"), Day(0), "a", {})).failure, history.Notice());
    // Undone before the test ends, so that clearing away the folder does not meet a read-only one.
    readOnly.SetReadOnly(false);
}

// Up to 40 pages of 50000 bytes, 2000000 in all, go into a file system of 524288 bytes, and the
// loop stops at the first failure.
TEST_F(HistoryTest, AFullDiskFailsTheRecordAndKeepsWhatWasThere) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a small file system needs root";
    }
    const std::filesystem::path folder = folder_ / "small";
    // Declared before the history, so it is destroyed after it: a file system cannot be unmounted
    // normally while a file on it is open.
    test::TmpfsMount mount(folder, "size=512k");
    if (!mount.Mounted()) {
        GTEST_SKIP() << mount.Error();
    }
    const std::filesystem::path file = folder / "history.sqlite";
    History history = History::Open(file);
    ASSERT_TRUE(history.Available()) << history.Notice();
    std::string failure;
    int recorded = 0;
    for (int i = 0; i < 40 && failure.empty(); ++i) {
        std::string page;
        for (int j = 0; j < 50000; ++j)
            page += static_cast<char>((i * 7919u + j * 2654435761u) >> 11);
        const RecordResult result = history.Record(Record(Page("/p.html"), Day(i), page, {}));
        failure = result.failure;
        recorded += result.snapshot ? 1 : 0;
    }
    EXPECT_EQ(failure,
              "Cannot write the history file \"" + file.string() + "\": database or disk is full.");
    // Without at least one page stored, the checks below would say nothing about what a full disk
    // leaves intact.
    ASSERT_GT(recorded, 0);
    // The failed recording must leave no snapshot row behind.
    EXPECT_EQ(history.Snapshots().size(), static_cast<std::size_t>(recorded));
    EXPECT_EQ(history.PageBytes(1).size(), 50000u);
}

TEST_F(HistoryTest, ALockHeldPastTheTimeoutFailsTheRecordAndNothingElse) {
    History history = Open(300ms);
    history.Record(Record(Page("/p1.html"), Day(0), "a", {}));
    {
        sqlite::Connection other(file_, false);
        // Takes the write lock at once, without writing anything, so the history's own write has
        // to wait.
        other.Exec("BEGIN IMMEDIATE");
        const auto start = std::chrono::steady_clock::now();
        const RecordResult result = history.Record(Record(Page("/p1.html"), Day(1), "b", {}));
        // The history has to wait out its full timeout before giving up; the same 300 ms appear in
        // the message as 0.3 s.
        EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms);
        EXPECT_EQ(result.snapshot, std::nullopt);
        EXPECT_EQ(result.failure, "Cannot write the history file " + Quoted() +
                                      ": it is locked by another program (waited 0.3 s).");
        EXPECT_EQ(history.Snapshots().size(), 1u);  // reading goes on meanwhile
        other.Exec("ROLLBACK");
    }
    // The same page is recorded once the lock is gone, and it gets number 2, so the failed attempt
    // used up none.
    EXPECT_EQ(history.Record(Record(Page("/p1.html"), Day(1), "b", {})).snapshot, 2);
}

TEST_F(HistoryTest, TwoProgramsWritingAtOnceLoseNothing) {
    // Creates the file and its tables, then closes it at once, so the two threads do not race to
    // set it up.
    Open();
    auto writer = [&](const char* address) {
        // Each thread has its own History, as two programs would, and they meet only in the file.
        History history = History::Open(file_);
        for (int i = 0; i < 40; ++i) {
            // The address is part of the page and i % 7 takes seven values, so the lists share no
            // content: 2 times 7 makes 14 content rows, and 2 times 40 makes 80 snapshots.
            const std::string page = std::string(address) + std::to_string(i % 7);
            EXPECT_EQ(history.Record(Record(Page(address), Day(i), page, {page})).failure, "");
        }
    };
    std::thread first(writer, "/p1.html");
    std::thread second(writer, "/p2.html");
    first.join();
    second.join();
    EXPECT_EQ(Count(file_, "snapshot"), 80);
    EXPECT_EQ(Count(file_, "content"), 14);
}

// Sets or unsets a variable for the length of a block and puts the former state back at its end,
// so nested blocks unwind in reverse order.
class EnvironmentVariable {
  public:
    EnvironmentVariable(const char* name, const char* value) : name_(name) {
        // Copied before the change, because the text getenv points to may be overwritten by
        // setenv.
        if (const char* old = ::getenv(name))
            old_ = old;
        // A null value removes the variable, which is not the same as setting it to an empty text.
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~EnvironmentVariable() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

  private:
    // Just the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(DefaultHistoryPath, IsInTheUsersDataFolder) {
    EnvironmentVariable home("HOME", "/home/u");
    {
        EnvironmentVariable data("XDG_DATA_HOME", "/data");
        EXPECT_EQ(DefaultHistoryPath(), "/data/vrediteli/history.sqlite");
    }
    {
        EnvironmentVariable data("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(DefaultHistoryPath(), "/home/u/.local/share/vrediteli/history.sqlite");
    }
    {
        // A relative path is ignored as if the variable were unset, so the history does not depend
        // on the folder the program is started in.
        EnvironmentVariable data("XDG_DATA_HOME", "relative/data");
        EXPECT_EQ(DefaultHistoryPath(), "/home/u/.local/share/vrediteli/history.sqlite");
    }
}

}  // namespace
}  // namespace vr
