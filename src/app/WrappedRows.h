#pragma once
// The row arithmetic of a pane, free of any widget: long lines wrap at the right edge anywhere,
// so with a monospaced font a line of n characters takes ceil(n / columns) rows (one row when
// empty). Only the lines that wrap are remembered, so a list of short lines costs no memory per
// line, and every question is a binary search over those.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace vr {

// Scroll bars and the accessible interface count in int; a longer count stops at its end.
inline int ToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, INT_MAX));
}

class WrappedRows {
  public:
    // A row as a line and the row within that line, both from 0.
    struct Place {
        std::size_t line = 0;
        std::int64_t rowInLine = 0;
        bool operator==(const Place&) const = default;
    };

    // Lays out `lines` lines, `columns` (at least 1) characters a row; `lengthOf(i)` gives the
    // characters of line i.
    template <class LengthOf>
    void Wrap(std::size_t lines, std::int64_t columns, LengthOf lengthOf) {
        columns_ = std::max<std::int64_t>(1, columns);
        wrapped_.clear();
        std::int64_t extra = 0;
        for (std::size_t i = 0; i < lines; ++i) {
            const std::int64_t length = lengthOf(i);
            if (length > columns_) {
                extra += (length - 1) / columns_;
                wrapped_.push_back({.line = i, .extraRowsThrough = extra});
            }
        }
        rowCount_ = static_cast<std::int64_t>(lines) + extra;
    }

    std::int64_t Columns() const { return columns_; }
    std::int64_t RowCount() const { return rowCount_; }
    // The rows a line of `length` characters takes.
    std::int64_t RowsOf(std::int64_t length) const;
    // The row (over all lines) a line begins on.
    std::int64_t FirstRowOf(std::size_t line) const;
    // The line and its row at a row over all lines; a row past either end is taken as the
    // first or the last.
    Place RowAt(std::int64_t row) const;
    // The row within a line of `length` characters that holds column `column`; the end of a
    // line that fills its last row stays on that row.
    std::int64_t RowInLine(std::int64_t column, std::int64_t length) const;

  private:
    // A line that takes more than one row, with the extra rows of it and all before it.
    struct WrappedLine {
        std::size_t line;
        std::int64_t extraRowsThrough;
    };

    std::vector<WrappedLine> wrapped_;
    std::int64_t columns_ = 1;
    std::int64_t rowCount_ = 0;
};

}  // namespace vr
