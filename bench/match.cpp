// Cross-matching of two realistic applicant lists of 1,000 to 1,000,000 lines each: both passes
// with the index, both passes with the plain search (small sizes only: it is quadratic), and
// the whole MatchLists once, files included. Peak memory is the process's maximum resident set;
// run one benchmark per process (--benchmark_filter) for a figure of its own.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "match/KeyIndex.h"
#include "match/MatchPasses.h"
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

std::vector<std::string> ToCp1251(const std::vector<std::string>& words) {
    std::vector<std::string> out;
    for (const std::string& w : words)
        out.push_back(vr::Utf8ToCp1251(w));
    return out;
}

struct ListPair {
    vr::ListPane list1, list2;
};

// About 40% of the applicants of each list are on both, most with the same score; some are
// near misses: the same name with another score, or a list-1 name that begins a list-2 name.
void MakeLists(std::size_t lines, ListPair& pair) {
    const std::vector<std::string> roots =
        ToCp1251({"Коваль", "Бондар", "Ткач",  "Шевч",   "Кравч", "Олійн", "Мельн",  "Лис",
                  "Гнат",   "Руд",    "Савч",  "Петр",   "Іван",  "Марч",  "Дем'ян", "Гриц",
                  "Остап",  "Яр",     "Бойч",  "Кушн",   "Стець", "Федор", "Павл",   "Кирил",
                  "Левч",   "Мороз",  "Сидор", "Гончар", "Кузьм", "Хом",   "Панас",  "Дзюб",
                  "Юрч",    "Ґудз",   "Євтуш", "Їжак",   "Зінч",  "Антон", "Білоус", "Волош"});
    const std::vector<std::string> endings =
        ToCp1251({"енко", "ук", "ишин", "ський", "ович", "ів", "ак", "ець", "ар", "ун"});
    const std::vector<std::string> given = ToCp1251(
        {"Ірина",  "Дем'ян",   "Олег",   "Анна",     "Тарас",  "Олена",  "Юрій",   "Наталія",
         "Марко",  "Євгенія",  "Іван",   "Марія",    "Андрій", "Ольга",  "Сергій", "Оксана",
         "Богдан", "Христина", "Василь", "Софія",    "Дмитро", "Юлія",   "Максим", "Дарина",
         "Роман",  "Вікторія", "Петро",  "Катерина", "Назар",  "Соломія"});
    const std::vector<std::string> patronymics =
        ToCp1251({"Петрівна", "Олегович", "Іванович", "Іванівна", "Тарасович", "Сергіївна",
                  "Андрійович", "Василівна", "Богданович", "Романівна", "Миколайович", "Юріївна",
                  "Дмитрович", "Степанівна", "Олександрович", "Григорівна"});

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

// The whole command in a fresh current folder: the passes, the brackets and the three files.
void BM_MatchListsWhole(benchmark::State& state) {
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
    for (auto _ : state)
        vr::MatchLists(panes, first, second, vr::ResultDir(folder));
    std::filesystem::current_path(saved);
    std::filesystem::remove_all(folder);
    state.counters["peak_rss_MB"] = PeakRssMb();
}
BENCHMARK(BM_MatchListsWhole)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
