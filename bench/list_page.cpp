// Reading a large applicant-list page: the parse alone, and the whole fill of a pane.

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "session/ListLoading.h"
#include "site/ListPage.h"
#include "text/Cp1251.h"
#include "text/ListPane.h"

namespace {

// Both benchmarks read the one page of this many rows, so their times and line counts can be set
// side by side.
constexpr std::size_t kRows = 100000;

// A deterministic page of kRows applicants, shaped as the site writes it: Cyrillic names in
// Windows-1251, scores with a decimal point, some highlighted cells, ten cells a row.
std::string MakePage() {
    const std::array<const char*, 12> surnames = {
        "Коваленко", "Бондаренко", "Ткаченко",   "Шевченко", "Кравченко", "Мельник",
        "Олійник",   "Дем'яненко", "Гончаренко", "Поліщук",  "Лисенко",   "Ярошенко"};
    const std::array<const char*, 10> firstNames = {"Олександр", "Ірина", "Євгенія", "Андрій",
                                                    "Оксана",    "Юрій",  "Наталія", "Богдан",
                                                    "Софія",     "Їжак"};
    const std::array<const char*, 8> patronymics = {"Петрович",   "Іванівна",   "Миколайович",
                                                    "Григорівна", "Олегович",   "Сергіївна",
                                                    "Васильович", "Ярославівна"};
    // Each separator closes the cell before it and opens the next, so a row needs only its first
    // opening tag and last closing tag written out.
    const std::string highlight = "</td><td style=\"background:#5f5\">";
    const std::string cell = "</td><td>";

    std::string page = vr::Utf8ToCp1251(
        "<html><head><title>Список вступників</title></head><body>\r\n"
        "<table class=\"list\"><thead><tr><th>№</th><th>ПІБ</th><th>Бал</th></tr></thead>"
        "<tbody>");
    // The fixed seed gives the same draws on each run. Adding, removing or moving a call of next()
    // shifts the values drawn after it, and so changes the page being measured.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        // The product wraps modulo 2^32, which leaves the low bits with short cycles; dropping the
        // lowest eight keeps the remainders taken below from repeating quickly. The result is 0 to
        // 65535.
        return (seed >> 8) & 0xFFFFu;
    };
    for (std::size_t r = 0; r < kRows; ++r) {
        const std::string name = vr::Utf8ToCp1251(std::string(surnames[next() % surnames.size()]) +
                                                  " " + firstNames[next() % firstNames.size()] +
                                                  " " + patronymics[next() % patronymics.size()]);
        // The score is kept in tenths, 1000 to 1999, so it prints without floating-point rounding:
        // 1234 becomes "123.4".
        const unsigned score = 1000 + next() % 1000;
        page += "<tr><td>" + std::to_string(r + 1) + cell + name;
        page += (next() % 7 == 0 ? highlight : cell) + std::to_string(score / 10) + "." +
                std::to_string(score % 10);
        page += cell + vr::Utf8ToCp1251("контракт") + cell + std::to_string(next() % 5 + 1);
        page += (next() % 5 == 0 ? highlight : cell) + vr::Utf8ToCp1251("так");
        // The day runs from 10 to 29, so it has two digits and exists in July.
        page += cell + vr::Utf8ToCp1251("Загальний конкурс, оригінал документів") + cell +
                std::to_string(next() % 200) + cell + vr::Utf8ToCp1251("рекомендовано") + cell +
                "2010-07-" + std::to_string(10 + next() % 20) + "</td></tr>\r\n";
    }
    page += "</tbody></table></body></html>\r\n";
    return page;
}

const std::string& Page() {
    // Built on the first call and kept until the process ends. The benchmarks call this before
    // their loops, so the building is not timed.
    static const std::string page = MakePage();
    return page;
}

double PeakRssMiB() {
    // The peak never falls during a process, so it includes the page itself and whatever ran
    // earlier.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_ParseListPage(benchmark::State& state) {
    const std::string& page = Page();
    std::size_t lines = 0;
    for (auto _ : state) {
        // The vector dies at the end of each pass, so the time includes freeing the lines.
        const std::vector<std::string> result = vr::ParseListPage(page);
        lines = result.size();
        benchmark::DoNotOptimize(result.data());
    }
    // Throughput counts the bytes of the page read, not those of the lines produced.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * page.size()));
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["page_MiB"] = static_cast<double>(page.size()) / (1024.0 * 1024.0);
    state.counters["peak_rss_MiB"] = PeakRssMiB();
}
BENCHMARK(BM_ParseListPage)->Unit(benchmark::kMillisecond);

// The whole road of a selector change once the body has arrived: parse, then clear and
// fill the pane inside one bracket.
void BM_LoadListIntoPane(benchmark::State& state) {
    const std::string& page = Page();
    // Stands in for the network: it ignores the address and returns a fresh copy of the page, and
    // that copy is part of the measured time.
    const vr::PageSource fetch = [&page](const std::string&) { return page; };
    // The pane outlives the loop, so passes after the first replace a full list instead of filling
    // an empty pane.
    vr::ListPane pane;
    for (auto _ : state) {
        vr::LoadListFromUrl(pane, "http://abit.example/2010/p101.html", fetch);
        benchmark::DoNotOptimize(pane.Text().data());
    }
    state.counters["lines"] = static_cast<double>(pane.LineCount());
    state.counters["peak_rss_MiB"] = PeakRssMiB();
}
BENCHMARK(BM_LoadListIntoPane)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
