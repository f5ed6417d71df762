// The real program started as a scheduled job would start it: no display, no window toolkit
// settings, a site on the network.

#include <gtest/gtest.h>
#include <pty.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/ScriptedServer.h"
#include "support/SitePages.h"
#include "support/Subprocess.h"
#include "support/TempFolder.h"
#include "support/TlsTestKit.h"
#include "text/Cp1251.h"

namespace vr {
namespace {

namespace fs = std::filesystem;
using test::Answer;
using test::ProcessResult;
using test::Reply;
using test::ScriptedServer;
using test::Send;

// Starts the built program as a child process and checks its exit status, both output streams and
// the files it leaves. Program runs it with pipes or a deliberately broken standard output, and
// ProgramOnATerminal runs it with standard error on a pseudo-terminal; both drop these display
// variables and the proxy variables from the child's environment. A scripted server hands out its
// replies in the order given, so a test must list them in the order the program asks: the
// catalogue first, then the list pages.
const std::vector<std::string> kNoDisplay = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM",
                                             "XAUTHORITY"};

// The folder becomes the child's working directory, so relative names such as "in1.txt" and the
// result files belong to the test's own folder. The run is limited to 60 seconds.
ProcessResult Program(const std::vector<std::string>& words, const fs::path& folder,
                      test::StandardOutput output = test::StandardOutput::Collected) {
    std::vector<std::string> arguments = {VR_PROGRAM};
    arguments.insert(arguments.end(), words.begin(), words.end());
    // Nor a proxy of this machine: the runs reach the test's servers directly.
    std::vector<std::string> unset = kNoDisplay;
    // begin() and end() come from two separate calls, so Names() has to give the same container
    // both times.
    unset.insert(unset.end(), test::NoProxyEnvironment::Names().begin(),
                 test::NoProxyEnvironment::Names().end());
    return test::RunProcess(arguments, folder, unset, std::chrono::seconds(60), output);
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
    // One reply is enough: listing the catalogue does not load the list pages.
    ScriptedServer server({Page(Catalogue())});
    const ProcessResult result =
        Program({"--site-root", server.Root(), "catalogue", "--json"}, folder.path());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    const QJsonArray entries =
        QJsonDocument::fromJson(QByteArray::fromStdString(result.out)).array();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].toObject()["title"].toString(), QStringLiteral("Право (Юридичний)"));
    // The address is built on the server's root, which is known only once the server has started.
    EXPECT_EQ(entries[0].toObject()["url"].toString(),
              QString::fromStdString(server.Root() + "/2010/p0.html"));
}

TEST(Program, MatchOfTitlesWithoutADisplay) {
    test::TempFolder folder;
    // Titles are looked up in the catalogue, so the run asks for the catalogue, then list 1, then
    // list 2. The count of requests at the end of the test confirms that there is nothing more.
    ScriptedServer server(
        {Page(Catalogue()), Page(test::ListPage({{"1", "Коваль Іван", "195"}})),
         Page(test::ListPage({{"1", "Ткач Ольга", "201"}, {"2", "Коваль Іван", "195"}}))});
    const ProcessResult result = Program(
        {"match", "Право (Юридичний)", "Історія (Історичний)", "--site-root", server.Root()},
        folder.path());
    ASSERT_EQ(result.status, 0) << result.err;
    const fs::path results = folder.path() / "Результаты поиска";
    // Коваль is on both lists, list 1 has nobody else and Ткач is only on list 2, hence 1, 0 and
    // 1. Коваль is first on list 1 and second on list 2, within the budgets of 35 and 25, so each
    // budget line counts one shared applicant.
    EXPECT_EQ(result.out,
              "in both lists:        1  " +
                  (results / "Право (Юридичний) AND Історія (Історичний).txt").string() +
                  "\nonly in list 1:       0  " +
                  (results / "Право (Юридичний) --- Історія (Історичний).txt").string() +
                  "\nonly in list 2:       1  " +
                  (results / "Історія (Історичний) --- Право (Юридичний).txt").string() +
                  "\nbudget of list 1: 35 places, 1 of them held by applicants also on list 2"
                  "\nbudget of list 2: 25 places, 1 of them held by applicants also on list 1\n");
    // The expected names stand in byte order: "І" before "П", and "-" before "A". The file for
    // list 1 alone is made even though it has no lines.
    EXPECT_EQ(test::Entries(results),
              (std::vector<std::string>{"Історія (Історичний) --- Право (Юридичний).txt",
                                        "Право (Юридичний) --- Історія (Історичний).txt",
                                        "Право (Юридичний) AND Історія (Історичний).txt"}));
    ASSERT_EQ(server.Requests().size(), 3u);
}

TEST(Program, OverlapGoesOnPastAFailingPage) {
    test::TempFolder folder;
    std::vector<Reply> replies = {
        Page(test::CataloguePage({{"Право", "Юридичний", "120", "35"},
                                  {"Фізика", "Фізичний", "30", "5"},
                                  {"Історія", "Історичний", "60", "25"}})),
        Page(test::ListPage({{"1", "Коваль Іван", "195"}, {"2", "Лис Олег", "180"}}))};
    // Every attempt at the second page is answered 404.
    for (int attempt = 0; attempt < 5; ++attempt) {
        replies.push_back({Send(Answer("404 Not Found", "missing"))});
    }
    // The third page gets this reply only if the second used up exactly the five 404 answers. A
    // sixth attempt would take this page instead, and fewer attempts would leave a 404 for the
    // third list.
    replies.push_back(Page(test::ListPage({{"1", "Коваль Іван", "195"}})));
    ScriptedServer server(replies);
    const ProcessResult result = Program(
        {"overlap", "--json", "--csv", "pairs.csv", "--site-root", server.Root()}, folder.path());
    // One lost page makes the status 1, yet the results for the other lists are still complete.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "Фізика (Фізичний): Cannot load page \"" + server.Root() +
                              "/2010/p1.html\": the server answered 404 Not Found.\n");
    const QJsonObject map = QJsonDocument::fromJson(QByteArray::fromStdString(result.out)).object();
    // The failed list is left out altogether, so titles, sizes and shared have two entries each
    // and use the same index.
    EXPECT_EQ(map["titles"].toArray(), (QJsonArray{"Право (Юридичний)", "Історія (Історичний)"}));
    EXPECT_EQ(map["failed"].toArray(), QJsonArray{"Фізика (Фізичний)"});
    EXPECT_EQ(map["sizes"].toArray(), (QJsonArray{2, 1}));
    // Row and column are list indexes. The diagonal holds each list's own size, 2 and 1, and the
    // other cells the single shared applicant, Коваль.
    EXPECT_EQ(map["shared"].toArray(), (QJsonArray{QJsonArray{2, 1}, QJsonArray{1, 1}}));
    EXPECT_EQ(test::Entries(folder.path()), std::vector<std::string>{"pairs.csv"});
}

TEST(Program, ExitStatuses) {
    test::TempFolder folder;
    ScriptedServer closed({});
    const std::string unused = closed.Root();
    // Opening the stream is enough to create the file, so this is an existing list without lines.
    std::ofstream(folder.path() / "in1.txt", std::ios::binary) << "";
    std::ofstream(folder.path() / "in2.txt", std::ios::binary) << "Коваль Іван 195\n";
    struct StatusCase {
        std::vector<std::string> words;
        int status;
        const char* err;  // a piece of standard error
    };
    // Status 0 is success, 1 a failed load or a name not found, 2 misuse. Matching two empty lists
    // is a success. For find a hit in either list is enough: Коваль is only in in2.txt.
    const StatusCase cases[] = {
        {.words = {"match", "--file1", "in1.txt", "--file2", "in1.txt"}, .status = 0, .err = ""},
        {.words = {"match", "--file1", "missing.txt", "--file2", "in1.txt"},
         .status = 1,
         .err = "Cannot open file \""},
        {.words = {"match", "--file1", "in1.txt"}, .status = 2, .err = "match needs two lists"},
        {.words = {"nonsense"}, .status = 2, .err = "unknown command"},
        {.words = {"find", "Коваль Іван", "--file1", "in1.txt", "--file2", "in2.txt"},
         .status = 0,
         .err = ""},
        {.words = {"find", "Ткач Ольга", "--file1", "in1.txt", "--file2", "in2.txt"},
         .status = 1,
         .err = ""},
        {.words = {"--site-root", "http://127.0.0.1:1", "catalogue"},
         .status = 1,
         .err = "Cannot load page \"http://127.0.0.1:1/2010/i2010i134.html\": "},
    };
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.words.front());
        const ProcessResult result = Program(c.words, folder.path());
        EXPECT_EQ(result.status, c.status) << result.err;
        // An empty piece is found at position 0 of any text, so those cases check the status
        // alone.
        EXPECT_NE(result.err.find(c.err), std::string::npos) << result.err;
    }
}

// The window remembers the site; the command line reads it and never writes settings, not
// even after a failed run or with a root of its own.
TEST(Program, TheCommandLineReadsTheRememberedSiteAndNeverWritesSettings) {
    test::TempFolder folder;
    const char* const kept = std::getenv("XDG_CONFIG_HOME");
    // The value is copied because setenv may invalidate the pointer getenv gave. Afterwards kept
    // serves only to tell whether the variable was set.
    const std::string before = kept != nullptr ? kept : "";
    // Changed in the test process itself, since the child inherits its environment from here.
    setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
    // Two replies for four runs: the failing run goes to the closed port, and the misused one
    // stops at its options before loading anything.
    ScriptedServer server({Page(Catalogue()), Page(Catalogue())});
    const std::string refused = "http://127.0.0.1:" + std::to_string(test::ClosedPort());
    const fs::path ini = folder.path() / "config" / "vrediteli" / "vrediteli.ini";

    // No settings file: a run with a root of its own makes none.
    const ProcessResult alone = Program({"--site-root", server.Root(), "catalogue"}, folder.path());
    // Has to be read now, because the next step creates this very folder.
    const bool madeNone = !fs::exists(folder.path() / "config");

    fs::create_directories(ini.parent_path());
    const std::string settings =
        "[General]\nsiteRoot=" + server.Root() + "\ncaFile=\nproxyMode=environment\nproxyUrl=\n";
    std::ofstream(ini, std::ios::binary) << settings;
    const ProcessResult remembered = Program({"catalogue", "--json"}, folder.path());
    const ProcessResult failed = Program({"--site-root", refused, "catalogue"}, folder.path());
    const ProcessResult misused = Program({"catalogue", "--no-such-option"}, folder.path());
    // Restored before the first check, so a failing check cannot leave later tests with the
    // temporary folder. A variable that was not set is removed again, as an empty value is not the
    // same thing.
    if (kept != nullptr) {
        setenv("XDG_CONFIG_HOME", before.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
    EXPECT_EQ(alone.status, 0) << alone.err;
    EXPECT_TRUE(madeNone);
    EXPECT_EQ(remembered.status, 0) << remembered.err;
    EXPECT_NE(remembered.out.find(server.Root() + "/2010/p0.html"), std::string::npos);
    EXPECT_EQ(failed.status, 1);
    EXPECT_EQ(failed.err,
              "Cannot load page \"" + refused + "/2010/i2010i134.html\": connection refused.\n");
    EXPECT_EQ(misused.status, 2);
    // Compared byte for byte, so rewriting the file with the same settings in another order or
    // layout would also be noticed.
    EXPECT_EQ(test::ReadFile(ini), settings);
    // Nor is a lock file or a temporary copy left beside it.
    EXPECT_EQ(test::Entries(ini.parent_path()), std::vector<std::string>{"vrediteli.ini"});
}

TEST(Program, AnHttpsSiteWithAnAuthorityOfItsOwn) {
    test::TempFolder folder;
    const test::TestCertificates certificates = test::MakeTestCertificates(folder.path());
    // No scripted replies, only a standing one for whatever request arrives, so the test does not
    // depend on how many requests reach the server through the TLS front.
    ScriptedServer server({}, Page(Catalogue()));
    test::TlsFront front(server.Port(), certificates.valid, certificates.key);
    // The authority that issued the test certificate is known only through --ca-file. The next run
    // differs just in leaving it out, and fails on the same certificate.
    const ProcessResult trusted = Program({"--site-root", front.Root(), "--ca-file",
                                           certificates.authority.string(), "catalogue", "--json"},
                                          folder.path());
    const ProcessResult untrusted =
        Program({"catalogue", "--site-root", front.Root()}, folder.path());
    const ProcessResult missing = Program(
        {"catalogue", "--site-root", front.Root(), "--ca-file", "missing.pem"}, folder.path());
    EXPECT_EQ(trusted.status, 0) << trusted.err;
    EXPECT_NE(trusted.out.find("\"url\": \"" + front.Root() + "/2010/p0.html\""), std::string::npos)
        << trusted.out;
    EXPECT_EQ(untrusted.status, 1);
    EXPECT_EQ(untrusted.err, "Cannot load page \"" + front.Root() +
                                 "/2010/i2010i134.html\": the site's certificate was issued by "
                                 "an unknown authority.\n");
    EXPECT_EQ(missing.status, 1);
    // The relative name is reported as a full path in the child's working folder. The whole text
    // is compared, so no complaint about the page may follow it.
    EXPECT_EQ(missing.err, "Cannot open file \"" + (folder.path() / "missing.pem").string() +
                               "\". No such file or directory.\n");
}

TEST(Program, AListPageOfNoLinesNamesAnEncodingNobodyAskedFor) {
    test::TempFolder folder;
    std::ofstream(folder.path() / "in1.txt", std::ios::binary)
        << Utf8ToCp1251("1. Коваль Іван 195\r\n");
    // The length is given because the body contains zero bytes; without it the string would end
    // before the first of them.
    ScriptedServer server({{Send(Answer("200 OK", std::string("\x1f\x8b\x08\x00\x00\x00", 6),
                                        {"Content-Encoding: gzip"}))}});
    const std::string address = server.Root() + "/2010/p0.html";
    const ProcessResult result =
        Program({"match", "--file1", "in1.txt", address, "--json"}, folder.path());
    // A page without list lines is worth a warning but is not a failure, so the match goes on with
    // an empty list.
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "warning: no list lines on \"" + address +
                              "\" (the answer carried Content-Encoding: gzip, which the program "
                              "does not ask for)\n");
    // The line from the file has nothing to match on the empty side, so it counts as only in list
    // 1.
    EXPECT_NE(result.out.find("\"only1\": 1"), std::string::npos) << result.out;
}

TEST(Program, LostOutputIsExitOneAndSaysSo) {
    using test::StandardOutput;
    test::TempFolder folder;
    std::ofstream(folder.path() / "in1.txt", std::ios::binary)
        << Utf8ToCp1251("1. Коваль Іван 195\r\n");
    // The file is matched against itself, so its one line lands in the file for both lists.
    const std::vector<std::string> match = {"match",   "--file1", "in1.txt",
                                            "--file2", "in1.txt", "--json"};
    struct LostCase {
        std::vector<std::string> words;
        StandardOutput output;
        int status;
        const char* err;
    };
    // The first case is the control, with a working standard output. The others lose it in
    // different ways and must all end with the same message and status 1; help and version texts
    // are held to this too.
    const LostCase cases[] = {
        {.words = match, .output = StandardOutput::Collected, .status = 0, .err = ""},
        {.words = match,
         .output = StandardOutput::Closed,
         .status = 1,
         .err = "Stream write error.\n"},
        {.words = match,
         .output = StandardOutput::DevFull,
         .status = 1,
         .err = "Stream write error.\n"},
        {.words = match,
         .output = StandardOutput::ReaderGone,
         .status = 1,
         .err = "Stream write error.\n"},
        {.words = {"--help"},
         .output = StandardOutput::DevFull,
         .status = 1,
         .err = "Stream write error.\n"},
        {.words = {"--version"},
         .output = StandardOutput::ReaderGone,
         .status = 1,
         .err = "Stream write error.\n"},
    };
    // The list's title is its whole file name, and the result file adds its own ".txt", hence the
    // doubled ending.
    const fs::path both = folder.path() / "Результаты поиска" / "in1.txt AND in1.txt.txt";
    const std::string bothBytes = Utf8ToCp1251(
        " #   in1  in2     Нехороший человек:\r\n1    1    1    195    Коваль Іван \r\n");
    for (const LostCase& c : cases) {
        SCOPED_TRACE(c.words.front() + " output " + std::to_string(static_cast<int>(c.output)));
        // Each case has to write the result file itself; one left over from the case before would
        // satisfy the check below.
        fs::remove_all(folder.path() / "Результаты поиска");
        const ProcessResult result = Program(c.words, folder.path(), c.output);
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_EQ(result.err, c.err);
        // The help and version runs write no result files, so there is nothing to compare for
        // them.
        if (c.words == match) {
            // The result files hold their lines and nothing meant for standard output.
            EXPECT_EQ(test::ReadFile(both), bothBytes);
        }
    }
}

// Runs the program with standard error on a pseudo-terminal of 80 columns, standard output on
// a pipe; returns what each received (the terminal's text with its "\r\n" line ends).
ProcessResult ProgramOnATerminal(const std::vector<std::string>& words, const fs::path& folder) {
    // The first descriptor is the side the test reads; the second is what the child gets as
    // standard error.
    int terminal = -1, errSide = -1;
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    if (openpty(&terminal, &errSide, nullptr, nullptr, &size) != 0) {
        throw std::runtime_error("openpty failed");
    }
    int outPipe[2];
    // Close-on-exec keeps both pipe ends out of the started program. The copy made by dup2 as
    // descriptor 1 does not carry the flag and stays open.
    if (pipe2(outPipe, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    // The option comes first, so the caller's first word must be the site's root.
    std::vector<std::string> arguments = {VR_PROGRAM, "--site-root"};
    arguments.insert(arguments.end(), words.begin(), words.end());
    std::vector<char*> argv;
    for (std::string& a : arguments) {
        // These pointers lead into the strings of arguments, which must not be changed or
        // destroyed before the child has been started.
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    // The environment as Program leaves it: no display, no proxy of this machine.
    std::vector<std::string> unset = kNoDisplay;
    unset.insert(unset.end(), test::NoProxyEnvironment::Names().begin(),
                 test::NoProxyEnvironment::Names().end());
    std::vector<char*> envp;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry(*e);
        // The "=" is part of the comparison, so "DISPLAY" drops "DISPLAY=:0" but not a variable
        // whose name merely begins the same way.
        if (std::none_of(unset.begin(), unset.end(), [&entry](const std::string& name) {
                return entry.starts_with(name + "=");
            })) {
            envp.push_back(*e);
        }
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errSide, 2);
    // The child must not hold the test's side of the terminal open as well.
    posix_spawn_file_actions_addclose(&actions, terminal);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copies must go before reading starts: while a writing end is open here, the
    // pipe does not report its end and the terminal does not give EIO, so the loop would run to
    // its deadline.
    close(outPipe[1]);
    close(errSide);
    ProcessResult result;
    if (spawned == 0) {
        // Once the child has gone, reading the terminal's side gives EIO: the end.
        pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {terminal, POLLIN, 0}};
        std::string* sinks[2] = {&result.out, &result.err};
        // Both streams are read in one loop, so the child cannot block on one full buffer while
        // the test waits on the other.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        int open = 2;
        while (open > 0 && std::chrono::steady_clock::now() < deadline) {
            // Waits at most 200 ms at a time, so the deadline is looked at even when the child is
            // silent. An interrupted poll also just goes round again.
            if (poll(fds, 2, 200) <= 0) {
                continue;
            }
            for (int i = 0; i < 2; ++i) {
                if (fds[i].fd >= 0 && (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                    char buffer[4096];
                    const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
                    if (got > 0) {
                        sinks[i]->append(buffer, static_cast<std::size_t>(got));
                    } else {
                        // Zero from the pipe and an error from the terminal both count as the end
                        // of that stream. poll ignores a negative descriptor, so the finished one
                        // no longer wakes the loop.
                        fds[i].fd = -1;
                        --open;
                    }
                }
            }
        }
        // A stream still open here means the time ran out. The child is killed so that waitpid
        // below cannot wait for ever.
        if (open > 0) {
            kill(pid, SIGKILL);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        // A child ended by a signal has no exit status and is reported as -1, which cannot be
        // taken for a real one.
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    close(outPipe[0]);
    close(terminal);
    // Thrown only after the descriptors are closed, so a failed start does not leave them open.
    if (spawned != 0) {
        throw std::runtime_error("cannot start " + arguments.front());
    }
    return result;
}

TEST(Program, OverlapShowsProgressOnATerminalOnly) {
    test::TempFolder folder;
    // Replies are used up as they are sent, so each of the three runs gets a server with a fresh
    // set.
    const auto site = [] {
        return std::vector<Reply>{Page(Catalogue()),
                                  Page(test::ListPage({{"1", "Коваль Іван", "195"}})),
                                  Page(test::ListPage({{"1", "Коваль Іван", "195"}}))};
    };
    {
        ScriptedServer server(site());
        const ProcessResult result = ProgramOnATerminal({server.Root(), "overlap"}, folder.path());
        EXPECT_EQ(result.status, 0) << result.err;
        // The terminal turns the final line feed into "\r\n".
        EXPECT_EQ(result.err, "\r1/2 Право (Юридичний)\x1b[K\r2/2 Історія (Історичний)\x1b[K\r\n");
        EXPECT_NE(result.out.find("    0      1       1       1  Право (Юридичний) | Історія "
                                  "(Історичний)\n"),
                  std::string::npos)
            << result.out;
    }
    {
        ScriptedServer server(site());
        // The same terminal as before, so the silence here is due to --quiet alone.
        const ProcessResult result =
            ProgramOnATerminal({server.Root(), "overlap", "--quiet"}, folder.path());
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
    }
    {
        ScriptedServer server(site());
        const ProcessResult result =
            Program({"--site-root", server.Root(), "overlap"}, folder.path());
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");  // a pipe, as a scheduled job's log
    }
}

TEST(Program, OverlapIntoAPipeWithoutReaderStillWritesItsCsv) {
    test::TempFolder folder;
    ScriptedServer server({Page(Catalogue()), Page(test::ListPage({{"1", "Коваль Іван", "195"}})),
                           Page(test::ListPage({{"1", "Коваль Іван", "195"}}))});
    // Standard output has no reader, but the CSV is a file of its own and must still be complete.
    const ProcessResult result =
        Program({"overlap", "--json", "--csv", "o.csv", "--site-root", server.Root()},
                folder.path(), test::StandardOutput::ReaderGone);
    EXPECT_EQ(result.status, 1);  // not killed by SIGPIPE
    EXPECT_EQ(result.err, "Stream write error.\n");
    // Each pair appears twice, once from each list's side, so two lists give two rows. One shared
    // applicant out of one is 100.0 percent, and he is within the budget on both.
    EXPECT_EQ(test::ReadFile(folder.path() / "o.csv"),
              "specialty,budget,size,other,other_total,other_budget,other_size,shared,"
              "share_percent,shared_in_budget\r\n"
              "Право (Юридичний),35,1,Історія (Історичний),60,25,1,1,100.0,1\r\n"
              "Історія (Історичний),25,1,Право (Юридичний),120,35,1,1,100.0,1\r\n");
}

TEST(Program, EightBitPathsAreTakenAsTheShellGaveThem) {
    test::TempFolder folder;
    // These bytes are not valid UTF-8, so a path that went through a UTF-8 decoder on its way
    // would no longer name the same file.
    const std::string list = "\xC2\xE5\xF1\xED\xE0.txt";  // "Весна.txt" in Windows-1251
    const std::string output = "\xCF\xE0\xEF\xEA\xE0";    // "Папка" in Windows-1251
    std::ofstream(folder.path() / list, std::ios::binary) << Utf8ToCp1251("1. Коваль Іван 195\r\n");
    std::ofstream(folder.path() / "in2.txt", std::ios::binary)
        << Utf8ToCp1251("1. Коваль Іван 195\r\n2. Ткач Ольга 190\r\n");
    const ProcessResult result =
        Program({"match", "--file1", list, "--file2", "in2.txt", "--output-dir", output, "--json"},
                folder.path());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // Into exactly that folder, and the file's name read in the program's code page.
    EXPECT_EQ(test::Entries(folder.path()), (std::vector<std::string>{"in2.txt", list, output}));
    // The names of the result files are in UTF-8 even though the list's own name on disk is not:
    // its title was converted first, and only the folder keeps the raw bytes.
    EXPECT_EQ(test::Entries(folder.path() / output / "Результаты поиска"),
              (std::vector<std::string>{"in2.txt --- Весна.txt.txt", "Весна.txt --- in2.txt.txt",
                                        "Весна.txt AND in2.txt.txt"}));
    const QJsonObject figures =
        QJsonDocument::fromJson(QByteArray::fromStdString(result.out)).object();
    // Коваль is in both files and Ткач only in the second, which shows that the oddly named file
    // was really read.
    EXPECT_EQ(figures["both"].toInt(), 1);
    EXPECT_EQ(figures["only2"].toInt(), 1);
}

}  // namespace
}  // namespace vr
