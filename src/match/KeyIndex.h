#pragma once
// The fast lookup of many keys in one text, with the same answers as the plain search
// (PlainSearch.h): found or not, and the offset of the first occurrence.
//
// One left-to-right scan serves the keys of 16 bytes or more: they are bucketed by their first
// 16 bytes, a small bit filter is probed at every position of the text, a hit is verified with
// memcmp, and a verified key is retired at once. The scan goes by increasing position, so the
// first verified hit is the first occurrence. Shorter keys, and the keys still open when the
// verification work passes its budget (inputs built to defeat the buckets), are answered by a
// suffix array, so the worst case stays bounded; a few such keys, or a text too large for a
// 32-bit suffix array, go to the plain search instead.

#include <cstddef>
#include <string_view>
#include <vector>

namespace vr {

struct LookupTuning {
    static constexpr std::size_t kAutoBudget = static_cast<std::size_t>(-1);

    // Run the scan at all; without it every key goes to the suffix array.
    bool scan = true;
    // Bytes of verification the scan may spend; kAutoBudget scales with the input.
    std::size_t scanBudget = kAutoBudget;
    // When no more keys than this are left for the suffix array, a plain search of each is
    // cheaper than sorting the suffixes of a large text.
    std::size_t maxPlainKeys = 16;
};

// For every key, the offset of its first occurrence in `text`, or std::string_view::npos.
// An empty key is never found.
std::vector<std::size_t> IndexedFirstOccurrences(std::string_view text,
                                                 const std::vector<std::string_view>& keys,
                                                 const LookupTuning& tuning = {});

}  // namespace vr
