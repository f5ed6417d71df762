/*
 * Checks the command-line program from its words to its output: what the parser makes of an
 * argument list, then what a parsed command prints, writes, fetches and returns. The running tests
 * share a fixture that serves canned pages from memory, parses the words, points the result at the
 * test site and keeps both output streams for the test to read. Two further fixtures build on it
 * by replacing pages in their constructors: first a larger catalogue with one failing page, then a
 * list with namesakes. The expected numbers therefore depend on which fixture a test uses. Smaller
 * tests cover the progress line, output that cannot be written, and paths whose bytes are not
 * text.
 */
#include "cli/CommandLine.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/ArgumentBytes.h"
#include "cli/ProgressLine.h"
#include "support/SitePages.h"
#include "support/TempFolder.h"

namespace vr {
namespace {

namespace fs = std::filesystem;
using test::FakePages;
using test::W;

using test::ReadFile;

// Puts the program's name in front, as argv has it, so the words in the tables below start with
// the first real argument. An empty list of words still gives one element, which is how a start
// without arguments looks.
QStringList Arguments(const std::vector<std::string>& words) {
    QStringList arguments{QStringLiteral("vrediteli")};
    for (const std::string& word : words) {
        arguments.append(QString::fromStdString(word));
    }
    return arguments;
}

// --- parsing ---

struct ParseCase {
    // The words after the program's name; Arguments adds the name itself.
    std::vector<std::string> words;
    // Window means that no command was given, Command that one is ready for RunCommand, and Done
    // that the parser has already printed its answer or its complaint.
    Invocation::Kind kind;
    int status;       // for Done
    const char* out;  // a piece of what is printed, "" for nothing
    const char* err;
};

// Runs the parser over the table and compares the kind, the status and a piece of each stream.
// Nothing is run here, so a title or file named in a row need not exist.
TEST(ParseCommandLine, Cases) {
    using Kind = Invocation::Kind;
    // The rows fix the borders between the three kinds. "-platform offscreen" is left alone and
    // still opens the window, while "--json" without a command is a usage error with status 2. A
    // list may be an operand or come through --file1 and --file2, in any mix, as long as there are
    // two: "match --file1 a b" is complete, "match --file1 a --file2 b c" is one too many. For
    // find the first operand is the name, so "find a b" lacks a list.
    const ParseCase cases[] = {
        {.words = {}, .kind = Kind::Window, .status = 0, .out = "", .err = ""},
        {.words = {"-platform", "offscreen"},
         .kind = Kind::Window,
         .status = 0,
         .out = "",
         .err = ""},
        {.words = {"catalogue"}, .kind = Kind::Command, .status = 0, .out = "", .err = ""},
        {.words = {"catalogue", "--json", "--site-root", "http://h:1"},
         .kind = Kind::Command,
         .status = 0,
         .out = "",
         .err = ""},
        {.words = {"--site-root", "http://h:1", "catalogue"},
         .kind = Kind::Command,
         .status = 0,
         .out = "",
         .err = ""},
        {.words = {"match", "a", "b"}, .kind = Kind::Command, .status = 0, .out = "", .err = ""},
        {.words = {"match", "--file1", "a", "b"},
         .kind = Kind::Command,
         .status = 0,
         .out = "",
         .err = ""},
        {.words = {"match", "a", "--file2", "b", "--output-dir", "o", "--json"},
         .kind = Kind::Command,
         .status = 0,
         .out = "",
         .err = ""},
        {.words = {"match", "--file1", "a", "--file2", "b"},
         .kind = Kind::Command,
         .status = 0,
         .out = "",
         .err = ""},
        {.words = {"--help"},
         .kind = Kind::Done,
         .status = 0,
         .out = "Usage: vrediteli",
         .err = ""},
        {.words = {"--help-all"},
         .kind = Kind::Done,
         .status = 0,
         .out = "Usage: vrediteli",
         .err = ""},
        {.words = {"-h"},
         .kind = Kind::Done,
         .status = 0,
         .out = "Example: vrediteli catalogue --json",
         .err = ""},
        {.words = {"--version"}, .kind = Kind::Done, .status = 0, .out = "vrediteli 1.", .err = ""},
        {.words = {"--json"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "vrediteli: --json goes with a command (catalogue, match, find, overlap, history, "
                "changes)"},
        {.words = {"--file1", "x"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "--file1 goes with a command"},
        {.words = {"catalogue", "x"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "catalogue takes no operand (\"x\")"},
        {.words = {"catalogue", "--output-dir", "x"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "--output-dir is not an option of catalogue"},
        {.words = {"match"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "match needs two lists"},
        {.words = {"match", "a"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "match needs two lists"},
        {.words = {"match", "--file2", "b"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "match needs two lists"},
        {.words = {"match", "a", "b", "c"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "match: one list too many (\"c\")"},
        {.words = {"match", "--file1", "a", "--file2", "b", "c"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "one list too many (\"c\")"},
        {.words = {"match", "--output-dir", "", "a", "b"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "--output-dir needs a non-empty value"},
        {.words = {"match", "a", "日本"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "\"日本\" holds a character that Windows-1251 cannot hold"},
        {.words = {"find", "Коваль", "a", "b"},
         .kind = Kind::Command,
         .status = 0,
         .out = "",
         .err = ""},
        {.words = {"find", "Коваль", "--file1", "a", "--file2", "b", "--json"},
         .kind = Kind::Command,
         .status = 0,
         .out = "",
         .err = ""},
        {.words = {"find", "a", "b"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "find needs a name and two lists"},
        {.words = {"find", "x", "a", "b", "--output-dir", "o"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "--output-dir is not an option of find"},
        {.words = {"find", "  ", "a", "b"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "find: the name is empty"},
        {.words = {"find", "x", "a", "b", "c"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "find: one list too many (\"c\")"},
        {.words = {"overlap"}, .kind = Kind::Command, .status = 0, .out = "", .err = ""},
        {.words = {"overlap", "--csv", "o.csv", "--json"},
         .kind = Kind::Command,
         .status = 0,
         .out = "",
         .err = ""},
        {.words = {"overlap", "x"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "overlap takes no operand (\"x\")"},
        {.words = {"overlap", "--file1", "a"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "--file1 is not an option of overlap"},
        {.words = {"overlap", "--csv", ""},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "--csv needs a non-empty value"},
        {.words = {"--csv", "o.csv"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "--csv goes with a command"},
        {.words = {"catalogue", "--csv", "o.csv"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "--csv is not an option of catalogue"},
        {.words = {"match", "a", "b", "--csv", "o.csv"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "--csv is not an option of match"},
        {.words = {"-h"},
         .kind = Kind::Done,
         .status = 0,
         .out = "Example: vrediteli overlap --csv overlap.csv",
         .err = ""},
        {.words = {"frobnicate"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "vrediteli: unknown command \"frobnicate\""},
        {.words = {"--site-root", "ftp://x", "catalogue"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "--site-root \"ftp://x\" is not an address"},
        {.words = {"--site-root", "http://127.0.0.1:8134\n", "catalogue"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "is not an address of the form http[s]://host[:port]"},
        {.words = {"--proxy", "ftp://proxy:21", "catalogue"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "vrediteli: --proxy \"ftp://proxy:21\" is not a proxy address of the form"},
        {.words = {"catalogue", "--proxy", "http://p:3128", "--no-proxy"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "vrediteli: --proxy and --no-proxy exclude each other"},
        {.words = {"--ca-file", "", "catalogue"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "vrediteli: --ca-file \"\" is no path a file can have"},
        {.words = {"--ca-file"}, .kind = Kind::Done, .status = 2, .out = "", .err = "ca-file"},
        {.words = {"--site-root", "http://[:]:1", "catalogue"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "--site-root \"http://[:]:1\" is not an address"},
        {.words = {"catalogue", "--quiet"},
         .kind = Kind::Command,
         .status = 0,
         .out = "",
         .err = ""},
        {.words = {"--quiet"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "vrediteli: --quiet goes with a command"},
        {.words = {"overlap", "--matrix", "--quiet", "--csv", "o.csv"},
         .kind = Kind::Command,
         .status = 0,
         .out = "",
         .err = ""},
        {.words = {"match", "a", "b", "--matrix"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "vrediteli: --matrix is not an option of match"},
        {.words = {"overlap", "--matrix", "--json"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "vrediteli: --matrix and --json exclude each other"},
        {.words = {"find", "Коваль", "--all", "--json", "--quiet"},
         .kind = Kind::Command,
         .status = 0,
         .out = "",
         .err = ""},
        {.words = {"find", "Коваль", "--all", "--file1", "a"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "vrediteli: find --all looks in every list of the catalogue: --file1 names one"},
        {.words = {"find", "Коваль", "--file2", "b", "--all"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "vrediteli: find --all looks in every list of the catalogue: --file2 names one"},
        {.words = {"find", "Коваль", "Право", "--all"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "vrediteli: find --all takes a name and no list (\"Право\")"},
        {.words = {"find", "--all"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "vrediteli: find --all needs a name"},
        {.words = {"find", "  ", "--all"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "vrediteli: find: the name is empty"},
        {.words = {"match", "a", "b", "--all"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "vrediteli: --all is not an option of match"},
        {.words = {"find", "Коваль", "--all", "--history"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "vrediteli: find: --history and --all exclude each other"},
        {.words = {"--no-such-option"},
         .kind = Kind::Done,
         .status = 2,
         .out = "",
         .err = "no-such-option"},
    };
    for (const ParseCase& c : cases) {
        std::string words;
        for (const std::string& w : c.words) {
            words += " " + w;
        }
        // Names the failing row by its words, since the checks below are the same lines for the
        // whole table.
        SCOPED_TRACE(words);
        std::ostringstream out, err;
        const Invocation invocation = ParseCommandLine(Arguments(c.words), out, err);
        EXPECT_EQ(invocation.kind, c.kind);
        // The status is compared for Done alone, so the 0 in the Window and Command rows is a
        // filler that no check reads.
        if (c.kind == Kind::Done) {
            EXPECT_EQ(invocation.status, c.status);
        }
        // An empty piece is found in whatever text there is, so for "" these two searches pass by
        // themselves. The two checks of emptiness after them close that gap: where a row expects
        // nothing the stream must be empty, and where it expects a piece the stream must hold
        // something.
        EXPECT_NE(out.str().find(c.out), std::string::npos) << out.str();
        EXPECT_NE(err.str().find(c.err), std::string::npos) << err.str();
        EXPECT_EQ(out.str().empty(), std::string(c.out).empty()) << out.str();
        EXPECT_EQ(err.str().empty(), std::string(c.err).empty()) << err.str();
    }
}

// Options and operands are mixed on purpose: the single operand stands between two options and
// must still be told apart from their values.
TEST(ParseCommandLine, ReadsTheOptionsOfACommand) {
    std::ostringstream out, err;
    const Invocation invocation =
        ParseCommandLine(Arguments({"match", "--site-root", "http://h:81/", "--file1", "in1.txt",
                                    "Право", "--output-dir", "/tmp/x", "--json"}),
                         out, err);
    EXPECT_EQ(invocation.kind, Invocation::Kind::Command);
    EXPECT_EQ(invocation.siteRoot, "http://h:81");
    EXPECT_EQ(invocation.command, QStringLiteral("match"));
    // The operand stays in `operands` even though --file1 has taken the first list's place. The
    // parser does not move it into `file2`, which is empty below, so whoever runs the command has
    // to combine the two.
    EXPECT_EQ(invocation.operands, QStringList{QStringLiteral("Право")});
    EXPECT_EQ(invocation.file1, QStringLiteral("in1.txt"));
    EXPECT_EQ(invocation.file2, QString());
    EXPECT_EQ(invocation.outputDir, QStringLiteral("/tmp/x"));
    EXPECT_TRUE(invocation.json);
}

// The switches are read into separate flags. The second parse checks that they are off when not
// given, so a flag does not come on by itself.
TEST(ParseCommandLine, ReadsTheSwitches) {
    std::ostringstream out, err;
    const Invocation overlap =
        ParseCommandLine(Arguments({"overlap", "--matrix", "--quiet"}), out, err);
    EXPECT_TRUE(overlap.matrix);
    EXPECT_TRUE(overlap.quiet);
    EXPECT_FALSE(overlap.json);
    // Whether progress is shown depends on the terminal, which main asks about.
    EXPECT_FALSE(overlap.progress);
    const Invocation find = ParseCommandLine(Arguments({"find", "x", "a", "b"}), out, err);
    EXPECT_FALSE(find.quiet);
    EXPECT_FALSE(find.matrix);
}

// The certificate file and the choice of proxy end up in `access`, with a command or without one,
// as the last row shows. With neither proxy option the mode is FromEnvironment and the address is
// empty; --no-proxy gives Direct, which is a mode of its own and not an empty Given.
TEST(ParseCommandLine, ReadsHowToReachTheSite) {
    struct Case {
        std::vector<std::string> words;
        const char* caFile;
        ProxyChoice::Mode mode;
        // Expected as typed: "proxy.school.ua:3128" has no scheme and is kept without one.
        const char* proxy;
    };
    const Case cases[] = {
        {.words = {"catalogue"},
         .caFile = "",
         .mode = ProxyChoice::Mode::FromEnvironment,
         .proxy = ""},
        {.words = {"--site-root", "https://vstup.example.org", "--ca-file", "own-ca.pem",
                   "catalogue"},
         .caFile = "own-ca.pem",
         .mode = ProxyChoice::Mode::FromEnvironment,
         .proxy = ""},
        {.words = {"catalogue", "--proxy", "proxy.school.ua:3128"},
         .caFile = "",
         .mode = ProxyChoice::Mode::Given,
         .proxy = "proxy.school.ua:3128"},
        {.words = {"--no-proxy"}, .caFile = "", .mode = ProxyChoice::Mode::Direct, .proxy = ""},
    };
    for (const Case& c : cases) {
        // front() needs at least one word, so a row with an empty word list, as the other tables
        // have, cannot be added here without changing this line.
        SCOPED_TRACE(c.words.front());
        std::ostringstream out, err;
        const Invocation invocation = ParseCommandLine(Arguments(c.words), out, err);
        // The kind is not compared in this test; the silent error stream is what shows that the
        // words were accepted.
        EXPECT_EQ(err.str(), "");
        EXPECT_EQ(invocation.access.caFile, c.caFile);
        EXPECT_EQ(invocation.access.proxy.mode, c.mode);
        EXPECT_EQ(invocation.access.proxy.url, c.proxy);
    }
}

// --lang is the window's: taken without a command, taken and ignored with one.
TEST(ParseCommandLine, ReadsTheWindowsLanguage) {
    // Rows are filled by position here, not by field name, so the order of these fields matters to
    // the table below.
    struct LangCase {
        std::vector<std::string> words;
        Invocation::Kind kind;
        const char* language;  // what the invocation holds
        const char* err;       // a piece of the usage error, "" for none
    };
    // The value is taken in both spellings, "--lang uk" and "--lang=en", and is compared with its
    // case: "UK" is refused although "uk" is known. A refused or missing value leaves the language
    // empty, the same as when the option is not given, so only the kind and the status tell the
    // two apart.
    const LangCase cases[] = {
        {{"--lang", "uk"}, Invocation::Kind::Window, "uk", ""},
        {{"--lang=en"}, Invocation::Kind::Window, "en", ""},
        {{"--lang", "ru", "--site-root", "http://h:1"}, Invocation::Kind::Window, "ru", ""},
        {{}, Invocation::Kind::Window, "", ""},
        {{"catalogue", "--lang", "en"}, Invocation::Kind::Command, "en", ""},
        {{"--lang", "uk", "match", "a", "b"}, Invocation::Kind::Command, "uk", ""},
        {{"--lang", "de"}, Invocation::Kind::Done, "", "--lang \"de\" is not ru, uk or en"},
        {{"--lang", "UK"}, Invocation::Kind::Done, "", "--lang \"UK\" is not ru, uk or en"},
        {{"--lang="}, Invocation::Kind::Done, "", "--lang needs a non-empty value"},
        {{"--lang"}, Invocation::Kind::Done, "", "Missing value after '--lang'"},
    };
    for (const LangCase& c : cases) {
        std::ostringstream out, err;
        const Invocation invocation = ParseCommandLine(Arguments(c.words), out, err);
        // Set after the parse, so that a failing check shows the parser's own message.
        SCOPED_TRACE(err.str());
        EXPECT_EQ(invocation.kind, c.kind);
        EXPECT_EQ(invocation.language.toStdString(), c.language);
        // Rows with a message must end in status 2. The others must print nothing at all, so
        // --lang beside a command does not even bring a warning.
        if (*c.err != '\0') {
            EXPECT_EQ(invocation.status, 2);
            EXPECT_NE(err.str().find(c.err), std::string::npos);
        } else {
            EXPECT_EQ(err.str(), "");
        }
    }
}

// An argument list with the program's name alone must already give a usable site root. The running
// tests replace this value, see Run.
TEST(ParseCommandLine, TheDefaultSiteRootIsTheDemoSite) {
    std::ostringstream out, err;
    EXPECT_EQ(ParseCommandLine(Arguments({}), out, err).siteRoot, "http://127.0.0.1:8134");
}

// --- running ---

class RunCommandTest : public ::testing::Test {
  protected:
    // Serves a catalogue of two specialties and a list of two applicants for each. "Коваль Іван"
    // with 195 stands on both, at place 1 of the first and place 2 of the second; the other two
    // people are on one list each. Most counts below follow from this. It is done in the
    // constructor, so the constructors of derived fixtures run later and can replace single pages.
    RunCommandTest() {
        std::vector<test::CatalogueRow> rows = {
            {"Право", "Юридичний", "120", "35"},
            {"Історія", "Історичний", "60", "25"},
        };
        pages.pages[test::kCatalogueAddress] = test::CataloguePage(rows);
        pages.pages["http://site.test/2010/p0.html"] =
            test::ListPage({{"1", "Коваль Іван", "195"}, {"2", "Лис Олег", "180"}});
        pages.pages["http://site.test/2010/p1.html"] =
            test::ListPage({{"1", "Ткач Ольга", "201"}, {"2", "Коваль Іван", "195"}});
    }

    // Parses the words and runs the command over the canned pages, returning the exit status. The
    // streams and the record of requests are emptied first, so a test may call it several times
    // and always reads the last run. The words must form a command. A wrong kind is reported with
    // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value.
    int Run(const std::vector<std::string>& words, bool progress = false) {
        out.str("");
        err.str("");
        pages.requests.clear();
        std::ostringstream parseOut, parseErr;
        Invocation invocation = ParseCommandLine(Arguments(words), parseOut, parseErr);
        EXPECT_EQ(invocation.kind, Invocation::Kind::Command) << parseErr.str();
        // The canned pages live under the test root, so the root from the parse is replaced, also
        // when the words name one.
        invocation.siteRoot = test::kRoot;
        // The parser leaves progress off, so it has to be set by hand, as main does for a
        // terminal.
        invocation.progress = progress;
        return RunCommand(invocation, out, err, pages.Source());
    }
    // Reads the standard output of the last Run. Text that is not valid JSON gives a null
    // document, whose object and array are empty, so a broken output shows as missing values in
    // the checks that follow.
    QJsonDocument Json() const {
        return QJsonDocument::fromJson(QByteArray::fromStdString(out.str()));
    }

    // Relative paths in the commands, such as "out" or "in1.txt", are expected to lead here, and
    // so is the default folder for results.
    test::ScratchFolder folder;
    FakePages pages;
    // Hold what the last Run printed, until the next one empties them.
    std::ostringstream out, err;
};

// Fixes the exact layout of the table, blanks included.
TEST_F(RunCommandTest, CatalogueAsATable) {
    ASSERT_EQ(Run({"catalogue"}), 0) << err.str();
    // The title column is as wide as the longest title plus two blanks, counted in characters and
    // not in bytes. "Історія (Історичний)" has 20 characters and gets 2 blanks, "Право
    // (Юридичний)" has 17 and gets 5, so both addresses start in the same column.
    EXPECT_EQ(out.str(),
              "index   total  budget  title                 url\n"
              "    0     120      35  Право (Юридичний)     http://site.test/2010/p0.html\n"
              "    1      60      25  Історія (Історичний)  http://site.test/2010/p1.html\n");
    EXPECT_EQ(err.str(), "");
    // Listing the catalogue must not fetch the lists it links to.
    EXPECT_EQ(pages.requests, std::vector<std::string>{test::kCatalogueAddress});
}

TEST_F(RunCommandTest, CatalogueAsJson) {
    ASSERT_EQ(Run({"catalogue", "--json"}), 0) << err.str();
    const QJsonArray entries = Json().array();
    ASSERT_EQ(entries.size(), 2);
    const QJsonObject second = entries[1].toObject();
    // QJsonObject gives its keys sorted, so this is the alphabetical order and not the order of
    // writing. Comparing the whole list also catches a key that was added or renamed.
    EXPECT_EQ(second.keys(), (QStringList{"budget", "index", "title", "total", "url"}));
    EXPECT_EQ(second["index"].toInt(), 1);
    EXPECT_EQ(second["title"].toString(), QStringLiteral("Історія (Історичний)"));
    EXPECT_EQ(second["total"].toInt(), 60);
    EXPECT_EQ(second["budget"].toInt(), 25);
    EXPECT_EQ(second["url"].toString(), QStringLiteral("http://site.test/2010/p1.html"));
    EXPECT_EQ(entries[0].toObject()["title"].toString(), QStringLiteral("Право (Юридичний)"));
}

// The first title is typed in lower case and must still be found in the catalogue. The file names
// and the text keep the spelling that was typed, not the catalogue's.
TEST_F(RunCommandTest, MatchOfTwoTitlesWritesTheThreeFiles) {
    ASSERT_EQ(Run({"match", "право (юридичний)", "Історія (Історичний)", "--output-dir", "out"}), 0)
        << err.str();
    // Both titles are looked up in one fetch of the catalogue, and then the lists come in the
    // order of the operands.
    EXPECT_EQ(pages.requests,
              (std::vector<std::string>{test::kCatalogueAddress, "http://site.test/2010/p0.html",
                                        "http://site.test/2010/p1.html"}));
    const fs::path results = folder.path() / "out" / "Результаты поиска";
    const fs::path both = results / "право (юридичний) AND Історія (Історичний).txt";
    const fs::path only1 = results / "право (юридичний) --- Історія (Історичний).txt";
    const fs::path only2 = results / "Історія (Історичний) --- право (юридичний).txt";
    // The columns are the number of the row, the place in list 1, the place in list 2, the score
    // and the name. "Коваль Іван" is first on one list and second on the other, hence 1, 1, 2,
    // 195. The files for one list only have a single place column.
    EXPECT_EQ(ReadFile(both),
              W(" #   in1  in2     Нехороший человек:\r\n1    1    2    195     Коваль Іван\r\n"));
    EXPECT_EQ(ReadFile(only1), W(" #   in1       Злоумышленик:\r\n1    2    180     Лис Олег\r\n"));
    EXPECT_EQ(ReadFile(only2),
              W(" #   in2       Злоумышленик:\r\n1    1    201     Ткач Ольга\r\n"));
    // The budget lines count the people within the budget places who also stand on the other list.
    // Both budgets, 35 and 25, are larger than the two lines of a list, so the whole list counts
    // and "Коваль Іван" gives 1 each time. No line about namesakes is printed, as there are none.
    EXPECT_EQ(out.str(), "in both lists:        1  " + both.string() +
                             "\nonly in list 1:       1  " + only1.string() +
                             "\nonly in list 2:       1  " + only2.string() +
                             "\nbudget of list 1: 35 places, 1 of them held by applicants also "
                             "on list 2\nbudget of list 2: 25 places, 1 of them held by "
                             "applicants also on list 1\n");
    EXPECT_EQ(err.str(), "");
}

TEST_F(RunCommandTest, MatchOfFilesAndAddressesNeedsNoCatalogue) {
    // The stream is a temporary object: it is closed at the end of the statement, so the whole
    // file is on disk before the command reads it.
    std::ofstream(folder.path() / "in1.txt", std::ios::binary)
        << W("1. Коваль Іван 195\r\n2. Лис Олег 180\r\n");
    ASSERT_EQ(
        Run({"match", "--file1", (folder.path() / "in1.txt").string(), "/2010/p1.html", "--json"}),
        0)
        << err.str();
    // A file and an address need no title looked up, so the catalogue is not fetched. An address
    // that begins with a slash is taken from the site root.
    EXPECT_EQ(pages.requests, std::vector<std::string>{"http://site.test/2010/p1.html"});
    const QJsonObject result = Json().object();
    EXPECT_EQ(result["both"].toInt(), 0);  // "195 Коваль" in a file has no blank after the score
    EXPECT_EQ(result["only1"].toInt(), 2);
    EXPECT_EQ(result["only2"].toInt(), 2);
    const fs::path results = folder.path() / "Результаты поиска";
    // A result is named after its two lists: a file by its name without the folder, an address
    // with each slash turned into an underscore. The ending is added whatever the name has
    // already, which gives "in1.txt.txt".
    EXPECT_EQ(
        result["files"].toArray(),
        (QJsonArray{QString::fromStdString((results / "in1.txt AND _2010_p1.html.txt").string()),
                    QString::fromStdString((results / "in1.txt --- _2010_p1.html.txt").string()),
                    QString::fromStdString((results / "_2010_p1.html --- in1.txt.txt").string())}));
    EXPECT_TRUE(fs::is_regular_file(results / "_2010_p1.html --- in1.txt.txt"));
}

// With two files the command must work without the site: no request is made. The score "195,5" has
// a decimal comma, and it must come through to the result as it was written.
TEST_F(RunCommandTest, MatchOfTwoFilesFetchesNothing) {
    fs::create_directory(folder.path() / "lists");
    std::ofstream(folder.path() / "lists" / "Весна.txt", std::ios::binary)
        << W("1. Коваль Іван 195,5\r\n");
    std::ofstream(folder.path() / "lists" / "in2.txt", std::ios::binary)
        << W("1. Коваль Іван 195,5\r\n2. Ткач Ольга 190\r\n");
    ASSERT_EQ(Run({"match", "--file1", "lists/Весна.txt", "--file2", "lists/in2.txt", "--json"}), 0)
        << err.str();
    EXPECT_TRUE(pages.requests.empty());
    EXPECT_EQ(Json().object()["both"].toInt(), 1);
    // The folder "lists" does not appear in the name of the result. The line ends in a blank after
    // the name, which the results made from pages do not have.
    EXPECT_EQ(ReadFile(folder.path() / "Результаты поиска" / "Весна.txt AND in2.txt.txt"),
              W(" #   in1  in2     Нехороший человек:\r\n1    1    1    195,5  Коваль Іван \r\n"));
}

// Two people of one score and name share a key: the lines holding it are counted per result.
TEST_F(RunCommandTest, MatchCountsTheLinesWithNamesakes) {
    std::ofstream(folder.path() / "in1.txt", std::ios::binary)
        << W("1. Коваль Іван 195\r\n2. Коваль Іван 195\r\n3. Лис Олег 180\r\n");
    std::ofstream(folder.path() / "in2.txt", std::ios::binary)
        << W("1. Коваль Іван 195\r\n2. Ткач Ольга 190\r\n3. Ткач Ольга 190\r\n4. Лис Олег "
             "181\r\n");
    ASSERT_EQ(Run({"match", "--file1", "in1.txt", "--file2", "in2.txt", "--json"}), 0) << err.str();
    const QJsonObject result = Json().object();
    // The budget keys are there although files have no known places, so a reader of the JSON finds
    // the same set of keys for every kind of list.
    EXPECT_EQ(result.keys(), (QStringList{"ambiguous_both", "ambiguous_only1", "ambiguous_only2",
                                          "both", "budget1", "budget2", "files", "only1", "only2",
                                          "shared_in_budget1", "shared_in_budget2"}));
    // Counted in lines of list 1: "Коваль Іван" stands there twice and once in list 2, which gives
    // 2, not 1. "Лис Олег" has 180 in one file and 181 in the other, so he counts as two different
    // people, one for each side. Together with the two lines of "Ткач Ольга" that makes 1 only in
    // list 1 and 3 only in list 2.
    EXPECT_EQ(result["both"].toInt(), 2);
    EXPECT_EQ(result["only1"].toInt(), 1);
    EXPECT_EQ(result["only2"].toInt(), 3);
    EXPECT_EQ(result["ambiguous_both"].toInt(), 2);   // Коваль twice in list 1
    EXPECT_EQ(result["ambiguous_only1"].toInt(), 0);  // Лис with another score in list 2
    EXPECT_EQ(result["ambiguous_only2"].toInt(), 2);  // Ткач twice in list 2

    ASSERT_EQ(Run({"match", "--file1", "in1.txt", "--file2", "in2.txt"}), 0) << err.str();
    const fs::path results = folder.path() / "Результаты поиска";
    // The text has the line about namesakes, as two of its three counts are not 0, and it leaves
    // out the budget lines, since neither list has known places.
    EXPECT_EQ(out.str(),
              "in both lists:        2  " + (results / "in1.txt AND in2.txt.txt").string() +
                  "\nonly in list 1:       1  " + (results / "in1.txt --- in2.txt.txt").string() +
                  "\nonly in list 2:       3  " + (results / "in2.txt --- in1.txt.txt").string() +
                  "\nlines with namesakes: 2 in both lists, 0 only in list 1, 2 only in list 2\n");
}

TEST_F(RunCommandTest, MatchGivesTheBudgetFiguresOfCatalogueLists) {
    ASSERT_EQ(Run({"match", "Право (Юридичний)", "Історія (Історичний)", "--json"}), 0)
        << err.str();
    const QJsonObject result = Json().object();
    // The budgets come from the catalogue's rows, 35 and 25, while the shared counts come from the
    // lists themselves.
    EXPECT_EQ(result["budget1"].toInt(), 35);
    EXPECT_EQ(result["budget2"].toInt(), 25);
    EXPECT_EQ(result["shared_in_budget1"].toInt(), 1);
    EXPECT_EQ(result["shared_in_budget2"].toInt(), 1);

    // A list from an address or a file has no known places.
    ASSERT_EQ(Run({"match", "Право (Юридичний)", "/2010/p1.html", "--json"}), 0) << err.str();
    const QJsonObject mixed = Json().object();
    EXPECT_EQ(mixed["budget1"].toInt(), 35);
    // An unknown budget is null and not 0, so that it cannot be read as a specialty without budget
    // places. isNull is true for a key that holds null and false for a missing key, so the key
    // must be present as well.
    EXPECT_TRUE(mixed["budget2"].isNull());
    EXPECT_EQ(mixed["shared_in_budget1"].toInt(), 1);
    EXPECT_TRUE(mixed["shared_in_budget2"].isNull());
}

// The name is typed in lower case with two blanks between its parts and must still be found.
TEST_F(RunCommandTest, FindGivesThePlacesInBothLists) {
    ASSERT_EQ(Run({"find", "коваль  іван", "Право (Юридичний)", "Історія (Історичний)", "--json"}),
              0)
        << err.str();
    // `above_on_other` counts the lines above the found one whose person is on the other list too,
    // and `place_if_they_leave` is the place less that count. On list 2 "Ткач Ольга" stands above
    // "Коваль Іван" but is not on list 1, so the count is 0 and place 2 stays 2.
    const QJsonObject result = Json().object();
    EXPECT_EQ(result["matches1"].toInt(), 1);
    EXPECT_EQ(result["matches2"].toInt(), 1);
    EXPECT_EQ(result["list1"].toObject(), (QJsonObject{{"place", 1},
                                                       {"lines", 2},
                                                       {"above_on_other", 0},
                                                       {"place_if_they_leave", 1},
                                                       {"namesakes", QJsonArray{}}}));
    EXPECT_EQ(result["list2"].toObject(), (QJsonObject{{"place", 2},
                                                       {"lines", 2},
                                                       {"above_on_other", 0},
                                                       {"place_if_they_leave", 2},
                                                       {"namesakes", QJsonArray{}}}));

    // A name on one list is enough for status 0; the other list is answered in words.
    ASSERT_EQ(Run({"find", "Ткач Ольга", "Право (Юридичний)", "Історія (Історичний)"}), 0)
        << err.str();
    EXPECT_EQ(out.str(),
              "list 1: not on the list\n"
              "list 2: 1 match; the first at place 1 of 2; 0 above it also on list 1; "
              "place 1 if they all go there\n");
}

// Part of a name is enough for a match, so "Коваль" finds all three lines and the one at place 1
// is described. Place 3 has the same name and score and is its namesake. Place 2 has 180 points,
// which makes it another person and keeps it out.
TEST_F(RunCommandTest, FindNamesTheNamesakesOfTheFirstLine) {
    pages.pages["http://site.test/2010/p5.html"] = test::ListPage(
        {{"1", "Коваль Іван", "195"}, {"2", "Коваль Іван", "180"}, {"3", "Коваль Іван", "195"}});
    ASSERT_EQ(Run({"find", "Коваль", "/2010/p5.html", "Право (Юридичний)", "--json"}), 0)
        << err.str();
    EXPECT_EQ(Json().object()["list1"].toObject()["namesakes"].toArray(), QJsonArray{3});
    EXPECT_EQ(Json().object()["list2"].toObject()["namesakes"].toArray(), QJsonArray{});
}

// The page has the plain apostrophe and the search uses another apostrophe character and capital
// letters, yet the two must meet.
TEST_F(RunCommandTest, FindTakesEveryApostropheAsOne) {
    pages.pages["http://site.test/2010/p5.html"] =
        test::ListPage({{"1", "Ткач Ольга", "201"}, {"2", "Дем'яненко Олег", "190"}});
    ASSERT_EQ(Run({"find", "ДЕМʼЯНЕНКО", "Право (Юридичний)", "/2010/p5.html", "--json"}), 0)
        << err.str();
    const QJsonObject result = Json().object();
    // A list without the name is null as a whole, instead of an object with a place of 0.
    EXPECT_TRUE(result["list1"].isNull());
    EXPECT_EQ(result["list2"].toObject()["place"].toInt(), 2);
    // "Ткач Ольга" stands above the found line but is not on the first list, so she does not
    // count.
    EXPECT_EQ(result["list2"].toObject()["above_on_other"].toInt(), 0);
}

TEST_F(RunCommandTest, FindFailsOnlyWhenTheNameIsOnNeitherList) {
    struct FindCase {
        const char* name;
        int status;
        // The whole of standard output, not a piece of it.
        const char* out;
    };
    // "Лис Олег" is the row where the last figure differs from the place: he is second, "Коваль
    // Іван" above him is also on list 2, and 2 less 1 gives place 1.
    const FindCase cases[] = {
        {.name = "Коваль Іван",
         .status = 0,
         .out = "list 1: 1 match; the first at place 1 of 2; 0 above it also on list 2; place 1 "
                "if they all go there\n"
                "list 2: 1 match; the first at place 2 of 2; 0 above it also on list 1; place 2 "
                "if they all go there\n"},
        {.name = "Лис Олег",
         .status = 0,
         .out = "list 1: 1 match; the first at place 2 of 2; 1 above it also on list 2; place 1 "
                "if they all go there\n"
                "list 2: not on the list\n"},
        {.name = "Ткач",
         .status = 0,
         .out = "list 1: not on the list\n"
                "list 2: 1 match; the first at place 1 of 2; 0 above it also on list 1; place 1 "
                "if they all go there\n"},
        // Still printed: a person reads it, a script asks the status.
        {.name = "Шевченко Тарас",
         .status = 1,
         .out = "list 1: not on the list\n"
                "list 2: not on the list\n"},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run({"find", c.name, "Право (Юридичний)", "Історія (Історичний)"}), c.status);
        EXPECT_EQ(out.str(), c.out);
        EXPECT_EQ(err.str(), "");
    }
}

struct FailureCase {
    // Used only to name the case when a check fails.
    const char* what;
    std::vector<std::string> words;
    const char* err;  // the whole of standard error
};

// Each case must end in status 1 with exactly one message, nothing on standard output and no
// folder of results. In the second case the first list loads and only the second fails, so the
// results may not be started before both lists are there.
TEST_F(RunCommandTest, FailuresSayWhatTheWindowWouldAndWriteNothing) {
    // An ordinary file where the last case needs a folder. Nothing can be created below it, and
    // the system's reason is that it is not a directory.
    std::ofstream(folder.path() / "blocker", std::ios::binary) << "a file";
    const std::string here = folder.path().string();
    // A percent sign stands for the test's folder, whose path is known only while the test runs.
    const FailureCase cases[] = {
        {.what = "an unknown title",
         .words = {"match", "Прав", "Історія (Історичний)"},
         .err = "No specialty \"Прав\" in the catalogue; the title that begins like it: "
                "\"Право (Юридичний)\".\n"},
        {.what = "a page that cannot be had",
         .words = {"match", "Право (Юридичний)", "/2010/p7.html"},
         .err = "Cannot load page \"http://site.test/2010/p7.html\": connection refused.\n"},
        {.what = "a missing file",
         .words = {"match", "--file1", "nosuch.txt", "Право (Юридичний)"},
         .err = "Cannot open file \"%/nosuch.txt\". No such file or directory.\n"},
        {.what = "an output folder that cannot be made",
         .words = {"match", "Право (Юридичний)", "Історія (Історичний)", "--output-dir",
                   "blocker/out"},
         .err = "Cannot create file \"%/blocker/out/Результаты поиска/Право (Юридичний) AND "
                "Історія (Історичний).txt\". Not a directory.\n"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Run(c.words), 1);
        std::string expected = c.err;
        // One percent sign at most is replaced. A message that names two paths, or has a percent
        // sign of its own, would need more than this.
        if (const std::size_t at = expected.find('%'); at != std::string::npos) {
            expected.replace(at, 1, here);
        }
        EXPECT_EQ(err.str(), expected);
        EXPECT_EQ(out.str(), "");
        // Looks at the default place for results; the last case names another folder, which its
        // blocker makes impossible.
        EXPECT_FALSE(fs::exists(folder.path() / "Результаты поиска"));
    }
}

// The first run writes good results and the second, with the same words, loses a page.
TEST_F(RunCommandTest, AFailedRunLeavesEarlierResultsAsTheyWere) {
    ASSERT_EQ(Run({"match", "Право (Юридичний)", "Історія (Історичний)"}), 0) << err.str();
    const fs::path both =
        folder.path() / "Результаты поиска" / "Право (Юридичний) AND Історія (Історичний).txt";
    const std::string before = ReadFile(both);
    // A page missing from the map is answered as a refused connection, so this makes the second
    // list fail while the catalogue and the first list still load.
    pages.pages.erase("http://site.test/2010/p1.html");
    EXPECT_EQ(Run({"match", "Право (Юридичний)", "Історія (Історичний)"}), 1);
    // The same files would have been written again, so unchanged content shows that the failure
    // came before the first file was touched.
    EXPECT_EQ(ReadFile(both), before);
}

TEST_F(RunCommandTest, AFailingCatalogueFailsTheCommand) {
    pages.pages.erase(test::kCatalogueAddress);
    EXPECT_EQ(Run({"catalogue"}), 1);
    EXPECT_EQ(err.str(),
              "Cannot load page \"http://site.test/2010/i2010i134.html\": connection refused.\n");
    EXPECT_EQ(out.str(), "");
}

// --- overlap ---

TEST_F(RunCommandTest, OverlapAsAMatrix) {
    ASSERT_EQ(Run({"overlap", "--matrix"}), 0) << err.str();
    EXPECT_EQ(out.str(),
              "index    size   total  budget  title\n"
              "    0       2     120      35  Право (Юридичний)\n"
              "    1       2      60      25  Історія (Історичний)\n"
              "\n"
              "shared (lines of the row's list found in the column's list):\n"
              "index      0      1\n"
              "    0      2      1\n"
              "    1      1      2\n");
    EXPECT_EQ(err.str(), "");
    // Each list is fetched once, however many pairs it takes part in.
    EXPECT_EQ(pages.requests,
              (std::vector<std::string>{test::kCatalogueAddress, "http://site.test/2010/p0.html",
                                        "http://site.test/2010/p1.html"}));
}

TEST_F(RunCommandTest, OverlapShowsItsProgressWhenAsked) {
    ASSERT_EQ(Run({"overlap", "--json"}, true), 0) << err.str();
    // Each step starts with a carriage return, writes over the step before it and clears the rest
    // of the line, so a shorter title leaves no remains of a longer one. The line break comes
    // once, after the last step.
    EXPECT_EQ(err.str(),
              "\r1/2 Право (Юридичний)\x1b[K"
              "\r2/2 Історія (Історичний)\x1b[K"
              "\n");
    // Progress goes to standard error, so the JSON on standard output stays readable for a script
    // even while progress is shown.
    EXPECT_TRUE(Json().isObject());
    ASSERT_EQ(Run({"overlap", "--json"}), 0) << err.str();
    EXPECT_EQ(err.str(), "");
}

// Checks the line by itself: its cutting, its cleaning, the switched-off state and the end.
TEST(ProgressLine, OneLineRewrittenInPlaceAndEndedOnce) {
    std::ostringstream err;
    {
        // At a width of 12 the text may take 11 characters, counter included. "2/50 " uses 5 of
        // them, which leaves "Біолог" from the long title. Characters are counted, not bytes,
        // though a Cyrillic letter takes two bytes. The third text comes to exactly 11 with its
        // replacement mark and is not cut.
        ProgressLine line(err, true, 12);
        line.Show(1, 50, "Право");
        line.Show(2, 50, "Біологія (Біологічний)");  // cut to 11 characters
        line.Show(3, 50, "a\x1b]0;x");               // a terminal's controls never pass
        line.End();
        // Ending twice is allowed and writes one line break; the destructor, which follows at
        // once, adds none either.
        line.End();
    }
    EXPECT_EQ(err.str(),
              "\r1/50 Право\x1b[K"
              "\r2/50 Біолог\x1b[K"
              "\r3/50 a\xEF\xBF\xBD]0;x\x1b[K"
              "\n");

    std::ostringstream silent;
    {
        // Switched off, it writes nothing, not even the line break at its end.
        ProgressLine line(silent, false, 80);
        line.Show(1, 2, "Право");
    }
    EXPECT_EQ(silent.str(), "");

    std::ostringstream ended;
    {
        // End is not called here, so the line break must come from the destructor.
        ProgressLine line(ended, true, 80);
        line.Show(1, 2, "Право");
    }  // a run that throws still leaves the cursor on a fresh line
    EXPECT_EQ(ended.str(), "\r1/2 Право\x1b[K\n");
}

// A third specialty whose page fails, and a title full of CSV's special characters.
class OverlapCommandTest : public RunCommandTest {
  protected:
    // The base constructor has run already, so this replaces its catalogue and keeps its first two
    // lists. No page is set for the third row, which is what makes it fail. The first budget is
    // now 1, less than the two lines of its list, so that counts within the budget differ from
    // counts over the whole list.
    OverlapCommandTest() {
        pages.pages[test::kCatalogueAddress] =
            test::CataloguePage({{"Право", "Юридичний", "120", "1"},
                                 {"Історія", "Історичний", "60", "25"},
                                 {"Фізика", "Фізичний", "30", "5"},
                                 {"\"Лінгва\", переклад", "Філологічний", "20", "2"}});
        // The same two people as on the first list, in the opposite order. The two lists share
        // everything, yet their first places go to different people.
        pages.pages["http://site.test/2010/p3.html"] =
            test::ListPage({{"1", "Лис Олег", "180"}, {"2", "Коваль Іван", "195"}});
    }
};

TEST_F(OverlapCommandTest, JsonLeavesTheFailedPageOut) {
    // One failed page gives status 1, although the result for the other three lists is complete.
    EXPECT_EQ(Run({"overlap", "--json"}), 1);
    EXPECT_EQ(err.str(),
              "Фізика (Фізичний): Cannot load page \"http://site.test/2010/p2.html\": "
              "connection refused.\n");
    const QJsonObject result = Json().object();
    EXPECT_EQ(result.keys(), (QStringList{"budget", "errors", "failed", "shared",
                                          "shared_in_budget", "sizes", "titles", "total"}));
    // The arrays run over the lists that loaded, so the last title is at position 2 here although
    // its catalogue index is 3. Sizes, totals, budgets and both tables use the same positions.
    EXPECT_EQ(result["titles"].toArray(), (QJsonArray{"Право (Юридичний)", "Історія (Історичний)",
                                                      "\"Лінгва\", переклад (Філологічний)"}));
    EXPECT_EQ(result["sizes"].toArray(), (QJsonArray{2, 2, 2}));
    EXPECT_EQ(result["total"].toArray(), (QJsonArray{120, 60, 20}));
    EXPECT_EQ(result["budget"].toArray(), (QJsonArray{1, 25, 2}));
    EXPECT_EQ(result["failed"].toArray(), QJsonArray{"Фізика (Фізичний)"});
    EXPECT_EQ(result["errors"].toArray()[0].toObject()["message"].toString(),
              "Cannot load page \"http://site.test/2010/p2.html\": connection refused.");
    // Rows and columns follow the titles above. The first and the last list hold the same two
    // people, hence 2, and each has only "Коваль Іван" in common with the middle one, hence 1.
    // Counted in whole lists, the table is symmetric.
    EXPECT_EQ(result["shared"].toArray(),
              (QJsonArray{QJsonArray{2, 1, 2}, QJsonArray{1, 2, 1}, QJsonArray{2, 1, 2}}));
    // Budget 1 of the first list holds only "Коваль Іван"; budget 2 of the last both lines.
    EXPECT_EQ(result["shared_in_budget"].toArray(),
              (QJsonArray{QJsonArray{1, 1, 1}, QJsonArray{1, 2, 1}, QJsonArray{2, 1, 2}}));
}

// --- find --all, on the same four specialties; the last list gets namesakes ---

class FindAllCommandTest : public OverlapCommandTest {
  protected:
    // Replaces the last list once more and keeps the catalogue and the failing page. Four lines
    // carry one name, differing in case or score, so a search finds all four while just two of
    // them count as namesakes.
    FindAllCommandTest() {
        pages.pages["http://site.test/2010/p3.html"] =
            test::ListPage({{"1", "Лис Олег", "180"},
                            {"2", "Коваль Іван", "195"},
                            {"3", "КОВАЛЬ ІВАН", "195"},
                            {"4", "Коваль Іван", "195"},
                            {"5", "Коваль Іван", "170"}});
    }
};

// Builds one expected element of "specialties". The last place is calculated from the other two
// arguments, so every row of the table also checks that it is the place less the number above.
// `namesakes` may be left out where there are none.
QJsonObject Entry(int index, const char* title, int place, int lines, int total, int budget,
                  bool within, int above, QJsonArray namesakes = {}) {
    return {{"index", index},
            {"title", QString::fromUtf8(title)},
            {"place", place},
            {"lines", lines},
            {"total", total},
            {"budget", budget},
            {"within_budget", within},
            {"above_elsewhere", above},
            {"place_if_they_leave", place - above},
            {"namesakes", namesakes}};
}

// Unlike find with two lists, --all gives an entry for each matching line, not just for the first
// one on a list.
TEST_F(FindAllCommandTest, JsonHasAnEntryPerLineHoldingTheName) {
    const char* const lingva = "\"Лінгва\", переклад (Філологічний)";
    struct Case {
        const char* name;
        int status;
        QJsonArray specialties;
    };
    // On the last list the line at place 4 has "Лис Олег" and the first "Коваль Іван" above it,
    // both also on other lists. The one in capitals is a different key and does not count, so the
    // number is 2. At place 5 it is 3. With 2 budget places, place 2 is within and place 3
    // outside. The index is the catalogue's, so the last list has 3 despite the failed one before
    // it.
    const Case cases[] = {
        {"коваль іван",
         0,
         {Entry(0, "Право (Юридичний)", 1, 2, 120, 1, true, 0),
          Entry(1, "Історія (Історичний)", 2, 2, 60, 25, true, 0),
          // Lines 2 and 4 are one key; line 3 differs in case, so it is no namesake, and the
          // same name with another score neither.
          Entry(3, lingva, 2, 5, 20, 2, true, 1, {4}), Entry(3, lingva, 3, 5, 20, 2, false, 2),
          Entry(3, lingva, 4, 5, 20, 2, false, 2, {2}), Entry(3, lingva, 5, 5, 20, 2, false, 3)}},
        {"Ткач", 0, {Entry(1, "Історія (Історичний)", 1, 2, 60, 25, true, 0)}},
        {"лис олег",
         0,
         {Entry(0, "Право (Юридичний)", 2, 2, 120, 1, false, 1),
          Entry(3, lingva, 1, 5, 20, 2, true, 0)}},
        {"Шевченко", 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The failed page does not change the status here as it does for overlap: 0 means that the
        // name was found on some list, 1 that it was on none of those that loaded.
        EXPECT_EQ(Run({"find", c.name, "--all", "--json"}), c.status);
        EXPECT_EQ(err.str(),
                  "Фізика (Фізичний): Cannot load page \"http://site.test/2010/p2.html\": "
                  "connection refused.\n");
        const QJsonObject result = Json().object();
        EXPECT_EQ(result.keys(), (QStringList{"failed", "matches", "name", "specialties"}));
        // The name is given back as it was typed, not as the lists spell it.
        EXPECT_EQ(result["name"].toString(), QString::fromUtf8(c.name));
        EXPECT_EQ(result["specialties"].toArray(), c.specialties);
        EXPECT_EQ(result["failed"].toArray(), QJsonArray{"Фізика (Фізичний)"});
        // Counts lines and not specialties: the first name has 6, of which 4 are on one list.
        EXPECT_EQ(result["matches"].toInt(), c.specialties.size());
    }
}

TEST_F(FindAllCommandTest, TextHasALinePerLineHoldingTheName) {
    // The same looseness as with two lists: capitals and a double blank do not matter.
    EXPECT_EQ(Run({"find", "ТКАЧ  ольга", "--all"}), 0);
    EXPECT_EQ(out.str(),
              "    1  Історія (Історичний): place 1 of 2; within the 25 budget places; 0 above it "
              "also on other lists; place 1 if they all go there\n"
              "    -  Фізика (Фізичний): failed\n");
    EXPECT_EQ(Run({"find", "Коваль Іван", "--all"}), 0);
    // Only this line of the longer output is looked for. It is the one that has all the parts:
    // outside the budget, two people above who are on other lists, place 4 less 2, and a namesake.
    EXPECT_NE(out.str().find("    3  \"Лінгва\", переклад (Філологічний): place 4 of 5; outside "
                             "the 2 budget places; 2 above it also on other lists; place 2 if "
                             "they all go there; namesakes at 2\n"),
              std::string::npos)
        << out.str();
    EXPECT_EQ(Run({"find", "Шевченко", "--all"}), 1);
    // A failed list is named even when the name was not found, so that the answer "on no list" is
    // not taken to cover it.
    EXPECT_EQ(out.str(), "Шевченко: on no list\n    -  Фізика (Фізичний): failed\n");
}

TEST_F(FindAllCommandTest, ShowsTheProgressOfOverlap) {
    ASSERT_EQ(Run({"find", "Ткач", "--all", "--json"}, true), 0) << err.str();
    // rfind with position 0 can match only at the very start, so this asks what the text begins
    // with. The total is 4, the failing list included.
    EXPECT_EQ(err.str().rfind("\r1/4 Право (Юридичний)\x1b[K", 0), 0u) << err.str();
    // Every list once, the failed one too, and nothing fetched twice.
    EXPECT_EQ(pages.requests.size(), 5u);
}

// Without --matrix the two directions of a pair share one line, so three loaded lists give 3
// lines. The failed list comes after the others in the upper table, with a dash for its size, and
// is in no pair. The numbers are the catalogue's, so they go 0, 1, 3.
TEST_F(OverlapCommandTest, TextHasALinePerTwoSpecialties) {
    EXPECT_EQ(Run({"overlap"}), 1);
    EXPECT_EQ(out.str(),
              "index    size   total  budget  title\n"
              "    0       2     120       1  Право (Юридичний)\n"
              "    1       2      60      25  Історія (Історичний)\n"
              "    3       2      20       2  \"Лінгва\", переклад (Філологічний)\n"
              "    2       -                  Фізика (Фізичний) (failed)\n"
              "\n"
              "shared lines of every two specialties (a_in_b: lines of a's list found in b's "
              "list):\n"
              "    a      b  a_in_b  b_in_a  titles of a and b\n"
              "    0      1       1       1  Право (Юридичний) | Історія (Історичний)\n"
              "    0      3       2       2  Право (Юридичний) | \"Лінгва\", переклад "
              "(Філологічний)\n"
              "    1      3       1       1  Історія (Історичний) | \"Лінгва\", переклад "
              "(Філологічний)\n");
}

// Each ordered pair has a row of its own, because the share and the budget count belong to the
// first list of the pair: three lists give 6 rows. `share_percent` is the shared lines over the
// first list's size, so 1 of 2 is 50.0. A title with commas or quotes is put in quotes and its own
// quotes are doubled. The failed list has no row.
TEST_F(OverlapCommandTest, CsvHasARowPerPair) {
    EXPECT_EQ(Run({"overlap", "--csv", "pairs.csv"}), 1);
    EXPECT_EQ(
        ReadFile(folder.path() / "pairs.csv"),
        "specialty,budget,size,other,other_total,other_budget,other_size,shared,"
        "share_percent,shared_in_budget\r\n"
        "Право (Юридичний),1,2,Історія (Історичний),60,25,2,1,50.0,1\r\n"
        "Право (Юридичний),1,2,\"\"\"Лінгва\"\", переклад (Філологічний)\",20,2,2,2,100.0,1\r\n"
        "Історія (Історичний),25,2,Право (Юридичний),120,1,2,1,50.0,1\r\n"
        "Історія (Історичний),25,2,\"\"\"Лінгва\"\", переклад (Філологічний)\",20,2,2,1,"
        "50.0,1\r\n"
        "\"\"\"Лінгва\"\", переклад (Філологічний)\",2,2,Право (Юридичний),120,1,2,2,100.0,2\r\n"
        "\"\"\"Лінгва\"\", переклад (Філологічний)\",2,2,Історія (Історичний),60,25,2,1,50.0,"
        "1\r\n");
}

// Two ways to fail: a file in the place of a folder, and a folder that may not be written to.
TEST_F(OverlapCommandTest, CsvThatCannotBeCreatedLeavesNothingBehind) {
    std::ofstream(folder.path() / "blocker", std::ios::binary) << "a file";
    fs::create_directory(folder.path() / "kept");
    std::ofstream(folder.path() / "kept" / "pairs.csv", std::ios::binary) << "old";
    // Without the write permission no new file can be made in the folder, though the old one can
    // still be read.
    fs::permissions(folder.path() / "kept", fs::perms::owner_read | fs::perms::owner_exec);
    const std::string here = folder.path().string();
    EXPECT_EQ(Run({"overlap", "--csv", "blocker/pairs.csv"}), 1);
    // This is the whole of standard error: the list that fails in this fixture is not mentioned,
    // only the file.
    EXPECT_EQ(err.str(),
              "Cannot create file \"" + here + "/blocker/pairs.csv\". Not a directory.\n");
    if (::geteuid() != 0) {  // the superuser writes into a read-only folder all the same
        EXPECT_EQ(Run({"overlap", "--csv", "kept/pairs.csv"}), 1);
        // Compares the beginning only and leaves the system's reason open.
        EXPECT_EQ(err.str().rfind("Cannot create file \"" + here + "/kept/pairs.csv\". ", 0), 0u)
            << err.str();
    }
    // The permission is given back before the last checks; a folder without it would not let its
    // files be deleted either.
    fs::permissions(folder.path() / "kept", fs::perms::owner_all);
    EXPECT_EQ(ReadFile(folder.path() / "kept" / "pairs.csv"), "old");
    // The old file alone is left, so no half-written or temporary file stays beside it.
    EXPECT_EQ(test::Entries(folder.path() / "kept"), std::vector<std::string>{"pairs.csv"});
}

// One specialty makes no pair. The command stops after the catalogue, without fetching the one
// list, and prints no empty table.
TEST_F(RunCommandTest, OverlapOfOneSpecialtyIsNothingToCompare) {
    pages.pages[test::kCatalogueAddress] =
        test::CataloguePage({{"Право", "Юридичний", "120", "35"}});
    EXPECT_EQ(Run({"overlap", "--json"}), 1);
    EXPECT_EQ(err.str(), "Nothing to compare: the catalogue has fewer than two specialties.\n");
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(pages.requests, std::vector<std::string>{test::kCatalogueAddress});
}

// --- pages that gave nothing ---

TEST_F(RunCommandTest, APageThatGaveNothingIsOneWarningAndChangesNoStatus) {
    // `err` is the whole of standard error, so a second warning for the same page would fail the
    // case.
    struct Case {
        const char* name;
        std::string address;  // the page made empty
        std::vector<std::string> words;
        int status;
        std::string err;
    };
    // The page loads but holds no table, which is different from a page that cannot be had. In the
    // first three cases the command goes on and keeps its status of 0. In the last the empty
    // catalogue leads to an unknown title, and that failure gives the 1, after the warning that
    // explains it.
    const std::vector<Case> cases = {
        {.name = "catalogue",
         .address = test::kCatalogueAddress,
         .words = {"catalogue"},
         .status = 0,
         .err = "warning: no catalogue entries on \"http://site.test/2010/i2010i134.html\"\n"},
        {.name = "list of a title",
         .address = "http://site.test/2010/p0.html",
         .words = {"match", "Право (Юридичний)", "Історія (Історичний)"},
         .status = 0,
         .err = "warning: no list lines on \"http://site.test/2010/p0.html\"\n"},
        {.name = "list of an address",
         .address = "http://site.test/2010/p1.html",
         .words = {"find", "Коваль Іван", "/2010/p0.html", "/2010/p1.html"},
         .status = 0,
         .err = "warning: no list lines on \"http://site.test/2010/p1.html\"\n"},
        {.name = "the warning comes before the failure",
         .address = test::kCatalogueAddress,
         .words = {"match", "Право (Юридичний)", "Історія (Історичний)"},
         .status = 1,
         .err = "warning: no catalogue entries on \"http://site.test/2010/i2010i134.html\"\n"
                "No specialty \"Право (Юридичний)\" in the catalogue (\"vrediteli catalogue\" "
                "lists its 0 titles).\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so the page is put back at the end of each round; otherwise
        // the next case would meet two empty pages.
        const std::string kept = pages.pages[c.address];
        pages.pages[c.address] = "<html><body>Сторінка без таблиці</body></html>";
        EXPECT_EQ(Run(c.words), c.status);
        EXPECT_EQ(err.str(), c.err);
        pages.pages[c.address] = kept;
    }
}

// --- what reaches a terminal ---

TEST_F(RunCommandTest, TextForATerminalHasNoControlCharacters) {
    // The titles carry an escape character and a bell, with which a page could steer the terminal
    // that shows it.
    pages.pages[test::kCatalogueAddress] = test::CataloguePage(
        {{"Пра\x1B]0;pwned\x07во", "Юр", "1", "1"}, {"Історія\x1B[2J", "Іс", "2", "2"}});
    ASSERT_EQ(Run({"catalogue"}), 0) << err.str();
    // Each control character becomes one replacement mark and the rest of its sequence stays as
    // plain text. The mark counts as one character of the column: the first title has 20 and gets
    // 2 blanks, the second 16 and gets 6.
    EXPECT_EQ(
        out.str(),
        "index   total  budget  title                 url\n"
        "    0       1       1  Пра\uFFFD]0;pwned\uFFFDво (Юр)  http://site.test/2010/p0.html\n"
        "    1       2       2  Історія\uFFFD[2J (Іс)      http://site.test/2010/p1.html\n");

    // JSON escapes them as it always did.
    ASSERT_EQ(Run({"catalogue", "--json"}), 0) << err.str();
    EXPECT_NE(out.str().find("Пра\\u001b]0;pwned\\u0007во (Юр)"), std::string::npos) << out.str();
    // Read back, the JSON gives the title with its control character unchanged, so no data is lost
    // in that form.
    EXPECT_EQ(Json().array()[1].toObject()["title"].toString(),
              QStringLiteral("Історія\x1B[2J (Іс)"));

    // A message quoting what came from outside.
    EXPECT_EQ(Run({"match", "/x\x1B[2J\xC2\x98", "/2010/p1.html"}), 1);
    EXPECT_EQ(err.str(),
              "Cannot load page \"http://site.test/x\uFFFD[2J\uFFFD\": connection refused.\n");
}

// --- lost output ---

// A stream whose every write fails, as a closed descriptor or a full disk does.
class FailingBuffer : public std::streambuf {
  protected:
    // The buffer has no room of its own, so each character comes here and is refused, which puts
    // the stream into its bad state.
    int_type overflow(int_type) override { return traits_type::eof(); }
};

// A script that reads only the status must learn that the output did not arrive, in the text form
// and in JSON alike.
TEST_F(RunCommandTest, LostOutputIsAFailure) {
    std::ofstream(folder.path() / "in1.txt", std::ios::binary) << W("1. Коваль Іван 195\r\n");
    for (const bool json : {false, true}) {
        std::vector<std::string> words = {"match", "--file1", "in1.txt", "--file2", "in1.txt"};
        if (json) {
            words.push_back("--json");
        }
        std::ostringstream parseOut, parseErr;
        // Run is not used, since it always writes to the fixture's own stream. The site root can
        // stay as parsed, because both lists are files.
        const Invocation invocation = ParseCommandLine(Arguments(words), parseOut, parseErr);
        FailingBuffer failing;
        std::ostream lost(&failing);
        std::ostringstream errors;
        EXPECT_EQ(RunCommand(invocation, lost, errors, pages.Source()), kExitFailure) << json;
        EXPECT_EQ(errors.str(), "Stream write error.\n");
    }
}

// The same rule for what the parser prints itself: help and version normally end with 0, but not
// when they cannot be written.
TEST(ParseCommandLine, HelpOrVersionThatCannotBeWrittenIsAFailure) {
    for (const char* word : {"--help", "--version"}) {
        FailingBuffer failing;
        std::ostream lost(&failing);
        std::ostringstream err;
        const Invocation invocation = ParseCommandLine(Arguments({word}), lost, err);
        EXPECT_EQ(invocation.kind, Invocation::Kind::Done) << word;
        EXPECT_EQ(invocation.status, kExitFailure) << word;
        EXPECT_EQ(err.str(), "Stream write error.\n") << word;
    }
}

// --- paths as the shell gave them ---

TEST(ArgumentBytes, PathsKeepTheirBytesAndTextGetsReplacements) {
    // An argument may be any bytes, and the two uses of it differ: as a path it must come back
    // byte for byte, or the file would not be found, while as text it must be something that can
    // be shown.
    struct BytesCase {
        const char* bytes;  // as in argv
        const char* text;   // ArgumentText
    };
    // Bytes that do not form UTF-8 give one replacement mark each. The five bytes of the third row
    // give five marks. The fourth row has a complete character of four bytes, which is kept, and
    // then the first two bytes of an unfinished one, which give two marks.
    const BytesCase cases[] = {
        {.bytes = "in1.txt", .text = "in1.txt"},
        {.bytes = "Весна.txt", .text = "Весна.txt"},
        {.bytes = "\xC2\xE5\xF1\xED\xE0.txt", .text = "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD.txt"},
        {.bytes = "a\xF0\x9F\x98\x80\xE2\x82", .text = "a\U0001F600\uFFFD\uFFFD"},
        {.bytes = "\xED\xA0\x80", .text = "\uFFFD\uFFFD\uFFFD"},  // an encoded surrogate
    };
    for (const BytesCase& c : cases) {
        const char* argv[] = {"vrediteli", c.bytes};
        const QStringList arguments = ArgumentsFromArgv(2, argv);
        ASSERT_EQ(arguments.size(), 2);
        EXPECT_EQ(arguments[0], QStringLiteral("vrediteli"));
        // Compared with a path made directly from the original bytes, also in the rows whose text
        // has lost them.
        EXPECT_EQ(ArgumentPath(arguments[1]), fs::path(c.bytes)) << c.bytes;
        EXPECT_EQ(ArgumentText(arguments[1]), c.text) << c.bytes;
    }
}

// A path that cannot be turned into bytes must stop the command, not be shortened or changed into
// the name of some other folder.
TEST_F(RunCommandTest, AnUnnameablePathIsNeverAnotherFolder) {
    std::ofstream(folder.path() / "in1.txt", std::ios::binary) << W("1. Коваль Іван 195\r\n");
    std::ostringstream parseOut, parseErr;
    Invocation invocation = ParseCommandLine(
        Arguments({"match", "--file1", "in1.txt", "--file2", "in1.txt"}), parseOut, parseErr);
    // Half of a surrogate pair stands for no character and has no form in UTF-8. The parser
    // refuses such a value, as the next test shows, so it is put into the invocation directly to
    // reach the check in RunCommand.
    invocation.outputDir = QStringLiteral("out") + QChar(0xD800);  // set past the parser
    EXPECT_EQ(RunCommand(invocation, out, err, pages.Source()), kExitFailure);
    EXPECT_EQ(err.str(), "\"out\uFFFD\" is no path a file can have.\n");
    // The input file is still alone in the folder: neither "out" nor a folder with a replaced
    // character was made.
    EXPECT_EQ(test::Entries(folder.path()), std::vector<std::string>{"in1.txt"});
}

// The same kind of path given as an option is stopped by the parser, with the status of a usage
// error and not of a failed run.
TEST(ParseCommandLine, APathNoFileCanHaveIsAUsageError) {
    for (const char* option : {"--file1", "--output-dir", "--csv"}) {
        // The command has to be one that takes the option: --csv belongs to overlap, the other two
        // to match.
        QStringList arguments = {
            QStringLiteral("vrediteli"),
            QString::fromLatin1(option) == QStringLiteral("--csv") ? QStringLiteral("overlap")
                                                                   : QStringLiteral("match"),
            QString::fromLatin1(option), QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b")};
        if (arguments[1] == QStringLiteral("match")) {
            // Gives match two lists, so that a lack of them is not what it complains about. With
            // --file1 they make one list too many, and the complaint about the path is still the
            // one expected.
            arguments << QStringLiteral("x") << QStringLiteral("y");
        }
        std::ostringstream out, err;
        const Invocation invocation = ParseCommandLine(arguments, out, err);
        EXPECT_EQ(invocation.kind, Invocation::Kind::Done) << option;
        EXPECT_EQ(invocation.status, kExitUsage) << option;
        // The message names the option and shows the lone surrogate as a question mark, where the
        // message of RunCommand above has the replacement mark.
        EXPECT_NE(err.str().find(std::string(option) + " \"a?b\" is no path a file can have"),
                  std::string::npos)
            << err.str();
    }
}

}  // namespace
}  // namespace vr
