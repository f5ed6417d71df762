// Cross-matching of two realistic applicant lists of 1,000 to 1,000,000 lines each: both passes
// with the index, both passes with the plain search (small sizes only: it is quadratic), and
// the whole MatchLists, files included, with and without the namesakes. Peak memory is the
// process's maximum resident set; run one benchmark per process (--benchmark_filter) for a
// figure of its own.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "NamePools.h"
#include "match/KeyIndex.h"
#include "match/MatchPasses.h"
#include "match/Namesakes.h"
#include "match/PlainSearch.h"
#include "session/Matching.h"
#include "text/Cp1251.h"
#include "text/TextOps.h"

namespace {

struct Applicant {
    std::string name;  // Windows-1251
    int score100;      // the score in hundredths, 100.00 to 199.99
    int decimals;      // digits shown after the point: 0, 1 or 2
};

std::string Score(const Applicant& a) {
    char buffer[16];
    if (a.decimals == 0)
        std::snprintf(buffer, sizeof buffer, "%d", a.score100 / 100);
    else if (a.decimals == 1)
        std::snprintf(buffer, sizeof buffer, "%d.%d", a.score100 / 100, a.score100 % 100 / 10);
    else
        std::snprintf(buffer, sizeof buffer, "%d.%02d", a.score100 / 100, a.score100 % 100);
    return buffer;
}

// A list-page line: "%-5s%-7s %s".
std::string PageLine(std::size_t number, const std::string& score, const std::string& name) {
    return vr::PadRight(std::to_string(number), 5) + vr::PadRight(score, 7) + " " + name;
}

struct ListPair {
    vr::ListPane list1, list2;
};

// About 40% of the applicants of each list are on both, most with the same score; some are
// near misses: the same name with another score, or a list-1 name that begins a list-2 name.
void MakeLists(std::size_t lines, ListPair& pair) {
    const bench::NamePools& names = bench::Names();
    const std::vector<std::string>& roots = names.roots;
    const std::vector<std::string>& endings = names.endings;
    const std::vector<std::string>& given = names.given;
    const std::vector<std::string>& patronymics = names.patronymics;

    std::mt19937 rng(2010);
    const auto below = [&rng](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    const auto person = [&]() {
        Applicant a;
        a.name = roots[below(roots.size())] + endings[below(endings.size())] + " " +
                 given[below(given.size())];
        if (below(3) != 0)
            a.name += " " + patronymics[below(patronymics.size())];
        a.score100 = 10000 + static_cast<int>(below(10000));
        a.decimals = static_cast<int>(below(3));
        return a;
    };

    std::vector<Applicant> one, two;
    for (std::size_t i = 0; i < lines; ++i) {
        const Applicant a = person();
        one.push_back(a);
        const std::size_t kind = below(100);
        if (kind < 40) {
            two.push_back(a);  // on both lists
        } else if (kind < 44) {
            Applicant other = a;  // same name, another score
            other.score100 = 10000 + static_cast<int>(below(10000));
            two.push_back(other);
        } else if (kind < 47) {
            Applicant longer = a;  // list-1 name begins the list-2 name
            longer.name += " " + patronymics[below(patronymics.size())];
            two.push_back(longer);
        } else {
            two.push_back(person());
        }
    }
    std::shuffle(two.begin(), two.end(), rng);
    const auto byScore = [](const Applicant& a, const Applicant& b) {
        return a.score100 > b.score100;
    };
    std::stable_sort(one.begin(), one.end(), byScore);
    std::stable_sort(two.begin(), two.end(), byScore);
    pair.list1.Clear();
    pair.list2.Clear();
    for (std::size_t i = 0; i < lines; ++i) {
        // A number of six digits would widen the column and put its last digit into the key;
        // numbering from 1 again after 99,999 keeps the mix of the smaller lists.
        pair.list1.Append(PageLine(i % 99999 + 1, Score(one[i]), one[i].name));
        pair.list2.Append(PageLine(i % 99999 + 1, Score(two[i]), two[i].name));
    }
}

// The inputs that used to throw the index off its realistic speed. Each list pair holds the
// same number of lines; a line is a number column of five characters and a key.
enum Shape : int {
    kRealistic,
    kColliding,        // distinct 16-byte prefixes that all land on one slot of a fixed hash
    kShortKeys,        // every key shorter than 16 bytes
    kIdenticalAbsent,  // every key of list 1 the same, absent from list 2
    kIdenticalOnce,    // the same, present once in list 2, at its end
    kSharedPrefix,     // every key begins with the same 20 bytes
    kRuns,             // list 2 one line of runs of one letter; keys long runs of that letter
    kShapeCount
};

const char* const kShapeNames[kShapeCount] = {
    "realistic",      "colliding",     "short", "identical_absent",
    "identical_once", "shared_prefix", "runs"};

std::string NumberColumn(std::size_t i) {
    return vr::PadRight(std::to_string(i % 99999 + 1), 5);
}

std::string_view KeyOf(std::string_view line) {
    return line.substr(5);
}

// The bucket hash the index used before it took a per-run seed. Being fixed and public, it let
// anyone build keys for one slot; the generator below does exactly that.
constexpr std::uint64_t kMul1 = 0x9E3779B97F4A7C15ull;
constexpr std::uint64_t kMul2 = 0xC2B2AE3D27D4EB4Full;
constexpr std::uint64_t kMul3 = 0x165667B19E3779F9ull;

std::uint64_t InverseOdd(std::uint64_t c) {
    std::uint64_t inv = c;  // Newton's iteration doubles the correct low bits each step
    for (int i = 0; i < 6; ++i)
        inv *= 2 - c * inv;
    return inv;
}

std::uint64_t UndoXorShift(std::uint64_t y, int shift) {
    std::uint64_t x = y;
    for (int i = 0; i < 64 / shift + 1; ++i)
        x = y ^ (x >> shift);
    return x;
}

// Distinct 16-byte prefixes of seven digits, a space and eight bytes (none below 0x20, so they
// survive a list line) whose fixed hash agrees on the bits that chose a slot in any table of up
// to 4M slots: the fixed hash is inverted from a chosen value.
std::vector<std::string> CollidingPrefixes(std::size_t count) {
    std::mt19937_64 rng(26);
    const std::uint64_t slotBits = ((std::uint64_t{1} << 22) - 1) << 7;
    const std::uint64_t inv2 = InverseOdd(kMul2);
    const std::uint64_t inv3 = InverseOdd(kMul3);
    std::vector<std::string> out;
    out.reserve(count);
    while (out.size() < count) {
        char digits[32];
        std::snprintf(digits, sizeof digits, "%07zu ", out.size() % 10000000);
        std::uint64_t a = 0;
        std::memcpy(&a, digits, 8);
        const std::uint64_t h = rng() & ~slotBits;  // slot bits all zero
        const std::uint64_t x = UndoXorShift(UndoXorShift(h, 29) * inv3, 31);
        const std::uint64_t b = (x ^ a * kMul1) * inv2;
        char tail[8];
        std::memcpy(tail, &b, 8);
        if (std::any_of(tail, tail + 8,
                        [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
            continue;
        out.push_back(std::string(digits, 8) + std::string(tail, 8));
    }
    return out;
}

// Pairs a pool of keys into two lists: about 40% of list 1 is on list 2 as well.
void PairKeys(const std::vector<std::string>& pool1, const std::vector<std::string>& pool2,
              ListPair& pair, std::mt19937& rng) {
    std::vector<std::string> two;
    for (std::size_t i = 0; i < pool1.size(); ++i)
        two.push_back(rng() % 10 < 4 ? pool1[i] : pool2[i]);
    std::shuffle(two.begin(), two.end(), rng);
    pair.list1.Clear();
    pair.list2.Clear();
    for (std::size_t i = 0; i < pool1.size(); ++i) {
        pair.list1.Append(NumberColumn(i) + pool1[i]);
        pair.list2.Append(NumberColumn(i) + two[i]);
    }
}

void MakeShape(Shape shape, std::size_t lines, ListPair& pair) {
    std::mt19937 rng(static_cast<unsigned>(shape) * 7919u + 1u);
    const std::string cyrillic = vr::Utf8ToCp1251("абвгдежзийклмнопрстуфхцчшщьюяіїєґ");
    const auto letters = [&](std::size_t n) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i)
            s += cyrillic[rng() % cyrillic.size()];
        return s;
    };
    switch (shape) {
        case kColliding: {
            // 26-byte keys: a colliding prefix, then a space and nine letters.
            const std::vector<std::string> prefixes = CollidingPrefixes(2 * lines);
            std::vector<std::string> pool1, pool2;
            for (std::size_t i = 0; i < lines; ++i) {
                pool1.push_back(prefixes[2 * i] + " " + letters(9));
                pool2.push_back(prefixes[2 * i + 1] + " " + letters(9));
            }
            PairKeys(pool1, pool2, pair, rng);
            return;
        }
        case kShortKeys:
        case kSharedPrefix: {
            // The realistic lists, each key cut to 6 to 15 bytes or put behind one prefix.
            MakeLists(lines, pair);
            const std::string prefix = vr::Utf8ToCp1251("Кафедра прикладної м");
            std::vector<std::string> one, two;
            for (std::size_t i = 0; i < lines; ++i) {
                for (int list = 0; list < 2; ++list) {
                    const std::string_view key =
                        KeyOf((list == 0 ? pair.list1 : pair.list2).Line(i));
                    (list == 0 ? one : two)
                        .push_back(shape == kShortKeys ? std::string(key.substr(0, 6 + rng() % 10))
                                                       : prefix + std::string(key));
                }
            }
            pair.list1.Clear();
            pair.list2.Clear();
            for (std::size_t i = 0; i < lines; ++i) {
                pair.list1.Append(NumberColumn(i) + one[i]);
                pair.list2.Append(NumberColumn(i) + two[i]);
            }
            return;
        }
        case kIdenticalAbsent:
        case kIdenticalOnce: {
            // List 2 is all near misses (the key with another last letter), and with the key
            // itself as its last line in the second case.
            const std::string key = vr::Utf8ToCp1251("150.25 Ющенко Адам Євгенович");
            std::string nearMiss = key;
            nearMiss.back() = cyrillic[0];
            pair.list1.Clear();
            pair.list2.Clear();
            for (std::size_t i = 0; i < lines; ++i) {
                pair.list1.Append(NumberColumn(i) + key);
                const bool last = shape == kIdenticalOnce && i + 1 == lines;
                pair.list2.Append(NumberColumn(i) + (last ? key : nearMiss));
            }
            return;
        }
        case kRuns: {
            // Runs of 1 to 80 letters apart by another letter; keys of 16 to 115 letters, so
            // many are found and the rest almost are, everywhere.
            const char a = cyrillic[0];
            const char b = cyrillic[1];
            std::string text = NumberColumn(0);
            pair.list1.Clear();
            for (std::size_t i = 0; i < lines; ++i) {
                pair.list1.Append(NumberColumn(i) + std::string(16 + rng() % 100, a));
                text += std::string(1 + rng() % 80, a) + b;
            }
            pair.list2.Clear();
            pair.list2.Append(text);
            return;
        }
        default:
            MakeLists(lines, pair);
            return;
    }
}

ListPair& Lists(std::size_t lines) {
    static std::map<std::size_t, std::unique_ptr<ListPair>> made;
    std::unique_ptr<ListPair>& slot = made[lines];
    if (!slot) {
        slot = std::make_unique<ListPair>();
        MakeLists(lines, *slot);
    }
    return *slot;
}

double PeakRssMb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double CurrentRssMb() {
    long pages = 0;
    long resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

std::vector<std::size_t> Indexed(std::string_view text, const std::vector<std::string_view>& keys) {
    return vr::IndexedFirstOccurrences(text, keys);
}

void RunPasses(benchmark::State& state, const vr::FirstOccurrences& find) {
    ListPair& lists = Lists(static_cast<std::size_t>(state.range(0)));
    vr::ListPane both, only1, only2;
    const double before = CurrentRssMb();
    for (auto _ : state) {
        vr::FillBothPane(lists.list1, lists.list2, both, find);
        vr::FillOnlyPane(lists.list1, 1, both, only1, find);
        vr::FillOnlyPane(lists.list2, 2, both, only2, find);
        benchmark::DoNotOptimize(only2.LineCount());
    }
    state.counters["both"] = static_cast<double>(both.LineCount() - 1);
    state.counters["only1"] = static_cast<double>(only1.LineCount() - 1);
    state.counters["only2"] = static_cast<double>(only2.LineCount() - 1);
    state.counters["text2_MB"] = static_cast<double>(lists.list2.Text().size()) / (1024.0 * 1024.0);
    state.counters["rss_before_MB"] = before;
    state.counters["peak_rss_MB"] = PeakRssMb();
}

void BM_PassesIndexed(benchmark::State& state) {
    RunPasses(state, Indexed);
}
BENCHMARK(BM_PassesIndexed)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PassesIndexed)->Arg(1000000)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_PassesPlain(benchmark::State& state) {
    RunPasses(state, vr::PlainFirstOccurrences);
}
BENCHMARK(BM_PassesPlain)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
// Measured by hand only (--benchmark_filter=BM_PassesPlainLarge): about a minute.
BENCHMARK(BM_PassesPlain)
    ->Name("BM_PassesPlainLarge")
    ->Arg(100000)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The whole command in a fresh current folder: the passes, the brackets and the three files,
// with or without looking for the namesakes.
void RunMatchLists(benchmark::State& state, bool namesakes) {
    ListPair& lists = Lists(static_cast<std::size_t>(state.range(0)));
    vr::ListPane both, only1, only2;
    const vr::MatchPanes panes{lists.list1, lists.list2, both, only1, only2};
    const std::filesystem::path saved = std::filesystem::current_path();
    std::string folder = (std::filesystem::temp_directory_path() / "vr-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    std::filesystem::current_path(folder);
    const std::string first = vr::Utf8ToCp1251("Історія (Історичний)");
    const std::string second = vr::Utf8ToCp1251("Право (Юридичний)");
    std::size_t ambiguous = 0;
    for (auto _ : state) {
        const vr::MatchOutcome outcome =
            vr::MatchLists(panes, first, second, vr::ResultDir(folder), nullptr, namesakes);
        ambiguous = outcome.ambiguous.both.size() + outcome.ambiguous.only1.size() +
                    outcome.ambiguous.only2.size();
    }
    std::filesystem::current_path(saved);
    std::filesystem::remove_all(folder);
    state.counters["ambiguous"] = static_cast<double>(ambiguous);
    state.counters["peak_rss_MB"] = PeakRssMb();
}

void BM_MatchListsWhole(benchmark::State& state) {
    RunMatchLists(state, false);
}
BENCHMARK(BM_MatchListsWhole)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchListsWhole)
    ->Arg(1000000)
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The same command, the ambiguous keys looked for as the window and the command line do: set
// beside BM_MatchListsWhole of the same size, it gives what the namesakes cost. At 1,000,000
// lines both count the CPU time of every thread, which a busy machine disturbs less than the
// wall time.
void BM_MatchListsNamesakes(benchmark::State& state) {
    RunMatchLists(state, true);
}
BENCHMARK(BM_MatchListsNamesakes)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchListsNamesakes)
    ->Arg(1000000)
    ->Iterations(3)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

// The namesakes alone, on one thread.
void BM_Namesakes(benchmark::State& state) {
    ListPair& lists = Lists(static_cast<std::size_t>(state.range(0)));
    std::size_t ambiguous = 0;
    for (auto _ : state) {
        const vr::AmbiguousKeys keys = vr::FindAmbiguousKeys(lists.list1, lists.list2);
        ambiguous =
            static_cast<std::size_t>(std::count(keys.list1.begin(), keys.list1.end(), true) +
                                     std::count(keys.list2.begin(), keys.list2.end(), true));
    }
    state.counters["ambiguous_lines"] = static_cast<double>(ambiguous);
}
BENCHMARK(BM_Namesakes)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// --- the anchors: the textbook ways of finding many keys in one text, written plainly ---

constexpr std::size_t kNone = std::string_view::npos;

// Identical keys answered once: the anchors would otherwise verify each copy at every hit.
struct Distinct {
    std::vector<std::string_view> keys;
    std::vector<std::size_t> of;  // of[k]: the distinct key standing for keys[k]
};
Distinct DistinctKeys(const std::vector<std::string_view>& keys) {
    Distinct d;
    std::unordered_map<std::string_view, std::size_t> seen;
    seen.reserve(keys.size());
    for (std::string_view key : keys) {
        const auto [it, added] = seen.emplace(key, d.keys.size());
        if (added)
            d.keys.push_back(key);
        d.of.push_back(it->second);
    }
    return d;
}
std::vector<std::size_t> Spread(const Distinct& d, const std::vector<std::size_t>& found) {
    std::vector<std::size_t> all(d.of.size());
    for (std::size_t k = 0; k < all.size(); ++k)
        all[k] = found[d.of[k]];
    return all;
}

// A q-gram filter: keys bucketed by their first q bytes (q the shortest key, 4 to 8), one scan
// looking every q-gram of the text up, memcmp on a hit, a found key retired. Keys under 4
// bytes are searched plainly.
std::vector<std::size_t> QGramFirstOccurrences(std::string_view text,
                                               const std::vector<std::string_view>& all) {
    const Distinct d = DistinctKeys(all);
    std::vector<std::size_t> found(d.keys.size(), kNone);
    std::size_t q = 8;
    std::vector<std::string_view> tiny;
    std::vector<std::size_t> tinyAt;
    for (std::size_t k = 0; k < d.keys.size(); ++k) {
        if (d.keys[k].size() >= 4)
            q = std::min(q, d.keys[k].size());
    }
    const auto gram = [q](const char* p) {
        std::uint64_t v = 0;
        std::memcpy(&v, p, q);
        return v;
    };
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> buckets;
    std::size_t open = 0;
    for (std::size_t k = 0; k < d.keys.size(); ++k) {
        const std::string_view key = d.keys[k];
        if (key.empty() || key.size() > text.size())
            continue;
        if (key.size() < 4) {
            tiny.push_back(key);
            tinyAt.push_back(k);
            continue;
        }
        buckets[gram(key.data())].push_back(static_cast<std::uint32_t>(k));
        ++open;
    }
    for (std::size_t p = 0; open > 0 && p + q <= text.size(); ++p) {
        const auto it = buckets.find(gram(text.data() + p));
        if (it == buckets.end())
            continue;
        std::vector<std::uint32_t>& keys = it->second;
        for (std::size_t i = 0; i < keys.size();) {
            const std::string_view key = d.keys[keys[i]];
            if (key.size() <= text.size() - p &&
                std::memcmp(text.data() + p, key.data(), key.size()) == 0) {
                found[keys[i]] = p;
                keys[i] = keys.back();
                keys.pop_back();
                --open;
            } else {
                ++i;
            }
        }
    }
    const std::vector<std::size_t> plain = vr::PlainFirstOccurrences(text, tiny);
    for (std::size_t i = 0; i < tiny.size(); ++i)
        found[tinyAt[i]] = plain[i];
    return Spread(d, found);
}

// Aho and Corasick's automaton: a trie of the keys with its edges in one hash table, failure
// and output links by breadth, one pass over the text. A state's outputs are reported the first
// time it is reached, all along its output chain, so no output is visited twice. Its tables
// take some 50 bytes a key byte: the benchmarks run it up to 100,000 lines.
std::vector<std::size_t> AhoCorasickFirstOccurrences(std::string_view text,
                                                     const std::vector<std::string_view>& all) {
    const Distinct d = DistinctKeys(all);
    constexpr std::uint32_t kNil = UINT32_MAX;
    std::unordered_map<std::uint64_t, std::uint32_t> edges;
    const auto edge = [&edges](std::uint32_t s, unsigned char c) {
        const auto it = edges.find(std::uint64_t{s} << 8 | c);
        return it == edges.end() ? kNil : it->second;
    };
    std::vector<std::uint32_t> depth{0}, key{kNil};
    for (std::size_t k = 0; k < d.keys.size(); ++k) {
        if (d.keys[k].empty())
            continue;
        std::uint32_t s = 0;
        for (const char c : d.keys[k]) {
            const auto [it, added] =
                edges.emplace(std::uint64_t{s} << 8 | static_cast<unsigned char>(c),
                              static_cast<std::uint32_t>(depth.size()));
            if (added) {
                depth.push_back(depth[s] + 1);
                key.push_back(kNil);
            }
            s = it->second;
        }
        key[s] = static_cast<std::uint32_t>(k);
    }
    std::vector<std::vector<std::pair<unsigned char, std::uint32_t>>> children(depth.size());
    for (const auto& [from, to] : edges)
        children[from >> 8].push_back({static_cast<unsigned char>(from & 255), to});
    std::vector<std::uint32_t> fail(depth.size(), 0), out(depth.size(), kNil), order{0};
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::uint32_t s = order[i];
        for (const auto& [c, t] : children[s]) {
            std::uint32_t f = fail[s];
            while (s != 0 && f != 0 && edge(f, c) == kNil)
                f = fail[f];
            const std::uint32_t next = s == 0 ? kNil : edge(f, c);
            fail[t] = next == kNil || next == t ? 0 : next;
            out[t] = key[fail[t]] != kNil ? fail[t] : out[fail[t]];
            order.push_back(t);
        }
    }
    std::vector<std::size_t> found(d.keys.size(), kNone);
    std::vector<bool> reported(depth.size(), false);
    std::uint32_t s = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::uint32_t t;
        while ((t = edge(s, c)) == kNil && s != 0)
            s = fail[s];
        s = t == kNil ? 0 : t;
        for (std::uint32_t r = key[s] != kNil ? s : out[s]; r != kNil && !reported[r]; r = out[r]) {
            reported[r] = true;
            found[key[r]] = i + 1 - depth[r];
        }
    }
    return Spread(d, found);
}

// The suffix array of the text, as the program's index keeps it for its last resort.
std::vector<std::size_t> SuffixArrayFirstOccurrences(std::string_view text,
                                                     const std::vector<std::string_view>& keys) {
    vr::LookupTuning tuning;
    tuning.scan = false;
    tuning.maxPlainKeys = 0;
    return vr::IndexedFirstOccurrences(text, keys, tuning);
}

enum Method : int { kIndex, kQGram, kAhoCorasick, kSuffixArray, kMethodCount };
const char* const kMethodNames[kMethodCount] = {"index", "qgram", "aho_corasick", "suffix_array"};
const vr::FirstOccurrences kMethods[kMethodCount] = {
    Indexed, QGramFirstOccurrences, AhoCorasickFirstOccurrences, SuffixArrayFirstOccurrences};

// Each shape's two passes by the program's index and by each anchor in one run, so that "at
// most 1.0x the best anchor" is read off one table; pass 1 and pass 2 timed apart.
void BM_ShapeAnchors(benchmark::State& state) {
    const auto shape = static_cast<Shape>(state.range(0));
    const auto lines = static_cast<std::size_t>(state.range(1));
    const auto method = static_cast<Method>(state.range(2));
    state.SetLabel(std::string(kShapeNames[shape]) + " " + kMethodNames[method]);
    ListPair lists;
    MakeShape(shape, lines, lists);
    vr::ListPane both, only1, only2;
    double pass1 = 0, pass2 = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        vr::FillBothPane(lists.list1, lists.list2, both, kMethods[method]);
        const auto middle = std::chrono::steady_clock::now();
        vr::FillOnlyPane(lists.list1, 1, both, only1, kMethods[method]);
        vr::FillOnlyPane(lists.list2, 2, both, only2, kMethods[method]);
        const auto end = std::chrono::steady_clock::now();
        pass1 += std::chrono::duration<double, std::milli>(middle - start).count();
        pass2 += std::chrono::duration<double, std::milli>(end - middle).count();
    }
    state.counters["pass1_ms"] = pass1 / static_cast<double>(state.iterations());
    state.counters["pass2_ms"] = pass2 / static_cast<double>(state.iterations());
    state.counters["both"] = static_cast<double>(both.LineCount() - 1);
    state.counters["only1"] = static_cast<double>(only1.LineCount() - 1);
    state.counters["only2"] = static_cast<double>(only2.LineCount() - 1);
}
void AnchorArgs(benchmark::internal::Benchmark* b) {
    for (int shape = 0; shape < kShapeCount; ++shape)
        for (int method = 0; method < kMethodCount; ++method)
            b->Args({shape, 100000, method});
}
BENCHMARK(BM_ShapeAnchors)->Apply(AnchorArgs)->Iterations(1)->Unit(benchmark::kMillisecond);
// The same at 1,000,000 and 2,000,000 lines, run by hand for the shapes of interest.
void LargeAnchorArgs(benchmark::internal::Benchmark* b) {
    for (std::int64_t lines : {1000000, 2000000})
        for (int shape = 0; shape < kShapeCount; ++shape)
            for (int method = 0; method < kMethodCount; ++method)
                b->Args({shape, lines, method});
}
BENCHMARK(BM_ShapeAnchors)
    ->Name("BM_ShapeAnchorsLarge")
    ->Apply(LargeAnchorArgs)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Both passes on each shape; the realistic one is the yardstick for the others.
void BM_Shape(benchmark::State& state) {
    const auto shape = static_cast<Shape>(state.range(0));
    const auto lines = static_cast<std::size_t>(state.range(1));
    state.SetLabel(kShapeNames[shape]);
    ListPair lists;
    MakeShape(shape, lines, lists);
    vr::ListPane both, only1, only2;
    const double before = CurrentRssMb();
    for (auto _ : state) {
        vr::FillBothPane(lists.list1, lists.list2, both, Indexed);
        vr::FillOnlyPane(lists.list1, 1, both, only1, Indexed);
        vr::FillOnlyPane(lists.list2, 2, both, only2, Indexed);
        benchmark::DoNotOptimize(only2.LineCount());
    }
    state.counters["both"] = static_cast<double>(both.LineCount() - 1);
    state.counters["only1"] = static_cast<double>(only1.LineCount() - 1);
    state.counters["only2"] = static_cast<double>(only2.LineCount() - 1);
    state.counters["text2_MB"] = static_cast<double>(lists.list2.Text().size()) / (1024.0 * 1024.0);
    // Valid when this is the first benchmark of the process.
    state.counters["peak_extra_MB"] = PeakRssMb() - before;
}
void ShapeArgs(benchmark::internal::Benchmark* b) {
    for (int shape = 0; shape < kShapeCount; ++shape)
        b->Args({shape, 100000});
}
BENCHMARK(BM_Shape)->Apply(ShapeArgs)->Unit(benchmark::kMillisecond);
void LargeShapeArgs(benchmark::internal::Benchmark* b) {
    for (int shape = 0; shape < kShapeCount; ++shape)
        b->Args({shape, 1000000});
}
// The growth of time with size, run by hand for the shape of interest.
void GrowthArgs(benchmark::internal::Benchmark* b) {
    for (int shape = 0; shape < kShapeCount; ++shape)
        for (std::int64_t lines : {250000, 500000, 2000000})
            b->Args({shape, lines});
}
BENCHMARK(BM_Shape)
    ->Name("BM_ShapeGrowth")
    ->Apply(GrowthArgs)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Shape)
    ->Name("BM_ShapeLarge")
    ->Apply(LargeShapeArgs)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
