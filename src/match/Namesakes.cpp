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

std::vector<std::string_view> KeysOf(const ListPane& list) {
    std::vector<std::string_view> keys;
    keys.reserve(list.LineCount());
    for (std::size_t i = 0; i < list.LineCount(); ++i)
        keys.push_back(MatchKey(list.Line(i)));
    return keys;
}

// Lines are numbered over both lists: list 1's from 0, then list 2's.
class Marker {
  public:
    Marker(const std::vector<std::string_view>& keys1, const std::vector<std::string_view>& keys2,
           AmbiguousKeys& out)
        : keys1_(keys1), keys2_(keys2), out_(out) {}

    std::string_view Key(std::size_t id) const {
        return id < keys1_.size() ? keys1_[id] : keys2_[id - keys1_.size()];
    }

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
                in1 += *i < keys1_.size() ? 1 : 0;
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
        if (id < keys1_.size())
            out_.list1[id] = true;
        else
            out_.list2[id - keys1_.size()] = true;
    }

    const std::vector<std::string_view>& keys1_;
    const std::vector<std::string_view>& keys2_;
    AmbiguousKeys& out_;
};

}  // namespace

AmbiguousKeys FindAmbiguousKeys(const std::vector<std::string_view>& keys1,
                                const std::vector<std::string_view>& keys2, std::uint64_t seed) {
    AmbiguousKeys out{.list1 = std::vector<bool>(keys1.size(), false),
                      .list2 = std::vector<bool>(keys2.size(), false)};
    const std::size_t lines = keys1.size() + keys2.size();
    Marker marker(keys1, keys2, out);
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

    // Every line's hash, then the lines sorted by hash: first shared out into buckets by the
    // hash's top bits (a few lines each), then each bucket sorted. Two passes over flat arrays
    // instead of a hash table's random probe per line.
    const Seeds seeds = SeedsOf(seed != 0 ? seed : FreshSeed());
    std::vector<std::uint64_t> hashes(lines);
    std::size_t keyed = 0;
    for (std::size_t id = 0; id < lines; ++id) {
        const std::string_view key = marker.Key(id);
        hashes[id] = HashKey(key, seeds);
        keyed += key.empty() ? 0 : 1;
    }
    if (keyed < 2)
        return out;
    const int bits = std::clamp(static_cast<int>(std::bit_width(keyed)) - 2, 1, 22);
    const int shift = 64 - bits;
    std::vector<std::uint32_t> starts((std::size_t{1} << bits) + 1, 0);
    for (std::size_t id = 0; id < lines; ++id)
        if (!marker.Key(id).empty())
            ++starts[(hashes[id] >> shift) + 1];
    for (std::size_t b = 1; b < starts.size(); ++b)
        starts[b] += starts[b - 1];
    std::vector<std::uint32_t> order(keyed);
    {
        std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
        for (std::size_t id = 0; id < lines; ++id)
            if (!marker.Key(id).empty())
                order[next[hashes[id] >> shift]++] = static_cast<std::uint32_t>(id);
    }
    const auto byHash = [&hashes](std::uint32_t a, std::uint32_t b) {
        return hashes[a] < hashes[b];
    };
    for (std::size_t b = 0; b + 1 < starts.size(); ++b) {
        std::uint32_t* const begin = order.data() + starts[b];
        std::uint32_t* const end = order.data() + starts[b + 1];
        if (end - begin < 2)
            continue;
        std::sort(begin, end, byHash);
        for (std::uint32_t* run = begin; run != end;) {
            std::uint32_t* after = run + 1;
            while (after != end && hashes[*after] == hashes[*run])
                ++after;
            marker.MarkRun(run, after);
            run = after;
        }
    }
    return out;
}

AmbiguousKeys FindAmbiguousKeys(const ListPane& list1, const ListPane& list2) {
    return FindAmbiguousKeys(KeysOf(list1), KeysOf(list2));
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
