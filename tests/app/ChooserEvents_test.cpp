/*
 * Drives the window's two selectors by mouse, by keyboard and by direct calls of their handlers,
 * and checks what each event loads, empties or leaves alone. The site is canned: pages.pages maps
 * addresses to contents, and pages.requests records each address asked for. A change of text
 * empties result panes 3 to 5 and fetches only if the text is a title. Enter fetches for any text
 * and leaves those panes as they are. Panes 1 and 2 hold the lists of selectors 1 and 2.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <memory>
#include <string>
#include <vector>

#include "AppTestUtil.h"
#include "WindowFixture.h"
#include "app/MainWindow.h"

namespace vr {
namespace {

using test::PaneLines;
using test::W;

// Sends one character to a selector as typed (Cyrillic included).
void Type(QWidget* box, const QString& text) {
    for (const QChar ch : text) {
        // The letter travels as the event's text with no real key code, since a Cyrillic letter
        // has no Qt::Key of its own to pass to keyClick. Each one is a full press and release, so
        // the selector reacts letter by letter.
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }
}

// Adds list pages for titles 4 and 31 and for an address outside the titles. Title k has its list
// at p<k>.html, and the tests expect 100 + k places with 10 + k of them budget: 104 and 14 for
// title 4, 131 and 41 for title 31.
class ChooserTest : public test::WindowTest {
  protected:
    void SetUp() override {
        pages.pages["http://site.test/2010/p4.html"] =
            test::ListPage({{"1", "Коваль Ірина Петрівна", "195.5"}, {"2", "Лис Олег", "190"}});
        pages.pages["http://site.test/2010/p31.html"] =
            test::ListPage({{"1", "Бондар Олена", "201"}});
        pages.pages["http://other.test/list.html"] =
            test::ListPage({{"7", "Мельник Андрій", "187"}});
        WindowTest::SetUp();
        window->show();
        // Start-up makes one request of its own, so a Count() of 2 in a test means a single load
        // by that test.
        ASSERT_EQ(pages.Count(), 1);
    }
    // Marks all five panes, so that a pane left alone, which still equals Old(i), can be told from
    // one that was emptied or loaded again.
    void FillAll() {
        for (int i = 1; i <= 5; ++i) {
            window->Memos()[i].Append("old " + std::to_string(i));
        }
    }
    std::vector<std::string> Old(int i) const { return {"old " + std::to_string(i)}; }
};

TEST_F(ChooserTest, PickingATitleLoadsItsListAndPlacesAndEmptiesResultPanes) {
    FillAll();
    // Click the 5th title in the open list of selector 2.
    Selector* box = window->ComboBox2();
    box->showPopup();
    QAbstractItemView* view = box->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    // Titles count from 0, so row 4 is the fifth. The list opens with title 30 current, and a
    // click on a row outside the viewport would miss, hence the scrolling.
    view->scrollTo(view->model()->index(4, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(4, 0)).center());

    EXPECT_EQ(pages.requests.back(), "http://site.test/2010/p4.html");
    EXPECT_EQ(pages.Count(), 2);
    // The number is padded to 5 characters and the mark to 8, so "195.5" is followed by 3 spaces
    // and "190" by 5.
    EXPECT_EQ(PaneLines(window->Memos()[2]),
              (std::vector<std::string>{W("1    195.5   Коваль Ірина Петрівна"),
                                        W("2    190     Лис Олег")}));
    EXPECT_EQ(window->Label12()->text(), QStringLiteral("104"));
    EXPECT_EQ(window->Label13()->text(), QStringLiteral("14"));
    // The label must have been resized to its new text.
    EXPECT_EQ(window->Label12()->size(), window->Label12()->sizeHint());
    for (int i = 3; i <= 5; ++i) {
        EXPECT_EQ(window->Memos()[i].LineCount(), 0u) << i;
    }
    EXPECT_EQ(PaneLines(window->Memos()[1]), Old(1));
    EXPECT_EQ(window->Label10()->text(), QStringLiteral("131"));  // the other row is untouched
    EXPECT_TRUE(reports.texts.empty());
}

TEST_F(ChooserTest, ArrowKeysLoadEachItemTheyPassOverWithTheListOpenOrClosed) {
    for (int k = 32; k <= 34; ++k) {
        // Each page carries its own k as the row number, so the pane shows which of the three was
        // loaded last.
        pages.pages["http://site.test/2010/p" + std::to_string(k) + ".html"] =
            test::ListPage({{std::to_string(k), "Шевчук Марія", "180"}});
    }
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open ? "open" : "closed");
        // Both rounds start from title 31. The requests are cleared after the selection, so that
        // only loads caused by the keys are counted.
        window->ComboBox1()->SelectItem(31);
        pages.requests.clear();
        QWidget* target = window->ComboBox1();
        if (open) {
            window->ComboBox1()->showPopup();
            // While the list is open, its view is what receives the keys.
            target = window->ComboBox1()->view();
        }
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(target, Qt::Key_Down);
        }
        // Closing comes before the check, so a further load on closing would show up as a fourth
        // request.
        window->ComboBox1()->hidePopup();
        EXPECT_EQ(pages.requests, (std::vector<std::string>{"http://site.test/2010/p32.html",
                                                            "http://site.test/2010/p33.html",
                                                            "http://site.test/2010/p34.html"}));
        EXPECT_EQ(PaneLines(window->Memos()[1]),
                  std::vector<std::string>{W("34   180     Шевчук Марія")});
        EXPECT_EQ(window->Label10()->text(), QStringLiteral("134"));
        EXPECT_EQ(window->Label11()->text(), QStringLiteral("44"));
    }
}

TEST_F(ChooserTest, TypedLowerCaseLetterCompletesAndLoadsOnce) {
    pages.pages["http://site.test/2010/p0.html"] = test::ListPage({{"1", "Лис Олег", "190"}});
    // With everything selected, the typed letter replaces the current title instead of being added
    // to it.
    window->ComboBox1()->lineEdit()->selectAll();
    Type(window->ComboBox1(), QStringLiteral("с"));
    // The first title that matches completes the text, and the letter keeps the case in which it
    // was typed.
    EXPECT_EQ(window->ComboBox1()->currentText(), QStringLiteral("спеціальність 0 (Факультет 0)"));
    EXPECT_EQ(pages.requests.back(), "http://site.test/2010/p0.html");
    EXPECT_EQ(window->Label10()->text(), QStringLiteral("100"));
    Type(window->ComboBox1(), QStringLiteral("пе"));  // still the same title: no further load
    EXPECT_EQ(pages.Count(), 2);
    EXPECT_EQ(PaneLines(window->Memos()[1]), std::vector<std::string>{W("1    190     Лис Олег")});
}

TEST_F(ChooserTest, ChangeToATextThatIsNoTitleEmptiesResultPanesOnly) {
    FillAll();
    // Set directly, the text stays cut off; typed key by key, it could be completed to a title.
    window->ComboBox1()->lineEdit()->setText(QStringLiteral("Спеціальність 31 (Факульт"));
    window->ComboBox1Change();
    EXPECT_EQ(pages.Count(), 1);  // nothing fetched
    EXPECT_EQ(PaneLines(window->Memos()[1]), Old(1));
    EXPECT_EQ(PaneLines(window->Memos()[2]), Old(2));
    for (int i = 3; i <= 5; ++i) {
        EXPECT_EQ(window->Memos()[i].LineCount(), 0u) << i;
    }
    EXPECT_EQ(window->Label10()->text(), QStringLiteral("131"));
    EXPECT_EQ(window->Label11()->text(), QStringLiteral("41"));
    EXPECT_TRUE(reports.texts.empty());
}

TEST_F(ChooserTest, ChangeFindsTheTitleWhateverItsLetterCase) {
    // The case differs from the title's both ways, a small first letter and a capitalised faculty,
    // so the lookup has to fold Cyrillic in both directions.
    window->ComboBox1()->lineEdit()->setText(QStringLiteral("спеціальність 4 (ФАКУЛЬТЕТ 4)"));
    window->ComboBox1Change();
    EXPECT_EQ(pages.requests.back(), "http://site.test/2010/p4.html");
    EXPECT_EQ(window->Memos()[1].LineCount(), 2u);
    EXPECT_EQ(window->Label10()->text(), QStringLiteral("104"));
    EXPECT_EQ(window->Label11()->text(), QStringLiteral("14"));
}

TEST_F(ChooserTest, EnterOnATitleReloadsItsListAndKeepsResultPanes) {
    FillAll();
    // The title does not change here, so only a label spoilt beforehand can show that Enter fills
    // it again.
    window->Label10()->setText(QStringLiteral("stale"));
    QTest::keyClick(window->ComboBox1(), Qt::Key_Return);
    EXPECT_EQ(pages.Count(), 2);
    EXPECT_EQ(pages.requests.back(), "http://site.test/2010/p31.html");
    EXPECT_EQ(PaneLines(window->Memos()[1]),
              std::vector<std::string>{W("1    201     Бондар Олена")});
    EXPECT_EQ(window->Label10()->text(), QStringLiteral("131"));
    EXPECT_EQ(window->Label11()->text(), QStringLiteral("41"));
    for (int i = 3; i <= 5; ++i) {
        EXPECT_EQ(PaneLines(window->Memos()[i]), Old(i)) << i;
    }
}

TEST_F(ChooserTest, TypedAddressLoadsOnEnterOnlyAndKeepsLabels) {
    FillAll();
    window->ComboBox1()->lineEdit()->selectAll();
    Type(window->ComboBox1(), QStringLiteral("http://other.test/list.html"));
    EXPECT_EQ(window->ComboBox1()->currentText(), QStringLiteral("http://other.test/list.html"));
    EXPECT_EQ(pages.Count(), 1);  // typing loads nothing
    for (int i = 3; i <= 5; ++i) {
        EXPECT_EQ(window->Memos()[i].LineCount(), 0u) << i;
    }

    // Typing has already emptied pane 3, so it needs a new line to show whether Enter empties it
    // too.
    window->Memos()[3].Append("matched since");
    QTest::keyClick(window->ComboBox1(), Qt::Key_Return);
    EXPECT_EQ(pages.requests, (std::vector<std::string>{"http://site.test/2010/i2010i134.html",
                                                        "http://other.test/list.html"}));
    EXPECT_EQ(PaneLines(window->Memos()[1]),
              std::vector<std::string>{W("7    187     Мельник Андрій")});
    EXPECT_EQ(window->Memos()[3].LineCount(), 1u);  // Enter empties no result pane
    // An address is no title and so brings no place numbers; those of title 31 stay.
    EXPECT_EQ(window->Label10()->text(), QStringLiteral("131"));
    EXPECT_EQ(window->Label11()->text(), QStringLiteral("41"));
    EXPECT_TRUE(reports.texts.empty());
}

TEST_F(ChooserTest, EnterOnTextThatIsNoTitlePassesTheTextUnchanged) {
    window->ComboBox2()->lineEdit()->setText(QStringLiteral("Ґ сторінка"));
    // 13 is the carriage return, the character of the Enter key.
    window->ComboBox2KeyPress(13);
    ASSERT_EQ(pages.Count(), 2);
    // The request must equal the whole text as W encodes it, including the space, with nothing
    // completed or escaped.
    EXPECT_EQ(pages.requests.back(), W("Ґ сторінка"));
    ASSERT_EQ(reports.texts.size(), 1u);  // no such page here
    EXPECT_EQ(window->Label12()->text(), QStringLiteral("130"));
}

TEST_F(ChooserTest, ALongTypedAddressIsSentWhole) {
    // This makes 18 + 40000 + 5 = 40023 characters, so a fixed buffer or a length limit on the way
    // would show as a shorter request.
    const std::string address = "http://other.test/" + std::string(40000, 'a') + ".html";
    window->ComboBox1()->lineEdit()->setText(QString::fromStdString(address));
    window->ComboBox1KeyPress(13);
    ASSERT_EQ(pages.Count(), 2);
    EXPECT_EQ(pages.requests.back(), address);
}

TEST_F(ChooserTest, OtherCharactersDoNothing) {
    FillAll();
    window->ComboBox1KeyPress('a');
    // 8 is the backspace; like the letter, it must neither fetch nor empty a pane.
    window->ComboBox1KeyPress(8);
    EXPECT_EQ(pages.Count(), 1);
    EXPECT_EQ(PaneLines(window->Memos()[3]), Old(3));
}

TEST_F(ChooserTest, FailedListFetchIsShownAndLeavesPaneAndLabels) {
    FillAll();
    // This is the page of title 31, which is preselected, so the change below looks it up and its
    // fetch fails.
    pages.pages.erase("http://site.test/2010/p31.html");
    window->ComboBox1Change();
    ASSERT_EQ(reports.texts.size(), 1u);
    EXPECT_EQ(
        reports.texts[0],
        QStringLiteral("Cannot load page \"http://site.test/2010/p31.html\": connection refused."));
    // The list pane and the labels keep their old contents, as a failed fetch has nothing to put
    // there.
    EXPECT_EQ(PaneLines(window->Memos()[1]), Old(1));
    EXPECT_EQ(window->Memos()[3].LineCount(), 0u);  // emptied before the fetch
    EXPECT_EQ(window->Label10()->text(), QStringLiteral("131"));
    EXPECT_EQ(window->Label11()->text(), QStringLiteral("41"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // busy cursor gone

    // The window goes on: the next pick works.
    window->ComboBox1()->lineEdit()->setText(QStringLiteral("Спеціальність 4 (Факультет 4)"));
    window->ComboBox1Change();
    EXPECT_EQ(window->Memos()[1].LineCount(), 2u);
    // Still 1: this is the report of the first failure, and the second pick added none.
    EXPECT_EQ(reports.texts.size(), 1u);
}

TEST_F(ChooserTest, TablesPairSelectorsWithTheirLabels) {
    EXPECT_EQ(window->Choosers(1).Box, window->ComboBox1());
    EXPECT_EQ(window->Choosers(1).TotalLabel, window->Label10());
    EXPECT_EQ(window->Choosers(1).BudgetLabel, window->Label11());
    EXPECT_EQ(window->Choosers(2).Box, window->ComboBox2());
    EXPECT_EQ(window->Choosers(2).TotalLabel, window->Label12());
    EXPECT_EQ(window->Choosers(2).BudgetLabel, window->Label13());
    // Addresses are compared, so the table must refer to the memo's own pane and not to a copy.
    // Indexes 1 and 5 are the two ends of its range.
    EXPECT_EQ(&window->Memos()[1], &window->Memo1()->Pane());
    EXPECT_EQ(&window->Memos()[5], &window->Memo5()->Pane());
}

}  // namespace
}  // namespace vr
