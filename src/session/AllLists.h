#pragma once
// Every specialty at once: the lists of all catalogue entries, fetched one after another
// through the one page source (polite to the site), and how much each shares with every
// other (match/Overlap.h).

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "match/Overlap.h"
#include "session/Choosers.h"
#include "site/Catalogue.h"
#include "site/PageSource.h"
#include "text/ListPane.h"

namespace vr {

// A catalogue of fewer than two entries.
class NothingToCompare : public std::runtime_error {
  public:
    NothingToCompare();
};

// Told before entry `index` (from 0) of `count` is fetched or taken from the cache; `title`
// is the entry's (Windows-1251). Returning false cancels: nothing more is fetched.
using ListProgress =
    std::function<bool(std::size_t index, std::size_t count, const std::string& title)>;

// Told of each list just fetched (not of one taken from the cache), with its page.
using ListFetched =
    std::function<void(const TSourceSingle& entry, const std::string& page, const ListPane& list)>;

struct ListFailure {
    std::size_t entry = 0;  // catalogue index
    std::string title;      // Windows-1251
    std::string message;    // UTF-8, as FailureText words it
};

struct LoadedList {
    std::size_t entry = 0;  // catalogue index
    std::shared_ptr<const ListPane> list;
};

struct AllListsOutcome {
    std::vector<LoadedList> lists;  // in catalogue order
    std::vector<ListFailure> failed;
    bool cancelled = false;
    std::size_t notFetched = 0;  // entries a cancel left out
};

// The lists fetched in this run, by page address: entries that share an address share one
// fetch, and a list is not fetched again unless asked to.
class ListCache {
  public:
    // The lists of the first `count` entries of `sources`, in order. A page that fails is
    // recorded with its message and left out; the others go on.
    AllListsOutcome FetchAll(const TSource& sources, std::size_t count, const PageSource& fetch,
                             const ListProgress& progress, bool refresh = false,
                             const ListFetched& fetched = {});
    void Clear() { lists_.clear(); }
    std::size_t Size() const { return lists_.size(); }

  private:
    std::map<std::string, std::shared_ptr<const ListPane>> lists_;
};

// The overlap of the lists that were loaded, in catalogue order.
struct OverlapMap {
    std::vector<std::size_t> entries;  // catalogue indexes
    std::vector<std::string> titles;   // Windows-1251; two entries may have one title
    std::vector<Places> places;
    std::vector<std::size_t> sizes;  // lines of each list
    // shared[i][j]: lines of list i whose key occurs in list j (the first matching pass's
    // rule); shared[i][i] = sizes[i].
    CountMatrix shared;
    // The same for the lines of list i within its budget places (line number <= budget).
    CountMatrix sharedInBudget;
    std::vector<ListFailure> failed;  // left out of the rest
    bool cancelled = false;
    std::size_t notFetched = 0;

    bool Complete() const { return !cancelled && failed.empty(); }
};

OverlapMap MakeOverlapMap(const TSource& sources, const AllListsOutcome& outcome);

// One row of the table of a selected specialty: another specialty and what the two share.
struct SpecialtyFigures {
    std::size_t other = 0;   // index in the map
    Places places;           // of the other specialty
    std::size_t size = 0;    // lines of the other list
    std::size_t shared = 0;  // lines of the selected list found in the other
    double share = 0;        // shared / lines of the selected list; 0 for an empty list
    // Of those shared lines, the ones within the selected specialty's budget places.
    std::size_t sharedInBudget = 0;
};

// Every specialty of the map but `selected`, in map order.
std::vector<SpecialtyFigures> SpecialtyTable(const OverlapMap& map, std::size_t selected);

}  // namespace vr
