// Fetches through the window's PageFetcher against a real server on 127.0.0.1: the window
// keeps painting and drops other input while a fetch runs, a slow fetch shows the progress
// window whose "Отмена" ends the command without a message, a fast one shows none, closing
// the window cancels and closes it, and at start the window shows before the catalogue loads.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <thread>

#include "AppTestUtil.h"
#include "app/MainWindow.h"
#include "app/PageFetcher.h"
#include "support/HttpTestKit.h"
#include "support/ListLines.h"
#include "support/ScriptedServer.h"

namespace vr {
namespace {

using namespace std::chrono_literals;
using test::Answer;
using test::CapturedReports;
using test::PaneLines;
using test::Pause;
using test::Reply;
using test::ScriptedServer;
using test::Send;
using test::W;

// Stalls end by the test's hand: the limits never end one first.
HttpLimits PatientLimits() {
    HttpLimits limits = test::TestLimits();
    limits.stallTimeout = 60s;
    limits.totalBudget = 120s;
    return limits;
}

Reply CatalogueReply() {
    return {Send(Answer("200 OK", test::CataloguePage(test::NumberedRows(40))))};
}

// Counts paints of a widget.
class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

// Runs `step` every 20 ms on the window's thread, also inside a fetch's event loop.
class Driver {
  public:
    explicit Driver(std::function<void()> step) {
        QObject::connect(&timer_, &QTimer::timeout, std::move(step));
        timer_.start(20);
    }

  private:
    QTimer timer_;
};

// Processes events until `done` or about 10 s have passed.
bool WaitFor(const std::function<bool()>& done) {
    for (int i = 0; i < 500 && !done(); ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(20ms);
    }
    return done();
}

enum class During { Nothing, Cancel, CloseWindow };

struct FetchCase {
    const char* name;
    Reply listReply;  // the answer to the list's fetch
    During during;
    QString heading;  // of the progress window
    bool dialogShown;
    QString bytesShown;              // by the progress window when it was cancelled or closed
    std::vector<std::string> pane1;  // UTF-8
    std::vector<QString> reports;    // "%1" is the server's root
    bool windowVisible;
};

const FetchCase kFetchCases[] = {
    {.name = "StalledThenCancelled",
     .listReply = {Pause(30s)},
     .during = During::Cancel,
     .heading = QStringLiteral("12 из 50: Спеціальність 31"),
     .dialogShown = true,
     .bytesShown = QStringLiteral("Получено байт: 0"),
     .pane1 = {"kept"},
     .reports = {},
     .windowVisible = true},
    {.name = "BodyStalledThenCancelled",
     // 17 + 21 + 2 header bytes and 500 of the 900 body bytes.
     .listReply = {Send("HTTP/1.1 200 OK\r\nContent-Length: 900\r\n\r\n" + std::string(500, 'x')),
                   Pause(30s)},
     .during = During::Cancel,
     .heading = {},
     .dialogShown = true,
     .bytesShown = QStringLiteral("Получено байт: 540"),
     .pane1 = {"kept"},
     .reports = {},
     .windowVisible = true},
    {.name = "StalledThenWindowClosed",
     .listReply = {Pause(30s)},
     .during = During::CloseWindow,
     .heading = {},
     .dialogShown = true,
     .bytesShown = QStringLiteral("Получено байт: 0"),
     .pane1 = {"kept"},
     .reports = {},
     .windowVisible = false},
    {.name = "FastAnswerShowsNoProgressWindow",
     .listReply = {Send(Answer("200 OK", test::ListPage({{"1", "Бондар Олена", "201"}})))},
     .during = During::Nothing,
     .heading = {},
     .dialogShown = false,
     .bytesShown = {},
     .pane1 = {"1    201     Бондар Олена"},
     .reports = {},
     .windowVisible = true},
    {.name = "FailureIsStillReported",
     .listReply = {Send(Answer("404 Not Found", "gone"))},
     .during = During::Nothing,
     .heading = {},
     .dialogShown = false,
     .bytesShown = {},
     .pane1 = {"kept"},
     .reports = {QStringLiteral("Cannot load page \"%1/2010/p31.html\": the server answered 404 "
                                "Not Found.")},
     .windowVisible = true},
};

class FetchWindowTest : public ::testing::TestWithParam<FetchCase> {};

TEST_P(FetchWindowTest, WindowStaysAliveAndNoOtherCommandStarts) {
    const FetchCase& c = GetParam();
    // The list fails for good when the test did not cancel it: every later request is a 404.
    ScriptedServer server({CatalogueReply(), c.listReply}, {Send(Answer("404 Not Found", "gone"))});
    PageFetcher fetcher(PatientLimits());
    CapturedReports reports;
    TForm1 window(server.Root(), fetcher.Source(), reports.Reporter());
    window.show();
    ASSERT_EQ(window.ComboBox1()->count(), 40);
    window.Memos()[1].Append("kept");
    window.Memos()[3].Append("both");
    const QString text2 = window.ComboBox2()->currentText();

    PaintCounter painted;
    window.Memo3()->installEventFilter(&painted);
    int ticksInFetch = 0;
    bool dialogSeen = false;
    QString attemptText;
    QString addressText;
    QString headingText;
    QString bytesText;
    fetcher.SetHeading(c.heading);
    const Driver driver([&] {
        if (!fetcher.Running()) {
            return;
        }
        ++ticksInFetch;
        window.Memo3()->update();
        // Neither a command nor typing gets through.
        window.N4()->trigger();
        QTest::keyClick(window.ComboBox2(), Qt::Key_X);
        QTest::keyClick(window.ComboBox2(), Qt::Key_Return);
        if (FetchDialog* dialog = fetcher.ShownDialog()) {
            dialogSeen = true;
            attemptText = dialog->Attempt->text();
            addressText = dialog->Address->toolTip();
            headingText = dialog->Heading->isVisibleTo(dialog) ? dialog->Heading->text() : "";
            bytesText = dialog->Bytes->text();
            if (c.during == During::Cancel) {
                QTest::mouseClick(dialog->CancelButton, Qt::LeftButton);
            } else if (c.during == During::CloseWindow && window.isVisible()) {
                window.close();  // over the progress window
            }
        }
    });
    window.ComboBox1KeyPress('\r');  // the list of row 1's entry again
    ASSERT_FALSE(fetcher.Running());

    EXPECT_TRUE(WaitFor([&] { return window.isVisible() == c.windowVisible; }));
    EXPECT_EQ(dialogSeen, c.dialogShown);
    if (c.dialogShown) {
        EXPECT_EQ(attemptText, QStringLiteral("Попытка 1 из 3"));
        EXPECT_EQ(addressText, server.Root().c_str() + QStringLiteral("/2010/p31.html"));
        EXPECT_EQ(headingText, c.heading);
        EXPECT_EQ(bytesText, c.bytesShown);
        EXPECT_GT(painted.paints, 0);
    }
    EXPECT_EQ(PaneLines(window.Memos()[1]), test::WLines(c.pane1));
    EXPECT_EQ(PaneLines(window.Memos()[3]), std::vector<std::string>{"both"});
    EXPECT_EQ(window.ComboBox2()->currentText(), text2);
    std::vector<QString> expected;
    for (const QString& report : c.reports) {
        expected.push_back(report.arg(QString::fromStdString(server.Root())));
    }
    EXPECT_EQ(reports.texts, expected);
    // The catalogue, the list, and no request of row 2.
    for (const test::ReceivedRequest& request : server.Requests()) {
        EXPECT_EQ(request.bytes.find("/p30.html"), std::string::npos);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    if (c.during != During::Nothing) {
        EXPECT_GT(ticksInFetch, 0);
        EXPECT_EQ(server.Requests().size(), 2u);  // cancelled: no further attempt
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, FetchWindowTest, ::testing::ValuesIn(kFetchCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FetchStartUp, WindowShowsFirstThenAFailedCatalogueIsReported) {
    ScriptedServer server({}, {Send(Answer("404 Not Found", "gone"))});
    PageFetcher fetcher(PatientLimits());
    std::vector<bool> shownAtReport;
    std::vector<QString> texts;
    std::unique_ptr<TForm1> window;
    window = std::make_unique<TForm1>(TForm1::ShowFirst{}, server.Root(), fetcher.Source(),
                                      [&](const QString& text) {
                                          texts.push_back(text);
                                          shownAtReport.push_back(window->isVisible());
                                      });
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(server.Requests().empty());  // not yet: the window came first
    ASSERT_TRUE(WaitFor([&] { return !texts.empty(); }));
    EXPECT_EQ(texts,
              std::vector<QString>{"Cannot load page \"" + QString::fromStdString(server.Root()) +
                                   "/2010/i2010i134.html\": the server answered 404 "
                                   "Not Found."});
    EXPECT_EQ(shownAtReport, std::vector<bool>{true});
    EXPECT_EQ(window->ComboBox1()->count(), 0);
    EXPECT_EQ(window->ComboBox2()->count(), 0);

    // The window goes on as it does after any failure.
    window->Memos()[3].Append("x");
    window->N4()->trigger();
    EXPECT_EQ(window->Memos()[3].LineCount(), 0u);
}

TEST(FetchStartUp, WindowShowsEmptySelectorsThenFillsThem) {
    ScriptedServer server({CatalogueReply()});
    PageFetcher fetcher(PatientLimits());
    CapturedReports reports;
    TForm1 window(TForm1::ShowFirst{}, server.Root(), fetcher.Source(), reports.Reporter());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.ComboBox1()->count(), 0);
    ASSERT_TRUE(WaitFor([&] { return window.ComboBox1()->count() == 40; }));
    EXPECT_EQ(window.ComboBox1()->currentText(), QStringLiteral("Спеціальність 31 (Факультет 31)"));
    EXPECT_TRUE(reports.texts.empty());
}

TEST(FetchStartUp, ClosingTheWindowDuringTheCatalogueCancelsAndCloses) {
    ScriptedServer server({{Pause(30s)}});
    PageFetcher fetcher(PatientLimits());
    CapturedReports reports;
    TForm1 window(TForm1::ShowFirst{}, server.Root(), fetcher.Source(), reports.Reporter());
    const Driver driver([&] {
        if (fetcher.Running() && !server.Requests().empty() && window.isVisible()) {
            window.close();
        }
    });
    EXPECT_TRUE(WaitFor([&] { return !window.isVisible() && !fetcher.Running(); }));
    EXPECT_TRUE(reports.texts.empty());
    EXPECT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(window.ComboBox1()->count(), 0);
}

}  // namespace
}  // namespace vr
