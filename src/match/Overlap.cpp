/*
 * Counts, for each ordered pair of lists, the lines of one whose key occurs in the searched text
 * of the other. GatherKeys reduces the lists to distinct keys with their holders, and three
 * Buckets tables are built from them before any thread starts. Each scan then lets Collect propose
 * keys by their first bytes, has IndexedFirstOccurrences confirm them and credits the holders in
 * its own tally. The tallies are summed once the threads are done, and the diagonal is filled in
 * last. Keys are kept as views, not copies, so the text behind them must stay in place for the
 * whole run.
 */
#include "match/Overlap.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <future>
#include <stdexcept>
#include <string_view>
#include <thread>

#include "match/KeyIndex.h"
#include "match/MatchPasses.h"
#include "match/WindowHash.h"

namespace vr {

namespace {

// Marks an empty slot in both kinds of hash table and a failed Find, so no key index or group
// number may reach it.
constexpr std::uint32_t kNone = UINT32_MAX;

// The distinct non-empty keys of all lists, and for each the lists that hold it.
struct Holder {
    std::uint32_t list;
    std::uint32_t lines;        // lines of the list with this key
    std::uint32_t linesWithin;  // ... of them within the list's limit
};

// holderBegin has one entry more than keys, so the last key's range closes like the others. The
// holders of a key stand in ascending list order, at most one for each list.
struct KeySet {
    std::vector<std::string_view> keys;
    std::vector<std::uint32_t> holderBegin;  // holders of key k: [holderBegin[k], holderBegin[k+1])
    std::vector<Holder> holders;
};

// Numbers the distinct keys in order of first appearance through an open-addressing table, notes
// one Line for each non-empty key met, then groups these by key with a counting sort. With empty
// `limits` every linesWithin stays 0.
KeySet GatherKeys(const std::vector<const ListPane*>& lists,
                  const std::vector<std::size_t>& limits) {
    std::size_t totalLines = 0;
    for (const ListPane* list : lists)
        totalLines += list->LineCount();
    // Key and line numbers are kept in 32 bits and kNone is taken, so the total must stay below
    // it; the narrowing casts further down rely on this.
    if (totalLines >= kNone)
        throw std::length_error("too many lines to compare");

    struct Line {
        std::uint32_t key;
        std::uint32_t list;
        bool within;
    };
    std::vector<Line> lines;
    lines.reserve(totalLines);
    KeySet set;
    set.keys.reserve(totalLines);
    // At least twice as many slots as lines, so every probe ends at a match or an empty slot: 100
    // lines give bit_ceil(200) = 256 slots. The size must be a power of two for `mask` to work.
    std::vector<std::uint32_t> slots(std::bit_ceil(std::max<std::size_t>(16, 2 * totalLines)),
                                     kNone);
    const std::size_t mask = slots.size() - 1;
    const std::hash<std::string_view> hash;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        const ListPane& list = *lists[i];
        const std::size_t limit = limits.empty() ? 0 : limits[i];
        for (std::size_t l = 0; l < list.LineCount(); ++l) {
            const std::string_view key = MatchKey(list.Line(l));
            if (key.empty())
                continue;  // never found anywhere
            std::size_t at = hash(key) & mask;
            while (slots[at] != kNone && set.keys[slots[at]] != key)
                at = (at + 1) & mask;
            if (slots[at] == kNone) {
                slots[at] = static_cast<std::uint32_t>(set.keys.size());
                set.keys.push_back(key);
            }
            // `l` counts from 0, so a limit of 3 takes l = 0, 1 and 2, the lines numbered 1 to 3.
            lines.push_back({slots[at], static_cast<std::uint32_t>(i), l < limit});
        }
    }

    // The lines by key, each key's in list order, then one holder per run of one list.
    std::vector<std::uint32_t> begin(set.keys.size() + 1, 0);
    // Counts go in one place higher, so that the running sum turns them into starts: keys with 2,
    // 1 and 3 lines give 0, 2, 3, 6.
    for (const Line& line : lines)
        ++begin[line.key + 1];
    for (std::size_t k = 0; k < set.keys.size(); ++k)
        begin[k + 1] += begin[k];
    std::vector<std::uint32_t> byKey(lines.size());
    {
        // A copy of the starts moves on as places are filled, leaving `begin` intact for the loop
        // below. Filling in line order puts the lines of one list side by side within each key.
        std::vector<std::uint32_t> next(begin.begin(), begin.end() - 1);
        for (std::size_t n = 0; n < lines.size(); ++n)
            byKey[next[lines[n].key]++] = static_cast<std::uint32_t>(n);
    }
    set.holderBegin.resize(set.keys.size() + 1);
    for (std::size_t k = 0; k < set.keys.size(); ++k) {
        set.holderBegin[k] = static_cast<std::uint32_t>(set.holders.size());
        for (std::uint32_t n = begin[k]; n < begin[k + 1]; ++n) {
            const Line& line = lines[byKey[n]];
            // The first test opens a new holder for each key even when the key before it ended on
            // the same list, and keeps back() from being called on an empty vector.
            if (n == begin[k] || set.holders.back().list != line.list)
                set.holders.push_back({line.list, 0, 0});
            ++set.holders.back().lines;
            set.holders.back().linesWithin += line.within ? 1 : 0;
        }
    }
    set.holderBegin[set.keys.size()] = static_cast<std::uint32_t>(set.holders.size());
    return set;
}

// The keys of one window width W (W to 2W - 1 bytes, or more for the widest), in groups of
// the same first W bytes. A small bit filter keeps most positions of a text from the table.
template <std::size_t W>
class Buckets {
  public:
    // Gives each distinct window a group number, lays the members of each group side by side, then
    // builds the filter. If no key has this width the tables stay empty, and Collect must return
    // before touching them.
    Buckets(const KeySet& set, std::uint64_t seed) : seeds_(SeedsOf(seed)) {
        std::vector<std::uint32_t> own;
        for (std::size_t k = 0; k < set.keys.size(); ++k) {
            const std::size_t size = set.keys[k].size();
            // The widths 4, 8 and 16 split the keys without overlap into 4 to 7 bytes, 8 to 15,
            // and 16 or more, so no key is collected from two tables.
            if (size >= W && (W == 16 || size < 2 * W))
                own.push_back(static_cast<std::uint32_t>(k));
        }
        if (own.empty())
            return;
        slots_.assign(std::bit_ceil(2 * own.size()), Slot{0, 0, kNone});
        mask_ = slots_.size() - 1;
        std::vector<std::uint32_t> groupOf(own.size());
        std::vector<std::uint32_t> sizes;
        for (std::size_t m = 0; m < own.size(); ++m) {
            const Window w = LoadWindow<W>(set.keys[own[m]].data());
            std::size_t at = Hash(w) & mask_;
            while (slots_[at].group != kNone && (slots_[at].a != w.a || slots_[at].b != w.b))
                at = (at + 1) & mask_;
            if (slots_[at].group == kNone) {
                slots_[at] = {w.a, w.b, static_cast<std::uint32_t>(sizes.size())};
                sizes.push_back(0);
            }
            groupOf[m] = slots_[at].group;
            ++sizes[groupOf[m]];
        }
        memberBegin_.assign(sizes.size() + 1, 0);
        for (std::size_t g = 0; g < sizes.size(); ++g)
            memberBegin_[g + 1] = memberBegin_[g] + sizes[g];
        members_.resize(own.size());
        std::vector<std::uint32_t> next(memberBegin_.begin(), memberBegin_.end() - 1);
        for (std::size_t m = 0; m < own.size(); ++m)
            members_[next[groupOf[m]]++] = own[m];

        // The filter takes the top bits of the hash, the slot table the low ones. At 16 or more
        // bits a group, at most one bit in 16 is set. For example, 10 groups give bit_ceil(160) =
        // 256 bits in 4 words and a shift of 56, so bit numbers run from 0 to 255.
        const std::size_t bits = std::bit_ceil(std::max<std::size_t>(64, 16 * sizes.size()));
        filter_.assign(bits / 64, 0);
        shift_ = 64 - std::countr_zero(bits);
        for (const Slot& slot : slots_) {
            if (slot.group != kNone) {
                const std::uint64_t bit = Hash({slot.a, slot.b}) >> shift_;
                filter_[bit >> 6] |= std::uint64_t{1} << (bit & 63);
            }
        }
        groups_ = sizes.size();
    }

    // Stamps for Collect, one for each group; each thread collecting has its own.
    std::vector<std::uint32_t> GroupStamps() const {
        return std::vector<std::uint32_t>(groups_, 0);
    }

    // Appends to `candidates` every key not stamped yet whose group's window occurs in
    // `text`, and stamps it.
    void Collect(std::string_view text, std::uint32_t stamp, std::vector<std::uint32_t>& groupStamp,
                 std::vector<std::uint32_t>& keyStamp,
                 std::vector<std::uint32_t>& candidates) const {
        // Also keeps the unsigned subtraction below from wrapping on a text shorter than the
        // window.
        if (members_.empty() || text.size() < W)
            return;
        const char* t = text.data();
        const std::size_t positions = text.size() - W + 1;
        // A key that occurs in the text has its first W bytes there too, so trying every start
        // misses none; a window hit says nothing yet about the rest of the key.
        for (std::size_t p = 0; p < positions; ++p) {
            const Window w = LoadWindow<W>(t + p);
            const std::uint64_t h = Hash(w);
            const std::uint64_t bit = h >> shift_;
            // A clear bit proves that no group has this window. A set bit may belong to another
            // one, so Find compares the window itself.
            if (((filter_[bit >> 6] >> (bit & 63)) & 1) == 0)
                continue;
            const std::uint32_t g = Find(h, w);
            if (g == kNone || groupStamp[g] == stamp)
                continue;
            groupStamp[g] = stamp;  // a group is taken once a text, however often it recurs
            for (std::uint32_t m = memberBegin_[g]; m < memberBegin_[g + 1]; ++m) {
                const std::uint32_t k = members_[m];
                if (keyStamp[k] != stamp) {
                    keyStamp[k] = stamp;
                    candidates.push_back(k);
                }
            }
        }
    }

  private:
    struct Slot {
        std::uint64_t a;
        std::uint64_t b;
        std::uint32_t group;
    };

    std::uint64_t Hash(Window w) const { return HashWindow(w, seeds_); }

    // Ends because at least half of the slots are empty; it must not be called while slots_ has no
    // elements.
    std::uint32_t Find(std::uint64_t h, Window w) const {
        for (std::size_t at = h & mask_;; at = (at + 1) & mask_) {
            const Slot& slot = slots_[at];
            if (slot.group == kNone)
                return kNone;
            if (slot.a == w.a && slot.b == w.b)
                return slot.group;
        }
    }

    Seeds seeds_;
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    std::vector<std::uint64_t> filter_;
    int shift_ = 0;
    std::vector<std::uint32_t> memberBegin_;
    std::vector<std::uint32_t> members_;
    std::size_t groups_ = 0;
};

}  // namespace

// The list pointers must not be null. The result need not be symmetric: a key on two lines of list
// 0 that occurs in list 1 adds 2 to shared[0][1], while shared[1][0] depends on the keys of list
// 1.
OverlapCounts CountOverlaps(const std::vector<const ListPane*>& lists,
                            const std::vector<std::size_t>& limits) {
    if (!limits.empty() && limits.size() != lists.size())
        throw std::invalid_argument("one limit per list");
    const std::size_t n = lists.size();
    const KeySet set = GatherKeys(lists, limits);

    // Unknown outside the run, so that no page can be made to crowd one slot; the counts
    // never depend on it.
    const std::uint64_t seed = FreshSeed();
    Buckets<16> wide(set, seed);
    Buckets<8> middle(set, seed + 1);
    Buckets<4> narrow(set, seed + 2);
    // Keys of 1 to 3 bytes have no window: they are candidates in every list.
    std::vector<std::uint32_t> tiny;
    for (std::size_t k = 0; k < set.keys.size(); ++k)
        if (set.keys[k].size() < 4)
            tiny.push_back(static_cast<std::uint32_t>(k));

    // The lists are scanned on every core, each thread taking every `step`-th list from its
    // own first one and counting into its own tallies; the tallies are added up at the end.
    struct Tally {
        std::vector<std::size_t> shared;
        std::vector<std::size_t> within;
    };
    // Reads the captured data and writes only to `tally` and its own locals, so the threads need
    // no lock.
    const auto scan = [&](std::size_t first, std::size_t step, Tally& tally) {
        tally.shared.assign(n * n, 0);
        tally.within.assign(limits.empty() ? 0 : n * n, 0);
        std::vector<std::uint32_t> keyStamp(set.keys.size(), 0);
        std::vector<std::uint32_t> wideStamp = wide.GroupStamps();
        std::vector<std::uint32_t> middleStamp = middle.GroupStamps();
        std::vector<std::uint32_t> narrowStamp = narrow.GroupStamps();
        std::vector<std::uint32_t> candidates;
        std::vector<std::string_view> candidateKeys;
        for (std::size_t j = first; j < n; j += step) {
            const std::string_view text = SearchedText(lists[j]->Text());
            // Stamps start at 1 because the stamp arrays start at 0. A different stamp for each
            // list saves clearing the arrays between lists.
            const auto stamp = static_cast<std::uint32_t>(j + 1);
            candidates.clear();
            for (const std::uint32_t k : tiny) {
                keyStamp[k] = stamp;
                candidates.push_back(k);
            }
            wide.Collect(text, stamp, wideStamp, keyStamp, candidates);
            middle.Collect(text, stamp, middleStamp, keyStamp, candidates);
            narrow.Collect(text, stamp, narrowStamp, keyStamp, candidates);

            // A key that only list j holds counts for no pair: it need not be looked up.
            std::erase_if(candidates, [&](std::uint32_t k) {
                return set.holderBegin[k + 1] - set.holderBegin[k] == 1 &&
                       set.holders[set.holderBegin[k]].list == j;
            });
            // `candidateKeys` and `found` run parallel to `candidates`, which must not change from
            // here on.
            candidateKeys.clear();
            for (const std::uint32_t k : candidates)
                candidateKeys.push_back(set.keys[k]);
            const std::vector<std::size_t> found = IndexedFirstOccurrences(text, candidateKeys);
            for (std::size_t c = 0; c < candidates.size(); ++c) {
                if (found[c] == std::string_view::npos)
                    continue;
                const std::uint32_t k = candidates[c];
                for (std::uint32_t h = set.holderBegin[k]; h < set.holderBegin[k + 1]; ++h) {
                    const Holder& holder = set.holders[h];
                    if (holder.list == j)
                        continue;
                    // Row is the holder's list, column the scanned one. With 3 lists, a key on 4
                    // lines of list 2 that is found in list 0 adds 4 at index 2 * 3 + 0 = 6,
                    // however often the text repeats it.
                    tally.shared[holder.list * n + j] += holder.lines;
                    if (!tally.within.empty())
                        tally.within[holder.list * n + j] += holder.linesWithin;
                }
            }
        }
    };
    // hardware_concurrency may return 0, and with no lists the upper bound must still be 1, as
    // clamp needs a range that is not reversed.
    const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1,
                                                        std::max<std::size_t>(n, 1));
    // Sized in full before any thread starts, since the threads hold references to the elements.
    std::vector<Tally> tallies(threads);
    {
        // Futures from std::async wait in their destructors, so if the scan on this thread throws,
        // the others still finish before the tallies and tables they use are destroyed.
        std::vector<std::future<void>> others;
        for (std::size_t t = 1; t < threads; ++t)
            others.push_back(
                std::async(std::launch::async, scan, t, threads, std::ref(tallies[t])));
        scan(0, threads, tallies[0]);
        for (std::future<void>& other : others)
            other.get();
    }
    std::vector<std::size_t>& shared = tallies[0].shared;
    std::vector<std::size_t>& within = tallies[0].within;
    for (std::size_t t = 1; t < threads; ++t) {
        for (std::size_t c = 0; c < shared.size(); ++c)
            shared[c] += tallies[t].shared[c];
        for (std::size_t c = 0; c < within.size(); ++c)
            within[c] += tallies[t].within[c];
    }

    OverlapCounts counts;
    counts.shared.assign(n, std::vector<std::size_t>(n, 0));
    if (!limits.empty())
        counts.sharedWithin.assign(n, std::vector<std::size_t>(n, 0));
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < n; ++j) {
            const bool self = i == j;
            // The scan skips a list's own holders, so the diagonal is set here; it counts lines
            // with an empty key too.
            counts.shared[i][j] = self ? lists[i]->LineCount() : shared[i * n + j];
            if (!limits.empty())
                counts.sharedWithin[i][j] =
                    self ? std::min(limits[i], lists[i]->LineCount()) : within[i * n + j];
        }
    }
    return counts;
}

}  // namespace vr
