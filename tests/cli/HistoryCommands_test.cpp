// The history commands and options on a history made by hand in a temporary folder.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CommandLine.h"
#include "cli/HistorySetting.h"
#include "store/History.h"
#include "support/SitePages.h"
#include "support/TempFolder.h"

namespace vr {
namespace {

namespace fs = std::filesystem;
using test::FakePages;
using test::W;

// Drives the history, changes and find commands inside the test process, from typed words to
// captured output. The fixture serves a small fake site from memory and keeps a history database
// in a temporary folder; MakeHistory fills that database with three snapshots of one list, a day
// apart. Run passes words through the real parser and command runner, and Json reads back what the
// latest run printed. Run empties both streams first, so results must be checked before the next
// run starts. The last test needs none of this and looks at the settings alone.
UtcTime Day(int n) {  // 2026-12-15T19:40:00Z and days after it
    return UtcTime(std::chrono::seconds(1797363600 + n * 86400));
}

// The key of the list page in the fake site and also the address recorded in the snapshots.
// Erasing it from pages.pages makes the live page fail to load while the history still knows the
// list.
const char kList[] = "http://site.test/2010/p0.html";

// GoogleTest builds a new fixture object for every test, so a history recorded by one test is not
// seen by another.
class HistoryCommandTest : public ::testing::Test {
  protected:
    // The live page has a single line, while the recorded snapshots have three. The number of
    // lines or the place therefore shows which source answered: Коваль is 1 of 1 on the live page,
    // but 2 of 3 in the newest snapshot.
    HistoryCommandTest() {
        pages.pages[test::kCatalogueAddress] =
            test::CataloguePage({{"Право", "Юридичний", "120", "3"}});
        pages.pages[kList] = test::ListPage({{"1", "Коваль Іван", "195"}});
    }

    // Two days of "Право (Юридичний)": Лис gone, Ткач added, Коваль moved up, budget 2 → 3.
    void MakeHistory() {
        // A local object, so it is destroyed before a command under test opens the same file.
        History history = History::Open(file);
        const ListIdentity list{ListKind::Page, test::kRoot, kList, W("Право (Юридичний)")};
        // The first five columns hold the place and the rest identifies the line. "195     Мельник
        // Андрій" is the same in both versions, so Мельник counts as moved from 2 to 3, not as
        // gone and added.
        const std::vector<std::string> before = {W("1    199     Лис Олег"),
                                                 W("2    195     Мельник Андрій"),
                                                 W("3    190     Коваль Іван")};
        const std::vector<std::string> after = {W("1    201     Ткач Ольга"),
                                                W("2    190     Коваль Іван"),
                                                W("3    195     Мельник Андрій")};
        // The pages hold the very lines recorded with them.
        const std::string page1 = test::ListPage({{"1", "Лис Олег", "199"},
                                                  {"2", "Мельник Андрій", "195"},
                                                  {"3", "Коваль Іван", "190"}});
        const std::string page2 = test::ListPage({{"1", "Ткач Ольга", "201"},
                                                  {"2", "Коваль Іван", "190"},
                                                  {"3", "Мельник Андрій", "195"}});
        // Record reports success as an empty failure text. The closing pair is the total and the
        // budget, here 120 and 2. ASSERT_EQ needs a function returning void, so MakeHistory cannot
        // return a value.
        ASSERT_EQ(
            history.Record({list, Day(0), page1, {before.begin(), before.end()}, {120, 2}}).failure,
            "");
        ASSERT_EQ(
            history.Record({list, Day(1), page2, {after.begin(), after.end()}, {120, 3}}).failure,
            "");
        // The same page a day later becomes snapshot 3, a repeat of snapshot 2. The tests of
        // same_as and of the default comparison depend on this repeat.
        ASSERT_EQ(
            history.Record({list, Day(2), page2, {after.begin(), after.end()}, {120, 3}}).failure,
            "");
    }

    // Returns the exit status and leaves the texts in out and err. The history option is appended
    // after the given words; pass withFile as false when the words themselves settle the history
    // or when a trailing option must stay without a value.
    int Run(std::vector<std::string> words, bool withFile = true) {
        out.str("");
        err.str("");
        // The parser expects the program's name in front, as in argv.
        QStringList arguments{QStringLiteral("vrediteli")};
        for (const std::string& word : words) {
            arguments.append(QString::fromStdString(word));
        }
        if (withFile) {
            arguments << QStringLiteral("--history") << QString::fromStdString(file.string());
        }
        std::ostringstream parseOut, parseErr;
        Invocation invocation = ParseCommandLine(arguments, parseOut, parseErr);
        // Words that do not amount to a command end here with the parser's own status. Its error
        // text is copied to err, so tests check misuse and failed commands in the same way.
        if (invocation.kind != Invocation::Kind::Command) {
            err << parseErr.str();
            return invocation.status;
        }
        // Set after parsing, so that paths such as "/2010/p0.html" lead to the fake site.
        invocation.siteRoot = test::kRoot;
        return RunCommand(invocation, out, err, pages.Source());
    }
    // Output that is not valid JSON gives a null document, whose array and object are empty, so
    // the checks that follow fail instead of crashing.
    QJsonDocument Json() const {
        return QJsonDocument::fromJson(QByteArray::fromStdString(out.str()));
    }

    test::TempFolder folder;
    // Must stay below folder: members are initialised in the order of declaration, and this path
    // is built from folder.
    fs::path file = folder / "history.sqlite";
    FakePages pages;
    std::ostringstream out, err;
};

TEST_F(HistoryCommandTest, HistoryListsEverySnapshotWithItsKeys) {
    MakeHistory();
    // The title is typed in lower case and still finds the list recorded with capitals.
    ASSERT_EQ(Run({"history", "право (юридичний)", "--json"}), 0) << err.str();
    const QJsonArray snapshots = Json().array();
    ASSERT_EQ(snapshots.size(), 3);
    const QJsonObject third = snapshots[2].toObject();
    // QJsonObject keeps its keys sorted, so the expected names must stand in alphabetical order
    // whatever order the command writes them in.
    EXPECT_EQ(third.keys(),
              (QStringList{"address", "fetched", "id", "lines", "list", "same_as", "sha256"}));
    EXPECT_EQ(third["id"].toInt(), 3);
    EXPECT_EQ(third["list"].toString(), QStringLiteral("Право (Юридичний)"));
    EXPECT_EQ(third["address"].toString(), QStringLiteral("http://site.test/2010/p0.html"));
    EXPECT_EQ(third["fetched"].toString(), QStringLiteral("2026-12-17T19:40:00Z"));
    EXPECT_EQ(third["lines"].toInt(), 3);
    EXPECT_EQ(third["same_as"].toInt(), 2);
    // Snapshot 2 has a different page from snapshot 1, so it repeats nothing.
    EXPECT_TRUE(snapshots[1].toObject()["same_as"].isNull());
    // A SHA-256 digest is 32 bytes, hence 64 hexadecimal digits. Snapshots 2 and 3 were recorded
    // with the same page and share a digest; snapshot 1 has another.
    EXPECT_EQ(third["sha256"].toString().size(), 64);
    EXPECT_EQ(third["sha256"], snapshots[1].toObject()["sha256"]);
    EXPECT_NE(third["sha256"], snapshots[0].toObject()["sha256"]);
    // The listing comes from the database alone, without asking the site for a page.
    EXPECT_TRUE(pages.requests.empty());

    ASSERT_EQ(Run({"history"}), 0) << err.str();
    // Takes the first line with its line feed. With no line feed at all, npos + 1 wraps to 0 and
    // the comparison is with an empty string, which fails.
    EXPECT_EQ(out.str().substr(0, out.str().find('\n') + 1), "Право (Юридичний)\n");
    EXPECT_NE(out.str().find("  3  2026-12-17T19:40:00Z  3 lines  "), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("same as 2\n"), std::string::npos) << out.str();
}

TEST_F(HistoryCommandTest, ChangesBetweenTheNewestAndTheVersionBeforeIt) {
    MakeHistory();
    // The list is named by its path on the site here, not by its title.
    ASSERT_EQ(Run({"changes", "/2010/p0.html", "--json"}), 0) << err.str();
    const QJsonObject changes = Json().object();
    EXPECT_EQ(changes.keys(),
              (QStringList{"added", "budget_line", "from", "gone", "list", "moved", "to"}));
    EXPECT_EQ(changes["list"].toString(), QStringLiteral("Право (Юридичний)"));
    // With neither end given, the newest snapshot, 3, is compared with 1: snapshot 2 has the same
    // page as 3 and so is not an earlier version.
    EXPECT_EQ(changes["from"].toObject()["id"].toInt(), 1);
    EXPECT_EQ(changes["from"].toObject()["fetched"].toString(),
              QStringLiteral("2026-12-15T19:40:00Z"));
    EXPECT_EQ(changes["to"].toObject()["id"].toInt(), 3);
    const QJsonArray added = changes["added"].toArray();
    ASSERT_EQ(added.size(), 1);
    EXPECT_EQ(added[0].toObject()["line"].toString(), QStringLiteral("1    201     Ткач Ольга"));
    EXPECT_EQ(added[0].toObject()["place"].toInt(), 1);
    const QJsonArray gone = changes["gone"].toArray();
    ASSERT_EQ(gone.size(), 1);
    EXPECT_EQ(gone[0].toObject()["line"].toString(), QStringLiteral("1    199     Лис Олег"));
    const QJsonArray moved = changes["moved"].toArray();
    // Both lines that stayed changed places, and they come in the order of their new places:
    // Коваль 3 to 2, then Мельник 2 to 3.
    ASSERT_EQ(moved.size(), 2);
    EXPECT_EQ(moved[0].toObject()["line"].toString(), QStringLiteral("2    190     Коваль Іван"));
    EXPECT_EQ(moved[0].toObject()["from"].toInt(), 3);
    EXPECT_EQ(moved[0].toObject()["to"].toInt(), 2);
    // Each side is the line standing at that snapshot's own budget: place 2 of snapshot 1 with
    // budget 2, and place 3 of snapshot 3 with budget 3. Мельник stands at both, so the two texts
    // are equal although his place changed.
    const QJsonObject budget = changes["budget_line"].toObject();
    EXPECT_EQ(moved[1].toObject()["from"].toInt(), 2);
    EXPECT_EQ(moved[1].toObject()["to"].toInt(), 3);
    // The keys at the budget line: the lines from their sixth character on.
    EXPECT_EQ(budget["from"].toString(), QStringLiteral("195     Мельник Андрій"));
    EXPECT_EQ(budget["to"].toString(), QStringLiteral("195     Мельник Андрій"));
}

TEST_F(HistoryCommandTest, ChangesFromAndToByIdOrTime) {
    MakeHistory();
    struct Case {
        std::vector<std::string> words;
        int from, to;
    };
    // A time picks the newest snapshot at or before it, and a bare date means the end of that day.
    // So 2026-12-15 reaches snapshot 1, taken at 19:40; the exact second of snapshot 2 still picks
    // 2; and 19:39 on that day, a minute too early, falls back to 1. A missing --to means the
    // newest.
    const Case cases[] = {
        {{"--from", "2", "--to", "3"}, 2, 3},
        {{"--from", "2026-12-15", "--to", "2026-12-16T19:40:00Z"}, 1, 2},
        {{"--from", "2026-12-16 19:39"}, 1, 3},
    };
    for (const Case& c : cases) {
        std::vector<std::string> words = {"changes", "Право (Юридичний)", "--json"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        ASSERT_EQ(Run(words), 0) << err.str();
        EXPECT_EQ(Json().object()["from"].toObject()["id"].toInt(), c.from) << c.words[1];
        EXPECT_EQ(Json().object()["to"].toObject()["id"].toInt(), c.to) << c.words[1];
    }
    // Naming a repeat by its id is allowed and compares two equal pages, so each count is zero.
    ASSERT_EQ(Run({"changes", "Право (Юридичний)", "--from", "2", "--to", "3"}), 0);
    EXPECT_NE(out.str().find("added: 0\ngone: 0\nmoved: 0\n"), std::string::npos) << out.str();
}

TEST_F(HistoryCommandTest, FailuresOfTheHistoryCommands) {
    MakeHistory();
    struct Case {
        std::vector<std::string> words;
        bool withFile;
        int status;
        const char* err;
    };
    // Status 1 is for a well-formed command that the history cannot answer, status 2 for words
    // that make no valid command. The last three cases run without the appended file option, since
    // they test what the history options themselves do.
    const Case cases[] = {
        {{"changes", "Нема такої"}, true, 1, "No list \"Нема такої\" in the history"},
        {{"changes", "Право (Юридичний)", "--from", "2026-12-14"},
         true,
         1,
         "No snapshot of \"Право (Юридичний)\" at or before 2026-12-14T23:59:59Z"},
        {{"changes", "Право (Юридичний)", "--to", "вчора"},
         true,
         1,
         "\"вчора\" is neither a snapshot id nor a time"},
        {{"changes"}, true, 2, "changes needs a list"},
        {{"history", "--no-history"}, false, 2, "history: --no-history leaves no history"},
        {{"catalogue", "--history", "x", "--no-history"}, false, 2, "exclude each other"},
        {{"catalogue", "--history"}, false, 2, "--history needs a FILE"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.words, c.withFile), c.status) << c.words[0];
        EXPECT_NE(err.str().find(c.err), std::string::npos) << err.str();
    }
}

TEST_F(HistoryCommandTest, FindWithHistoryGivesThePlaceInEveryVersion) {
    MakeHistory();
    // The bare --history is the switch of find that asks for places over time; Run adds --history
    // FILE after it, and both take effect.
    ASSERT_EQ(Run({"find", "коваль іван", "Право (Юридичний)", "Право (Юридичний)", "--history",
                   "--json"}),
              0)
        << err.str();
    const QJsonObject found = Json().object();
    // The current place comes from the live page, where Коваль is alone.
    EXPECT_EQ(found["list1"].toObject()["place"].toInt(), 1);
    const QJsonArray list1 = found["history"].toObject()["list1"].toArray();
    ASSERT_EQ(list1.size(), 5);  // three made by hand and this run's two (one for each pane)
    const QJsonObject first = list1[0].toObject();
    EXPECT_EQ(first.keys(), (QStringList{"budget", "fetched", "lines", "place"}));
    EXPECT_EQ(first["fetched"].toString(), QStringLiteral("2026-12-15T19:40:00Z"));
    EXPECT_EQ(first["place"].toInt(), 3);
    EXPECT_EQ(first["lines"].toInt(), 3);
    EXPECT_EQ(first["budget"].toInt(), 2);
    // Entries run from oldest to newest: the recorded place goes from 3 to 2, and the last entry
    // is the live page just stored, with one line and place 1.
    EXPECT_EQ(list1[1].toObject()["place"].toInt(), 2);
    EXPECT_EQ(list1[4].toObject()["place"].toInt(), 1);
    EXPECT_EQ(list1[4].toObject()["lines"].toInt(), 1);
    EXPECT_EQ(list1[4].toObject()["budget"].toInt(), 3);

    // --history FILE and find's --history together.
    ASSERT_EQ(Run({"find", "Коваль", "/2010/p0.html", "/2010/p0.html", "--history"}), 0);
    EXPECT_NE(out.str().find("list 1 over time:\n  2026-12-15T19:40:00Z  place 3 of 3; budget 2\n"),
              std::string::npos)
        << out.str();
}

TEST_F(HistoryCommandTest, OfflineTakesTheNewestCopyAndSaysSo) {
    MakeHistory();
    pages.pages.erase(kList);
    // A stored copy is not used unasked: without --offline the failed load ends the command with
    // status 1.
    ASSERT_EQ(Run({"find", "Ткач", "/2010/p0.html", "/2010/p0.html", "--json"}), 1);
    EXPECT_NE(err.str().find("connection refused"), std::string::npos) << err.str();

    ASSERT_EQ(Run({"find", "Ткач", "/2010/p0.html", "/2010/p0.html", "--json", "--offline"}), 0)
        << err.str();
    const std::string said =
        "offline: Cannot load page \"http://site.test/2010/p0.html\": connection refused. "
        "Using the history's copy of 2026-12-17T19:40:00Z.\n";
    EXPECT_EQ(err.str(), said + said);  // once for each pane
    const QJsonObject found = Json().object();
    // Ткач stands first of three in snapshot 3 and is missing from the live page, so this answer
    // can only come from the history.
    EXPECT_EQ(found["list1"].toObject()["place"].toInt(), 1);
    EXPECT_EQ(found["list1"].toObject()["lines"].toInt(), 3);
}

TEST_F(HistoryCommandTest, FindAllOfflineTakesEveryListTheSiteDoesNotGive) {
    MakeHistory();
    pages.pages.erase(kList);
    // With --all a list that cannot be loaded is named under "failed" in the JSON, and the status
    // is 1.
    ASSERT_EQ(Run({"find", "Ткач", "--all", "--json"}), 1);
    EXPECT_EQ(Json().object()["failed"].toArray(), QJsonArray{"Право (Юридичний)"});

    ASSERT_EQ(Run({"find", "Ткач", "--all", "--json", "--offline"}), 0) << err.str();
    EXPECT_EQ(err.str(),
              "offline: Cannot load page \"http://site.test/2010/p0.html\": connection refused. "
              "Using the history's copy of 2026-12-17T19:40:00Z.\n");
    const QJsonObject found = Json().object();
    EXPECT_EQ(found["failed"].toArray(), QJsonArray{});
    // The figures follow from the stored copy: place 1 is within budget 3, and with nobody above
    // her the place stays 1 if others leave.
    EXPECT_EQ(found["specialties"].toArray(),
              (QJsonArray{QJsonObject{{"index", 0},
                                      {"title", "Право (Юридичний)"},
                                      {"place", 1},
                                      {"lines", 3},
                                      {"total", 120},
                                      {"budget", 3},
                                      {"within_budget", true},
                                      {"above_elsewhere", 0},
                                      {"place_if_they_leave", 1},
                                      {"namesakes", QJsonArray{}}}}));
}

TEST_F(HistoryCommandTest, AHistoryThatCannotBeOpenedIsOneWarningAndTheCommandGoesOn) {
    fs::create_directories(file);  // a folder where the file should be
    // For find the history is an extra, so the search still answers from the live page with status
    // 0. The history command below has nothing else to show and fails.
    ASSERT_EQ(Run({"find", "Коваль", "/2010/p0.html", "/2010/p0.html", "--json"}), 0);
    const std::string said = err.str();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // text begins with the warning.
    EXPECT_EQ(err.str().rfind("warning: ", 0), 0u) << err.str();
    EXPECT_EQ(Json().object()["list1"].toObject()["place"].toInt(), 1);

    EXPECT_EQ(Run({"history"}), 1);
    EXPECT_NE(err.str().find(file.string()), std::string::npos) << err.str();
}

TEST(HistorySetting, AFileOrOffOrTheDefault) {
    test::TempFolder folder;
    // An INI file in the temporary folder keeps the test away from the user's own settings.
    QSettings settings(QString::fromStdString((folder / "v.ini").string()), QSettings::IniFormat);
    EXPECT_EQ(HistoryFileSetting(settings), DefaultHistoryPath());
    settings.setValue(QStringLiteral("history/file"), QStringLiteral("/data/мій.sqlite"));
    EXPECT_EQ(HistoryFileSetting(settings), fs::path("/data/мій.sqlite"));
    // The file is still set from the step before, so this shows that switching the history off
    // wins over a configured path.
    settings.setValue(QStringLiteral("history/enabled"), false);
    EXPECT_EQ(HistoryFileSetting(settings), std::nullopt);
}

}  // namespace
}  // namespace vr
