/*
 * Runs Session::OverlapOfAll on pages kept in memory and checks the OverlapMap it returns. The
 * fixture stores a catalogue page, StartUp reads it, and OverlapOfAll then reports each entry to
 * the progress callback before it asks for that entry's list. The tests look at three records: the
 * addresses requested, the progress calls, and the map with its lists, failures and cancellation.
 * SpecialtyTable, tested last, turns one row of such a map into figures for display.
 */
#include "session/AllLists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/Session.h"
#include "support/MessageOf.h"
#include "support/SitePages.h"

namespace vr {
namespace {

using test::FakePages;
using test::MessageOf;
using test::W;

// The address of the list of catalogue entry i, counted from 0 as the entries are.
std::string Page(int i) {
    return "http://site.test/2010/p" + std::to_string(i) + ".html";
}

// Four specialties; the third one's page cannot be had. Lists 0, 1 and 3 share applicants.
class AllListsTest : public ::testing::Test {
  protected:
    AllListsTest() : session(test::kRoot, pages.Source()) {}

    // The catalogue must be in place before StartUp reads it. The requests are cleared afterwards,
    // so that the tests see only the addresses of lists. A second call replaces the catalogue of
    // the same session.
    void StartWith(std::vector<test::CatalogueRow> rows) {
        pages.pages[test::kCatalogueAddress] = test::CataloguePage(rows);
        session.StartUp();
        pages.requests.clear();
    }

    // Each row gives title, faculty, places and budget places. Page(2) gets no content, which is
    // what makes its fetch fail. Lists 0 and 1 share two applicants, lists 0 and 3 one, lists 1
    // and 3 none.
    void StartWithFour() {
        StartWith({{"Право", "Юридичний", "100", "2"},
                   {"Історія", "Історичний", "50", "1"},
                   {"Фізика", "Фізичний", "30", "5"},
                   {"Право", "Юридичний", "40", "0"}});
        pages.pages[Page(0)] = test::ListPage(
            {{"1", "Коваль Ірина", "195"}, {"2", "Лис Олег", "190"}, {"3", "Бондар Анна", "180"}});
        pages.pages[Page(1)] =
            test::ListPage({{"1", "Лис Олег", "190"}, {"2", "Бондар Анна", "180"}});
        pages.pages[Page(3)] = test::ListPage({{"1", "Коваль Ірина", "195"}});
    }

    // Records every progress call and cancels at entry `cancelAt`.
    ListProgress Recorder(std::size_t cancelAt = SIZE_MAX) {
        // The call is recorded before the answer is given, so the entry that cancels is in the
        // record too. The default SIZE_MAX equals no index and so does not cancel.
        return [this, cancelAt](std::size_t index, std::size_t count, const std::string& title) {
            progress.push_back(std::to_string(index) + "/" + std::to_string(count) + " " + title);
            return index != cancelAt;
        };
    }

    // Must stay declared before session, which is built from its Source(); members are constructed
    // in order of declaration.
    FakePages pages;
    Session session;
    std::vector<std::string> progress;
};

TEST_F(AllListsTest, FetchesEveryEntryInOrderAndLeavesOutTheFailedOne) {
    StartWithFour();
    const OverlapMap map = session.OverlapOfAll(Recorder());

    EXPECT_EQ(pages.requests, (std::vector<std::string>{Page(0), Page(1), Page(2), Page(3)}));
    EXPECT_EQ(progress,
              (std::vector<std::string>{W("0/4 Право (Юридичний)"), W("1/4 Історія (Історичний)"),
                                        W("2/4 Фізика (Фізичний)"), W("3/4 Право (Юридичний)")}));
    // The duplicate title stays a specialty of its own.
    EXPECT_EQ(map.entries, (std::vector<std::size_t>{0, 1, 3}));
    // Rows and columns of the map count the fetched lists only: position 2 is catalogue entry 3,
    // because entry 2 failed. The failure below is reported by its catalogue number.
    EXPECT_EQ(map.titles,
              (std::vector<std::string>{W("Право (Юридичний)"), W("Історія (Історичний)"),
                                        W("Право (Юридичний)")}));
    EXPECT_EQ(map.sizes, (std::vector<std::size_t>{3, 2, 1}));
    // The diagonal holds the sizes of the lists. This matrix is symmetric; the one for budgets
    // need not be, as its limit is that of the row's list.
    EXPECT_EQ(map.shared, (CountMatrix{{3, 2, 1}, {2, 2, 0}, {1, 0, 1}}));
    // Budgets 2, 1 and 0: lines 1-2 of list 0, line 1 of list 1, none of the last.
    EXPECT_EQ(map.sharedInBudget, (CountMatrix{{2, 1, 1}, {1, 1, 0}, {0, 0, 0}}));
    ASSERT_EQ(map.failed.size(), 1u);
    EXPECT_EQ(map.failed[0].entry, 2u);
    EXPECT_EQ(map.failed[0].title, W("Фізика (Фізичний)"));
    EXPECT_EQ(map.failed[0].message,
              "Cannot load page \"http://site.test/2010/p2.html\": connection refused.");
    EXPECT_FALSE(map.cancelled);
    // A failed page is enough to make the map incomplete, even without a cancel.
    EXPECT_FALSE(map.Complete());
}

TEST_F(AllListsTest, ListsOfThisRunAreNotFetchedAgainUnlessRefreshed) {
    StartWithFour();
    session.OverlapOfAll(Recorder());
    pages.requests.clear();
    // The page can be had now, so the second run fills the gap and the map grows to four lists.
    pages.pages[Page(2)] = test::ListPage({{"1", "Лис Олег", "190"}});

    const OverlapMap again = session.OverlapOfAll(Recorder());
    // Only the page that failed is asked for again.
    EXPECT_EQ(pages.requests, std::vector<std::string>{Page(2)});
    EXPECT_TRUE(again.Complete());
    EXPECT_EQ(again.shared, (CountMatrix{{3, 2, 1, 1}, {2, 2, 1, 0}, {1, 1, 1, 0}, {1, 0, 0, 1}}));

    pages.requests.clear();
    // The list was fetched before, so its new, empty content shows only because the next call asks
    // for a refresh.
    pages.pages[Page(3)] = test::ListPage({});
    const OverlapMap refreshed = session.OverlapOfAll(Recorder(), true);
    EXPECT_EQ(pages.requests, (std::vector<std::string>{Page(0), Page(1), Page(2), Page(3)}));
    EXPECT_EQ(refreshed.sizes, (std::vector<std::size_t>{3, 2, 1, 0}));
}

TEST_F(AllListsTest, CancelKeepsWhatWasFetched) {
    StartWithFour();
    const OverlapMap map = session.OverlapOfAll(Recorder(1));
    EXPECT_EQ(pages.requests, std::vector<std::string>{Page(0)});
    EXPECT_TRUE(map.cancelled);
    // Counts the entry at which the run was cancelled and those after it: 4 - 1 = 3.
    EXPECT_EQ(map.notFetched, 3u);
    EXPECT_FALSE(map.Complete());
    EXPECT_EQ(map.entries, std::vector<std::size_t>{0});
    EXPECT_EQ(map.shared, (CountMatrix{{3}}));
}

TEST_F(AllListsTest, ACancelledPageFetchEndsTheRunLikeACancel) {
    StartWithFour();
    // A session with a source of its own, which gives up on the second list and passes other
    // addresses to the fixture's pages, the catalogue's included.
    Session cancelling(test::kRoot, [this](const std::string& address) -> std::string {
        if (address == Page(1)) {
            throw FetchCancelled(address);
        }
        return pages.Source()(address);
    });
    pages.requests.clear();
    cancelling.StartUp();
    const OverlapMap map = cancelling.OverlapOfAll(Recorder());
    // Entry 1 is listed although its page did not arrive, since progress is reported before the
    // fetch. Unlike a refused connection, the cancelled fetch is not entered as a failure, and
    // entries 2 and 3 are not tried.
    EXPECT_EQ(progress, (std::vector<std::string>{W("0/4 Право (Юридичний)"),
                                                  W("1/4 Історія (Історичний)")}));
    EXPECT_TRUE(map.cancelled);
    EXPECT_EQ(map.notFetched, 3u);
    EXPECT_TRUE(map.failed.empty());
    EXPECT_EQ(map.entries, std::vector<std::size_t>{0});
}

TEST_F(AllListsTest, FewerThanTwoEntriesIsNothingToCompare) {
    for (const int entries : {0, 1}) {
        StartWith(test::NumberedRows(entries));
        EXPECT_THROW(session.OverlapOfAll(Recorder()), NothingToCompare) << entries;
        // The count is checked before any list is requested.
        EXPECT_TRUE(pages.requests.empty()) << entries;
    }
    // The session still has the one-entry catalogue from the last round of the loop.
    EXPECT_EQ(MessageOf<NothingToCompare>([&] { session.OverlapOfAll(Recorder()); }),
              "Nothing to compare: the catalogue has fewer than two specialties");
}

TEST_F(AllListsTest, TableOfASelectedSpecialty) {
    StartWithFour();
    const OverlapMap map = session.OverlapOfAll(Recorder());
    // One row for each other list. The field other is a position in the map, so the last row has 2
    // for catalogue entry 3, with its 40 places.
    const std::vector<SpecialtyFigures> rows = SpecialtyTable(map, 0);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].other, 1u);
    EXPECT_EQ(rows[0].places.total, 50);
    EXPECT_EQ(rows[0].places.budget, 1);
    EXPECT_EQ(rows[0].size, 2u);
    EXPECT_EQ(rows[0].shared, 2u);
    // The divisor is the size of the selected list: 2 of its 3 applicants are shared.
    EXPECT_DOUBLE_EQ(rows[0].share, 2.0 / 3.0);
    EXPECT_EQ(rows[0].sharedInBudget, 1u);
    EXPECT_EQ(rows[1].other, 2u);
    EXPECT_EQ(rows[1].places.total, 40);
    EXPECT_EQ(rows[1].shared, 1u);
    EXPECT_EQ(rows[1].sharedInBudget, 1u);
}

TEST(SpecialtyTable, EmptySelectedListHasNoShare) {
    OverlapMap map;
    map.places = {{10, 1}, {20, 2}};
    map.sizes = {0, 4};
    map.shared = {{0, 0}, {0, 4}};
    map.sharedInBudget = {{0, 0}, {0, 2}};
    const std::vector<SpecialtyFigures> rows = SpecialtyTable(map, 0);
    ASSERT_EQ(rows.size(), 1u);
    // With no applicants the share would be 0 / 0; it must be 0 and not NaN, which would fail this
    // comparison.
    EXPECT_EQ(rows[0].share, 0.0);
    EXPECT_EQ(rows[0].size, 4u);
}

}  // namespace
}  // namespace vr
