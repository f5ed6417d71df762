#include "app/WrappedRows.h"

#include <iterator>

namespace vr {

std::int64_t WrappedRows::RowsOf(std::int64_t length) const {
    return length <= 0 ? 1 : (length + columns_ - 1) / columns_;
}

std::int64_t WrappedRows::FirstRowOf(std::size_t line) const {
    const auto it = std::partition_point(wrapped_.begin(), wrapped_.end(),
                                         [line](const WrappedLine& w) { return w.line < line; });
    const std::int64_t extra = it == wrapped_.begin() ? 0 : std::prev(it)->extraRowsThrough;
    return static_cast<std::int64_t>(line) + extra;
}

WrappedRows::Place WrappedRows::RowAt(std::int64_t row) const {
    row = std::clamp<std::int64_t>(row, 0, std::max<std::int64_t>(0, rowCount_ - 1));
    // A wrapped line's last row is its line number plus the extra rows through it; the first
    // wrapped line whose last row is at or below `row` holds the row or lies wholly after it.
    const auto it =
        std::partition_point(wrapped_.begin(), wrapped_.end(), [row](const WrappedLine& w) {
            return static_cast<std::int64_t>(w.line) + w.extraRowsThrough < row;
        });
    const std::int64_t before = it == wrapped_.begin() ? 0 : std::prev(it)->extraRowsThrough;
    if (it != wrapped_.end()) {
        const std::int64_t first = static_cast<std::int64_t>(it->line) + before;
        if (first <= row) {
            return {.line = it->line, .rowInLine = row - first};
        }
    }
    // Between wrapped lines every line takes one row.
    return {.line = static_cast<std::size_t>(row - before), .rowInLine = 0};
}

std::int64_t WrappedRows::RowInLine(std::int64_t column, std::int64_t length) const {
    column = std::clamp<std::int64_t>(column, 0, std::max<std::int64_t>(0, length));
    std::int64_t row = column / columns_;
    if (column == length && length > 0 && column % columns_ == 0) {
        --row;
    }
    return row;
}

}  // namespace vr
