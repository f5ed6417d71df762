/*
 * Shows a pane's Windows-1251 text as wrapped rows of equal cells, with a caret, a selection and
 * marks. It keeps no copy of the text for drawing: positions are a line and a column in bytes, and
 * are converted on demand to rows, pixels or character offsets. A content change is counted at
 * once and taken in by Refresh, either from a zero timer or when the pane's update bracket ends.
 * Refresh takes the new line count, drops stale marks, resets the caret, wraps again and tells
 * screen readers. Wrapping needs the font measured first, and the drawing and scrolling code
 * relies on both.
 */
#include "app/PaneView.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <ranges>
#include <utility>

#include "app/PaneAccessible.h"
#include "text/Cp1251.h"

namespace vr {

namespace {

// Blank space around the text, as a plain text box leaves it.
constexpr int kMargin = 4;
// A screen reader is told the changed text itself only while it is this short; a longer text
// it reads through the text interface when it wants it.
constexpr std::int64_t kToldLimit = 64 * 1024;

struct ByteTables {
    std::array<char16_t, 256> shown{};    // as copied and read: the character itself
    std::array<char16_t, 256> painted{};  // as drawn: a control character takes a blank cell
};

const ByteTables& Tables() {
    static const ByteTables tables = [] {
        ByteTables t;
        // The counter is an int because an unsigned char could never reach 256 and end the loop.
        for (int b = 0; b < 256; ++b) {
            // Every Windows-1251 character lies in the Basic Multilingual Plane.
            const auto u = static_cast<char16_t>(Cp1251ToUnicode(static_cast<unsigned char>(b)));
            const auto i = static_cast<std::size_t>(b);
            t.shown[i] = u;
            // Control characters below 0x20 and from 0x7f to 0x9f are drawn as a blank, which
            // keeps one cell for each byte.
            const bool control = u < 0x20 || (u >= 0x7f && u < 0xa0);
            t.painted[i] = control ? u' ' : u;
        }
        return t;
    }();
    return tables;
}

// Converts pane bytes: CR LF becomes a line break, a lone CR or LF a space.
QString Shown(std::string_view text) {
    const auto& table = Tables().shown;
    // The byte count is an upper bound, as nothing grows in conversion. The four bytes of "a", CR,
    // LF, "b" fill three characters, and the uninitialized rest is cut off at the end.
    QString out(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    QChar* dst = out.data();
    qsizetype used = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r' && i + 1 < n && text[i + 1] == '\n') {
            dst[used++] = u'\n';
            // Steps over the LF that has just been written as part of the pair.
            ++i;
        } else if (c == '\r' || c == '\n') {
            dst[used++] = u' ';  // a lone break stays inside its line
        } else {
            dst[used++] = QChar(table[c]);
        }
    }
    out.truncate(used);
    return out;
}

// One row of a line as drawn (a row never holds a line break).
QString Painted(std::string_view row) {
    const auto& table = Tables().painted;
    // One character for each byte with nothing dropped, so a column number multiplied by the cell
    // width gives the place on screen.
    QString out(static_cast<qsizetype>(row.size()), Qt::Uninitialized);
    QChar* dst = out.data();
    for (const char c : row) {
        *dst++ = QChar(table[static_cast<unsigned char>(c)]);
    }
    return out;
}

}  // namespace

// The view keeps a reference to the pane and uses it even in its destructor, so the pane must
// outlive the view.
PaneView::PaneView(ListPane& pane, QWidget* parent) : QAbstractScrollArea(parent), pane_(pane) {
    InstallPaneAccessible();
    // With the bar always present, the width that rows wrap to does not depend on how many rows
    // there are.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(1);
    // Must come before Refresh, which divides by the cell width and the row height.
    Measure();
    pane_.SetListener(this);
    // Text put in the pane before the listener was set brought no call to this view, so it is
    // taken in here.
    if (!pane_.Text().empty()) {
        Refresh();
    }
}

PaneView::~PaneView() {
    // The pane must not be left holding a pointer to a destroyed view.
    pane_.SetListener(nullptr);
}

QString PaneView::DisplayText(std::string_view text) {
    const std::size_t n = text.size();
    // One final CR LF is removed, so "a", CR LF, "b", CR LF shows as two lines. A second break
    // before it would remain as an empty line.
    if (n >= 2 && text[n - 2] == '\r' && text[n - 1] == '\n') {
        text.remove_suffix(2);  // the last line's break is no line of its own
    }
    return Shown(text);
}

// ---- the model ---------------------------------------------------------------------------

void PaneView::Refresh() {
    // Tells a timer still waiting that its work is done, as when the end of an update refreshes
    // first.
    refreshPending_ = false;
    ++refreshCount_;
    // Must come before the rest: LineCount, and through it wrapping and offsets, is capped by this
    // number.
    shownLines_ = pane_.LineCount();
    // Marks are stale when their stamp is not the current change count. The second test avoids
    // announcing a change when there was nothing to drop.
    const bool marksGone = marksAt_ != contentChanges_ && marks_ != PaneMarks{};
    const bool foundGone = foundAt_ != contentChanges_ && !found_.empty();
    if (marksGone) {
        marks_ = {};
        inBudget1_ = inBudget2_ = 0;
    }
    if (foundGone) {
        found_.clear();
        selectedFound_.reset();
    }
    if (marksGone || foundGone) {
        MarksChanged();
    }
    // Set directly instead of through SetSelection, which would announce the caret before the rows
    // were wrapped again.
    caret_ = anchor_ = TextPos{};
    Rewrap();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    NotifyTextReplaced();
}

void PaneView::PaneContentChanged() {
    // Counted even when the method returns early, so marks set before a change inside a bracket
    // are still seen as stale when the bracket ends.
    ++contentChanges_;
    // Inside a bracket PaneUpdateEnded will refresh, and with a refresh pending the waiting timer
    // will, so a burst of changes costs one refresh.
    if (pane_.InUpdate() || refreshPending_) {
        return;
    }
    refreshPending_ = true;
    // Passing the view as context makes Qt drop the call if the view is destroyed before the timer
    // fires.
    QTimer::singleShot(0, this, [this] {
        if (refreshPending_) {
            Refresh();
        }
    });
}

void PaneView::PaneUpdateEnded() {
    Refresh();
}

void PaneView::PaneCaretReset() {
    // The content is the same here, so rows and marks stay; only the caret, the selection and the
    // scroll position go back to the start.
    caret_ = anchor_ = TextPos{};
    verticalScrollBar()->setValue(0);
    viewport()->update();
    NotifyCaret();
}

// The pane may change under an open bracket before the view takes the change in; until then
// the view shows no more lines than the pane has.
std::size_t PaneView::LineCount() const {
    return std::min(shownLines_, pane_.LineCount());
}

std::string_view PaneView::ShownLine(std::size_t line) const {
    // A line past the end gives an empty view with no data pointer, so code that subtracts data
    // pointers must first make sure the line exists.
    return line < LineCount() ? pane_.Line(line) : std::string_view();
}

QString PaneView::LineText(std::size_t line) const {
    return Shown(ShownLine(line));
}

QString PaneView::toPlainText() const {
    // Converts the whole text with no read limit, so a large pane costs memory in proportion.
    return TextBetween(0, CharacterCount());
}

// ---- rows ------------------------------------------------------------------------------

void PaneView::Measure() {
    const QFontMetricsF metrics(font());
    // Every cell takes the width of M, which fits the text only with a fixed-pitch font. The floor
    // of one pixel keeps later divisions by it valid.
    cellWidth_ = std::max(1.0, metrics.horizontalAdvance(QLatin1Char('M')));
    ascent_ = metrics.ascent();
    // A text layout's line: ascent, descent and leading, rounded up to whole pixels.
    rowHeight_ = std::max(1, static_cast<int>(std::ceil(metrics.ascent() + metrics.descent() +
                                                        std::max(0.0, metrics.leading()))));
}

void PaneView::Rewrap() {
    // The margin is taken off both sides: a viewport 648 pixels wide leaves 640, which is 80
    // columns of 8 pixels.
    const int width = viewport()->width() - 2 * kMargin;
    rows_.Wrap(LineCount(), static_cast<std::int64_t>(std::floor(width / cellWidth_)),
               [this](std::size_t line) { return LineLength(line); });
    UpdateScrollRange();
}

int PaneView::PageRows() const {
    // Counts whole rows and is never less than one, so paging still moves in a tiny window. A
    // height of 200 with rows of 15 gives 192 / 15 = 12.
    return std::max(1, (viewport()->height() - 2 * kMargin) / rowHeight_);
}

void PaneView::UpdateScrollRange() {
    QScrollBar* bar = verticalScrollBar();
    const int page = PageRows();
    bar->setPageStep(page);
    // The last value puts the final row at the foot of the page: 100 rows with a page of 12 scroll
    // from 0 to 88. Qt keeps the maximum no lower than the minimum, so a text that fits does not
    // scroll.
    bar->setRange(0, ToInt(rows_.RowCount() - page));
}

std::int64_t PaneView::RowsOfLine(std::size_t line) const {
    return rows_.RowsOf(LineLength(line));
}

std::int64_t PaneView::RowOfPos(TextPos pos) const {
    // A column past the end counts as the line's end, so a loose position still gets a row of that
    // line.
    return rows_.RowInLine(
        static_cast<std::int64_t>(std::min<std::size_t>(pos.column, ShownLine(pos.line).size())),
        LineLength(pos.line));
}

std::int64_t PaneView::TopRow() const {
    return verticalScrollBar()->value();
}

// The margin above the text scrolls away with the first row, as in a plain text box.
int PaneView::FirstRowTop() const {
    return TopRow() == 0 ? kMargin : 0;
}

// Walks the same rows as paintEvent and gives them as painted text, including a last row that is
// partly cut off. The two loops must be kept in step.
QStringList PaneView::VisibleRows() const {
    QStringList rows;
    const std::size_t lines = LineCount();
    if (lines == 0) {
        return rows;
    }
    WrappedRows::Place place = rows_.RowAt(TopRow());
    for (int top = FirstRowTop(); top < viewport()->height() && place.line < lines;
         top += rowHeight_) {
        const std::string_view line = ShownLine(place.line);
        const auto begin = static_cast<std::size_t>(place.rowInLine * rows_.Columns());
        // The start is held to the line's size because substr throws beyond it. An empty line
        // still gives one empty row.
        rows.push_back(Painted(
            line.substr(std::min(begin, line.size()), static_cast<std::size_t>(rows_.Columns()))));
        // The walk goes through a line's rows and then to the next line, so RowAt is needed just
        // once, for the top row.
        if (++place.rowInLine >= RowsOfLine(place.line)) {
            ++place.line;
            place.rowInLine = 0;
        }
    }
    return rows;
}

void PaneView::SetEmptyHint(const QString& hint) {
    emptyHint_ = hint;
    viewport()->update();
}

void PaneView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setFont(font());
    const QPalette& pal = palette();
    const std::size_t lines = LineCount();
    const auto [selFrom, selTo] = std::minmax(anchor_, caret_);
    const bool selecting = HasSelection();
    // Within a row the order is marks, text, then selection, so each later layer covers the
    // earlier ones.
    WrappedRows::Place place = rows_.RowAt(TopRow());
    for (int top = FirstRowTop(); lines > 0 && top < viewport()->height() && place.line < lines;
         top += rowHeight_) {
        const std::string_view line = ShownLine(place.line);
        const std::size_t begin =
            std::min(static_cast<std::size_t>(place.rowInLine * rows_.Columns()), line.size());
        const std::size_t length = std::min(line.size() - begin, std::size_t(rows_.Columns()));
        const QString row = Painted(line.substr(begin, length));
        PaintMarks(painter, place.line, place.rowInLine == 0,
                   place.rowInLine + 1 >= RowsOfLine(place.line), top);
        const QPointF baseline(kMargin, top + ascent_);
        // On a found line's band the text takes the band's own colour, whatever the palette's.
        painter.setPen(IsFound(place.line) ? MarkColorsFor(pal).foundText
                                           : pal.color(QPalette::Text));
        painter.drawText(baseline, row);
        if (selecting && selFrom.line <= place.line && place.line <= selTo.line) {
            // On its first line the selection starts at its column, on later lines at 0; on lines
            // before its last it runs to the line's end.
            const std::size_t from = place.line == selFrom.line ? selFrom.column : 0;
            const std::size_t to = place.line == selTo.line ? selTo.column : line.size();
            // Cuts the line's selected stretch to this row. With 80 columns, a selection from 70
            // to 100 gives 70 to 80 on the first row and 80 to 100 on the second, drawn there from
            // cell 0 to 20.
            const std::size_t a = std::clamp(from, begin, begin + length);
            const std::size_t b = std::clamp(to, begin, begin + length);
            if (a < b) {
                const QRectF band(kMargin + static_cast<double>(a - begin) * cellWidth_, top,
                                  static_cast<double>(b - a) * cellWidth_, rowHeight_);
                // The whole row is drawn again under a clip instead of just the selected part, so
                // the characters stay exactly where they were. The restore removes the clip and
                // the pen for the next row.
                painter.save();
                painter.setClipRect(band);
                painter.fillRect(band, pal.brush(QPalette::Highlight));
                painter.setPen(pal.color(QPalette::HighlightedText));
                painter.drawText(baseline, row);
                painter.restore();
            }
        }
        if (++place.rowInLine >= RowsOfLine(place.line)) {
            ++place.line;
            place.rowInLine = 0;
        }
    }
    if (lines == 0 && !emptyHint_.isEmpty()) {
        // Between the text's colour and the background's: quieter than a list, still clear.
        const QColor text = pal.color(QPalette::Text);
        const QColor base = pal.color(QPalette::Base);
        // Three parts text to two parts background: black on white gives (0 * 3 + 255 * 2) / 5 =
        // 102 in each channel.
        const auto mix = [](int a, int b) { return (a * 3 + b * 2) / 5; };
        painter.setPen(QColor(mix(text.red(), base.red()), mix(text.green(), base.green()),
                              mix(text.blue(), base.blue())));
        painter.drawText(
            viewport()->rect().adjusted(kMargin * 3, kMargin * 3, -kMargin * 3, -kMargin * 3),
            Qt::AlignCenter | Qt::TextWordWrap, emptyHint_);
    }
    // Drawn last so that neither the selection nor a band covers it. A caret scrolled out of view
    // gets a cell outside the viewport, where nothing shows.
    if (hasFocus()) {
        const QRect cell = CellRect(caret_);
        painter.fillRect(QRect(cell.left(), cell.top(), 1, cell.height()),
                         pal.color(QPalette::Text));
    }
}

// ---- places --------------------------------------------------------------------------------

QRect PaneView::CellRect(TextPos pos) const {
    // The result is in viewport coordinates and may lie outside it, above with a negative y or
    // below. Callers that need the cell on screen scroll first.
    const std::int64_t rowInLine = RowOfPos(pos);
    const std::int64_t row = rows_.FirstRowOf(pos.line) + rowInLine;
    const auto column =
        std::min<std::int64_t>(static_cast<std::int64_t>(pos.column), LineLength(pos.line));
    // The column counts from the line's start, so earlier rows are taken off: column 100 on the
    // second row of 80 columns is 20 cells from the margin.
    const double x =
        kMargin + static_cast<double>(column - rowInLine * rows_.Columns()) * cellWidth_;
    const auto y = static_cast<int>(FirstRowTop() + (row - TopRow()) * rowHeight_);
    return {static_cast<int>(std::lround(x)), y, static_cast<int>(std::lround(cellWidth_)),
            rowHeight_};
}

TextPos PaneView::PosAt(QPoint point) const {
    const std::size_t lines = LineCount();
    if (lines == 0) {
        return {};
    }
    const int dy = point.y() - FirstRowTop();
    // Division rounds toward zero, so points above the first row need their own formula to round
    // down. With rows of 15, dy of -1 and -15 both give -1, and -16 gives -2; otherwise the row
    // just above would be taken for row 0.
    const std::int64_t row = TopRow() + (dy >= 0 ? dy / rowHeight_ : (dy + 1) / rowHeight_ - 1);
    if (row < 0) {
        return {};
    }
    // A point below the text goes to the end of the last line, so a position can always be found.
    if (row >= rows_.RowCount()) {
        return {lines - 1, static_cast<std::size_t>(LineLength(lines - 1))};
    }
    const WrappedRows::Place place = rows_.RowAt(row);
    const std::int64_t begin = place.rowInLine * rows_.Columns();
    const std::int64_t length =
        std::min<std::int64_t>(LineLength(place.line) - begin, rows_.Columns());
    // Rounds to the nearest gap between characters, not to the cell under the point. With cells of
    // 8, x = 25 is 21 / 8 = 2.6 cells in and gives column 3.
    const auto column = static_cast<std::int64_t>(
        std::lround(static_cast<double>(point.x() - kMargin) / cellWidth_));
    // The clamp keeps a point beside the row on that row: left of the text gives its first column,
    // right of it the end of the row's text.
    return {place.line,
            static_cast<std::size_t>(
                begin + std::clamp<std::int64_t>(column, 0, std::max<std::int64_t>(0, length)))};
}

void PaneView::ScrollToShow(TextPos pos) {
    if (LineCount() == 0) {
        return;
    }
    const std::int64_t row = rows_.FirstRowOf(pos.line) + RowOfPos(pos);
    const std::int64_t top = TopRow();
    // Scrolls as little as needed: a row above becomes the top one, a row below the last whole
    // one, and a visible row moves nothing. With top 10 and a page of 12, row 25 makes the top 14.
    if (row < top) {
        verticalScrollBar()->setValue(ToInt(row));
    } else if (row >= top + PageRows()) {
        verticalScrollBar()->setValue(ToInt(row - PageRows() + 1));
    }
}

// ---- offsets -----------------------------------------------------------------------------

std::int64_t PaneView::CharacterCount() const {
    const std::size_t lines = LineCount();
    if (lines == 0) {
        return 0;
    }
    // The count stops at the end of the last line, so a final CR LF is not part of it.
    return OffsetOf({lines - 1, static_cast<std::size_t>(LineLength(lines - 1))});
}

// Every line before `pos` is followed by CR LF, two bytes shown as one character.
std::int64_t PaneView::OffsetOf(TextPos pos) const {
    const std::size_t lines = LineCount();
    if (lines == 0) {
        return 0;
    }
    // A line past the end means the end of the text, just as a column past the end means the end
    // of its line.
    if (pos.line >= lines) {
        pos = {lines - 1, static_cast<std::size_t>(LineLength(lines - 1))};
    }
    const std::string_view line = ShownLine(pos.line);
    const auto start = static_cast<std::int64_t>(line.data() - pane_.Text().data());
    return start - static_cast<std::int64_t>(pos.line) +
           static_cast<std::int64_t>(std::min(pos.column, line.size()));
}

TextPos PaneView::PosOfOffset(std::int64_t offset) const {
    const std::size_t lines = LineCount();
    if (lines == 0 || offset <= 0) {
        return {};
    }
    // The last line that starts at or before the offset; the first starts at 0.
    const auto numbers = std::views::iota(std::size_t{0}, lines);
    const auto after = std::ranges::partition_point(numbers, [&](std::size_t line) {
        return OffsetOf({line, 0}) <= offset;
    });
    const auto line = static_cast<std::size_t>(after - numbers.begin()) - 1;
    // An offset past the end of the text stops at the end of the last line.
    const std::int64_t column = std::min(offset - OffsetOf({line, 0}), LineLength(line));
    return {line, static_cast<std::size_t>(column)};
}

QString PaneView::TextBetween(std::int64_t start, std::int64_t end) const {
    const std::int64_t count = CharacterCount();
    start = std::clamp<std::int64_t>(start, 0, count);
    // The start serves as the lower bound, so a reversed range becomes empty instead of failing.
    end = std::clamp<std::int64_t>(end, start, count);
    if (start == end) {
        return {};
    }
    // The shown text of a stretch is the stretch of the pane's bytes, converted.
    const TextPos from = PosOfOffset(start);
    const TextPos to = PosOfOffset(end);
    const std::string_view text = pane_.Text();
    const auto byteOf = [&](TextPos p) {
        return static_cast<std::size_t>(ShownLine(p.line).data() - text.data()) + p.column;
    };
    const std::size_t a = byteOf(from);
    // The break's two bytes lie between the positions and are converted with the rest: offsets 0
    // to 3 of "ab", CR LF, "cd" take bytes 0 to 4 and give "ab" and one line break.
    return Shown(text.substr(a, byteOf(to) - a));
}

// ---- caret and selection ---------------------------------------------------------------

QString PaneView::SelectedText() const {
    // Dragging backwards leaves the caret before the anchor, so the ends are put in order first.
    const auto [from, to] = std::minmax(anchor_, caret_);
    return TextBetween(OffsetOf(from), OffsetOf(to));
}

// Moves the caret too, since equal ends are simply an empty selection. Positions outside the text
// are brought in before they are stored. It does not scroll, so a caller that wants the caret in
// view also calls ScrollToShow.
void PaneView::SetSelection(TextPos anchor, TextPos caret) {
    const auto clampPos = [this](TextPos p) {
        const std::size_t lines = LineCount();
        if (lines == 0) {
            return TextPos{};
        }
        if (p.line >= lines) {
            return TextPos{lines - 1, static_cast<std::size_t>(LineLength(lines - 1))};
        }
        return TextPos{p.line, std::min(p.column, static_cast<std::size_t>(LineLength(p.line)))};
    };
    anchor_ = clampPos(anchor);
    caret_ = clampPos(caret);
    viewport()->update();
    NotifyCaret();
}

void PaneView::SelectAll() {
    const std::size_t lines = LineCount();
    if (lines == 0) {
        return;
    }
    SetSelection({}, {lines - 1, static_cast<std::size_t>(LineLength(lines - 1))});
}

void PaneView::Copy() const {
    // With nothing selected the clipboard keeps what it had.
    if (!HasSelection()) {
        return;
    }
    // Qt turns the line breaks into the platform's own on the way to the clipboard.
    QApplication::clipboard()->setText(SelectedText());
}

void PaneView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The same line stays at the top when the rows change.
    const std::size_t top = LineCount() == 0 ? 0 : rows_.RowAt(TopRow()).line;
    // Both the top line and the old column count must be read before Rewrap replaces the rows they
    // refer to.
    const std::int64_t before = rows_.Columns();
    Rewrap();
    // A change of height alone leaves the rows as they were, so the scroll position is kept. When
    // the columns change, the first row of the old top line becomes the top.
    if (rows_.Columns() != before) {
        verticalScrollBar()->setValue(ToInt(rows_.FirstRowOf(top)));
    }
}

void PaneView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        // Measuring comes first because the new cell width decides how many columns fit.
        Measure();
        Rewrap();
        viewport()->update();
    }
    QAbstractScrollArea::changeEvent(event);
}

void PaneView::scrollContentsBy(int, int) {
    // Repaints everything instead of shifting pixels: the margin above the text exists only at the
    // top, so leaving or reaching row 0 moves the rows by a distance that is not a whole number of
    // rows.
    viewport()->update();
}

// ---- telling a screen reader -----------------------------------------------------------

void PaneView::NotifyCaret() {
    // Working out offsets and building events is skipped while no accessibility client is active.
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessibleTextCursorEvent moved(this, ToInt(OffsetOf(caret_)));
    QAccessible::updateAccessibility(&moved);
    const auto [from, to] = std::minmax(anchor_, caret_);
    // Sent even when the selection is empty, with both offsets the same, so a client also learns
    // that a selection has gone.
    QAccessibleTextSelectionEvent selected(this, ToInt(OffsetOf(from)), ToInt(OffsetOf(to)));
    QAccessible::updateAccessibility(&selected);
    // The description names the caret's line when it has namesakes.
    if (!marks_.namesakes.empty()) {
        QAccessibleEvent described(this, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&described);
    }
}

void PaneView::NotifyTextReplaced() {
    if (!QAccessible::isActive()) {
        // Forgets the old text, so a client that becomes active later is not told of the removal
        // of something it was never given.
        accessibleShown_.clear();
        return;
    }
    // A text of more than 65,536 characters is reported as empty, so a large pane is not converted
    // just for the event.
    QString now = CharacterCount() <= kToldLimit ? toPlainText() : QString();
    QAccessibleTextUpdateEvent replaced(this, 0, accessibleShown_, now);
    QAccessible::updateAccessibility(&replaced);
    // Kept as the old text for the next replacement. It is moved only after the event has been
    // sent, since the event needed it as the new text.
    accessibleShown_ = std::move(now);
}

// Both families are fixed-pitch, as the drawing by equal cells requires; the style hint and the
// pitch flag steer Qt to a similar font when neither is installed.
QFont PaneFont() {
    QFont font(QStringLiteral("Lucida Console"));
    font.setFamilies({QStringLiteral("Lucida Console"), QStringLiteral("DejaVu Sans Mono")});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(13);
    return font;
}

}  // namespace vr
