#pragma once
// One name across every specialty: where it stands on each list of the catalogue that holds
// it, whether that place is within the budget places, and how many of those above it are also
// on some other list of the institution (and so may go there).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "session/AllLists.h"
#include "site/Catalogue.h"
#include "text/ListPane.h"

namespace vr {

// One loaded list of the catalogue, as the search sees it.
struct ListToSearch {
    std::size_t index = 0;  // catalogue index
    std::string title;      // Windows-1251
    std::int32_t total = 0;
    std::optional<std::int32_t> budget;  // none: unknown
    const ListPane* list = nullptr;      // outlives the EverywhereIndex
};

// One line holding the name.
struct SpecialtyStanding {
    std::size_t index = 0;  // catalogue index
    std::string title;      // Windows-1251
    std::size_t place = 0;  // line number, from 1
    std::size_t lines = 0;  // lines of the list
    std::int32_t total = 0;
    std::optional<std::int32_t> budget;
    std::optional<bool> withinBudget;  // none when the budget is unknown
    // Lines above it whose key (MatchKey) is a line's key on at least one other list.
    std::size_t aboveElsewhere = 0;
    std::size_t placeIfTheyLeave = 0;  // place - aboveElsewhere
    // The other lines of the same list with this line's key, by place (from 1).
    std::vector<std::size_t> namesakes;

    bool operator==(const SpecialtyStanding&) const = default;
};

struct EverywhereResult {
    std::vector<SpecialtyStanding> specialties;  // in catalogue order, then by place
    std::vector<std::string> failed;             // titles whose page failed (Windows-1251)
    std::size_t matches = 0;                     // lines holding the name, over all lists
};

// The keys of every list counted once, so that any number of names can then be found in all
// of them. "Also on another list" compares whole keys: two lines share a key when their texts
// from the sixth character on are equal. An empty key (a line of five characters or fewer) is
// on no other list and has no namesakes.
class EverywhereIndex {
  public:
    // `lists` in catalogue order; `failed`: the titles of the entries whose page failed.
    explicit EverywhereIndex(std::vector<ListToSearch> lists, std::vector<std::string> failed = {});

    // Every line holding `name` (compared as NormalizedForFind compares), on every list.
    EverywhereResult Find(std::string_view name) const;

    const std::vector<ListToSearch>& Lists() const { return lists_; }

  private:
    // The lines of list k that hold the name, as LinesHolding finds them.
    std::vector<std::size_t> LinesHolding(std::size_t k, std::string_view wanted,
                                          std::string_view word) const;

    std::vector<ListToSearch> lists_;
    std::vector<std::string> failed_;
    // Each list's whole text with every letter in lower case and ’ as ', byte for byte, so that
    // a word of a name is found by one plain search before any line is folded.
    std::vector<std::string> folded_;
    // aboveElsewhere_[k][i]: lines of list k before line i whose key is on another list.
    std::vector<std::vector<std::uint32_t>> aboveElsewhere_;
};

// The entries as CSV, with the quoting of the overlap export (OverlapCsv.h): a header row of
// the JSON keys, then a row per entry; an unknown budget or within_budget is an empty field,
// the namesakes' places are separated by spaces.
std::string EverywhereCsv(const EverywhereResult& found);

// The lists of `outcome` with their catalogue entries: a budget below 0 is taken as unknown.
std::vector<ListToSearch> ListsToSearch(const TSource& sources, const AllListsOutcome& outcome);

// The titles of the entries whose page failed.
std::vector<std::string> FailedTitles(const AllListsOutcome& outcome);

// The list (an index into `lists`) that shares the most distinct non-empty keys with list
// `selected`, ties to the earlier one: the natural list 2 when `selected` is list 1. None
// when there is no other list.
std::optional<std::size_t> BestOtherList(const std::vector<const ListPane*>& lists,
                                         std::size_t selected);

}  // namespace vr
