/*
 * Checks the opened main window widget by widget against fixed numbers and texts: sizes,
 * positions, fonts, tab order, menu entries and the place on the screen. Each test reads the
 * window through its accessors, mostly by walking a local table of expected values, so a layout
 * change means changing the table row too. Child positions are relative to the central widget,
 * which itself starts below the menu bar. Tables carry the accessor's name as well, since every
 * listed control must have it as its object name.
 */
#include <gtest/gtest.h>

#include <QFontInfo>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTest>
#include <algorithm>
#include <memory>
#include <utility>

#include "AppTestUtil.h"
#include "WindowFixture.h"
#include "app/MainWindow.h"

namespace vr {
namespace {

// GoogleTest builds a new fixture for each test, so the text that one test writes into Label10
// does not reach the others.
class LayoutTest : public test::WindowTest {
  protected:
    void SetUp() override { Open(3); }
};

// The expected height is built from its parts: menu bar, 517 pixels of client area, status bar.
// Only the client area has fixed numbers, because the height of the bars depends on the style and
// the font.
TEST_F(LayoutTest, CaptionClientAreaAndResizableBorder) {
    window->show();
    // The main window's own layout places the bars and the central widget when it is shown, so the
    // positions below are read only after that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Вредители"));
    QWidget* client = window->centralWidget();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->size(), QSize(1078, 517));
    EXPECT_EQ(client->y(), window->menuBar()->height());  // the client area begins below the bar
    // The status line sits right under the client area and adds its own height.
    EXPECT_EQ(window->statusBar()->y(), client->y() + 517);
    EXPECT_GT(window->statusBar()->height(), 0);
    // With the two checks above, this leaves no room for anything else in the column: a tool bar
    // or a gap between the parts would break the sum.
    EXPECT_EQ(window->height(), window->menuBar()->height() + 517 + window->statusBar()->height());
    // It opens at that size but can be resized and maximised.
    EXPECT_LT(window->minimumSize().width(), window->width());
    EXPECT_LT(window->minimumSize().height(), window->height());
    EXPECT_GT(window->maximumSize().width(), window->width());

    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::WindowSystemMenuHint);
    // Opening and showing the window must not have raised a report to the user.
    EXPECT_TRUE(reports.texts.empty());
}

TEST_F(LayoutTest, LabelsStandAtTheirPlacesWithTheirTexts) {
    struct LabelCase {
        QLabel* label;
        const char* name;
        QPoint pos;
        QString text;
    };
    const TForm1& w = *window;
    // Label10 to Label13 are listed with an empty text: they stand 64 pixels right of the captions
    // Label6 to Label9, on the same rows, and have no value yet at this point.
    const LabelCase cases[] = {
        {.label = w.Label1(),
         .name = "Label1",
         .pos = {24, 8},
         .text = QStringLiteral("Камера предварительного заключения (Специальность 1):")},
        {.label = w.Label2(),
         .name = "Label2",
         .pos = {24, 256},
         .text = QStringLiteral("Камера предварительного заключения (Специальность 2):")},
        {.label = w.Label3(),
         .name = "Label3",
         .pos = {504, 16},
         .text = QStringLiteral("Общественная камера (они подали на 2 специальности):")},
        {.label = w.Label4(),
         .name = "Label4",
         .pos = {504, 176},
         .text = QStringLiteral("Камера строгого режима №1:")},
        {.label = w.Label5(),
         .name = "Label5",
         .pos = {504, 336},
         .text = QStringLiteral("Камера строгого режима №2:")},
        {.label = w.Label6(),
         .name = "Label6",
         .pos = {384, 12},
         .text = QStringLiteral("Всего мест:")},
        {.label = w.Label7(),
         .name = "Label7",
         .pos = {384, 28},
         .text = QStringLiteral("Бюджет:")},
        {.label = w.Label8(),
         .name = "Label8",
         .pos = {392, 260},
         .text = QStringLiteral("Всего мест:")},
        {.label = w.Label9(),
         .name = "Label9",
         .pos = {392, 276},
         .text = QStringLiteral("Бюджет:")},
        {.label = w.Label10(), .name = "Label10", .pos = {448, 12}, .text = QString()},
        {.label = w.Label11(), .name = "Label11", .pos = {448, 28}, .text = QString()},
        {.label = w.Label12(), .name = "Label12", .pos = {456, 260}, .text = QString()},
        {.label = w.Label13(), .name = "Label13", .pos = {456, 276}, .text = QString()},
    };
    for (const LabelCase& c : cases) {
        // Fatal, because the lines below dereference the pointer; the name in the message tells
        // which row of the table failed.
        ASSERT_NE(c.label, nullptr) << c.name;
        // pos() is relative to the parent, so the coordinates in the table mean something only if
        // the parent is the central widget.
        EXPECT_EQ(c.label->parentWidget(), w.centralWidget()) << c.name;
        EXPECT_EQ(c.label->pos(), c.pos) << c.name;
        EXPECT_EQ(c.label->text(), c.text) << c.name;
        EXPECT_EQ(c.label->objectName(), QString::fromLatin1(c.name));
        // The labels that start without text are left out, so their initial size is not fixed by
        // this test.
        if (!c.text.isEmpty()) {
            EXPECT_EQ(c.label->size(), c.label->sizeHint()) << c.name;  // sized to its text
        }
    }
    // The text colour is pinned to black itself, so a palette taken from a dark desktop theme
    // would fail here.
    EXPECT_EQ(w.Label1()->palette().color(QPalette::WindowText), QColor(Qt::black));
}

TEST_F(LayoutTest, CaptionsStayClearOfTheValueLabels) {
    const TForm1& w = *window;
    // Four digits stand for a wide value. The label is resized by hand, since setting a text does
    // not by itself resize a label that no layout manages.
    w.Label10()->setText(QStringLiteral("9999"));
    w.Label10()->adjustSize();
    // Each pair is a left label and its neighbour on the right. Label1 starts at 24 and Label6 at
    // 384, so the long caption may be at most 360 pixels wide; Label2 has 368 before Label8.
    const std::pair<QLabel*, QLabel*> neighbours[] = {
        {w.Label6(), w.Label10()}, {w.Label7(), w.Label11()}, {w.Label8(), w.Label12()},
        {w.Label9(), w.Label13()}, {w.Label1(), w.Label6()},  {w.Label2(), w.Label8()},
    };
    for (const auto& [left, right] : neighbours) {
        // QRect::right() is x + width - 1, so labels that just touch still pass: a caption at 384
        // that is 64 wide ends at 447, and its value starts at 448.
        EXPECT_LT(left->geometry().right(), right->x()) << left->objectName().toStdString();
    }
    // Label10 starts at 448 and Memo3 at 504, which leaves 56 pixels for the four digits.
    EXPECT_LT(w.Label10()->geometry().right(), w.Memo3()->x());
}

TEST_F(LayoutTest, PanesAndSelectorsStandAtTheirPlaces) {
    const TForm1& w = *window;
    struct Place {
        QWidget* widget;
        const char* name;
        QRect geometry;
    };
    // The numbers hang together: the right panes end at 504 + 550 = 1054, which leaves 24 of the
    // client width of 1078, the same margin as on the left. Memo3 ends at 32 + 140 = 172, just
    // above Label4 at 176. Moving one control usually means moving its neighbours.
    const Place places[] = {
        {.widget = w.Memo1(), .name = "Memo1", .geometry = {24, 48, 450, 200}},
        {.widget = w.Memo2(), .name = "Memo2", .geometry = {24, 296, 450, 200}},
        {.widget = w.Memo3(), .name = "Memo3", .geometry = {504, 32, 550, 140}},
        {.widget = w.Memo4(), .name = "Memo4", .geometry = {504, 192, 550, 140}},
        {.widget = w.Memo5(), .name = "Memo5", .geometry = {504, 352, 550, 140}},
        {.widget = w.ComboBox1(), .name = "ComboBox1", .geometry = {24, 24, 353, 21}},
        {.widget = w.ComboBox2(), .name = "ComboBox2", .geometry = {24, 272, 361, 21}},
    };
    for (const Place& p : places) {
        ASSERT_NE(p.widget, nullptr) << p.name;
        EXPECT_EQ(p.widget->geometry(), p.geometry) << p.name;
        EXPECT_EQ(p.widget->objectName(), QString::fromLatin1(p.name));
    }
    for (PaneView* pane : {w.Memo1(), w.Memo2(), w.Memo3(), w.Memo4(), w.Memo5()}) {
        EXPECT_TRUE(pane->isReadOnly());
        EXPECT_EQ(pane->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        EXPECT_EQ(pane->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // QFontInfo describes the font really in use, not the one asked for, so this also fails on
        // a machine where the request falls back to a proportional font.
        const QFontInfo font(pane->font());
        EXPECT_TRUE(font.fixedPitch()) << font.family().toStdString();
        EXPECT_EQ(font.pixelSize(), 13);
    }
    EXPECT_EQ(QFontInfo(w.font()).pixelSize(), 11);
    EXPECT_EQ(w.ComboBox1()->maxVisibleItems(), 15);
    // Other tests type into the box through lineEdit(), which is null for a combo box that is not
    // editable.
    EXPECT_TRUE(w.ComboBox1()->isEditable());
}

TEST_F(LayoutTest, TabOrderRunsThroughEachRowThenTheResultPanes) {
    const TForm1& w = *window;
    const QWidget* expected[] = {w.ComboBox1(), w.Memo1(), w.ComboBox2(), w.Memo2(),
                                 w.Memo3(),     w.Memo4(), w.Memo5()};
    // Walk the focus chain, keeping only the controls of the table above.
    std::vector<const QWidget*> seen;
    const QWidget* current = w.ComboBox1();
    // The focus chain is a ring, so a missing control would keep the walk going round for ever;
    // the limit of 500 steps ends it and the comparison below then fails.
    for (int steps = 0; steps < 500 && seen.size() < std::size(expected); ++steps) {
        for (const QWidget* control : expected) {
            // The chain also passes through other widgets, which match no entry and are skipped. A
            // control is noted on its first visit only, so the order in `seen` is the order of
            // first arrival.
            if (current == control && std::find(seen.begin(), seen.end(), control) == seen.end()) {
                seen.push_back(control);
            }
        }
        current = current->nextInFocusChain();
    }
    EXPECT_EQ(seen, std::vector<const QWidget*>(std::begin(expected), std::end(expected)));
}

TEST_F(LayoutTest, MenuBarHoldsItsCommandsInOrder) {
    const QList<QAction*> actions = window->MainMenu1()->actions();
    EXPECT_EQ(window->MainMenu1(), window->menuBar());
    EXPECT_EQ(window->MainMenu1()->objectName(), QStringLiteral("MainMenu1"));
    struct Command {
        QAction* action;
        const char* name;
        QString caption;
    };
    const Command expected[] = {
        {.action = window->N1(), .name = "N1", .caption = QStringLiteral("Задержать вредителей!")},
        {.action = window->N4(),
         .name = "N4",
         .caption = QStringLiteral("Стереть вредителей с лица Земли!")},
        {.action = window->N11(), .name = "N11", .caption = QStringLiteral("Из файла 1")},
        {.action = window->N21(), .name = "N21", .caption = QStringLiteral("Из файла 2")},
        {.action = window->FindMe(), .name = "FindMe", .caption = QStringLiteral("Найти себя…")},
        {.action = window->AllSpecialties(),
         .name = "AllSpecialties",
         .caption = QStringLiteral("Все специальности…")},
    };
    // The six commands, then the drop-down of the file and site commands, "Язык" and "Справка".
    ASSERT_EQ(actions.size(), static_cast<qsizetype>(std::size(expected)) + 3);
    // The size check above must come first, as it keeps these indexes in range: six commands and
    // three menus make nine actions, at 0 to 8.
    for (qsizetype i = 0; i < static_cast<qsizetype>(std::size(expected)); ++i) {
        EXPECT_EQ(actions[i], expected[i].action);
        EXPECT_EQ(actions[i]->objectName(), QString::fromLatin1(expected[i].name));
        EXPECT_EQ(actions[i]->text(), expected[i].caption);
        EXPECT_TRUE(actions[i]->isEnabled());
        EXPECT_EQ(actions[i]->menu(), nullptr);  // a command, not a submenu
    }
    QMenu* files = window->FilesAndSite();
    ASSERT_NE(files, nullptr);
    // Index 6, the first after the commands. A menu appears in the bar as its menuAction(), so
    // that is what the pointers are compared with.
    const QAction* filesAction = actions[static_cast<qsizetype>(std::size(expected))];
    EXPECT_EQ(filesAction, files->menuAction());
    EXPECT_EQ(filesAction->text(), QStringLiteral("&Файлы и сайт"));
    ASSERT_NE(window->LanguageMenu(), nullptr);
    // Second from the end, index 7 of nine; the help menu closes the bar at 8.
    EXPECT_EQ(actions[actions.size() - 2], window->LanguageMenu()->menuAction());
    EXPECT_EQ(actions[actions.size() - 2]->text(), QStringLiteral("Язык"));
    EXPECT_EQ(actions.back(), window->Help()->Menu()->menuAction());
    const Command inFiles[] = {
        {.action = window->OpenList1(),
         .name = "OpenList1",
         .caption = QStringLiteral("Открыть список 1…")},
        {.action = window->OpenList2(),
         .name = "OpenList2",
         .caption = QStringLiteral("Открыть список 2…")},
        {.action = window->SiteCommand(),
         .name = "SiteCommand",
         .caption = QStringLiteral("Сайт…")},
        {.action = window->ResultsCommand(),
         .name = "ResultsCommand",
         .caption = QStringLiteral("Папка результатов…")},
        {.action = window->HistoryCommand(),
         .name = "HistoryCommand",
         .caption = QStringLiteral("История…")},
        {.action = window->HistoryView().MenuChangesOf(Side::First),
         .name = "Changes1Menu",
         .caption = QStringLiteral("Что изменилось в списке 1…")},
        {.action = window->HistoryView().MenuChangesOf(Side::Second),
         .name = "Changes2Menu",
         .caption = QStringLiteral("Что изменилось в списке 2…")},
    };
    const QList<QAction*> fileActions = files->actions();
    // A separator is an action too, so the exact count also rules out separators in this menu.
    ASSERT_EQ(fileActions.size(), static_cast<qsizetype>(std::size(inFiles)));
    for (qsizetype i = 0; i < fileActions.size(); ++i) {
        EXPECT_EQ(fileActions[i], inFiles[i].action);
        EXPECT_EQ(fileActions[i]->objectName(), QString::fromLatin1(inFiles[i].name));
        EXPECT_EQ(fileActions[i]->text(), inFiles[i].caption);
    }
    EXPECT_EQ(window->OpenList1()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(window->OpenList2()->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
}

TEST_F(LayoutTest, AWindowLargerThanTheScreenStartsAtTheTopLeftOfItsFreeArea) {
    // The available geometry leaves out areas such as task bars, so its top left corner need not
    // be (0, 0).
    const QRect free = QApplication::primaryScreen()->availableGeometry();
    // The test screen is smaller than the window in at least one direction.
    ASSERT_TRUE(window->width() > free.width() || window->height() > free.height());
    // Each direction is judged on its own. On a free area 1024 wide, a window 1078 wide must start
    // exactly at the left edge, while its height may still fit and leave y free.
    if (window->width() > free.width()) {
        EXPECT_EQ(window->x(), free.left());
    }
    if (window->height() > free.height()) {
        EXPECT_EQ(window->y(), free.top());
    }
    // These hold for the direction that fits as well: wherever the window is put there, it must
    // not begin left of or above the free area.
    EXPECT_GE(window->x(), free.left());
    EXPECT_GE(window->y(), free.top());
}

}  // namespace
}  // namespace vr
