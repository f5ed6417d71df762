// The row arithmetic of the pane view without a widget: which line and row sit at a row over
// all lines, where each line begins, and which row of a line holds a column.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "app/WrappedRows.h"

namespace vr {
namespace {

using Place = WrappedRows::Place;

WrappedRows Wrapped(const std::vector<std::int64_t>& lengths, std::int64_t columns) {
    WrappedRows rows;
    rows.Wrap(lengths.size(), columns, [&lengths](std::size_t line) { return lengths[line]; });
    return rows;
}

struct LayoutCase {
    const char* name;
    std::vector<std::int64_t> lengths;
    std::int64_t columns;
    std::vector<Place> places;            // of every row, top to bottom
    std::vector<std::int64_t> firstRows;  // of every line
};

const LayoutCase kLayouts[] = {
    {"NoLines", {}, 10, {}, {}},
    {"ShortLinesOneRowEach", {3, 0, 10}, 10, {{0, 0}, {1, 0}, {2, 0}}, {0, 1, 2}},
    {"WrappedFirstAndLast",
     {25, 3, 11, 0, 30},
     10,
     {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {2, 0}, {2, 1}, {3, 0}, {4, 0}, {4, 1}, {4, 2}},
     {0, 3, 4, 6, 7}},
    {"OneWrappedInTheMiddle",
     {1, 1, 11, 1},
     5,
     {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {3, 0}},
     {0, 1, 2, 5}},
    {"TwoWrappedSideBySide",
     {6, 7, 2},
     3,
     {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 0}},
     {0, 2, 5}},
    {"NoColumnsIsOne", {2}, 0, {{0, 0}, {0, 1}}, {0}},
};

class WrappedRowsLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(WrappedRowsLayout, PlacesEveryRowAndLine) {
    const LayoutCase& c = GetParam();
    const WrappedRows rows = Wrapped(c.lengths, c.columns);
    ASSERT_EQ(rows.RowCount(), static_cast<std::int64_t>(c.places.size()));
    for (std::size_t row = 0; row < c.places.size(); ++row) {
        EXPECT_EQ(rows.RowAt(static_cast<std::int64_t>(row)), c.places[row]) << "row " << row;
    }
    for (std::size_t line = 0; line < c.firstRows.size(); ++line) {
        EXPECT_EQ(rows.FirstRowOf(line), c.firstRows[line]) << "line " << line;
    }
    // Rows past either end are the first and the last.
    const Place first = c.places.empty() ? Place{} : c.places.front();
    const Place last = c.places.empty() ? Place{} : c.places.back();
    EXPECT_EQ(rows.RowAt(-3), first);
    EXPECT_EQ(rows.RowAt(rows.RowCount() + 5), last);
}

INSTANTIATE_TEST_SUITE_P(Cases, WrappedRowsLayout, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.name); });

struct ColumnCase {
    std::int64_t column;
    std::int64_t length;
    std::int64_t row;
};

TEST(WrappedRows, RowInLineOfAColumn) {
    const WrappedRows rows = Wrapped({}, 10);
    const ColumnCase cases[] = {
        {0, 0, 0},  // an empty line has its one row
        {5, 25, 0},  {9, 25, 0},  {10, 25, 1},
        {25, 25, 2}, {20, 20, 1},  // the end of a line that fills its last row stays on that row
        {10, 10, 0}, {30, 25, 2},  // past the end: the end
    };
    for (const ColumnCase& c : cases) {
        EXPECT_EQ(rows.RowInLine(c.column, c.length), c.row)
            << "column " << c.column << " of " << c.length;
    }
}

TEST(WrappedRows, RowsOfALine) {
    const WrappedRows rows = Wrapped({}, 10);
    EXPECT_EQ(rows.RowsOf(0), 1);
    EXPECT_EQ(rows.RowsOf(1), 1);
    EXPECT_EQ(rows.RowsOf(10), 1);
    EXPECT_EQ(rows.RowsOf(11), 2);
    EXPECT_EQ(rows.RowsOf(100), 10);
}

}  // namespace
}  // namespace vr
