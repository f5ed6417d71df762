// "Find me" against hostile lists: one name of 16 MiB and a searched name of 120 KB, both a run
// of one letter, where a search comparing from each start of the line (or Horspool's, from each
// end) takes the product of the two lengths; and the same name against a million ordinary
// lines. The time budget: well under a second for each. Then one key of the find bar at a million
// lines a list, scanned and indexed.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "NamePools.h"
#include "session/FindMe.h"
#include "text/ListPane.h"

namespace {

constexpr std::size_t kLongLine = 16 * 1024 * 1024;
constexpr std::size_t kLongName = 120 * 1024;
constexpr char kA = '\xE0';  // а
constexpr char kB = '\xE1';  // б

// The whole 16 MiB line is one letter; the name is that letter but for its last one, so every
// place of the line is a near miss.
void BM_LongNameInLongLine(benchmark::State& state) {
    vr::ListPane list;
    list.Append("1    200     " + std::string(kLongLine, kA));
    const std::string name = std::string(kLongName - 1, kA) + kB;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vr::LinesHolding(list, name));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kLongLine));
}
BENCHMARK(BM_LongNameInLongLine)->Unit(benchmark::kMillisecond)->Iterations(3);

// The name found: the line is the name's letter throughout, and so is the name.
void BM_LongNameFoundInLongLine(benchmark::State& state) {
    vr::ListPane list;
    list.Append(std::string(kLongLine, kA));
    const std::string name(kLongName, kA);
    for (auto _ : state) {
        benchmark::DoNotOptimize(vr::LinesHolding(list, name));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kLongLine));
}
BENCHMARK(BM_LongNameFoundInLongLine)->Unit(benchmark::kMillisecond)->Iterations(3);

// A million lines of the list-page shape, searched for a surname in every tenth line.
void BM_NameInMillionLines(benchmark::State& state) {
    vr::ListPane list;
    for (std::size_t i = 0; i < 1000000; ++i) {
        list.Append(std::to_string(i + 1) + "    195     " +
                    (i % 10 == 0 ? "\xCA\xEE\xE2\xE0\xEB\xFC" : "\xD2\xEA\xE0\xF7") + " " +
                    std::to_string(i));
    }
    const std::string name = "\xEA\xEE\xE2\xE0\xEB\xFC";  // коваль
    for (auto _ : state) {
        benchmark::DoNotOptimize(vr::LinesHolding(list, name));
    }
}
BENCHMARK(BM_NameInMillionLines)->Unit(benchmark::kMillisecond);

// One key typed in the find bar with two realistic lists of a million lines each: the lines of
// the name in both lists and the standing of the first, as the bar does it on every key. The
// scan folds each list and looks up every key above the line; the index does that once, when
// the list is loaded (BM_FindIndexBuild), and then answers from what it made.
struct MillionLists {
    vr::ListPane list1, list2;
    std::string name;  // a surname and a given name of a line far down list 1 (Windows-1251)
};

const MillionLists& Million() {
    static const std::unique_ptr<MillionLists> lists = [] {
        auto made = std::make_unique<MillionLists>();
        MillionLists& m = *made;
        const bench::NamePools& names = bench::Names();
        std::mt19937 rng(27);
        const auto pick = [&rng](const std::vector<std::string>& v) -> const std::string& {
            return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(rng)];
        };
        for (int list = 0; list < 2; ++list) {
            std::string text;
            for (std::size_t i = 0; i < 1000000; ++i) {
                const std::string person = pick(names.roots) + pick(names.endings) + " " +
                                           pick(names.given) + " " + pick(names.patronymics);
                if (list == 0 && i == 700000)
                    m.name = person.substr(0, person.rfind(' '));
                std::string number = std::to_string(i % 99999 + 1);
                number.resize(5, ' ');
                text += number + std::to_string(100 + rng() % 100) + "     " + person + "\r\n";
            }
            (list == 0 ? m.list1 : m.list2).SetText(std::move(text));
        }
        return made;
    }();
    return *lists;
}

void BM_FindKeyScan(benchmark::State& state) {
    const MillionLists& m = Million();
    for (auto _ : state) {
        const std::vector<std::size_t> in1 = vr::LinesHolding(m.list1, m.name);
        const std::vector<std::size_t> in2 = vr::LinesHolding(m.list2, m.name);
        if (!in1.empty())
            benchmark::DoNotOptimize(vr::StandingAt(m.list1, m.list2, in1.front()));
        if (!in2.empty())
            benchmark::DoNotOptimize(vr::StandingAt(m.list2, m.list1, in2.front()));
    }
}
BENCHMARK(BM_FindKeyScan)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FindKeyIndexed(benchmark::State& state) {
    const MillionLists& m = Million();
    const vr::FindIndex find1(m.list1);
    const vr::FindIndex find2(m.list2);
    const vr::StandingIndex standing1(m.list1, m.list2);
    const vr::StandingIndex standing2(m.list2, m.list1);
    std::size_t found = 0;
    for (auto _ : state) {
        const std::vector<std::size_t> in1 = find1.LinesHolding(m.name);
        const std::vector<std::size_t> in2 = find2.LinesHolding(m.name);
        if (!in1.empty())
            benchmark::DoNotOptimize(standing1.At(in1.front()));
        if (!in2.empty())
            benchmark::DoNotOptimize(standing2.At(in2.front()));
        found = in1.size() + in2.size();
    }
    state.counters["lines_found"] = static_cast<double>(found);
}
BENCHMARK(BM_FindKeyIndexed)->Unit(benchmark::kMillisecond);

// A one-letter key: no pair of letters to filter the blocks with.
void BM_FindOneLetterIndexed(benchmark::State& state) {
    const MillionLists& m = Million();
    const vr::FindIndex find1(m.list1);
    for (auto _ : state)
        benchmark::DoNotOptimize(find1.LinesHolding(m.name.substr(0, 1)));
}
BENCHMARK(BM_FindOneLetterIndexed)->Unit(benchmark::kMillisecond);

// What the window's threads do once a list of a million lines is loaded.
void BM_FindIndexBuild(benchmark::State& state) {
    const MillionLists& m = Million();
    for (auto _ : state) {
        benchmark::DoNotOptimize(vr::FindIndex(m.list1));
        benchmark::DoNotOptimize(vr::StandingIndex(m.list1, m.list2));
    }
}
BENCHMARK(BM_FindIndexBuild)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
