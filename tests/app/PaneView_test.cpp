/*
 * Drives a ListPane and checks what the PaneView built on it shows. Changes are made on the pane,
 * and text, line counts, caret and scroll position are read back from the view. An UpdateBracket
 * shows its changes when it closes, while lines appended outside one wait for the event loop to
 * turn. The refresh tests therefore compare RefreshCount with a value taken beforehand. Each
 * widget test creates the pane before the view, so the view goes first.
 */
#include "app/PaneView.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>
#include <cstdio>
#include <ctime>
#include <string>

#include "text/Cp1251.h"

namespace vr {
namespace {

struct ShownCase {
    std::string paneText;  // Windows-1251
    QString shown;
};

TEST(PaneViewText, LineBreaksAndBytesAsShown) {
    // Only CR LF ends a line; a lone CR or LF is shown as a space. The last line end adds no empty
    // line, so two empty lines give a single "\n", and "a\r\n\n" gives "a" and a line of one
    // space. Byte 0x98, which Windows-1251 leaves unassigned, passes through as U+0098.
    const ShownCase cases[] = {
        {.paneText = "", .shown = QString()},
        {.paneText = "a\r\n", .shown = QStringLiteral("a")},
        {.paneText = "a\r\nb\r\n", .shown = QStringLiteral("a\nb")},
        {.paneText = "\r\n\r\n", .shown = QStringLiteral("\n")},
        {.paneText = "a\rb\r\n", .shown = QStringLiteral("a b")},
        {.paneText = "a\nb\r\n", .shown = QStringLiteral("a b")},
        {.paneText = "a\r\n\n", .shown = QStringLiteral("a\n ")},
        {.paneText = Utf8ToCp1251("Коваль Ірина №1\r\n"),
         .shown = QStringLiteral("Коваль Ірина №1")},
        {.paneText = std::string("x\x98y\xffz\r\n"), .shown = QStringLiteral("x\u0098yяz")},
    };
    for (const ShownCase& c : cases) {
        EXPECT_EQ(PaneView::DisplayText(c.paneText), c.shown) << c.paneText;
    }
}

TEST(PaneView, IsReadOnlyWithVerticalScrollBarAndNoHorizontalOne) {
    ListPane pane;
    PaneView view(pane);
    EXPECT_TRUE(view.isReadOnly());
    EXPECT_EQ(view.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(view.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Lines wrap at the widget's width: as many cells of the pane font as fit between the
    // margins of a 450-pixel pane with its scroll bar (7.8125-pixel cells).
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(13);
    view.setFont(font);
    view.resize(450, 200);
    view.show();
    // 54 cells take 421.875 pixels and 55 would take 429.6875, so the width left for text must lie
    // between the two.
    EXPECT_EQ(view.Columns(), 54);
    // Selectable with the mouse and the keyboard: it takes focus by click and by Tab (the
    // selection itself is tried in PaneViewCases).
    EXPECT_EQ(view.focusPolicy(), Qt::StrongFocus);
}

TEST(PaneView, OneBracketOfManyLinesRefreshesOnce) {
    ListPane pane;
    PaneView view(pane);
    view.resize(450, 200);
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Drains what showing the window set off, so the count taken next holds no late first refresh.
    QApplication::processEvents();
    const int before = view.RefreshCount();
    const std::string rest = "    195.5   " + Utf8ToCp1251("Коваль Ірина Петрівна");

    // Wall time suffers when the machine is shared; processor time is logged beside it.
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpuStart = std::clock();
    qint64 filled = 0;
    {
        // The block ends the bracket, so its destructor does the showing: `filled` is read before
        // that and `shown` right after it.
        UpdateBracket bracket(pane);
        pane.Clear();
        for (int i = 1; i <= 100000; ++i) {
            pane.Append(std::to_string(i) + rest);
        }
        EXPECT_EQ(view.RefreshCount(), before);  // nothing shown while the bracket is open
        filled = timer.elapsed();
    }
    const qint64 shown = timer.elapsed();
    QApplication::processEvents();
    const qint64 drawn = timer.elapsed();
    // Multiplied before the division, so the integer arithmetic keeps the milliseconds.
    const auto cpuMs = static_cast<long long>((std::clock() - cpuStart) * 1000 / CLOCKS_PER_SEC);
    std::printf(
        "[ perf     ] 100000 lines: appended %lld ms, shown %lld ms, drawn %lld ms "
        "(processor %lld ms)\n",
        static_cast<long long>(filled), static_cast<long long>(shown),
        static_cast<long long>(drawn), cpuMs);
    testing::Test::RecordProperty("fill_and_show_100000_lines_ms", static_cast<int>(drawn));

    EXPECT_EQ(view.RefreshCount(), before + 1);
    EXPECT_EQ(view.LineCount(), 100000u);
    EXPECT_EQ(view.LineText(0), QStringLiteral("1    195.5   Коваль Ірина Петрівна"));
    EXPECT_EQ(view.LineText(99999), QStringLiteral("100000    195.5   Коваль Ірина Петрівна"));

    // Nothing further is pending: another turn of the loop redraws nothing.
    QApplication::processEvents();
    EXPECT_EQ(view.RefreshCount(), before + 1);
}

TEST(PaneView, ChangesOutsideABracketAreShownOncePerLoopTurn) {
    ListPane pane;
    PaneView view(pane);
    const int before = view.RefreshCount();
    pane.Append("one");
    pane.Append("two");
    pane.Append("three");
    // Three appends have only asked for a refresh; the text stays empty until the loop turns, and
    // then one refresh shows all three.
    EXPECT_EQ(view.RefreshCount(), before);
    EXPECT_EQ(view.toPlainText(), QString());
    QApplication::processEvents();
    EXPECT_EQ(view.RefreshCount(), before + 1);
    EXPECT_EQ(view.toPlainText(), QStringLiteral("one\ntwo\nthree"));

    pane.Clear();
    QApplication::processEvents();
    EXPECT_EQ(view.RefreshCount(), before + 2);
    EXPECT_EQ(view.toPlainText(), QString());
}

TEST(PaneView, ALongLineWrapsOnScreenButIsOneLine) {
    ListPane pane;
    PaneView view(pane);
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setPixelSize(13);
    view.setFont(font);
    view.resize(450, 200);
    view.show();
    {
        UpdateBracket bracket(pane);
        // 194 characters, which at 54 columns need four rows.
        pane.Append("1    195.5   " + std::string(120, 'x') + " " + std::string(60, 'y'));
        pane.Append("2    190     short");
    }
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    QApplication::processEvents();

    EXPECT_EQ(pane.LineCount(), 2u);
    EXPECT_EQ(view.LineCount(), 2u);
    EXPECT_GE(view.RowsOfLine(0), 2);  // wrapped over two display lines or more
    EXPECT_EQ(view.RowsOfLine(1), 1);
}

TEST(PaneView, CaretResetGoesToTheStartWithNothingSelected) {
    ListPane pane;
    PaneView view(pane);
    view.resize(450, 200);
    view.show();
    {
        UpdateBracket bracket(pane);
        for (int i = 0; i < 500; ++i) {
            pane.Append("line " + std::to_string(i));
        }
    }
    view.SelectAll();
    // Scrolls away from the top first; without that the final check of the scroll bar would hold
    // even if the reset did nothing.
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    ASSERT_GT(view.verticalScrollBar()->value(), 0);

    // No event loop turn follows, so the reset has to reach the view within the call.
    pane.ResetCaret();
    EXPECT_EQ(view.Caret(), TextPos{});
    EXPECT_EQ(view.OffsetOf(view.Caret()), 0);
    EXPECT_FALSE(view.HasSelection());
    EXPECT_EQ(view.verticalScrollBar()->value(), 0);
}

TEST(PaneView, StopsListeningWhenDestroyed) {
    ListPane pane;
    {
        PaneView view(pane);
        // No loop turn follows, so the view is destroyed with this change not yet shown. The later
        // processEvents() must find nothing that still leads to it.
        pane.Append("seen");
    }
    pane.Append("after the view");  // must not reach the destroyed view
    QApplication::processEvents();
    EXPECT_EQ(pane.LineCount(), 2u);
}

}  // namespace
}  // namespace vr
