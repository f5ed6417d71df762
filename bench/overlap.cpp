// The overlap map of many lists: N generated lists of L lines each, grouped into faculties
// of ten whose lists draw from one pool of applicants (so two lists of a faculty share about
// a third of their lines, lists of different faculties a few). The one-index count over all
// lists against the cross-matching of every ordered pair with the matching's own lookup (the
// baseline, at the smaller sizes only). Peak memory is the process's maximum resident set;
// run one size per process (--benchmark_filter) for a figure of its own.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "NamePools.h"
#include "match/KeyIndex.h"
#include "match/MatchPasses.h"
#include "match/Overlap.h"
#include "text/Cp1251.h"
#include "text/TextOps.h"

namespace {

struct Applicant {
    std::string name;  // Windows-1251
    std::string score;
    int score100;
};

struct ListSet {
    std::vector<std::unique_ptr<vr::ListPane>> panes;
    std::vector<const vr::ListPane*> pointers;
    double megabytes = 0;
};

// A faculty's pool holds 2.5 lists' worth of applicants; every list takes `lines` of them.
void MakeLists(std::size_t count, std::size_t lines, ListSet& set) {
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
                 given[below(given.size())] + " " + patronymics[below(patronymics.size())];
        a.score100 = 10000 + static_cast<int>(below(10000));
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%d.%02d", a.score100 / 100, a.score100 % 100);
        a.score = buffer;
        return a;
    };

    constexpr std::size_t kPerFaculty = 10;
    std::vector<Applicant> pool;
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < count; ++i) {
        if (i % kPerFaculty == 0) {
            pool.clear();
            for (std::size_t k = 0; k < lines * 5 / 2; ++k)
                pool.push_back(person());
            order.resize(pool.size());
            for (std::size_t k = 0; k < order.size(); ++k)
                order[k] = k;
        }
        std::shuffle(order.begin(), order.end(), rng);
        std::vector<const Applicant*> chosen;
        for (std::size_t k = 0; k < lines; ++k)
            chosen.push_back(&pool[order[k]]);
        std::stable_sort(chosen.begin(), chosen.end(), [](const Applicant* a, const Applicant* b) {
            return a->score100 > b->score100;
        });
        auto pane = std::make_unique<vr::ListPane>();
        for (std::size_t k = 0; k < chosen.size(); ++k)
            pane->Append(vr::PadRight(std::to_string(k % 99999 + 1), 5) +
                         vr::PadRight(chosen[k]->score, 7) + " " + chosen[k]->name);
        set.megabytes += static_cast<double>(pane->Text().size()) / (1024.0 * 1024.0);
        set.pointers.push_back(pane.get());
        set.panes.push_back(std::move(pane));
    }
}

ListSet& Lists(std::size_t count, std::size_t lines) {
    static std::map<std::pair<std::size_t, std::size_t>, std::unique_ptr<ListSet>> made;
    std::unique_ptr<ListSet>& slot = made[{count, lines}];
    if (!slot) {
        slot = std::make_unique<ListSet>();
        MakeLists(count, lines, *slot);
    }
    return *slot;
}

double PeakRssMb() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void Report(benchmark::State& state, const ListSet& set, const vr::CountMatrix& shared) {
    std::size_t total = 0;
    for (std::size_t i = 0; i < shared.size(); ++i)
        for (std::size_t j = 0; j < shared.size(); ++j)
            total += i == j ? 0 : shared[i][j];
    state.counters["shared_total"] = static_cast<double>(total);
    state.counters["text_MB"] = set.megabytes;
    state.counters["peak_rss_MB"] = PeakRssMb();
}

// range(0) lists of range(1) lines.
void BM_Overlap(benchmark::State& state) {
    ListSet& set =
        Lists(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    std::vector<std::size_t> limits(set.pointers.size(), 100);
    vr::OverlapCounts counts;
    for (auto _ : state) {
        counts = vr::CountOverlaps(set.pointers, limits);
        benchmark::DoNotOptimize(counts.shared.data());
    }
    Report(state, set, counts.shared);
}
// The demo's scale; then more lists of the same size, and lists of other sizes.
BENCHMARK(BM_Overlap)
    ->Args({50, 1000})
    ->Args({100, 1000})
    ->Args({200, 1000})
    ->Args({400, 1000})
    ->Args({50, 250})
    ->Args({50, 4000})
    ->Args({50, 16000})
    ->Unit(benchmark::kMillisecond);
// A national campaign's order of size: 10^6 lines.
BENCHMARK(BM_Overlap)->Args({1000, 1000})->Iterations(1)->Unit(benchmark::kMillisecond);

// The baseline: both-lists pass of every ordered pair through the matching's lookup, one key
// index built per pair.
void BM_OverlapPairwise(benchmark::State& state) {
    ListSet& set =
        Lists(static_cast<std::size_t>(state.range(0)), static_cast<std::size_t>(state.range(1)));
    const std::size_t n = set.pointers.size();
    vr::CountMatrix shared(n, std::vector<std::size_t>(n, 0));
    const vr::FirstOccurrences find = [](std::string_view text,
                                         const std::vector<std::string_view>& keys) {
        return vr::IndexedFirstOccurrences(text, keys);
    };
    for (auto _ : state) {
        for (std::size_t i = 0; i < n; ++i) {
            for (std::size_t j = 0; j < n; ++j) {
                if (i == j) {
                    shared[i][j] = set.pointers[i]->LineCount();
                    continue;
                }
                vr::ListPane both;
                shared[i][j] =
                    vr::FillBothPane(*set.pointers[i], *set.pointers[j], both, find).size();
            }
        }
        benchmark::DoNotOptimize(shared.data());
    }
    Report(state, set, shared);
}
BENCHMARK(BM_OverlapPairwise)->Args({50, 1000})->Args({100, 1000})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
