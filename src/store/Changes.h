#pragma once
// What changed between two versions of a list, worked out from their lines alone.
//
// A line's key is MatchKey (the line from its sixth character on: its number column does not
// count). Places count from 1. Lines with the same key are paired in order: the k-th
// occurrence of a key in the earlier list with the k-th occurrence in the later one. A pair
// at different places has moved; the occurrences left over in the later list were added,
// those left over in the earlier list are gone. So a key twice before and three times after
// is one added line (its third occurrence), and lines that only changed their number column
// are neither added nor gone.
// One pass over each list with an open-addressing hash table of the earlier list's keys.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vr {

struct PlacedLine {
    std::string line;   // the whole line, as the pane shows it
    std::size_t place;  // from 1
    bool operator==(const PlacedLine&) const = default;
};

struct MovedLine {
    std::string line;  // the line as it is in the later list
    std::size_t from;  // its place before, from 1
    std::size_t to;    // its place after
    bool operator==(const MovedLine&) const = default;
};

struct LineChanges {
    std::vector<PlacedLine> added;  // by place in the later list
    std::vector<PlacedLine> gone;   // by place in the earlier list
    std::vector<MovedLine> moved;   // by place in the later list
    // The key of the last line within the budget places (line `budget`), before and after.
    // None when that list's budget is unknown, 0, or more than its lines.
    std::optional<std::string> budgetKeyBefore;
    std::optional<std::string> budgetKeyAfter;
};

LineChanges CompareLines(const std::vector<std::string_view>& before,
                         const std::vector<std::string_view>& after,
                         std::optional<std::int32_t> budgetBefore = {},
                         std::optional<std::int32_t> budgetAfter = {});
LineChanges CompareLines(const std::vector<std::string>& before,
                         const std::vector<std::string>& after,
                         std::optional<std::int32_t> budgetBefore = {},
                         std::optional<std::int32_t> budgetAfter = {});

}  // namespace vr
