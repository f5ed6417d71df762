// A close of the main window while a progress window is up cancels what runs and closes the
// window, however the close comes: the window manager's (through the platform, as a window
// below a modal one would lose it), a posted close event, or close().

#include <gtest/gtest.h>

#include <qpa/qwindowsysteminterface.h>
#include <QApplication>
#include <QCloseEvent>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <string>
#include <thread>

#include "AppTestUtil.h"
#include "WindowFixture.h"
#include "app/MainWindow.h"
#include "app/PageFetcher.h"
#include "support/HttpTestKit.h"
#include "support/ScriptedServer.h"
#include "support/TempFolder.h"

namespace vr {
namespace {

using namespace std::chrono_literals;
using test::Answer;
using test::Reply;
using test::ScriptedServer;
using test::Send;

constexpr int kEntries = 4;

HttpLimits PatientLimits() {
    HttpLimits limits = test::TestLimits();
    limits.stallTimeout = 60s;
    limits.totalBudget = 120s;
    return limits;
}

enum class Closer { WindowManager, PostedEvent, CloseCall };
enum class During { ListFetch, AllSpecialties };

struct CloseCase {
    const char* name;
    Closer closer;
    During during;
};

const CloseCase kCloseCases[] = {
    {"WindowManagerDuringAListFetch", Closer::WindowManager, During::ListFetch},
    {"PostedEventDuringAListFetch", Closer::PostedEvent, During::ListFetch},
    {"CloseCallDuringAListFetch", Closer::CloseCall, During::ListFetch},
    {"WindowManagerDuringAllSpecialties", Closer::WindowManager, During::AllSpecialties},
    {"PostedEventDuringAllSpecialties", Closer::PostedEvent, During::AllSpecialties},
    {"CloseCallDuringAllSpecialties", Closer::CloseCall, During::AllSpecialties},
};

void Close(TForm1& window, Closer closer) {
    switch (closer) {
        case Closer::WindowManager:
            QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::SynchronousDelivery>(
                window.windowHandle());
            break;
        case Closer::PostedEvent:
            QCoreApplication::postEvent(&window, new QCloseEvent);
            break;
        case Closer::CloseCall:
            window.close();
            break;
    }
}

// Processes events until `done` or about 10 s have passed.
bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 500 && !done(); ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(20ms);
    }
    return done();
}

class CloseDuringProgressTest : public ::testing::TestWithParam<CloseCase> {};

TEST_P(CloseDuringProgressTest, CancelsAndCloses) {
    const CloseCase& c = GetParam();
    test::ScratchFolder dir;
    // The catalogue, then list 0 at once and list 1 never.
    const std::string list = Answer("200 OK", test::ListPage({{"1", "Бондар Олена", "201"}}));
    ScriptedServer server(
        {{Send(Answer("200 OK", test::CataloguePage(test::NumberedRows(kEntries))))},
         {Send(list)},
         {test::Pause(30s)}},
        {Send(list)});
    PageFetcher fetcher(PatientLimits());
    test::CapturedReports reports;
    TForm1 window(server.Root(), fetcher.Source(), reports.Reporter());
    window.show();
    if (c.during == During::ListFetch) {
        window.ComboBox1()->SelectItem(0);
        window.ComboBox1Change();  // list 0
    }
    ASSERT_EQ(server.Requests().size(), c.during == During::ListFetch ? 2u : 1u);

    // Inside the stalled fetch: the close, once the progress window shows; "Отмена" when the
    // close was lost, so that the test ends.
    int ticksAfterClose = 0;
    bool closed = false;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        FetchDialog* dialog = fetcher.ShownDialog();
        if (dialog == nullptr) {
            return;
        }
        if (!closed) {
            ASSERT_TRUE(dialog->isVisible());
            closed = true;
            Close(window, c.closer);
        } else if (++ticksAfterClose == 100) {
            dialog->reject();
        }
    });
    driver.start(20);
    if (c.during == During::ListFetch) {
        window.ComboBox2()->SelectItem(1);
        window.ComboBox2Change();  // list 1
    } else {
        window.AllSpecialties()->trigger();  // lists 0 and 1
    }
    driver.stop();

    EXPECT_TRUE(closed);
    EXPECT_TRUE(WaitFor([&] { return !window.isVisible(); }));
    EXPECT_LT(ticksAfterClose, 100);  // cancelled by the close, not by the test's "Отмена"
    EXPECT_FALSE(fetcher.Running());
    EXPECT_TRUE(reports.texts.empty());
    EXPECT_EQ(server.Requests().size(), 3u);  // cancelled: no further attempt, no further list
}

// Between two fetches of the run over all specialties (pages that come at once), the close
// reaches the run's own progress window: the run stops after the page under way.
class CloseBetweenFetchesTest : public ::testing::TestWithParam<Closer> {};

TEST_P(CloseBetweenFetchesTest, StopsTheRunAndCloses) {
    test::ScratchFolder dir;
    test::WindowFixture fixture;
    for (int i = 0; i < kEntries; ++i) {
        fixture.pages.pages["http://site.test/2010/p" + std::to_string(i) + ".html"] =
            test::ListPage({{"1", "Бондар Олена", "201"}});
    }
    fixture.pages.pages[test::kCatalogueAddress] =
        test::CataloguePage(test::NumberedRows(kEntries));
    const PageSource inner = fixture.pages.Source();
    bool shown = false;
    fixture.OpenWith([&](const std::string& address) {
        if (fixture.pages.Count() == 2) {  // the catalogue and list 0 fetched
            const auto* progress = fixture.window->findChild<FetchDialog*>("OverlapProgress");
            shown = progress != nullptr && progress->isVisible();
            Close(*fixture.window, GetParam());
        }
        return inner(address);
    });
    TForm1& window = *fixture.window;
    window.show();
    window.AllSpecialties()->trigger();

    EXPECT_TRUE(shown);
    EXPECT_TRUE(WaitFor([&] { return !window.isVisible(); }));
    EXPECT_TRUE(fixture.reports.texts.empty());
    EXPECT_EQ(fixture.pages.requests,
              (std::vector<std::string>{test::kCatalogueAddress, "http://site.test/2010/p0.html",
                                        "http://site.test/2010/p1.html"}));
}

std::string CloserName(const ::testing::TestParamInfo<Closer>& info) {
    switch (info.param) {
        case Closer::WindowManager:
            return "WindowManager";
        case Closer::PostedEvent:
            return "PostedEvent";
        case Closer::CloseCall:
            return "CloseCall";
    }
    return "Unknown";
}

INSTANTIATE_TEST_SUITE_P(Closers, CloseBetweenFetchesTest,
                         ::testing::Values(Closer::WindowManager, Closer::PostedEvent,
                                           Closer::CloseCall),
                         CloserName);

INSTANTIATE_TEST_SUITE_P(Cases, CloseDuringProgressTest, ::testing::ValuesIn(kCloseCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vr
