/*
 * Holds the list page parser and its field splitter against hand-written cases and against large
 * random pages. ParseListPage cuts the table out of a page, reads its cells as fields and makes
 * one pane line of ten fields; SplitFields is tested by itself on plain text. The fixed tables
 * state the expected output by hand, while the random tests compare with ReferenceListPage and
 * ReferenceSplit. Hand-written page bodies are UTF-8 and go through W first; the random pages and
 * the 3000-row page are built as Windows-1251 bytes already.
 */
#include "site/ListPage.h"

#include <gtest/gtest.h>

#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/ListLines.h"
#include "support/ReferenceReadings.h"

namespace vr {
namespace {

using test::CountingListener;
using test::PaneLines;
using test::ReferenceListPage;
using test::ReferenceSplit;
using test::W;
using test::WLines;

// One table row of ten cells: number, name, score, then seven unused cells.
std::string Row(const std::string& number, const std::string& name, const std::string& score) {
    // The seven fillers matter: ten fields make one line, so with fewer of them the cells of the
    // following row would be pulled into this one.
    return "<tr><td>" + number + "</td><td>" + name + "</td><td>" + score +
           "</td><td>A</td><td>B</td><td>C</td><td>D</td><td>E</td><td>F</td><td>G</td></tr>";
}

// The header cell "#" stands before "<tbody>", where reading begins, so it turns up in no expected
// line. The line break after the rows must not add a field either.
std::string Page(const std::string& rows) {
    return "<html><body><table class=\"list\"><thead><tr><th>#</th></tr></thead><tbody>" + rows +
           "\r\n</tbody></table></body></html>";
}

// Has to stand above kPageCases, which copies it while the constants are initialised in the order
// of their definition. The second score sits in a styled cell and still comes out as a plain 190.
const std::string kWorkedExample = Page(
    "<tr><td>1</td><td>Коваль Ірина Петрівна</td><td>195.5</td><td>A</td><td>B</td><td>C</td>"
    "<td>D</td><td>E</td><td>F</td><td>G</td></tr>"
    "<tr><td>2</td><td>Дем'яненко Олег Іванович</td><td style=\"background:#5f5\">190</td>"
    "<td>A</td><td>B</td><td>C</td><td>D</td><td>E</td><td>F</td><td>G</td></tr>");

struct PageCase {
    // Becomes the last part of the test's name, so it must be unique in its table and made of
    // ASCII letters and digits.
    const char* name;
    std::string body;  // UTF-8, converted to Windows-1251 for the parse
    // UTF-8 as well: the number padded to 5 characters, the score to 7, one space, the name. Wider
    // values are not cut, so 123456 and 12345678 run together as "12345612345678".
    std::vector<std::string> lines;
};

// Reading starts 15 characters after the place of "<tbody>", the length of "<tbody><tr><td>".
// "<tbody></table>" is 15 long too, so that table end is skipped and a later one is needed.
// Without "<tbody>" reading starts at index 14: "<table><tr><td>" fills indexes 0 to 14, so its
// last '>' comes along and the number is ">1". A tab or line break inside a cell makes one field
// more: the first line then uses up 1, Олена, Коваль, 100 and A to F, and the second starts with
// the left-over G.
const std::vector<PageCase> kPageCases = {
    {.name = "WorkedExample",
     .body = kWorkedExample,
     .lines = {"1    195.5   Коваль Ірина Петрівна", "2    190     Дем'яненко Олег Іванович"}},
    {.name = "EmptyTable", .body = "<table><tbody></tbody></table>", .lines = {}},
    {.name = "TableEndInsideSkippedCharacters",
     .body =
         "<tbody></table>1</td><td>Олена</td><td>100</td><td>A</td><td>B</td><td>C</td><td>D</td>"
         "<td>E</td><td>F</td><td>G</td></tr></table>",
     .lines = {"1    100     Олена"}},
    {.name = "TableEndOnlyInsideSkippedCharacters",
     .body = "<tbody></table>" + Row("1", "Олена", "100"),
     .lines = {}},
    {.name = "BodyEndsInsideSkippedCharacters", .body = "<p><tbody><tr>", .lines = {}},
    {.name = "ShortBodyWithoutTableStart", .body = "</table>", .lines = {}},
    {.name = "NoTableEnd", .body = "<tbody>" + Row("1", "Олена", "100") + "</tbody>", .lines = {}},
    {.name = "NoTableStartCutsFromCharacter15",
     .body = "<table><tr><td>1</td><td>Олена</td><td>7</td><td>A</td><td>B</td><td>C</td><td>D</td>"
             "<td>E</td><td>F</td><td>G</td></tr></table>",
     .lines = {">1   7       Олена"}},
    {.name = "ExtraFieldsDropped",
     .body =
         Page(Row("1", "Олена", "100") + "<tr><td>2</td><td>Петро</td><td>90</td><td>A</td></tr>"),
     .lines = {"1    100     Олена"}},
    {.name = "WideNumberAndScore",
     .body = Page(Row("12345", "Олена", "1234567") + Row("123456", "Петро", "12345678")),
     .lines = {"123451234567 Олена", "12345612345678 Петро"}},
    {.name = "SpacesAndUnderscores",
     .body = Page(Row("1 a", "Ab_cd ef", "19 5")),
     .lines = {"1_a  19_5    Ab cd ef"}},
    {.name = "TabInCellShiftsLaterRows",
     .body = Page(Row("1", "Олена\tКоваль", "100") + Row("2", "Петро", "90")),
     .lines = {"1    Коваль  Олена", "G    Петро   2"}},
    {.name = "LineBreakInCellShiftsLaterRows",
     .body = Page(Row("1", "Олена", "10\r\n0") + Row("2", "Петро", "90")),
     .lines = {"1    10      Олена", "G    Петро   2"}},
    {.name = "EmptyScore", .body = Page(Row("3", "Олена", "")), .lines = {"3            Олена"}},
    {.name = "MarkupAndReferencesKept",
     .body = Page(Row("5", "<a href=\"/p?id=5\">Шевченко&nbsp;Т.&#1030;</a>", "<b>150</b>")),
     .lines = {"5    <b>150</b> <a href=\"/p?id=5\">Шевченко&nbsp;Т.&#1030;</a>"}},
    {.name = "QuotedCellWithDelimiterAndBlanks",
     .body = Page(Row("4", "\"Бондар |\tОлена\"", "99")),
     .lines = {"4    99      Бондар |\tОлена"}},
    {.name = "QuotedCellWithDoubledQuotes",
     .body = Page(Row("6", "\"О\"\"Коннор Ш.\"", "98")),
     .lines = {"6    98      О\"Коннор Ш."}},
    {.name = "UnclosedQuoteSwallowsTheRest",
     .body =
         Page(Row("1", "Олена", "100").replace(Row("1", "Олена", "100").find("G</td>"), 1, "\"G") +
              Row("2", "Петро", "90")),
     .lines = {"1    100     Олена"}},
    {.name = "HighlightedCells",
     .body =
         Page("<tr><td>7</td><td style=\"background:#5f5\">Олена</td><td "
              "style=\"background:#5f5\">88</td><td>A</td><td>B</td><td>C</td><td>D</td><td>E</td>"
              "<td>F</td><td>G</td></tr>"),
     .lines = {"7    88      Олена"}},
};

class ListPageTest : public testing::TestWithParam<PageCase> {};

TEST_P(ListPageTest, GivesListLines) {
    // Both sides are in Windows-1251 here, so characters outside ASCII are compared as single
    // bytes.
    EXPECT_EQ(ParseListPage(W(GetParam().body)), WLines(GetParam().lines));
}

INSTANTIATE_TEST_SUITE_P(Pages, ListPageTest, testing::ValuesIn(kPageCases),
                         [](const testing::TestParamInfo<PageCase>& info) {
                             return std::string(info.param.name);
                         });

// Row 1 is complete and gives its line. Row 2 breaks off inside the name, after two of its ten
// fields, so it gives none, and row 3 lies behind the NUL.
TEST(ListPageNulTest, NulEndsTheTable) {
    std::string body =
        W(Page(Row("1", "Олена", "100") + Row("2", "Пе@тро", "90") + Row("3", "Ірина", "80")));
    // The NUL goes in last, because a string literal with a NUL inside would end there on its way
    // into a std::string. '@' is one byte in both encodings and occurs nowhere else in the page.
    body[body.find('@')] = '\0';
    EXPECT_EQ(ParseListPage(body), WLines({"1    100     Олена"}));
}

struct SplitCase {
    const char* name;
    // Raw bytes for SplitFields, with no conversion. Texts holding a NUL are built with an
    // explicit length, which must count the bytes behind the NUL too.
    std::string text;
    std::vector<std::string> fields;
};

// Bytes from \x01 up to the space are blanks; they end an unquoted run and vanish around a
// delimiter. A delimiter promises another field, so "a|" gives "a" and "", but when just blanks
// follow it the promise lapses and "a| \t\r\n" gives "a" alone. A quote counts at the start of a
// field: inside, delimiters and blanks are ordinary and "" stands for one quote, so "a""b""" reads
// as a"b". Characters right after the closing quote start a new field. A NUL ends the text even
// inside quotes.
const std::vector<SplitCase> kSplitCases = {
    {.name = "Plain", .text = "a|b|c", .fields = {"a", "b", "c"}},
    {.name = "Empty", .text = "", .fields = {}},
    {.name = "OnlyBlanks", .text = " \t\r\n", .fields = {}},
    {.name = "DelimiterAtTheEnd", .text = "a|", .fields = {"a", ""}},
    {.name = "DelimiterFollowedOnlyByBlanks", .text = "a| \t\r\n", .fields = {"a"}},
    {.name = "BeginsWithDelimiter", .text = "|a", .fields = {"", "a"}},
    {.name = "LoneDelimiter", .text = "|", .fields = {"", ""}},
    {.name = "TwoDelimiters", .text = "a||b", .fields = {"a", "", "b"}},
    {.name = "LeadingBlanksSkipped", .text = " \x01\x1f a|b", .fields = {"a", "b"}},
    {.name = "BlanksAroundDelimiter", .text = "a \t| \tb", .fields = {"a", "b"}},
    {.name = "BlankSplitsARun", .text = "a b\tc|d", .fields = {"a", "b", "c", "d"}},
    {.name = "HighBytesAreNotBlanks",
     .text = "\xC0\xA0\xFF|\x98",
     .fields = {"\xC0\xA0\xFF", "\x98"}},
    {.name = "QuoteInsideRunIsOrdinary", .text = "a\"b|c", .fields = {"a\"b", "c"}},
    {.name = "QuotedWithDelimiterAndBlanks", .text = "\"a| b\tc\"|d", .fields = {"a| b\tc", "d"}},
    {.name = "QuotedWithDoubledQuotes", .text = "\"a\"\"b\"\"\"|c", .fields = {"a\"b\"", "c"}},
    {.name = "EmptyQuoted", .text = "\"\"|x", .fields = {"", "x"}},
    {.name = "QuotedFollowedByCharacters", .text = "\"x\"y|z", .fields = {"x", "y", "z"}},
    {.name = "QuotedFollowedByBlankThenDelimiter", .text = "\"x\" |z", .fields = {"x", "z"}},
    {.name = "UnclosedQuoteRunsToTheEnd", .text = "a|\"b| c", .fields = {"a", "b| c"}},
    {.name = "UnclosedAfterDoubledQuote", .text = "\"ab\"\"", .fields = {"ab\""}},
    {.name = "QuotedDelimiterAtTheEnd", .text = "\"a\"|", .fields = {"a", ""}},
    {.name = "NulEndsTheText", .text = std::string("a|b\0|c", 6), .fields = {"a", "b"}},
    {.name = "NulRightAfterDelimiter", .text = std::string("a|\0b", 4), .fields = {"a", ""}},
    {.name = "NulInsideQuotes", .text = std::string("\"a\0b\"|c", 7), .fields = {"a"}},
};

class SplitFieldsTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitFieldsTest, Splits) {
    EXPECT_EQ(SplitFields(GetParam().text), GetParam().fields);
}

INSTANTIATE_TEST_SUITE_P(Texts, SplitFieldsTest, testing::ValuesIn(kSplitCases),
                         [](const testing::TestParamInfo<SplitCase>& info) {
                             return std::string(info.param.name);
                         });

// Random pages, large enough that the parser takes them in many pieces, are held against the
// plain reading of the rules on the whole text.
const std::vector<std::string> kMarkupTokens = {
    "<tr><td>",   "</td><td>", "</td><td style=\"background:#5f5\">",
    "</td></tr>", "</td",      "<td>",
    "<tr>",       "</tr>",     "<",
    "</",         "\"",        "\"\"",
    "|",          " ",         "\t",
    "\r\n",       "_",         "a",
    "\xC6\xE0",   "12",        "195.5",
    "</table",    "<tbody>",   "\x01",
    "td>",        "style=\""};
// Without mark-up the pieces the field split sees end at predictable places, so quotes,
// delimiters and blanks fall on their borders.
const std::vector<std::string> kFieldTokens = {"\"", "\"\"", "\"\"\"", "|",    "||",   " ",
                                               "\t", "\r\n", "a",      "\xC6", "\x01", "_"};

// Pages dense in the given pieces, long enough to be cut into pieces many times.
std::string RandomPage(std::mt19937& rng, std::size_t size, bool withNul,
                       const std::vector<std::string>& tokens = kMarkupTokens) {
    // Both bounds are inclusive, hence the minus one; the token list must not be empty, or the
    // bound would wrap round.
    std::uniform_int_distribution<std::size_t> pick(0, tokens.size() - 1);
    // Gives the parser its table start, whatever tokens follow.
    std::string page = "<p><tbody><tr><td>";
    while (page.size() < size) {
        page += tokens[pick(rng)];
    }
    if (withNul) {
        // Overwrites one byte at three quarters of the length, so the page keeps its size and
        // there is text left behind the NUL that must not be read.
        page[page.size() * 3 / 4] = '\0';
    }
    // The one full table end on the page: no token begins with '>', so the token "</table" is not
    // completed by the one after it.
    return page + "</table>";
}

TEST(ListPageReferenceTest, QuotesAndDelimitersAcrossPieces) {
    std::mt19937 rng(5);
    for (int round = 0; round < 40; ++round) {
        // The generator runs on from round to round, so a failing round is replayed by repeating
        // the loop from the seed, not by starting at that round.
        SCOPED_TRACE(round);
        // The lengths grow from 66000 to 67443 in steps of 37, so the end of the page falls at a
        // different offset in each round.
        const std::string page = RandomPage(rng, 66000 + 37 * round, false, kFieldTokens);
        ASSERT_EQ(ParseListPage(page), ReferenceListPage(page));
    }
}

TEST(ListPageReferenceTest, LargeRandomPagesMatchThePlainRules) {
    std::mt19937 rng(20100701);
    for (int round = 0; round < 24; ++round) {
        SCOPED_TRACE(round);
        // Rounds 5, 11, 17 and 23 carry a NUL; the others run to the closing table end.
        const std::string page = RandomPage(rng, 70000 + 1000 * round, round % 6 == 5);
        const std::vector<std::string> expected = ReferenceListPage(page);
        ASSERT_EQ(ParseListPage(page), expected);
        // Two empty lists would be equal as well, so a page without a NUL must give more than ten
        // lines for the comparison to mean something.
        if (round % 6 != 5) {
            ASSERT_GT(expected.size(), 10u);
        }
    }
}

TEST(ListPageReferenceTest, RandomTextsSplitAsThePlainRules) {
    std::mt19937 rng(1251);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        std::string text = RandomPage(rng, static_cast<std::size_t>(round) * 7, round % 10 == 9);
        // Offsets 4 to 8 fall inside "<tbody>" of the opening "<p><tbody><tr><td>". Even round 0,
        // which adds no token, has 26 characters, so the cut stays in range.
        text = text.substr(4 + round % 5);  // start inside the opening pieces
        ASSERT_EQ(SplitFields(text), ReferenceSplit(text));
    }
}

TEST(ListPageReferenceTest, RealisticRowsAcrossPieces) {
    // Rows of a real shape, enough of them to cross the parser's pieces at many places.
    std::string rows;
    std::vector<std::string> expected;
    for (int r = 1; r <= 3000; ++r) {
        const std::string number = std::to_string(r);
        // Row 1 scores 100 + 1 and ".1", that is 101.1; row 3000 scores 100 + 0 and ".0", that is
        // 100.0.
        const std::string score = std::to_string(100 + r % 100) + "." + std::to_string(r % 10);
        // Already Windows-1251 bytes, so W is not used. The underscore before the x comes back as
        // a space in the pane line.
        const std::string name = "\xCA\xEE\xE2\xE0\xEB\xFC " + std::to_string(r) + "_x";
        rows += "<tr><td>" + number + "</td><td>" + name +
                (r % 3 == 0 ? "</td><td style=\"background:#5f5\">" : "</td><td>") + score +
                "</td><td>A</td><td>B</td><td>C</td><td>D</td><td>E</td><td>F</td><td>G</td>"
                "</tr>\r\n";
    }
    const std::string page = "<table><thead></thead><tbody>" + rows + "</tbody></table>";
    const std::vector<std::string> lines = ParseListPage(page);
    // Must hold before the fixed indexes 0 and 2999 are used below.
    ASSERT_EQ(lines.size(), 3000u);
    EXPECT_EQ(lines[0], "1    101.1   \xCA\xEE\xE2\xE0\xEB\xFC 1 x");
    EXPECT_EQ(lines[2999], "3000 100.0   \xCA\xEE\xE2\xE0\xEB\xFC 3000 x");
    EXPECT_EQ(lines, ReferenceListPage(page));
}

}  // namespace
}  // namespace vr
