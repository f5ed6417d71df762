// The file import on a 10 MB Windows-1251 list of about 200,000 entries: the scan alone, and
// the whole load from a file into a pane. Peak memory is the process's maximum resident set
// (run one benchmark per process with --benchmark_filter for a figure of its own).

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "import/FileImport.h"
#include "text/Cp1251.h"
#include "text/ListPane.h"

namespace {

constexpr std::size_t kTargetBytes = 10 * 1000 * 1000;

// Rows like "123. Прізвище Ім'я По-батькові 187,5 реком." with CR LF, in Windows-1251.
std::string MakeList() {
    const std::vector<std::string> surnames = {
        "Коваленко", "Бондаренко", "Ткаченко", "Шевчук",      "Кравчук",    "Олійник",
        "Мельник",   "Лисенко",    "Гнатюк",   "Бондар-Ткач", "Дем'яненко", "Ґудзь",
        "Їжакевич",  "Євтушенко",  "Іваненко", "Руденко",     "Савченко",   "Петренко"};
    const std::vector<std::string> names = {"Ірина", "Дем'ян", "Олег",    "Анна",  "Тарас",
                                            "Олена", "Юрій",   "Наталія", "Марко", "Євгенія"};
    const std::vector<std::string> patronymics = {"Петрівна", "Олегович",    "Іванович",
                                                  "Іванівна", "По-батькові", "Тарасович"};
    const std::vector<std::string> tails = {" реком.", " умовно", "", "", ""};
    std::vector<std::string> s1251, n1251, p1251, t1251;
    for (const auto& s : surnames)
        s1251.push_back(vr::Utf8ToCp1251(s));
    for (const auto& s : names)
        n1251.push_back(vr::Utf8ToCp1251(s));
    for (const auto& s : patronymics)
        p1251.push_back(vr::Utf8ToCp1251(s));
    for (const auto& s : tails)
        t1251.push_back(vr::Utf8ToCp1251(s));

    std::mt19937 rng(2010);
    const auto pick = [&rng](const std::vector<std::string>& v) -> const std::string& {
        return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(rng)];
    };
    std::uniform_int_distribution<int> whole(100, 200);
    std::uniform_int_distribution<int> frac(0, 99);

    std::string text;
    text.reserve(kTargetBytes + 100);
    for (int row = 1; text.size() < kTargetBytes; ++row) {
        text += std::to_string(row);
        text += ". ";
        text += pick(s1251);
        text += ' ';
        text += pick(n1251);
        text += ' ';
        text += pick(p1251);
        text += ' ';
        text += std::to_string(whole(rng));
        if (row % 3 != 0) {
            text += ',';
            text += std::to_string(frac(rng));
        }
        text += pick(t1251);
        text += "\r\n";
    }
    return text;
}

const std::string& List() {
    static const std::string list = MakeList();
    return list;
}

double PeakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_ScanEntries(benchmark::State& state) {
    const std::string& text = List();
    std::size_t entries = 0;
    for (auto _ : state) {
        const std::vector<std::string> lines = vr::ScanEntries(text);
        entries = lines.size();
        benchmark::DoNotOptimize(lines.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.counters["entries"] = static_cast<double>(entries);
    state.counters["peak_rss_MB"] = PeakRssMb();
}
BENCHMARK(BM_ScanEntries)->Unit(benchmark::kMillisecond);

// Loads a file made of `copies` copies of the list into a fresh pane, once per iteration.
void LoadCopies(benchmark::State& state, int copies) {
    std::string dir = (std::filesystem::temp_directory_path() / "vr-bench-import-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const std::filesystem::path file = std::filesystem::path(dir) / "in1.txt";
    {
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < copies; ++i)
            out.write(List().data(), static_cast<std::streamsize>(List().size()));
    }
    std::size_t lines = 0;
    for (auto _ : state) {
        vr::ListPane pane;
        vr::LoadListFromFile(pane, file.string());
        lines = pane.LineCount();
        benchmark::DoNotOptimize(pane.Text().data());
    }
    std::filesystem::remove_all(dir);
    const auto bytes = static_cast<std::int64_t>(copies) * static_cast<std::int64_t>(List().size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * bytes);
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["peak_rss_MB"] = PeakRssMb();
}

void BM_LoadListFromFile(benchmark::State& state) {
    LoadCopies(state, 1);
}
BENCHMARK(BM_LoadListFromFile)->Unit(benchmark::kMillisecond);

// A 200 MB list, the largest a user plausibly has: the peak memory shows how many copies of
// it the load holds at once (the 10 MB list this file is made of is counted too).
void BM_LoadListFromFileLarge(benchmark::State& state) {
    LoadCopies(state, 20);
}
BENCHMARK(BM_LoadListFromFileLarge)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
