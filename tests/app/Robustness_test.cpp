// The window when files are against it: a list file that is a folder, a device or a pipe; a
// result folder on a full or read-only file system; a folder where a result file should be;
// selector texts of 1,000 characters. Each shows its message (or none), earlier result files
// keep their bytes, and a later command works.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QLineEdit>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AppTestUtil.h"
#include "WindowFixture.h"
#include "app/MainWindow.h"
#include "site/HttpClient.h"
#include "support/ReadOnlyFolder.h"
#include "support/ScriptedServer.h"
#include "support/TempFolder.h"
#include "support/TmpfsMount.h"

namespace vr {
namespace {

namespace fs = std::filesystem;
using test::CapturedReports;
using test::Entries;
using test::PaneLines;
using test::W;
using Clock = std::chrono::steady_clock;

using test::ReadFile;

void WriteFile(const fs::path& path, const std::string& bytes) {
    // The temporary stream is closed at the end of the statement, so the bytes can be read by the
    // next one. Binary mode keeps CR LF as given.
    std::ofstream(path, std::ios::binary) << bytes;
}

// The preselected entries' titles, which name the result files.
const std::string kFirst = "Спеціальність 31 (Факультет 31)";
const std::string kSecond = "Спеціальність 30 (Факультет 30)";
// " AND " marks the file of people in both lists, " --- " a file of people in one list only, whose
// title comes first. These constants are built from the two above and must stay below them.
const std::string kBothName = kFirst + " AND " + kSecond + ".txt";
const std::string kOnly1Name = kFirst + " --- " + kSecond + ".txt";
const std::string kOnly2Name = kSecond + " --- " + kFirst + ".txt";

// Three different texts without a heading, so a comparison tells both whether a file was rewritten
// and whether two were mixed up.
const std::string kOldBoth = "old both\r\n";
const std::string kOldOnly1 = "old only 1\r\n";
const std::string kOldOnly2 = "old only 2\r\n";

// `dir` belongs to this class and the window to its base, so at destruction the folder would go
// first. TearDown() runs before either destructor and can put that right.
class RobustnessTest : public test::WindowTest {
  protected:
    // The window goes before the scratch folder it works in.
    void TearDown() override { window.reset(); }

    fs::path Results() const { return dir.path() / "Результаты поиска"; }

    void WriteOldResults() {
        // Does nothing when the folder is already there, as it is when a test has mounted a file
        // system on it.
        fs::create_directories(Results());
        WriteFile(Results() / kBothName, kOldBoth);
        WriteFile(Results() / kOnly1Name, kOldOnly1);
        WriteFile(Results() / kOnly2Name, kOldOnly2);
    }

    void ExpectOldResults() {
        EXPECT_EQ(ReadFile(Results() / kBothName), kOldBoth);
        EXPECT_EQ(ReadFile(Results() / kOnly1Name), kOldOnly1);
        EXPECT_EQ(ReadFile(Results() / kOnly2Name), kOldOnly2);
    }

    // Clears every pane, then puts `count1` numbered people in pane 1 and one other in pane 2. No
    // name is in both, so a matching finds nobody in common and lists each person under their own
    // list.
    void FillLists(int count1) {
        window->N4()->trigger();
        for (int i = 1; i <= count1; ++i) {
            const std::string n = std::to_string(i);
            // Pads the number to five characters: "1" gets four spaces, "3000" gets one. The count
            // must stay below 100000, since a sixth digit would make the unsigned subtraction wrap
            // round.
            window->Memos()[1].Append(n + std::string(5 - n.size(), ' ') +
                                      W("190     Прізвищенко Абітурієнт ") + n);
        }
        window->Memos()[2].Append(W("1    201     Ткач Ольга"));
    }

    // A later matching goes through without a message and writes all three files.
    void ExpectALaterMatchingWorks() {
        // A test may already have caused a message, so the count is compared with the one at entry
        // and not with zero.
        const std::size_t shown = reports.texts.size();
        FillLists(1);
        window->N1()->trigger();
        EXPECT_EQ(reports.texts.size(), shown);
        // Nobody is in both lists, so this file holds its heading alone. The names checked here
        // need the selectors to stand at kFirst and kSecond.
        EXPECT_EQ(ReadFile(Results() / kBothName), W(" #   in1  in2     Нехороший человек:\r\n"));
        EXPECT_EQ(
            ReadFile(Results() / kOnly1Name),
            W(" #   in1       Злоумышленик:\r\n1    1    190     Прізвищенко Абітурієнт 1\r\n"));
        EXPECT_EQ(ReadFile(Results() / kOnly2Name),
                  W(" #   in2       Злоумышленик:\r\n1    1    201     Ткач Ольга\r\n"));
    }

    QString Shown(const std::string& utf8) const { return QString::fromStdString(utf8); }

    test::ScratchFolder dir;
};

TEST_F(RobustnessTest, ListFileThatIsAFolder) {
    fs::create_directory(dir.path() / "in1.txt");
    // A line already in the pane shows that a refused load leaves the old list alone; a load that
    // cleared first would lose it.
    window->Memos()[1].Append("kept");
    window->N11()->trigger();
    ASSERT_EQ(reports.texts.size(), 1u);
    EXPECT_EQ(reports.texts[0], Shown("Cannot open file \"" + (dir.path() / "in1.txt").string() +
                                      "\". Is a directory."));
    EXPECT_EQ(PaneLines(window->Memos()[1]), std::vector<std::string>{"kept"});

    WriteFile(dir.path() / "in2.txt", W("1. Лис Олег Іванович 187.25\r\n"));
    window->N21()->trigger();
    // Still the one message from the first list: the failure there doesn't carry over to loading
    // the second.
    EXPECT_EQ(reports.texts.size(), 1u);
    EXPECT_EQ(PaneLines(window->Memos()[2]),
              std::vector<std::string>{W("1    187.25 Лис Олег Іванович")});
}

TEST_F(RobustnessTest, ListFileOverTheLimitIsRefusedAndTheWindowGoesOn) {
    // 300 MiB that take no room on disk: refused before a byte is read.
    { std::ofstream sparse(dir.path() / "in1.txt", std::ios::binary); }
    // The block above has closed the new empty file. truncate() then lengthens it to 300 * 2^20 =
    // 314,572,800 bytes without writing any, so the size alone has to cause the refusal.
    ASSERT_EQ(::truncate((dir.path() / "in1.txt").c_str(), off_t{300} << 20), 0);
    window->Memos()[1].Append("kept");
    window->N11()->trigger();
    ASSERT_EQ(reports.texts.size(), 1u);
    EXPECT_EQ(reports.texts[0], Shown("Cannot open file \"" + (dir.path() / "in1.txt").string() +
                                      "\". File too large."));
    EXPECT_EQ(PaneLines(window->Memos()[1]), std::vector<std::string>{"kept"});
    ExpectALaterMatchingWorks();
}

TEST(WindowOnTheWire, PageOverTheLimitIsRefusedAndTheWindowGoesOn) {
    test::ScratchFolder dir;
    const std::string list = test::ListPage({{"1", "Коваль Іван", "195"}});
    // The answers are used in order: the catalogue for the window's start, a list page with 20,000
    // spaces added, and the same page without them.
    test::ScriptedServer server(
        {{test::Send(test::Answer("200 OK", test::CataloguePage(test::NumberedRows(40))))},
         {test::Send(test::Answer("200 OK", list + std::string(20000, ' ')))},
         {test::Send(test::Answer("200 OK", list))}});
    HttpLimits limits;
    // With a single attempt the refused page uses up one answer. A retry would take the third,
    // which is meant for the load at the end.
    limits.maxAttempts = 1;
    // The padding alone exceeds 16384 bytes, whatever the length of the page before it. The
    // message gives the limit as 16384 / 1024 = 16 KiB.
    limits.maxBodyBytes = 16384;  // the catalogue fits, the padded list page does not
    // The window's fetch function holds a reference to this client, so the client is declared
    // first and outlives the window.
    HttpClient client(limits);
    CapturedReports reports;
    TForm1 window(
        server.Root(), [&client](const std::string& address) { return client.FetchPage(address); },
        reports.Reporter());
    window.Memos()[1].Append("kept");
    window.ComboBox1Change();
    ASSERT_EQ(reports.texts.size(), 1u);
    EXPECT_EQ(reports.texts[0],
              QString::fromStdString("Cannot load page \"" + server.Root() +
                                     "/2010/p31.html\": the page is larger than 16 KiB."));
    EXPECT_EQ(PaneLines(window.Memos()[1]), std::vector<std::string>{"kept"});

    window.ComboBox1KeyPress(13);  // the next load works
    EXPECT_EQ(reports.texts.size(), 1u);
    EXPECT_EQ(PaneLines(window.Memos()[1]),
              std::vector<std::string>{W("1    195     Коваль Іван")});
}

TEST_F(RobustnessTest, ListFileThatIsDevNullEmptiesThePane) {
    // Reading the device gives end of file at once, so it counts as a list without lines: the pane
    // is emptied and no message is shown, unlike a file that can't be opened.
    fs::create_symlink("/dev/null", dir.path() / "in1.txt");
    window->Memos()[1].Append("old line");
    window->N11()->trigger();
    EXPECT_TRUE(reports.texts.empty());
    EXPECT_EQ(window->Memos()[1].LineCount(), 0u);
}

TEST_F(RobustnessTest, ListFileThatIsAPipeWithoutWriterEmptiesThePane) {
    const fs::path fifo = dir.path() / "in1.txt";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    window->Memos()[1].Append("old line");
    // Should the window wait for a writer, one comes and goes after 20 s, so the test ends.
    std::atomic<bool> done = false;
    // A plain open of a pipe for reading blocks until a writer appears, and this thread is that
    // writer of last resort. It looks at `done` every 20 ms, so when the window doesn't block, the
    // test ends without the 20 s wait.
    std::thread unblock([&] {
        const auto until = Clock::now() + std::chrono::seconds(20);
        while (!done && Clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // With O_NONBLOCK this open fails at once if nobody is reading, so the thread can't hang
        // in its turn. If the window is waiting, it succeeds, and the close gives the window its
        // end of file.
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) {
            ::close(fd);
        }
    });
    const auto start = Clock::now();
    window->N11()->trigger();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Set before the join; the other way round the join would last the full 20 s.
    done = true;
    unblock.join();
    // Below the 20 s of the helper thread, so a window that had to be freed by it fails here.
    EXPECT_LT(seconds, 10);
    EXPECT_TRUE(reports.texts.empty());
    EXPECT_EQ(window->Memos()[1].LineCount(), 0u);
}

TEST_F(RobustnessTest, FullFileSystemKeepsThePreviousResults) {
    // Mounted before any file is written, because a mount hides what the folder held before. The
    // 64 KiB hold the old files but not the large result.
    test::TmpfsMount mount(Results(), "size=64k");
    if (!mount.Mounted()) {
        GTEST_SKIP() << "no 64 KiB tmpfs for the result folder (" << mount.Error()
                     << "); tests/match covers the same path with an injected writer";
    }
    WriteOldResults();
    FillLists(3000);  // pane 4 then needs about 100 KB
    window->N1()->trigger();
    ASSERT_EQ(reports.texts.size(), 1u);
    EXPECT_EQ(reports.texts[0], QStringLiteral("Stream write error."));
    // The names come in byte order: "30" before "31", and " --- " before " AND ". Exactly three
    // names also means that the broken write left no partial file behind.
    EXPECT_EQ(Entries(Results()), (std::vector<std::string>{kOnly2Name, kOnly1Name, kBothName}));
    // The files are written in the order both, only 1, only 2. The first was already complete and
    // stays new; the second ran out of room and the third was not reached, so those two keep their
    // old bytes.
    EXPECT_EQ(ReadFile(Results() / kBothName), W(" #   in1  in2     Нехороший человек:\r\n"));
    EXPECT_EQ(ReadFile(Results() / kOnly1Name), kOldOnly1);
    EXPECT_EQ(ReadFile(Results() / kOnly2Name), kOldOnly2);
    // The failure came while pane 4 was being dealt with; an update left open would keep the pane
    // from showing later changes.
    EXPECT_FALSE(window->Memos()[4].InUpdate());
    ExpectALaterMatchingWorks();
}

TEST_F(RobustnessTest, ReadOnlyResultFolder) {
    test::ReadOnlyFolder results(Results());
    if (!results.Possible()) {
        GTEST_SKIP() << "root, and no tmpfs to make read-only: " << results.Error();
    }
    WriteOldResults();
    // Only after the old files are in place, since they couldn't be written afterwards.
    ASSERT_TRUE(results.SetReadOnly(true));
    // A tmpfs is made read-only as a whole, while an ordinary folder refuses by its permissions,
    // and the system words the two errors differently.
    const std::string reason = results.OnTmpfs() ? "Read-only file system" : "Permission denied";
    FillLists(2);
    window->N1()->trigger();
    ASSERT_EQ(reports.texts.size(), 1u);
    EXPECT_EQ(reports.texts[0], Shown("Cannot create file \"" + (Results() / kBothName).string() +
                                      "\". " + reason + "."));
    // The first file already fails, so unlike on the full file system none of the three is
    // replaced.
    ExpectOldResults();
    EXPECT_EQ(Entries(Results()), (std::vector<std::string>{kOnly2Name, kOnly1Name, kBothName}));

    // Writable again for the matching that follows, which has to create its files here.
    ASSERT_TRUE(results.SetReadOnly(false));
    ExpectALaterMatchingWorks();
}

TEST_F(RobustnessTest, ResultFileThatIsAFolder) {
    WriteOldResults();
    fs::remove(Results() / kOnly1Name);
    fs::create_directory(Results() / kOnly1Name);
    FillLists(2);
    window->N1()->trigger();
    ASSERT_EQ(reports.texts.size(), 1u);
    EXPECT_EQ(reports.texts[0], Shown("Cannot create file \"" + (Results() / kOnly1Name).string() +
                                      "\". Is a directory."));
    EXPECT_TRUE(fs::is_directory(Results() / kOnly1Name));
    // The matching stops at the folder, so the third file is not touched.
    EXPECT_EQ(ReadFile(Results() / kOnly2Name), kOldOnly2);

    // Removes the empty folder; left in place it would stop the later matching at the same file.
    fs::remove(Results() / kOnly1Name);
    ExpectALaterMatchingWorks();
}

std::string Repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += text;
    }
    return out;
}

TEST_F(RobustnessTest, ThousandCharacterSelectorTexts) {
    // 10 letters times 100 and 5 letters times 200, so 1,000 characters each, set in the edit
    // field and not picked from the list.
    window->ComboBox1()->lineEdit()->setText(QString::fromStdString(Repeated("Математика", 100)));
    window->ComboBox2()->lineEdit()->setText(QString::fromStdString(Repeated("Хімія", 200)));
    FillLists(1);
    window->N1()->trigger();
    EXPECT_TRUE(reports.texts.empty());
    // Each text keeps 57 characters and the tag of its whole text: names of 255 bytes.
    const std::string a = "МатематикаМатематикаМатематикаМатематикаМатематикаМатемат~885f05dd";
    // 57 Cyrillic letters are 114 bytes in UTF-8, and "~" with eight digits makes 123. Two such
    // texts, five bytes of separator and ".txt" come to 246 + 5 + 4 = 255, the longest file name
    // common Linux file systems take.
    const std::string b = "ХіміяХіміяХіміяХіміяХіміяХіміяХіміяХіміяХіміяХіміяХіміяХі~28f43265";
    // The long texts leave nothing else in the working folder, such as a file under a cut name.
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"Результаты поиска"});
    EXPECT_EQ(Entries(Results()),
              (std::vector<std::string>{a + " --- " + b + ".txt", a + " AND " + b + ".txt",
                                        b + " --- " + a + ".txt"}));
    EXPECT_EQ(ReadFile(Results() / (b + " --- " + a + ".txt")),
              W(" #   in2       Злоумышленик:\r\n1    1    201     Ткач Ольга\r\n"));

    // The window goes on: a short text again names the files as before.
    window->ComboBox1()->lineEdit()->setText(QString::fromStdString(kFirst));
    window->ComboBox2()->lineEdit()->setText(QString::fromStdString(kSecond));
    ExpectALaterMatchingWorks();
}

}  // namespace
}  // namespace vr
