// A program killed while it saves: the temporary goes, the earlier file stays; and what a
// crash left behind is cleared the next time that folder receives a result.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/TempFolder.h"
#include "text/FileIO.h"

namespace vr {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

std::vector<std::string> Temporaries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const std::string& name : test::Entries(folder)) {
        if (name.starts_with(".vr-")) {
            names.push_back(name);
        }
    }
    return names;
}

// The child's end: its wait status, or -1 when it had to be killed (it hung).
int Reap(pid_t child) {
    int status = 0;
    for (int tick = 0; tick < 1000; ++tick) {
        if (::waitpid(child, &status, WNOHANG) == child) {
            return status;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return -1;
}

TEST(FileIOSignals, ASignalDuringASaveLeavesNoTemporaryAndTheEarlierFile) {
    TempFolder folder;
    const fs::path target = folder.path() / "result.txt";
    const std::string earlier = "the earlier result\r\n";
    const std::string payload(4 << 20, 'n');
    const int signals[] = {SIGTERM, SIGINT, SIGHUP};
    constexpr int kRounds = 36;
    int earlierKept = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        std::ofstream(target, std::ios::binary | std::ios::trunc) << earlier;
        const int signal = signals[round % 3];
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Saves the large result and the earlier one in turn until the signal comes
            // (bounded: the parent reaps it).
            for (int i = 0; i < 400; ++i) {
                WriteWholeFileAtomic(target, payload);
                WriteWholeFileAtomic(target, earlier);
            }
            ::_exit(0);
        }
        // The moments spread over the first saves: before, during and between them.
        std::this_thread::sleep_for(std::chrono::microseconds(300 + round * 900));
        ::kill(child, signal);
        const int status = Reap(child);
        ASSERT_NE(status, -1) << "the child did not end after its signal";
        // The signal took its usual course: the child ended by it.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_EQ(Temporaries(folder.path()), std::vector<std::string>{});
        const std::string now = test::ReadFile(target);
        EXPECT_TRUE(now == earlier || now == payload) << now.size() << " bytes";
        earlierKept += now == earlier ? 1 : 0;
    }
    // Some signals came before the first save was complete.
    EXPECT_GT(earlierKept, 0);
}

TEST(FileIOSignals, AnIgnoredHangUpStaysIgnored) {
    TempFolder folder;
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGHUP, SIG_IGN);  // as nohup starts a program
        WriteWholeFileAtomic(folder.path() / "a.txt", "a");
        ::raise(SIGHUP);
        ::_exit(7);
    }
    const int status = Reap(child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7) << status;
}

TEST(FileIOSignals, TemporariesOfAnEarlierCrashGoWithTheNextSave) {
    TempFolder folder;
    const fs::path dir = folder.path();
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(2);
    struct Entry {
        const char* name;
        bool old;
        bool stays;
    };
    const Entry entries[] = {
        {.name = ".vr-a1B2c3.tmp", .old = true, .stays = false},
        {.name = ".vr-Zz9yX8.tmp", .old = false, .stays = true},  // maybe a save going on
        {.name = ".vr-short.tmp", .old = true, .stays = true},    // not one of our names
        {.name = "vr-a1B2c3.tmp", .old = true, .stays = true},
        {.name = ".vr-a1B2c3.txt", .old = true, .stays = true},
        {.name = "Коваль AND Ткач.txt", .old = true, .stays = true},
    };
    for (const Entry& e : entries) {
        std::ofstream(dir / e.name) << "x";
        if (e.old) {
            fs::last_write_time(dir / e.name, old);
        }
    }
    fs::create_directory(dir / ".vr-d1r000.tmp");  // a folder is never removed
    fs::last_write_time(dir / ".vr-d1r000.tmp", old);
    fs::create_symlink(dir / "Коваль AND Ткач.txt", dir / ".vr-l1nk00.tmp");

    WriteWholeFileAtomic(dir / "result.txt", "new");

    for (const Entry& e : entries) {
        EXPECT_EQ(fs::exists(dir / e.name), e.stays) << e.name;
    }
    EXPECT_TRUE(fs::is_directory(dir / ".vr-d1r000.tmp"));
    EXPECT_TRUE(fs::is_symlink(dir / ".vr-l1nk00.tmp"));
    EXPECT_EQ(test::ReadFile(dir / "result.txt"), "new");
}

}  // namespace
}  // namespace vr
