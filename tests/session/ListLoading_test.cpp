/*
 * Loads a list page into a pane through a lambda standing in for the fetch, and checks the pane's
 * text and what its listener counted. The three tests cover a page with rows, a page with an empty
 * table and a fetch that throws. Together they pin the rule that old lines go only once a page has
 * arrived.
 */
#include "session/ListLoading.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/ListLines.h"

namespace vr {
namespace {

using test::CountingListener;
using test::PaneLines;
using test::W;

// Two rows; the second score cell is highlighted as the site marks budget places.
const std::string kWorkedExamplePage =
    "<html><body><table class=\"list\"><thead><tr><th>#</th></tr></thead><tbody>"
    "<tr><td>1</td><td>Коваль Ірина Петрівна</td><td>195.5</td><td>A</td><td>B</td><td>C</td>"
    "<td>D</td><td>E</td><td>F</td><td>G</td></tr>"
    "<tr><td>2</td><td>Дем'яненко Олег Іванович</td><td style=\"background:#5f5\">190</td>"
    "<td>A</td><td>B</td><td>C</td><td>D</td><td>E</td><td>F</td><td>G</td></tr>"
    "\r\n</tbody></table></body></html>";

TEST(LoadListFromUrlTest, FillsThePaneInOneBracket) {
    ListPane pane;
    pane.Append("old 1");
    pane.Append("old 2");
    CountingListener listener;
    // Attached after the two appends, so the counts cover the load alone.
    pane.SetListener(&listener);
    std::vector<std::string> asked;
    const PageSource fetch = [&](const std::string& address) {
        asked.push_back(address);
        return W(kWorkedExamplePage);
    };

    LoadListFromUrl(pane, "http://abit.example/2010/p101.html", fetch);

    EXPECT_EQ(asked, std::vector<std::string>{"http://abit.example/2010/p101.html"});
    EXPECT_EQ(listener.ended, 1);
    EXPECT_FALSE(pane.InUpdate());
    // The row's cells run number, name, score, while the pane puts the score second: the number is
    // padded to five characters and the score to eight, so "190" gets five blanks. The old lines
    // are gone.
    EXPECT_EQ(pane.Text(), W("1    195.5   Коваль Ірина Петрівна\r\n"
                             "2    190     Дем'яненко Олег Іванович\r\n"));
    // The listener is declared after the pane and so destroyed first; detaching it keeps the pane
    // from holding a dangling pointer.
    pane.SetListener(nullptr);
}

TEST(LoadListFromUrlTest, EmptyTableEmptiesThePane) {
    ListPane pane;
    pane.Append("old");
    const PageSource fetch = [](const std::string&) {
        return std::string("<table><tbody></tbody></table>");
    };
    LoadListFromUrl(pane, "http://abit.example/x", fetch);
    EXPECT_EQ(pane.LineCount(), 0u);
    EXPECT_EQ(pane.Text(), "");
}

TEST(LoadListFromUrlTest, FailedFetchLeavesThePaneAlone) {
    ListPane pane;
    pane.Append("old 1");
    pane.Append("old 2");
    CountingListener listener;
    pane.SetListener(&listener);
    const PageSource fetch = [](const std::string&) -> std::string {
        throw std::runtime_error("no page");
    };
    EXPECT_THROW(LoadListFromUrl(pane, "http://abit.example/x", fetch), std::runtime_error);
    EXPECT_EQ(PaneLines(pane), (std::vector<std::string>{"old 1", "old 2"}));
    // Equal lines alone would also pass if the pane were cleared and refilled; the zero counts
    // show that it was not touched.
    EXPECT_EQ(listener.ended, 0);
    EXPECT_EQ(listener.changed, 0);
    EXPECT_FALSE(pane.InUpdate());
    pane.SetListener(nullptr);
}

}  // namespace
}  // namespace vr
