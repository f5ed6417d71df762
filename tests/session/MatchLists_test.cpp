/*
 * Checks MatchLists from two filled list panes to the three result panes, their files and the
 * returned line numbers. Pass 1 looks for the keys of list 1 in list 2 and fills pane 3; the only
 * passes then look for the keys of either list in pane 3's text and list the ones not found in
 * panes 4 and 5. A key is what follows a line's first five characters, and matching is a substring
 * search, so the result is not symmetric. The last test compares the whole command with the single
 * passes run in order.
 */
#include "session/Matching.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "MatchListsFixture.h"
#include "match/KeyIndex.h"
#include "match/SplitSearch.h"
#include "support/RandomLines.h"
#include "text/Cp1251.h"

namespace vr::testing_match {
namespace {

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

// The numbers in the outcome count list lines from 1. Pairs follow the order of list 1, so the
// list 2 numbers may go backwards, as 3 and then 2 do here.
TEST_F(MatchListsTest, OutcomeNamesTheListLineOfEveryResultLine) {
    Fill(panes_[0], {"1    198     Бондар Олена", "2    195     Коваль Іван",
                     "3    190     Лис Олег", "4    187     Шевчук Марія"});
    Fill(panes_[1],
         {"1    201     Ткач Ольга", "2    190     Лис Олег", "3    195     Коваль Іван"});
    const MatchOutcome outcome = Run();
    ASSERT_EQ(outcome.pairs.size(), 2u);
    EXPECT_EQ(outcome.pairs[0].line1, 2u);
    EXPECT_EQ(outcome.pairs[0].line2, 3u);
    EXPECT_EQ(outcome.pairs[1].line1, 3u);
    EXPECT_EQ(outcome.pairs[1].line2, 2u);
    EXPECT_EQ(outcome.only1, (std::vector<std::size_t>{1, 4}));
    EXPECT_EQ(outcome.only2, (std::vector<std::size_t>{1}));
    // The numbers agree with the panes' own "in" columns.
    EXPECT_EQ(LinesOf(panes_[3])[2], "2    4    187     Шевчук Марія");
}

struct ListCase {
    // Becomes part of the test's name, so it must be unique and hold only letters and digits.
    const char* what;
    Lines list1, list2;
    Lines both, only1, only2;  // data lines, without the header
};

// The fixture already derives from testing::Test, so only the parameter interface is added to it.
class MatchListsCases : public MatchListsTest, public ::testing::WithParamInterface<ListCase> {};

// The same expected lines serve for a pane and its file. The header is added here even when a case
// lists no data lines, so an empty result still means a pane and a file with one line.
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
        ListCase{
            .what = "BothEmpty", .list1 = {}, .list2 = {}, .both = {}, .only1 = {}, .only2 = {}},
        ListCase{.what = "List1Empty",
                 .list1 = {},
                 .list2 = {"1    195     Коваль Іван", "2    187     Шевчук Марія"},
                 .both = {},
                 .only1 = {},
                 .only2 = {"1    1    195     Коваль Іван", "2    2    187     Шевчук Марія"}},
        // Pass 2 searches pane 3's text, header included: keys found there are in no pane.
        ListCase{.what = "KeysFoundInThePane3Header",
                 .list1 = {},
                 .list2 = {"1    195     Коваль Іван", "2     ", "3    человек:"},
                 .both = {},
                 .only1 = {},
                 .only2 = {"1    1    195     Коваль Іван"}},
        ListCase{.what = "List2Empty",
                 .list1 = {"1    195     Коваль Іван"},
                 .list2 = {},
                 .both = {},
                 .only1 = {"1    1    195     Коваль Іван"},
                 .only2 = {}},
        // A key of a line of five characters or fewer is empty: never found, and listed as the
        // two number fields alone.
        ListCase{.what = "ShortLines",
                 .list1 = {"1    195     Коваль Іван", "12345", "", "7"},
                 .list2 = {"1    195     Коваль Іван", "77"},
                 .both = {"1    1    1    195     Коваль Іван"},
                 .only1 = {"1    2    ", "2    3    ", "3    4    "},
                 .only2 = {"1    2    "}},
        ListCase{.what = "SameNameOtherScore",
                 .list1 = {"1    198.5   Бондар Олена"},
                 .list2 = {"1    196     Бондар Олена"},
                 .both = {},
                 .only1 = {"1    1    198.5   Бондар Олена"},
                 .only2 = {"1    1    196     Бондар Олена"}},
        ListCase{
            .what = "List1NameBeginsList2Name",
            .list1 = {"1    190.25  Мельник Андрій"},
            .list2 = {"1    201     Ткач Ольга", "2    190.25  Мельник Андрій Олегович"},
            .both = {"1    1    2    190.25  Мельник Андрій"},
            .only1 = {},
            .only2 = {"1    1    201     Ткач Ольга", "2    2    190.25  Мельник Андрій Олегович"}},
        // A page line has a space more before the name than a file line.
        ListCase{.what = "PageAgainstFile",
                 .list1 = {"1    187.5   Шевчук Марія"},
                 .list2 = {"1    187.5  Шевчук Марія"},
                 .both = {},
                 .only1 = {"1    1    187.5   Шевчук Марія"},
                 .only2 = {"1    1    187.5  Шевчук Марія"}},
        // Without a score the file key (seven blanks) lies inside the page key (eight), and the
        // page key inside the pane-3 line.
        ListCase{.what = "FileAgainstPageWithoutScore",
                 .list1 = {"1           Шевчук Марія"},
                 .list2 = {"1            Шевчук Марія"},
                 .both = {"1    1    1           Шевчук Марія"},
                 .only1 = {},
                 .only2 = {}},
        ListCase{
            .what = "DuplicateKeys",
            .list1 = {"1    195     Коваль Іван", "2    195     Коваль Іван"},
            .list2 = {"1    190     Інший", "2    195     Коваль Іван", "3    195     Коваль Іван"},
            .both = {"1    1    2    195     Коваль Іван", "2    2    2    195     Коваль Іван"},
            .only1 = {},
            .only2 = {"1    1    190     Інший"}},
        // Keys may run over the number column of a later line; the first line's is not
        // searched.
        ListCase{.what = "NumberColumn",
                 .list1 = {"00000   195     B", "99999    A"},
                 .list2 = {"1    A", "2    195     B"},
                 .both = {"1    1    2       195     B"},
                 .only1 = {"1    2        A"},
                 .only2 = {"1    1    A"}},
        ListCase{.what = "KeyMidLine",
                 .list1 = {"1    95     Коваль"},
                 .list2 = {"1    201     Ткач", "2    195     Коваль Іван"},
                 .both = {"1    1    2    95     Коваль"},
                 .only1 = {},
                 .only2 = {"1    1    201     Ткач", "2    2    195     Коваль Іван"}}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.what); });

TEST_F(MatchListsTest, NumbersOfSixDigitsWidenTheirField) {
    Lines list1(100000, "1");  // empty keys
    list1.push_back("12345Ткач");
    Fill(panes_[0], list1);
    Fill(panes_[1], {"1    Ткач"});
    Run();
    // Five is a minimum width, not a limit: "1    ", "100001" and "1    " run together with the
    // key, leaving no blank between the second and third numbers.
    EXPECT_EQ(LinesOf(panes_[2]), (Lines{kHeader3, "1    1000011    Ткач"}));
    ASSERT_EQ(panes_[3].LineCount(), 100001u);
    // The last unmatched line is number 100000 in the result and in list 1, and its empty key adds
    // nothing, so the line is the two numbers alone.
    EXPECT_EQ(Cp1251ToUtf8(panes_[3].Line(100000)), "100000100000");
}

// With equal texts "first --- second" and "second --- first" are one name, so only two files
// result. Pane 5 is written last and its content is what remains.
TEST_F(MatchListsTest, EqualSelectorTextsLeavePane5InTheSharedFile) {
    Fill(panes_[0], kList1);
    Fill(panes_[1], kList2);
    Run("Право", "Право");
    EXPECT_EQ(Entries(ResultDir()),
              (std::vector<std::string>{"Право --- Право.txt", "Право AND Право.txt"}));
    EXPECT_EQ(Read(ResultDir() / "Право AND Право.txt"), FileBytes(kBoth));
    EXPECT_EQ(Read(ResultDir() / "Право --- Право.txt"), FileBytes(kOnly2));
}

TEST_F(MatchListsTest, UnsafeSelectorTextsStayInsideTheResultFolder) {
    Fill(panes_[0], kList1);
    Fill(panes_[1], kList2);
    Run("http://abit.example/2010/../i2010i134.html", "..");
    // The result folder is the only entry beside itself, so neither ".." led a file out of it.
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
    // Differs from the first text in its last character only. Names shortened by plain cutting
    // would lose that difference, and the two "---" files would then share one name.
    const std::string second = first.substr(0, first.size() - 1) + "!";
    Run(first, second);
    const std::vector<std::string> names = Entries(ResultDir());
    ASSERT_EQ(names.size(), 3u);
    for (const std::string& name : names) {
        // Counted in bytes, as Linux file systems commonly limit a name to 255 bytes, not
        // characters.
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
    // Leaves two unmatched lines for "A --- B.txt", while the second run leaves one. The shorter
    // content must replace the longer completely, or old bytes would show at the end.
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
    // A file that is not one of the three results must survive both runs.
    EXPECT_EQ(Read(ResultDir() / "other.txt"), "kept");
}

// The command spreads its work over threads (list 2 cut into parts for pass 1 once it is long
// enough, the two only passes at once, the keys pass 1 found taken as found in pass 2): the
// panes and the files are those of the three passes run one after the other on one thread.
TEST_F(MatchListsTest, SameResultsAsThePassesOneAfterTheOther) {
    test::RandomLines random(2710);
    // The small size stays on short input; the large one is meant to reach the size at which pass
    // 1 is split.
    for (const std::size_t lines : {std::size_t{300}, std::size_t{120000}}) {
        SCOPED_TRACE(lines);
        // Keys from a small pool, so that lines recur, begin one another and are shared.
        std::vector<std::string> pool;
        random.PickAlphabet();
        // The pool has about half as many keys as a list has lines, 151 for 300, so some lines of
        // a list must draw the same key.
        for (std::size_t k = 0; k < lines / 2 + 1; ++k) {
            // Mixes short keys, which easily occur inside other lines, with long ones that rarely
            // do.
            std::string key =
                random.Random(random.Below(3) == 0 ? random.Below(6) : 40 + random.Below(20));
            test::RandomLines::Clean(key);
            pool.push_back(std::move(key));
        }
        for (int list = 0; list < 2; ++list) {
            std::string text;
            // The remainder never exceeds 99998, so the number stays within five digits even in
            // the list of 120000 lines.
            for (std::size_t i = 0; i < lines; ++i)
                text +=
                    test::RandomLines::Number(i % 99999) + pool[random.Below(pool.size())] + "\r\n";
            panes_[list].SetText(std::move(text));
        }
        if (lines > 100000) {
            // Without this check the large case could fall below the threshold and pass without
            // exercising the split.
            ASSERT_GE(panes_[1].Text().size(), kMinSplitBytes);  // pass 1 is cut into parts
        }
        Run();

        ListPane both, only1, only2;
        // The reference passes share this one search, so a difference from the command's result
        // points to how the work was divided or combined.
        const FirstOccurrences indexed = [](std::string_view text,
                                            const std::vector<std::string_view>& keys) {
            return IndexedFirstOccurrences(text, keys);
        };
        // Must run first, since the two only passes search the pane filled here; the numbers 1 and
        // 2 say which list each of them handles.
        FillBothPane(panes_[0], panes_[1], both, indexed);
        FillOnlyPane(panes_[0], 1, both, only1, indexed);
        FillOnlyPane(panes_[1], 2, both, only2, indexed);
        EXPECT_EQ(panes_[2].Text(), both.Text());
        EXPECT_EQ(panes_[3].Text(), only1.Text());
        EXPECT_EQ(panes_[4].Text(), only2.Text());
        // The files are compared with the panes' raw text, without conversion, because a file
        // holds exactly the bytes of its pane, header and line ends included.
        EXPECT_EQ(Read(ResultDir() / "A AND B.txt"), both.Text());
        EXPECT_EQ(Read(ResultDir() / "A --- B.txt"), only1.Text());
        EXPECT_EQ(Read(ResultDir() / "B --- A.txt"), only2.Text());
    }
}

}  // namespace
}  // namespace vr::testing_match
