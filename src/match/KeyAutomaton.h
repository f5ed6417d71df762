#pragma once
// First occurrences of a modest set of keys in one pass over the text: an Aho–Corasick
// automaton with a full transition table over the byte classes of the keys. Linear in the
// text whatever it repeats, where the bucketed scan (KeyIndex.h) is not; it serves the keys
// that scan gave up on. A key reported once is taken out of the report chains (with path
// compression), so a position where many keys end costs only the keys found there.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vr {

// Sets found[k] for every k of `which` to the offset of the first occurrence of keys[k] in
// `text`, or std::string_view::npos. Returns false, setting nothing, when the table would
// pass `maxCells` entries. Keys in `which` must not be empty.
bool AutomatonFirstOccurrences(std::string_view text, const std::vector<std::string_view>& keys,
                               const std::vector<std::uint32_t>& which, std::size_t maxCells,
                               std::vector<std::size_t>& found);

}  // namespace vr
