/*
 * Drives a session through its commands and checks the panes, the selector rows, the fetched
 * addresses and the events its view hears. Start-up reads the catalogue, fills both rows and
 * preselects an entry in each; the other commands then work on that state. A list reaches its pane
 * from a title, an address or a file, and matching compares the two list panes and writes three
 * result files. The fixture serves canned pages, logs each request and starts tests from panes
 * with known lines, so a test can tell what a command emptied, replaced or left alone. Several
 * tests fix what is already done when a command fails.
 */
#include "session/Session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "support/MessageOf.h"
#include "support/SitePages.h"
#include "support/TempFolder.h"
#include "text/Cp1251.h"
#include "text/FileIO.h"
#include "text/IntConvert.h"

namespace vr {
namespace {

namespace fs = std::filesystem;
using test::FakePages;
using test::MessageOf;
using test::PaneLines;
using test::W;

using test::ReadFile;

// What the view hears, in order.
class RecordedView : public SessionView {
  public:
    void ItemsFilled(Side side) override { events.push_back("items " + Name(side)); }
    void ItemSelected(Side side, int index) override {
        events.push_back("select " + Name(side) + " " + std::to_string(index));
    }
    void PlacesShown(Side side) override { events.push_back("places " + Name(side)); }
    void ListLoaded(Side side, const ListOrigin& origin) override {
        // Indexed by the value of the kind, so the order must follow the enumerators of
        // ListOrigin::Kind.
        static const char* const kKinds[] = {"specialty", "address", "file"};
        // A file's name is used as it stands, while titles and addresses are converted from
        // CP1251, so that expected events can be written in plain UTF-8.
        const std::string name =
            origin.kind == ListOrigin::Kind::File ? origin.name : Cp1251ToUtf8(origin.name);
        events.push_back("loaded " + Name(side) + " " + kKinds[static_cast<int>(origin.kind)] +
                         " " + name);
    }

    std::vector<std::string> events;

  private:
    static std::string Name(Side side) { return side == Side::First ? "1" : "2"; }
};

// Turns the places a row shows into a pair that can be compared and printed, or into nothing when
// the row shows none. These are the row's labels; Session::ListPlaces answers for the loaded list
// and can differ.
std::optional<std::pair<int, int>> PlacesOf(const Session& session, Side side) {
    const std::optional<Places>& places = session.Row(side).places;
    if (!places) {
        return std::nullopt;
    }
    return std::pair{places->total, places->budget};
}

class SessionTest : public ::testing::Test {
  protected:
    SessionTest() : session(test::kRoot, pages.Source()) { session.SetView(&view); }

    // Start-up on a catalogue of `rows`; the fetch log and the view's events start afresh.
    void StartWith(const std::vector<test::CatalogueRow>& rows) {
        pages.pages[test::kCatalogueAddress] = test::CataloguePage(rows);
        session.StartUp();
        // Cleared after start-up, so that a test sees only the requests and events of its own
        // commands.
        pages.requests.clear();
        view.events.clear();
    }
    // Puts a different line in each pane, so that a later comparison shows which panes were
    // emptied, replaced or kept.
    void FillAll() {
        session.Panes().list1.Append("old 1");
        session.Panes().list2.Append("old 2");
        session.Panes().both.Append("old 3");
        session.Panes().onlyFirst.Append("old 4");
        session.Panes().onlySecond.Append("old 5");
    }
    // The order of the panes here must match that of kOld and of the expected lines in the cases
    // below.
    std::vector<std::vector<std::string>> AllLines() const {
        const PaneSet& p = session.Panes();
        return {PaneLines(p.list1), PaneLines(p.list2), PaneLines(p.both), PaneLines(p.onlyFirst),
                PaneLines(p.onlySecond)};
    }

    // The session's constructor uses the page source and then the address of the view, so both are
    // declared before it.
    FakePages pages;
    RecordedView view;
    Session session;
};

using Rows = std::vector<std::vector<std::string>>;
const Rows kOld = {{"old 1"}, {"old 2"}, {"old 3"}, {"old 4"}, {"old 5"}};

// --- start-up ---

TEST_F(SessionTest, StartUpFillsBothRowsAndPreselectsTheThirtySecondAndThirtyFirstTitles) {
    FillAll();
    pages.pages[test::kCatalogueAddress] = test::CataloguePage(test::NumberedRows(40));
    session.StartUp();

    // Preselecting an entry fetches nothing but the catalogue: the rows show their titles and
    // places while the list panes stay empty.
    EXPECT_EQ(pages.requests, std::vector<std::string>{"http://site.test/2010/i2010i134.html"});
    // Five empty panes: the old lines are gone and no new ones have come.
    EXPECT_EQ(AllLines(), Rows(5));
    EXPECT_EQ(session.SourceCount(), 40);
    EXPECT_EQ(session.Row(Side::First).items.size(), 40u);
    EXPECT_EQ(session.Row(Side::Second).items, session.Row(Side::First).items);
    EXPECT_EQ(session.Row(Side::First).text, W("Спеціальність 31 (Факультет 31)"));
    EXPECT_EQ(session.Row(Side::Second).text, W("Спеціальність 30 (Факультет 30)"));
    // Indexes count from 0, so the thirty-second title is number 31, with 100 + 31 places and 10 +
    // 31 in the budget.
    EXPECT_EQ(PlacesOf(session, Side::First), std::pair(131, 41));
    EXPECT_EQ(PlacesOf(session, Side::Second), std::pair(130, 40));
    // Both rows are filled before either selection is made, and the places follow after both
    // selections.
    EXPECT_EQ(view.events, (std::vector<std::string>{"items 1", "items 2", "select 1 31",
                                                     "select 2 30", "places 1", "places 2"}));
}

TEST_F(SessionTest, EntriesAreTheValidCatalogueRowsOnly) {
    pages.pages[test::kCatalogueAddress] = test::CataloguePage(test::NumberedRows(3));
    session.StartUp();
    ASSERT_EQ(session.Entries().size(), 3u);
    EXPECT_EQ(session.Entries()[2].Title, W("Спеціальність 2 (Факультет 2)"));

    // A catalogue without rows counts none but keeps the earlier table.
    pages.pages[test::kCatalogueAddress] = test::CataloguePage({});
    session.StartUp();
    EXPECT_EQ(session.SourceCount(), 0);
    // Sources still holds the three earlier rows although the count is 0, so its size does not
    // tell how many entries are valid; Entries and SourceCount do.
    EXPECT_EQ(session.Sources().size(), 3u);
    EXPECT_TRUE(session.Entries().empty());
}

TEST_F(SessionTest, StartUpWithShortCataloguesLeavesRowsWithoutTheirItem) {
    struct ShortCase {
        int entries;
        const char* text1;
        const char* text2;
        std::vector<std::string> events;
    };
    // The two edges: 32 entries are the fewest that have an index 31, and 31 the fewest that have
    // an index 30. A row without its entry keeps an empty text and causes neither a select nor a
    // places event.
    const ShortCase cases[] = {
        {.entries = 32,
         .text1 = "Спеціальність 31 (Факультет 31)",
         .text2 = "Спеціальність 30 (Факультет 30)",
         .events = {"items 1", "items 2", "select 1 31", "select 2 30", "places 1", "places 2"}},
        {.entries = 31,
         .text1 = "",
         .text2 = "Спеціальність 30 (Факультет 30)",
         .events = {"items 1", "items 2", "select 2 30", "places 2"}},
        {.entries = 0, .text1 = "", .text2 = "", .events = {"items 1", "items 2"}},
    };
    for (const ShortCase& c : cases) {
        SCOPED_TRACE(c.entries);
        RecordedView fresh;
        // A new session for each case, so that no text or places are left over from the case
        // before.
        Session other(test::kRoot, pages.Source());
        other.SetView(&fresh);
        pages.pages[test::kCatalogueAddress] = test::CataloguePage(test::NumberedRows(c.entries));
        other.StartUp();
        EXPECT_EQ(other.Row(Side::First).text, W(c.text1));
        EXPECT_EQ(other.Row(Side::Second).text, W(c.text2));
        EXPECT_EQ(other.Row(Side::First).places.has_value(), c.entries >= 32);
        EXPECT_EQ(other.Row(Side::Second).places.has_value(), c.entries >= 31);
        EXPECT_EQ(fresh.events, c.events);
    }
}

TEST_F(SessionTest, StartUpWithTitlesEqualButForCaseShowsTheEarlierEntrysPlaces) {
    std::vector<test::CatalogueRow> rows = test::NumberedRows(40);
    rows[5] = {"Історія", "Історичний", "60", "25"};
    // Differs from row 5 only in letter case, and sits at index 31, where the first row's
    // preselection falls.
    rows[31] = {"ІСТОРІЯ", "історичний", "90", "33"};
    StartWith(rows);
    EXPECT_EQ(session.Row(Side::First).text, W("ІСТОРІЯ (історичний)"));
    // The entry is looked up by the row's text, and the search stops at the first title equal but
    // for case. So the row shows title 31 but has entry 5, with 60 and 25 places instead of 90 and
    // 33.
    EXPECT_EQ(session.EntryIndex(Side::First), 5);
    EXPECT_EQ(PlacesOf(session, Side::First), std::pair(60, 25));
}

TEST_F(SessionTest, StartUpFailuresEndItWithWhatWasDone) {
    struct FailureCase {
        const char* what;
        bool cataloguePresent;
        const char* message;
    };
    const FailureCase cases[] = {
        {.what = "a number error",
         .cataloguePresent = true,
         .message = "'-' is not a valid integer value"},
        {.what = "a failed fetch",
         .cataloguePresent = false,
         .message = "Cannot load page \"http://site.test/2010/i2010i134.html\": connection "
                    "refused"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        FakePages site;
        if (c.cataloguePresent) {
            std::vector<test::CatalogueRow> rows = test::NumberedRows(40);
            // One budget that is no number makes the whole start-up fail, although the other 39
            // rows are good.
            rows[1].budget = "-";
            site.pages[test::kCatalogueAddress] = test::CataloguePage(rows);
        }
        RecordedView fresh;
        Session other(test::kRoot, site.Source());
        other.SetView(&fresh);
        other.Panes().both.Append("old");
        EXPECT_EQ(MessageOf<std::runtime_error>([&] { other.StartUp(); }), c.message);
        // The panes are emptied before the fetch, so the old line is lost even when nothing can be
        // loaded. The rows are filled only after the whole catalogue has been read, which is why
        // they stay empty and the view hears nothing.
        EXPECT_EQ(other.Panes().both.LineCount(), 0u);  // emptied first
        EXPECT_TRUE(other.Row(Side::First).items.empty());
        EXPECT_TRUE(other.Row(Side::Second).text.empty());
        EXPECT_TRUE(fresh.events.empty());
    }
}

TEST_F(SessionTest, ClearEmptiesAllPanesAndKeepsTheRows) {
    StartWith(test::NumberedRows(40));
    FillAll();
    session.ClearPanes();
    EXPECT_EQ(AllLines(), Rows(5));
    EXPECT_EQ(session.Row(Side::First).text, W("Спеціальність 31 (Факультет 31)"));
    EXPECT_EQ(PlacesOf(session, Side::Second), std::pair(130, 40));
    // Clearing is not announced to the view.
    EXPECT_TRUE(view.events.empty());
}

// --- the selectors' events ---

struct EventCase {
    const char* what;
    bool enter;  // the key-press event with Enter, else the change event
    Side side;
    const char* text;
    std::vector<std::string> requests;
    Rows lines;  // all five panes afterwards
    std::optional<std::pair<int, int>> places1, places2;
    std::vector<std::string> events;  // what the view heard
};

TEST_F(SessionTest, SelectorEvents) {
    pages.pages["http://site.test/2010/p4.html"] =
        test::ListPage({{"1", "Коваль Ірина Петрівна", "195.5"}, {"2", "Лис Олег", "190"}});
    pages.pages["http://site.test/2010/p31.html"] = test::ListPage({{"1", "Бондар Олена", "201"}});
    pages.pages["http://other.test/list.html"] = test::ListPage({{"7", "Мельник Андрій", "187"}});
    const std::vector<std::string> kList4 = {W("1    195.5   Коваль Ірина Петрівна"),
                                             W("2    190     Лис Олег")};
    // The starting places are 131 and 41 in the first row, 130 and 40 in the second, from the
    // preselected titles. A case that names other figures has therefore changed them, and only in
    // the row it acts on.
    const EventCase cases[] = {
        {.what = "a change to a title loads it, shows its places and empties the result panes",
         .enter = false,
         .side = Side::Second,
         .text = "Спеціальність 4 (Факультет 4)",
         .requests = {"http://site.test/2010/p4.html"},
         .lines = {{"old 1"}, kList4, {}, {}, {}},
         .places1 = std::pair(131, 41),
         .places2 = std::pair(104, 14),
         .events = {"places 2", "loaded 2 specialty Спеціальність 4 (Факультет 4)"}},
        {.what = "a change finds the title whatever its letter case",
         .enter = false,
         .side = Side::First,
         .text = "спеціальність 4 (ФАКУЛЬТЕТ 4)",
         .requests = {"http://site.test/2010/p4.html"},
         .lines = {kList4, {"old 2"}, {}, {}, {}},
         .places1 = std::pair(104, 14),
         .places2 = std::pair(130, 40),
         .events = {"places 1", "loaded 1 specialty Спеціальність 4 (Факультет 4)"}},
        {.what = "a change to a text that is no title empties the result panes only",
         .enter = false,
         .side = Side::First,
         .text = "Спеціальність 31 (Факульт",
         .requests = {},
         .lines = {{"old 1"}, {"old 2"}, {}, {}, {}},
         .places1 = std::pair(131, 41),
         .places2 = std::pair(130, 40),
         .events = {}},
        {.what = "Enter on a title loads it again and keeps the result panes",
         .enter = true,
         .side = Side::First,
         .text = "Спеціальність 31 (Факультет 31)",
         .requests = {"http://site.test/2010/p31.html"},
         .lines = {{W("1    201     Бондар Олена")}, {"old 2"}, {"old 3"}, {"old 4"}, {"old 5"}},
         .places1 = std::pair(131, 41),
         .places2 = std::pair(130, 40),
         .events = {"places 1", "loaded 1 specialty Спеціальність 31 (Факультет 31)"}},
        {.what = "Enter on a text that is no title loads that address and keeps the places",
         .enter = true,
         .side = Side::First,
         .text = "http://other.test/list.html",
         .requests = {"http://other.test/list.html"},
         .lines = {{W("7    187     Мельник Андрій")}, {"old 2"}, {"old 3"}, {"old 4"}, {"old 5"}},
         .places1 = std::pair(131, 41),
         .places2 = std::pair(130, 40),
         .events = {"loaded 1 address http://other.test/list.html"}},
    };
    for (const EventCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Start-up, the fresh logs and the marked panes give each case the same starting state, so
        // the cases do not depend on their order.
        session.ClearPanes();
        StartWith(test::NumberedRows(40));
        FillAll();
        if (c.enter) {
            // Code 13 is the carriage return that Enter sends.
            session.ChooserKeyPress(c.side, 13, W(c.text));
        } else {
            session.ChooserChanged(c.side, W(c.text));
        }
        EXPECT_EQ(pages.requests, c.requests);
        EXPECT_EQ(AllLines(), c.lines);
        // The row keeps the text just as typed, even if its case differs from the catalogue's; the
        // loaded event carries the catalogue's spelling.
        EXPECT_EQ(session.Row(c.side).text, W(c.text));
        EXPECT_EQ(PlacesOf(session, Side::First), c.places1);
        EXPECT_EQ(PlacesOf(session, Side::Second), c.places2);
        EXPECT_EQ(view.events, c.events);
    }
}

TEST_F(SessionTest, EnterOnTextThatIsNoTitlePassesTheTextUnchanged) {
    StartWith(test::NumberedRows(40));
    // The text is neither a title nor an address the canned pages know. It still goes out as it
    // is, space included, and the fetch then fails.
    EXPECT_THROW(session.ChooserKeyPress(Side::Second, 13, W("Ґ сторінка")), std::runtime_error);
    EXPECT_EQ(pages.requests, std::vector<std::string>{W("Ґ сторінка")});
    EXPECT_EQ(PlacesOf(session, Side::Second), std::pair(130, 40));
}

TEST_F(SessionTest, OtherCharactersDoNothing) {
    StartWith(test::NumberedRows(40));
    FillAll();
    // The text is a valid title, so only the code holds the load back. A line feed does not count
    // as Enter.
    for (const unsigned char code : {'a', '\b', '\t', '\x1b', '\n'}) {
        session.ChooserKeyPress(Side::First, code, W("Спеціальність 4 (Факультет 4)"));
    }
    EXPECT_TRUE(pages.requests.empty());
    EXPECT_EQ(AllLines(), kOld);
}

TEST_F(SessionTest, FailedListFetchLeavesPaneAndPlacesAfterEmptyingTheResultPanes) {
    StartWith(test::NumberedRows(40));
    FillAll();
    EXPECT_EQ(MessageOf<std::runtime_error>([&] {
                  // No page is set up for title 31, so its fetch is refused.
                  session.ChooserChanged(Side::First, W("Спеціальність 31 (Факультет 31)"));
              }),
              "Cannot load page \"http://site.test/2010/p31.html\": connection refused");
    // A change empties the result panes before it fetches, and the list pane is replaced only once
    // the page is there. After a failure the results are gone and both lists are as before.
    EXPECT_EQ(AllLines(), (Rows{{"old 1"}, {"old 2"}, {}, {}, {}}));
    // The failure must not leave the pane in the middle of an update.
    EXPECT_FALSE(session.Panes().list1.InUpdate());
    EXPECT_EQ(PlacesOf(session, Side::First), std::pair(131, 41));
    EXPECT_TRUE(view.events.empty());
}

TEST_F(SessionTest, PlacesAreShownOnlyAfterTheListIsIn) {
    StartWith(test::NumberedRows(40));
    pages.pages["http://site.test/2010/p4.html"] = test::ListPage({{"1", "Лис Олег", "190"}});
    session.ChooserChanged(Side::Second, W("Спеціальність 4 (Факультет 4)"));
    // The places event comes just before the loaded event, and both need a successful fetch; the
    // refused one in the test above gives neither.
    EXPECT_EQ(view.events, (std::vector<std::string>{
                               "places 2", "loaded 2 specialty Спеціальність 4 (Факультет 4)"}));
}

// --- lists from files and operands ---

TEST_F(SessionTest, ListFromFileFillsTheRowsPaneAndLeavesThePlaces) {
    // Becomes the current folder, which is where the relative name kListFile2 is looked up.
    test::ScratchFolder dir;
    StartWith(test::NumberedRows(40));
    std::ofstream(dir.path() / "in2.txt", std::ios::binary)
        << W("1. Бондар Олена Петрівна 190\r\n2. Лис Олег Іванович 187.25\r\n");
    session.ListFromFile(Side::Second, kListFile2);
    // In the file the score ends the line; in the pane it follows the number, padded to seven
    // characters: "190" gets four spaces and "187.25" one. Lists from pages pad it to eight.
    EXPECT_EQ(PaneLines(session.Panes().list2),
              (std::vector<std::string>{W("1    190    Бондар Олена Петрівна"),
                                        W("2    187.25 Лис Олег Іванович")}));
    EXPECT_EQ(PlacesOf(session, Side::Second), std::pair(130, 40));
    EXPECT_TRUE(pages.requests.empty());
    // The event names the full path, although the command was given a relative one.
    EXPECT_EQ(view.events,
              std::vector<std::string>{"loaded 2 file " + (dir.path() / "in2.txt").string()});

    session.Panes().list1.Append("kept");
    EXPECT_EQ(MessageOf<FileError>([&] { session.ListFromFile(Side::First, kListFile1); }),
              "Cannot open file \"" + (dir.path() / "in1.txt").string() +
                  "\". No such file or directory");
    // The file is opened before the pane is touched, so a missing file costs no lines.
    EXPECT_EQ(PaneLines(session.Panes().list1), std::vector<std::string>{"kept"});
}

TEST_F(SessionTest, OperandsNameATitleOrAPage) {
    pages.pages["http://site.test/2010/p4.html"] = test::ListPage({{"1", "Лис Олег", "190"}});
    pages.pages["http://site.test/2010/p9.html"] = test::ListPage({{"2", "Ткач Ольга", "180"}});
    pages.pages["http://other.test/list.html"] = test::ListPage({{"7", "Мельник Андрій", "187"}});
    struct OperandCase {
        const char* operand;
        const char* request;
        const char* line;
        std::optional<std::pair<int, int>> places;
    };
    // Three forms of operand: a title in whatever letter case, a path that gets the site's root in
    // front, and a full address. Only the title changes the row's places; the other two leave the
    // preselected 130 and 40.
    const OperandCase cases[] = {
        {.operand = "спеціальність 4 (факультет 4)",
         .request = "http://site.test/2010/p4.html",
         .line = "1    190     Лис Олег",
         .places = std::pair(104, 14)},
        {.operand = "/2010/p9.html",
         .request = "http://site.test/2010/p9.html",
         .line = "2    180     Ткач Ольга",
         .places = std::pair(130, 40)},
        {.operand = "http://other.test/list.html",
         .request = "http://other.test/list.html",
         .line = "7    187     Мельник Андрій",
         .places = std::pair(130, 40)},
    };
    for (const OperandCase& c : cases) {
        SCOPED_TRACE(c.operand);
        StartWith(test::NumberedRows(40));
        session.ListFromOperand(Side::Second, W(c.operand));
        EXPECT_EQ(pages.requests, std::vector<std::string>{c.request});
        EXPECT_EQ(PaneLines(session.Panes().list2), std::vector<std::string>{W(c.line)});
        // The row takes the operand as given, also when it is an address.
        EXPECT_EQ(session.Row(Side::Second).text, W(c.operand));
        EXPECT_EQ(PlacesOf(session, Side::Second), c.places);
    }
}

TEST_F(SessionTest, AnOperandThatIsNoTitleIsNeverFetched) {
    StartWith(test::NumberedRows(40));
    session.Panes().list1.Append("kept");
    // A beginning of a title is not enough: the command stops before it fetches and suggests the
    // title that starts that way. Enter in a selector differs, as it sends such a text out as an
    // address.
    EXPECT_EQ(MessageOf<UnknownTitle>(
                  [&] { session.ListFromOperand(Side::First, W("Спеціальність 4")); }),
              "No specialty \"Спеціальність 4\" in the catalogue; the title that begins like "
              "it: \"Спеціальність 4 (Факультет 4)\".");
    EXPECT_TRUE(pages.requests.empty());
    EXPECT_EQ(PaneLines(session.Panes().list1), std::vector<std::string>{"kept"});
}

// --- cross-matching ---

TEST_F(SessionTest, MatchingWritesUnderTheGivenFolderAndKeepsTheRowsTexts) {
    test::TempFolder base;
    // Lines match on score and name together, so "Коваль Іван" with 195 is found in both lists,
    // and "Лис Олег" is left for the first list only.
    session.Panes().list1.Append(W("1    195     Коваль Іван"));
    session.Panes().list1.Append(W("2    180     Лис Олег"));
    session.Panes().list2.Append(W("1    195     Коваль Іван"));
    const ResultFiles files = session.MatchLists(W("Мій список"), W("Інший"), base.path()).files;

    const fs::path results = base.path() / "Результаты поиска";
    EXPECT_EQ(files.both, results / "Мій список AND Інший.txt");
    EXPECT_EQ(files.onlyFirst, results / "Мій список --- Інший.txt");
    EXPECT_EQ(files.onlySecond, results / "Інший --- Мій список.txt");
    // The columns are the line's number in the result, its numbers in list 1 and list 2, and then
    // the score and name.
    EXPECT_EQ(ReadFile(files.both),
              W(" #   in1  in2     Нехороший человек:\r\n1    1    1    195     Коваль Іван\r\n"));
    // Here the first 1 counts the result's lines, and the 2 is the line's number in list 1.
    EXPECT_EQ(ReadFile(files.onlyFirst),
              W(" #   in1       Злоумышленик:\r\n1    2    180     Лис Олег\r\n"));
    // A result without lines still gets its file, with the header alone.
    EXPECT_EQ(ReadFile(files.onlySecond), W(" #   in2       Злоумышленик:\r\n"));
    // The names given to the match become the texts of the rows, which were empty because this
    // session was never started up.
    EXPECT_EQ(session.Row(Side::First).text, W("Мій список"));
    EXPECT_EQ(session.Row(Side::Second).text, W("Інший"));
}

TEST_F(SessionTest, MatchingWithoutAFolderWritesUnderTheCurrentOne) {
    test::ScratchFolder dir;
    const ResultFiles files = session.MatchLists("A", "B").files;
    EXPECT_EQ(files.both, dir.path() / "Результаты поиска" / "A AND B.txt");
    EXPECT_EQ(ReadFile(files.both), W(" #   in1  in2     Нехороший человек:\r\n"));
}

TEST_F(SessionTest, MatchingWithARelativeFolderNamesFullPaths) {
    test::ScratchFolder dir;
    const ResultFiles files = session.MatchLists("A", "B", "out/deeper").files;
    // The relative folder is completed from the current one, and the folders on the way that do
    // not exist yet are made.
    EXPECT_EQ(files.onlySecond, dir.path() / "out/deeper/Результаты поиска/B --- A.txt");
    EXPECT_TRUE(fs::is_regular_file(files.onlySecond));
}

TEST_F(SessionTest, AVanishedWorkingFolderFailsWithTheUsualMessage) {
    test::TempFolder parent;
    fs::create_directory(parent.path() / "gone");
    const test::CurrentFolder inside(parent.path() / "gone");
    // The folder is removed while it is the current one, which Linux allows. No full path can be
    // worked out then, so the message carries the relative one.
    fs::remove(parent.path() / "gone");
    EXPECT_EQ(MessageOf<FileError>([&] { session.MatchLists("A", "B"); }),
              "Cannot create file \"Результаты поиска/A AND B.txt\". No such file or directory");
    // A match that fails while writing must still close the update of its result pane.
    EXPECT_FALSE(session.Panes().both.InUpdate());
}

TEST_F(SessionTest, DifferentTextsThatWouldShareANameKeepThreeFiles) {
    test::ScratchFolder dir;
    session.Panes().list1.Append(W("1    195     Коваль Іван"));
    session.Panes().list2.Append(W("1    190     Лис Олег"));
    // Characters that cannot stand in a file name become an underscore, so both texts turn into
    // "a_b". The eight digits added after "~" differ with the text: "a/b" gets 3a8e75c1 and "a:b"
    // gets 08bd8540. Without them the two "---" files would have the same name, and one would
    // replace the other.
    const ResultFiles files = session.MatchLists("a/b", "a:b").files;
    EXPECT_EQ(dir.Entries(dir.path() / "Результаты поиска"),
              (std::vector<std::string>{"a_b~08bd8540 --- a_b~3a8e75c1.txt",
                                        "a_b~3a8e75c1 --- a_b~08bd8540.txt",
                                        "a_b~3a8e75c1 AND a_b~08bd8540.txt"}));
    // Each file holds the line of its own list, so the names were not mixed up either.
    EXPECT_EQ(ReadFile(files.onlyFirst),
              W(" #   in1       Злоумышленик:\r\n1    1    195     Коваль Іван\r\n"));
    EXPECT_EQ(ReadFile(files.onlySecond),
              W(" #   in2       Злоумышленик:\r\n1    1    190     Лис Олег\r\n"));
}

TEST_F(SessionTest, FiguresOfAMatchCountTheBudgetPlacesHeldFromTheOtherList) {
    pages.pages["http://site.test/2010/p0.html"] = test::ListPage({{"1", "Ткач Ольга", "201"},
                                                                   {"2", "Бондар Олена", "198"},
                                                                   {"3", "Коваль Іван", "195"},
                                                                   {"4", "Дем'яненко Петро", "190"},
                                                                   {"5", "Коваль Іван", "187"}});
    pages.pages["http://site.test/2010/p1.html"] = test::ListPage({{"1", "Бондар Олена", "200"},
                                                                   {"2", "Бондар Олена", "198"},
                                                                   {"3", "Коваль Іван", "195"},
                                                                   {"4", "Шевчук Марія", "190"}});
    struct BudgetCase {
        const char* budget1;
        const char* budget2;
        std::optional<std::size_t> shared1, shared2;
    };
    const BudgetCase cases[] = {
        {.budget1 = "2", .budget2 = "3", .shared1 = 1, .shared2 = 2},
        {.budget1 = "0", .budget2 = "0", .shared1 = 0, .shared2 = 0},
        {.budget1 = "100", .budget2 = "100", .shared1 = 2, .shared2 = 2},  // more than the list
    };
    test::ScratchFolder dir;
    for (const BudgetCase& c : cases) {
        SCOPED_TRACE(c.budget1);
        StartWith(
            {{"Право", "Юридичний", "1", c.budget1}, {"Історія", "Історичний", "4", c.budget2}});
        // With two entries start-up preselects nothing, so both lists have to be chosen here
        // before there is something to match.
        session.ChooserChanged(Side::First, W("Право (Юридичний)"));
        session.ChooserChanged(Side::Second, W("Історія (Історичний)"));
        // MatchLists has just set the rows' texts to "A" and "B", which are no titles. The budgets
        // are still known, because they belong to the loaded lists and not to the texts.
        const MatchFigures figures = session.FiguresOf(session.MatchLists("A", "B"));
        EXPECT_EQ(figures.both, 2u);
        // Names that recur with another score stay unmatched: "Коваль Іван" with 187 counts here,
        // and "Бондар Олена" with 200 for the second list.
        EXPECT_EQ(figures.only1, 3u);
        EXPECT_EQ(figures.only2, 2u);
        EXPECT_EQ(figures.budget1, std::stoi(c.budget1));
        EXPECT_EQ(figures.budget2, std::stoi(c.budget2));
        EXPECT_EQ(figures.sharedInBudget1, c.shared1);
        EXPECT_EQ(figures.sharedInBudget2, c.shared2);
    }

    // A list from an address has no known places; the other keeps its own.
    session.ChooserKeyPress(Side::Second, 13, "http://site.test/2010/p1.html");
    const MatchFigures figures = session.FiguresOf(session.MatchLists("A", "B"));
    // The budget of 100 is left from the last case of the loop.
    EXPECT_EQ(figures.budget1, 100);
    EXPECT_EQ(figures.sharedInBudget1, 2u);
    EXPECT_EQ(figures.budget2, std::nullopt);
    EXPECT_EQ(figures.sharedInBudget2, std::nullopt);
    EXPECT_EQ(session.ListPlaces(Side::Second), std::nullopt);
    EXPECT_TRUE(session.Row(Side::Second).places.has_value());  // the labels keep theirs
    session.ClearPanes();
    // Emptying the panes also drops the places of the lists that were in them.
    EXPECT_FALSE(session.ListPlaces(Side::First).has_value());
}

}  // namespace
}  // namespace vr
