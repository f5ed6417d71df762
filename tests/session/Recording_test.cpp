/*
 * Checks what a session writes to its history and when it reads a page back from there. The
 * fixture serves canned pages to a session and keeps the history file in a temporary folder.
 * Record connects the two and has to come before the commands whose pages are to be stored. Tests
 * of the stored data run commands and then open the same file again to read lists, snapshots,
 * lines and page bytes. The last test puts a recorder that only takes notes in place of the
 * history, to see what the session hands over.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "session/ListRecorder.h"
#include "session/Session.h"
#include "support/MessageOf.h"
#include "support/SitePages.h"
#include "support/TempFolder.h"
#include "text/Cp1251.h"

namespace vr {
namespace {

namespace fs = std::filesystem;
using test::FakePages;
using test::W;

// A session over canned pages that records into a history in a temporary folder.
class RecordingTest : public ::testing::Test {
  protected:
    // Start-up is left to each test, so that a recorder can be in place before the catalogue is
    // fetched.
    void SetUp() override {
        pages.pages[test::kCatalogueAddress] = test::CataloguePage(test::NumberedRows(3));
        pages.pages["http://site.test/2010/p1.html"] =
            test::ListPage({{"1", "Коваль Ірина Петрівна", "195.5"}, {"2", "Лис Олег", "190"}});
        pages.pages["http://site.test/2010/p2.html"] =
            test::ListPage({{"1", "Бондар Олена", "201"}});
        pages.pages["http://site.test/2010/p0.html"] = test::ListPage({{"1", "Ткач Ольга", "180"}});
    }

    // A recorder over `file`; what it says is kept in `said`.
    void Record(const fs::path& file) {
        // The session gets only a pointer; the fixture's optional owns the recorder. Emplacing a
        // second one destroys the first, so the session must be given the new address straight
        // after.
        recorder.emplace(History::Open(file),
                         [this](const std::string& text) { said.push_back(text); });
        session.SetRecorder(&*recorder);
    }

    // Reads through a handle of its own while the recorder still has the file open, so the tests
    // see what was really stored.
    History Reopen() const { return History::Open(file_); }

    // Order matters from here on: the file path is built from the folder, and the session from the
    // pages. Both must be declared after what they use.
    test::TempFolder folder;
    fs::path file_ = folder / "history.sqlite";
    FakePages pages;
    Session session{test::kRoot, pages.Source()};
    std::optional<HistoryRecorder> recorder;
    std::vector<std::string> said;
};

TEST_F(RecordingTest, CataloguePagesAndListsAreRecordedWithTheirPlacesAndLines) {
    Record(file_);
    session.StartUp();  // the catalogue, then the lists of the 32nd and 31st titles: none here
    session.ChooserChanged(Side::First, W("Спеціальність 1 (Факультет 1)"));
    session.ListFromOperand(Side::Second, "/2010/p2.html");
    session.ListFromOperand(Side::Second, "/2010/p2.html");  // the same bytes again

    const History history = Reopen();
    const std::vector<ListInfo> lists = history.Lists();
    // Three lists for four fetches: the repeated p2 adds a snapshot to its list and not another
    // list. They come back in the order they were first recorded.
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(lists[0].identity, (ListIdentity{ListKind::Catalogue, "http://site.test",
                                               "http://site.test/2010/i2010i134.html", ""}));
    // A list chosen by its title is stored with that title as well as its address. The list below,
    // named by its page, has an empty title.
    EXPECT_EQ(lists[1].identity,
              (ListIdentity{ListKind::Page, "http://site.test", "http://site.test/2010/p1.html",
                            W("Спеціальність 1 (Факультет 1)")}));
    EXPECT_EQ(lists[2].identity, (ListIdentity{ListKind::Page, "http://site.test",
                                               "http://site.test/2010/p2.html", ""}));
    EXPECT_EQ(lists[2].snapshots, 2u);

    const std::vector<SnapshotInfo> catalogue = history.Snapshots(lists[0].id);
    ASSERT_EQ(catalogue.size(), 1u);
    EXPECT_EQ(history.Lines(catalogue[0].id),
              (std::vector<std::string>{W("Спеціальність 0 (Факультет 0)"),
                                        W("Спеціальність 1 (Факультет 1)"),
                                        W("Спеціальність 2 (Факультет 2)")}));
    // The page is kept byte for byte as fetched, next to the lines read from it.
    EXPECT_EQ(history.PageBytes(catalogue[0].id), pages.pages[test::kCatalogueAddress]);

    const std::vector<SnapshotInfo> list1 = history.Snapshots(lists[1].id);
    ASSERT_EQ(list1.size(), 1u);
    EXPECT_EQ(history.Lines(list1[0].id),
              (std::vector<std::string>{W("1    195.5   Коваль Ірина Петрівна"),
                                        W("2    190     Лис Олег")}));
    // The numbered rows have 100 + n places in all and 10 + n in the budget, so title 1 gives 101
    // and 11.
    EXPECT_EQ(list1[0].places, (ListPlaces{101, 11}));
    EXPECT_EQ(history.PageBytes(list1[0].id), pages.pages["http://site.test/2010/p1.html"]);
    const std::vector<SnapshotInfo> list2 = history.Snapshots(lists[2].id);
    ASSERT_EQ(list2.size(), 2u);
    // Equal bytes still make a snapshot of their own, which points to the earlier one.
    EXPECT_EQ(list2[1].sameAs, list2[0].id);
    // Address p2 belongs to a catalogue row, yet no places are stored: they go with a list chosen
    // by title, not with a matching address.
    EXPECT_EQ(list2[0].places, ListPlaces{});
    EXPECT_TRUE(said.empty());
}

TEST_F(RecordingTest, AFileListIsRecordedUnderItsFullPath) {
    Record(file_);
    // The detour through "sub" must be gone from the stored identity; otherwise one file could be
    // recorded as two lists. The folder has to exist for the path to be opened.
    const fs::path list = folder / "sub" / ".." / "in1.txt";
    fs::create_directories(folder / "sub");
    std::ofstream(folder / "in1.txt", std::ios::binary) << W("1    201     Бондар Олена\r\n");
    session.ListFromFile(Side::First, list);

    const History history = Reopen();
    const std::vector<ListInfo> lists = history.Lists();
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].identity,
              (ListIdentity{ListKind::File, "", (folder / "in1.txt").string(), ""}));
    const std::vector<SnapshotInfo> snapshots = history.Snapshots(lists[0].id);
    ASSERT_EQ(snapshots.size(), 1u);
    // Stored lines are the formatted ones, not the file's own text: here the score column, seven
    // characters wide, is blank and 201 does not appear.
    EXPECT_EQ(history.Lines(snapshots[0].id),
              (std::vector<std::string>{W("1           Бондар Олена ")}));  // as the pane shows it
}

TEST_F(RecordingTest, TheOverlapRunRecordsEveryListItFetched) {
    Record(file_);
    session.StartUp();
    session.OverlapOfAll({});

    const History history = Reopen();
    const std::vector<ListInfo> lists = history.Lists();
    ASSERT_EQ(lists.size(), 4u);  // the catalogue and three lists
    // The lists follow catalogue order after the catalogue itself, so index 1 is p0 and index 3 is
    // p2, with 102 and 12 places.
    EXPECT_EQ(lists[1].identity.address, "http://site.test/2010/p0.html");
    EXPECT_EQ(lists[1].identity.title, W("Спеціальність 0 (Факультет 0)"));
    EXPECT_EQ(history.Snapshots(lists[3].id).at(0).places, (ListPlaces{102, 12}));
}

TEST_F(RecordingTest, AHistoryThatCannotBeWrittenIsSaidOnceAndTheCommandsGoOn) {
    // A folder where the file should be: it can be neither opened nor made.
    fs::create_directories(file_);
    Record(file_);
    session.StartUp();
    session.ChooserChanged(Side::First, W("Спеціальність 1 (Факультет 1)"));
    session.ListFromOperand(Side::Second, "/2010/p2.html");

    // The catalogue and both lists were loaded, which gave three occasions to record; the failure
    // must stop none of them and be reported just once.
    EXPECT_EQ(session.Panes().list1.LineCount(), 2u);
    EXPECT_EQ(session.Panes().list2.LineCount(), 1u);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(file_.string()), std::string::npos) << said[0];
}

TEST_F(RecordingTest, APageThatCannotBeFetchedIsTakenFromTheHistoryOnlyWhenChosen) {
    Record(file_);
    session.ListFromOperand(Side::First, "/2010/p1.html");
    pages.pages.erase("http://site.test/2010/p1.html");
    // Emptied so that the two lines found at the end can only have come from the stored copy.
    session.Panes().list1.Clear();

    // Without a choice the failure stands.
    EXPECT_EQ(test::MessageOf<std::runtime_error>(
                  [&] { session.ListFromOperand(Side::First, "/2010/p1.html"); }),
              "Cannot load page \"http://site.test/2010/p1.html\": connection refused");

    std::vector<std::string> asked;
    bool agree = false;
    session.SetStoredPageChoice(
        [&](const std::string& address, UtcTime, const std::string& failure) {
            // The session asks only after a fetch has failed, and passes on the failure text.
            // Since agree is captured by reference, changing it later changes the answer.
            asked.push_back(address + " | " + failure);
            return agree;
        });
    // A refusal lets the fetch error through, and the pane stays empty.
    EXPECT_THROW(session.ListFromOperand(Side::First, "/2010/p1.html"), std::runtime_error);
    EXPECT_EQ(session.Panes().list1.LineCount(), 0u);

    agree = true;
    session.ListFromOperand(Side::First, "/2010/p1.html");
    // Two questions for three failures: the first failure came before there was anyone to ask.
    EXPECT_EQ(asked,
              (std::vector<std::string>{"http://site.test/2010/p1.html | Cannot load page "
                                        "\"http://site.test/2010/p1.html\": connection refused",
                                        "http://site.test/2010/p1.html | Cannot load page "
                                        "\"http://site.test/2010/p1.html\": connection refused"}));
    EXPECT_EQ(session.Panes().list1.LineCount(), 2u);
    // A copy from the history is not recorded again as a fetch.
    EXPECT_EQ(Reopen().Snapshots().size(), 1u);

    // A page the history never saw still fails.
    EXPECT_THROW(session.ListFromOperand(Side::First, "/2010/p9.html"), std::runtime_error);
    // Nothing is stored for p9, so there is nothing to offer and the question is not put.
    EXPECT_EQ(asked.size(), 2u);
}

// What each Record call was given: the address and the digest that came with the bytes.
class WatchingRecorder : public ListRecorder {
  public:
    void Record(const PageRecord& page) noexcept override {
        given.emplace_back(page.list.address, page.sha256);
    }
    // Answers that nothing is stored, so this recorder cannot stand in for a failed fetch.
    std::optional<StoredPage> Newest(const ListIdentity&) noexcept override { return {}; }
    std::vector<std::pair<std::string, std::optional<Sha256Digest>>> given;
};

TEST_F(RecordingTest, APageIsRecordedWithTheDigestItsFetchWorkedOutAndAFileWithNone) {
    WatchingRecorder watching;
    session.SetRecorder(&watching);
    // Not the bytes' real digest: what the source says is taken as it is, with no second pass.
    Sha256Digest fromSource{};
    fromSource.fill(0x11);
    int fetches = 0;
    session.SetLastPageDigest([&]() -> std::optional<Sha256Digest> {
        ++fetches;
        return fromSource;
    });
    session.StartUp();
    session.ListFromOperand(Side::Second, "/2010/p2.html");
    std::ofstream(folder / "in1.txt", std::ios::binary) << W("1    201     Бондар Олена\r\n");
    session.ListFromFile(Side::First, folder / "in1.txt");
    // The digest was asked for once per fetched page, the catalogue and p2. Reading the file did
    // not ask, or it would have been given the digest of the page before it.
    EXPECT_EQ(fetches, 2);
    ASSERT_EQ(watching.given.size(), 3u);
    EXPECT_EQ(watching.given[0].first, "http://site.test/2010/i2010i134.html");
    EXPECT_EQ(watching.given[0].second, fromSource);
    EXPECT_EQ(watching.given[1].first, "http://site.test/2010/p2.html");
    EXPECT_EQ(watching.given[1].second, fromSource);
    EXPECT_EQ(watching.given[2].first, (folder / "in1.txt").string());
    EXPECT_EQ(watching.given[2].second, std::nullopt);  // read from disk: the history hashes it

    // A source that knows no digest leaves the hashing to the history.
    session.SetLastPageDigest({});
    session.ListFromOperand(Side::Second, "/2010/p2.html");
    ASSERT_EQ(watching.given.size(), 4u);
    EXPECT_EQ(watching.given[3].second, std::nullopt);
    // The recorder is a local and dies before the fixture's session, so the session must let go of
    // its pointer first.
    session.SetRecorder(nullptr);
}

}  // namespace
}  // namespace vr
