// The pane view on the offscreen platform: filling a pane and painting its first screen, the
// view's own share of it in time and memory, one huge word, scrolling a million lines, and the
// window's commands beside the same work without a window. Peak memory is the process's
// maximum resident set; run one benchmark per process (--benchmark_filter) for a figure of its
// own.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QScrollBar>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/PaneView.h"
#include "import/FileImport.h"
#include "session/Session.h"
#include "text/Cp1251.h"
#include "text/ListPane.h"
#include "text/TextOps.h"

namespace {

namespace fs = std::filesystem;

// A list-page line of a realistic shape: number, score, Cyrillic name; two lists made with
// different seeds share about half their names.
std::string ListLine(std::size_t number, std::size_t who) {
    static const std::vector<std::string> surnames = [] {
        std::vector<std::string> out;
        for (const char* s : {"Коваль", "Бондар", "Ткач", "Шевч", "Кравч", "Олійн", "Мельн", "Лис",
                              "Гнат", "Руд", "Савч", "Петр", "Іван", "Марч", "Дем'ян"}) {
            for (const char* e : {"енко", "ук", "ишин", "ський", "ович", "ів", "ак"}) {
                out.push_back(vr::Utf8ToCp1251(std::string(s) + e));
            }
        }
        return out;
    }();
    static const std::vector<std::string> given = [] {
        std::vector<std::string> out;
        for (const char* g : {"Ірина", "Олег", "Анна", "Тарас", "Олена", "Юрій", "Наталія", "Марко",
                              "Євгенія", "Іван", "Марія", "Андрій", "Ольга"}) {
            out.push_back(vr::Utf8ToCp1251(g));
        }
        return out;
    }();
    const std::size_t h = who * 2654435761u;
    const std::string name = surnames[h % surnames.size()] + " " + given[(h / 97) % given.size()] +
                             " " + std::to_string(who);
    const int score = 10000 + static_cast<int>((h / 7) % 10000);
    return vr::PadRight(std::to_string(number), 5) +
           vr::PadRight(std::to_string(score / 100) + "." + std::to_string(score % 100), 7) + " " +
           name;
}

std::vector<std::string> ListLines(std::size_t lines, std::size_t seed = 0) {
    std::vector<std::string> out;
    out.reserve(lines);
    for (std::size_t i = 1; i <= lines; ++i) {
        out.push_back(ListLine(i, seed + i * 2));
    }
    return out;
}

void FillPane(vr::ListPane& pane, const std::vector<std::string>& lines) {
    vr::UpdateBracket bracket(pane);
    pane.Clear();
    for (const std::string& line : lines) {
        pane.Append(line);
    }
}

std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;  // small blocks and mapped ones
}

double PeakRssMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

std::unique_ptr<vr::PaneView> ShownView(vr::ListPane& pane, int width = 450) {
    auto view = std::make_unique<vr::PaneView>(pane);
    view->setFont(vr::PaneFont());
    view->resize(width, 200);
    view->show();
    QApplication::processEvents();
    return view;
}

void Settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::sendPostedEvents();
        QApplication::processEvents();
    }
}

// Filling a pane and painting the first screen; the view's memory is what it holds beyond an
// empty view, less what the pane itself holds for the same lines.
void BM_FillAndPaint(benchmark::State& state) {
    const std::vector<std::string> lines = ListLines(static_cast<std::size_t>(state.range(0)));
    std::size_t paneBytes = 0;
    {
        const std::size_t before = HeapInUse();
        vr::ListPane alone;
        FillPane(alone, lines);
        paneBytes = HeapInUse() - before;
    }
    vr::ListPane pane;
    auto view = ShownView(pane);
    const std::size_t emptyView = HeapInUse();
    for (auto _ : state) {
        FillPane(pane, lines);
        view->viewport()->repaint();
    }
    const std::size_t viewBytes = HeapInUse() - emptyView - paneBytes;
    state.counters["pane_MiB"] = static_cast<double>(paneBytes) / (1 << 20);
    state.counters["view_extra_pct"] = 100.0 *
                                       static_cast<double>(static_cast<std::int64_t>(viewBytes)) /
                                       static_cast<double>(paneBytes);
}
BENCHMARK(BM_FillAndPaint)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The view alone: taking in a filled pane and painting the first screen.
void BM_RefreshAndPaint(benchmark::State& state) {
    vr::ListPane pane;
    FillPane(pane, ListLines(static_cast<std::size_t>(state.range(0))));
    auto view = ShownView(pane);
    for (auto _ : state) {
        view->Refresh();
        view->viewport()->repaint();
    }
}
BENCHMARK(BM_RefreshAndPaint)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// One line of 4 MiB without a space: shown, scrolled to the middle and the end, and wrapped
// again at another width.
void BM_HugeWord(benchmark::State& state) {
    std::string word(4u << 20, 'x');
    for (std::size_t i = 0; i < word.size(); ++i) {
        word[i] = static_cast<char>('a' + i % 26);
    }
    vr::ListPane pane;
    auto view = ShownView(pane);
    for (auto _ : state) {
        {
            vr::UpdateBracket bracket(pane);
            pane.Clear();
            pane.Append(word);
        }
        view->viewport()->repaint();
        QScrollBar* bar = view->verticalScrollBar();
        bar->setValue(bar->maximum() / 2);
        view->viewport()->repaint();
        bar->setValue(bar->maximum());
        view->viewport()->repaint();
        view->resize(view->width() == 450 ? 300 : 450, 200);
        view->viewport()->repaint();
    }
}
BENCHMARK(BM_HugeWord)->Unit(benchmark::kMillisecond);

// One page down through a million lines, painted.
void BM_ScrollMillionByPage(benchmark::State& state) {
    vr::ListPane pane;
    FillPane(pane, ListLines(1000000));
    auto view = ShownView(pane);
    QScrollBar* bar = view->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
        view->viewport()->repaint();
    }
}
BENCHMARK(BM_ScrollMillionByPage)->Unit(benchmark::kMicrosecond);

// The same with every kind of mark: both budget marks on every other line, the rules, and a
// found line in every ten; beside BM_ScrollMillionByPage, what the marks add to a page.
void BM_ScrollMarkedMillionByPage(benchmark::State& state) {
    constexpr std::size_t kLines = 1000000;
    vr::ListPane pane;
    FillPane(pane, ListLines(kLines));
    auto view = ShownView(pane);
    vr::PaneMarks marks{.budgetRule = 500000, .totalRule = 700000, .zones = {}};
    marks.zones.resize(kLines);
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < kLines; ++i) {
        marks.zones[i] = i % 2 == 0 ? (vr::kInBudget1 | vr::kInBudget2) : 0;
        if (i % 10 == 0) {
            found.push_back(i);
        }
    }
    view->SetMarks(std::move(marks));
    view->SetFound(std::move(found), 500000);
    QScrollBar* bar = view->verticalScrollBar();
    for (auto _ : state) {
        bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + bar->pageStep());
        view->viewport()->repaint();
    }
}
BENCHMARK(BM_ScrollMarkedMillionByPage)->Unit(benchmark::kMicrosecond);

// A screen reader's reads of a pane of about 200 MB: the whole-text read (its first 16 MiB
// characters), the character count, and a line's worth from the middle. The budget: well
// under a second each.
void BM_AccessibleReadOf200MB(benchmark::State& state) {
    vr::ListPane pane;
    {
        vr::UpdateBracket bracket(pane);
        for (std::size_t i = 1; pane.Text().size() < 200'000'000; ++i) {
            pane.Append(ListLine(i, i));
        }
    }
    auto view = ShownView(pane);
    QAccessibleTextInterface* text =
        QAccessible::queryAccessibleInterface(view.get())->textInterface();
    const int middle = text->characterCount() / 2;
    std::size_t read = 0;
    for (auto _ : state) {
        read = static_cast<std::size_t>(text->text(0, -1).size());
        benchmark::DoNotOptimize(text->characterCount());
        benchmark::DoNotOptimize(text->text(middle, middle + 60));
    }
    state.counters["pane_MB"] = static_cast<double>(pane.Text().size()) / 1e6;
    state.counters["read_chars"] = static_cast<double>(read);
}
BENCHMARK(BM_AccessibleReadOf200MB)->Unit(benchmark::kMillisecond);

// One line of 200 MB: the word, the row and the paragraph (the line) at its middle.
void BM_AccessibleOneLineOf200MB(benchmark::State& state) {
    std::string line(200'000'000, 'x');
    for (std::size_t i = 7; i < line.size(); i += 8) {
        line[i] = ' ';
    }
    vr::ListPane pane;
    pane.Append(line);
    line = {};
    auto view = ShownView(pane);
    QAccessibleTextInterface* text =
        QAccessible::queryAccessibleInterface(view.get())->textInterface();
    const int middle = text->characterCount() / 2;
    int start = 0;
    int end = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            text->textAtOffset(middle, QAccessible::WordBoundary, &start, &end));
        benchmark::DoNotOptimize(
            text->textAtOffset(middle, QAccessible::LineBoundary, &start, &end));
        benchmark::DoNotOptimize(
            text->textAtOffset(middle, QAccessible::ParagraphBoundary, &start, &end));
    }
    state.counters["paragraph_chars"] = static_cast<double>(end - start);
}
BENCHMARK(BM_AccessibleOneLineOf200MB)->Unit(benchmark::kMillisecond);

// ---- the window's commands -------------------------------------------------------------

// A folder with in1.txt and in2.txt of `lines` lines each, current while it lives.
class ListFolder {
  public:
    explicit ListFolder(std::size_t lines) {
        folder_ = fs::temp_directory_path() / ("vr_bench_pane_view_" + std::to_string(getpid()));
        fs::create_directories(folder_);
        Write(folder_ / vr::kListFile1, lines, 0);
        Write(folder_ / vr::kListFile2, lines, 1);
        previous_ = fs::current_path();
        fs::current_path(folder_);
    }
    ~ListFolder() {
        fs::current_path(previous_);
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    ListFolder(const ListFolder&) = delete;
    ListFolder& operator=(const ListFolder&) = delete;

    fs::path Path(const char* name) const { return folder_ / name; }

  private:
    static void Write(const fs::path& path, std::size_t lines, std::size_t seed) {
        std::ofstream out(path, std::ios::binary);
        for (std::size_t i = 1; i <= lines; ++i) {
            out << ListLine(i, seed + i * 2 + (i % 3 == 0 ? 1 : 0)) << "\r\n";
        }
    }

    fs::path folder_;
    fs::path previous_;
};

std::string NoSite(const std::string&) {
    throw std::runtime_error("no site in the benchmark");
}

std::unique_ptr<vr::TForm1> ShownWindow() {
    auto window = std::make_unique<vr::TForm1>("http://127.0.0.1:9", NoSite, [](const QString&) {});
    window->show();
    Settle();
    return window;
}

// "Из файла 1" from the click to idle, beside the same import into a pane without a view.
void BM_WindowFromFile1(benchmark::State& state) {
    const ListFolder folder(static_cast<std::size_t>(state.range(0)));
    auto window = ShownWindow();
    for (auto _ : state) {
        window->N11()->trigger();
        Settle();
    }
    state.counters["peak_rss_MiB"] = PeakRssMiB();
}
BENCHMARK(BM_WindowFromFile1)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_FileScanAlone(benchmark::State& state) {
    const ListFolder folder(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        vr::ListPane pane;
        vr::LoadListFromPath(pane, vr::kListFile1);
        benchmark::DoNotOptimize(pane.LineCount());
    }
}
BENCHMARK(BM_FileScanAlone)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// "Задержать вредителей!" on two loaded lists from the click to idle, beside the same
// session command without a window.
void BM_WindowMatch(benchmark::State& state) {
    const ListFolder folder(static_cast<std::size_t>(state.range(0)));
    auto window = ShownWindow();
    window->N11()->trigger();
    window->N21()->trigger();
    Settle();
    for (auto _ : state) {
        window->N1()->trigger();
        Settle();
    }
    state.counters["both_lines"] = static_cast<double>(window->Memos()[3].LineCount());
    state.counters["peak_rss_MiB"] = PeakRssMiB();
}
BENCHMARK(BM_WindowMatch)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// "Find me" on two matched lists: a name typed into the find bar, from the change of its text
// to every pane marked and the figures of both lists shown.
void BM_WindowFindMe(benchmark::State& state) {
    const ListFolder folder(static_cast<std::size_t>(state.range(0)));
    auto window = ShownWindow();
    window->N11()->trigger();
    window->N21()->trigger();
    window->N1()->trigger();
    Settle();
    window->FindMe()->trigger();
    const std::size_t middle = window->Memos()[1].LineCount() / 2;
    // The name of a line in the middle of list 1, and of the one after it, in turn.
    const auto nameOf = [&](std::size_t line) {
        const std::string_view text = window->Memos()[1].Line(line);
        return QString::fromStdU16String(vr::Cp1251ToUtf16(text.substr(13)));
    };
    const QString names[] = {nameOf(middle), nameOf(middle + 1)};
    int turn = 0;
    for (auto _ : state) {
        window->FindMeBar()->Field()->setText(names[turn]);
        turn = 1 - turn;
        Settle();
    }
    state.counters["found_in_list1"] = static_cast<double>(window->Memo1()->Found().size());
}
BENCHMARK(BM_WindowFindMe)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_MatchWithoutWindow(benchmark::State& state) {
    const ListFolder folder(static_cast<std::size_t>(state.range(0)));
    vr::Session session("http://127.0.0.1:9", NoSite);
    session.ListFromFile(vr::Side::First, vr::kListFile1);
    session.ListFromFile(vr::Side::Second, vr::kListFile2);
    for (auto _ : state) {
        session.MatchLists({}, {});
    }
    state.counters["both_lines"] = static_cast<double>(session.Panes().both.LineCount());
}
BENCHMARK(BM_MatchWithoutWindow)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// A list file of about 200 MB through the window: its peak memory beside the file's size.
void BM_WindowLargeFile(benchmark::State& state) {
    const ListFolder folder(0);
    {
        std::ofstream out(folder.Path(vr::kListFile1), std::ios::binary);
        std::size_t written = 0;
        for (std::size_t i = 1; written < 200'000'000; ++i) {
            const std::string line = ListLine(i, i) + "\r\n";
            out << line;
            written += line.size();
        }
    }
    const auto fileMiB =
        static_cast<double>(fs::file_size(folder.Path(vr::kListFile1))) / (1 << 20);
    const double before = PeakRssMiB();
    auto window = ShownWindow();
    for (auto _ : state) {
        window->N11()->trigger();
        Settle();
    }
    state.counters["file_MiB"] = fileMiB;
    state.counters["rss_before_MiB"] = before;
    state.counters["peak_rss_MiB"] = PeakRssMiB();
}
BENCHMARK(BM_WindowLargeFile)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Painting needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
