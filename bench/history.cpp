// The history store: recording a large page (new and unchanged), what changed between two
// large versions of a list, listing many snapshots, and the size of a campaign's history.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "NamePools.h"
#include "store/History.h"
#include "text/Sha256.h"

// The replacement operators below pair malloc with free; GCC sees only the new/delete pairs
// they replace and would warn at every inlined delete of this file.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Every operator new of the program is counted, so that a benchmark can tell the most memory
// one call held at once beyond what was there before it.
namespace {
std::atomic<std::size_t> liveBytes{0};
std::atomic<std::size_t> peakBytes{0};
}  // namespace

void* operator new(std::size_t size) {
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    const std::size_t live = liveBytes += malloc_usable_size(p);
    for (std::size_t peak = peakBytes;
         live > peak && !peakBytes.compare_exchange_weak(peak, live);) {
    }
    return p;
}
void operator delete(void* p) noexcept {
    if (p != nullptr) {
        liveBytes -= malloc_usable_size(p);
        std::free(p);
    }
}
void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

namespace {

namespace fs = std::filesystem;

// A scratch folder for one benchmark, removed at the end.
class Scratch {
  public:
    Scratch() {
        std::string name = (fs::temp_directory_path() / "vr-bench-XXXXXX").string();
        if (::mkdtemp(name.data()) != nullptr) {
            path_ = name;
        }
    }
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    fs::path File() const { return path_ / "history.sqlite"; }

  private:
    fs::path path_;
};

// A list of `count` applicants as pane lines ("%-5s%-7s %s"), about 60 bytes a line.
std::vector<std::string> ListLines(std::size_t count, std::uint32_t seed) {
    const bench::NamePools& names = bench::Names();
    std::mt19937 random(seed);
    std::vector<std::string> lines;
    lines.reserve(count);
    char head[64];
    for (std::size_t i = 0; i < count; ++i) {
        const unsigned score = 1000 + random() % 1000;
        std::snprintf(head, sizeof head, "%-5zu%-7s ", i + 1,
                      (std::to_string(score / 10) + "." + std::to_string(score % 10)).c_str());
        lines.push_back(head + names.roots[random() % names.roots.size()] +
                        names.endings[random() % names.endings.size()] + " " +
                        names.given[random() % names.given.size()] + " " +
                        names.patronymics[random() % names.patronymics.size()]);
    }
    return lines;
}

// The next day's version: about 1% of the lines gone, 1% new, 1% moved by a few places.
std::vector<std::string> NextDay(std::vector<std::string> lines, std::uint32_t seed) {
    std::mt19937 random(seed);
    const std::size_t n = lines.size();
    for (std::size_t k = 0; k < n / 100; ++k) {
        const std::size_t i = random() % lines.size();
        const std::size_t j = std::min(lines.size() - 1, i + random() % 5);
        std::swap(lines[i], lines[j]);
    }
    std::vector<std::string> next;
    next.reserve(n);
    const std::vector<std::string> fresh = ListLines(n / 100 + 1, seed + 1);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (random() % 100 == 0) {
            continue;  // gone
        }
        if (random() % 100 == 0) {
            next.push_back(fresh[i % fresh.size()]);  // new
        }
        next.push_back(std::move(lines[i]));
    }
    return next;
}

// The page bytes of a list: its lines as table rows.
std::string PageOf(const std::vector<std::string>& lines, bool markup) {
    std::string page = "<html><body><table>\r\n";
    for (const std::string& line : lines) {
        page += markup ? "<tr><td>" + line + "</td></tr>\r\n" : line + "\r\n";
    }
    return page + "</table></body></html>\r\n";
}

vr::ListIdentity Page(int n) {
    return {vr::ListKind::Page, "http://127.0.0.1:8134", "/2010/p" + std::to_string(n) + ".html",
            ""};
}

vr::PageRecord RecordOf(const vr::ListIdentity& list, int day, const std::string& page,
                        const std::vector<std::string>& lines) {
    return {list,
            vr::UtcTime(std::chrono::seconds(1797363600 + day * 86400)),
            page,
            {lines.begin(), lines.end()},
            {{1000}, {300}}};
}

// The most memory held during `run` beyond what was held before it: C++ allocations and
// SQLite's own (zstd's few MB of state are not counted).
template <class F>
double ExtraPeakMb(F&& run) {
    const std::size_t before = liveBytes;
    peakBytes = before;
    sqlite3_int64 sqliteNow = 0, sqlitePeak = 0;
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &sqliteNow, &sqlitePeak, 1);
    run();
    sqlite3_int64 sqliteAfter = 0;
    sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &sqliteAfter, &sqlitePeak, 0);
    return static_cast<double>(peakBytes - before +
                               static_cast<std::size_t>(sqlitePeak - sqliteNow)) /
           1e6;
}

// A 1,000,000-line page (~60 MB) that is new every time.
void BM_RecordNewPage(benchmark::State& state) {
    const std::vector<std::string> lines = ListLines(1000000, 1);
    std::string page = PageOf(lines, true);
    Scratch scratch;
    vr::History history = vr::History::Open(scratch.File());
    vr::PageRecord record = RecordOf(Page(1), 0, page, lines);
    double extra = 0;
    int day = 0;
    for (auto _ : state) {
        state.PauseTiming();
        page[0] = static_cast<char>('A' + day);  // other bytes each time
        record.fetched += std::chrono::hours(24);
        ++day;
        state.ResumeTiming();
        vr::RecordResult result;
        extra = std::max(extra, ExtraPeakMb([&] { result = history.Record(record); }));
        if (!result.newContent) {
            state.SkipWithError(result.failure.c_str());
        }
    }
    state.counters["page_MB"] = static_cast<double>(page.size()) / 1e6;
    state.counters["extra_peak_MB"] = extra;
}
BENCHMARK(BM_RecordNewPage)->Unit(benchmark::kMillisecond)->Iterations(5);

// The same 60 MB page again: its hash and one row.
void BM_RecordUnchangedPage(benchmark::State& state) {
    const std::vector<std::string> lines = ListLines(1000000, 1);
    const std::string page = PageOf(lines, true);
    Scratch scratch;
    vr::History history = vr::History::Open(scratch.File());
    vr::PageRecord record = RecordOf(Page(1), 0, page, lines);
    history.Record(record);
    for (auto _ : state) {
        state.PauseTiming();
        record.fetched += std::chrono::hours(24);
        state.ResumeTiming();
        const vr::RecordResult result = history.Record(record);
        if (result.newContent || !result.snapshot) {
            state.SkipWithError("not seen again");
        }
    }
}
BENCHMARK(BM_RecordUnchangedPage)->Unit(benchmark::kMillisecond)->Iterations(20);

// The same page as the program records a fetched one: its hash was worked out while its bytes
// arrived (HttpClient::LastBodySha256), so "seen again" is one row and no pass over 60 MB.
void BM_RecordUnchangedFetchedPage(benchmark::State& state) {
    const std::vector<std::string> lines = ListLines(1000000, 1);
    const std::string page = PageOf(lines, true);
    Scratch scratch;
    vr::History history = vr::History::Open(scratch.File());
    vr::PageRecord record = RecordOf(Page(1), 0, page, lines);
    record.sha256 = vr::Sha256(page);
    history.Record(record);
    for (auto _ : state) {
        state.PauseTiming();
        record.fetched += std::chrono::hours(24);
        state.ResumeTiming();
        const vr::RecordResult result = history.Record(record);
        if (result.newContent || !result.snapshot) {
            state.SkipWithError("not seen again");
        }
    }
    state.counters["page_MB"] = static_cast<double>(page.size()) / 1e6;
}
BENCHMARK(BM_RecordUnchangedFetchedPage)->Unit(benchmark::kMillisecond)->Iterations(20);

// Where that hash's time went instead: 60 MB fed in the 16 KiB pieces libcurl hands over,
// spread over the download rather than added after it.
void BM_Sha256WhileArriving(benchmark::State& state) {
    const std::string page = PageOf(ListLines(1000000, 1), true);
    constexpr std::size_t kPiece = 16384;
    for (auto _ : state) {
        vr::Sha256Stream stream;
        for (std::size_t at = 0; at < page.size(); at += kPiece) {
            stream.Add(std::string_view(page).substr(at, kPiece));
        }
        benchmark::DoNotOptimize(stream.Finish());
    }
}
BENCHMARK(BM_Sha256WhileArriving)->Unit(benchmark::kMillisecond)->Iterations(20);

// The hash alone, the floor of an unchanged page's cost.
void BM_Sha256Of60MbPage(benchmark::State& state) {
    const std::string page = PageOf(ListLines(1000000, 1), true);
    for (auto _ : state) {
        benchmark::DoNotOptimize(vr::Sha256(page));
    }
}
BENCHMARK(BM_Sha256Of60MbPage)->Unit(benchmark::kMillisecond)->Iterations(20);

// What changed between two recorded versions of a list of range(0) lines, read back from the
// file (the default pair: the newest and the one before it).
void BM_Changes(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const std::vector<std::string> before = ListLines(count, 2);
    const std::vector<std::string> after = NextDay(before, 3);
    Scratch scratch;
    vr::History history = vr::History::Open(scratch.File());
    history.Record(RecordOf(Page(1), 0, PageOf(before, false), before));
    history.Record(RecordOf(Page(1), 1, PageOf(after, false), after));
    std::size_t changed = 0;
    for (auto _ : state) {
        const vr::ListChanges changes = history.Changes(1);
        changed = changes.added.size() + changes.gone.size() + changes.moved.size();
        benchmark::DoNotOptimize(changed);
    }
    state.counters["changes"] = static_cast<double>(changed);
}
BENCHMARK(BM_Changes)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The snapshots of a list seen 1,000 times (a new version every tenth time).
void BM_ListSnapshots(benchmark::State& state) {
    Scratch scratch;
    vr::History history = vr::History::Open(scratch.File());
    std::vector<std::string> lines = ListLines(300, 4);
    std::string page = PageOf(lines, true);
    for (int i = 0; i < 1000; ++i) {
        if (i % 10 == 9) {
            lines = NextDay(std::move(lines), static_cast<std::uint32_t>(i));
            page = PageOf(lines, true);
        }
        history.Record(RecordOf(Page(1), i, page, lines));
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(history.Snapshots(1));
    }
}
BENCHMARK(BM_ListSnapshots)->Unit(benchmark::kMillisecond);

// A campaign: 300 lists of 1,000 applicants fetched daily for 60 days (18,000 snapshots);
// each day a tenth of the lists change by a few percent. The size of the file against the
// bytes of one day's pages.
void BM_CampaignSize(benchmark::State& state) {
    constexpr int kLists = 300, kDays = 60;
    for (auto _ : state) {
        Scratch scratch;
        std::uintmax_t oneDay = 0;
        {
            vr::History history = vr::History::Open(scratch.File());
            std::vector<std::vector<std::string>> lists;
            std::vector<std::string> pages;
            for (int l = 0; l < kLists; ++l) {
                lists.push_back(ListLines(1000, static_cast<std::uint32_t>(100 + l)));
                pages.push_back(PageOf(lists.back(), true));
                oneDay += pages.back().size();
            }
            std::mt19937 random(5);
            for (int day = 0; day < kDays; ++day) {
                for (int l = 0; l < kLists; ++l) {
                    if (day > 0 && random() % 10 == 0) {
                        lists[l] = NextDay(std::move(lists[l]), random());
                        pages[l] = PageOf(lists[l], true);
                    }
                    history.Record(RecordOf(Page(l), day, pages[l], lists[l]));
                }
            }
        }
        const std::uintmax_t size = fs::file_size(scratch.File());
        state.counters["one_day_MB"] = static_cast<double>(oneDay) / 1e6;
        state.counters["file_MB"] = static_cast<double>(size) / 1e6;
        state.counters["file_per_day"] = static_cast<double>(size) / static_cast<double>(oneDay);
    }
}
BENCHMARK(BM_CampaignSize)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
