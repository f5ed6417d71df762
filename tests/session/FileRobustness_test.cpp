// Result files and list files when the file system is against us: a full file system, a
// read-only result folder, a folder where a result file should be, very long selector texts,
// and list files that are folders, devices or pipes. Each ends in its message or its result,
// the panes' brackets are closed, and no earlier result file is truncated or lost.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "MatchListsFixture.h"
#include "session/Matching.h"
#include "support/ReadOnlyFolder.h"
#include "support/TmpfsMount.h"
#include "text/FileIO.h"

namespace vr::testing_match {
namespace {

using Clock = std::chrono::steady_clock;

// Earlier results, one known text per file.
const std::string kOldBoth = "old both\r\n";
const std::string kOldOnly1 = "old only 1\r\n";
const std::string kOldOnly2 = "old only 2\r\n";

// 3,000 applicants of list 1 that list 2 does not hold: pane 4 then needs about 100 KB.
Lines LongList() {
    Lines lines;
    for (int i = 1; i <= 3000; ++i) {
        lines.push_back(std::to_string(i) + std::string(5 - std::to_string(i).size(), ' ') +
                        "190     Прізвищенко Абітурієнт " + std::to_string(i));
    }
    return lines;
}

class FileRobustness : public MatchListsTest {
  protected:
    // The message of the failure, or "" when the matching went through.
    std::string Failure(ByteSink* sink = nullptr) {
        try {
            Run("A", "B", sink);
            return "";
        } catch (const FileError& e) {
            return e.what();
        }
    }

    void WriteOldResults() {
        fs::create_directories(ResultDir());
        Write(ResultDir() / "A AND B.txt", kOldBoth);
        Write(ResultDir() / "A --- B.txt", kOldOnly1);
        Write(ResultDir() / "B --- A.txt", kOldOnly2);
    }

    // A later command with small lists goes through and replaces all three files.
    void ExpectALaterRunWorks() {
        Fill(panes_[0], kList1);
        Fill(panes_[1], kList2);
        EXPECT_EQ(Failure(), "");
        EXPECT_EQ(Read(ResultDir() / "A AND B.txt"), FileBytes(kBoth));
        EXPECT_EQ(Read(ResultDir() / "A --- B.txt"), FileBytes(kOnly1));
        EXPECT_EQ(Read(ResultDir() / "B --- A.txt"), FileBytes(kOnly2));
    }
};

// Writes each file for real until `room` bytes of it are written, then fails as a full disk
// does.
class NoSpaceSink : public ByteSink {
  public:
    explicit NoSpaceSink(std::size_t room) : room_(room) {}
    bool Write(int fd, std::string_view bytes) override {
        const bool fits = bytes.size() <= room_;
        bytes = bytes.substr(0, room_);
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd, bytes.data(), bytes.size());
            if (n <= 0) {
                return false;
            }
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        errno = fits ? errno : ENOSPC;
        return fits;
    }

  private:
    std::size_t room_;
};

struct FullCase {
    const char* name;
    bool realFileSystem;  // a 64 KiB tmpfs; else a writer that runs out of room at 50,000 bytes
};

class FullFileSystem : public FileRobustness, public ::testing::WithParamInterface<FullCase> {};

TEST_P(FullFileSystem, KeepsThePreviousFilesAndTheNextRunWorks) {
    std::unique_ptr<test::TmpfsMount> mount;
    NoSpaceSink sink(50'000);
    ByteSink* writer = nullptr;
    if (GetParam().realFileSystem) {
        mount = std::make_unique<test::TmpfsMount>(ResultDir(), "size=64k");
        if (!mount->Mounted()) {
            GTEST_SKIP() << "no 64 KiB tmpfs for the result folder (" << mount->Error()
                         << "); the injected writer covers the same path";
        }
    } else {
        writer = &sink;
    }
    WriteOldResults();
    Fill(panes_[0], LongList());
    Fill(panes_[1], kList2);
    Fill(panes_[4], {"old 5"});

    // Pane 3 (a header alone) fits; pane 4 does not.
    EXPECT_EQ(Failure(writer), "Stream write error");
    EXPECT_EQ(Entries(ResultDir()),
              (std::vector<std::string>{"A --- B.txt", "A AND B.txt", "B --- A.txt"}));
    EXPECT_EQ(Read(ResultDir() / "A AND B.txt"), FileBytes({kHeader3}));
    EXPECT_EQ(Read(ResultDir() / "A --- B.txt"), kOldOnly1);
    EXPECT_EQ(Read(ResultDir() / "B --- A.txt"), kOldOnly2);
    EXPECT_EQ(panes_[3].LineCount(), 3001u);  // the pane being saved keeps its new lines
    EXPECT_EQ(LinesOf(panes_[4]), Lines{"old 5"});
    EXPECT_FALSE(AnyBracketOpen());

    ExpectALaterRunWorks();
}

INSTANTIATE_TEST_SUITE_P(Kinds, FullFileSystem,
                         ::testing::Values(FullCase{.name = "Tmpfs", .realFileSystem = true},
                                           FullCase{.name = "Injected", .realFileSystem = false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileRobustness, ReadOnlyResultFolder) {
    test::ReadOnlyFolder results(ResultDir());
    if (!results.Possible()) {
        GTEST_SKIP() << "root, and no tmpfs to make read-only: " << results.Error();
    }
    WriteOldResults();
    ASSERT_TRUE(results.SetReadOnly(true));
    const std::string reason = results.OnTmpfs() ? "Read-only file system" : "Permission denied";
    Fill(panes_[0], kList1);
    Fill(panes_[1], kList2);
    EXPECT_EQ(Failure(), "Cannot create file \"" + fs::current_path().string() +
                             "/Результаты поиска/A AND B.txt\". " + reason);
    EXPECT_EQ(Entries(ResultDir()),
              (std::vector<std::string>{"A --- B.txt", "A AND B.txt", "B --- A.txt"}));
    EXPECT_EQ(Read(ResultDir() / "A AND B.txt"), kOldBoth);
    EXPECT_EQ(Read(ResultDir() / "A --- B.txt"), kOldOnly1);
    EXPECT_EQ(Read(ResultDir() / "B --- A.txt"), kOldOnly2);
    EXPECT_FALSE(AnyBracketOpen());

    ASSERT_TRUE(results.SetReadOnly(false));
    ExpectALaterRunWorks();
}

TEST_F(FileRobustness, ResultFileThatIsAFolder) {
    WriteOldResults();
    fs::remove(ResultDir() / "A --- B.txt");
    fs::create_directory(ResultDir() / "A --- B.txt");
    Write(ResultDir() / "A --- B.txt" / "inside.txt", "inside");
    Fill(panes_[0], kList1);
    Fill(panes_[1], kList2);
    EXPECT_EQ(Failure(), "Cannot create file \"" + fs::current_path().string() +
                             "/Результаты поиска/A --- B.txt\". Is a directory");
    EXPECT_EQ(Entries(ResultDir()),
              (std::vector<std::string>{"A --- B.txt", "A AND B.txt", "B --- A.txt"}));
    EXPECT_EQ(Read(ResultDir() / "A AND B.txt"), FileBytes(kBoth));
    EXPECT_EQ(Entries(ResultDir() / "A --- B.txt"), std::vector<std::string>{"inside.txt"});
    EXPECT_EQ(Read(ResultDir() / "A --- B.txt" / "inside.txt"), "inside");
    EXPECT_EQ(Read(ResultDir() / "B --- A.txt"), kOldOnly2);
    EXPECT_FALSE(AnyBracketOpen());

    fs::remove_all(ResultDir() / "A --- B.txt");
    ExpectALaterRunWorks();
}

std::string Repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

TEST_F(FileRobustness, ThousandCyrillicCharactersInEachSelectorText) {
    // 1,000 characters each, 2,000 bytes of UTF-8: each text keeps 57 characters and the tag
    // of its whole text (FNV-1a of the Windows-1251 bytes), so each name is 255 bytes.
    const std::string first = Repeated("Математика", 100);
    const std::string second = Repeated("Хімія", 200);
    const std::string a = "МатематикаМатематикаМатематикаМатематикаМатематикаМатемат~885f05dd";
    const std::string b = "ХіміяХіміяХіміяХіміяХіміяХіміяХіміяХіміяХіміяХіміяХіміяХі~28f43265";
    fs::create_directories(ResultDir());
    Write(ResultDir() / (a + " --- " + b + ".txt"), kOldOnly1);
    Fill(panes_[0], kList1);
    Fill(panes_[1], kList2);
    Run(first, second);

    EXPECT_EQ(Entries(folder_.path()), std::vector<std::string>{"Результаты поиска"});
    EXPECT_EQ(Entries(ResultDir()),
              (std::vector<std::string>{a + " --- " + b + ".txt", a + " AND " + b + ".txt",
                                        b + " --- " + a + ".txt"}));
    EXPECT_EQ((a + " AND " + b + ".txt").size(), 255u);
    EXPECT_EQ(Read(ResultDir() / (a + " AND " + b + ".txt")), FileBytes(kBoth));
    EXPECT_EQ(Read(ResultDir() / (a + " --- " + b + ".txt")), FileBytes(kOnly1));
    EXPECT_EQ(Read(ResultDir() / (b + " --- " + a + ".txt")), FileBytes(kOnly2));
}

// List files of every kind, read as the import reads them.

struct ListFileCase {
    const char* name;
    void (*make)(const fs::path& at);
    std::string content;  // what is read, or
    std::string reason;   // the system's text in "Cannot open file ..."
};

const ListFileCase kListFileCases[] = {
    {.name = "Folder",
     .make = [](const fs::path& at) { fs::create_directory(at); },
     .content = "",
     .reason = "Is a directory"},
    {.name = "LinkToAFolder",
     .make =
         [](const fs::path& at) {
             fs::create_directory(at.parent_path() / "lists");
             fs::create_directory_symlink("lists", at);
         },
     .content = "",
     .reason = "Is a directory"},
    {.name = "LinkToDevNull",
     .make = [](const fs::path& at) { fs::create_symlink("/dev/null", at); },
     .content = "",
     .reason = ""},
    {.name = "DanglingLink",
     .make = [](const fs::path& at) { fs::create_symlink("nowhere.txt", at); },
     .content = "",
     .reason = "No such file or directory"},
    {.name = "LinkLoop",
     .make = [](const fs::path& at) { fs::create_symlink(at.filename(), at); },
     .content = "",
     .reason = "Too many levels of symbolic links"},
    {.name = "PipeWithoutWriter",
     .make = [](const fs::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); },
     .content = "",
     .reason = ""},
    {.name = "EndlessDevice",
     .make = [](const fs::path& at) { fs::create_symlink("/dev/zero", at); },
     .content = "",
     .reason = "File too large"},
};

class ListFiles : public FileRobustness, public ::testing::WithParamInterface<ListFileCase> {};

TEST_P(ListFiles, ReadOrRefusedInBoundedTime) {
    const ListFileCase& c = GetParam();
    const fs::path at = fs::current_path() / "in1.txt";
    c.make(at);
    // A read that waits for a writer would hang the test: then a writer comes and goes.
    std::atomic<bool> done = false;
    std::thread unblock;
    std::error_code ec;
    if (fs::is_fifo(at, ec)) {
        unblock = std::thread([at, &done] {
            const auto until = Clock::now() + std::chrono::seconds(20);
            while (!done && Clock::now() < until) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            const int fd = ::open(at.c_str(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0) {
                ::close(fd);
            }
        });
    }
    const auto start = Clock::now();
    std::string message;
    std::string content;
    try {
        content = ReadWholeFile("in1.txt");
    } catch (const FileError& e) {
        message = e.what();
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    done = true;
    if (unblock.joinable()) {
        unblock.join();
    }
    EXPECT_LT(seconds, 15);
    if (c.reason.empty()) {
        EXPECT_EQ(message, "");
        EXPECT_EQ(content, c.content);
    } else {
        EXPECT_EQ(message, "Cannot open file \"" + at.string() + "\". " + c.reason);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, ListFiles, ::testing::ValuesIn(kListFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vr::testing_match
