// The overlap window's heat map at 1,000 and 10,000 catalogue entries (cells of 4 pixels):
// rows and columns put in a new order and the screenful painted again, as "Упорядочить по ней"
// does, and three wheel steps down the map. The time budget: interactive, tens of
// milliseconds at most. The PNG of a large map is drawn off the window's thread and is left out.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "app/HeatMap.h"
#include "session/AllLists.h"

namespace {

vr::OverlapMap FullMap(std::size_t n) {
    vr::OverlapMap map;
    map.shared.assign(n, std::vector<std::size_t>(n));
    for (std::size_t i = 0; i < n; ++i) {
        map.entries.push_back(i);
        map.titles.push_back("S" + std::to_string(i));
        map.places.push_back({});
        map.sizes.push_back(100 + i % 50);
        for (std::size_t j = 0; j < n; ++j) {
            map.shared[i][j] = i == j ? map.sizes[i] : (i * 7 + j * 3) % 40;
        }
    }
    return map;
}

struct ShownMap {
    explicit ShownMap(std::size_t n) : data(FullMap(n)) {
        map = new vr::HeatMap;
        std::vector<std::size_t> order(n);
        for (std::size_t i = 0; i < n; ++i) {
            order[i] = i;
        }
        map->SetMap(&data, order);
        scroll.setWidget(map);
        scroll.resize(700, 600);
        scroll.show();
        QApplication::processEvents();
    }
    vr::OverlapMap data;
    QScrollArea scroll;
    vr::HeatMap* map = nullptr;
};

void BM_Reorder(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    ShownMap shown(n);
    std::vector<std::size_t> order(n);
    std::size_t selected = 0;
    for (auto _ : state) {
        // The selected entry first, then the others by how much of its list they share.
        for (std::size_t i = 0; i < n; ++i) {
            order[i] = i;
        }
        const auto& shared = shown.data.shared;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            if ((a == selected) != (b == selected)) {
                return a == selected;
            }
            return shared[selected][a] > shared[selected][b];
        });
        shown.map->SetMap(&shown.data, order);
        shown.scroll.viewport()->repaint();
        QApplication::processEvents();
        selected = (selected + 1) % n;
    }
    state.counters["cells_painted_per_step"] = benchmark::Counter(
        static_cast<double>(shown.map->CellsPainted()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Reorder)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ThreeWheelSteps(benchmark::State& state) {
    ShownMap shown(static_cast<std::size_t>(state.range(0)));
    QScrollBar* bar = shown.scroll.verticalScrollBar();
    for (auto _ : state) {
        if (bar->value() + 1000 >= bar->maximum()) {
            bar->setValue(0);
        }
        for (int step = 0; step < 3; ++step) {
            QWheelEvent wheel(QPointF(300, 300), QPointF(300, 300), QPoint(), QPoint(0, -120),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(shown.scroll.viewport(), &wheel);
            shown.scroll.viewport()->repaint();
        }
        QApplication::processEvents();
    }
}
BENCHMARK(BM_ThreeWheelSteps)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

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
