#include "match/WindowScan.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "match/WindowHash.h"

namespace vr {

namespace {

constexpr std::uint32_t kNoGroup = UINT32_MAX;
// A bucket with more distinct keys than this is crowded: its keys look for other windows.
constexpr std::uint32_t kCrowd = 64;
// Identical keys are sought in buckets of more keys than this: every hit tests them all.
constexpr std::uint32_t kShared = 4;
// Windows tried for a key of a crowded bucket (every one of a short key, some spread over a
// long one); more would cost more than they save.
constexpr std::size_t kMaxCandidates = 16;

std::uint64_t HashBytes(std::string_view key, const Seeds& s) {
    std::uint64_t h = s.s0 ^ key.size();
    std::size_t i = 0;
    for (; i + 8 <= key.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, key.data() + i, 8);
        h = Mum(h ^ w, s.s2);
    }
    std::uint64_t tail = 0;
    std::memcpy(&tail, key.data() + i, key.size() - i);
    return Mum(h ^ tail ^ s.s1, s.s2);
}

// The keys of one window width W (W to 2W - 1 bytes, or more for the widest), each bucketed
// by the W bytes at its anchor offset.
template <std::size_t W>
class WindowScan {
  public:
    WindowScan(const std::vector<std::string_view>& keys, const std::vector<std::uint32_t>& own,
               std::uint64_t seed, std::vector<KeyCopy>& copies)
        : keys_(keys) {
        const std::size_t copiesBefore = copies.size();
        // A table that came out crowded all the same (the hash beaten) is built again with
        // another seed; the last try stays whatever it gives, the budget still bounds the scan.
        for (std::uint64_t attempt = 0;; ++attempt) {
            seeds_ = SeedsOf(seed + attempt * 0x632BE59BD9B4E019ull);
            if (Build(own, copies) || attempt == 3)
                break;
            copies.resize(copiesBefore);
        }
        Layout();
    }

    // Scans `text` from its start. A bucket that spends more than its own allowance is given
    // up and its open keys appended to `rest`; when the whole budget runs out, every open key
    // is, and the result is false.
    bool Run(std::string_view text, std::size_t budget, std::vector<std::size_t>& found,
             std::vector<std::uint32_t>& rest) {
        const std::size_t n = text.size();
        if (n < W)
            return true;
        const char* t = text.data();
        const std::size_t positions = n - W + 1;
        // Each bucket may also spend its keys' share of the whole budget: a window that many
        // keys share recurs in a long text more often.
        // No bucket may take more than a small part of it, though.
        if (open_ > 0) {
            const double share = static_cast<double>(budget) / static_cast<double>(open_);
            const double most = static_cast<double>(budget) / 64;
            for (Group& g : groups_) {
                const double credit = g.credit + std::min(share * g.live, most);
                g.credit = credit < UINT32_MAX ? static_cast<std::uint32_t>(credit) : UINT32_MAX;
            }
        }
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
                const std::uint64_t h = HashWindow(LoadWindow<W>(t + base + i), seeds_);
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
                std::size_t probes = 0;
                const std::uint32_t g = Find(hashes[hits[c]], LoadWindow<W>(t + pos), probes);
                work += probes;
                if (g != kNoGroup && groups_[g].live > 0) {
                    Group& group = groups_[g];
                    const std::size_t spent = Verify(group, text, pos, found);
                    work += spent;
                    if (spent >= group.credit) {
                        GiveUp(group, rest);
                    } else {
                        group.credit -= static_cast<std::uint32_t>(spent);
                    }
                }
                if (work > budget) {
                    for (Group& group : groups_)
                        GiveUp(group, rest);
                    return false;
                }
            }
        }
        return true;
    }

  private:
    struct Group {
        std::uint64_t a;
        std::uint64_t b;
        std::uint32_t begin;   // first member
        std::uint32_t live;    // members (while building) or members not yet found
        std::uint32_t credit;  // verification work left to the bucket
    };

    // A slot keeps part of the hash so that a false hit rarely touches the group itself.
    struct Slot {
        std::uint32_t tag;
        std::uint32_t group;  // index + 1, 0 = empty
    };

    // A member carries its size and 4 more of its bytes, so that most misses are told without
    // touching the key itself.
    struct Member {
        std::uint32_t key;
        std::uint32_t offset;  // of the window in the key
        std::uint32_t size;
        std::uint32_t check;
    };

    // Where the check bytes lie: outside the window, after it when there is room.
    static std::size_t CheckAt(std::size_t offset, std::size_t size) {
        if (offset + W + 4 <= size)
            return offset + W;
        return offset >= 4 ? offset - 4 : size - 4;
    }

    static std::uint32_t CheckBytes(const char* p) {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }

    // Hands the open keys of `g` to `rest`.
    void GiveUp(Group& g, std::vector<std::uint32_t>& rest) {
        for (std::uint32_t m = g.begin; m < g.begin + g.live; ++m)
            rest.push_back(members_[m].key);
        open_ -= g.live;
        g.live = 0;
    }

    struct Entry {
        std::uint32_t key;
        std::uint32_t offset;
        std::uint32_t group;  // kNoGroup: answered by an identical key
    };

    std::size_t SlotOf(std::uint64_t h) const {
        return static_cast<std::size_t>(h >> 7) & slotMask_;
    }
    // Stirred again so that the tag does not repeat the bits that chose the slot or the filter bit.
    static std::uint32_t TagOf(std::uint64_t h) {
        return static_cast<std::uint32_t>((h * 0xD6E8FEB86659FD93ull) >> 32);
    }

    std::uint32_t Find(std::uint64_t h, Window w, std::size_t& probes) const {
        const std::uint32_t tag = TagOf(h);
        for (std::size_t idx = SlotOf(h);; idx = (idx + 1) & slotMask_, ++probes) {
            const Slot s = slots_[idx];
            if (s.group == 0)
                return kNoGroup;
            if (s.tag == tag) {
                const Group& g = groups_[s.group - 1];
                if (g.a == w.a && g.b == w.b)
                    return s.group - 1;
            }
        }
    }

    void Place(std::uint32_t g) {
        const std::uint64_t h = HashWindow({groups_[g].a, groups_[g].b}, seeds_);
        std::size_t idx = SlotOf(h);
        while (slots_[idx].group != 0) {
            idx = (idx + 1) & slotMask_;
            ++probes_;
        }
        slots_[idx] = {TagOf(h), g + 1};
    }

    void ResetSlots(std::size_t count) {
        slots_.assign(count, Slot{0, 0});
        slotMask_ = count - 1;
    }

    // The group of window `w`, made when missing; the table stays at most half full.
    std::uint32_t Intern(std::uint64_t h, Window w) {
        const std::uint32_t g = Find(h, w, probes_);
        if (g != kNoGroup)
            return g;
        if (2 * (groups_.size() + 1) > slots_.size()) {
            ResetSlots(2 * slots_.size());
            for (std::uint32_t i = 0; i < groups_.size(); ++i)
                Place(i);
        }
        groups_.push_back({w.a, w.b, 0, 0, 0});
        const auto added = static_cast<std::uint32_t>(groups_.size() - 1);
        Place(added);
        return added;
    }

    // Buckets the keys; false when the table came out crowded.
    bool Build(const std::vector<std::uint32_t>& own, std::vector<KeyCopy>& copies) {
        const std::size_t count = own.size();
        ResetSlots(std::bit_ceil(std::max<std::size_t>(16, 2 * count)));
        groups_.clear();
        groups_.reserve(count);
        probes_ = 0;
        const std::size_t probeLimit = 8 * count + 4096;

        entries_.resize(count);
        constexpr std::size_t kAhead = 8;  // slots fetched ahead of their key
        for (std::size_t i = 0; i < count; ++i) {
            if (i + kAhead < count)
                __builtin_prefetch(&slots_[SlotOf(
                    HashWindow(LoadWindow<W>(keys_[own[i + kAhead]].data()), seeds_))]);
            const Window w = LoadWindow<W>(keys_[own[i]].data());
            const std::uint32_t g = Intern(HashWindow(w, seeds_), w);
            entries_[i] = {own[i], 0, g};
            ++groups_[g].live;
            if (probes_ > probeLimit)
                return false;
        }

        if (std::none_of(groups_.begin(), groups_.end(),
                         [](const Group& g) { return g.live > kShared; }))
            return true;
        std::vector<std::uint32_t> busy;
        for (std::size_t i = 0; i < count; ++i)
            if (groups_[entries_[i].group].live > kShared)
                busy.push_back(static_cast<std::uint32_t>(i));
        Deduplicate(busy, copies);
        std::vector<std::uint32_t> crowded;
        for (std::uint32_t i : busy)
            if (entries_[i].group != kNoGroup && groups_[entries_[i].group].live > kCrowd)
                crowded.push_back(i);
        if (crowded.empty())
            return true;
        // The bytes all keys of a crowded bucket share tell none apart: their new windows
        // start where they begin to differ.
        std::vector<std::uint32_t> reference(groups_.size(), kNoGroup);
        std::vector<std::uint32_t> shared(groups_.size(), UINT32_MAX);
        for (std::uint32_t i : crowded) {
            const Entry& e = entries_[i];
            if (e.group == kNoGroup)
                continue;
            if (reference[e.group] == kNoGroup)
                reference[e.group] = e.key;
            const std::string_view a = keys_[e.key];
            const std::string_view b = keys_[reference[e.group]];
            const std::size_t limit =
                std::min<std::size_t>(shared[e.group], std::min(a.size(), b.size()));
            std::size_t same = 0;
            while (same < limit && a[same] == b[same])
                ++same;
            shared[e.group] = static_cast<std::uint32_t>(same);
        }
        // All of them leave first, so that every choice sees how loaded a window stays.
        for (std::uint32_t i : crowded)
            if (entries_[i].group != kNoGroup)
                --groups_[entries_[i].group].live;
        for (std::uint32_t i : crowded) {
            Entry& e = entries_[i];
            if (e.group != kNoGroup)
                Reanchor(e, shared[e.group]);
            if (probes_ > 2 * probeLimit + kMaxCandidates * crowded.size())
                return false;
        }
        return true;
    }

    // Identical keys of busy buckets keep one of them; the others copy its answer.
    void Deduplicate(const std::vector<std::uint32_t>& crowded, std::vector<KeyCopy>& copies) {
        struct Item {
            std::uint32_t group;
            std::uint32_t entry;
            std::uint64_t hash;
        };
        std::vector<Item> items;
        items.reserve(crowded.size());
        for (std::uint32_t i : crowded)
            items.push_back({entries_[i].group, i, HashBytes(keys_[entries_[i].key], seeds_)});
        std::sort(items.begin(), items.end(), [](const Item& x, const Item& y) {
            return x.group != y.group ? x.group < y.group : x.hash < y.hash;
        });
        std::vector<std::uint32_t> kept;  // distinct keys of the current run of equal hashes
        for (std::size_t r = 0; r < items.size();) {
            std::size_t end = r + 1;
            while (end < items.size() && items[end].group == items[r].group &&
                   items[end].hash == items[r].hash)
                ++end;
            kept.clear();
            for (std::size_t i = r; i < end; ++i) {
                Entry& e = entries_[items[i].entry];
                const auto same = std::find_if(kept.begin(), kept.end(), [&](std::uint32_t k) {
                    return keys_[entries_[k].key] == keys_[e.key];
                });
                if (same == kept.end()) {
                    kept.push_back(items[i].entry);
                } else {
                    copies.push_back({e.key, entries_[*same].key});
                    --groups_[e.group].live;
                    e.group = kNoGroup;
                }
            }
            r = end;
        }
    }

    // Puts the key (out of its bucket) back into the bucket, among those of its windows, that
    // holds the fewest keys. The windows tried go on from where the key differs from the others
    // of its old bucket (what follows there, a score and a name, is rare in the text too), then
    // back a little from there.
    void Reanchor(Entry& e, std::size_t differs) {
        const std::string_view key = keys_[e.key];
        const std::size_t span = key.size() - W;
        const std::size_t from = std::min(differs, span);
        const std::size_t stride =
            std::max<std::size_t>(1, (span + kMaxCandidates) / kMaxCandidates);
        std::size_t best = SIZE_MAX;
        std::size_t bestOffset = 0;
        std::size_t tried = 0;
        const auto consider = [&](std::size_t offset) {
            const Window w = LoadWindow<W>(key.data() + offset);
            const std::uint32_t g = Find(HashWindow(w, seeds_), w, probes_);
            const std::size_t there = g == kNoGroup ? 0 : groups_[g].live;
            if (there < best) {
                best = there;
                bestOffset = offset;
            }
            ++tried;
        };
        // A window near where the keys differ, with a few keys, is better than one of no other
        // key far into the names (those recur all over the text); one within the shared bytes
        // is no good at all.
        constexpr std::size_t kFew = 4;
        const std::size_t lowest = from > W / 4 ? from - W / 4 : 0;
        for (std::size_t o = from; o <= span && best >= kFew && tried < kMaxCandidates; o += stride)
            consider(o);
        for (std::size_t o = from;
             o >= lowest + stride && best >= kFew && tried < kMaxCandidates;) {
            o -= stride;
            consider(o);
        }
        const Window w = LoadWindow<W>(key.data() + bestOffset);
        e.group = Intern(HashWindow(w, seeds_), w);
        e.offset = static_cast<std::uint32_t>(bestOffset);
        ++groups_[e.group].live;
    }

    // Members grouped by bucket, and the filter of the buckets that have any.
    void Layout() {
        std::uint32_t begin = 0;
        std::size_t used = 0;
        for (Group& g : groups_) {
            g.begin = begin;
            begin += g.live;
            used += g.live > 0;
            g.live = 0;
        }
        members_.resize(begin);
        for (const Entry& e : entries_) {
            if (e.group == kNoGroup)
                continue;
            Group& g = groups_[e.group];
            const std::string_view key = keys_[e.key];
            const auto size = static_cast<std::uint32_t>(key.size());
            members_[g.begin + g.live++] = {e.key, e.offset, size,
                                            CheckBytes(key.data() + CheckAt(e.offset, size))};
            // A bucket may spend a few times the bytes of its keys and some tests of each, then
            // it is given up.
            const std::uint64_t credit = std::uint64_t{g.credit} + 4 * std::uint64_t{size} + 64;
            g.credit = static_cast<std::uint32_t>(std::min<std::uint64_t>(credit, UINT32_MAX));
        }
        for (Group& g : groups_)
            g.credit = static_cast<std::uint32_t>(
                std::min<std::uint64_t>(std::uint64_t{g.credit} + 4096, UINT32_MAX));
        open_ = begin;
        entries_ = {};

        // 16 filter bits per bucket: about one position in sixteen is a false hit.
        const std::size_t bits = std::bit_ceil(std::max<std::size_t>(1 << 16, 16 * used));
        filterShift_ = 64 - (std::bit_width(bits) - 1);
        filter_.assign(bits / 64, 0);
        for (const Group& g : groups_) {
            if (g.live == 0)
                continue;
            const std::uint64_t bit = HashWindow({g.a, g.b}, seeds_) >> filterShift_;
            filter_[bit >> 6] |= std::uint64_t{1} << (bit & 63);
        }
    }

    // Compares the open keys of `g` with the text around `pos` and retires those found;
    // returns the bytes compared.
    std::size_t Verify(Group& g, std::string_view text, std::size_t pos,
                       std::vector<std::size_t>& found) {
        std::size_t work = 0;
        std::uint32_t m = g.begin;
        std::uint32_t end = g.begin + g.live;
        const char* t = text.data();
        while (m < end) {
            const Member member = members_[m];
            ++work;
            const std::size_t o = member.offset;
            // The window matched; the check bytes, then the bytes before and after the window
            // must too.
            bool match = pos >= o && member.size <= text.size() - (pos - o) &&
                         CheckBytes(t + pos - o + CheckAt(o, member.size)) == member.check;
            if (match) {
                const std::string_view key = keys_[member.key];
                match = std::memcmp(t + pos - o, key.data(), o) == 0 &&
                        std::memcmp(t + pos + W, key.data() + o + W, key.size() - o - W) == 0;
                // A miss mostly stops early; a long key that almost occurs again and again (a
                // run of one letter) still adds up.
                work += match ? key.size() : 16 + key.size() / 4;
            }
            if (match) {
                found[member.key] = pos - o;
                members_[m] = members_[--end];
                --open_;
            } else {
                ++m;
            }
        }
        g.live = end - g.begin;
        return work;
    }

    const std::vector<std::string_view>& keys_;
    Seeds seeds_{};
    std::vector<Group> groups_;
    std::vector<Entry> entries_;  // while building
    std::vector<Member> members_;
    std::vector<Slot> slots_;
    std::size_t slotMask_ = 0;
    std::size_t probes_ = 0;  // while building
    std::vector<std::uint64_t> filter_;
    int filterShift_ = 0;
    std::size_t open_ = 0;
};

}  // namespace

template <std::size_t W>
void ScanWidth(std::string_view text, const std::vector<std::string_view>& keys,
               const std::vector<std::uint32_t>& own, std::size_t ownBytes,
               const LookupTuning& tuning, std::uint64_t seed, std::vector<std::size_t>& found,
               std::vector<std::uint32_t>& rest, std::vector<KeyCopy>& copies) {
    if (own.empty())
        return;
    WindowScan<W> scan(keys, own, seed, copies);
    const std::size_t budget = tuning.scanBudget != LookupTuning::kAutoBudget
                                   ? tuning.scanBudget
                                   : 8 * (text.size() + ownBytes) + (std::size_t{1} << 20);
    // Every key the scan did not give up on is settled.
    scan.Run(text, budget, found, rest);
}

template void ScanWidth<16>(std::string_view, const std::vector<std::string_view>&,
                            const std::vector<std::uint32_t>&, std::size_t, const LookupTuning&,
                            std::uint64_t, std::vector<std::size_t>&, std::vector<std::uint32_t>&,
                            std::vector<KeyCopy>&);
template void ScanWidth<8>(std::string_view, const std::vector<std::string_view>&,
                           const std::vector<std::uint32_t>&, std::size_t, const LookupTuning&,
                           std::uint64_t, std::vector<std::size_t>&, std::vector<std::uint32_t>&,
                           std::vector<KeyCopy>&);
template void ScanWidth<4>(std::string_view, const std::vector<std::string_view>&,
                           const std::vector<std::uint32_t>&, std::size_t, const LookupTuning&,
                           std::uint64_t, std::vector<std::size_t>&, std::vector<std::uint32_t>&,
                           std::vector<KeyCopy>&);

}  // namespace vr
