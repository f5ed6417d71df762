/*
 * Makes MatchLists fail at chosen points and checks what is left behind. Two tests stop it at the
 * first result file through the state of the folder, and the third stops it at the second file
 * through a ByteSink that reports an error. Panes filled before the failure keep their results,
 * later ones keep their old lines, and no update bracket stays open.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "MatchListsFixture.h"
#include "session/Matching.h"
#include "support/MessageOf.h"
#include "text/FileIO.h"

namespace vr::testing_match {
namespace {

TEST_F(MatchListsTest, ResultFolderThatCannotBeMadeFailsAtTheFirstFile) {
    // A regular file now occupies the folder's path, so opening anything beneath it fails with
    // "Not a directory".
    Write(ResultDir(), "a file in the folder's place");
    Fill(panes_[0], kList1);
    Fill(panes_[1], kList2);
    Fill(panes_[3], {"old 4"});
    Fill(panes_[4], {"old 5"});
    EXPECT_EQ(test::MessageOf<FileError>([&] { Run(); }),
              "Cannot create file \"" + fs::current_path().string() +
                  "/Результаты поиска/A AND B.txt\". Not a directory");
    // Pane 3 is filled before its file is opened, so it shows the new result although no file was
    // made; panes 4 and 5 have not been cleared yet.
    EXPECT_EQ(LinesOf(panes_[2]), kBoth);
    EXPECT_EQ(LinesOf(panes_[3]), (Lines{"old 4"}));
    EXPECT_EQ(LinesOf(panes_[4]), (Lines{"old 5"}));
    EXPECT_EQ(Read(ResultDir()), "a file in the folder's place");
    EXPECT_EQ(Entries(folder_.path()), (std::vector<std::string>{"Результаты поиска"}));
    EXPECT_FALSE(AnyBracketOpen());
    EXPECT_EQ(log_,
              (std::vector<std::string>{"change 3 open 23", "end 3 files 0", "end 2 files 0"}));
}

TEST_F(MatchListsTest, ReadOnlyResultFolderFailsAtTheFirstFile) {
    // Root bypasses permission bits, so the expected failure would not occur.
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    fs::create_directory(ResultDir());
    // Read and execute let the folder be listed and entered, but without write permission no entry
    // can be created in it.
    fs::permissions(ResultDir(), fs::perms::owner_read | fs::perms::owner_exec);
    Fill(panes_[0], kList1);
    Fill(panes_[1], kList2);
    EXPECT_EQ(test::MessageOf<FileError>([&] { Run(); }),
              "Cannot create file \"" + fs::current_path().string() +
                  "/Результаты поиска/A AND B.txt\". Permission denied");
    EXPECT_FALSE(AnyBracketOpen());
    EXPECT_FALSE(AnyCaretReset());
}

// Writes the files for real, except the `failing`-th, of which only `keep` bytes are written
// before the write reports failure.
class FailingSink : public ByteSink {
  public:
    FailingSink(int failing, std::size_t keep) : failing_(failing), keep_(keep) {}

    bool Write(int fd, std::string_view bytes) override {
        // An offset of zero marks the first write to a file, so a file written in several pieces
        // counts once. Empty writes are left out because they do not move the offset, and the next
        // write would count the same file again.
        if (::lseek(fd, 0, SEEK_CUR) == 0 && !bytes.empty())
            ++files_;
        const bool fail = files_ == failing_;
        if (fail)
            bytes = bytes.substr(0, keep_);
        // write may accept fewer bytes than asked, so the rest is offered again until nothing
        // remains.
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd, bytes.data(), bytes.size());
            if (n <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return !fail;
    }

  private:
    int failing_;
    std::size_t keep_;
    int files_ = 0;
};

TEST_F(MatchListsTest, WriteFailureKeepsEarlierFilesAndThePreviousFile) {
    fs::create_directory(ResultDir());
    Write(ResultDir() / "A --- B.txt", "previous bytes");
    Fill(panes_[0], kList1);
    Fill(panes_[1], kList2);
    Fill(panes_[3], {"old 4"});
    Fill(panes_[4], {"old 5"});
    // The second file is pane 4's, "A --- B.txt"; ten of its bytes are written before the error.
    FailingSink sink(2, 10);
    EXPECT_EQ(test::MessageOf<FileError>([&] { Run("A", "B", &sink); }), "Stream write error");
    EXPECT_EQ(Entries(ResultDir()), (std::vector<std::string>{"A --- B.txt", "A AND B.txt"}));
    EXPECT_EQ(Read(ResultDir() / "A AND B.txt"), FileBytes(kBoth));
    // The old content survives although ten new bytes had been written, so the new data must not
    // go straight into the existing file.
    EXPECT_EQ(Read(ResultDir() / "A --- B.txt"), "previous bytes");
    EXPECT_EQ(LinesOf(panes_[2]), kBoth);
    EXPECT_EQ(LinesOf(panes_[3]), kOnly1);
    EXPECT_EQ(LinesOf(panes_[4]), (Lines{"old 5"}));
    EXPECT_FALSE(AnyBracketOpen());
    // The file placed beforehand explains the count of 1 at the end of pane 3. The count of 2 at
    // the end of pane 4 shows that no partial extra file remained by then.
    EXPECT_EQ(log_, (std::vector<std::string>{"change 3 open 23", "end 3 files 1", "end 2 files 2",
                                              "change 4 open 4", "end 4 files 2"}));
}

}  // namespace
}  // namespace vr::testing_match
