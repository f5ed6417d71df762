#pragma once
// The bucketed scan of one window width behind IndexedFirstOccurrences (KeyIndex.h): the keys of
// a width bucketed by a window of their bytes, a bit filter probed at every position of the text,
// hits verified and retired. Kept apart from the routing of keys between the structures, which
// reads well without the scan's details.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "match/KeyIndex.h"

namespace vr {

// A key answered by another, identical one.
struct KeyCopy {
    std::uint32_t key;
    std::uint32_t from;
};

// Scans `text` for the keys `own` (all of W to 2W - 1 bytes, or more for W = 16; `ownBytes` their
// total size), setting found[k] of each key found. Keys the scan gave up on are appended to
// `rest`, identical keys left out of the buckets to `copies`. W is 4, 8 or 16.
template <std::size_t W>
void ScanWidth(std::string_view text, const std::vector<std::string_view>& keys,
               const std::vector<std::uint32_t>& own, std::size_t ownBytes,
               const LookupTuning& tuning, std::uint64_t seed, std::vector<std::size_t>& found,
               std::vector<std::uint32_t>& rest, std::vector<KeyCopy>& copies);

}  // namespace vr
