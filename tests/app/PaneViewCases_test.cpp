// The pane view as a person and a screen reader meet it: rows of wrapped lines, the scroll
// range, what is painted where, selection and copy, the caret reset and the accessible text.
// The pane font is DejaVu Sans Mono at 13 pixels: cells of 7.8125 pixels, rows of 16, text
// 4 pixels in from the viewport's edge.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "app/PaneView.h"

namespace vr {
namespace {

// 120 characters: "0123456789" twelve times.
const std::string kDigits120 = [] {
    std::string s;
    for (int i = 0; i < 12; ++i) {
        s += "0123456789";
    }
    return s;
}();

class PaneViewCases : public ::testing::Test {
  protected:
    void Show(int width, int height = 200) {
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setPixelSize(13);
        view = std::make_unique<PaneView>(pane);
        view->setFont(font);
        view->resize(width, height);
        view->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    }
    void Fill(const std::vector<std::string>& lines) {
        UpdateBracket bracket(pane);
        pane.Clear();
        for (const std::string& line : lines) {
            pane.Append(line);
        }
    }
    void ScrollTo(int value) { view->verticalScrollBar()->setValue(value); }
    QWidget* Viewport() const { return view->viewport(); }

    ListPane pane;
    std::unique_ptr<PaneView> view;
};

struct WrapCase {
    int width;        // of the whole pane, frame and scroll bar included
    int columns;      // cells between the margins
    int rowsOf130;    // rows of a line of 130 characters
    int rowsOfFull;   // rows of a line exactly `columns` long
    int rowsOfFull1;  // ... and one character longer
};

TEST_F(PaneViewCases, RowsOfAWrappedLineAtSeveralWidths) {
    const WrapCase cases[] = {
        {.width = 550, .columns = 67, .rowsOf130 = 2, .rowsOfFull = 1, .rowsOfFull1 = 2},
        {.width = 450, .columns = 54, .rowsOf130 = 3, .rowsOfFull = 1, .rowsOfFull1 = 2},
        {.width = 300, .columns = 35, .rowsOf130 = 4, .rowsOfFull = 1, .rowsOfFull1 = 2},
        {.width = 200, .columns = 22, .rowsOf130 = 6, .rowsOfFull = 1, .rowsOfFull1 = 2},
        {.width = 120, .columns = 12, .rowsOf130 = 11, .rowsOfFull = 1, .rowsOfFull1 = 2},
        {.width = 60, .columns = 4, .rowsOf130 = 33, .rowsOfFull = 1, .rowsOfFull1 = 2},
    };
    Show(450);
    for (const WrapCase& c : cases) {
        const auto columns = static_cast<std::size_t>(c.columns);
        Fill({std::string(130, 'x'), std::string(columns, 'y'), std::string(columns + 1, 'z'),
              std::string()});
        view->resize(c.width, 200);
        QApplication::processEvents();
        EXPECT_EQ(view->Columns(), c.columns) << c.width;
        EXPECT_EQ(view->LineCount(), 4u) << c.width;  // a wrapped line is still one line
        EXPECT_EQ(view->RowsOfLine(0), c.rowsOf130) << c.width;
        EXPECT_EQ(view->RowsOfLine(1), c.rowsOfFull) << c.width;
        EXPECT_EQ(view->RowsOfLine(2), c.rowsOfFull1) << c.width;
        EXPECT_EQ(view->RowsOfLine(3), 1) << c.width;  // an empty line still takes a row
        EXPECT_EQ(view->RowCount(), c.rowsOf130 + c.rowsOfFull + c.rowsOfFull1 + 1) << c.width;
    }
}

TEST_F(PaneViewCases, ScrollRangeOfMixedLongAndShortLines) {
    Show(450);  // 54 columns, 11 whole rows between the margins of 198 pixels
    std::vector<std::string> lines = {
        std::string(10, 'a'), std::string(120, 'b'), std::string(),
        std::string(54, 'd'), std::string(55, 'e'),  std::string(300, 'f'),
    };
    for (int i = 1; i <= 30; ++i) {
        lines.push_back("short " + std::to_string(i));
    }
    Fill(lines);
    // Rows: 1 + 3 + 1 + 1 + 2 + 6 + 30.
    EXPECT_EQ(view->RowCount(), 44);
    EXPECT_EQ(view->verticalScrollBar()->minimum(), 0);
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 33);
    EXPECT_EQ(view->verticalScrollBar()->pageStep(), 11);

    ScrollTo(3);  // the last row of the second line on top
    const QStringList expected = {
        QString(12, u'b'),         QString(),         QString(54, u'd'), QString(54, u'e'),
        QString(1, u'e'),          QString(54, u'f'), QString(54, u'f'), QString(54, u'f'),
        QString(54, u'f'),         QString(54, u'f'), QString(30, u'f'), QStringLiteral("short 1"),
        QStringLiteral("short 2"),
    };
    EXPECT_EQ(view->VisibleRows(), expected);
}

TEST_F(PaneViewCases, PaintsTheLastLinesAfterScrollingToTheEndOfAMillionLines) {
    Show(450);
    {
        UpdateBracket bracket(pane);
        for (int i = 1; i <= 1000000; ++i) {
            pane.Append("line " + std::to_string(i));
        }
    }
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 999989);
    ScrollTo(view->verticalScrollBar()->maximum());
    const QStringList expected = {
        QStringLiteral("line 999990"),  QStringLiteral("line 999991"),
        QStringLiteral("line 999992"),  QStringLiteral("line 999993"),
        QStringLiteral("line 999994"),  QStringLiteral("line 999995"),
        QStringLiteral("line 999996"),  QStringLiteral("line 999997"),
        QStringLiteral("line 999998"),  QStringLiteral("line 999999"),
        QStringLiteral("line 1000000"),
    };
    EXPECT_EQ(view->VisibleRows(), expected);
    // What is painted is what VisibleRows says: the top row's first digits stand at the left.
    const QImage shot = view->viewport()->grab().toImage();
    bool inkInTopRow = false;
    for (int y = 0; y < 16; ++y) {
        for (int x = 4; x < 40; ++x) {
            inkInTopRow = inkInTopRow || qGray(shot.pixel(x, y)) < 128;
        }
    }
    EXPECT_TRUE(inkInTopRow);
}

TEST_F(PaneViewCases, OneHugeWordWrapsAndScrollsToItsEnd) {
    Show(450);
    std::string word(4u << 20, '0');  // 4 MiB, no space anywhere
    for (std::size_t i = 0; i < word.size(); ++i) {
        word[i] = static_cast<char>('0' + i % 10);
    }
    Fill({word});
    // 4,194,304 characters over 54 columns: 77,672 full rows and one of 16.
    EXPECT_EQ(view->RowCount(), 77673);
    ScrollTo(view->verticalScrollBar()->maximum());
    const QStringList rows = view->VisibleRows();
    ASSERT_EQ(rows.size(), 11);
    EXPECT_EQ(rows[9], QStringLiteral("456789012345678901234567890123456789012345678901234567"));
    EXPECT_EQ(rows[10], QStringLiteral("8901234567890123"));
}

TEST_F(PaneViewCases, MouseSelectionAcrossWrappedRowsIsCopiedExactly) {
    Show(450);
    Fill({"first line", kDigits120, "last"});
    // Rows from the top: "first line" at y 4..20, the digits at 20..36, 36..52 and 52..68
    // (54, 54 and 12 characters), "last" at 68..84; column c begins at x = 4 + 7.8125 c.
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, QPoint(395, 28));  // line 2, column 50
    QTest::mouseMove(Viewport(), QPoint(200, 44));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, QPoint(28, 60));  // line 2, column 111
    EXPECT_EQ(view->Anchor(), (TextPos{.line = 1, .column = 50}));
    EXPECT_EQ(view->Caret(), (TextPos{.line = 1, .column = 111}));
    EXPECT_EQ(view->SelectedText(),
              QStringLiteral("0123456789012345678901234567890123456789012345678901234567890"));
    QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("0123456789012345678901234567890123456789012345678901234567890"));

    // From "line" in the first line to "la" in the last: line breaks copied as such.
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, QPoint(51, 12));
    QTest::mouseMove(Viewport(), QPoint(20, 76));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, QPoint(20, 76));
    QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(),
              QStringLiteral("line\n"
                             "012345678901234567890123456789012345678901234567890123456789"
                             "012345678901234567890123456789012345678901234567890123456789"
                             "\nla"));
}

TEST_F(PaneViewCases, KeyboardSelectionFollowsTheRowsOnScreen) {
    Show(450);
    Fill({"first line", kDigits120, "last"});
    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_Down);  // to the start of the digits
    EXPECT_EQ(view->Caret(), (TextPos{.line = 1, .column = 0}));
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(view.get(), Qt::Key_Right, Qt::ShiftModifier);
    }
    QTest::keyClick(view.get(), Qt::Key_Down, Qt::ShiftModifier);  // the same cell, a row down
    EXPECT_EQ(view->Caret(), (TextPos{.line = 1, .column = 57}));
    EXPECT_EQ(view->SelectedText(),
              QStringLiteral("012345678901234567890123456789012345678901234567890123456"));
    QTest::keyClick(view.get(), Qt::Key_End, Qt::ShiftModifier);  // the end of that row
    EXPECT_EQ(view->Caret(), (TextPos{.line = 1, .column = 108}));
    QTest::keyClick(view.get(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(view.get(), Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(view.get(), Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(view->Caret(), (TextPos{.line = 2, .column = 4}));
    EXPECT_EQ(view->Anchor(), (TextPos{.line = 1, .column = 0}));
    EXPECT_EQ(view->SelectedText(), PaneView::DisplayText(kDigits120 + "\r\nlast"));
}

TEST_F(PaneViewCases, SelectAllAndCopyGiveTheUpperHalfOfWindows1251AsUnicode) {
    Show(450);
    std::string upper;
    for (int b = 0x80; b <= 0xff; ++b) {
        upper += static_cast<char>(b);
    }
    Fill({upper, "end"});
    EXPECT_EQ(view->RowsOfLine(0), 3);  // 128 characters over 54 columns
    view->setFocus();
    QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(view.get(), Qt::Key_C, Qt::ControlModifier);
    const QString expected = QString::fromUtf16(
        u"ЂЃ\u201aѓ\u201e\u2026\u2020\u2021\u20ac\u2030Љ\u2039ЊЌЋЏђ\u2018\u2019\u201c\u201d\u2022"
        u"\u2013\u2014\u0098\u2122љ\u203aњќћџ\u00a0ЎўЈ\u00a4\u0490\u00a6\u00a7Ё\u00a9Є\u00ab\u00ac"
        u"\u00ad\u00aeЇ\u00b0\u00b1Іі\u0491\u00b5\u00b6\u00b7ё\u2116є\u00bbјЅѕїАБВГДЕЖЗИЙКЛМНОПРС"
        u"ТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя\nend");
    EXPECT_EQ(expected.size(), 132);
    EXPECT_EQ(QApplication::clipboard()->text(), expected);
}

TEST_F(PaneViewCases, ContextMenuOffersCopyAndSelectAll) {
    Show(450);
    Fill({"one", "two"});
    QStringList offered;
    bool copyEnabled = true;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) {
                continue;
            }
            offered << action->objectName();
            if (action->objectName() == QStringLiteral("edit-copy")) {
                copyEnabled = action->isEnabled();
            }
        }
        for (QAction* action : menu->actions()) {
            if (action->objectName() == QStringLiteral("select-all")) {
                action->trigger();
            }
        }
        menu->close();
    });
    const QPoint at(10, 10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &event);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("edit-copy"), QStringLiteral("select-all")}));
    EXPECT_FALSE(copyEnabled);  // nothing was selected yet
    EXPECT_EQ(view->SelectedText(), QStringLiteral("one\ntwo"));
}

TEST_F(PaneViewCases, CaretResetAndRefreshPutTheCaretAtTheStartOfTheTop) {
    Show(450);
    std::vector<std::string> lines(200, kDigits120);
    Fill(lines);
    view->SetSelection({.line = 3, .column = 7}, {.line = 150, .column = 100});
    ScrollTo(400);
    ASSERT_TRUE(view->HasSelection());

    pane.ResetCaret();
    EXPECT_EQ(view->Caret(), TextPos{});
    EXPECT_FALSE(view->HasSelection());
    EXPECT_EQ(view->TopRow(), 0);

    view->SetSelection({.line = 0, .column = 0}, {.line = 10, .column = 5});
    ScrollTo(100);
    Fill({"new"});  // new content: the caret and the view start over
    EXPECT_EQ(view->Caret(), TextPos{});
    EXPECT_FALSE(view->HasSelection());
    EXPECT_EQ(view->TopRow(), 0);
    EXPECT_EQ(view->VisibleRows(), QStringList{QStringLiteral("new")});
}

TEST_F(PaneViewCases, TheAccessibleTextIsThePanesText) {
    Show(450);
    Fill({"first line", kDigits120, "\xcf\xee\xeb\xb8\xed\xe0"});  // "Полёна" in Windows-1251
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(view.get());
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::EditableText);
    EXPECT_TRUE(face->state().readOnly);
    EXPECT_TRUE(face->state().multiLine);
    EXPECT_FALSE(face->state().editable);
    QAccessibleTextInterface* text = face->textInterface();
    ASSERT_NE(text, nullptr);

    const QString whole = QStringLiteral(
        "first line\n"
        "012345678901234567890123456789012345678901234567890123456789"
        "012345678901234567890123456789012345678901234567890123456789\n"
        "Полёна");
    EXPECT_EQ(text->characterCount(), 138);
    EXPECT_EQ(text->text(0, text->characterCount()), whole);
    EXPECT_EQ(text->text(0, -1), whole);
    EXPECT_EQ(view->toPlainText(), whole);

    // A line, for a screen reader, is a row on screen; the last row keeps the line break.
    int start = 0;
    int end = 0;
    EXPECT_EQ(text->textAtOffset(71, QAccessible::LineBoundary, &start, &end),
              QStringLiteral("456789012345678901234567890123456789012345678901234567"));
    EXPECT_EQ(start, 65);
    EXPECT_EQ(end, 119);
    EXPECT_EQ(text->textAtOffset(121, QAccessible::LineBoundary, &start, &end),
              QStringLiteral("890123456789\n"));
    EXPECT_EQ(start, 119);
    EXPECT_EQ(end, 132);
    EXPECT_EQ(text->textAfterOffset(121, QAccessible::ParagraphBoundary, &start, &end),
              QStringLiteral("Полёна"));
    EXPECT_EQ(text->textAtOffset(13, QAccessible::WordBoundary, &start, &end).trimmed(),
              QString::fromLatin1(kDigits120.c_str()));

    // The visible lines: the cell at the top left of the second row is offset 11.
    const QPoint secondRow = view->viewport()->mapToGlobal(QPoint(6, 28));
    EXPECT_EQ(text->offsetAtPoint(secondRow), 11);
    EXPECT_TRUE(text->characterRect(11).contains(secondRow));

    view->SetSelection({.line = 1, .column = 2}, {.line = 2, .column = 3});
    int selStart = 0;
    int selEnd = 0;
    ASSERT_EQ(text->selectionCount(), 1);
    text->selection(0, &selStart, &selEnd);
    EXPECT_EQ(selStart, 13);
    EXPECT_EQ(selEnd, 135);
    EXPECT_EQ(text->cursorPosition(), 135);
}

}  // namespace
}  // namespace vr
