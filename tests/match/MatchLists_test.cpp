/*
 * Runs MatchLists over five panes and checks the text left in panes 3 to 5, the three files
 * written to the result folder and the order in which the panes report. A test fills panes 1 and
 * 2, calls the fixture's Run and compares against readable UTF-8 lines, which the helpers turn
 * into Windows-1251 with CR LF. The recorders of the five panes append to one shared log, so it
 * gives a single order across them. The later tests make creating or writing a file fail and check
 * what stays in the panes and on disk.
 */
#include "match/MatchLists.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ScratchFolder.h"
#include "text/Cp1251.h"
#include "text/FileIO.h"

namespace vr {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;  // readable UTF-8; the panes hold Windows-1251

// Pane 3's header is searched along with its data lines, so its wording affects the results: from
// the sixth character on it holds blanks and words that a short key can hit.
const std::string kHeader3 = " #   in1  in2     Нехороший человек:";
const std::string kHeader4 = " #   in1       Злоумышленик:";
const std::string kHeader5 = " #   in2       Злоумышленик:";

void Fill(ListPane& pane, const Lines& lines) {
    pane.Clear();
    for (const std::string& line : lines)
        pane.Append(Utf8ToCp1251(line));
}

Lines LinesOf(const ListPane& pane) {
    Lines lines;
    for (std::size_t i = 0; i < pane.LineCount(); ++i)
        lines.push_back(Cp1251ToUtf8(pane.Line(i)));
    return lines;
}

// Takes the lines by value, so the insertion leaves the caller's vector, such as the shared case
// data, as it was.
Lines With(const std::string& header, Lines lines) {
    lines.insert(lines.begin(), header);
    return lines;
}

// The bytes a file holding these lines has: Windows-1251, every line followed by CR LF.
std::string FileBytes(const Lines& lines) {
    // The header counts as a line, so a pane without data lines still stands for a file of the
    // header and CR LF, not for an empty file.
    std::string bytes;
    for (const std::string& line : lines)
        bytes += Utf8ToCp1251(line) + "\r\n";
    return bytes;
}

// Worked out anew on each call from the current directory, so it follows whatever directory the
// test runs in.
fs::path ResultDir() {
    return fs::current_path() / "Результаты поиска";
}

std::string Read(const fs::path& path) {
    // Binary mode keeps CR LF as it stands. A file that cannot be opened yields an empty string,
    // which cannot equal the FileBytes of lines that begin with a header.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Write(const fs::path& path, const std::string& bytes) {
    // The temporary stream is closed at the end of this statement, so the bytes are in the file
    // before the caller goes on. Earlier content of the file is replaced.
    std::ofstream(path, std::ios::binary) << bytes;
}

std::vector<std::string> Entries(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // A directory lists its entries in no set order. Sorting goes by byte value: "A --- B.txt"
    // comes before "A AND B.txt" because the hyphen is 0x2D and the letter A is 0x41.
    std::sort(names.begin(), names.end());
    return names;
}

// Logs what the panes report: content changes (with the panes whose brackets are open then,
// repeats folded), closed outermost brackets (with the result files present then) and caret
// resets.
class Recorder : public PaneListener {
  public:
    Recorder(const ListPane* panes, int index, std::vector<std::string>& log)
        : panes_(panes), index_(index), log_(log) {}

    // Looks at all five panes and not just its own, so an entry shows nesting: "change 3 open 23"
    // means that pane 3 changed while panes 2 and 3 were both in an update.
    void PaneContentChanged() override {
        std::string open;
        for (int i = 0; i < 5; ++i)
            if (panes_[i].InUpdate())
                open += std::to_string(i + 1);
        const std::string entry = "change " + std::to_string(index_) + " open " + open;
        // Compares with the last entry of the shared log only, so a report from another pane in
        // between starts a fresh entry.
        if (log_.empty() || log_.back() != entry)
            log_.push_back(entry);
    }
    void PaneUpdateEnded() override {
        // The error_code forms do not throw, so a result folder that does not exist, or a plain
        // file in its place, counts as 0 files.
        std::error_code ec;
        std::size_t files = 0;
        for (auto it = fs::directory_iterator(ResultDir(), ec);
             !ec && it != fs::directory_iterator(); it.increment(ec))
            ++files;
        log_.push_back("end " + std::to_string(index_) + " files " + std::to_string(files));
    }
    void PaneCaretReset() override { log_.push_back("caret " + std::to_string(index_)); }

  private:
    const ListPane* panes_;
    int index_;
    std::vector<std::string>& log_;
};

// Gives each test fresh panes with a recorder attached to each. Recorders are numbered 1 to 5
// while panes_ is indexed 0 to 4, so pane 3 of the log is panes_[2].
class MatchListsTest : public ::testing::Test {
  protected:
    MatchListsTest() {
        recorders_.reserve(5);  // the panes keep pointers to them
        for (int i = 0; i < 5; ++i) {
            recorders_.emplace_back(panes_, i + 1, log_);
            panes_[i].SetListener(&recorders_.back());
        }
    }

    // Empties the log first, so that it covers this call alone and not the filling of the panes.
    // An exception from MatchLists passes through to the test, with the log as it stood at that
    // point.
    void Run(const std::string& first = "A", const std::string& second = "B",
             ByteSink* sink = nullptr) {
        log_.clear();
        MatchLists(table_, Utf8ToCp1251(first), Utf8ToCp1251(second), sink);
    }

    bool AnyBracketOpen() const {
        return std::any_of(std::begin(panes_), std::end(panes_),
                           [](const ListPane& p) { return p.InUpdate(); });
    }

    bool AnyCaretReset() const {
        // A backward search from position 0 can only hit at the very start, so this is a prefix
        // test.
        return std::any_of(log_.begin(), log_.end(),
                           [](const std::string& e) { return e.rfind("caret", 0) == 0; });
    }

    // The order of these members matters. The panes come after the log and the recorders, so they
    // are destroyed first and their listener pointers do not outlive the recorders. table_ is
    // built from panes_ and has to follow it.
    testing_match::ScratchFolder folder_;
    std::vector<std::string> log_;
    std::vector<Recorder> recorders_;
    ListPane panes_[5];
    PaneTable table_{panes_[0], panes_[1], panes_[2], panes_[3], panes_[4]};
};

TEST_F(MatchListsTest, WorkedExample) {
    Fill(panes_[0], {"1    198.5   Бондар Олена Петрівна", "2    195     Коваль Іван Сергійович",
                     "3    190.25  Мельник Андрій", "4    187     Шевчук Марія Іванівна"});
    Fill(panes_[1], {"1    201     Ткаченко Ольга Василівна", "2    196     Бондар Олена Петрівна",
                     "3    195     Коваль Іван Сергійович", "4    190.25  Мельник Андрій Олегович",
                     "5    187     Шевчук Марія Іванівна"});
    Run("Історія (Історичний)", "Право (Юридичний)");

    const Lines both = {kHeader3, "1    2    3    195     Коваль Іван Сергійович",
                        "2    3    4    190.25  Мельник Андрій",
                        "3    4    5    187     Шевчук Марія Іванівна"};
    const Lines only1 = {kHeader4, "1    1    198.5   Бондар Олена Петрівна"};
    const Lines only2 = {kHeader5, "1    1    201     Ткаченко Ольга Василівна",
                         "2    2    196     Бондар Олена Петрівна",
                         "3    4    190.25  Мельник Андрій Олегович"};
    EXPECT_EQ(LinesOf(panes_[2]), both);
    EXPECT_EQ(LinesOf(panes_[3]), only1);
    EXPECT_EQ(LinesOf(panes_[4]), only2);

    EXPECT_EQ(Entries(ResultDir()),
              (std::vector<std::string>{"Історія (Історичний) --- Право (Юридичний).txt",
                                        "Історія (Історичний) AND Право (Юридичний).txt",
                                        "Право (Юридичний) --- Історія (Історичний).txt"}));
    const std::string file3 = Read(ResultDir() / "Історія (Історичний) AND Право (Юридичний).txt");
    EXPECT_EQ(file3.size(), 170u);
    EXPECT_EQ(file3, FileBytes(both));
    EXPECT_EQ(Read(ResultDir() / "Історія (Історичний) --- Право (Юридичний).txt"),
              FileBytes(only1));
    EXPECT_EQ(Read(ResultDir() / "Право (Юридичний) --- Історія (Історичний).txt"),
              FileBytes(only2));

    // Brackets: 2 then 3 open for pass 1; 3 closes before its file is written, 2 after; 4 and
    // 5 each from clearing until after their file. Then the carets, 1 to 5.
    EXPECT_EQ(log_, (std::vector<std::string>{"change 3 open 23", "end 3 files 0", "end 2 files 1",
                                              "change 4 open 4", "end 4 files 2", "change 5 open 5",
                                              "end 5 files 3", "caret 1", "caret 2", "caret 3",
                                              "caret 4", "caret 5"}));
    EXPECT_FALSE(AnyBracketOpen());
}

// The text in what also becomes part of the test's name, so it has to be unique among the cases
// and hold only letters, digits and underscores.
struct ListCase {
    const char* what;
    Lines list1, list2;
    Lines both, only1, only2;  // data lines, without the header
};

// MatchListsTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MatchListsCases : public MatchListsTest, public ::testing::WithParamInterface<ListCase> {};

// Run's default texts A and B give the file names read here. Each file has to hold the same lines
// as its pane, even where that is the header alone.
TEST_P(MatchListsCases, PanesAndFiles) {
    const ListCase& c = GetParam();
    Fill(panes_[0], c.list1);
    Fill(panes_[1], c.list2);
    Run();
    const Lines both = With(kHeader3, c.both);
    const Lines only1 = With(kHeader4, c.only1);
    const Lines only2 = With(kHeader5, c.only2);
    EXPECT_EQ(LinesOf(panes_[2]), both);
    EXPECT_EQ(LinesOf(panes_[3]), only1);
    EXPECT_EQ(LinesOf(panes_[4]), only2);
    EXPECT_EQ(Read(ResultDir() / "A AND B.txt"), FileBytes(both));
    EXPECT_EQ(Read(ResultDir() / "A --- B.txt"), FileBytes(only1));
    EXPECT_EQ(Read(ResultDir() / "B --- A.txt"), FileBytes(only2));
}

INSTANTIATE_TEST_SUITE_P(
    Lists, MatchListsCases,
    ::testing::Values(
        ListCase{"BothEmpty", {}, {}, {}, {}, {}},
        ListCase{"List1Empty",
                 {},
                 {"1    195     Коваль Іван", "2    187     Шевчук Марія"},
                 {},
                 {},
                 {"1    1    195     Коваль Іван", "2    2    187     Шевчук Марія"}},
        // Pass 2 searches pane 3's text, header included: keys found there are in no pane.
        ListCase{"KeysFoundInThePane3Header",
                 {},
                 {"1    195     Коваль Іван", "2     ", "3    человек:"},
                 {},
                 {},
                 {"1    1    195     Коваль Іван"}},
        ListCase{"List2Empty",
                 {"1    195     Коваль Іван"},
                 {},
                 {},
                 {"1    1    195     Коваль Іван"},
                 {}},
        // A key of a line of five characters or fewer is empty: never found, and listed as the
        // two number fields alone.
        ListCase{"ShortLines",
                 {"1    195     Коваль Іван", "12345", "", "7"},
                 {"1    195     Коваль Іван", "77"},
                 {"1    1    1    195     Коваль Іван"},
                 {"1    2    ", "2    3    ", "3    4    "},
                 {"1    2    "}},
        ListCase{"SameNameOtherScore",
                 {"1    198.5   Бондар Олена"},
                 {"1    196     Бондар Олена"},
                 {},
                 {"1    1    198.5   Бондар Олена"},
                 {"1    1    196     Бондар Олена"}},
        ListCase{"List1NameBeginsList2Name",
                 {"1    190.25  Мельник Андрій"},
                 {"1    201     Ткач Ольга", "2    190.25  Мельник Андрій Олегович"},
                 {"1    1    2    190.25  Мельник Андрій"},
                 {},
                 {"1    1    201     Ткач Ольга", "2    2    190.25  Мельник Андрій Олегович"}},
        // A page line has a space more before the name than a file line.
        ListCase{"PageAgainstFile",
                 {"1    187.5   Шевчук Марія"},
                 {"1    187.5  Шевчук Марія"},
                 {},
                 {"1    1    187.5   Шевчук Марія"},
                 {"1    1    187.5  Шевчук Марія"}},
        // Without a score the file key (seven blanks) lies inside the page key (eight), and the
        // page key inside the pane-3 line.
        ListCase{"FileAgainstPageWithoutScore",
                 {"1           Шевчук Марія"},
                 {"1            Шевчук Марія"},
                 {"1    1    1           Шевчук Марія"},
                 {},
                 {}},
        ListCase{"DuplicateKeys",
                 {"1    195     Коваль Іван", "2    195     Коваль Іван"},
                 {"1    190     Інший", "2    195     Коваль Іван", "3    195     Коваль Іван"},
                 {"1    1    2    195     Коваль Іван", "2    2    2    195     Коваль Іван"},
                 {},
                 {"1    1    190     Інший"}},
        // Keys may run over the number column of a later line; the first line's is not
        // searched.
        ListCase{"NumberColumn",
                 {"00000   195     B", "99999    A"},
                 {"1    A", "2    195     B"},
                 {"1    1    2       195     B"},
                 {"1    2        A"},
                 {"1    1    A"}},
        ListCase{"KeyMidLine",
                 {"1    95     Коваль"},
                 {"1    201     Ткач", "2    195     Коваль Іван"},
                 {"1    1    2    95     Коваль"},
                 {},
                 {"1    1    201     Ткач", "2    2    195     Коваль Іван"}}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.what); });

TEST_F(MatchListsTest, NumbersOfSixDigitsWidenTheirField) {
    Lines list1(100000, "1");  // empty keys
    list1.push_back("12345Ткач");
    Fill(panes_[0], list1);
    Fill(panes_[1], {"1    Ткач"});
    Run();
    EXPECT_EQ(LinesOf(panes_[2]), (Lines{kHeader3, "1    1000011    Ткач"}));
    ASSERT_EQ(panes_[3].LineCount(), 100001u);
    EXPECT_EQ(Cp1251ToUtf8(panes_[3].Line(100000)), "100000100000");
}

const Lines kList1 = {"1    195     Коваль Іван", "2    187     Шевчук Марія"};
const Lines kList2 = {"1    201     Ткач Ольга", "2    195     Коваль Іван"};
const Lines kBoth = {kHeader3, "1    1    2    195     Коваль Іван"};
const Lines kOnly1 = {kHeader4, "1    2    187     Шевчук Марія"};
const Lines kOnly2 = {kHeader5, "1    1    201     Ткач Ольга"};

// With equal texts the files of panes 4 and 5 have the same name. Pane 5's file is written last,
// so its lines are the ones found there and only two files exist.
TEST_F(MatchListsTest, EqualSelectorTextsLeavePane5InTheSharedFile) {
    Fill(panes_[0], kList1);
    Fill(panes_[1], kList2);
    Run("Право", "Право");
    EXPECT_EQ(Entries(ResultDir()),
              (std::vector<std::string>{"Право --- Право.txt", "Право AND Право.txt"}));
    EXPECT_EQ(Read(ResultDir() / "Право AND Право.txt"), FileBytes(kBoth));
    EXPECT_EQ(Read(ResultDir() / "Право --- Право.txt"), FileBytes(kOnly2));
}

// The first text's colon and slashes become underscores while its dots stay. A text of two dots is
// kept, since inside a longer name it does not mean the parent folder. Listing the scratch folder
// itself would show a file written beside the result folder.
TEST_F(MatchListsTest, UnsafeSelectorTextsStayInsideTheResultFolder) {
    Fill(panes_[0], kList1);
    Fill(panes_[1], kList2);
    Run("http://abit.example/2010/../i2010i134.html", "..");
    EXPECT_EQ(Entries(folder_.path()), (std::vector<std::string>{"Результаты поиска"}));
    EXPECT_EQ(Entries(ResultDir()),
              (std::vector<std::string>{".. --- http___abit.example_2010_.._i2010i134.html.txt",
                                        "http___abit.example_2010_.._i2010i134.html --- ...txt",
                                        "http___abit.example_2010_.._i2010i134.html AND ...txt"}));
    EXPECT_EQ(Read(ResultDir() / "http___abit.example_2010_.._i2010i134.html AND ...txt"),
              FileBytes(kBoth));
}

TEST_F(MatchListsTest, LongSelectorTextsGiveShortenedDistinctNames) {
    Fill(panes_[0], kList1);
    Fill(panes_[1], kList2);
    std::string first;
    for (int i = 0; i < 100; ++i)
        first += "Факультет ";  // 1,000 characters, 1,900 bytes of UTF-8
    // Only the last character differs. The dropped byte is a blank, so no two-byte letter is cut
    // in half. Names shortened to the beginnings of the texts alone would be equal for panes 4 and
    // 5 and leave two files instead of three.
    const std::string second = first.substr(0, first.size() - 1) + "!";
    Run(first, second);
    const std::vector<std::string> names = Entries(ResultDir());
    ASSERT_EQ(names.size(), 3u);
    for (const std::string& name : names) {
        // The size counts UTF-8 bytes, and 255 bytes is the usual limit for a file name on Linux
        // file systems.
        EXPECT_LE(name.size(), 255u) << name;
        EXPECT_EQ(fs::path(name).extension(), ".txt");
    }
    // The same texts again give the same three names.
    Run(first, second);
    EXPECT_EQ(Entries(ResultDir()), names);
}

TEST_F(MatchListsTest, SecondRunReplacesTheFiles) {
    fs::create_directory(ResultDir());
    Write(ResultDir() / "other.txt", "kept");
    // This first run finds two lines for pane 4 where the second finds one, so bytes left over
    // from the longer file would show in the comparison.
    Fill(panes_[0], {"1    100     Перший", "2    101     Другий", "3    102     Третій"});
    Fill(panes_[1], {"1    100     Перший"});
    Run();
    Fill(panes_[0], kList1);
    Fill(panes_[1], kList2);
    Run();
    EXPECT_EQ(Entries(ResultDir()),
              (std::vector<std::string>{"A --- B.txt", "A AND B.txt", "B --- A.txt", "other.txt"}));
    EXPECT_EQ(Read(ResultDir() / "A AND B.txt"), FileBytes(kBoth));
    EXPECT_EQ(Read(ResultDir() / "A --- B.txt"), FileBytes(kOnly1));
    EXPECT_EQ(Read(ResultDir() / "B --- A.txt"), FileBytes(kOnly2));
    EXPECT_EQ(Read(ResultDir() / "other.txt"), "kept");
}

TEST_F(MatchListsTest, ResultFolderThatCannotBeMadeFailsAtTheFirstFile) {
    // A plain file under the folder's name makes both the folder and a file below it impossible,
    // which gives the system's text for ENOTDIR at the end of the message.
    Write(ResultDir(), "a file in the folder's place");
    Fill(panes_[0], kList1);
    Fill(panes_[1], kList2);
    Fill(panes_[3], {"old 4"});
    Fill(panes_[4], {"old 5"});
    try {
        Run();
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + fs::current_path().string() +
                                             "/Результаты поиска/A AND B.txt\". Not a directory");
    }
    // Pane 3 is filled before its file is written, so it holds the new result. The passes for
    // panes 4 and 5 come after that file and have not begun, so their old text stays.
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
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not stop root";
    fs::create_directory(ResultDir());
    // Read and execute rights let the folder be listed and entered, but creating an entry in it
    // needs the write right.
    fs::permissions(ResultDir(), fs::perms::owner_read | fs::perms::owner_exec);
    Fill(panes_[0], kList1);
    Fill(panes_[1], kList2);
    try {
        Run();
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file \"" + fs::current_path().string() +
                                             "/Результаты поиска/A AND B.txt\". Permission denied");
    }
    EXPECT_FALSE(AnyBracketOpen());
    EXPECT_FALSE(AnyCaretReset());
}

// Writes the files for real, except the `failing`-th, of which only `keep` bytes are written
// before the write reports failure.
class FailingSink : public ByteSink {
  public:
    FailingSink(int failing, std::size_t keep) : failing_(failing), keep_(keep) {}

    bool Write(int fd, std::string_view bytes) override {
        // Moving by 0 from the current position only reports the offset. Offset 0 marks the first
        // write to a file. An empty write is not counted, because it leaves the offset at 0 and
        // the next write would count the same file again.
        if (::lseek(fd, 0, SEEK_CUR) == 0 && !bytes.empty())
            ++files_;
        const bool fail = files_ == failing_;
        if (fail)
            bytes = bytes.substr(0, keep_);
        // write may take fewer bytes than asked, so the rest is offered again until nothing is
        // left.
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd, bytes.data(), bytes.size());
            if (n <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        // Reports failure even though the kept bytes were written, as when a disk fills up partway
        // through a file.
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
    // The second file is pane 4's "A --- B.txt"; its write breaks off after 10 bytes.
    FailingSink sink(2, 10);
    try {
        Run("A", "B", &sink);
        FAIL() << "no error";
    } catch (const FileError& e) {
        EXPECT_EQ(std::string(e.what()), "Stream write error");
    }
    // The listing shows that no partly written file is left behind under another name, and the
    // checks below that the earlier bytes under the target name are untouched.
    EXPECT_EQ(Entries(ResultDir()), (std::vector<std::string>{"A --- B.txt", "A AND B.txt"}));
    EXPECT_EQ(Read(ResultDir() / "A AND B.txt"), FileBytes(kBoth));
    EXPECT_EQ(Read(ResultDir() / "A --- B.txt"), "previous bytes");
    EXPECT_EQ(LinesOf(panes_[2]), kBoth);
    EXPECT_EQ(LinesOf(panes_[3]), kOnly1);
    EXPECT_EQ(LinesOf(panes_[4]), (Lines{"old 5"}));
    EXPECT_FALSE(AnyBracketOpen());
    // The count starts at 1 because of the file made beforehand. It is 2 once pane 3's file exists
    // and stays there, and no caret is reset after the failure.
    EXPECT_EQ(log_, (std::vector<std::string>{"change 3 open 23", "end 3 files 1", "end 2 files 2",
                                              "change 4 open 4", "end 4 files 2"}));
}

}  // namespace
}  // namespace vr
