// The run over all specialties against a slow server on 127.0.0.1: one progress window holds
// the run's line and bar and, under them, the slow page; "Отмена" opens no map unless the user
// asks to see what arrived.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <thread>

#include "AppTestUtil.h"
#include "app/FetchDialog.h"
#include "app/MainWindow.h"
#include "support/ScriptedServer.h"
#include "support/SitePages.h"

namespace vr {
namespace {

using namespace std::chrono_literals;
using test::Answer;
using test::Pause;
using test::Reply;
using test::ScriptedServer;
using test::Send;

Reply Page(const std::string& body) {
    return {Send(Answer("200 OK", body))};
}

// The catalogue of three, the first list at once, the second after a long pause.
std::vector<Reply> SlowSecondList() {
    const std::string list = test::ListPage({{"1", "Бондар Олена", "201"}});
    Reply slow = {Pause(2500ms)};
    slow.push_back(Send(Answer("200 OK", list)));
    return {Page(test::CataloguePage(test::NumberedRows(3))), Page(list), slow, Page(list)};
}

// What the test saw of the progress windows while the slow page was waited for.
struct Seen {
    int dialogs = 0;  // progress windows visible at once
    QString heading;
    int barValue = -1;
    int barMaximum = -1;
    QString address;
    bool pageShown = false;
};

class OverlapProgressTest : public ::testing::Test {
  protected:
    ScriptedServer server{SlowSecondList(), Page("")};
    test::CapturedReports reports;
    TForm1 window{server.Root(), {}, reports.Reporter()};
    int asked = 0;

    // Runs "Все специальности…", calling `atSlowPage` once the slow page shows in the window.
    Seen Run(const std::function<void(FetchDialog&)>& atSlowPage) {
        Seen seen;
        QTimer timer;
        bool done = false;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* progress = window.findChild<FetchDialog*>(QStringLiteral("OverlapProgress"));
            if (done || progress == nullptr || !progress->Address->isVisible()) {
                return;
            }
            done = true;
            for (QWidget* top : QApplication::topLevelWidgets()) {
                seen.dialogs += qobject_cast<FetchDialog*>(top) != nullptr && top->isVisible();
            }
            seen.heading = progress->Heading->text();
            seen.barValue = progress->Steps->value();
            seen.barMaximum = progress->Steps->maximum();
            seen.address = progress->Address->toolTip();
            seen.pageShown = true;
            atSlowPage(*progress);
        });
        timer.start(20);
        window.AllSpecialties()->trigger();
        return seen;
    }
};

TEST_F(OverlapProgressTest, TheRunAndTheSlowPageShareOneWindow) {
    window.show();
    const Seen seen = Run([](FetchDialog&) {});
    ASSERT_TRUE(seen.pageShown);
    EXPECT_EQ(seen.dialogs, 1);
    EXPECT_EQ(seen.heading, QStringLiteral("2 из 3: Спеціальність 1 (Факультет 1)"));
    EXPECT_EQ(seen.barValue, 2);  // the bar counts as the line does
    EXPECT_EQ(seen.barMaximum, 3);
    EXPECT_EQ(seen.address, QString::fromStdString(server.Root() + "/2010/p1.html"));
    ASSERT_NE(window.Overlap(), nullptr);
    EXPECT_EQ(window.Overlap()->Map().entries, (std::vector<std::size_t>{0, 1, 2}));
    EXPECT_TRUE(reports.texts.empty());
}

TEST_F(OverlapProgressTest, CancelOpensNoMapUnlessAskedToShowWhatArrived) {
    struct Case {
        bool answer;
        bool mapShown;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.answer);
        ScriptedServer slow(SlowSecondList(), Page(""));
        TForm1 cancelled(slow.Root(), {}, reports.Reporter());
        cancelled.show();
        int questions = 0;
        cancelled.SetPartialMapQuestion([&](QWidget*) {
            ++questions;
            return c.answer;
        });
        QTimer timer;
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* progress = cancelled.findChild<FetchDialog*>(QStringLiteral("OverlapProgress"));
            if (progress != nullptr && progress->Address->isVisible() &&
                progress->CancelButton->isEnabled()) {
                QTest::mouseClick(progress->CancelButton, Qt::LeftButton);
            }
        });
        timer.start(20);
        cancelled.AllSpecialties()->trigger();
        timer.stop();
        EXPECT_EQ(questions, 1);
        EXPECT_EQ(cancelled.Overlap() != nullptr, c.mapShown);
        if (c.mapShown) {
            EXPECT_EQ(cancelled.Overlap()->Map().entries, std::vector<std::size_t>{0});
        }
    }
    EXPECT_TRUE(reports.texts.empty());
}

}  // namespace
}  // namespace vr
