#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTest>
#include <memory>

#include "WindowFixture.h"
#include "app/MainWindow.h"
#include "app/OverlapWindow.h"
#include "app/WindowFit.h"
#include "cli/SiteRootOption.h"
#include "support/TempFolder.h"

namespace vr {
namespace {

// A title bar and borders as a desktop adds them, about.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 40;

class WindowFitTest : public test::WindowTest {
  protected:
    test::TempFolder config;

    WindowFitTest() {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           QFile::decodeName(config.path().c_str()));
    }
    void ShowWindow() {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
};

TEST_F(WindowFitTest, ThePanesTakeTheExtraRoomAndTheRestKeepsItsPlace) {
    ShowWindow();
    window->resize(window->width() + 200, window->height() + 100);
    ASSERT_EQ(window->centralWidget()->size(), QSize(1278, 617));
    struct Place {
        QWidget* widget;
        const char* name;
        QRect geometry;
    };
    const TForm1& w = *window;
    // 200 more wide: 90 to the left column, 110 to the right; 100 more high: 50 to each left
    // pane, 33, 33 and 34 to the right ones.
    const Place places[] = {
        {w.Memo1(), "Memo1", {24, 48, 540, 250}},
        {w.Memo2(), "Memo2", {24, 346, 540, 250}},
        {w.Memo3(), "Memo3", {594, 32, 660, 173}},
        {w.Memo4(), "Memo4", {594, 225, 660, 173}},
        {w.Memo5(), "Memo5", {594, 418, 660, 174}},
        {w.ComboBox1(), "ComboBox1", {24, 24, 353, 21}},
        {w.ComboBox2(), "ComboBox2", {24, 322, 361, 21}},
        {w.Label1(), "Label1", {QPoint(24, 8), w.Label1()->size()}},
        {w.Label2(), "Label2", {QPoint(24, 306), w.Label2()->size()}},
        {w.Label3(), "Label3", {QPoint(594, 16), w.Label3()->size()}},
        {w.Label4(), "Label4", {QPoint(594, 209), w.Label4()->size()}},
        {w.Label5(), "Label5", {QPoint(594, 402), w.Label5()->size()}},
        {w.Label6(), "Label6", {QPoint(384, 12), w.Label6()->size()}},
        {w.Label9(), "Label9", {QPoint(392, 326), w.Label9()->size()}},
        {w.Label13(), "Label13", {QPoint(456, 326), w.Label13()->size()}},
    };
    for (const Place& p : places) {
        EXPECT_EQ(p.widget->geometry(), p.geometry) << p.name;
    }
    // Back to the size it opened with: every control at its first place.
    window->resize(window->width() - 200, window->height() - 100);
    EXPECT_EQ(w.Memo3()->geometry(), QRect(504, 32, 550, 140));
    EXPECT_EQ(w.Memo2()->geometry(), QRect(24, 296, 450, 200));
    EXPECT_EQ(w.Label5()->pos(), QPoint(504, 336));
}

TEST_F(WindowFitTest, TheSmallestWindowFitsA1024By600ScreenWithEveryControlWhole) {
    ShowWindow();
    window->FindMeBar()->Open();  // the tallest the window gets
    const QSize smallest = window->minimumSizeHint().expandedTo(window->minimumSize());
    EXPECT_LE(smallest.width(), 1024 - kFrameWidth);
    EXPECT_LE(smallest.height(), 600 - kFrameHeight);
    window->resize(smallest);
    const QWidget* client = window->centralWidget();
    const TForm1& w = *window;
    const QWidget* controls[] = {w.Memo1(),     w.Memo2(),     w.Memo3(),   w.Memo4(),  w.Memo5(),
                                 w.ComboBox1(), w.ComboBox2(), w.Label1(),  w.Label2(), w.Label3(),
                                 w.Label4(),    w.Label5(),    w.Label10(), w.Label13()};
    for (const QWidget* control : controls) {
        EXPECT_TRUE(client->rect().contains(control->geometry()))
            << control->objectName().toStdString();
    }
    // The panes keep a useful size and stay clear of each other and of the place figures.
    EXPECT_GE(w.Memo1()->height(), 100);
    EXPECT_GE(w.Memo5()->height(), 80);
    EXPECT_GE(w.Memo3()->width(), 400);
    EXPECT_LT(w.Label11()->geometry().right(), w.Memo3()->x());
    EXPECT_LT(w.Memo1()->geometry().bottom(), w.Label2()->y());
    EXPECT_LT(w.Memo3()->geometry().bottom(), w.Label4()->y());
    EXPECT_LT(w.Memo4()->geometry().bottom(), w.Label5()->y());
    EXPECT_GE(window->FindMeBar()->y(), client->geometry().bottom());
}

TEST_F(WindowFitTest, ThePlacementIsKeptOnCloseAndBroughtBack) {
    ShowWindow();
    // Nothing kept yet: it fits the test screen (800 wide) as far as it can, as narrow as the
    // window gets; the height fits as it is.
    window->RememberPlacement();
    EXPECT_EQ(window->centralWidget()->size(), QSize(978, 517));
    const QRect free = QApplication::primaryScreen()->availableGeometry();
    window->setGeometry(QRect(free.topLeft() + QPoint(10, 20), QSize(1000, 560)));
    const QRect kept = window->geometry();
    window->close();
    EXPECT_EQ(OpenProgramSettings()->value(QStringLiteral("window/maximized")).toBool(), false);

    Open(40);
    window->RememberPlacement();
    // The test screen may be narrower than the window: then it starts at the screen's edge.
    EXPECT_EQ(window->y(), kept.y());
    EXPECT_EQ(window->height(), kept.height());
    EXPECT_EQ(window->x(), kept.width() > free.width() ? free.left() : kept.x());
    EXPECT_FALSE(window->windowState() & Qt::WindowMaximized);

    // Maximised, it comes back maximised.
    ShowWindow();
    window->showMaximized();
    window->close();
    Open(40);
    window->RememberPlacement();
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
}

TEST_F(WindowFitTest, APlacementOffEveryScreenComesBackOntoTheScreen) {
    {
        const std::unique_ptr<QSettings> settings = OpenProgramSettings();
        StorePlacement(*settings, {.geometry = QRect(5000, -3000, 700, 500), .maximized = false});
    }
    window->RememberPlacement();
    const QRect free = QApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(free.intersects(window->geometry()));
    EXPECT_GE(window->x(), free.left());
    EXPECT_GE(window->y(), free.top());
    EXPECT_LE(window->y() + std::min(window->height(), free.height()), free.bottom() + 1);
}

TEST(OntoScreens, KeepsTheRectangleOnTheScreenItOverlapsMost) {
    const QList<QRect> screens = {QRect(0, 0, 1024, 600), QRect(1024, 0, 1920, 1080)};
    struct Case {
        QRect wanted;
        QRect placed;
    };
    const Case cases[] = {
        {{10, 10, 800, 500}, {10, 10, 800, 500}},        // already on the first
        {{1500, 100, 800, 500}, {1500, 100, 800, 500}},  // already on the second
        {{900, 100, 800, 500}, {1024, 100, 800, 500}},   // mostly on the second
        {{5000, 5000, 800, 500}, {224, 100, 800, 500}},  // on none: onto the first
        {{-300, -200, 1100, 700}, {0, 0, 1024, 600}},    // larger: cut to the screen
        {{2500, 900, 800, 500}, {2144, 580, 800, 500}},  // over the second's corner
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OntoScreens(c.wanted, screens), c.placed) << c.wanted.x() << "," << c.wanted.y();
    }
    EXPECT_EQ(OntoScreens(QRect(5, 5, 10, 10), {}), QRect(5, 5, 10, 10));
}

TEST_F(WindowFitTest, TheOverlapWindowOpensWithinTheFreeArea) {
    test::CapturedReports overlapReports;
    CommandGate gate;
    OverlapWindow overlap(overlapReports.Reporter(), gate, window.get());
    const QRect free = QApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(overlap.width() + kFrameWidth,
              std::max(free.width(), overlap.minimumSizeHint().width()));
    EXPECT_LE(overlap.height() + kFrameHeight,
              std::max(free.height(), overlap.minimumSizeHint().height()));
    EXPECT_GE(overlap.x(), free.left());
    EXPECT_GE(overlap.y(), free.top());
}

}  // namespace
}  // namespace vr
