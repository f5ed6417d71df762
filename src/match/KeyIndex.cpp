#include "match/KeyIndex.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include "match/PlainSearch.h"
#include "match/SuffixIndex.h"

namespace vr {

namespace {

constexpr std::size_t kWidth = 16;  // bytes of a key that choose its bucket
constexpr std::size_t kNone = std::string_view::npos;

struct Window {
    std::uint64_t a;
    std::uint64_t b;
};

inline Window Load(const char* p) {
    Window w;
    std::memcpy(&w.a, p, 8);
    std::memcpy(&w.b, p + 8, 8);
    return w;
}

inline std::uint64_t Mix(Window w) {
    std::uint64_t h = w.a * 0x9E3779B97F4A7C15ull ^ w.b * 0xC2B2AE3D27D4EB4Full;
    h ^= h >> 31;
    h *= 0x165667B19E3779F9ull;
    return h ^ (h >> 29);
}

// Keys of kWidth bytes or more, bucketed by their first kWidth bytes.
class PrefixScan {
  public:
    PrefixScan(const std::vector<std::string_view>& keys, std::vector<std::uint32_t> longKeys)
        : keys_(keys) {
        const std::size_t slots = std::bit_ceil(std::max<std::size_t>(16, 2 * longKeys.size()));
        slots_.assign(slots, Slot{0, 0});
        slotMask_ = slots - 1;
        std::vector<std::uint32_t> groupOf(longKeys.size());
        groups_.reserve(longKeys.size());
        constexpr std::size_t kAhead = 8;  // slots fetched ahead of their key
        for (std::size_t i = 0; i < longKeys.size(); ++i) {
            if (i + kAhead < longKeys.size())
                __builtin_prefetch(&slots_[SlotOf(Mix(Load(keys[longKeys[i + kAhead]].data())))]);
            const Window w = Load(keys[longKeys[i]].data());
            const std::uint64_t h = Mix(w);
            std::size_t idx = SlotOf(h);
            for (;;) {
                const Slot s = slots_[idx];
                if (s.group == 0) {
                    groups_.push_back({w.a, w.b, 0, 0});
                    slots_[idx] = {TagOf(h), static_cast<std::uint32_t>(groups_.size())};
                    groupOf[i] = static_cast<std::uint32_t>(groups_.size() - 1);
                    break;
                }
                if (s.tag == TagOf(h) && groups_[s.group - 1].a == w.a &&
                    groups_[s.group - 1].b == w.b) {
                    groupOf[i] = s.group - 1;
                    break;
                }
                idx = (idx + 1) & slotMask_;
            }
            ++groups_[groupOf[i]].live;
        }
        std::uint32_t begin = 0;
        for (Group& g : groups_) {
            g.begin = begin;
            begin += g.live;
            g.live = 0;
        }
        members_.resize(longKeys.size());
        for (std::size_t i = 0; i < longKeys.size(); ++i) {
            Group& g = groups_[groupOf[i]];
            members_[g.begin + g.live++] = longKeys[i];
        }
        open_ = longKeys.size();

        // 16 filter bits per bucket: about one position in sixteen is a false hit.
        const std::size_t bits = std::bit_ceil(std::max<std::size_t>(1 << 16, 16 * groups_.size()));
        filterShift_ = 64 - (std::bit_width(bits) - 1);
        filter_.assign(bits / 64, 0);
        for (const Group& g : groups_) {
            const std::uint64_t bit = Mix({g.a, g.b}) >> filterShift_;
            filter_[bit >> 6] |= std::uint64_t{1} << (bit & 63);
        }
    }

    // Scans `text` from its start; returns false when the budget ran out before the end.
    bool Run(std::string_view text, std::size_t budget, std::vector<std::size_t>& found) {
        const std::size_t n = text.size();
        if (n < kWidth)
            return true;
        const char* t = text.data();
        const std::size_t positions = n - kWidth + 1;
        // Positions go in blocks: first every hash of the block, with its filter word fetched
        // ahead, then the filter bits, with the slots of the hits fetched ahead, then the hits in
        // order. The misses of one block overlap instead of following one another.
        constexpr std::size_t kBlock = 64;
        std::uint64_t hashes[kBlock];
        std::uint32_t hits[kBlock];
        std::size_t work = 0;
        for (std::size_t base = 0; base < positions && open_ > 0; base += kBlock) {
            const std::size_t count = std::min(kBlock, positions - base);
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint64_t h = Mix(Load(t + base + i));
                hashes[i] = h;
                __builtin_prefetch(&filter_[(h >> filterShift_) >> 6]);
            }
            std::size_t hitCount = 0;
            for (std::size_t i = 0; i < count; ++i) {
                const std::uint64_t bit = hashes[i] >> filterShift_;
                if ((filter_[bit >> 6] >> (bit & 63)) & 1) {
                    hits[hitCount++] = static_cast<std::uint32_t>(i);
                    __builtin_prefetch(&slots_[SlotOf(hashes[i])]);
                }
            }
            for (std::size_t c = 0; c < hitCount; ++c) {
                const std::size_t pos = base + hits[c];
                Group* g = Find(hashes[hits[c]], Load(t + pos));
                if (g == nullptr || g->live == 0)
                    continue;
                work += Verify(*g, text, pos, found);
                if (work > budget)
                    return false;
            }
        }
        return true;
    }

    // The keys not yet found.
    void AppendOpen(std::vector<std::uint32_t>& out) const {
        for (const Group& g : groups_)
            out.insert(out.end(), members_.begin() + g.begin, members_.begin() + g.begin + g.live);
    }

  private:
    struct Group;

    // Compares the open keys of `g` with the text at `pos` and retires those found; returns the
    // bytes compared.
    std::size_t Verify(Group& g, std::string_view text, std::size_t pos,
                       std::vector<std::size_t>& found) {
        std::size_t work = 0;
        std::uint32_t m = g.begin;
        std::uint32_t end = g.begin + g.live;
        while (m < end) {
            const std::uint32_t k = members_[m];
            const std::string_view key = keys_[k];
            work += key.size();
            if (key.size() <= text.size() - pos &&
                std::memcmp(text.data() + pos + kWidth, key.data() + kWidth, key.size() - kWidth) ==
                    0) {
                found[k] = pos;
                members_[m] = members_[--end];
                --open_;
            } else {
                ++m;
            }
        }
        g.live = end - g.begin;
        return work;
    }

    struct Group {
        std::uint64_t a;
        std::uint64_t b;
        std::uint32_t begin;  // first member
        std::uint32_t live;   // members not yet found
    };

    // A slot keeps part of the hash so that a false hit rarely touches the group itself.
    struct Slot {
        std::uint32_t tag;
        std::uint32_t group;  // index + 1, 0 = empty
    };

    std::size_t SlotOf(std::uint64_t h) const {
        return static_cast<std::size_t>(h >> 7) & slotMask_;
    }
    // Stirred again so that the tag does not repeat the bits that chose the slot or the filter bit.
    static std::uint32_t TagOf(std::uint64_t h) {
        return static_cast<std::uint32_t>((h * 0xD6E8FEB86659FD93ull) >> 32);
    }

    Group* Find(std::uint64_t h, Window w) {
        const std::uint32_t tag = TagOf(h);
        for (std::size_t idx = SlotOf(h);; idx = (idx + 1) & slotMask_) {
            const Slot s = slots_[idx];
            if (s.group == 0)
                return nullptr;
            if (s.tag == tag) {
                Group& g = groups_[s.group - 1];
                if (g.a == w.a && g.b == w.b)
                    return &g;
            }
        }
    }

    const std::vector<std::string_view>& keys_;
    std::vector<Group> groups_;
    std::vector<std::uint32_t> members_;  // key indexes, grouped
    std::vector<Slot> slots_;
    std::size_t slotMask_ = 0;
    std::vector<std::uint64_t> filter_;
    int filterShift_ = 0;
    std::size_t open_ = 0;
};

}  // namespace

std::vector<std::size_t> IndexedFirstOccurrences(std::string_view text,
                                                 const std::vector<std::string_view>& keys,
                                                 const LookupTuning& tuning) {
    if (keys.size() >= UINT32_MAX)  // beyond the 32-bit key numbers of the buckets
        return PlainFirstOccurrences(text, keys);
    std::vector<std::size_t> found(keys.size(), kNone);
    std::vector<std::uint32_t> longKeys;
    std::vector<std::uint32_t> rest;  // keys for the suffix array
    std::size_t longBytes = 0;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const std::size_t size = keys[k].size();
        if (size == 0 || size > text.size())
            continue;  // never found
        if (tuning.scan && size >= kWidth) {
            longKeys.push_back(static_cast<std::uint32_t>(k));
            longBytes += size;
        } else {
            rest.push_back(static_cast<std::uint32_t>(k));
        }
    }

    if (!longKeys.empty()) {
        PrefixScan scan(keys, std::move(longKeys));
        const std::size_t budget = tuning.scanBudget != LookupTuning::kAutoBudget
                                       ? tuning.scanBudget
                                       : 4 * (text.size() + longBytes) + (std::size_t{1} << 20);
        // A scan that reached the end settles every key; otherwise the open ones go on.
        if (!scan.Run(text, budget, found))
            scan.AppendOpen(rest);
    }
    if (rest.empty())
        return found;

    if (rest.size() <= tuning.maxPlainKeys || text.size() > SuffixIndex::kMaxTextSize) {
        std::vector<std::string_view> some;
        some.reserve(rest.size());
        for (std::uint32_t k : rest)
            some.push_back(keys[k]);
        const std::vector<std::size_t> plain = PlainFirstOccurrences(text, some);
        for (std::size_t i = 0; i < rest.size(); ++i)
            found[rest[i]] = plain[i];
        return found;
    }
    const SuffixIndex index(text);
    for (std::uint32_t k : rest)
        found[k] = index.FirstOccurrence(keys[k]);
    return found;
}

}  // namespace vr
