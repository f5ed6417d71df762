// The window's history: recording, the offer of a stored copy, "Что изменилось" and its marks.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <QImage>
#include <QListWidget>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "WindowFixture.h"
#include "app/ChangesDialog.h"
#include "support/TempFolder.h"

namespace vr {
namespace {

using test::W;

// Days are 86400 seconds each, so a test can count in whole ones: Day(2) is 17.12.2026 19:40 UTC.
// The sum is done in int, and with a 32-bit int it holds up to n = 4052.
UtcTime Day(int n) {  // 2026-12-15T19:40:00Z and days after it
    return UtcTime(std::chrono::seconds(1797363600 + n * 86400));
}

// The key under which tests put a page into pages.pages. PickList4 loads this same address, and
// the offer and the failure text repeat it.
const char kList4[] = "http://site.test/2010/p4.html";

// Shown times are local: the tests that read them run in UTC.
class InUtc {
  public:
    // Build this before any code that turns a time into text; what is already formatted stays as
    // it was.
    InUtc() {
        const char* tz = getenv("TZ");
        if (tz != nullptr) {
            // Copied into a string, because the setenv below may make the pointer from getenv
            // invalid.
            saved_ = tz;
        }
        setenv("TZ", "UTC", 1);
        // Makes the C library read TZ again; setting the variable alone need not reach a zone it
        // has already loaded.
        tzset();
    }
    ~InUtc() {
        if (saved_) {
            setenv("TZ", saved_->c_str(), 1);
        } else {
            // A variable that was absent is removed, not set to "", since an empty TZ is a setting
            // of its own.
            unsetenv("TZ");
        }
        tzset();
    }

  private:
    // Empty when TZ was not set at all, which is different from holding an empty string.
    std::optional<std::string> saved_;
};

// Three versions of one list: Лис gone, Ткач added, Коваль up, Мельник down; the last two
// versions have the same page.
ListId MakeHistory(History& history) {
    const ListIdentity list{ListKind::Page, test::kRoot, kList4,
                            W("Спеціальність 4 (Факультет 4)")};
    // The number in front of a line changes with its place. Коваль's line goes from "3    190" to
    // "2    190", yet it has to count as moved, not as one line gone and another added.
    const std::vector<std::string> before = {W("1    199     Лис Олег"),
                                             W("2    195     Мельник Андрій"),
                                             W("3    190     Коваль Іван")};
    const std::vector<std::string> after = {W("1    201     Ткач Ольга"),
                                            W("2    190     Коваль Іван"),
                                            W("3    195     Мельник Андрій")};
    // The 2 in {104, 2} sets the budget line at the second line, which is Мельник here and Коваль
    // in the later versions.
    EXPECT_EQ(
        history.Record({list, Day(0), "day 0", {before.begin(), before.end()}, {104, 2}}).failure,
        "");
    EXPECT_EQ(
        history.Record({list, Day(1), "day 1", {after.begin(), after.end()}, {104, 2}}).failure,
        "");
    EXPECT_EQ(
        history.Record({list, Day(2), "day 1", {after.begin(), after.end()}, {104, 2}}).failure,
        "");
    // The three records share one identity, so they form a single list with three versions, and
    // its id is the first.
    return history.Lists().at(0).id;
}

TEST(ChangesDialog, ShowsTheThreeGroupsTheirCountsAndTheDates) {
    // Must stand before the dialog is made: the dates below are its local times, and 19:40 holds
    // in UTC.
    const InUtc utc;
    test::TempFolder folder;
    History history = History::Open(folder / "history.sqlite");
    const ListId list = MakeHistory(history);
    std::vector<std::pair<std::size_t, bool>> told;  // added lines, to the newest
    // The listener notes every comparison the dialog reports, so the test can check how many there
    // were as well as what they held.
    ChangesDialog dialog(history, list, [&told](const ListChanges& changes, bool toNewest) {
        told.emplace_back(changes.added.size(), toNewest);
    });

    // The newest against the newest one before it that differs.
    EXPECT_EQ(dialog.FromBox()->currentText(), QStringLiteral("15.12.2026 19:40 (№1, 3 строки)"));
    // №2 is passed over on the other side because it was recorded with the same "day 1" page as
    // №3. Against it the dialog would open with nothing to show.
    EXPECT_EQ(dialog.ToBox()->currentText(), QStringLiteral("17.12.2026 19:40 (№3, 3 строки)"));
    EXPECT_EQ(dialog.Dates()->text(),
              QStringLiteral("Сравниваются 15.12.2026 19:40 и 17.12.2026 19:40"));
    EXPECT_EQ(dialog.AddedTitle()->text(), QStringLiteral("&Новые: 1"));
    EXPECT_EQ(dialog.GoneTitle()->text(), QStringLiteral("&Выбыли: 1"));
    EXPECT_EQ(dialog.MovedTitle()->text(), QStringLiteral("&Переместились: 2"));
    ASSERT_EQ(dialog.Added()->count(), 1);
    // The number before the colon is the place in the list; the line's own text, with its own
    // number, follows.
    EXPECT_EQ(dialog.Added()->item(0)->text(), QStringLiteral("1: 1    201     Ткач Ольга"));
    EXPECT_EQ(dialog.Gone()->item(0)->text(), QStringLiteral("1: 1    199     Лис Олег"));
    ASSERT_EQ(dialog.Moved()->count(), 2);
    // Old place, then new place. The two moved lines stand in the order of their new places, 2 and
    // then 3.
    EXPECT_EQ(dialog.Moved()->item(0)->text(), QStringLiteral("3 → 2: 2    190     Коваль Іван"));
    EXPECT_EQ(dialog.Moved()->item(1)->text(),
              QStringLiteral("2 → 3: 3    195     Мельник Андрій"));
    EXPECT_EQ(dialog.BudgetLine()->text(),
              QStringLiteral("Черта бюджета: было «195     Мельник Андрій», стало «190     "
                             "Коваль Іван»"));
    // Opening the dialog makes one comparison and reports it once: one added line, against the
    // newest version.
    EXPECT_EQ(told, (std::vector<std::pair<std::size_t, bool>>{{1, true}}));

    // Any two versions: the same page twice, then the first two.
    dialog.FromBox()->setCurrentIndex(1);
    // Index 1 is №2, as the boxes run from the oldest version. №2 and №3 hold the same lines, so
    // the counts fall to 0.
    EXPECT_EQ(dialog.AddedTitle()->text(), QStringLiteral("&Новые: 0"));
    EXPECT_EQ(dialog.MovedTitle()->text(), QStringLiteral("&Переместились: 0"));
    EXPECT_EQ(dialog.Dates()->text(),
              QStringLiteral("Сравниваются 16.12.2026 19:40 и 17.12.2026 19:40"));
    dialog.FromBox()->setCurrentIndex(0);
    dialog.ToBox()->setCurrentIndex(1);
    EXPECT_EQ(dialog.Dates()->text(),
              QStringLiteral("Сравниваются 15.12.2026 19:40 и 16.12.2026 19:40"));
    EXPECT_EQ(dialog.AddedTitle()->text(), QStringLiteral("&Новые: 1"));
    // №2 has the same lines as the newest version but is not the newest, so the flag is false. The
    // pane's marks depend on that difference.
    EXPECT_EQ(told.back(), (std::pair<std::size_t, bool>{1, false}));
}

TEST(ChangesDialog, MarksAreTheNewAndMovedLinesAtTheirNewPlaces) {
    ListChanges changes;
    changes.added = {{"new", 1}, {"far", 9}};  // a place past the pane's end marks nothing
    // The fields are text, old place, new place. "up" goes from 3 to 2 and marks index 1; "down"
    // goes from 2 to 4 and marks index 3.
    changes.moved = {{"up", 3, 2}, {"down", 2, 4}};
    // A gone line has a place in the old version alone, so index 2 stays 0 although its place was
    // 3.
    changes.gone = {{"gone", 3}};
    EXPECT_EQ(ChangeMarks(changes, 5),
              (std::vector<std::uint8_t>{kLineAdded, kMovedUp, 0, kMovedDown, 0}));
}

class WindowHistoryTest : public test::WindowTest {
  protected:
    void SetUp() override {
        test::WindowTest::SetUp();
        // Points the window at a file in the test's own folder, so that no test reads what another
        // recorded.
        window->UseHistory(file);
    }
    void PickList4() {
        window->ComboBox2()->SelectItem(4);
        window->ComboBox2Change();
    }

    // Declared before `file`, whose initializer uses it; members are built in the order of
    // declaration.
    test::TempFolder folder;
    std::filesystem::path file = folder / "history.sqlite";
};

TEST_F(WindowHistoryTest, AListThatCannotBeFetchedIsOfferedFromTheHistoryAndMarked) {
    pages.pages[kList4] =
        test::ListPage({{"1", "Коваль Ірина Петрівна", "195.5"}, {"2", "Лис Олег", "190"}});
    PickList4();
    // Opens the same file a second time, to see what the window really stored and not what it
    // holds in memory.
    EXPECT_EQ(History::Open(file).Snapshots().size(), 1u);

    // With its page gone the address answers "connection refused", which is what brings up the
    // offer.
    pages.pages.erase(kList4);
    // Emptied by hand, so that the count of 0 after the refusal proves that no copy was shown.
    window->Memo2()->Pane().Clear();
    std::vector<QString> offered;
    bool agree = false;
    // `agree` is captured by reference: setting it later changes the answer without a new offer
    // function.
    window->HistoryView().SetOffer(
        [&](const QString& address, const QString& /*when*/, const QString& failure) {
            offered.push_back(address + QStringLiteral(" | ") + failure);
            return agree;
        });
    // Key 13 is Enter, which fetches the selected list again.
    window->ComboBox2KeyPress(13);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered[0], QStringLiteral("http://site.test/2010/p4.html | Cannot load page "
                                         "\"http://site.test/2010/p4.html\": connection refused"));
    EXPECT_EQ(reports.texts.size(), 1u);  // declined: the failure as ever
    EXPECT_EQ(window->Memo2()->Pane().LineCount(), 0u);

    agree = true;
    window->ComboBox2KeyPress(13);
    // Still the one report from the refusal: a copy that is accepted takes the place of the
    // failure message.
    EXPECT_EQ(reports.texts.size(), 1u);
    EXPECT_EQ(window->Memo2()->Pane().LineCount(), 2u);
    const QString status = window->StatusLine()->text();
    // Compared up to "от" because the date after it comes from the real clock.
    EXPECT_TRUE(status.startsWith(QStringLiteral(
        "Список 2: 2 строки, специальность «Спеціальність 4 (Факультет 4)» (из истории от ")))
        << status.toStdString();
    EXPECT_EQ(History::Open(file).Snapshots().size(), 1u);  // a copy is no new fetch
}

TEST_F(WindowHistoryTest, WhatChangedMarksTheNewAndMovedLinesInThePane) {
    pages.pages[kList4] = test::ListPage(
        {{"1", "Лис Олег", "199"}, {"2", "Мельник Андрій", "195"}, {"3", "Коваль Іван", "190"}});
    PickList4();
    // Run while a single version is stored, to get the message instead of the dialog.
    window->HistoryView().ChangesOf(Side::Second)->trigger();
    ASSERT_EQ(reports.texts.size(), 1u);  // one version is nothing to compare
    EXPECT_EQ(reports.texts[0].toStdString(),
              "Список 2 ещё не с чем сравнить: в истории меньше двух его версий.");

    pages.pages[kList4] = test::ListPage(
        {{"1", "Ткач Ольга", "201"}, {"2", "Коваль Іван", "190"}, {"3", "Мельник Андрій", "195"}});
    window->ComboBox2KeyPress(13);
    window->HistoryView().ChangesOf(Side::Second)->trigger();
    ASSERT_NE(window->HistoryView().Dialog(), nullptr);
    EXPECT_EQ(window->HistoryView().Dialog()->AddedTitle()->text(), QStringLiteral("&Новые: 1"));
    // One mark a line, in the order of the new page: Ткач is new, Коваль went from 3 to 2, Мельник
    // from 2 to 3.
    EXPECT_EQ(window->Memo2()->Marks().changes,
              (std::vector<std::uint8_t>{kLineAdded, kMovedUp, kMovedDown}));
    // The first letter is left out so that "Новые" and "новые" both match.
    EXPECT_TRUE(window->Memo2()->MarksSummary().contains(QStringLiteral("овые: 1 строка")))
        << window->Memo2()->MarksSummary().toStdString();

    // A new list in the pane drops the marks.
    window->ComboBox2KeyPress(13);
    // The page fetched again is the same one, so it is the loading that drops the marks, not a
    // difference in the text.
    EXPECT_TRUE(window->Memo2()->Marks().changes.empty());
}

TEST_F(WindowHistoryTest, WithTheHistoryOffNothingIsRecordedOrOffered) {
    // Takes back the file that SetUp gave; the last check opens that file and finds no versions in
    // it.
    window->UseHistory(std::nullopt);
    pages.pages[kList4] = test::ListPage({{"1", "Лис Олег", "190"}});
    PickList4();
    window->HistoryView().ChangesOf(Side::Second)->trigger();
    ASSERT_EQ(reports.texts.size(), 1u);
    EXPECT_EQ(reports.texts[0].toStdString(), "Истории нет: она выключена в настройках.");
    EXPECT_EQ(History::Open(file).Snapshots().size(), 0u);
}

TEST_F(WindowHistoryTest, AHistoryThatCannotBeWrittenIsSaidOnceOnTheStatusLine) {
    // The folder takes the name the database needs, so SQLite cannot open a file there.
    std::filesystem::create_directories(folder / "blocked.sqlite");  // a folder, not a file
    window->UseHistory(folder / "blocked.sqlite");
    pages.pages[kList4] = test::ListPage({{"1", "Лис Олег", "190"}});
    PickList4();
    const QString first = window->StatusLine()->text();
    EXPECT_TRUE(first.startsWith(QStringLiteral("Список 2: 1 строка")) &&
                first.contains(QStringLiteral("История: ")))
        << first.toStdString();
    // The same list again with the same blocked history: the note has been given once and must not
    // come back, while the list itself still loads.
    PickList4();
    EXPECT_FALSE(window->StatusLine()->text().contains(QStringLiteral("История: ")));
    EXPECT_EQ(window->Memo2()->Pane().LineCount(), 1u);
    // A history that fails is no reason to stop the person with a report; the status line is
    // enough.
    EXPECT_TRUE(reports.texts.empty());
}

}  // namespace
}  // namespace vr

namespace vr {
namespace {

TEST_F(WindowHistoryTest, TheFindBarsNameOverTimeIsPlottedAndSavedAsPng) {
    pages.pages[kList4] = test::ListPage(
        {{"1", "Лис Олег", "199"}, {"2", "Мельник Андрій", "195"}, {"3", "Коваль Іван", "190"}});
    PickList4();
    pages.pages[kList4] = test::ListPage(
        {{"1", "Ткач Ольга", "201"}, {"2", "Коваль Іван", "190"}, {"3", "Мельник Андрій", "195"}});
    window->ComboBox2KeyPress(13);
    // Typed in small letters while the page has "Коваль Іван": the search for the name must ignore
    // case.
    window->FindMeBar()->Field()->setText(QStringLiteral("коваль іван"));
    window->HistoryView().PlotCommand()->trigger();
    // The count of reports is printed on failure, as a hint that a message came up instead of the
    // plot.
    ASSERT_NE(window->HistoryView().Plot(), nullptr) << reports.texts.size();
    PlacePlot* plot = window->HistoryView().Plot()->Plot();
    EXPECT_TRUE(plot->Places()[0].empty());  // list 1 was never loaded
    ASSERT_EQ(plot->Places()[1].size(), 2u);
    // Points run from the oldest version: third on the first page, second on the next.
    EXPECT_EQ(plot->Places()[1][0].place, std::optional<std::size_t>(3));
    EXPECT_EQ(plot->Places()[1][1].place, std::optional<std::size_t>(2));
    EXPECT_EQ(plot->Places()[1][1].budget, std::optional<std::int32_t>(14));
    EXPECT_EQ(plot->accessibleDescription(), QStringLiteral("список 2: сейчас место 2"));
    const QString png = QString::fromStdString((folder / "plot.png").string());
    // Stops the test here on failure, since the checks below read the file.
    ASSERT_TRUE(plot->SavePng(png));
    QImage image(png);
    EXPECT_FALSE(image.isNull());
    // The picture is saved in device pixels: at a ratio of 2, a plot 400 wide gives an image 800
    // wide.
    EXPECT_EQ(image.size(), plot->size() * plot->devicePixelRatio());
}

}  // namespace
}  // namespace vr
