// The file and site commands: "Сайт…" (a root checked before any fetch, remembered only once
// its catalogue loaded), "Открыть список 1…"/"Открыть список 2…" through Qt's own file dialog
// driven as a user would, files dropped on the list panes, "Папка результатов…" and the
// status line's offer to open the results folder, and the warnings of pages that gave nothing.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QSettings>
#include <QTimer>
#include <QUrl>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "AppTestUtil.h"
#include "ModalDriver.h"
#include "app/FileDialogs.h"
#include "app/MainWindow.h"
#include "app/PageFetcher.h"
#include "app/RecentList.h"
#include "app/SiteDialog.h"
#include "app/WorkingFolder.h"
#include "cli/SiteRootOption.h"
#include "support/HttpTestKit.h"
#include "support/ListLines.h"
#include "support/ScriptedServer.h"
#include "support/SitePages.h"
#include "support/TempFolder.h"

namespace vr {
namespace {

using namespace std::chrono_literals;
using test::Answer;
using test::PaneLines;
using test::ScriptedServer;
using test::Send;
using test::W;
using test::WhileModal;

// The page a window asks for first on whatever site it is given. The scripted servers are checked
// for this path in the raw request line, while the tests on fake pages spell out the whole
// address.
const std::string kCataloguePath = "/2010/i2010i134.html";

// A complete 200 answer with a catalogue of the given number of rows. Tests give each server its
// own count, such as 40, 3 or 2, so the number of entries in the selector tells whose catalogue
// the window shows.
std::string CatalogueAnswer(int entries) {
    return Answer("200 OK", test::CataloguePage(test::NumberedRows(entries)));
}

// Reads the path's narrow bytes as UTF-8, which Cyrillic names such as "Мой список.txt" depend on
// to compare equal with what the dialogs and the status line give.
QString Q(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// Types the file's name into the dialog's "File name" field, as a user would.
void TypeFileName(QFileDialog& dialog, const std::filesystem::path& file) {
    // "fileNameEdit" is the object name inside Qt's own dialog. A native system dialog has no such
    // child widget, so the search would give null there.
    auto* field = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // A fatal assertion returns from this helper only; the calling test goes on to its next
    // statement.
    ASSERT_NE(field, nullptr);
    field->setText(Q(file));
}

// Every test has a settings file of its own, and a scratch folder as the working folder.
class SiteAndFilesTest : public ::testing::Test {
  protected:
    // Members are built before the constructor's body runs, so this folder already exists when the
    // settings path is pointed at it.
    test::TempFolder config;
    test::ScratchFolder dir;
    // Collects what the window would tell the user. An empty list after a command means that it
    // ran without a complaint; tests that go through several cases clear it between them.
    test::CapturedReports reports;

    // Qt applies a new settings path only to objects created afterwards, so this has to happen
    // before a test opens its settings or its window. Without it the tests would read and write
    // the settings of the user who runs them.
    SiteAndFilesTest() {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Q(config.path()));
    }
    // Opens a new object at each call, owned by the caller. Qt keeps the objects for one file in
    // step within a process, so what the window has just stored can be read at once.
    static std::unique_ptr<QSettings> Settings() { return OpenProgramSettings(); }
    // Asks whether the key is there, not what it holds, so that a site which was never stored
    // differs from one stored with default values.
    static bool Remembered() { return Settings()->contains(QStringLiteral("siteRoot")); }
    // A key that was never written gives an empty list, so isEmpty() holds both before the first
    // entry and after a clear.
    static QStringList RecentSites() {
        return Settings()->value(QStringLiteral("recentSiteRoots")).toStringList();
    }
    // Binary mode keeps every "\r\n" as given. The stream is a temporary, closed at the end of its
    // statement, so the file is complete before its path is returned. The name may lead into a
    // subfolder, as "lists/b.txt" does, but that folder must exist already, because the stream
    // creates none.
    std::filesystem::path WriteList(const std::string& name, const std::string& utf8) {
        const std::filesystem::path file = dir.path() / name;
        std::ofstream(file, std::ios::binary) << W(utf8);
        return file;
    }
};

// --- "Сайт…" ---

TEST_F(SiteAndFilesTest, ARootThatIsNoSiteIsRefusedBeforeAnyFetch) {
    ScriptedServer server({{Send(CatalogueAnswer(3))}}, {Send(CatalogueAnswer(3))});
    PageFetcher fetcher(test::TestLimits());
    TForm1 window(server.Root(), fetcher.Source(), reports.Reporter());
    ASSERT_EQ(server.Requests().size(), 1u);  // the start-up's catalogue
    const std::string root = server.Root();
    struct Case {
        const char* what;
        SiteSettings site;
        std::string report;
    };
    // Every case spoils one part of otherwise good settings: the root in the first three, then the
    // proxy, then the certificate file. The single report expected can therefore have only one
    // cause. The last two keep the working root, which shows that the access settings are checked
    // before the fetch too.
    const Case cases[] = {
        {"a path after the port",
         {.root = root + "/list", .access = {}},
         "\"" + root +
             "/list\" is no site address: it takes http:// or https://, a host and an "
             "optional :port, nothing more."},
        {"a line feed at the end",
         {.root = root + "\n", .access = {}},
         "\"" + root +
             "\n\" is no site address: it takes http:// or https://, a host and an "
             "optional :port, nothing more."},
        {"another scheme",
         {.root = "ftp://127.0.0.1:" + std::to_string(server.Port()), .access = {}},
         "\"ftp://127.0.0.1:" + std::to_string(server.Port()) +
             "\" is no site address: it takes http:// or https://, a host and an optional "
             ":port, nothing more."},
        {"a proxy that is no address",
         {.root = root, .access = {.caFile = {}, .proxy = {ProxyChoice::Mode::Given, "http://:x"}}},
         "\"http://:x\" is no proxy address: it takes [scheme://][user:password@]host[:port]."},
        {"a certificate file that is not there",
         {.root = root, .access = {.caFile = (dir.path() / "none.pem").string(), .proxy = {}}},
         "Cannot read the certificate authority file \"" + (dir.path() / "none.pem").string() +
             "\"."},
    };
    // One window goes through all the cases, so the request count has to stay at the start-up's 1
    // to the end, and a refused choice that left something behind would show in the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so that the size of 1 below counts this case's report alone.
        reports.texts.clear();
        window.ChooseSite(c.site);
        ASSERT_EQ(reports.texts.size(), 1u);
        EXPECT_EQ(reports.texts[0].toStdString(), c.report);
        EXPECT_EQ(server.Requests().size(), 1u);  // nothing more was asked of the server
        EXPECT_EQ(window.SiteRoot(), root);
        // The root handed to the constructor is not stored either, so the key could only come from
        // the refused choice.
        EXPECT_FALSE(Remembered());
        EXPECT_TRUE(RecentSites().isEmpty());
    }
}

TEST_F(SiteAndFilesTest, AGoodRootLoadsItsCatalogueAndIsRememberedOnlyThen) {
    ScriptedServer first({{Send(CatalogueAnswer(40))}});
    ScriptedServer second({{Send(CatalogueAnswer(3))}}, {Send(CatalogueAnswer(3))});
    PageFetcher fetcher(test::TestLimits());
    std::vector<bool> rememberedWhileFetching;
    // Passes each fetch on to the real fetcher, but first notes whether a site is stored at that
    // moment. The lambda holds references to the vector and the fetcher, so both are declared
    // before the window that uses it.
    PageSource watching = [&](const std::string& address) {
        rememberedWhileFetching.push_back(Remembered());
        return fetcher.Fetch(address);
    };
    TForm1 window(first.Root(), watching, reports.Reporter());
    ASSERT_EQ(window.ComboBox1()->count(), 40);

    window.ChooseSite({.root = second.Root() + "//", .access = {}});  // slashes are dropped

    EXPECT_TRUE(reports.texts.empty());
    ASSERT_EQ(second.Requests().size(), 1u);
    // The root was given with "//" at its end, yet the path in the request line starts with one
    // slash: the root is trimmed before the address is formed from it.
    EXPECT_TRUE(second.Requests()[0].bytes.starts_with("GET " + kCataloguePath + " HTTP/1.1\r\n"));
    // One entry for the first site's start-up and one for the second site's catalogue. Both are
    // false, so the key was still absent when the second fetch began, and the checks below find it
    // afterwards.
    EXPECT_EQ(rememberedWhileFetching, (std::vector<bool>{false, false}));
    EXPECT_EQ(window.SiteRoot(), second.Root());
    EXPECT_EQ(window.ComboBox1()->count(), 3);
    EXPECT_EQ(RememberedSite(*Settings()).root, second.Root());
    EXPECT_EQ(RecentSites(), QStringList{QString::fromStdString(second.Root())});
    EXPECT_EQ(window.StatusLine()->text().toStdString(),
              "Сайт " + second.Root() + ": 3 специальности.");
    EXPECT_EQ(window.SiteLabel()->text().toStdString(), "Сайт: " + second.Root());

    // Chosen again later, the first site goes back to the top of the list.
    ScriptedServer third({{Send(CatalogueAnswer(2))}});
    window.ChooseSite({.root = third.Root(), .access = {}});
    window.ChooseSite({.root = second.Root(), .access = {}});
    EXPECT_TRUE(reports.texts.empty());
    // The sites were chosen in the order second, third, second. The repeat moves the second site
    // to the front instead of adding it again, giving two entries. The site from the constructor
    // is missing from the list because it was never chosen.
    EXPECT_EQ(RecentSites(), (QStringList{QString::fromStdString(second.Root()),
                                          QString::fromStdString(third.Root())}));
}

TEST_F(SiteAndFilesTest, ARootWhoseCatalogueFailsIsNotRememberedAndTheEarlierSiteStays) {
    test::FakePages pages;
    pages.pages[test::kCatalogueAddress] = test::CataloguePage(test::NumberedRows(5));
    TForm1 window(test::kRoot, pages.Source(), reports.Reporter());
    // This root is well formed, so it passes the address check. It has no page in the map, so the
    // failure comes from the fetch itself, which is the other way a choice can go wrong.
    window.ChooseSite({.root = "http://missing.test:8080", .access = {}});
    ASSERT_EQ(reports.texts.size(), 1u);
    EXPECT_EQ(reports.texts[0].toStdString(),
              "Cannot load page \"http://missing.test:8080/2010/i2010i134.html\": connection "
              "refused.");
    // The last request went to the new site, which shows that the catalogue was really tried under
    // the root being chosen and not under the one in use.
    EXPECT_EQ(pages.requests.back(), "http://missing.test:8080/2010/i2010i134.html");
    EXPECT_FALSE(Remembered());
    EXPECT_TRUE(RecentSites().isEmpty());
    // The new root is needed to form the address, but after the failure the window must answer
    // with the old one, or later list pages would be asked of a site that never loaded.
    EXPECT_EQ(window.SiteRoot(), test::kRoot);
    EXPECT_EQ(window.SiteLabel()->text().toStdString(), "Сайт: " + test::kRoot);
    EXPECT_EQ(window.ComboBox1()->count(), 5);  // the earlier catalogue
}

TEST_F(SiteAndFilesTest, TheSiteDialogOffersTheRecentSitesRefusesABadRootAndSaysTheProxy) {
    test::FakePages pages;
    pages.pages[test::kCatalogueAddress] = test::CataloguePage(test::NumberedRows(5));
    pages.pages["https://other.test/2010/i2010i134.html"] =
        test::CataloguePage(test::NumberedRows(2));
    // Stored before the dialog opens, in the order in which the dialog has to offer them. The
    // first entry is also the one picked by index further down.
    StoreRecentEntries(*Settings(), QStringLiteral("recentSiteRoots"),
                       {QStringLiteral("https://other.test"), QStringLiteral("http://old.test")},
                       10);
    TForm1 window(test::kRoot, pages.Source(), reports.Reporter());
    // The start-up's own fetches, taken as the base so that the check below counts only what the
    // dialog caused.
    const int fetched = pages.Count();
    QStringList offered;
    QString problem;
    bool stayedOpen = false;
    // The command does not return until the dialog closes, so the second function has to do all
    // the user's work while it is open. What it sees goes into the locals above and is checked
    // afterwards. The result says whether such a dialog was met at all; without that check, a
    // dialog that never opened would leave the locals at their starting values.
    const bool driven = WhileModal<SiteDialog>(
        [&] { window.SiteCommand()->trigger(); },
        [&](SiteDialog& dialog) {
            for (int i = 0; i < dialog.RootBox->count(); ++i) {
                offered.append(dialog.RootBox->itemText(i));
            }
            // The path after the host makes this root invalid. Pressing OK must leave the dialog
            // open with the reason in its own label, so the user can correct the text in place.
            dialog.RootBox->setEditText(QStringLiteral("https://other.test/2010/"));
            dialog.Buttons->button(QDialogButtonBox::Ok)->click();
            problem = dialog.Problem->text();
            stayedOpen = dialog.isVisible();
            // Selecting an entry also replaces the text typed into the editable box, so the second
            // OK sees a good root.
            dialog.RootBox->setCurrentIndex(0);  // "https://other.test"
            dialog.ProxyNone->setChecked(true);
            dialog.Buttons->button(QDialogButtonBox::Ok)->click();
        });
    ASSERT_TRUE(driven);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("https://other.test"),
                                    QStringLiteral("http://old.test")}));
    EXPECT_EQ(problem.toStdString(),
              "\"https://other.test/2010/\" is no site address: it takes http:// or https://, a "
              "host and an optional :port, nothing more.");
    EXPECT_TRUE(stayedOpen);
    // The refused root was explained inside the dialog and must not be reported a second time
    // through the window's reporter.
    EXPECT_TRUE(reports.texts.empty());
    // Exactly one more fetch: the refused OK asked for nothing, and the accepted one asked for the
    // new catalogue once.
    EXPECT_EQ(pages.Count(), fetched + 1);
    EXPECT_EQ(window.SiteRoot(), "https://other.test");
    // The proxy choice has to travel with the root, both into the window's current site and into
    // the settings read back below.
    EXPECT_EQ(window.Site().access.proxy.mode, ProxyChoice::Mode::Direct);
    const SiteSettings remembered = RememberedSite(*Settings());
    EXPECT_EQ(remembered.root, "https://other.test");
    EXPECT_EQ(remembered.access.proxy.mode, ProxyChoice::Mode::Direct);
    EXPECT_EQ(window.ComboBox1()->count(), 2);
}

TEST_F(SiteAndFilesTest, ASiteGivenAtStartIsRememberedOnlyOnceItsCatalogueLoaded) {
    struct Case {
        const char* what;
        bool catalogueThere;
        bool remembered;
    };
    const Case cases[] = {{"loads", true, true}, {"fails", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both cases share the fixture's settings file. The first one stores the site, so without
        // this the second would start with it already remembered.
        Settings()->clear();
        test::FakePages pages;
        // With no page under the address the fetch fails, which is the whole difference between
        // the two cases.
        if (c.catalogueThere) {
            pages.pages[test::kCatalogueAddress] = test::CataloguePage(test::NumberedRows(3));
        }
        reports.texts.clear();
        // This constructor leaves the catalogue for the event loop to fetch. That gives the test
        // time to call SetStartSite, which must come before events are processed.
        TForm1 window(TForm1::ShowFirst{}, test::kRoot, pages.Source(), reports.Reporter());
        window.SetStartSite({.root = test::kRoot, .access = {}}, true);
        EXPECT_FALSE(Remembered());  // shown, the catalogue not yet fetched
        // Turns the event loop until the first request is counted, at most 200 times with 5 ms
        // between turns, so a fetch that never starts fails the test after about a second instead
        // of hanging it. The checks that follow rely on the answer being dealt with in the same
        // turn as the request.
        for (int i = 0; i < 200 && pages.Count() == 0; ++i) {
            QApplication::processEvents();
            std::this_thread::sleep_for(5ms);
        }
        ASSERT_EQ(pages.Count(), 1);
        EXPECT_EQ(Remembered(), c.remembered);
        EXPECT_EQ(reports.texts.size(), c.remembered ? 0u : 1u);
    }
}

// --- list files ---

TEST_F(SiteAndFilesTest, TheListDialogOpensAFileRemembersItsFolderAndOffersRecentFiles) {
    test::FakePages pages;
    pages.pages[test::kCatalogueAddress] = test::CataloguePage(test::NumberedRows(3));
    // Made first, since neither of the two file streams below would create the folder.
    std::filesystem::create_directory(dir.path() / "lists");
    const std::filesystem::path first = dir.path() / "lists" / "Мой список.txt";
    std::ofstream(first, std::ios::binary) << W("1. Бондар Олена 190\r\n2. Лис Олег 187\r\n");
    const std::filesystem::path second = WriteList("lists/b.txt", "1. Лис Олег 187\r\n");
    TForm1 window(test::kRoot, pages.Source(), reports.Reporter());

    QString startedIn;
    ASSERT_TRUE(
        WhileModal<ListFileDialog>([&] { window.OpenList1()->trigger(); },
                                   [&](ListFileDialog& dialog) {
                                       startedIn = dialog.directory().absolutePath();
                                       TypeFileName(dialog, first);
                                       // accept() is protected in QFileDialog but public in
                                       // QDialog, hence the cast. The call is virtual, so the file
                                       // dialog's own version still runs and takes the typed name.
                                       static_cast<QDialog&>(dialog).accept();  // as "Открыть" does
                                   }));
    EXPECT_EQ(startedIn, Q(dir.path()));  // the working folder the first time
    EXPECT_TRUE(reports.texts.empty());
    // The line "1. Бондар Олена 190" is shown as number, score and then name, with a space left at
    // the end.
    EXPECT_EQ(PaneLines(window.Memos()[1]),
              test::WLines({"1    190    Бондар Олена ", "2    187    Лис Олег "}));
    EXPECT_EQ(window.StatusLine()->text(),
              QStringLiteral("Список 1: 2 строки из файла ") + Q(first));

    QStringList offered;
    QStringList chosen;
    ASSERT_TRUE(
        WhileModal<ListFileDialog>([&] { window.OpenList2()->trigger(); },
                                   [&](ListFileDialog& dialog) {
                                       startedIn = dialog.directory().absolutePath();
                                       // Entry 0 of the box is not a file, so the recent files are
                                       // read from 1 on.
                                       for (int i = 1; i < dialog.RecentBox->count(); ++i) {
                                           offered.append(dialog.RecentBox->itemText(i));
                                       }
                                       TypeFileName(dialog, second);
                                       chosen = dialog.selectedFiles();
                                       static_cast<QDialog&>(dialog).accept();  // as "Открыть" does
                                   }));
    EXPECT_EQ(startedIn, Q(dir.path() / "lists"));  // remembered
    EXPECT_EQ(offered, QStringList{Q(first)});
    EXPECT_EQ(chosen, QStringList{Q(second)});
    EXPECT_EQ(PaneLines(window.Memos()[2]), test::WLines({"1    187    Лис Олег "}));
    // The file opened last stands first. Both panes feed the same list: the first file was opened
    // for list 1 and the second for list 2.
    EXPECT_EQ(Settings()->value(QStringLiteral("recentListFiles")).toStringList(),
              (QStringList{Q(second), Q(first)}));

    // The result files are named after the files, as the command line names --file1 lists.
    window.N1()->trigger();
    EXPECT_TRUE(reports.texts.empty());
    // Each result name joins both file names with their extensions and then adds its own ".txt",
    // hence the doubled ending. The expected order is that of the bytes: "b" comes before Cyrillic
    // letters, and "-" before "A".
    EXPECT_EQ(
        dir.Entries(dir.path() / "Результаты поиска"),
        (std::vector<std::string>{"b.txt --- Мой список.txt.txt", "Мой список.txt --- b.txt.txt",
                                  "Мой список.txt AND b.txt.txt"}));

    // A recent file chosen from the row under the dialog is opened at once.
    bool stillOpen = true;
    ASSERT_TRUE(WhileModal<ListFileDialog>([&] { window.OpenList2()->trigger(); },
                                           [&](ListFileDialog& dialog) {
                                               // The box now holds the entry that is no file, then
                                               // "b.txt", then "Мой список.txt", so index 2 is the
                                               // older file. Setting the index from code does not
                                               // emit activated(), which Qt keeps for the user's
                                               // own choice, so the signal is sent by hand.
                                               dialog.RecentBox->setCurrentIndex(2);
                                               emit dialog.RecentBox->activated(
                                                   2);  // as a click on it does
                                               chosen = QStringList{dialog.ChosenFile()};
                                               stillOpen = dialog.isVisible();
                                           }));
    EXPECT_EQ(chosen, QStringList{Q(first)});
    EXPECT_FALSE(stillOpen);
    // The pane held the single line of "b.txt" before; opening another file replaces the contents
    // and does not add to them.
    EXPECT_EQ(PaneLines(window.Memos()[2]),
              test::WLines({"1    190    Бондар Олена ", "2    187    Лис Олег "}));
}

TEST_F(SiteAndFilesTest, AFileDroppedOnAListPaneLoadsThere) {
    test::FakePages pages;
    pages.pages[test::kCatalogueAddress] = test::CataloguePage(test::NumberedRows(3));
    const std::filesystem::path file = WriteList("dropped.txt", "1. Лис Олег 187\r\n");
    TForm1 window(test::kRoot, pages.Source(), reports.Reporter());
    window.show();
    struct Case {
        const char* what;
        QList<QUrl> urls;
        bool accepted;
    };
    // The refused cases come first, while the pane is still empty, so a count of 0 proves that
    // nothing was loaded. After the accepted case the pane would no longer show this.
    const Case cases[] = {
        {"a web address", {QUrl(QStringLiteral("http://site.test/list.txt"))}, false},
        {"two files", {QUrl::fromLocalFile(Q(file)), QUrl::fromLocalFile(Q(file))}, false},
        {"one local file", {QUrl::fromLocalFile(Q(file))}, true},
    };
    // In a Qt scroll area the viewport is the widget under the mouse, and it gets the drag and
    // drop events, so they are sent there.
    QWidget* target = window.Memo2()->viewport();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QMimeData data;
        data.setUrls(c.urls);
        // The event only points to the mime data. Both live on the stack for the whole case, and
        // sendEvent() delivers before it returns, so nothing is used after it has gone.
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        EXPECT_EQ(enter.isAccepted(), c.accepted);
        // Qt would not deliver a drop after a refused entry. Sending it all the same checks that
        // the drop handler judges the data for itself.
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        EXPECT_EQ(drop.isAccepted(), c.accepted);
        EXPECT_EQ(window.Memos()[2].LineCount(), c.accepted ? 1u : 0u);
    }
    EXPECT_EQ(PaneLines(window.Memos()[2]), test::WLines({"1    187    Лис Олег "}));
    // The pane under the drop decides which list is loaded; list 1 stays untouched.
    EXPECT_EQ(window.Memos()[1].LineCount(), 0u);
    EXPECT_EQ(window.StatusLine()->text(),
              QStringLiteral("Список 2: 1 строка из файла ") + Q(file));
    EXPECT_TRUE(reports.texts.empty());
}

// --- the results folder ---

TEST_F(SiteAndFilesTest, TheResultsFolderIsChosenRememberedAndOfferedForOpening) {
    test::FakePages pages;
    pages.pages[test::kCatalogueAddress] = test::CataloguePage(test::NumberedRows(3));
    std::filesystem::create_directory(dir.path() / "out");
    const std::filesystem::path list = WriteList("a.txt", "1. Лис Олег 187\r\n");
    // Held by pointer because the test later puts a second window in its place, to see what the
    // settings carry over.
    auto window = std::make_unique<TForm1>(test::kRoot, pages.Source(), reports.Reporter());
    EXPECT_EQ(window->ResultsFolder(), QString());  // the working folder at first
    ASSERT_TRUE(WhileModal<ResultsFolderDialog>(
        [&] { window->ResultsCommand()->trigger(); },
        [&](ResultsFolderDialog& dialog) {
            // No name is typed: accepting takes the folder that the dialog stands in.
            dialog.setDirectory(Q(dir.path() / "out"));
            static_cast<QDialog&>(dialog).accept();  // as "Открыть" does
        }));
    EXPECT_EQ(window->ResultsFolder(), Q(dir.path() / "out"));
    EXPECT_EQ(window->StatusLine()->text(), QStringLiteral("Файлы результатов — в папке ") +
                                                Q(dir.path() / "out") +
                                                QStringLiteral("/Результаты поиска."));

    // Remembered for the next window.
    window = std::make_unique<TForm1>(test::kRoot, pages.Source(), reports.Reporter());
    // The new window is built before the assignment destroys the old one, so the folder must have
    // been stored when it was chosen, not when the window closed.
    EXPECT_EQ(window->ResultsFolder(), Q(dir.path() / "out"));
    std::vector<QString> opened;
    bool opens = true;
    // Takes the place of the real opener, so no file manager starts during the test. It reads the
    // flag by reference, which lets the same window meet a success first and a failure later.
    window->SetFolderOpener([&](const QString& folder) {
        opened.push_back(folder);
        return opens;
    });
    window->OpenListFile(Side::First, Q(list));
    // The window is never shown here, so isVisible() would be false whatever the link's state.
    // isHidden() tells whether the link itself was hidden.
    EXPECT_TRUE(window->OpenFolderLink()->isHidden());
    window->N1()->trigger();
    EXPECT_TRUE(reports.texts.empty());
    // Only list 1 was loaded, and the command still writes three files. They go into a subfolder
    // of the chosen folder, not into the folder itself.
    EXPECT_EQ(dir.Entries(dir.path() / "out" / "Результаты поиска").size(), 3u);
    // The working folder holds just what the test put there, so no result went to the default
    // place.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"a.txt", "out"}));
    EXPECT_FALSE(window->OpenFolderLink()->isHidden());
    // Sends what a click on the link would send. The opener must get the subfolder with the
    // results, not the folder chosen in the dialog.
    emit window->OpenFolderLink()->linkActivated(QStringLiteral("open"));
    EXPECT_EQ(opened, std::vector<QString>{Q(dir.path() / "out" / "Результаты поиска")});
    opens = false;
    emit window->OpenFolderLink()->linkActivated(QStringLiteral("open"));
    ASSERT_EQ(reports.texts.size(), 1u);
    EXPECT_EQ(reports.texts[0], QStringLiteral("Cannot open the folder \"") +
                                    Q(dir.path() / "out" / "Результаты поиска") +
                                    QStringLiteral("\"."));
    window->N4()->trigger();  // another command: the offer goes
    EXPECT_TRUE(window->OpenFolderLink()->isHidden());

    // A folder that has gone is said, and nothing is written elsewhere.
    reports.texts.clear();
    std::filesystem::remove_all(dir.path() / "out");
    window->N1()->trigger();
    ASSERT_EQ(reports.texts.size(), 1u);
    EXPECT_EQ(reports.texts[0], QStringLiteral("The results folder \"") + Q(dir.path() / "out") +
                                    QStringLiteral("\" does not exist; choose another with "
                                                   "«Папка результатов…»."));
    // The missing folder is not created again, and the working folder does not step in for it.
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"a.txt"});
}

TEST(WindowWorkingFolder, TheHomeStandsForTheRootFolderOnly) {
    struct Case {
        const char* current;
        const char* home;
        const char* expected;
    };
    // The home folder is used only when the current folder is the root, which "//" counts as too.
    // An empty home cannot replace it, so "/" then stays, and any other folder is kept even
    // outside the home, as "/tmp" is.
    const Case cases[] = {
        {"/", "/home/olena", "/home/olena"},
        {"//", "/home/olena", "/home/olena"},
        {"/home/olena/lists", "/home/olena", "/home/olena/lists"},
        {"/tmp", "/home/olena", "/tmp"},
        {"/", "", "/"},
        {"/", "/", "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.current);
        EXPECT_EQ(WindowWorkingFolder(QString::fromLatin1(c.current), QString::fromLatin1(c.home)),
                  QString::fromLatin1(c.expected));
    }
}

TEST_F(SiteAndFilesTest, RecentEntriesKeepTheNewestFirstWithoutRepeatsUpToTheLimit) {
    const QString key = QStringLiteral("recent");
    auto settings = Settings();
    // With a limit of 3 the list grows to c, b, a. The second "a" moves to the front, giving a, c,
    // b, and "d" then pushes the oldest, "b", off the end: d, a, c.
    for (const char* entry : {"a", "b", "c", "a", "d"}) {
        PushRecentEntry(*settings, key, QString::fromLatin1(entry), 3);
    }
    EXPECT_EQ(RecentEntries(*settings, key, 3),
              (QStringList{QStringLiteral("d"), QStringLiteral("a"), QStringLiteral("c")}));
    // Storing replaces the whole list, so d, a and c are gone, and the blank entry does not come
    // back when the list is read.
    StoreRecentEntries(*settings, key, {QStringLiteral(" "), QStringLiteral("x")}, 3);
    EXPECT_EQ(RecentEntries(*settings, key, 3), QStringList{QStringLiteral("x")});
}

// --- warnings ---

TEST_F(SiteAndFilesTest, APageThatGaveNoLineIsAWarningOnTheStatusLine) {
    test::FakePages pages;
    pages.pages[test::kCatalogueAddress] = test::CataloguePage(test::NumberedRows(3));
    // The page is there and loads, but holds no list lines. That makes it a warning, where a page
    // that cannot be fetched would be a report.
    pages.pages[test::kRoot + "/2010/p1.html"] = test::ListPage({});
    TForm1 window(test::kRoot, pages.Source(), reports.Reporter());
    // Rows are numbered from 0, so index 1 is "Спеціальність 1", whose page is p1.html. The test
    // then calls the change handler itself.
    window.ComboBox1()->SelectItem(1);
    window.ComboBox1Change();
    EXPECT_TRUE(reports.texts.empty());
    // The usual count comes first and the warning follows on a line of its own, so the user still
    // learns which list was asked for.
    EXPECT_EQ(window.StatusLine()->text().toStdString(),
              "Список 1: 0 строк, специальность «Спеціальність 1 (Факультет 1)»\n"
              "Warning: no list lines on \"" +
                  test::kRoot + "/2010/p1.html\".");

    // An empty catalogue from another site says so too.
    pages.pages["http://empty.test/2010/i2010i134.html"] = test::CataloguePage({});
    // A catalogue without entries still counts as loaded: the status line names the new site and
    // adds the warning instead of reporting a failure.
    window.ChooseSite({.root = "http://empty.test", .access = {}});
    EXPECT_EQ(window.StatusLine()->text().toStdString(),
              "Сайт http://empty.test: 0 специальностей.\n"
              "Warning: no catalogue entries on \"http://empty.test/2010/i2010i134.html\".");
}

TEST_F(SiteAndFilesTest, TheWindowsOwnFetchNamesTheContentEncodingOfAPageThatGaveNoLine) {
    // The body contains a zero byte, at which a plain literal would end, so its length is given: 4
    // bytes before the text and 11 of text make 15.
    ScriptedServer server({{Send(CatalogueAnswer(3))},
                           {Send(Answer("200 OK", std::string("\x1f\x8b\x08\0 not a list", 15),
                                        {"Content-Encoding: gzip"}))}});
    // Given an empty source, the window fetches pages by its own means, here over real HTTP from
    // the scripted server. Only that way do the answer's headers reach the warning.
    TForm1 window(server.Root(), PageSource(), reports.Reporter());
    ASSERT_EQ(window.ComboBox1()->count(), 3);
    window.ComboBox1()->SelectItem(1);
    window.ComboBox1Change();
    EXPECT_TRUE(reports.texts.empty());
    EXPECT_EQ(window.StatusLine()->text().toStdString(),
              "Список 1: 0 строк, специальность «Спеціальність 1 (Факультет 1)»\n"
              "Warning: no list lines on \"" +
                  server.Root() +
                  "/2010/p1.html\" (the answer carried Content-Encoding: gzip, which the program "
                  "does not ask for).");
}

}  // namespace
}  // namespace vr
