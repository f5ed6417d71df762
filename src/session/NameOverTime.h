#pragma once
// Where a name stood in each recorded version of one list, for the find bar's plot and the
// command line's `find … --history`.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "store/History.h"

namespace vr {

struct PlaceAt {
    UtcTime fetched;
    std::optional<std::size_t> place;  // the first line holding the name, from 1; none: absent
    std::size_t lines = 0;             // lines of that version
    std::optional<std::int32_t> budget;
    bool operator==(const PlaceAt&) const = default;
};

// Every snapshot of `list`, oldest first, with the place of `name` (Windows-1251, compared as
// the find bar compares). Versions with the same bytes are searched once. Throws
// HistoryError.
std::vector<PlaceAt> PlacesOverTime(const History& history, ListId list, std::string_view name);

// The list of `history` that is `identity` (kind, site root and address); none when it was
// never recorded. Throws HistoryError.
std::optional<ListId> RecordedList(const History& history, const ListIdentity& identity);

}  // namespace vr
