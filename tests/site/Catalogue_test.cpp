/*
 * Checks how catalogue pages in HTML are turned into entries with an address, a title and two
 * numbers, and how a page is fetched before it is parsed. Small builders assemble pages in UTF-8,
 * and the table-driven test converts page and expectations to Windows-1251 before comparing. A
 * failed number conversion ends the parse with an exception but leaves the entries read so far, so
 * the cases check the error and the partial result together. The separate tests cover the page
 * encoding, entries that are not empty beforehand, and the order of fetching and parsing.
 */
#include "site/Catalogue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/ListLines.h"
#include "text/IntConvert.h"

namespace vr {
namespace {

using test::W;

// Has no trailing slash. An entry's address is this root, then "/2010", then the link without its
// leading dot, so "./p101.html" ends in "/2010/p101.html".
const std::string kRoot = "http://abit.example";

// One expected entry. A number that could not be converted, or was not reached because an earlier
// one failed, is expected as 0.
struct Entry {
    std::string url;    // UTF-8
    std::string title;  // UTF-8
    std::int32_t total;
    std::int32_t budget;
};

// The expected count is not stored, because it must equal entries.size(). That holds for failing
// pages too: the row whose number fails is already counted and has its address and title.
struct CatalogueCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* name;
    std::string page;   // UTF-8, converted to Windows-1251 for the parse
    std::string error;  // expected message, empty when the parse succeeds
    std::vector<Entry> entries;
};

// The second cell is the total and the third the budget. The value of the fourth cell, 16, appears
// in no expected entry.
const std::string kRow1 =
    "<tr><td><a href=\"./p101.html\">Прикладна математика</a><br>Факультет: "
    "Фізико-математичний</td><td>120</td><td>45</td><td>16</td></tr>";

// This row has no faculty marker, so the whole cell, closing link tag included, ends up in
// brackets after a blank: " (Історія</a>)".
std::string Row2(const std::string& budget) {
    return "<tr><td><a href=\"./p102.html\">Історія</a></td><td>60</td><td>" + budget +
           "</td><td>3</td></tr>";
}

// The header row stands before the table body and must not produce an entry. Passing "-" as the
// second budget makes the parse fail in the last row, after the first has been read in full.
std::string WorkedPage(const std::string& budget2) {
    return "<html><table><thead><tr><th>#</th></tr></thead><tbody>\r\n  " + kRow1 + "\r\n  " +
           Row2(budget2) + "\r\n  </tbody></table></html>";
}

// A row with the given link, name cell and number cells.
std::string Row(const std::string& link, const std::string& name, const std::string& total,
                const std::string& budget) {
    // The closing link tag is left out, so a name that needs the faculty marker must bring it
    // along. The final cell matters although its value is not read: the budget runs up to the next
    // "</td><td>", and without that cell it would run on into the following row, as
    // ThreeCellsBeforeNextRow shows.
    return "<tr><td><a href=\"." + link + "\">" + name + "</td><td>" + total + "</td><td>" +
           budget + "</td><td>0</td></tr>\n";
}

// The paragraph in front keeps the table body from starting at the very beginning of the page.
std::string Table(const std::string& rows) {
    return "<p>x</p><tbody>\n" + rows + "</tbody>";
}

// The name "N" carries no marker, so the number cases all expect the title " (N)".
std::string NumberPage(const std::string& total, const std::string& budget) {
    return Table(Row("/n.html", "N", total, budget));
}

// The normal form of a title: the text before the marker, then the faculty in brackets. Like the
// table below, it uses constants defined above it, and the order must stay so, since they are
// initialised in order of definition.
const Entry kEntry0{.url = kRoot + "/2010/p101.html",
                    .title = "Прикладна математика (Фізико-математичний)",
                    .total = 120,
                    .budget = 45};

// Several expectations follow from plain text searches. An address ends at the first quote
// followed by ">", so a further attribute becomes part of it. For a title, " (" goes in before the
// first full marker, then the first marker now present is removed: in
// "А</a><br>Факультет:</a><br>Факультет: Б" the inserted blank completes the earlier, cut-off
// marker, which leaves "А(</a><br>Факультет: Б)". Numbers may have leading blanks, a sign or a hex
// prefix, so "$1F" gives 31, but a trailing blank is an error.
const std::vector<CatalogueCase> kCases = {
    {.name = "WorkedExample",
     .page = WorkedPage("25"),
     .error = "",
     .entries = {kEntry0,
                 {.url = kRoot + "/2010/p102.html",
                  .title = " (Історія</a>)",
                  .total = 60,
                  .budget = 25}}},
    {.name = "WorkedExampleBudgetError",
     .page = WorkedPage("-"),
     .error = "'-' is not a valid integer value",
     .entries =
         {kEntry0,
          {.url = kRoot + "/2010/p102.html", .title = " (Історія</a>)", .total = 60, .budget = 0}}},
    {.name = "LinkWithFurtherAttribute",
     .page = Table("<tr><td><a href=\"./p7.html\" title=\"Сторінка\">Хімія</a><br>Факультет: "
                   "Хімічний</td><td>10</td><td>4</td><td>1</td></tr>"),
     .error = "",
     .entries = {{.url = kRoot + "/2010/p7.html\" title=\"Сторінка",
                  .title = "Хімія (Хімічний)",
                  .total = 10,
                  .budget = 4}}},
    {.name = "MarkerTwice",
     .page = Table(
         Row("/m.html", "Фізика</a><br>Факультет: Фізичний</a><br>Факультет: Другий", "5", "2")),
     .error = "",
     .entries = {{.url = kRoot + "/2010/m.html",
                  .title = "Фізика (Фізичний</a><br>Факультет: Другий)",
                  .total = 5,
                  .budget = 2}}},
    {.name = "MarkerCompletedByInsertedBlank",
     .page = Table(Row("/m.html", "А</a><br>Факультет:</a><br>Факультет: Б", "5", "2")),
     .error = "",
     .entries = {{.url = kRoot + "/2010/m.html",
                  .title = "А(</a><br>Факультет: Б)",
                  .total = 5,
                  .budget = 2}}},
    {.name = "LeadingBlankInNumber",
     .page = NumberPage(" 120", "7"),
     .error = "",
     .entries = {{.url = kRoot + "/2010/n.html", .title = " (N)", .total = 120, .budget = 7}}},
    {.name = "MinusFive",
     .page = NumberPage("-5", "+8"),
     .error = "",
     .entries = {{.url = kRoot + "/2010/n.html", .title = " (N)", .total = -5, .budget = 8}}},
    {.name = "DollarHex",
     .page = NumberPage("$1F", "0x10"),
     .error = "",
     .entries = {{.url = kRoot + "/2010/n.html", .title = " (N)", .total = 31, .budget = 16}}},
    {.name = "Int32Limits",
     .page = NumberPage("2147483647", "-2147483648"),
     .error = "",
     .entries = {{.url = kRoot + "/2010/n.html",
                  .title = " (N)",
                  .total = 2147483647,
                  .budget = -2147483647 - 1}}},
    {.name = "TrailingBlankInTotal",
     .page = NumberPage("120 ", "7"),
     .error = "'120 ' is not a valid integer value",
     .entries = {{.url = kRoot + "/2010/n.html", .title = " (N)", .total = 0, .budget = 0}}},
    {.name = "EmptyTotal",
     .page = NumberPage("", "7"),
     .error = "'' is not a valid integer value",
     .entries = {{.url = kRoot + "/2010/n.html", .title = " (N)", .total = 0, .budget = 0}}},
    {.name = "LoneMinusTotal",
     .page = NumberPage("-", "7"),
     .error = "'-' is not a valid integer value",
     .entries = {{.url = kRoot + "/2010/n.html", .title = " (N)", .total = 0, .budget = 0}}},
    {.name = "TotalTooLarge",
     .page = NumberPage("2147483648", "7"),
     .error = "'2147483648' is not a valid integer value",
     .entries = {{.url = kRoot + "/2010/n.html", .title = " (N)", .total = 0, .budget = 0}}},
    {.name = "CyrillicBudgetQuotedAsUtf8",
     .page = NumberPage("3", "сто"),
     .error = "'сто' is not a valid integer value",
     .entries = {{.url = kRoot + "/2010/n.html", .title = " (N)", .total = 3, .budget = 0}}},
    {.name = "NoTableEnd", .page = "<tbody>\n" + kRow1 + "\n</table>", .error = "", .entries = {}},
    {.name = "NoTableStartButTableEnd",
     .page = "<table>\n" + kRow1 + "\n</tbody>\n" + Row("/after.html", "Після", "1", "1"),
     .error = "",
     .entries = {kEntry0}},
    {.name = "NotACatalogue",
     .page = "<html><body>Сторінку не знайдено</body></html>",
     .error = "",
     .entries = {}},
    {.name = "EqualTitles",
     .page = Table(Row("/a.html", "Право</a><br>Факультет: Юридичний", "30", "10") +
                   Row("/b.html", "Право</a><br>Факультет: Юридичний", "20", "5")),
     .error = "",
     .entries =
         {{.url = kRoot + "/2010/a.html", .title = "Право (Юридичний)", .total = 30, .budget = 10},
          {.url = kRoot + "/2010/b.html", .title = "Право (Юридичний)", .total = 20, .budget = 5}}},
    {.name = "ThreeCellsBeforeNextRow",
     .page = Table("<tr><td><a href=\"./a.html\">Мова</td><td>30</td><td>10</td></tr>\n" +
                   Row("/b.html", "Біологія", "20", "5")),
     .error = "'10</td></tr>\n<tr><td><a href=\"./b.html\">Біологія' is not a valid integer value",
     .entries = {{.url = kRoot + "/2010/a.html", .title = " (Мова)", .total = 30, .budget = 0}}},
    {.name = "ThreeCellsInLastRow",
     .page = Table(Row("/a.html", "Мова", "30", "10") +
                   "<tr><td><a href=\"./b.html\">Біологія</td><td>20</td><td>5</td></tr>\n"),
     .error = "'' is not a valid integer value",
     .entries =
         {{.url = kRoot + "/2010/a.html", .title = " (Мова)", .total = 30, .budget = 10},
          {.url = kRoot + "/2010/b.html", .title = " (Біологія)", .total = 20, .budget = 0}}},
    // The broken row's searches start over from the table's beginning; the walk must stop
    // there instead of reading the rows again without end.
    {.name = "RowStartWithoutLinkEnd",
     .page = "<tbody><tr><td><a href=\"./a.html\">А</a></td><td>1</td><td>2</td><td>3</td></tr>"
             "<tr><td><a href=\".broken</td><td>4</td><td>5</td><td>6</td></tr></tbody>",
     .error = "",
     .entries = {{.url = kRoot + "/2010/a.html", .title = " (А</a>)", .total = 1, .budget = 2},
                 {.url = kRoot + "/2010",
                  .title = " (tbody><tr><td><a href=\"./a.html\">А</a>)",
                  .total = 1,
                  .budget = 2}}},
    {.name = "RowWithoutAnySeparatorAfterIt",
     .page = "<tbody><tr><td><a href=\"./a.html\">А</a></td><td>1</td><td>2</td><td>3</td></tr>"
             "<tr><td><a href=\"./b.html\">Б</a></tbody>",
     .error = "'tr><td><a href=\"./a.html\">А</a>' is not a valid integer value",
     .entries = {{.url = kRoot + "/2010/a.html", .title = " (А</a>)", .total = 1, .budget = 2},
                 {.url = kRoot + "/2010/b.html", .title = " ()", .total = 0, .budget = 0}}},
    {.name = "RowStartAtTheVeryEnd",
     .page = "<tbody><tr><td><a href=\".</tbody>",
     .error = "'' is not a valid integer value",
     .entries = {{.url = kRoot + "/2010", .title = " ()", .total = 0, .budget = 0}}},
    {.name = "LineBreaksInFirstCell",
     .page = Table(
         Row("/l.html", "Інженерія\r\nпрограмного\nзабезпечення</a><br>Факультет: ІТ", "9", "3")),
     .error = "",
     .entries = {{.url = kRoot + "/2010/l.html",
                  .title = "Інженерія\r\nпрограмного\nзабезпечення (ІТ)",
                  .total = 9,
                  .budget = 3}}},
};

class CatalogueTest : public testing::TestWithParam<CatalogueCase> {};

TEST_P(CatalogueTest, ReadsEntries) {
    const CatalogueCase& c = GetParam();
    // No case expects -1, so a parse that never sets the count fails the test.
    std::int32_t count = -1;
    TSource entries;
    std::string error;
    // Only the conversion error is caught; any other exception fails the test. The checks below
    // run in either case, because the entries must hold the partial result after a throw.
    try {
        ParseCatalogue(W(c.page), kRoot, count, entries);
    } catch (const ConvertError& e) {
        error = e.what();
    }
    // Compared without conversion: the message is UTF-8 even where it quotes text from a
    // Windows-1251 page, as with 'сто'.
    EXPECT_EQ(error, c.error);
    ASSERT_EQ(count, static_cast<std::int32_t>(c.entries.size()));
    // Must stop the test on a mismatch, since the loop indexes both lists with the same i.
    ASSERT_EQ(entries.size(), c.entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].Url, W(c.entries[i].url));
        EXPECT_EQ(entries[i].Title, W(c.entries[i].title));
        EXPECT_EQ(entries[i].Total, c.entries[i].total);
        EXPECT_EQ(entries[i].Budget, c.entries[i].budget);
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, CatalogueTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<CatalogueCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(ParseCatalogueTest, FacultyMarkerIsMatchedInWindows1251) {
    // The marker is 19 single-byte characters; a UTF-8 page does not contain it.
    std::int32_t count = 0;
    TSource entries;
    // The page is passed without conversion, so the marker is not found and the whole cell lands
    // in the brackets.
    ParseCatalogue(Table(Row("/u.html", "Назва</a><br>Факультет: Ф", "1", "1")), kRoot, count,
                   entries);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(entries[0].Title, " (Назва</a><br>Факультет: Ф)");
}

TEST(ParseCatalogueTest, RowsSetTheLengthOfEntriesGivenNonEmpty) {
    // Three old entries with non-zero numbers show that one row cuts the list down to one and that
    // the unread budget becomes 0 instead of keeping 7.
    TSource entries(3, TSourceSingle{.Url = "old", .Title = "old", .Total = 7, .Budget = 7});
    std::int32_t count = 0;
    EXPECT_THROW(ParseCatalogue(NumberPage("12", "x"), kRoot, count, entries), ConvertError);
    EXPECT_EQ(count, 1);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Url, kRoot + "/2010/n.html");
    EXPECT_EQ(entries[0].Title, " (N)");
    EXPECT_EQ(entries[0].Total, 12);
    EXPECT_EQ(entries[0].Budget, 0);

    // Without any row the entries are left alone; the count says there are none.
    ParseCatalogue("<tbody></tbody>", kRoot, count, entries);
    // Code that reuses the list must therefore go by the count, not by the list's size.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(entries.size(), 1u);
}

TEST(LoadSourcesTest, FetchesTheAddressAndParses) {
    std::vector<std::string> asked;
    // Records each address asked for and returns the page in Windows-1251, as the parser expects
    // it.
    const PageSource fetch = [&](const std::string& address) {
        asked.push_back(address);
        return W(WorkedPage("25"));
    };
    std::int32_t count = 0;
    TSource entries;
    LoadSources(count, entries, kRoot + "/2010/i2010i134.html", kRoot, fetch);
    // Comparing the whole list also shows that the page is fetched exactly once, with the address
    // unchanged.
    EXPECT_EQ(asked, std::vector<std::string>{kRoot + "/2010/i2010i134.html"});
    ASSERT_EQ(count, 2);
    EXPECT_EQ(entries[1].Url, kRoot + "/2010/p102.html");
    EXPECT_EQ(entries[1].Budget, 25);
}

TEST(LoadSourcesTest, FailedFetchTouchesNothing) {
    // The return type has to be spelled out: the body only throws, so it would otherwise be
    // deduced as void.
    const PageSource fetch = [](const std::string&) -> std::string {
        throw std::runtime_error("no page");
    };
    std::int32_t count = 5;
    TSource entries(1, TSourceSingle{.Url = "u", .Title = "t", .Total = 1, .Budget = 2});
    // The fetch has to come before anything is written to the outputs. The count of 5 deliberately
    // differs from the single entry, so adjusting either to the other would show.
    EXPECT_THROW(LoadSources(count, entries, kRoot + "/x", kRoot, fetch), std::runtime_error);
    EXPECT_EQ(count, 5);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].Url, "u");
    EXPECT_EQ(entries[0].Title, "t");
}

}  // namespace
}  // namespace vr
