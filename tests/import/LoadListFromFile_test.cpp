/*
 * Loads list files from disk into a pane and compares the resulting lines. The fixture works
 * inside a temporary folder, so tests write a file there and then load it by its bare name. A
 * loaded line is a running number padded to 5 characters, a score padded to 7 and then the name
 * parts. The tests cover encodings, line breaks, NUL, odd paths and large or random input, and
 * require that a failed load leaves the pane's old text in place.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ImportTestUtil.h"
#include "import/FileImport.h"
#include "support/MessageOf.h"
#include "support/TempFolder.h"
#include "text/FileIO.h"
#include "text/ListPane.h"

namespace vr {
namespace {

using namespace std::string_literals;
using test::PaneLines;
using test::W;
using test::WLines;

// The five lines of the example list; lines 1, 2 and 4 end with CR LF, line 3 with a lone LF
// and line 5 with nothing.
const std::vector<std::string> kExampleRows = {
    "1. Коваль Ірина Петрівна 195,5 реком.", "2. Ґудзь Дем'ян Олегович 190 умовно",
    "3. Бондар-Ткач Олег Іванович 187.25", "4. Лис 180", "5. Мельник Анна Іванівна"};
const std::vector<std::string> kExampleBreaks = {"\r\n", "\r\n", "\n", "\r\n", ""};

// What the rows must turn into. The name has at most three parts, and a hyphen parts them, so
// "Бондар-Ткач Олег Іванович" keeps only its first three words. "Ґ" is not taken as a letter,
// hence "удзь", while the apostrophe stays. A one-word name keeps two blanks for the absent parts,
// and its 180 is expected as 80. A row without a score has seven blanks there.
const std::vector<std::string> kExampleLines = {
    "1    195,5  Коваль Ірина Петрівна", "2    190    удзь Дем'ян Олегович",
    "3    187.25 Бондар Ткач Олег", "4    80     Лис  ", "5           Мельник Анна Іванівна"};

// An empty sameBreak selects the mixed breaks of kExampleBreaks. The last row gets no break either
// way, so the end of the text must finish a line as well.
std::string ExampleUtf8(const std::string& sameBreak = "") {
    std::string text;
    for (std::size_t k = 0; k < kExampleRows.size(); ++k) {
        text += kExampleRows[k];
        if (k + 1 < kExampleRows.size()) {
            text += sameBreak.empty() ? kExampleBreaks[k] : sameBreak;
        }
    }
    return text;
}

class LoadListFromFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.path().empty());
        // From here on bare names resolve inside the temporary folder. The path text is read back
        // only after the change, because error messages are compared with the directory as getcwd
        // spells it, which may differ from dir_.path().
        cwd_.emplace(dir_.path());
        cwdText_ = test::CurrentDirText();
    }
    // Leaves the folder before dir_ is destroyed. Declaring cwd_ after dir_ gives the same order
    // on destruction.
    void TearDown() override { cwd_.reset(); }

    void Write(const std::string& name, const std::string& bytes) {
        test::WriteBytes(dir_.path() / name, bytes);
    }
    // Overwrites the same file on each call but keeps the pane, so a second call in a test also
    // shows that a load replaces the earlier lines.
    std::vector<std::string> Load(const std::string& bytes) {
        Write("in1.txt", bytes);
        LoadListFromFile(pane_, "in1.txt");
        return PaneLines(pane_);
    }
    // Old content lets a test tell a pane that was emptied or kept from one that was never filled.
    void Prefill() {
        pane_.Append("old line 1");
        pane_.Append("old line 2");
    }

    test::TempFolder dir_;
    std::optional<test::CurrentFolder> cwd_;
    std::string cwdText_;
    ListPane pane_;
};

TEST_F(LoadListFromFileTest, WorkedExample) {
    Prefill();
    test::CountingListener listener;
    // Attached after Prefill so that only the load is counted.
    pane_.SetListener(&listener);

    const std::vector<std::string> lines = Load(W(ExampleUtf8()));

    // The listener is a local that dies before pane_ does, so it has to be detached first.
    pane_.SetListener(nullptr);
    EXPECT_EQ(lines, WLines(kExampleLines));
    EXPECT_EQ(pane_.Text(), W("1    195,5  Коваль Ірина Петрівна\r\n"
                              "2    190    удзь Дем'ян Олегович\r\n"
                              "3    187.25 Бондар Ткач Олег\r\n"
                              "4    80     Лис  \r\n"
                              "5           Мельник Анна Іванівна\r\n"));
    EXPECT_GT(listener.changed, 0);
    EXPECT_EQ(listener.ended, 0);  // appended one by one, no bracket
    EXPECT_FALSE(pane_.InUpdate());
}

TEST_F(LoadListFromFileTest, RunningNumberStartsAtOneEveryTime) {
    EXPECT_EQ(Load(W(ExampleUtf8())), WLines(kExampleLines));
    EXPECT_EQ(Load(W(ExampleUtf8())), WLines(kExampleLines));
}

struct EncodingCase {
    const char* what;
    std::string bytes;
};

TEST_F(LoadListFromFileTest, SameLinesWhateverTheEncodingAndLineBreaks) {
    const EncodingCase cases[] = {
        {.what = "Windows-1251, mixed breaks", .bytes = W(ExampleUtf8())},
        {.what = "Windows-1251, CR LF", .bytes = W(ExampleUtf8("\r\n"))},
        {.what = "Windows-1251, lone LF", .bytes = W(ExampleUtf8("\n"))},
        {.what = "Windows-1251, lone CR", .bytes = W(ExampleUtf8("\r"))},
        {.what = "UTF-8 without BOM", .bytes = ExampleUtf8()},
        {.what = "UTF-8 with BOM", .bytes = "\xEF\xBB\xBF" + ExampleUtf8()},
        {.what = "UTF-8 with BOM, lone LF", .bytes = "\xEF\xBB\xBF" + ExampleUtf8("\n")},
    };
    for (const EncodingCase& c : cases) {
        EXPECT_EQ(Load(c.bytes), WLines(kExampleLines)) << c.what;
    }
}

// The first separator ends "Лис" and the second ends an empty middle part, so "Кіт" becomes the
// third part and two blanks stand between them.
TEST_F(LoadListFromFileTest, EveryLineBreakIsTwoSeparators) {
    // Read as one separator, a lone break would make "Лис Кіт " with the score "00".
    for (const char* brk : {"\r\n", "\n", "\r"}) {
        EXPECT_EQ(Load(W("Лис") + brk + W("Кіт 100") + brk), WLines({"1    100    Лис  Кіт"}))
            << static_cast<int>(brk[0]);
    }
}

TEST_F(LoadListFromFileTest, NulEndsTheText) {
    EXPECT_EQ(Load(W("Лис 180\r\nКоваль") + "\0"s + W("Мельник 150\r\n")),
              WLines({"1    80     Лис  ", "2           Коваль"}));
}

// If the whole file were judged, the bytes after the NUL would make it invalid UTF-8, and the
// Cyrillic before it would be read as Windows-1251.
TEST_F(LoadListFromFileTest, BytesAfterNulDoNotSwayTheEncoding) {
    // UTF-8 before the NUL, Windows-1251 (invalid UTF-8) after it.
    EXPECT_EQ(Load("Лис 180"s + "\0"s + W("Мельник 150")), WLines({"1    80     Лис  "}));
}

TEST_F(LoadListFromFileTest, EmptyOrLetterlessFileLeavesThePaneEmpty) {
    const EncodingCase cases[] = {
        {.what = "empty", .bytes = ""},
        {.what = "digits and punctuation", .bytes = "1. 195,5\r\n2. 190\r\n"},
        {.what = "Latin, Ґ, Ё and typographic apostrophes", .bytes = W("Ivan Ґ Ё ё ґ ’ 187,5\r\n")},
        {.what = "only a NUL and text after it", .bytes = "\0"s + W("Лис 180")},
        {.what = "a byte-order mark only", .bytes = "\xEF\xBB\xBF"},
    };
    for (const EncodingCase& c : cases) {
        // Refilled for each case, since the load before it left the pane empty.
        Prefill();
        EXPECT_EQ(Load(c.bytes), std::vector<std::string>{}) << c.what;
        EXPECT_EQ(pane_.Text(), "") << c.what;
    }
}

TEST_F(LoadListFromFileTest, MissingFileKeepsThePaneAndNamesTheFullPath) {
    Prefill();
    const std::string before = pane_.Text();
    EXPECT_EQ(test::MessageOf<FileError>([&] { LoadListFromFile(pane_, "nosuch.txt"); }),
              "Cannot open file \"" + cwdText_ + "/nosuch.txt\". No such file or directory");
    EXPECT_EQ(pane_.Text(), before);
    EXPECT_EQ(pane_.LineCount(), 2u);
}

// Linux lets a folder be opened for reading, so the error can't rest on a failed open alone.
TEST_F(LoadListFromFileTest, FolderKeepsThePane) {
    std::filesystem::create_directory(dir_.path() / "adir");
    Prefill();
    const std::string before = pane_.Text();
    EXPECT_EQ(test::MessageOf<FileError>([&] { LoadListFromFile(pane_, "adir"); }),
              "Cannot open file \"" + cwdText_ + "/adir\". Is a directory");
    EXPECT_EQ(pane_.Text(), before);
}

TEST_F(LoadListFromFileTest, UnreadableFileKeepsThePane) {
    Write("locked.txt", W("Лис 180"));
    std::filesystem::permissions(dir_.path() / "locked.txt", std::filesystem::perms::none);
    // Root can read the file whatever its mode, and then the expected error would not occur.
    if (access("locked.txt", R_OK) == 0) {
        GTEST_SKIP() << "permissions do not bind this user";
    }
    Prefill();
    const std::string before = pane_.Text();
    EXPECT_EQ(test::MessageOf<FileError>([&] { LoadListFromFile(pane_, "locked.txt"); }),
              "Cannot open file \"" + cwdText_ + "/locked.txt\". Permission denied");
    EXPECT_EQ(pane_.Text(), before);
}

TEST_F(LoadListFromFileTest, NamesOtherThanBare) {
    std::filesystem::create_directory(dir_.path() / "sub");
    Write("sub/list.txt", W("Лис 180"));
    Write("Список.txt", W("Кіт 190"));  // a Windows-1251 name is UTF-8 on disk

    LoadListFromFile(pane_, "sub/list.txt");
    EXPECT_EQ(PaneLines(pane_), WLines({"1    80     Лис  "}));
    LoadListFromFile(pane_, (dir_.path() / "sub/list.txt").string());
    EXPECT_EQ(PaneLines(pane_), WLines({"1    80     Лис  "}));
    // The name is passed in Windows-1251 while the file was created under its UTF-8 name, so the
    // load has to convert the name before opening.
    LoadListFromFile(pane_, W("Список.txt"));
    EXPECT_EQ(PaneLines(pane_), WLines({"1    90     Кіт  "}));
}

TEST_F(LoadListFromFileTest, DevNullIsAnEmptyFile) {
    Prefill();
    LoadListFromFile(pane_, "/dev/null");
    EXPECT_EQ(pane_.LineCount(), 0u);
    EXPECT_EQ(pane_.Text(), "");
}

TEST_F(LoadListFromFileTest, AllByteValues) {
    std::string bytes;
    for (int b = 1; b < 256; ++b) {
        bytes += static_cast<char>(b);
    }
    bytes += '\0';
    bytes += W("Лис 180");  // after the NUL: never read
    // The values rise in order, so the apostrophe (0x27) is the first name and the comma (0x2C)
    // its score, which the hyphen right after it ends.
    EXPECT_EQ(Load(bytes), (std::vector<std::string>{"1    ,      '  ", "2           \xAA  "}));
}

TEST_F(LoadListFromFileTest, RandomBinaryFiles) {
    // The fixed seed repeats the same bytes on every run with a given standard library.
    std::mt19937 rng(1251);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 4; ++round) {
        std::string bytes(1 << 20, '\0');
        for (char& c : bytes) {
            // Rounds 2 and 3 have no NUL, so the whole megabyte is scanned.
            c = static_cast<char>(round < 2 ? byte(rng) : 1 + byte(rng) % 255);
        }
        const std::vector<std::string> lines = Load(bytes);
        for (std::size_t k = 0; k < lines.size(); ++k) {
            // 13 is 5 for the number, 7 for the score and at least one character of name.
            ASSERT_GE(lines[k].size(), 13u);
            std::string number = std::to_string(k + 1);
            number.resize(5, ' ');
            ASSERT_EQ(lines[k].substr(0, 5), number) << round;
        }
        if (round >= 2) {
            EXPECT_GT(lines.size(), 1000u);
        }
    }
}

// The pattern holds digits, punctuation, Latin letters and the Windows-1251 bytes for "Ґ", "ґ" and
// "’", none of which may start a name, so eight megabytes must give no line.
TEST_F(LoadListFromFileTest, LargeFileOfSeparatorsOnly) {
    std::string bytes;
    const std::string pattern = " -\t\r\n,.0123456789\xA5\xB4\x92!?Az\r";
    while (bytes.size() < 8'000'000) {
        bytes += pattern;
    }
    Prefill();
    EXPECT_EQ(Load(bytes), std::vector<std::string>{});
}

TEST_F(LoadListFromFileTest, LongListInUtf8) {
    std::string bytes = "\xEF\xBB\xBF";
    for (int k = 1; k <= 10001; ++k) {
        bytes += std::to_string(k) + ". Бойко Ірина 187,5 реком.\n";
    }
    const std::vector<std::string> lines = Load(bytes);
    ASSERT_EQ(lines.size(), 10001u);
    EXPECT_EQ(lines[0], W("1    187,5  Бойко Ірина "));
    // The number field is padded but never cut: 10001 fills all five characters, so the score
    // follows without a blank.
    EXPECT_EQ(lines[10000], W("10001187,5  Бойко Ірина "));
}

}  // namespace
}  // namespace vr
