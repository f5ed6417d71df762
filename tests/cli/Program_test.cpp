// The real program started as a scheduled job would start it: no display, no window toolkit
// settings, a site on the network.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/ScriptedServer.h"
#include "support/SitePages.h"
#include "support/Subprocess.h"
#include "support/TempFolder.h"

namespace vr {
namespace {

namespace fs = std::filesystem;
using test::Answer;
using test::ProcessResult;
using test::Reply;
using test::ScriptedServer;
using test::Send;

const std::vector<std::string> kNoDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                             "XAUTHORITY"};

ProcessResult Program(const std::vector<std::string>& words, const fs::path& folder) {
    std::vector<std::string> arguments = {VR_PROGRAM};
    arguments.insert(arguments.end(), words.begin(), words.end());
    return test::RunProcess(arguments, folder, kNoDisplay);
}

Reply Page(const std::string& body) {
    return {Send(Answer("200 OK", body))};
}

std::string Catalogue() {
    return test::CataloguePage(
        {{"Право", "Юридичний", "120", "35"}, {"Історія", "Історичний", "60", "25"}});
}

TEST(Program, CatalogueWithoutADisplay) {
    test::TempFolder folder;
    ScriptedServer server({Page(Catalogue())});
    const ProcessResult result =
        Program({"--site-root", server.Root(), "catalogue", "--json"}, folder.path());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const QJsonArray entries =
        QJsonDocument::fromJson(QByteArray::fromStdString(result.out)).array();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].toObject()["title"].toString(), QStringLiteral("Право (Юридичний)"));
    EXPECT_EQ(entries[0].toObject()["url"].toString(),
              QString::fromStdString(server.Root() + "/2010/p0.html"));
}

TEST(Program, MatchOfTitlesWithoutADisplay) {
    test::TempFolder folder;
    ScriptedServer server(
        {Page(Catalogue()), Page(test::ListPage({{"1", "Коваль Іван", "195"}})),
         Page(test::ListPage({{"1", "Ткач Ольга", "201"}, {"2", "Коваль Іван", "195"}}))});
    const ProcessResult result = Program(
        {"match", "Право (Юридичний)", "Історія (Історичний)", "--site-root", server.Root()},
        folder.path());
    ASSERT_EQ(result.status, 0) << result.err;
    const fs::path results = folder.path() / "Результаты поиска";
    EXPECT_EQ(result.out,
              "in both lists:        1  " +
                  (results / "Право (Юридичний) AND Історія (Історичний).txt").string() +
                  "\nonly in list 1:       0  " +
                  (results / "Право (Юридичний) --- Історія (Історичний).txt").string() +
                  "\nonly in list 2:       1  " +
                  (results / "Історія (Історичний) --- Право (Юридичний).txt").string() +
                  "\nbudget of list 1: 35 places, 1 of them held by applicants also on list 2"
                  "\nbudget of list 2: 25 places, 1 of them held by applicants also on list 1\n");
    EXPECT_EQ(test::Entries(results),
              (std::vector<std::string>{"Історія (Історичний) --- Право (Юридичний).txt",
                                        "Право (Юридичний) --- Історія (Історичний).txt",
                                        "Право (Юридичний) AND Історія (Історичний).txt"}));
    ASSERT_EQ(server.Requests().size(), 3u);
}

TEST(Program, ExitStatuses) {
    test::TempFolder folder;
    ScriptedServer closed({});
    const std::string unused = closed.Root();
    std::ofstream(folder.path() / "in1.txt", std::ios::binary) << "";
    struct StatusCase {
        std::vector<std::string> words;
        int status;
        const char* err;  // a piece of standard error
    };
    const StatusCase cases[] = {
        {.words = {"match", "--file1", "in1.txt", "--file2", "in1.txt"}, .status = 0, .err = ""},
        {.words = {"match", "--file1", "missing.txt", "--file2", "in1.txt"},
         .status = 1,
         .err = "Cannot open file \""},
        {.words = {"match", "--file1", "in1.txt"}, .status = 2, .err = "match needs two lists"},
        {.words = {"nonsense"}, .status = 2, .err = "unknown command"},
        {.words = {"--site-root", "http://127.0.0.1:1", "catalogue"},
         .status = 1,
         .err = "Cannot load page \"http://127.0.0.1:1/2010/i2010i134.html\": "},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.words.front());
        const ProcessResult result = Program(c.words, folder.path());
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    }
}

TEST(Program, TheSiteRootGivenOnceIsUsedByTheNextRun) {
    test::TempFolder folder;
    const char* const kept = std::getenv("XDG_CONFIG_HOME");
    const std::string before = kept != nullptr ? kept : "";
    setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
    ScriptedServer server({Page(Catalogue()), Page(Catalogue())});
    const ProcessResult first =
        Program({"--site-root", server.Root(), "catalogue", "--json"}, folder.path());
    const ProcessResult second = Program({"catalogue", "--json"}, folder.path());
    if (kept != nullptr) {
        setenv("XDG_CONFIG_HOME", before.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out, first.out);
    EXPECT_TRUE(fs::exists(folder.path() / "config" / "vrediteli" / "vrediteli.ini"));
}

}  // namespace
}  // namespace vr
