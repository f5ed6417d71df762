// What a screen reader hears of the window: the status line and the find figures told as they
// change, a name and a role for every control, and a focus that starts and returns where a
// keyboard user expects it.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <vector>

#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include "WindowFixture.h"
#include "app/Announce.h"
#include "app/MainWindow.h"

namespace vr {
namespace {

// The events the window sends to assistive technology while one of these lives.
class HeardEvents {
  public:
    // One event as it was when it arrived. The text is copied here because the object may say
    // something else by the time a test looks.
    struct Heard {
        QObject* object;
        QAccessible::Event type;
        QString description;
    };
    // The target list and the old handler are stored before events are turned on, so the first
    // event already has somewhere to go and the destructor can put everything back.
    HeardEvents() {
        heard_ = &events;
        // As when a screen reader is running: Qt sends events only then.
        platform_ = QGuiApplicationPrivate::platformIntegration()->accessibility();
        wasActive_ = platform_->isActive();
        previous_ = QAccessible::installUpdateHandler(&Record);
        platform_->setActive(true);
    }
    // Undoes the constructor: with the old handler back first, no later event can reach a list
    // that is about to be destroyed.
    ~HeardEvents() {
        QAccessible::installUpdateHandler(previous_);
        platform_->setActive(wasActive_);
        heard_ = nullptr;
    }
    // A copy would share the static pointer and the installed handler, and its destructor would
    // take both away while the first object still listens.
    HeardEvents(const HeardEvents&) = delete;
    HeardEvents& operator=(const HeardEvents&) = delete;

    // The texts told by events of `type` from `object`, in order.
    QStringList From(const QObject* object, QAccessible::Event type) const {
        QStringList texts;
        for (const Heard& h : events) {
            // Objects are compared by address and never dereferenced, so an event from an object
            // deleted since then does no harm here.
            if (h.object == object && h.type == type) {
                texts << h.description;
            }
        }
        return texts;
    }
    QStringList AlertsFrom(const QObject* object) const { return From(object, QAccessible::Alert); }

    std::vector<Heard> events;

  private:
    // Static because Qt takes a plain function pointer as handler, which is also why the target
    // list is reached through a static member. Events are not passed on to the previous handler.
    static void Record(QAccessibleEvent* event) {
        if (heard_ == nullptr) {
            return;
        }
        // An object without an accessible interface still leaves an entry, with an empty
        // description.
        QAccessibleInterface* face = event->accessibleInterface();
        heard_->push_back({event->object(), event->type(),
                           face != nullptr ? face->text(QAccessible::Description) : QString()});
    }
    // Points into the living HeardEvents. Keep only one alive at a time: a second would take over
    // the events, and its end would leave the first one deaf.
    static inline std::vector<Heard>* heard_ = nullptr;
    QPlatformAccessibility* platform_ = nullptr;
    QAccessible::UpdateHandler previous_ = nullptr;
    bool wasActive_ = false;
};

// Every control of a window a person can reach or read: its accessible name and role.
struct Control {
    // The window's object name followed by child indexes: a path ending in "/0/3" is the fourth
    // child of the window's first child. It locates a failing control that has no name to show.
    QString path;
    QString name;
    QAccessible::Role role;
};

// Goes depth first and records a parent before its children. An invisible element is dropped with
// everything below it, so a test must open whatever it wants checked.
void Walk(QAccessibleInterface* face, const QString& path, std::vector<Control>& out) {
    if (face == nullptr || face->state().invisible) {
        return;
    }
    out.push_back({path, face->text(QAccessible::Name), face->role()});
    // At most 200 children per element are visited, which bounds the walk for very long lists.
    for (int i = 0; i < face->childCount() && i < 200; ++i) {
        QAccessibleInterface* child = face->child(i);
        // Table parts and menu items are neither recorded nor entered. The table or menu bar that
        // holds them is still checked itself.
        if (child != nullptr && child->role() != QAccessible::Cell &&
            child->role() != QAccessible::Row && child->role() != QAccessible::ColumnHeader &&
            child->role() != QAccessible::MenuItem) {
            Walk(child, path + QLatin1Char('/') + QString::number(i), out);
        }
    }
}

// The roles a person acts on or reads, which must carry a name.
bool MustBeNamed(QAccessible::Role role) {
    // Roles left to the default, such as plain text or grouping panes, may go unnamed; the caller
    // still requires them to have a role.
    switch (role) {
        case QAccessible::PushButton:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::ComboBox:
        case QAccessible::EditableText:
        case QAccessible::Table:
        case QAccessible::List:
        case QAccessible::StatusBar:
        case QAccessible::MenuBar:
        case QAccessible::Slider:
        case QAccessible::SpinBox:
        case QAccessible::ButtonMenu:
        case QAccessible::ButtonDropDown:
        case QAccessible::ToolBar:
            return true;
        default:
            return false;
    }
}

// The fatal check below leaves only this helper, so a calling test goes on to its next window.
void ExpectEveryControlNamed(QWidget* window) {
    std::vector<Control> controls;
    Walk(QAccessible::queryAccessibleInterface(window), window->objectName(), controls);
    // Without this check a hidden window, or one with no interface, would give an empty list and
    // pass without anything being examined.
    ASSERT_GE(controls.size(), 3u);  // the window, its content and a button at least
    for (const Control& c : controls) {
        EXPECT_NE(c.role, QAccessible::NoRole) << c.path.toStdString();
        if (MustBeNamed(c.role)) {
            // A name made only of spaces counts as missing, since nothing would be spoken for it.
            EXPECT_FALSE(c.name.trimmed().isEmpty()) << c.path.toStdString() << " role " << c.role;
        }
    }
}

class ScreenReaderTest : public test::WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        window->show();
        QApplication::setActiveWindow(window.get());
        // Focus and key events depend on an active window. A failure here is fatal in SetUp, so
        // the test body is then not run.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
};

TEST_F(ScreenReaderTest, TheStatusLineIsToldAfterEveryCommand) {
    // Listening starts after SetUp has shown the window, so events from its opening are not in the
    // list.
    HeardEvents heard;
    window->N1()->trigger();  // F9
    // A copy taken before the next command, so the later comparisons do not follow the label as it
    // changes.
    const QString said = window->StatusLine()->text();
    ASSERT_TRUE(said.startsWith(QStringLiteral("В обоих списках: "))) << said.toStdString();
    EXPECT_EQ(heard.AlertsFrom(window->StatusLine()), QStringList{said});
    // The same command again is told again, though the line says the same.
    window->N1()->trigger();
    EXPECT_EQ(heard.AlertsFrom(window->StatusLine()), (QStringList{said, said}));
    window->N4()->trigger();
    // Asking for the third text with value() gives an empty string when fewer were told, so the
    // test fails instead of reading past the end.
    EXPECT_EQ(heard.AlertsFrom(window->StatusLine()).value(2),
              QStringLiteral("Все пять списков стёрты."));
    // What Orca speaks: the window's notification showing with each text.
    QWidget* announcer = AnnouncerOf(window.get());
    ASSERT_NE(announcer, nullptr);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(announcer);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Notification);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Все пять списков стёрты."));
    EXPECT_EQ(heard.From(announcer, QAccessible::ObjectShow),
              (QStringList{said, said, QStringLiteral("Все пять списков стёрты.")}));
}

TEST_F(ScreenReaderTest, TheFindFiguresAreToldAsTheyChange) {
    HeardEvents heard;
    window->FindMe()->trigger();
    window->FindMeBar()->Field()->setText(QStringLiteral("Коваль"));
    const QString figures = window->FindMeBar()->Figures()->text();
    // Makes sure there are figures to tell, or two empty strings could agree in the last check.
    ASSERT_FALSE(figures.isEmpty());
    const QStringList told = heard.AlertsFrom(window->FindMeBar()->Figures());
    ASSERT_FALSE(told.isEmpty());
    // Only the last alert has to match, because opening the bar or an earlier state may have been
    // told before it.
    EXPECT_EQ(told.back(), figures);
}

TEST_F(ScreenReaderTest, EveryControlOfTheWindowHasANameAndARole) {
    // The walk skips invisible elements, so the find bar has to be open for its controls to be
    // checked.
    window->FindMeBar()->Open();
    ExpectEveryControlNamed(window.get());
    const auto nameOf = [](QObject* object) {
        return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
    };
    EXPECT_EQ(nameOf(window->statusBar()), QStringLiteral("Строка состояния"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(window->statusBar())->role(),
              QAccessible::StatusBar);
    EXPECT_EQ(nameOf(window->ComboBox1()->lineEdit()),
              QStringLiteral("Камера предварительного заключения (Специальность 1)"));
    for (QToolButton* button : window->FindMeBar()->findChildren<QToolButton*>()) {
        EXPECT_FALSE(nameOf(button).isEmpty()) << button->objectName().toStdString();
    }
}

TEST_F(ScreenReaderTest, EveryControlOfTheOtherWindowsHasANameAndARole) {
    HelpMenu* help = window->Help();
    for (QAction* open : {help->Keys(), help->Legend(), help->About()}) {
        // All three dialogs are opened before any is examined, which relies on trigger() returning
        // while a dialog is still showing.
        open->trigger();
    }
    for (QDialog* dialog : {help->KeysDialog(), help->LegendDialog(), help->AboutDialog()}) {
        ASSERT_NE(dialog, nullptr);
        SCOPED_TRACE(dialog->objectName().toStdString());
        ExpectEveryControlNamed(dialog);
    }
    window->AllSpecialties()->trigger();
    ASSERT_NE(window->Overlap(), nullptr);
    ExpectEveryControlNamed(window->Overlap());
}

TEST_F(ScreenReaderTest, FocusStartsInTheFirstSelectorAndComesBackWhenTheFindBarCloses) {
    // The test has not moved the focus yet, so this is where the program itself put it.
    EXPECT_EQ(QApplication::focusWidget(), window->ComboBox1());
    // A control other than the starting one, so that returning to the previous focus can be told
    // from going back to the default.
    window->Memo3()->setFocus();
    QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_TRUE(window->FindMeBar()->Field()->hasFocus());
    QTest::keyClick(window->FindMeBar()->Field(), Qt::Key_Escape);
    ASSERT_TRUE(window->FindMeBar()->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), window->Memo3());
}

TEST_F(ScreenReaderTest, TabGoesRoundTheWindowWithoutATrap) {
    // From selector 1 Tab reaches every control of the client area and comes back.
    QWidget* start = window->ComboBox1();
    start->setFocus();
    std::vector<QWidget*> seen;
    // The empty check lets the first round run although the focus is still on the start. The limit
    // of 30 ends the loop if Tab gets caught somewhere, and the check after it then fails.
    for (int i = 0; i < 30 && (seen.empty() || QApplication::focusWidget() != start); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen.push_back(QApplication::focusWidget());
    }
    EXPECT_EQ(QApplication::focusWidget(), start);
    const TForm1& w = *window;
    // The casts give the braced list a single element type, as memos and combo boxes are different
    // classes.
    for (QWidget* control : {static_cast<QWidget*>(w.Memo1()), static_cast<QWidget*>(w.ComboBox2()),
                             static_cast<QWidget*>(w.Memo2()), static_cast<QWidget*>(w.Memo5())}) {
        EXPECT_NE(std::find(seen.begin(), seen.end(), control), seen.end())
            << control->objectName().toStdString();
    }
}

}  // namespace
}  // namespace vr
