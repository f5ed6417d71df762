/*
 * Checks whole-file reading and writing against a real file system: bytes must come back
 * unchanged, failures must raise FileError with an exact text, and a failed write must leave the
 * folder as it was. Each test that touches the disk works in its own TempFolder, so listing the
 * entries also reveals a temporary file left behind. Some write failures are provoked by a
 * ByteSink handed to WriteWholeFileAtomic, others by real obstacles such as folders, permissions
 * and pipes. The umask and the current folder belong to the whole process, so guards change them
 * and put them back; such tests must not share a process with others running at the same time.
 */
#include "text/FileIO.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "support/MessageOf.h"
#include "support/TempFolder.h"
#include "text/Cp1251.h"

namespace vr {
namespace {

using namespace std::string_literals;
using test::CurrentFolder;
using test::MessageOf;
using test::TempFolder;

// Gives a 256-byte string in which each byte value occurs once, in rising order. The counter is an
// int because an 8-bit one would wrap before reaching 256 and the loop would not end.
std::string AllBytes() {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    return all;
}

// Prepares a file with a plain stream, so a test of reading does not depend on the writer under
// test. The stream closes on return, which flushes the bytes before the caller goes on.
void PutFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Gives the permission bits plus setuid, setgid and sticky. The mask drops the file type: a
// regular file with st_mode 0100644 yields 0644. If stat fails, the failure is recorded and the
// zeroed structure yields 0.
mode_t ModeOf(const std::filesystem::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
}

// Writes the first `limit` bytes for real, then fails, as a full disk would.
class FailingSink : public ByteSink {
  public:
    explicit FailingSink(std::size_t limit) : limit_(limit) {}
    bool Write(int fd, std::string_view bytes) override {
        // The limit holds for each call and is not used up. With limit 99,999 a write of 100,000
        // bytes fails only if it arrives in one call; two calls of 50,000 would both succeed.
        const std::size_t n = std::min(limit_, bytes.size());
        // A short write counts as failure too. With limit 0 the system call is skipped and only
        // the comparison below decides, so even then an empty write succeeds.
        if (n > 0 && ::write(fd, bytes.data(), n) != static_cast<ssize_t>(n))
            return false;
        return n == bytes.size();
    }

  private:
    std::size_t limit_;
};

// Sets the umask for one scope. umask returns the previous mask as it sets the new one, so the
// constructor needs one call to do both.
class UmaskGuard {
  public:
    explicit UmaskGuard(mode_t mask) : saved_(::umask(mask)) {}
    ~UmaskGuard() { ::umask(saved_); }

  private:
    mode_t saved_;
};

TEST(FileIO, PathFrom1251IsUtf8) {
    EXPECT_EQ(PathFrom1251(Utf8ToCp1251("Результаты поиска")).string(), "Результаты поиска");
    // Byte 0x98 has no character assigned in code page 1251. It is carried over as U+0098, whose
    // UTF-8 form is C2 98, so such a name still converts without loss.
    EXPECT_EQ(PathFrom1251("a\x98.txt").string(), "a\xC2\x98.txt");
}

TEST(FileIO, FullPathIsLexical) {
    TempFolder dir;
    std::filesystem::create_directory(dir / "real");
    std::filesystem::create_directory_symlink(dir / "real", dir / "link");
    // Entering through the link still makes the system report the folder behind it, so the current
    // path ends in "real", not "link".
    CurrentFolder cwd(dir / "link");
    // The current folder as the system reports it; links in it are not ours to undo.
    const auto here = std::filesystem::current_path();
    EXPECT_EQ(FullPath("in1.txt"), here / "in1.txt");
    EXPECT_EQ(FullPath("sub/x.txt"), here / "sub/x.txt");
    // An absolute path must come back with its link in place; resolving it would turn "link" into
    // "real" and show users a path they did not give.
    EXPECT_EQ(FullPath(dir / "link" / "x"), dir / "link" / "x");
}

TEST(FileIO, SystemErrorTextHasNoTrailingStop) {
    EXPECT_EQ(SystemErrorText(ENOENT), "No such file or directory");
    EXPECT_EQ(SystemErrorText(EISDIR), "Is a directory");
    EXPECT_EQ(SystemErrorText(EACCES), "Permission denied");
    // Callers put this text at the end of their own messages, so stops, spaces and line ends are
    // checked over a whole range of codes, not just the three above.
    for (int e = 1; e < 134; ++e) {
        const std::string text = SystemErrorText(e);
        // Must be an ASSERT: back() on an empty string is undefined, so the loop may not go on
        // after an empty text.
        ASSERT_FALSE(text.empty()) << e;
        EXPECT_NE(text.back(), '.') << e;
        EXPECT_NE(text.back(), ' ') << e;
        EXPECT_NE(text.back(), '\n') << e;
    }
}

TEST(FileIO, AllByteValuesRoundTrip) {
    TempFolder dir;
    // The CR LF in the middle would change if either direction translated line ends, and the zero
    // byte would cut the data if it were handled as a C string.
    const std::string bytes = AllBytes() + "\r\n" + AllBytes();
    WriteWholeFileAtomic(dir / "all.bin", bytes);
    EXPECT_EQ(ReadWholeFile(dir / "all.bin"), bytes);
    // 256 + 2 + 256 = 514. The size on disk is checked apart from the read, because a reader and a
    // writer with matching errors could still agree.
    EXPECT_EQ(std::filesystem::file_size(dir / "all.bin"), 514u);

    WriteWholeFileAtomic(dir / "empty.txt", "");
    EXPECT_EQ(ReadWholeFile(dir / "empty.txt"), "");
    EXPECT_EQ(std::filesystem::file_size(dir / "empty.txt"), 0u);
}

TEST(FileIO, ReadsALargeFileWhole) {
    TempFolder dir;
    std::string big;
    // Numbering the pieces makes each one different, so a block that is lost, repeated or out of
    // place changes the content even where the length stays right.
    for (int k = 0; big.size() < 3'000'000; ++k)
        big += std::to_string(k) + "\xC0\x98\r\n";
    PutFile(dir / "big.txt", big);
    EXPECT_EQ(ReadWholeFile(dir / "big.txt"), big);
}

TEST(FileIO, ReadFailures) {
    TempFolder dir;
    const std::string full = dir.path().string();
    EXPECT_EQ(MessageOf<FileError>([&] { ReadWholeFile(dir / "missing.txt"); }),
              "Cannot open file \"" + full + "/missing.txt\". No such file or directory");
    // On Linux a folder can be opened for reading and only the read fails with EISDIR. The message
    // must still be the one for opening.
    EXPECT_EQ(MessageOf<FileError>([&] { ReadWholeFile(dir.path()); }),
              "Cannot open file \"" + full + "\". Is a directory");
    PutFile(dir / "plain", "x");
    EXPECT_EQ(MessageOf<FileError>([&] { ReadWholeFile(dir / "plain" / "in1.txt"); }),
              "Cannot open file \"" + full + "/plain/in1.txt\". Not a directory");

    // A relative name is shown with its full path; a Cyrillic name as UTF-8.
    CurrentFolder cwd(dir.path());
    // Asks the system for the path instead of using the name of the temporary folder, which may
    // itself lead through a link.
    const auto here = std::filesystem::current_path().string();
    EXPECT_EQ(MessageOf<FileError>([&] { ReadWholeFile("in1.txt"); }),
              "Cannot open file \"" + here + "/in1.txt\". No such file or directory");
    EXPECT_EQ(
        MessageOf<FileError>([&] { ReadWholeFile(PathFrom1251(Utf8ToCp1251("список.txt"))); }),
        "Cannot open file \"" + here + "/список.txt\". No such file or directory");
}

TEST(FileIO, ReadUnreadableFile) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permission bits do not bind root";
    TempFolder dir;
    PutFile(dir / "secret.txt", "x");
    // With no permission bits the file can still be deleted afterwards, since deletion depends on
    // the rights of the folder.
    std::filesystem::permissions(dir / "secret.txt", std::filesystem::perms::none);
    EXPECT_EQ(MessageOf<FileError>([&] { ReadWholeFile(dir / "secret.txt"); }),
              "Cannot open file \"" + (dir / "secret.txt").string() + "\". Permission denied");
}

TEST(FileIO, NewFileGetsTheUsualModeAndNoTemporaryRemains) {
    TempFolder dir;
    // Fixes the mask so the expected mode does not depend on the environment: 0666 without the
    // bits of 022 is 0644. A mode of 0600, as mkstemp gives its files, would fail here.
    UmaskGuard mask(022);
    WriteWholeFileAtomic(dir / "new.txt", "abc");
    EXPECT_EQ(ReadWholeFile(dir / "new.txt"), "abc");
    EXPECT_EQ(ModeOf(dir / "new.txt"), 0644u);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"new.txt"});
}

TEST(FileIO, ReplacingKeepsTheExistingMode) {
    TempFolder dir;
    PutFile(dir / "old.txt", "old content");
    ::chmod((dir / "old.txt").c_str(), 0600);
    WriteWholeFileAtomic(dir / "old.txt", "new");
    EXPECT_EQ(ReadWholeFile(dir / "old.txt"), "new");
    // 0600 is narrower than the 0644 a new file gets under mask 022, so a replacement that forgot
    // the old mode would open a private file to other users.
    EXPECT_EQ(ModeOf(dir / "old.txt"), 0600u);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"old.txt"});
}

TEST(FileIO, WriteFailureKeepsTheOldFile) {
    TempFolder dir;
    const std::string old = "line 1\r\nline 2\r\n";
    PutFile(dir / "result.txt", old);
    const std::string bytes(100'000, '\xE0');
    // The limits stop the write before the first byte, after one byte, part of the way through and
    // one byte short of the end. In none of these cases may the partial content reach the target.
    for (std::size_t limit :
         {std::size_t{0}, std::size_t{1}, std::size_t{65536}, std::size_t{99'999}}) {
        FailingSink sink(limit);
        EXPECT_EQ(
            MessageOf<FileError>([&] { WriteWholeFileAtomic(dir / "result.txt", bytes, &sink); }),
            "Stream write error")
            << limit;
        EXPECT_EQ(ReadWholeFile(dir / "result.txt"), old) << limit;
        // The target is the only entry allowed, so the partly written temporary file must be gone
        // as well.
        EXPECT_EQ(dir.Entries(), std::vector<std::string>{"result.txt"}) << limit;
    }
    // A failure on a new file leaves nothing at all.
    FailingSink sink(10);
    EXPECT_EQ(MessageOf<FileError>([&] { WriteWholeFileAtomic(dir / "fresh.txt", bytes, &sink); }),
              "Stream write error");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"result.txt"});
}

TEST(FileIO, CreateFailures) {
    TempFolder dir;
    const std::string full = dir.path().string();
    std::filesystem::create_directory(dir / "folder");
    PutFile(dir / "plain", "x");
    EXPECT_EQ(MessageOf<FileError>([&] { WriteWholeFileAtomic(dir / "folder", "x"); }),
              "Cannot create file \"" + full + "/folder\". Is a directory");
    EXPECT_EQ(MessageOf<FileError>([&] { WriteWholeFileAtomic(dir / "missing" / "out.txt", "x"); }),
              "Cannot create file \"" + full + "/missing/out.txt\". No such file or directory");
    EXPECT_EQ(MessageOf<FileError>([&] { WriteWholeFileAtomic(dir / "plain" / "out.txt", "x"); }),
              "Cannot create file \"" + full + "/plain/out.txt\". Not a directory");
    // The refused writes must not have touched the file that stood in the place of a folder, nor
    // left a temporary file inside the real folder.
    EXPECT_EQ(ReadWholeFile(dir / "plain"), "x");
    EXPECT_TRUE(dir.Entries(dir / "folder").empty());

    CurrentFolder cwd(dir.path());
    const auto here = std::filesystem::current_path().string();
    EXPECT_EQ(MessageOf<FileError>([&] { WriteWholeFileAtomic("missing/out.txt", "x"); }),
              "Cannot create file \"" + here + "/missing/out.txt\". No such file or directory");
}

TEST(FileIO, RespectsReadOnlyFileAndFolder) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "permission bits do not bind root";
    TempFolder dir;
    PutFile(dir / "locked.txt", "keep");
    ::chmod((dir / "locked.txt").c_str(), 0444);
    // Renaming over a file needs write permission on the folder only, so a replacement by rename
    // would succeed here. The refusal has to come from a check of the target itself.
    EXPECT_EQ(MessageOf<FileError>([&] { WriteWholeFileAtomic(dir / "locked.txt", "new"); }),
              "Cannot create file \"" + (dir / "locked.txt").string() + "\". Permission denied");
    EXPECT_EQ(ReadWholeFile(dir / "locked.txt"), "keep");

    std::filesystem::create_directory(dir / "ro");
    ::chmod((dir / "ro").c_str(), 0555);
    // Here the folder is what forbids the write: without write permission on it no entry can be
    // created, neither the target nor a temporary file.
    EXPECT_EQ(
        MessageOf<FileError>([&] { WriteWholeFileAtomic(dir / "ro" / "out.txt", "x"); }),
        "Cannot create file \"" + (dir / "ro" / "out.txt").string() + "\". Permission denied");
    ::chmod((dir / "ro").c_str(), 0755);
    EXPECT_TRUE(dir.Entries(dir / "ro").empty());
}

TEST(FileIO, TargetNameNearTheLimitOfOneName) {
    TempFolder dir;
    // 255 bytes is the usual Linux limit for one name. A temporary name made by adding a suffix to
    // the target's name would be too long and the write would fail.
    const std::string name = std::string(251, 'n') + ".txt";  // 255 bytes
    WriteWholeFileAtomic(dir / name, "first");
    // The second write takes the path where the target already exists, which must cope with the
    // long name too.
    WriteWholeFileAtomic(dir / name, "second");
    EXPECT_EQ(ReadWholeFile(dir / name), "second");
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{name});
}

TEST(FileIO, WritingThroughALinkReplacesTheFileItNames) {
    TempFolder dir;
    PutFile(dir / "real.txt", "old");
    // The link holds a relative name, which counts from the folder of the link. Resolving it
    // against the current folder would miss the file.
    std::filesystem::create_symlink("real.txt", dir / "link.txt");
    WriteWholeFileAtomic(dir / "link.txt", "new");
    // Renaming over the link itself would leave an ordinary file here and the old content in
    // real.txt.
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.txt"));
    EXPECT_EQ(ReadWholeFile(dir / "real.txt"), "new");
}

TEST(FileIO, ALinkToADeviceIsWrittenInPlaceAndTheDeviceStays) {
    TempFolder dir;
    std::filesystem::create_symlink("/dev/null", dir / "null.txt");
    WriteWholeFileAtomic(dir / "null.txt", "bytes");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "null.txt"));
    // A replacement by rename, run with enough rights, would turn the device into an ordinary file
    // for the whole system, so the type is checked as well as the link.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
    EXPECT_EQ(dir.Entries().size(), 1u);  // no temporary left beside it
}

TEST(FileIO, APipeNobodyReadsFailsAtOnceAndStaysAPipe) {
    TempFolder dir;
    ASSERT_EQ(::mkfifo((dir / "pipe.txt").c_str(), 0644), 0);
    // Opening a pipe for writing normally waits for a reader, which would hang this test. A
    // non-blocking open fails with ENXIO instead, and that is the error text expected.
    EXPECT_EQ(
        MessageOf<FileError>([&] { WriteWholeFileAtomic(dir / "pipe.txt", "bytes"); }),
        "Cannot create file \"" + (dir / "pipe.txt").string() + "\". No such device or address");
    EXPECT_TRUE(std::filesystem::is_fifo(dir / "pipe.txt"));
    EXPECT_EQ(dir.Entries().size(), 1u);
}

TEST(FileIO, APipeWithAReaderReceivesTheWholeResult) {
    TempFolder dir;
    const std::filesystem::path pipe = dir / "pipe.txt";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
    // 1 MiB is far more than a pipe holds: the writer has to wait for the reader.
    std::string result(std::size_t{1} << 20, '\0');
    // The pattern repeats after 23 bytes, which does not divide the usual block sizes. Since 4096
    // = 178 * 23 + 2, losing one such block shifts all that follows by two letters and shows in
    // the comparison.
    for (std::size_t i = 0; i < result.size(); ++i)
        result[i] = static_cast<char>('a' + i % 23);
    // Opened before the write starts, so the writer finds a reader. O_NONBLOCK lets this open
    // return although nobody is writing yet.
    const int readFd = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(readFd, 0);
    std::string received;
    std::thread reader([&] {
        // Ends the reader's loop if the writer gives up early; otherwise join below would wait
        // forever.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        char buffer[4096];
        while (received.size() < result.size() && std::chrono::steady_clock::now() < deadline) {
            const ssize_t n = ::read(readFd, buffer, sizeof buffer);
            // A read gives 0 while no writer has the pipe open and -1 while it is open but empty.
            // Both mean trying again shortly, not the end of the data.
            if (n > 0)
                received.append(buffer, static_cast<std::size_t>(n));
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    WriteWholeFileAtomic(pipe, result);
    // The thread appends to received without a lock, so the string may be looked at only after the
    // join.
    reader.join();
    ::close(readFd);
    EXPECT_EQ(received.size(), result.size());
    // Compared as a bool so that a failure does not print two strings of 1 MiB.
    EXPECT_TRUE(received == result);
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

TEST(FileIO, AFileLargerThanTheLimitIsRefusedBeforeItIsRead) {
    TempFolder dir;
    std::ofstream(dir / "list.txt", std::ios::binary) << std::string(2048, 'x');
    // The limit is inclusive: 2048 bytes pass with a limit of 2048 and are refused with 2047.
    EXPECT_EQ(ReadWholeFile(dir / "list.txt", 2048).size(), 2048u);
    EXPECT_EQ(MessageOf<FileError>([&] { ReadWholeFile(dir / "list.txt", 2047); }),
              "Cannot open file \"" + (dir / "list.txt").string() + "\". File too large");

    // A sparse file of 300 MiB takes no room on disk; reading it whole would take 300 MiB.
    { std::ofstream sparse(dir / "sparse.txt", std::ios::binary); }
    ASSERT_EQ(::truncate((dir / "sparse.txt").c_str(), off_t{300} << 20), 0);
    // No limit is passed here, so this also shows that the default one lies below 300 MiB.
    EXPECT_EQ(MessageOf<FileError>([&] { ReadWholeFile(dir / "sparse.txt"); }),
              "Cannot open file \"" + (dir / "sparse.txt").string() + "\". File too large");
}

}  // namespace
}  // namespace vr
