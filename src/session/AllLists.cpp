/*
 * Loads the lists of the leading catalogue entries through a cache keyed by page address, then
 * turns those that loaded into overlap counts and into rows for one selected list. FetchAll
 * records each loaded list with its catalogue index, so MakeOverlapMap must be given the same
 * catalogue to look titles and places up. In the map, positions count loaded lists only: if entry
 * 1 of 0, 1, 2 failed, entry 2 sits at position 1.
 */
#include "session/AllLists.h"

#include <algorithm>
#include <exception>
#include <new>

#include "session/FailureText.h"
#include "session/ListLoading.h"

namespace vr {

NothingToCompare::NothingToCompare()
    : std::runtime_error("Nothing to compare: the catalogue has fewer than two specialties") {}

AllListsOutcome ListCache::FetchAll(const TSource& sources, std::size_t count,
                                    const PageSource& fetch, const ListProgress& progress,
                                    bool refresh, const ListFetched& fetched) {
    count = std::min(count, sources.size());
    // This drops the whole cache, including addresses past `count`. Lists held by earlier outcomes
    // stay alive through their shared pointers.
    if (refresh)
        lists_.clear();
    AllListsOutcome outcome;
    for (std::size_t k = 0; k < count; ++k) {
        const TSourceSingle& entry = sources[k];
        if (progress && !progress(k, count, entry.Title)) {
            outcome.cancelled = true;
            outcome.notFetched = count - k;
            break;
        }
        // A new address gets an empty slot here, so each handler below erases it before leaving.
        // After the erase `cached` refers to nothing and must not be used.
        std::shared_ptr<const ListPane>& cached = lists_[entry.Url];
        if (!cached) {
            auto list = std::make_shared<ListPane>();
            try {
                const std::string page = LoadListFromUrl(*list, entry.Url, fetch);
                if (fetched) {
                    // The list is not cached yet, so an ordinary exception from the callback
                    // records this entry as failed and drops its list.
                    fetched(entry, page, *list);
                }
            } catch (const std::bad_alloc&) {
                lists_.erase(entry.Url);
                throw;
            } catch (const FetchCancelled&) {
                // Cancelled in the page's own progress window: the whole run stops there.
                lists_.erase(entry.Url);
                outcome.cancelled = true;
                // The current entry counts as left out too: with `count` 5 and k 2, entries 2, 3
                // and 4 make 3.
                outcome.notFetched = count - k;
                break;
            } catch (const std::exception& e) {
                lists_.erase(entry.Url);
                outcome.failed.push_back(
                    {.entry = k, .title = entry.Title, .message = FailureText(e.what())});
                continue;
            }
            cached = std::move(list);
        }
        outcome.lists.push_back({.entry = k, .list = cached});
    }
    return outcome;
}

OverlapMap MakeOverlapMap(const TSource& sources, const AllListsOutcome& outcome) {
    OverlapMap map;
    std::vector<const ListPane*> lists;
    std::vector<std::size_t> budgets;
    for (const LoadedList& loaded : outcome.lists) {
        const TSourceSingle& entry = sources.at(loaded.entry);
        map.entries.push_back(loaded.entry);
        map.titles.push_back(entry.Title);
        map.places.push_back({.total = entry.Total, .budget = entry.Budget});
        map.sizes.push_back(loaded.list->LineCount());
        lists.push_back(loaded.list.get());
        // A negative budget cast directly would become a huge number and put every line within it.
        budgets.push_back(static_cast<std::size_t>(std::max(entry.Budget, 0)));
    }
    OverlapCounts counts = CountOverlaps(lists, budgets);
    map.shared = std::move(counts.shared);
    map.sharedInBudget = std::move(counts.sharedWithin);
    map.failed = outcome.failed;
    map.cancelled = outcome.cancelled;
    map.notFetched = outcome.notFetched;
    return map;
}

std::vector<SpecialtyFigures> SpecialtyTable(const OverlapMap& map, std::size_t selected) {
    std::vector<SpecialtyFigures> rows;
    // at() throws for an index outside the map, which guards the unchecked indexing by `selected`
    // below.
    const std::size_t own = map.sizes.at(selected);
    for (std::size_t j = 0; j < map.sizes.size(); ++j) {
        if (j == selected)
            continue;
        const std::size_t shared = map.shared[selected][j];
        rows.push_back(
            {.other = j,
             .places = map.places[j],
             .size = map.sizes[j],
             .shared = shared,
             .share = own > 0 ? static_cast<double>(shared) / static_cast<double>(own) : 0.0,
             .sharedInBudget = map.sharedInBudget[selected][j]});
    }
    return rows;
}

}  // namespace vr
