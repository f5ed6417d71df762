// A program killed at any moment while it records pages leaves a sound history file in which
// every page it had recorded reads back byte for byte.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "store/History.h"
#include "store/Sqlite.h"
#include "support/TempFolder.h"

namespace vr {
namespace {

// Page n of the writer: 1 to 64 KB that barely pack, so writes take a while; every third
// page repeats the one before (a "seen again" row).
std::uint32_t ContentOf(std::uint32_t n) {
    return n % 3 == 2 ? n - 1 : n;
}

std::string PageOf(std::uint32_t n) {
    n = ContentOf(n);
    std::string page(1024 + (n * 7919u) % (64 * 1024), '\0');
    std::uint32_t x = n * 2654435761u + 1;
    for (char& c : page) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        c = static_cast<char>(x);
    }
    return page;
}

std::vector<std::string> LinesOf(std::uint32_t n) {
    const std::string page = PageOf(n);
    return {page.substr(0, 40), std::to_string(ContentOf(n)), page.substr(page.size() - 80)};
}

struct Committed {
    std::int64_t snapshot;
    std::uint32_t page;
};

// The child: records pages from `first` on, and after each commit tells the parent.
[[noreturn]] void Write(const std::filesystem::path& file, std::uint32_t first, int report) {
    History history = History::Open(file);
    for (std::uint32_t n = first; n < first + 10000; ++n) {
        const std::string page = PageOf(n);
        const std::vector<std::string> lines = LinesOf(n);
        const RecordResult result = history.Record(
            {{ListKind::Page, "http://127.0.0.1:1", "/p" + std::to_string(n % 5) + ".html", ""},
             UtcTime(std::chrono::seconds(n)),
             page,
             {lines.begin(), lines.end()},
             {}});
        if (!result.snapshot) {
            _exit(3);
        }
        const Committed committed{*result.snapshot, n};
        if (write(report, &committed, sizeof committed) != sizeof committed) {
            _exit(4);
        }
    }
    _exit(0);
}

TEST(HistoryKill, EveryCommittedSnapshotSurvivesAKillAtAnyMoment) {
    test::TempFolder folder;
    const std::filesystem::path file = folder / "history.sqlite";
    std::mt19937 random(20261215);
    std::vector<Committed> committed;
    std::uint32_t next = 0;
    for (int run = 0; run < 100; ++run) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            Write(file, next, pipeEnds[1]);
        }
        close(pipeEnds[1]);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 30000)(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "run " << run << ": the writer ended by itself";

        const std::size_t before = committed.size();
        Committed c{};
        while (read(pipeEnds[0], &c, sizeof c) == sizeof c) {
            committed.push_back(c);
        }
        close(pipeEnds[0]);
        next += 10000;
        if (!std::filesystem::exists(file)) {  // killed before it made the file
            ASSERT_EQ(committed.size(), 0u);
            continue;
        }

        {
            sqlite::Connection db(file, false);
            sqlite::Statement check(db, "PRAGMA integrity_check");
            ASSERT_TRUE(check.Step());
            ASSERT_EQ(check.Blob(0), "ok") << "run " << run;
        }
        History history = History::Open(file);
        ASSERT_EQ(history.Notice(), "") << "run " << run;
        for (std::size_t i = before; i < committed.size(); ++i) {
            ASSERT_EQ(history.PageBytes(committed[i].snapshot), PageOf(committed[i].page))
                << "run " << run << ", snapshot " << committed[i].snapshot;
            ASSERT_EQ(history.Lines(committed[i].snapshot), LinesOf(committed[i].page));
        }
    }
    // Earlier snapshots are still there after all the later kills.
    History history = History::Open(file);
    for (const Committed& c : committed) {
        ASSERT_EQ(history.PageBytes(c.snapshot), PageOf(c.page)) << "snapshot " << c.snapshot;
    }
    EXPECT_GT(committed.size(), 50u);  // the kills did meet writes
    EXPECT_EQ(folder.Entries().front(), "history.sqlite");
    for (const std::string& name : folder.Entries()) {
        EXPECT_EQ(name.find("broken"), std::string::npos) << name;
    }
}

}  // namespace
}  // namespace vr
