#include "match/KeyIndex.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "match/KeyAutomaton.h"
#include "match/PlainSearch.h"
#include "match/SuffixIndex.h"
#include "match/WindowHash.h"
#include "match/WindowScan.h"

namespace vr {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// Keys of 1 to 3 bytes: a bit table of the wanted values for each length, tested at every
// position until all are found. Exact and linear, so no budget.
void ScanTiny(std::string_view text, const std::vector<std::string_view>& keys,
              const std::vector<std::uint32_t>& tiny, std::vector<std::size_t>& found) {
    if (tiny.empty())
        return;
    const auto value = [](std::string_view key) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < key.size(); ++i)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(key[i])) << (8 * i);
        return v;
    };
    std::vector<std::uint64_t> wanted[4];
    std::size_t open = 0;
    for (std::uint32_t k : tiny) {
        const std::size_t length = keys[k].size();
        std::vector<std::uint64_t>& bits = wanted[length];
        if (bits.empty())
            bits.assign(std::max<std::size_t>(1, (std::size_t{1} << (8 * length)) / 64), 0);
        const std::uint32_t v = value(keys[k]);
        const std::uint64_t mask = std::uint64_t{1} << (v & 63);
        if ((bits[v >> 6] & mask) == 0) {
            bits[v >> 6] |= mask;
            ++open;
        }
    }
    std::vector<std::size_t> first1(wanted[1].empty() ? 0 : 256, kNone);
    std::vector<std::size_t> first2(wanted[2].empty() ? 0 : 65536, kNone);
    std::unordered_map<std::uint32_t, std::size_t> first3;
    const auto take = [&open](std::vector<std::uint64_t>& bits, std::uint32_t v) {
        const std::uint64_t mask = std::uint64_t{1} << (v & 63);
        if (bits.empty() || (bits[v >> 6] & mask) == 0)
            return false;
        bits[v >> 6] &= ~mask;
        --open;
        return true;
    };
    const auto* t = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t p = 0; p < n && open > 0; ++p) {
        std::uint32_t v = t[p];
        if (take(wanted[1], v))
            first1[v] = p;
        if (p + 1 >= n)
            continue;
        v |= static_cast<std::uint32_t>(t[p + 1]) << 8;
        if (take(wanted[2], v))
            first2[v] = p;
        if (p + 2 >= n)
            continue;
        v |= static_cast<std::uint32_t>(t[p + 2]) << 16;
        if (take(wanted[3], v))
            first3.emplace(v, p);
    }
    for (std::uint32_t k : tiny) {
        const std::uint32_t v = value(keys[k]);
        switch (keys[k].size()) {
            case 1:
                found[k] = first1[v];
                break;
            case 2:
                found[k] = first2[v];
                break;
            default: {
                const auto at = first3.find(v);
                found[k] = at == first3.end() ? kNone : at->second;
            }
        }
    }
}

// The keys the scans gave up on, through automata of at most `maxCells` cells: all at once when
// they fit, else cut in halves, each half an automaton and a scan of its own. A few scans of the
// text cost less than sorting its suffixes; past kMaxScans the keys not yet served are returned
// for the suffix array.
std::vector<std::uint32_t> AutomatonInBatches(std::string_view text,
                                              const std::vector<std::string_view>& keys,
                                              const std::vector<std::uint32_t>& which,
                                              std::size_t maxCells,
                                              std::vector<std::size_t>& found) {
    constexpr std::size_t kMaxScans = 8;
    std::vector<std::uint32_t> left;
    std::vector<std::pair<std::size_t, std::size_t>> pending{{0, which.size()}};
    std::size_t scans = 0;
    while (!pending.empty()) {
        const auto [begin, end] = pending.back();
        pending.pop_back();
        const std::vector<std::uint32_t> batch(which.begin() + static_cast<std::ptrdiff_t>(begin),
                                               which.begin() + static_cast<std::ptrdiff_t>(end));
        if (AutomatonFirstOccurrences(text, keys, batch, maxCells, found)) {
            ++scans;
            continue;
        }
        // Every range still waiting takes a scan at least.
        if (end - begin < 2 || scans + pending.size() + 2 > kMaxScans) {
            left.insert(left.end(), batch.begin(), batch.end());
            continue;
        }
        const std::size_t middle = begin + (end - begin) / 2;
        pending.push_back({middle, end});
        pending.push_back({begin, middle});
    }
    return left;
}

}  // namespace

std::vector<std::size_t> IndexedFirstOccurrences(std::string_view text,
                                                 const std::vector<std::string_view>& keys,
                                                 const LookupTuning& tuning) {
    if (keys.size() >= UINT32_MAX)  // beyond the 32-bit key numbers of the buckets
        return PlainFirstOccurrences(text, keys);
    std::vector<std::size_t> found(keys.size(), kNone);
    std::vector<std::uint32_t> wide, middle, narrow, tiny;  // by window width: 16, 8, 4, none
    std::size_t wideBytes = 0, middleBytes = 0, narrowBytes = 0;
    std::vector<std::uint32_t> rest;  // keys for the suffix array
    // A key equal to the one before it takes that one's answer: a list of one key repeated
    // costs a comparison a line, not a place in a bucket.
    std::vector<KeyCopy> repeats;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const std::size_t size = keys[k].size();
        const auto key = static_cast<std::uint32_t>(k);
        if (size == 0 || size > text.size())
            continue;  // never found
        if (k > 0 && keys[k] == keys[k - 1]) {
            repeats.push_back({key, key - 1});
            continue;
        }
        if (!tuning.scan) {
            rest.push_back(key);
        } else if (size >= 16) {
            wide.push_back(key);
            wideBytes += size;
        } else if (size >= 8) {
            middle.push_back(key);
            middleBytes += size;
        } else if (size >= 4) {
            narrow.push_back(key);
            narrowBytes += size;
        } else {
            tiny.push_back(key);
        }
    }

    const std::uint64_t seed = tuning.seed != 0 ? tuning.seed : FreshSeed();
    std::vector<KeyCopy> copies;
    ScanWidth<16>(text, keys, wide, wideBytes, tuning, seed, found, rest, copies);
    ScanWidth<8>(text, keys, middle, middleBytes, tuning, seed + 1, found, rest, copies);
    ScanWidth<4>(text, keys, narrow, narrowBytes, tuning, seed + 2, found, rest, copies);
    ScanTiny(text, keys, tiny, found);

    if (rest.size() > tuning.maxPlainKeys && tuning.maxAutomatonCells > 0)
        rest = AutomatonInBatches(text, keys, rest, tuning.maxAutomatonCells, found);
    if (!rest.empty()) {
        if (rest.size() <= tuning.maxPlainKeys || text.size() > SuffixIndex::kMaxTextSize) {
            std::vector<std::string_view> some;
            some.reserve(rest.size());
            for (std::uint32_t k : rest)
                some.push_back(keys[k]);
            const std::vector<std::size_t> plain = PlainFirstOccurrences(text, some);
            for (std::size_t i = 0; i < rest.size(); ++i)
                found[rest[i]] = plain[i];
        } else {
            const SuffixIndex index(text);
            for (std::uint32_t k : rest)
                found[k] = index.FirstOccurrence(keys[k]);
        }
    }
    for (const KeyCopy& c : copies)
        found[c.key] = found[c.from];
    // In order, so that a run of repeats passes its first key's answer all along.
    for (const KeyCopy& c : repeats)
        found[c.key] = found[c.from];
    return found;
}

}  // namespace vr