// "find --all" once the lists are in memory: N generated lists of 1,000 lines, in faculties of
// ten lists drawn from one pool of applicants (so a name recurs on several lists, and a third
// of a list's keys are on others). The time budget: 50 lists under 20 ms, 1,000 lists under a
// second, for the index of every key and one name found, together; then a name alone on an
// index already made (what a second name costs in the window).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "NamePools.h"
#include "session/FindEverywhere.h"
#include "text/ListPane.h"
#include "text/TextOps.h"

namespace {

struct ListSet {
    std::vector<std::unique_ptr<vr::ListPane>> panes;
    std::vector<vr::ListToSearch> lists;
    std::string name;  // a name of the first list, as typed
};

void MakeLists(std::size_t count, std::size_t lines, ListSet& set) {
    const bench::NamePools& names = bench::Names();
    std::mt19937 rng(2512);
    const auto below = [&rng](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    };
    struct Applicant {
        std::string name;
        int score100 = 0;
    };
    std::vector<Applicant> pool;
    for (std::size_t i = 0; i < count; ++i) {
        if (i % 10 == 0) {
            pool.clear();
            for (std::size_t k = 0; k < lines * 5 / 2; ++k) {
                pool.push_back({names.roots[below(names.roots.size())] +
                                    names.endings[below(names.endings.size())] + " " +
                                    names.given[below(names.given.size())] + " " +
                                    names.patronymics[below(names.patronymics.size())],
                                10000 + static_cast<int>(below(10000))});
            }
        }
        std::shuffle(pool.begin(), pool.end(), rng);
        std::vector<const Applicant*> chosen;
        for (std::size_t k = 0; k < lines; ++k) {
            chosen.push_back(&pool[k]);
        }
        std::stable_sort(chosen.begin(), chosen.end(), [](const Applicant* a, const Applicant* b) {
            return a->score100 > b->score100;
        });
        auto pane = std::make_unique<vr::ListPane>();
        for (std::size_t k = 0; k < chosen.size(); ++k) {
            char score[16];
            std::snprintf(score, sizeof score, "%d.%02d", chosen[k]->score100 / 100,
                          chosen[k]->score100 % 100);
            pane->Append(vr::PadRight(std::to_string(k + 1), 5) + vr::PadRight(score, 7) + " " +
                         chosen[k]->name);
        }
        if (i == 0) {
            set.name = chosen[lines / 2]->name;
        }
        set.lists.push_back({.index = i,
                             .title = "specialty " + std::to_string(i),
                             .total = 100,
                             .budget = 40,
                             .list = pane.get()});
        set.panes.push_back(std::move(pane));
    }
}

const ListSet& Lists(std::size_t count) {
    static std::map<std::size_t, std::unique_ptr<ListSet>> made;
    std::unique_ptr<ListSet>& slot = made[count];
    if (!slot) {
        slot = std::make_unique<ListSet>();
        MakeLists(count, 1000, *slot);
    }
    return *slot;
}

void BM_FindEverywhere(benchmark::State& state) {
    const ListSet& set = Lists(static_cast<std::size_t>(state.range(0)));
    std::size_t matches = 0;
    for (auto _ : state) {
        const vr::EverywhereIndex index(set.lists);
        matches = index.Find(set.name).matches;
        benchmark::DoNotOptimize(matches);
    }
    state.counters["matches"] = static_cast<double>(matches);
}
BENCHMARK(BM_FindEverywhere)->Arg(50)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_AnotherNameOnTheIndex(benchmark::State& state) {
    const ListSet& set = Lists(static_cast<std::size_t>(state.range(0)));
    const vr::EverywhereIndex index(set.lists);
    for (auto _ : state) {
        benchmark::DoNotOptimize(index.Find(set.name));
    }
}
BENCHMARK(BM_AnotherNameOnTheIndex)->Arg(50)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
