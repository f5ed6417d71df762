// The heat map of a large catalogue: a paint draws only the cells it exposes, and the PNG of a
// large map is drawn off the window's thread, the same as on screen, and can be stopped.

#include "app/HeatMap.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cstddef>
#include <string>
#include <vector>

#include "site/PageSource.h"

namespace vr {
namespace {

// A map of n entries whose counts are there only in the rows listed (each as long as
// `columns`): a paint that reached any other cell would read past the counts.
OverlapMap SparseMap(std::size_t n, const std::vector<std::size_t>& rows, std::size_t columns) {
    OverlapMap map;
    for (std::size_t i = 0; i < n; ++i) {
        map.entries.push_back(i);
        map.titles.push_back("S" + std::to_string(i));
        map.places.push_back({});
        map.sizes.push_back(10 + i % 7);
    }
    map.shared.resize(n);
    for (const std::size_t r : rows) {
        map.shared[r].resize(columns);
        for (std::size_t c = 0; c < columns; ++c) {
            map.shared[r][c] = r == c ? map.sizes[r] : (r * 7 + c * 3) % 11;
        }
    }
    return map;
}

std::vector<std::size_t> Identity(std::size_t n) {
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i) {
        order[i] = i;
    }
    return order;
}

std::vector<std::size_t> Range(std::size_t from, std::size_t to) {
    std::vector<std::size_t> out;
    for (std::size_t i = from; i < to; ++i) {
        out.push_back(i);
    }
    return out;
}

// 10,000 entries: cells of 4 pixels after a margin of 30.
TEST(HeatMapPaint, OnlyTheExposedCellsOfATenThousandEntryMap) {
    std::vector<std::size_t> rows = Range(0, 5);
    rows.push_back(9995);
    rows.push_back(9996);
    const OverlapMap data = SparseMap(10000, rows, 10000);
    HeatMap map;
    map.SetMap(&data, Identity(10000));
    ASSERT_EQ(map.size(), QSize(40031, 40031));
    struct ExposeCase {
        const char* what;
        QRect area;
        std::uint64_t cells;
    };
    const ExposeCase cases[] = {
        {"the top left corner: 10 columns, 5 rows", QRect(30, 30, 40, 20), 50},
        {"the numbers only", QRect(0, 0, 30, 30), 0},
        {"the bottom right corner: 2 by 2", QRect(30 + 9990 * 4, 30 + 9995 * 4, 8, 8), 4},
        {"one pixel", QRect(33, 33, 1, 1), 1},
    };
    for (const ExposeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::uint64_t before = map.CellsPainted();
        QImage image(c.area.size(), QImage::Format_RGB32);
        map.render(&image, QPoint(), QRegion(c.area));
        EXPECT_EQ(map.CellsPainted() - before, c.cells);
    }
}

TEST(HeatMapPaint, ShownAndScrolledItPaintsAScreenfulAtATime) {
    const OverlapMap data = SparseMap(10000, Range(0, 300), 300);
    QScrollArea scroll;
    auto* map = new HeatMap;
    map->SetMap(&data, Identity(10000));
    scroll.setWidget(map);
    scroll.resize(400, 300);
    scroll.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scroll));
    QCoreApplication::processEvents();
    // The viewport is under 400 by 300 pixels: at most 100 by 75 cells.
    EXPECT_GT(map->CellsPainted(), 0u);
    EXPECT_LE(map->CellsPainted(), 100u * 75u);
    for (int step = 0; step < 3; ++step) {
        const std::uint64_t before = map->CellsPainted();
        QWheelEvent wheel(QPointF(200, 150), scroll.mapToGlobal(QPointF(200, 150)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(scroll.viewport(), &wheel);
        QCoreApplication::processEvents();
        EXPECT_GT(scroll.verticalScrollBar()->value(), 0);
        EXPECT_LE(map->CellsPainted() - before, 100u * 75u) << "step " << step;
    }
}

// 400 entries, over kPngAtOnce: drawn on a worker thread, pixel for pixel what the screen shows.
TEST(HeatMapPng, ALargeMapOffTheWindowsThreadAsOnScreen) {
    static_assert(HeatMap::kPngAtOnce < 400);
    const OverlapMap data = SparseMap(400, Range(0, 400), 400);
    HeatMap map;
    map.SetMap(&data, Identity(400));
    const std::string png = map.Png();
    QImage image;
    ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(png.data()),
                                   static_cast<int>(png.size()), "PNG"));
    const QImage screen = map.grab().toImage().convertToFormat(image.format());
    EXPECT_EQ(image.size(), QSize(1631, 1631));
    EXPECT_TRUE(image == screen);
}

TEST(HeatMapPng, OtmenaStopsTheDrawing) {
    const OverlapMap data = SparseMap(2000, Range(0, 2000), 2000);
    HeatMap map;
    map.SetMap(&data, Identity(2000));
    bool cancelled = false;
    QTimer::singleShot(0, &map, [&map, &cancelled] {
        auto* progress = map.findChild<QProgressDialog*>(QStringLiteral("PngProgress"));
        ASSERT_NE(progress, nullptr);
        EXPECT_EQ(progress->labelText(), QStringLiteral("Карта в PNG…"));
        auto* otmena = progress->findChild<QPushButton*>();
        ASSERT_NE(otmena, nullptr);
        EXPECT_EQ(otmena->text(), QStringLiteral("Отмена"));
        otmena->click();
        cancelled = true;
    });
    EXPECT_THROW(map.Png(), FetchCancelled);
    EXPECT_TRUE(cancelled);
}

}  // namespace
}  // namespace vr
