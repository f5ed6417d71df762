// The window as a screen reader and a keyboard user meet it: names by caption, labels tied to
// their controls, shortcuts that run the commands and show in the menu bar, a visible place in
// the menu bar when moving through it with the keyboard.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QImage>
#include <QMenuBar>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "AppTestUtil.h"
#include "WindowFixture.h"
#include "app/MainWindow.h"
#include "support/TempFolder.h"

namespace vr {
namespace {

using test::PaneLines;
using test::W;

const QString kCaption1 = QStringLiteral("Камера предварительного заключения (Специальность 1)");
const QString kCaption2 = QStringLiteral("Камера предварительного заключения (Специальность 2)");

QString NameOf(QObject* object) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face != nullptr ? face->text(QAccessible::Name) : QStringLiteral("<none>");
}

// The labels that label `control`, as the accessibility tree relates them.
std::vector<QObject*> LabelsOf(QWidget* control) {
    std::vector<QObject*> labels;
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    // In Qt's Label relation the returned object is the label of the one asked, so each `other`
    // labels `control` and not the reverse.
    for (const auto& [other, relation] : face->relations(QAccessible::Label)) {
        labels.push_back(other->object());
    }
    return labels;
}

// Shows and activates the window before each test, because shortcuts and keyboard focus work only
// in an active window.
class AccessibilityTest : public test::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        window->show();
        QApplication::setActiveWindow(window.get());
        // Activation arrives through the event loop, so it has to be waited for. A fatal failure
        // in SetUp also keeps the test body from running against an inactive window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
};

TEST_F(AccessibilityTest, EveryControlIsNamedByWhatAPersonSees) {
    TForm1& w = *window;
    struct Case {
        QWidget* control;
        QString name;
        QLabel* labelledBy;  // nullptr: no caption label points at it
    };
    const Case cases[] = {
        // On Linux a selector is called by its text; its caption comes by the relation.
        {.control = w.ComboBox1(),
         .name = QStringLiteral("Спеціальність 31 (Факультет 31)"),
         .labelledBy = w.Label1()},
        {.control = w.Memo1(), .name = kCaption1, .labelledBy = nullptr},
        {.control = w.ComboBox2(),
         .name = QStringLiteral("Спеціальність 30 (Факультет 30)"),
         .labelledBy = w.Label2()},
        {.control = w.Memo2(), .name = kCaption2, .labelledBy = nullptr},
        {.control = w.Memo3(),
         .name = QStringLiteral("Общественная камера (они подали на 2 специальности)"),
         .labelledBy = w.Label3()},
        {.control = w.Memo4(),
         .name = QStringLiteral("Камера строгого режима №1"),
         .labelledBy = w.Label4()},
        {.control = w.Memo5(),
         .name = QStringLiteral("Камера строгого режима №2"),
         .labelledBy = w.Label5()},
        {.control = w.Label1(), .name = kCaption1 + ':', .labelledBy = nullptr},
        {.control = w.Label6(), .name = QStringLiteral("Всего мест:"), .labelledBy = nullptr},
        {.control = w.Label7(), .name = QStringLiteral("Бюджет:"), .labelledBy = nullptr},
        // The start-up preselects entries 31 and 30: 131/41 and 130/40 places.
        {.control = w.Label10(), .name = QStringLiteral("Всего мест: 131"), .labelledBy = nullptr},
        {.control = w.Label11(), .name = QStringLiteral("Бюджет: 41"), .labelledBy = nullptr},
        {.control = w.Label12(), .name = QStringLiteral("Всего мест: 130"), .labelledBy = nullptr},
        {.control = w.Label13(), .name = QStringLiteral("Бюджет: 40"), .labelledBy = nullptr},
        {.control = w.StatusLine(), .name = QString(), .labelledBy = nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control->objectName().toStdString());
        EXPECT_EQ(NameOf(c.control), c.name);
        // A null labelledBy leaves the relation unchecked; it does not assert that there is no
        // label.
        if (c.labelledBy != nullptr) {
            // The whole vector is compared, so a second label tied to the same control would fail
            // as well.
            EXPECT_EQ(LabelsOf(c.control), std::vector<QObject*>{c.labelledBy});
        }
    }
    // Object names stay the program's own.
    EXPECT_EQ(w.Memo3()->objectName(), QStringLiteral("Memo3"));
    EXPECT_EQ(NameOf(w.MainMenu1()), QStringLiteral("Команды"));
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(w.MainMenu1());
    // This is fatal because the next line dereferences the first child.
    ASSERT_GE(bar->childCount(), 1);
    EXPECT_EQ(bar->child(0)->text(QAccessible::Name), QStringLiteral("Задержать вредителей!"));
}

// Without a number the name ends at the colon: "Всего мест:" and not "Всего мест: " with a space
// left over from the form with a value.
TEST_F(AccessibilityTest, PlaceLabelsWithoutAValueReadAsTheirCaption) {
    Open(3);
    EXPECT_EQ(NameOf(window->Label10()), QStringLiteral("Всего мест:"));
    EXPECT_EQ(NameOf(window->Label13()), QStringLiteral("Бюджет:"));
}

TEST_F(AccessibilityTest, EachShortcutRunsItsCommandWhereverTheFocusIs) {
    test::ScratchFolder dir;
    std::ofstream(dir.path() / "in1.txt", std::ios::binary) << W("1. Бондар Олена 190\r\n");
    std::ofstream(dir.path() / "in2.txt", std::ios::binary) << W("1. Лис Олег 187\r\n");
    TForm1& w = *window;
    struct Case {
        const char* what;
        QKeySequence keys;
        QAction* action;
        QString shown;  // as the menu bar shows it
    };
    // The order matters. Both lists are read before the match runs, and the clear command comes
    // last, so the status line checked after the inner loop is the one it leaves and the second
    // round starts from emptied lists.
    const Case cases[] = {
        {.what = "list 1 from its file",
         .keys = QKeySequence(Qt::CTRL | Qt::Key_1),
         .action = w.N11(),
         .shown = QStringLiteral("Ctrl+1")},
        {.what = "list 2 from its file",
         .keys = QKeySequence(Qt::CTRL | Qt::Key_2),
         .action = w.N21(),
         .shown = QStringLiteral("Ctrl+2")},
        {.what = "the match",
         .keys = QKeySequence(Qt::Key_F9),
         .action = w.N1(),
         .shown = QStringLiteral("F9")},
        {.what = "the clear command",
         .keys = QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete),
         .action = w.N4(),
         .shown = QStringLiteral("Ctrl+Shift+Del")},
    };
    // The casts give both elements one type, without which the braced list could not be deduced.
    for (QWidget* focus :
         {static_cast<QWidget*>(w.ComboBox1()), static_cast<QWidget*>(w.Memo3())}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " from " + focus->objectName().toStdString());
            EXPECT_EQ(c.action->shortcut(), c.keys);
            EXPECT_EQ(c.action->shortcut().toString(QKeySequence::NativeText), c.shown);
            int runs = 0;
            // The lambda holds a reference to `runs`, which lives for this pass only, so the
            // connection is kept in order to be cut before the pass ends.
            const QMetaObject::Connection counted =
                QObject::connect(c.action, &QAction::triggered, [&runs] { ++runs; });
            focus->setFocus();
            // The keys go to the widget that actually has the focus, which can differ from `focus`
            // when a control hands it on to another widget.
            QTest::keySequence(QApplication::focusWidget(), c.keys);
            QObject::disconnect(counted);
            // A count of 0 would mean that the focused control took the keys or that the shortcut
            // was ambiguous; 2 would mean that the command ran twice.
            EXPECT_EQ(runs, 1);
        }
        EXPECT_EQ(w.StatusLine()->text(), QStringLiteral("Все пять списков стёрты."));
    }
    EXPECT_TRUE(reports.texts.empty());
}

TEST_F(AccessibilityTest, TheMenuBarShowsEachShortcutBesideItsCaption) {
    QMenuBar* bar = window->MainMenu1();
    const QFontMetrics metrics(bar->font());
    for (QAction* action : bar->actions()) {
        SCOPED_TRACE(action->objectName().toStdString());
        const QString shortcut = action->shortcut().toString(QKeySequence::NativeText);
        // The item must be wider than both texts side by side, so one with room for its caption
        // alone fails.
        EXPECT_GT(bar->actionGeometry(action).width(),
                  metrics.horizontalAdvance(action->text()) + metrics.horizontalAdvance(shortcut));
    }
    // Everything still fits on one row.
    const QRect last = bar->actionGeometry(bar->actions().back());
    // An item wrapped to a second row would have a greater top, and one running off the bar would
    // fail the check on its right edge.
    EXPECT_EQ(last.top(), bar->actionGeometry(bar->actions().front()).top());
    EXPECT_LE(last.right(), bar->width());
}

TEST_F(AccessibilityTest, MovingThroughTheMenuBarWithTheKeyboardShowsWhereItIs) {
    QMenuBar* bar = window->MainMenu1();
    const QColor highlight = bar->palette().color(QPalette::Highlight);
    // Renders the bar and reads one pixel, 3 in from the item's left edge and halfway down. The
    // test relies on the item's background showing at that spot.
    const auto highlighted = [&](QAction* action) {
        const QImage image = bar->grab().toImage();
        const QRect item = bar->actionGeometry(action);
        const QPoint probe(item.left() + 3, item.center().y());
        // The geometry is in logical pixels and the grabbed image in device pixels: at a ratio of
        // 2, a probe at (13, 10) is read at (26, 20).
        return QColor(image.pixel(probe * image.devicePixelRatio())) == highlight;
    };
    // Nothing is current yet. This check also shows that the probe does not find the highlight
    // colour on an ordinary item.
    EXPECT_FALSE(highlighted(window->N1()));
    bar->setActiveAction(window->N1());  // what Alt does: the first command becomes current
    // N4 is the neighbour to the right of N1, so one key press must move both the active action
    // and the highlight.
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(bar->activeAction(), window->N4());
    EXPECT_TRUE(highlighted(window->N4()));
    EXPECT_FALSE(highlighted(window->N1()));
    QTest::keyClick(bar, Qt::Key_Escape);
    // Escape leaves the menu bar, and the highlight must go with it.
    EXPECT_FALSE(highlighted(window->N4()));
}

}  // namespace
}  // namespace vr
