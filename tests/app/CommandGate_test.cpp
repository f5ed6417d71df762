// One door for every command: while a page is being fetched (a real fetch through the window's
// PageFetcher, stalled by a server on 127.0.0.1), no command, menu item, selector event or
// button of either window starts anything, however it is reached: QAction::trigger, a screen
// reader's action, a click, or a signal.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <functional>
#include <string>
#include <thread>

#include "AppTestUtil.h"
#include "app/MainWindow.h"
#include "app/PageFetcher.h"
#include "support/HttpTestKit.h"
#include "support/ListLines.h"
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

std::string AnyList() {
    return Answer("200 OK", test::ListPage({{"1", "Бондар Олена", "201"}}));
}

// The server: the catalogue, every list once for the map, then the page that stalls; any
// later request gets a list at once, so a second fetch would show in the request count.
std::vector<Reply> Script() {
    std::vector<Reply> replies{
        {Send(Answer("200 OK", test::CataloguePage(test::NumberedRows(kEntries))))}};
    for (int i = 0; i < kEntries; ++i) {
        replies.push_back({Send(AnyList())});
    }
    replies.push_back({test::Pause(30s)});
    return replies;
}

// Presses a control as a screen reader does: through its accessible action, not an input
// event.
void PressAccessibly(QObject* control, const QString& action) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    ASSERT_NE(face, nullptr);
    QAccessibleActionInterface* actions = face->actionInterface();
    ASSERT_NE(actions, nullptr);
    ASSERT_TRUE(actions->actionNames().contains(action))
        << actions->actionNames().join(',').toStdString();
    actions->doAction(action);
}

// The menu bar's item of `action`, as the accessibility tree shows it.
void PressMenuItemAccessibly(QMenuBar* bar, QAction* action) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(bar);
    ASSERT_NE(face, nullptr);
    for (int i = 0; i < face->childCount(); ++i) {
        QAccessibleInterface* item = face->child(i);
        if (item->object() == action) {
            ASSERT_NE(item->actionInterface(), nullptr);
            item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            return;
        }
    }
    ADD_FAILURE() << "no accessible item for " << action->objectName().toStdString();
}

struct GateCase {
    const char* name;
    std::function<void(TForm1&)> start;  // tried once while the list of row 1 is fetched
};

const QString kPress = QAccessibleActionInterface::pressAction();
const QString kToggle = QAccessibleActionInterface::toggleAction();

const GateCase kGateCases[] = {
    {"MatchTriggered", [](TForm1& w) { w.N1()->trigger(); }},
    {"ClearTriggered", [](TForm1& w) { w.N4()->trigger(); }},
    {"File1Triggered", [](TForm1& w) { w.N11()->trigger(); }},
    {"File2Triggered", [](TForm1& w) { w.N21()->trigger(); }},
    {"AllSpecialtiesTriggered", [](TForm1& w) { w.AllSpecialties()->trigger(); }},
    {"FindMeTriggered", [](TForm1& w) { w.FindMe()->trigger(); }},
    {"MatchByScreenReader", [](TForm1& w) { PressMenuItemAccessibly(w.MainMenu1(), w.N1()); }},
    {"ClearByScreenReader", [](TForm1& w) { PressMenuItemAccessibly(w.MainMenu1(), w.N4()); }},
    {"File1ByScreenReader", [](TForm1& w) { PressMenuItemAccessibly(w.MainMenu1(), w.N11()); }},
    {"File2ByScreenReader", [](TForm1& w) { PressMenuItemAccessibly(w.MainMenu1(), w.N21()); }},
    {"AllSpecialtiesByScreenReader",
     [](TForm1& w) { PressMenuItemAccessibly(w.MainMenu1(), w.AllSpecialties()); }},
    {"FindMeByScreenReader", [](TForm1& w) { PressMenuItemAccessibly(w.MainMenu1(), w.FindMe()); }},
    {"Selector2Changed", [](TForm1& w) { emit w.ComboBox2()->changed(); }},
    {"Selector2Enter", [](TForm1& w) { emit w.ComboBox2()->keyTyped(kEnter); }},
    {"Selector1EnterAgain", [](TForm1& w) { w.ComboBox1KeyPress(kEnter); }},
    {"Selector1ChangedAgain", [](TForm1& w) { w.ComboBox1Change(); }},
    {"RefreshClicked", [](TForm1& w) { w.Overlap()->RefreshButton->click(); }},
    {"RefreshByScreenReader",
     [](TForm1& w) { PressAccessibly(w.Overlap()->RefreshButton, kPress); }},
    {"MatrixCsvClicked", [](TForm1& w) { w.Overlap()->MatrixCsvButton->click(); }},
    {"MatrixCsvByScreenReader",
     [](TForm1& w) { PressAccessibly(w.Overlap()->MatrixCsvButton, kPress); }},
    {"TableCsvClicked", [](TForm1& w) { w.Overlap()->TableCsvButton->click(); }},
    {"PngClicked", [](TForm1& w) { w.Overlap()->PngButton->click(); }},
    {"PngByScreenReader", [](TForm1& w) { PressAccessibly(w.Overlap()->PngButton, kPress); }},
    {"SortClicked", [](TForm1& w) { w.Overlap()->SortBox->click(); }},
    {"SortByScreenReader", [](TForm1& w) { PressAccessibly(w.Overlap()->SortBox, kToggle); }},
    {"SpecialtyPicked", [](TForm1& w) { w.Overlap()->SpecialtyBox->setCurrentIndex(2); }},
    {"MapCellDoubleClicked", [](TForm1& w) { emit w.Overlap()->MapView->cellDoubleClicked(1, 2); }},
    {"TableRowDoubleClicked", [](TForm1& w) { emit w.Overlap()->Table->cellDoubleClicked(0, 0); }},
};

class CommandGateTest : public ::testing::TestWithParam<GateCase> {};

TEST_P(CommandGateTest, NothingStartsWhileAPageIsFetched) {
    test::ScratchFolder dir;
    ScriptedServer server(Script(), {Send(AnyList())});
    PageFetcher fetcher(PatientLimits());
    test::CapturedReports reports;
    TForm1 window(server.Root(), fetcher.Source(), reports.Reporter());
    window.show();
    window.AllSpecialties()->trigger();  // the overlap window, with every list fetched once
    ASSERT_NE(window.Overlap(), nullptr);
    ASSERT_EQ(server.Requests().size(), 1u + kEntries);
    int asked = 0;
    window.Overlap()->SetFileAsker([&](const QString&, const QString&, const QString&) {
        ++asked;
        return QString::fromStdString((dir.path() / "export").string());
    });
    window.Memos()[1].Append("kept");
    window.Memos()[2].Append("kept too");
    const QString text2 = window.ComboBox2()->currentText();

    // Every 20 ms inside the fetch's own event loop: the command once, then, when the
    // progress window is up and anything the command queued has had its time, "Отмена".
    int ticks = 0;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (!fetcher.Running()) {
            return;
        }
        if (++ticks == 1) {
            GetParam().start(window);
        } else if (FetchDialog* dialog = fetcher.ShownDialog(); dialog != nullptr && ticks > 15) {
            dialog->reject();
        }
    });
    driver.start(20);
    window.ComboBox1()->SelectItem(1);
    window.ComboBox1Change();  // stalls until cancelled
    driver.stop();
    for (int i = 0; i < 10; ++i) {  // anything still queued
        QApplication::processEvents();
        std::this_thread::sleep_for(10ms);
    }

    EXPECT_GT(ticks, 15);
    EXPECT_FALSE(fetcher.Running());
    EXPECT_EQ(server.Requests().size(), 2u + kEntries);  // no second fetch
    EXPECT_TRUE(reports.texts.empty());
    EXPECT_EQ(test::PaneLines(window.Memos()[1]), std::vector<std::string>{"kept"});
    EXPECT_EQ(test::PaneLines(window.Memos()[2]), std::vector<std::string>{"kept too"});
    EXPECT_EQ(window.ComboBox2()->currentText(), text2);
    EXPECT_EQ(window.StatusLine()->text(), QString());
    EXPECT_TRUE(window.FindMeBar()->isHidden());
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{});  // no result or export file
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(window.Overlap()->Selected(), 0u);
    EXPECT_EQ(window.Overlap()->SpecialtyBox->currentIndex(), 0);
    EXPECT_FALSE(window.Overlap()->SortBox->isChecked());
}

// The start-up, queued while a command the user gave first is still fetching, waits for it
// instead of fetching beside it, and then loads the catalogue.
TEST(CommandGateStartUp, WaitsForACommandThatIsFetching) {
    ScriptedServer server(
        {{test::Pause(30s)},
         {Send(Answer("200 OK", test::CataloguePage(test::NumberedRows(kEntries))))}});
    PageFetcher fetcher(PatientLimits());
    test::CapturedReports reports;
    TForm1 window(TForm1::ShowFirst{}, server.Root(), fetcher.Source(), reports.Reporter());
    int ticks = 0;
    std::size_t requestsWhileStalled = 0;
    QTimer driver;
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (FetchDialog* dialog = fetcher.ShownDialog(); dialog != nullptr && ++ticks == 10) {
            requestsWhileStalled = server.Requests().size();
            dialog->reject();
        }
    });
    driver.start(20);
    window.ComboBox1()->lineEdit()->setText(
        QString::fromStdString(server.Root() + "/2010/p3.html"));
    window.ComboBox1KeyPress(kEnter);  // before the start-up's turn; stalls until cancelled
    for (int i = 0; i < 500 && window.ComboBox1()->count() == 0; ++i) {
        QApplication::processEvents();
        std::this_thread::sleep_for(20ms);
    }
    driver.stop();
    EXPECT_GE(ticks, 10);
    EXPECT_EQ(requestsWhileStalled, 1u);  // the catalogue only after the stalled page
    EXPECT_EQ(window.ComboBox1()->count(), kEntries);
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_NE(server.Requests()[0].bytes.find("GET /2010/p3.html "), std::string::npos);
    EXPECT_NE(server.Requests()[1].bytes.find("GET /2010/i2010i134.html "), std::string::npos);
    EXPECT_TRUE(reports.texts.empty());
}

INSTANTIATE_TEST_SUITE_P(EveryCommand, CommandGateTest, ::testing::ValuesIn(kGateCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vr
