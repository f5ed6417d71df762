/*
 * Runs Session::ListsFromFiles over the four combinations of present and missing files. Each case
 * gets its own folder, session and recording view, then compares both panes, the load events and,
 * where a file is missing, the error text. The expectations describe sequential loading: whatever
 * precedes the first failure stays loaded, and nothing after it changes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "session/Session.h"
#include "support/ListLines.h"
#include "support/MessageOf.h"
#include "support/SitePages.h"
#include "support/TempFolder.h"

namespace vr {
namespace {

namespace fs = std::filesystem;
using test::PaneLines;
using test::W;
using Lines = std::vector<std::string>;

// Records load notifications in arrival order, so a test can check both which lists were reported
// and their sequence; the other callbacks are ignored.
class LoadedFiles : public SessionView {
  public:
    void ItemsFilled(Side /*side*/) override {}
    void ItemSelected(Side /*side*/, int /*index*/) override {}
    void PlacesShown(Side /*side*/) override {}
    void ListLoaded(Side side, const ListOrigin& origin) override {
        // Only the last path component is kept, since the folder differs between cases: list 1
        // from a.txt gives "1 a.txt".
        events.push_back((side == Side::First ? "1 " : "2 ") +
                         fs::path(origin.name).filename().string());
    }
    std::vector<std::string> events;
};

// The two files are read at once, but what the panes, the view and the failure show is what
// loading list 1 and then list 2 shows: a failure of file 1 first, and nothing loaded after it.
TEST(ListsFromFiles, LoadsBothOrFailsAtTheFirstFileThatCannotBeRead) {
    struct FilesCase {
        const char* name;
        bool file1;
        bool file2;
        Lines list1;
        Lines list2;
        std::vector<std::string> loaded;
        const char* failing;  // the file whose failure is reported, or none
    };
    // Scores are padded to seven characters here, so "190" gets four blanks and "187.25" one. The
    // leading "1." in the first file and the trailing "реком." in the second do not reach the
    // pane, and lines are numbered by position.
    const Lines one = {W("1    190    Бондар Олена Петрівна")};
    const Lines two = {W("1    187.25 Лис Олег Іванович"), W("2    180    Ткач Ольга Петрівна")};
    const Lines kept = {"kept"};
    const std::vector<FilesCase> cases = {
        {"both files", true, true, one, two, {"1 a.txt", "2 b.txt"}, nullptr},
        {"file 1 missing", false, true, kept, kept, {}, "a.txt"},
        {"file 2 missing", true, false, one, kept, {"1 a.txt"}, "b.txt"},
        {"both missing", false, false, kept, kept, {}, "a.txt"},
    };
    for (const FilesCase& c : cases) {
        // A new folder for every pass of the loop, so a file written for one case cannot satisfy a
        // case that needs it missing.
        test::ScratchFolder dir;
        if (c.file1)
            std::ofstream(dir.path() / "a.txt", std::ios::binary)
                << W("1. Бондар Олена Петрівна 190\r\n");
        if (c.file2)
            std::ofstream(dir.path() / "b.txt", std::ios::binary)
                << W("Лис Олег Іванович 187.25 реком.\nТкач Ольга Петрівна 180\n");
        test::FakePages pages;
        Session session(test::kRoot, pages.Source());
        LoadedFiles view;
        session.SetView(&view);
        // The marker lines tell a pane that was left alone from one that was emptied before the
        // failure.
        session.Panes().list1.Append("kept");
        session.Panes().list2.Append("kept");

        const auto load = [&] {
            session.ListsFromFiles(dir.path() / "a.txt", dir.path() / "b.txt");
        };
        if (c.failing == nullptr) {
            load();
        } else {
            EXPECT_EQ(test::MessageOf<FileError>(load), "Cannot open file \"" +
                                                            (dir.path() / c.failing).string() +
                                                            "\". No such file or directory")
                << c.name;
        }
        // Checked after failures too: with only b.txt missing, list 1 holds its new line and has
        // its event, while list 2 still shows "kept".
        EXPECT_EQ(PaneLines(session.Panes().list1), c.list1) << c.name;
        EXPECT_EQ(PaneLines(session.Panes().list2), c.list2) << c.name;
        EXPECT_EQ(view.events, c.loaded) << c.name;
    }
}

}  // namespace
}  // namespace vr
