/*
 * Checks what the main window shows once it has opened over a catalogue, before any command is
 * given. A test builds the catalogue rows, may change a few of them, and hands them to Open, which
 * sets up the window over fake pages; the helpers read through that window, so Open has to come
 * first. Selector row 1 starts on the entry at index 31 and row 2 on the one at index 30, so
 * catalogues of 31, 32 and 40 rows probe that limit. The remaining tests cover an empty catalogue,
 * a bad number, a failed fetch and the addresses formed from the site root.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <stdexcept>

#include "AppTestUtil.h"
#include "WindowFixture.h"
#include "app/MainWindow.h"

namespace vr {
namespace {

using test::W;

// Each test opens the window over its own catalogue.
class StartUpTest : public ::testing::Test, public test::WindowFixture {
  protected:
    void ExpectPanesEmpty() const {
        for (int i = 1; i <= 5; ++i) {
            EXPECT_EQ(window->Memos()[i].LineCount(), 0u) << "pane " << i;
        }
        // The lines held for the panes were checked above. Pending events run before the widgets
        // are read, so text that reaches them late would be caught too.
        QApplication::processEvents();
        for (PaneView* view : {window->Memo1(), window->Memo2(), window->Memo3(), window->Memo4(),
                               window->Memo5()}) {
            EXPECT_EQ(view->toPlainText(), QString()) << view->objectName().toStdString();
        }
    }
    // The title is compared both as the box's own byte string and as Qt's text, so the two cannot
    // drift apart. Empty strings mean that the row has no selection.
    void ExpectRow(int row, const char* title, const char* total, const char* budget) const {
        const TChooser& chooser = window->Choosers(row);
        EXPECT_EQ(chooser.Box->Text1251(), W(title)) << "row " << row;
        EXPECT_EQ(chooser.Box->currentText(), QString::fromUtf8(title)) << "row " << row;
        EXPECT_EQ(chooser.TotalLabel->text(), QString::fromUtf8(total)) << "row " << row;
        EXPECT_EQ(chooser.BudgetLabel->text(), QString::fromUtf8(budget)) << "row " << row;
    }
};

TEST_F(StartUpTest, FortyEntriesPreselectTheThirtySecondAndThirtyFirstTitles) {
    Open(test::NumberedRows(40));
    EXPECT_EQ(window->SourceCount(), 40);
    EXPECT_EQ(window->ComboBox1()->count(), 40);
    EXPECT_EQ(window->ComboBox2()->count(), 40);
    // Rows count from 0, with totals from 100 and budget places from 10, so index 31 gives 131 and
    // 41.
    ExpectRow(1, "Спеціальність 31 (Факультет 31)", "131", "41");
    ExpectRow(2, "Спеціальність 30 (Факультет 30)", "130", "40");
    EXPECT_EQ(window->Label10()->size(), window->Label10()->sizeHint());  // sized to the number
    EXPECT_TRUE(reports.texts.empty());
}

TEST_F(StartUpTest, OnlyTheCataloguePageIsFetchedAndAllPanesAreEmpty) {
    Open(test::NumberedRows(40));
    EXPECT_EQ(pages.requests, std::vector<std::string>{"http://site.test/2010/i2010i134.html"});
    ExpectPanesEmpty();
}

TEST_F(StartUpTest, ThirtyTwoEntriesFillBothRows) {
    // The smallest catalogue that still has an index 31.
    Open(test::NumberedRows(32));
    ExpectRow(1, "Спеціальність 31 (Факультет 31)", "131", "41");
    ExpectRow(2, "Спеціальність 30 (Факультет 30)", "130", "40");
}

TEST_F(StartUpTest, ThirtyOneEntriesLeaveSelectorOneAndItsLabelsEmpty) {
    // The last index is 30, so row 1 finds no entry and stays blank instead of falling back to
    // another one.
    Open(test::NumberedRows(31));
    EXPECT_EQ(window->ComboBox1()->count(), 31);
    ExpectRow(1, "", "", "");
    ExpectRow(2, "Спеціальність 30 (Факультет 30)", "130", "40");
    EXPECT_TRUE(reports.texts.empty());
}

TEST_F(StartUpTest, EmptyCatalogueLeavesEverythingEmptyWithoutAMessage) {
    // An empty row list still makes a catalogue page, unlike Open() without arguments, so nothing
    // fails and nothing is reported.
    Open({});
    EXPECT_EQ(window->SourceCount(), 0);
    EXPECT_EQ(window->ComboBox1()->count(), 0);
    EXPECT_EQ(window->ComboBox2()->count(), 0);
    ExpectRow(1, "", "", "");
    ExpectRow(2, "", "", "");
    EXPECT_TRUE(reports.texts.empty());
    ExpectPanesEmpty();
}

TEST_F(StartUpTest, TitlesEqualButForCaseShowTheLaterTitleWithTheEarlierPlaces) {
    std::vector<test::CatalogueRow> rows = test::NumberedRows(40);
    // These two titles are equal when case is ignored. Row 1 shows the title at index 31, but its
    // places are those of the first match, index 5: 60 and 25, not 90 and 33.
    rows[5] = {"Історія", "Історичний", "60", "25"};
    rows[31] = {"ІСТОРІЯ", "історичний", "90", "33"};
    Open(rows);
    ExpectRow(1, "ІСТОРІЯ (історичний)", "60", "25");
    ExpectRow(2, "Спеціальність 30 (Факультет 30)", "130", "40");
}

TEST_F(StartUpTest, NumberErrorInTheCatalogueIsShownAndTheWindowStillWorks) {
    std::vector<test::CatalogueRow> rows = test::NumberedRows(40);
    // Row 0 before it is good, yet both selectors end up empty: one bad number drops the whole
    // catalogue, not just its own row.
    rows[1].budget = "-";
    Open(rows);
    ASSERT_EQ(reports.texts.size(), 1u);
    EXPECT_EQ(reports.texts[0], QStringLiteral("'-' is not a valid integer value."));
    EXPECT_EQ(window->ComboBox1()->count(), 0);
    EXPECT_EQ(window->ComboBox2()->count(), 0);
    ExpectRow(1, "", "", "");
    ExpectRow(2, "", "", "");
    ExpectPanesEmpty();

    // The window goes on: a command still runs.
    window->Memos()[3].Append("x");
    window->N4()->trigger();
    EXPECT_EQ(window->Memos()[3].LineCount(), 0u);
    EXPECT_EQ(reports.texts.size(), 1u);
}

TEST_F(StartUpTest, FailedCatalogueFetchIsShownAndSelectorsStayEmpty) {
    // No catalogue page: the fetch fails.
    Open();
    ASSERT_EQ(reports.texts.size(), 1u);
    EXPECT_EQ(
        reports.texts[0],
        QStringLiteral(
            "Cannot load page \"http://site.test/2010/i2010i134.html\": connection refused."));
    EXPECT_EQ(window->SourceCount(), 0);
    EXPECT_EQ(window->ComboBox1()->count(), 0);
    ExpectRow(1, "", "", "");
    ExpectRow(2, "", "", "");
    // A failed fetch is not tried again.
    EXPECT_EQ(pages.Count(), 1);
}

TEST_F(StartUpTest, SiteRootFormsTheCatalogueAddressAndEntryAddresses) {
    Open(test::NumberedRows(2));
    EXPECT_EQ(window->SiteRoot(), "http://site.test");
    ASSERT_EQ(window->Sources().size(), 2u);
    EXPECT_EQ(window->Sources()[1].Url, "http://site.test/2010/p1.html");
}

}  // namespace
}  // namespace vr
