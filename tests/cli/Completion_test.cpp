// The shell completions of dist/completions, loaded into the shells themselves.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/Subprocess.h"
#include "support/TempFolder.h"

namespace vr {
namespace {

namespace fs = std::filesystem;

// tests/data is named whether it exists or not: its grandparent is the source tree.
const fs::path kCompletions =
    fs::path(VR_TEST_DATA_DIR).parent_path().parent_path() / "dist" / "completions";

// Runs `script` with /bin/sh in `folder`; status 77 means the shell it needs is not installed.
test::ProcessResult Shell(const std::string& script, const fs::path& folder) {
    // The folder becomes the working directory, so relative names in a script, such as the prefix
    // of a file to complete, resolve there. A run is given 30 seconds.
    return test::RunProcess({"/bin/sh", "-c", script}, folder, {}, std::chrono::seconds(30));
}

// Makes one sh argument of a word: nothing inside single quotes is expanded, and an empty word
// becomes '' and still counts as an argument. The word itself must hold no single quote, which
// would end the quoting early.
std::string Quoted(const std::string& word) {
    return "'" + word + "'";
}

struct BashCase {
    std::vector<std::string> words;  // the last is the word being completed
    // Each reply ends in a newline, in the order the completion gives them; an empty string means
    // that nothing may be offered.
    const char* replies;             // one a line
};

TEST(Completion, BashLoadsAndCompletesCommandsOptionsAndFiles) {
    test::TempFolder folder;
    // The one file in the folder, there for the --file1 case: "in" can complete to in1.txt only
    // because the shell runs here.
    std::ofstream(folder.path() / "in1.txt") << "";
    const BashCase cases[] = {
        {.words = {"vrediteli", "ov"}, .replies = "overlap\n"},
        {.words = {"vrediteli", ""},
         .replies = "catalogue\nmatch\nfind\noverlap\nhistory\nchanges\n"},
        {.words = {"vrediteli", "--site-root", "http://h:1", "m"}, .replies = "match\n"},
        {.words = {"vrediteli", "--no"}, .replies = "--no-proxy\n"},
        {.words = {"vrediteli", "--lang", ""}, .replies = "ru\nuk\nen\n"},
        {.words = {"vrediteli", "--lang", "uk", "ov"}, .replies = "overlap\n"},
        {.words = {"vrediteli", "overlap", "--m"}, .replies = "--matrix\n"},
        {.words = {"vrediteli", "catalogue", "--m"}, .replies = ""},
        {.words = {"vrediteli", "find", "--q"}, .replies = "--quiet\n"},
        {.words = {"vrediteli", "find", "Коваль", "--a"}, .replies = "--all\n"},
        {.words = {"vrediteli", "match", "--a"}, .replies = ""},
        {.words = {"vrediteli", "changes", "--f"}, .replies = "--from\n"},
        {.words = {"vrediteli", "history", "--no-h"}, .replies = "--no-history\n"},
        {.words = {"vrediteli", "match", "--file1", "in"}, .replies = "in1.txt\n"},
        {.words = {"vrediteli", "--proxy", "http://p:1", "match", "--output-dir", "x", "--j"},
         .replies = "--json\n"},
    };
    for (const BashCase& c : cases) {
        std::string words;
        // Every word brings its own leading space, so the list can follow the quoted script path
        // directly.
        for (const std::string& word : c.words) {
            words += " " + Quoted(word);
        }
        SCOPED_TRACE(words);
        // The path after the -c text becomes $0, which bash sources, and the words become $1
        // onwards. They fill COMP_WORDS from index 0, so for "vrediteli ov" $# is 2 and COMP_CWORD
        // is 1, the index of "ov". Calling _vrediteli by hand then stands in for pressing Tab.
        // Status 3 means the file did not load, 4 that it registered no completion for the
        // command.
        const std::string script =
            "command -v bash >/dev/null || exit 77\n"
            "exec bash --norc --noprofile -c '. \"$0\" || exit 3\n"
            "complete -p vrediteli >/dev/null || exit 4\n"
            "COMP_WORDS=(\"${@}\"); COMP_CWORD=$(($# - 1))\n"
            "_vrediteli\n"
            "for reply in \"${COMPREPLY[@]}\"; do echo \"$reply\"; done' " +
            Quoted((kCompletions / "vrediteli.bash").string()) + words;
        const test::ProcessResult result = Shell(script, folder.path());
        // A missing bash fails the test and ends it at once, while a missing zsh or fish below
        // only skips its cases.
        ASSERT_NE(result.status, 77) << "bash is not installed";
        EXPECT_EQ(result.status, 0) << result.err;
        // The script's status is that of the closing loop, so an error printed inside _vrediteli
        // may show only here.
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, c.replies);
    }
}

TEST(Completion, ZshAndFishReadTheirs) {
    test::TempFolder folder;
    // With -n a shell parses the file without running it, so silence is the pass. The other fish
    // cases source the file, passed as $argv[1], and complete -C prints each candidate, a tab and
    // its description.
    const struct {
        const char* shell;
        std::string script;
        const char* out;
    } cases[] = {
        {.shell = "zsh",
         .script = "zsh -n " + Quoted((kCompletions / "_vrediteli").string()),
         .out = ""},
        {.shell = "fish",
         .script = "fish -n " + Quoted((kCompletions / "vrediteli.fish").string()),
         .out = ""},
        {.shell = "fish",
         .script = "fish --no-config -c 'source $argv[1]; complete -C \"vrediteli overlap --m\"' " +
                   Quoted((kCompletions / "vrediteli.fish").string()),
         .out = "--matrix\tThe counts as a matrix\n"},
        {.shell = "fish",
         .script = "fish --no-config -c 'source $argv[1]; complete -C \"vrediteli find x --al\"' " +
                   Quoted((kCompletions / "vrediteli.fish").string()),
         .out = "--all\tEvery list of the catalogue\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const test::ProcessResult result =
            Shell(std::string("command -v ") + c.shell + " >/dev/null || exit 77\n" + c.script,
                  folder.path());
        // Only this case is passed over; the loop goes on to the shells that are installed.
        if (result.status == 77) {
            std::cout << c.shell << " is not installed: not checked\n";
            continue;
        }
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(result.out, c.out);
    }
}

}  // namespace
}  // namespace vr
