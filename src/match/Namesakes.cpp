#include "match/Namesakes.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>

#include "match/WindowHash.h"

namespace vr {

namespace {

std::uint64_t Load64(const char* p) {
    std::uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

std::uint64_t HashKey(std::string_view key, const Seeds& s) {
    const char* p = key.data();
    std::size_t n = key.size();
    std::uint64_t h = s.s2 ^ n;
    for (; n >= 16; p += 16, n -= 16)
        h = Mum(Load64(p) ^ s.s0 ^ h, Load64(p + 8) ^ s.s1);
    std::uint64_t a = 0, b = 0;
    if (n >= 8) {
        a = Load64(p);
        std::memcpy(&b, p + 8, n - 8);
    } else if (n > 0) {
        std::memcpy(&a, p, n);
    }
    return Mum(a ^ s.s0 ^ h, b ^ s.s1 ^ s.s2);
}

// Lines are numbered over both lists: list 1's from 0, then list 2's. `KeyAt(id)` is the key
// of line `id`.
template <typename KeyAt>
class Marker {
  public:
    Marker(std::size_t lines1, KeyAt keyAt, AmbiguousKeys& out)
        : lines1_(lines1), keyAt_(keyAt), out_(out) {}

    std::string_view Key(std::size_t id) const { return keyAt_(id); }

    // Lines whose keys may be equal (one hash): each set of equal keys among them is ambiguous
    // when more than one of its lines belongs to one list. Equal hashes of different keys are
    // a rare accident of a random seed, so taking one key at a time out of the run is cheap.
    template <typename Id>
    void MarkRun(Id* begin, Id* end) {
        while (end - begin > 1) {
            const std::string_view key = Key(*begin);
            Id* const rest = std::partition(begin, end, [&](Id id) { return Key(id) == key; });
            std::size_t in1 = 0;
            for (const Id* i = begin; i != rest; ++i)
                in1 += *i < lines1_ ? 1 : 0;
            const auto in2 = static_cast<std::size_t>(rest - begin) - in1;
            if (in1 > 1 || in2 > 1) {
                for (const Id* i = begin; i != rest; ++i)
                    Mark(*i);
            }
            begin = rest;
        }
    }

  private:
    void Mark(std::size_t id) {
        if (id < lines1_)
            out_.list1[id] = true;
        else
            out_.list2[id - lines1_] = true;
    }

    std::size_t lines1_;
    KeyAt keyAt_;
    AmbiguousKeys& out_;
};

template <typename KeyAt>
AmbiguousKeys Find(std::size_t lines1, std::size_t lines2, KeyAt keyAt, std::uint64_t seed) {
    AmbiguousKeys out{.list1 = std::vector<bool>(lines1, false),
                      .list2 = std::vector<bool>(lines2, false)};
    const std::size_t lines = lines1 + lines2;
    Marker<KeyAt> marker(lines1, keyAt, out);
    if (lines >= UINT32_MAX) {
        // Beyond the 32-bit line numbers below: a plain map of every key to its lines.
        std::unordered_map<std::string_view, std::vector<std::size_t>> byKey;
        for (std::size_t id = 0; id < lines; ++id)
            if (!marker.Key(id).empty())
                byKey[marker.Key(id)].push_back(id);
        for (auto& [key, ids] : byKey)
            marker.MarkRun(ids.data(), ids.data() + ids.size());
        return out;
    }

    // One word a line: the top bits of its key's hash above its line number. Sorting the words
    // brings equal hashes together: they are put in buckets of a few hundred by their top bits,
    // then each bucket is sorted where it lies in the cache. Flat arrays and a few passes over
    // them, instead of a hash table's random probe per line.
    const Seeds seeds = SeedsOf(seed != 0 ? seed : FreshSeed());
    const int idBits = std::max(1, static_cast<int>(std::bit_width(lines)));
    const std::uint64_t idMask = (std::uint64_t{1} << idBits) - 1;
    const int bits = std::clamp(static_cast<int>(std::bit_width(lines)) - 9, 1, 12);
    const int shift = 64 - bits;
    std::vector<std::size_t> starts((std::size_t{1} << bits) + 1, 0);
    std::vector<std::uint64_t> words;
    words.reserve(lines);
    for (std::size_t id = 0; id < lines; ++id) {
        const std::string_view key = marker.Key(id);
        if (key.empty())
            continue;
        const std::uint64_t word = (HashKey(key, seeds) & ~idMask) | id;
        words.push_back(word);
        ++starts[(word >> shift) + 1];
    }
    if (words.size() < 2)
        return out;
    for (std::size_t b = 1; b < starts.size(); ++b)
        starts[b] += starts[b - 1];
    // Scattered into a second array: independent stores, where moving the words in place
    // would chase one cache miss after another.
    {
        std::vector<std::uint64_t> scattered(words.size());
        std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
        for (const std::uint64_t word : words)
            scattered[next[word >> shift]++] = word;
        words.swap(scattered);
    }
    std::vector<std::uint32_t> run;
    for (std::size_t b = 0; b + 1 < starts.size(); ++b) {
        const auto begin = words.begin() + static_cast<std::ptrdiff_t>(starts[b]);
        const auto end = words.begin() + static_cast<std::ptrdiff_t>(starts[b + 1]);
        std::sort(begin, end);
        for (auto at = begin; at != end;) {
            auto after = at + 1;
            while (after != end && ((*after ^ *at) & ~idMask) == 0)
                ++after;
            // Most runs are one line of each list holding one person's key: no list has two
            // of them, so there is nothing to compare.
            if (after - at > 1) {
                run.clear();
                std::size_t in1 = 0;
                for (auto i = at; i != after; ++i) {
                    run.push_back(static_cast<std::uint32_t>(*i & idMask));
                    in1 += run.back() < lines1 ? 1 : 0;
                }
                if (in1 > 1 || run.size() - in1 > 1)
                    marker.MarkRun(run.data(), run.data() + run.size());
            }
            at = after;
        }
    }
    return out;
}

}  // namespace

AmbiguousKeys FindAmbiguousKeys(const std::vector<std::string_view>& keys1,
                                const std::vector<std::string_view>& keys2, std::uint64_t seed) {
    const auto keyAt = [&keys1, &keys2](std::size_t id) {
        return id < keys1.size() ? keys1[id] : keys2[id - keys1.size()];
    };
    return Find(keys1.size(), keys2.size(), keyAt, seed);
}

AmbiguousKeys FindAmbiguousKeys(const ListPane& list1, const ListPane& list2) {
    // The keys are read straight from the panes' line index: no table of them is made.
    const std::size_t lines1 = list1.LineCount();
    const auto keyAt = [&list1, &list2, lines1](std::size_t id) {
        return MatchKey(id < lines1 ? list1.Line(id) : list2.Line(id - lines1));
    };
    return Find(lines1, list2.LineCount(), keyAt, 0);
}

AmbiguousLines AmbiguousResultLines(const AmbiguousKeys& keys,
                                    const std::vector<MatchedPair>& pairs,
                                    const std::vector<std::size_t>& only1,
                                    const std::vector<std::size_t>& only2) {
    AmbiguousLines lines;
    for (std::size_t n = 0; n < pairs.size(); ++n)
        if (keys.list1.at(pairs[n].line1 - 1))
            lines.both.push_back(n + 1);
    const auto only = [](const std::vector<bool>& ambiguous, const std::vector<std::size_t>& from,
                         std::vector<std::size_t>& to) {
        for (std::size_t n = 0; n < from.size(); ++n)
            if (ambiguous.at(from[n] - 1))
                to.push_back(n + 1);
    };
    only(keys.list1, only1, lines.only1);
    only(keys.list2, only2, lines.only2);
    return lines;
}

}  // namespace vr
