#pragma once
// The fast lookup of many keys in one text, with the same answers as the plain search
// (PlainSearch.h): found or not, and the offset of the first occurrence.
//
// Keys of 4 bytes or more are served by left-to-right scans, one for each window width (16
// bytes for keys of 16 or more, 8 for 8 to 15, 4 for 4 to 7). Each key is bucketed by one
// window of its bytes, a small bit filter is probed at every position of the text, a hit is
// verified with memcmp, and a verified key is retired at once. A key keeps its window at one
// offset, so the scan meets its occurrences in order and the first verified hit is the first
// occurrence. The bucket hash takes a fresh random seed on every call, so no one can prepare
// keys that share a slot; identical keys are answered once; a key whose bucket is crowded
// moves its window to a part of the key that tells it apart. Keys of 1 to 3 bytes are looked
// up in direct bit tables during one more scan. A bucket whose verification work passes its
// allowance (inputs built to defeat the buckets, or text that repeats one window all along)
// is given up, and its keys go to an automaton (KeyAutomaton.h), linear in the text whatever
// it holds (keys too many for one automaton are cut into a few, each its own scan); past
// that, to a suffix array, or, for a few keys or a text too large for a 32-bit suffix array,
// to the plain search.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace vr {

struct LookupTuning {
    static constexpr std::size_t kAutoBudget = static_cast<std::size_t>(-1);

    // Run the scans at all; without them every key goes to the suffix array.
    bool scan = true;
    // Bytes of verification each scan may spend; kAutoBudget scales with the input.
    std::size_t scanBudget = kAutoBudget;
    // Keys the scans gave up on go to automata whose tables hold at most this many entries
    // (4 bytes each), a few at most; 0 leaves them to the suffix array.
    std::size_t maxAutomatonCells = std::size_t{1} << 24;
    // When no more keys than this are left for the suffix array, a plain search of each is
    // cheaper than sorting the suffixes of a large text.
    std::size_t maxPlainKeys = 16;
    // Seed of the bucket hash; 0 takes a fresh random one. A fixed seed only makes a run
    // repeatable (tests, fuzzing): the answers never depend on it.
    std::uint64_t seed = 0;
};

// For every key, the offset of its first occurrence in `text`, or std::string_view::npos.
// An empty key is never found.
std::vector<std::size_t> IndexedFirstOccurrences(std::string_view text,
                                                 const std::vector<std::string_view>& keys,
                                                 const LookupTuning& tuning = {});

}  // namespace vr
