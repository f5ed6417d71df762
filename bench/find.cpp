// "Find me" against hostile lists: one name of 16 MiB and a searched name of 120 KB, both a run
// of one letter, where a search comparing from each start of the line (or Horspool's, from each
// end) takes the product of the two lengths; and the same name against a million ordinary
// lines. The time budget: well under a second for each.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>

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

}  // namespace

BENCHMARK_MAIN();
