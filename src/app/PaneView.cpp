#include "app/PaneView.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <functional>
#include <utility>

#include "session/RussianPlural.h"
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
        for (int b = 0; b < 256; ++b) {
            // Every Windows-1251 character lies in the Basic Multilingual Plane.
            const auto u = static_cast<char16_t>(Cp1251ToUnicode(static_cast<unsigned char>(b)));
            const auto i = static_cast<std::size_t>(b);
            t.shown[i] = u;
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
    QString out(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    QChar* dst = out.data();
    qsizetype used = 0;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r' && i + 1 < n && text[i + 1] == '\n') {
            dst[used++] = u'\n';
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
    QString out(static_cast<qsizetype>(row.size()), Qt::Uninitialized);
    QChar* dst = out.data();
    for (const char c : row) {
        *dst++ = QChar(table[static_cast<unsigned char>(c)]);
    }
    return out;
}

bool IsWordByte(char c) {
    return c != ' ' && c != '\t' && c != '\r' && c != '\n';
}

int ToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, 0, INT_MAX));
}

// ---- accessibility ---------------------------------------------------------------------

// Qt's word, sentence and character boundaries, run over a few lines instead of the whole
// text, which may be millions of lines.
class TextWindow : public QAccessibleTextInterface {
  public:
    explicit TextWindow(QString text) : text_(std::move(text)) {}
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return text_.mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(text_.size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = *end = 0;
        return {};
    }

  private:
    QString text_;
};

class PaneAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit PaneAccessible(PaneView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.editable = false;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index == 0 && View().HasSelection()) {
            const TextPos anchor = View().Anchor();
            const TextPos caret = View().Caret();
            const auto [from, to] = std::minmax(anchor, caret);
            *start = ToInt(View().OffsetOf(from));
            *end = ToInt(View().OffsetOf(to));
        }
    }
    int selectionCount() const override { return View().HasSelection() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { View().SetSelection(View().Caret(), View().Caret()); }
    void setSelection(int, int start, int end) override {
        View().SetSelection(View().PosOfOffset(start), View().PosOfOffset(end));
    }
    int cursorPosition() const override { return ToInt(View().OffsetOf(View().Caret())); }
    void setCursorPosition(int position) override {
        const TextPos pos = View().PosOfOffset(position);
        View().SetSelection(pos, pos);
        View().ScrollToShow(pos);
    }
    QString text(int start, int end) const override {
        return View().TextBetween(start, end < 0 ? View().CharacterCount() : end);
    }
    int characterCount() const override { return ToInt(View().CharacterCount()); }
    QRect characterRect(int offset) const override {
        const QRect cell = View().CellRect(View().PosOfOffset(offset));
        return cell.translated(View().viewport()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = View().viewport()->mapFromGlobal(point);
        if (!View().viewport()->rect().contains(local)) {
            return -1;
        }
        return ToInt(View().OffsetOf(View().PosAt(local)));
    }
    void scrollToSubstring(int start, int end) override {
        View().ScrollToShow(View().PosOfOffset(end));
        View().ScrollToShow(View().PosOfOffset(start));
    }
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                         int* end) const override {
        return Around(offset, type, 0, start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                             int* end) const override {
        return Around(offset, type, -1, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start,
                            int* end) const override {
        return Around(offset, type, 1, start, end);
    }

  private:
    PaneView& View() const { return *static_cast<PaneView*>(widget()); }

    // The unit of `type` at `offset`, or the one before (step -1) or after (step 1).
    QString Around(int offset, QAccessible::TextBoundaryType type, int step, int* start,
                   int* end) const {
        const PaneView& view = View();
        const std::int64_t count = view.CharacterCount();
        if (offset == -2) {
            offset = cursorPosition();
        }
        *start = *end = -1;
        if (offset < 0 || offset > count) {
            return {};
        }
        if (type == QAccessible::NoBoundary) {
            if (step != 0) {
                return {};
            }
            *start = 0;
            *end = ToInt(count);
            return text(0, *end);
        }
        const TextPos pos = view.PosOfOffset(offset);
        if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary) {
            // A line is a row on screen; a paragraph is a line of the list.
            std::int64_t from = 0;
            std::int64_t to = 0;
            if (!Span(pos, type == QAccessible::LineBoundary, step, &from, &to)) {
                *start = *end = offset;
                return {};
            }
            *start = ToInt(from);
            *end = ToInt(to);
            return view.TextBetween(from, to);
        }
        // Characters, words and sentences: Qt's own rules over the lines around the offset.
        const std::size_t first = pos.line > 0 ? pos.line - 1 : 0;
        const std::size_t last = std::min(pos.line + 1, view.LineCount() - 1);
        const std::int64_t base = view.OffsetOf({first, 0});
        const std::int64_t stop = view.OffsetOf({last, static_cast<std::size_t>(INT_MAX)});
        const TextWindow window(view.TextBetween(base, stop));
        const int inside = offset - static_cast<int>(base);
        QString found;
        if (step < 0) {
            found = window.textBeforeOffset(inside, type, start, end);
        } else if (step > 0) {
            found = window.textAfterOffset(inside, type, start, end);
        } else {
            found = window.textAtOffset(inside, type, start, end);
        }
        if (*start >= 0) {
            *start += static_cast<int>(base);
            *end += static_cast<int>(base);
        }
        return found;
    }

    // The row (or line) holding `pos`, or its neighbour `step` away, with its line break.
    bool Span(TextPos pos, bool row, int step, std::int64_t* from, std::int64_t* to) const {
        const PaneView& view = View();
        if (view.LineCount() == 0) {
            return step == 0 ? (*from = *to = 0, true) : false;
        }
        const auto columns = static_cast<std::size_t>(view.Columns());
        std::size_t line = pos.line;
        std::int64_t rowInLine = 0;
        if (row) {
            const auto length = static_cast<std::size_t>(view.LineText(line).size());
            rowInLine = static_cast<std::int64_t>(pos.column / columns);
            if (length > 0 && pos.column == length && pos.column % columns == 0) {
                --rowInLine;
            }
            rowInLine += step;
            if (rowInLine < 0) {
                if (line == 0) {
                    return false;
                }
                --line;
                rowInLine = view.RowsOfLine(line) - 1;
            } else if (rowInLine >= view.RowsOfLine(line)) {
                if (line + 1 >= view.LineCount()) {
                    return false;
                }
                ++line;
                rowInLine = 0;
            }
        } else {
            if ((step < 0 && line == 0) || (step > 0 && line + 1 >= view.LineCount())) {
                return false;
            }
            line = static_cast<std::size_t>(static_cast<std::int64_t>(line) + step);
        }
        const auto length = static_cast<std::size_t>(view.LineText(line).size());
        const bool lastRow = !row || rowInLine + 1 >= view.RowsOfLine(line);
        const std::size_t begin = row ? static_cast<std::size_t>(rowInLine) * columns : 0;
        const std::size_t finish = lastRow ? length : begin + columns;
        *from = view.OffsetOf({line, begin});
        *to = view.OffsetOf({line, finish});
        if (lastRow && line + 1 < view.LineCount()) {
            ++*to;  // the line break belongs to the line's last row
        }
        return true;
    }
};

QAccessibleInterface* PaneAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("vr::PaneView") && object != nullptr && object->isWidgetType()) {
        return new PaneAccessible(static_cast<PaneView*>(object));
    }
    return nullptr;
}

}  // namespace

PaneView::PaneView(ListPane& pane, QWidget* parent) : QAbstractScrollArea(parent), pane_(pane) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(PaneAccessibleFactory);
        return true;
    }();
    (void)factoryInstalled;
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled, false);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(1);
    Measure();
    pane_.SetListener(this);
    if (!pane_.Text().empty()) {
        Refresh();
    }
}

PaneView::~PaneView() {
    pane_.SetListener(nullptr);
}

QString PaneView::DisplayText(std::string_view text) {
    const std::size_t n = text.size();
    if (n >= 2 && text[n - 2] == '\r' && text[n - 1] == '\n') {
        text.remove_suffix(2);  // the last line's break is no line of its own
    }
    return Shown(text);
}

// ---- the model ---------------------------------------------------------------------------

void PaneView::Refresh() {
    refreshPending_ = false;
    ++refreshCount_;
    shownLines_ = pane_.LineCount();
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
    caret_ = anchor_ = TextPos{};
    Rewrap();
    verticalScrollBar()->setValue(0);
    viewport()->update();
    NotifyTextReplaced();
}

void PaneView::PaneContentChanged() {
    ++contentChanges_;
    if (pane_.InUpdate() || refreshPending_) {
        return;
    }
    refreshPending_ = true;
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
    return line < LineCount() ? pane_.Line(line) : std::string_view();
}

QString PaneView::LineText(std::size_t line) const {
    return Shown(ShownLine(line));
}

QString PaneView::toPlainText() const {
    return TextBetween(0, CharacterCount());
}

// ---- rows ------------------------------------------------------------------------------

void PaneView::Measure() {
    const QFontMetricsF metrics(font());
    cellWidth_ = std::max(1.0, metrics.horizontalAdvance(QLatin1Char('M')));
    ascent_ = metrics.ascent();
    // A text layout's line: ascent, descent and leading, rounded up to whole pixels.
    rowHeight_ = std::max(1, static_cast<int>(std::ceil(metrics.ascent() + metrics.descent() +
                                                        std::max(0.0, metrics.leading()))));
}

void PaneView::Rewrap() {
    const int width = viewport()->width() - 2 * kMargin;
    columns_ = std::max(1, static_cast<int>(std::floor(width / cellWidth_)));
    wrapped_.clear();
    const std::size_t lines = LineCount();
    const std::int64_t columns = columns_;
    std::int64_t extra = 0;
    for (std::size_t i = 0; i < lines; ++i) {
        const std::int64_t length = LineLength(i);
        if (length > columns) {
            extra += (length - 1) / columns;
            wrapped_.push_back({.line = i, .extraRowsThrough = extra});
        }
    }
    rowCount_ = static_cast<std::int64_t>(lines) + extra;
    UpdateScrollRange();
}

int PaneView::PageRows() const {
    return std::max(1, (viewport()->height() - 2 * kMargin) / rowHeight_);
}

void PaneView::UpdateScrollRange() {
    QScrollBar* bar = verticalScrollBar();
    const int page = PageRows();
    bar->setPageStep(page);
    bar->setRange(0, ToInt(rowCount_ - page));
}

std::int64_t PaneView::RowsOfLine(std::size_t line) const {
    const std::int64_t length = LineLength(line);
    return length == 0 ? 1 : (length + columns_ - 1) / columns_;
}

std::int64_t PaneView::FirstRowOf(std::size_t line) const {
    const auto it = std::partition_point(wrapped_.begin(), wrapped_.end(),
                                         [line](const WrappedLine& w) { return w.line < line; });
    const std::int64_t extra = it == wrapped_.begin() ? 0 : std::prev(it)->extraRowsThrough;
    return static_cast<std::int64_t>(line) + extra;
}

PaneView::RowPlace PaneView::RowAt(std::int64_t row) const {
    row = std::clamp<std::int64_t>(row, 0, std::max<std::int64_t>(0, rowCount_ - 1));
    // The last wrapped line that begins at or above the row.
    std::size_t lo = 0;
    std::size_t hi = wrapped_.size();
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        const std::int64_t before = mid == 0 ? 0 : wrapped_[mid - 1].extraRowsThrough;
        if (static_cast<std::int64_t>(wrapped_[mid].line) + before <= row) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    if (lo == 0) {
        return {.line = static_cast<std::size_t>(row), .rowInLine = 0};
    }
    const WrappedLine& w = wrapped_[lo - 1];
    const std::int64_t before = lo >= 2 ? wrapped_[lo - 2].extraRowsThrough : 0;
    const std::int64_t first = static_cast<std::int64_t>(w.line) + before;
    if (row <= first + (w.extraRowsThrough - before)) {
        return {.line = w.line, .rowInLine = row - first};
    }
    return {.line = static_cast<std::size_t>(row - w.extraRowsThrough), .rowInLine = 0};
}

std::int64_t PaneView::RowOfPos(TextPos pos) const {
    const std::int64_t length = LineLength(pos.line);
    const auto column = std::min<std::int64_t>(static_cast<std::int64_t>(pos.column), length);
    std::int64_t row = column / columns_;
    // The end of a line that fills its last row stays on that row.
    if (column == length && length > 0 && column % columns_ == 0) {
        --row;
    }
    return row;
}

std::int64_t PaneView::TopRow() const {
    return verticalScrollBar()->value();
}

// The margin above the text scrolls away with the first row, as in a plain text box.
int PaneView::FirstRowTop() const {
    return TopRow() == 0 ? kMargin : 0;
}

QStringList PaneView::VisibleRows() const {
    QStringList rows;
    const std::size_t lines = LineCount();
    if (lines == 0) {
        return rows;
    }
    RowPlace place = RowAt(TopRow());
    for (int top = FirstRowTop(); top < viewport()->height() && place.line < lines;
         top += rowHeight_) {
        const std::string_view line = ShownLine(place.line);
        const auto begin = static_cast<std::size_t>(place.rowInLine * columns_);
        rows.push_back(
            Painted(line.substr(std::min(begin, line.size()), static_cast<std::size_t>(columns_))));
        if (++place.rowInLine >= RowsOfLine(place.line)) {
            ++place.line;
            place.rowInLine = 0;
        }
    }
    return rows;
}

void PaneView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setFont(font());
    const QPalette& pal = palette();
    const std::size_t lines = LineCount();
    const auto [selFrom, selTo] = std::minmax(anchor_, caret_);
    const bool selecting = HasSelection();
    RowPlace place = RowAt(TopRow());
    for (int top = FirstRowTop(); lines > 0 && top < viewport()->height() && place.line < lines;
         top += rowHeight_) {
        const std::string_view line = ShownLine(place.line);
        const std::size_t begin =
            std::min(static_cast<std::size_t>(place.rowInLine * columns_), line.size());
        const std::size_t length = std::min(line.size() - begin, std::size_t(columns_));
        const QString row = Painted(line.substr(begin, length));
        PaintMarks(painter, place.line, place.rowInLine == 0,
                   place.rowInLine + 1 >= RowsOfLine(place.line), top);
        const QPointF baseline(kMargin, top + ascent_);
        painter.setPen(pal.color(QPalette::Text));
        painter.drawText(baseline, row);
        if (selecting && selFrom.line <= place.line && place.line <= selTo.line) {
            const std::size_t from = place.line == selFrom.line ? selFrom.column : 0;
            const std::size_t to = place.line == selTo.line ? selTo.column : line.size();
            const std::size_t a = std::clamp(from, begin, begin + length);
            const std::size_t b = std::clamp(to, begin, begin + length);
            if (a < b) {
                const QRectF band(kMargin + static_cast<double>(a - begin) * cellWidth_, top,
                                  static_cast<double>(b - a) * cellWidth_, rowHeight_);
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
    if (hasFocus()) {
        const QRect cell = CellRect(caret_);
        painter.fillRect(QRect(cell.left(), cell.top(), 1, cell.height()),
                         pal.color(QPalette::Text));
    }
}

// ---- marks ---------------------------------------------------------------------------------

namespace {

const QColor kBudgetRule(200, 0, 0);
const QColor kTotalRule(200, 0, 0, 110);
const QColor kList1Mark(0, 90, 200);
const QColor kList2Mark(230, 120, 0);
const QColor kFoundBand(255, 241, 150);
const QColor kSelectedBand(255, 196, 60);
constexpr int kMarkWidth = 3;  // inside the margin of kMargin pixels

QString LinesText(std::size_t n) {
    return QString::fromStdString(CountWithNoun(n, "строка", "строки", "строк"));
}

QString RuleText(const QString& what, std::size_t rule) {
    return rule == 0 ? what + QStringLiteral(" над первой строкой")
                     : what + QStringLiteral(" после строки ") + QString::number(rule);
}

}  // namespace

void PaneView::SetMarks(PaneMarks marks) {
    marks_ = std::move(marks);
    marksAt_ = contentChanges_;
    inBudget1_ = inBudget2_ = 0;
    for (const std::uint8_t zone : marks_.zones) {
        inBudget1_ += (zone & kInBudget1) != 0 ? 1 : 0;
        inBudget2_ += (zone & kInBudget2) != 0 ? 1 : 0;
    }
    MarksChanged();
}

void PaneView::SetFound(std::vector<std::size_t> lines, std::optional<std::size_t> selected) {
    found_ = std::move(lines);
    selectedFound_ = selected;
    foundAt_ = contentChanges_;
    MarksChanged();
}

QString PaneView::MarksSummary() const {
    QStringList parts;
    if (marks_.budgetRule) {
        parts << RuleText(QStringLiteral("Черта бюджетных мест"), *marks_.budgetRule);
    }
    if (marks_.totalRule) {
        parts << RuleText(QStringLiteral("черта всех мест"), *marks_.totalRule);
    }
    if (inBudget1_ > 0) {
        parts << QStringLiteral("в бюджете специальности 1: ") + LinesText(inBudget1_);
    }
    if (inBudget2_ > 0) {
        parts << QStringLiteral("в бюджете специальности 2: ") + LinesText(inBudget2_);
    }
    if (!found_.empty()) {
        QString text = QStringLiteral("найдено: ") + LinesText(found_.size());
        if (selectedFound_) {
            text += QStringLiteral(", выбрана строка ") + QString::number(*selectedFound_ + 1);
        }
        parts << text;
    }
    QString summary = parts.join(QStringLiteral("; "));
    if (!summary.isEmpty()) {
        summary[0] = summary[0].toUpper();
    }
    return summary;
}

void PaneView::MarksChanged() {
    setAccessibleDescription(MarksSummary());
    viewport()->update();
}

// One row's marks: the found band behind the text, the budget marks in the margins (list 1's
// on the left, list 2's on the right) and the rules on the row's edges.
void PaneView::PaintMarks(QPainter& painter, std::size_t line, bool firstRow, bool lastRow,
                          int top) {
    const int width = viewport()->width();
    if (!found_.empty() && std::binary_search(found_.begin(), found_.end(), line)) {
        const bool selected = selectedFound_ == line;
        painter.fillRect(QRect(0, top, width, rowHeight_), selected ? kSelectedBand : kFoundBand);
    }
    const std::uint8_t zone = line < marks_.zones.size() ? marks_.zones[line] : 0;
    if ((zone & kInBudget1) != 0) {
        painter.fillRect(QRect(0, top, kMarkWidth, rowHeight_), kList1Mark);
    }
    if ((zone & kInBudget2) != 0) {
        painter.fillRect(QRect(width - kMarkWidth, top, kMarkWidth, rowHeight_), kList2Mark);
    }
    const auto rule = [&](const std::optional<std::size_t>& under, const QPen& pen) {
        if (!under) {
            return;
        }
        int y = -1;
        if (firstRow && line == 0 && *under == 0) {
            y = top;
        } else if (lastRow && *under == line + 1) {
            y = top + rowHeight_ - 1;
        }
        if (y >= 0) {
            painter.setPen(pen);
            painter.drawLine(0, y, width, y);
        }
    };
    rule(marks_.totalRule, QPen(kTotalRule, 1, Qt::DashLine));
    rule(marks_.budgetRule, QPen(kBudgetRule, 1));
}

// ---- places --------------------------------------------------------------------------------

QRect PaneView::CellRect(TextPos pos) const {
    const std::int64_t rowInLine = RowOfPos(pos);
    const std::int64_t row = FirstRowOf(pos.line) + rowInLine;
    const auto column =
        std::min<std::int64_t>(static_cast<std::int64_t>(pos.column), LineLength(pos.line));
    const double x = kMargin + static_cast<double>(column - rowInLine * columns_) * cellWidth_;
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
    const std::int64_t row = TopRow() + (dy >= 0 ? dy / rowHeight_ : (dy + 1) / rowHeight_ - 1);
    if (row < 0) {
        return {};
    }
    if (row >= rowCount_) {
        return {lines - 1, static_cast<std::size_t>(LineLength(lines - 1))};
    }
    const RowPlace place = RowAt(row);
    const std::int64_t begin = place.rowInLine * columns_;
    const std::int64_t length = std::min<std::int64_t>(LineLength(place.line) - begin, columns_);
    const auto column = static_cast<std::int64_t>(
        std::lround(static_cast<double>(point.x() - kMargin) / cellWidth_));
    return {place.line,
            static_cast<std::size_t>(
                begin + std::clamp<std::int64_t>(column, 0, std::max<std::int64_t>(0, length)))};
}

void PaneView::ScrollToShow(TextPos pos) {
    if (LineCount() == 0) {
        return;
    }
    const std::int64_t row = FirstRowOf(pos.line) + RowOfPos(pos);
    const std::int64_t top = TopRow();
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
    return OffsetOf({lines - 1, static_cast<std::size_t>(LineLength(lines - 1))});
}

// Every line before `pos` is followed by CR LF, two bytes shown as one character.
std::int64_t PaneView::OffsetOf(TextPos pos) const {
    const std::size_t lines = LineCount();
    if (lines == 0) {
        return 0;
    }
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
    std::size_t lo = 0;
    std::size_t hi = lines;  // the first line that starts after the offset
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (OffsetOf({mid, 0}) <= offset) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    const std::size_t line = lo - 1;
    const std::int64_t column = std::min(offset - OffsetOf({line, 0}), LineLength(line));
    return {line, static_cast<std::size_t>(column)};
}

QString PaneView::TextBetween(std::int64_t start, std::int64_t end) const {
    const std::int64_t count = CharacterCount();
    start = std::clamp<std::int64_t>(start, 0, count);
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
    return Shown(text.substr(a, byteOf(to) - a));
}

// ---- caret and selection ---------------------------------------------------------------

QString PaneView::SelectedText() const {
    const auto [from, to] = std::minmax(anchor_, caret_);
    return TextBetween(OffsetOf(from), OffsetOf(to));
}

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
    if (!HasSelection()) {
        return;
    }
    // Qt turns the line breaks into the platform's own on the way to the clipboard.
    QApplication::clipboard()->setText(SelectedText());
}

void PaneView::MoveCaret(TextPos pos, bool keepAnchor) {
    SetSelection(keepAnchor ? anchor_ : pos, pos);
    ScrollToShow(caret_);
}

TextPos PaneView::MovedByRows(TextPos pos, std::int64_t rows) const {
    const std::size_t lines = LineCount();
    if (lines == 0) {
        return {};
    }
    const std::int64_t rowInLine = RowOfPos(pos);
    const std::int64_t target = FirstRowOf(pos.line) + rowInLine + rows;
    if (target < 0) {
        return {};
    }
    if (target >= rowCount_) {
        return {lines - 1, static_cast<std::size_t>(LineLength(lines - 1))};
    }
    const std::int64_t inRow = static_cast<std::int64_t>(pos.column) - rowInLine * columns_;
    const RowPlace place = RowAt(target);
    const std::int64_t begin = place.rowInLine * columns_;
    const std::int64_t length = std::min<std::int64_t>(LineLength(place.line) - begin, columns_);
    // Inside a row that wraps on, the place after its last cell is the next row's start.
    const bool lastRow = place.rowInLine + 1 >= RowsOfLine(place.line);
    const std::int64_t most = lastRow ? length : std::max<std::int64_t>(0, length - 1);
    return {place.line, static_cast<std::size_t>(begin + std::clamp<std::int64_t>(inRow, 0, most))};
}

TextPos PaneView::WordStart(TextPos pos) const {
    const std::string_view line = ShownLine(pos.line);
    std::size_t c = std::min(pos.column, line.size());
    while (c > 0 && IsWordByte(line[c - 1])) {
        --c;
    }
    return {pos.line, c};
}

TextPos PaneView::WordEnd(TextPos pos) const {
    const std::string_view line = ShownLine(pos.line);
    std::size_t c = std::min(pos.column, line.size());
    while (c < line.size() && IsWordByte(line[c])) {
        ++c;
    }
    return {pos.line, c};
}

void PaneView::SelectWordAt(TextPos pos) {
    SetSelection(WordStart(pos), WordEnd(pos));
}

// ---- input -------------------------------------------------------------------------------

bool PaneView::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key == QKeySequence::Copy || key == QKeySequence::SelectAll) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

void PaneView::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Copy) {
        Copy();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        SelectAll();
        return;
    }
    const std::size_t lines = LineCount();
    const TextPos end = lines == 0
                            ? TextPos{}
                            : TextPos{lines - 1, static_cast<std::size_t>(LineLength(lines - 1))};
    const std::int64_t rowInLine = lines == 0 ? 0 : RowOfPos(caret_);
    const std::size_t rowBegin = static_cast<std::size_t>(rowInLine * columns_);
    const auto lineLength = static_cast<std::size_t>(LineLength(caret_.line));

    const TextPos nextChar = caret_.column < lineLength ? TextPos{caret_.line, caret_.column + 1}
                             : caret_.line + 1 < lines  ? TextPos{caret_.line + 1, 0}
                                                        : caret_;
    const TextPos prevChar =
        caret_.column > 0 ? TextPos{caret_.line, caret_.column - 1}
        : caret_.line > 0
            ? TextPos{caret_.line - 1, static_cast<std::size_t>(LineLength(caret_.line - 1))}
            : caret_;
    struct Move {
        QKeySequence::StandardKey move;
        QKeySequence::StandardKey select;
        std::function<TextPos()> to;
    };
    const Move moves[] = {
        {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, [&] { return nextChar; }},
        {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar,
         [&] { return prevChar; }},
        {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord,
         [&] {
             TextPos p = WordEnd(caret_);
             if (p.column == caret_.column) {
                 p = nextChar;
             }
             return p;
         }},
        {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord,
         [&] {
             TextPos p = WordStart(caret_);
             if (p.column == caret_.column) {
                 p = prevChar;
             }
             return p;
         }},
        {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine,
         [&] { return MovedByRows(caret_, 1); }},
        {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine,
         [&] { return MovedByRows(caret_, -1); }},
        {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage,
         [&] {
             verticalScrollBar()->setValue(verticalScrollBar()->value() + PageRows());
             return MovedByRows(caret_, PageRows());
         }},
        {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage,
         [&] {
             verticalScrollBar()->setValue(verticalScrollBar()->value() - PageRows());
             return MovedByRows(caret_, -PageRows());
         }},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine,
         [&] {
             return TextPos{caret_.line, rowBegin};
         }},
        {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine,
         [&] {
             return TextPos{caret_.line,
                            std::min(lineLength, rowBegin + static_cast<std::size_t>(columns_))};
         }},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument,
         [&] { return TextPos{}; }},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, [&] { return end; }},
    };
    for (const Move& m : moves) {
        const bool select = event->matches(m.select);
        if (select || event->matches(m.move)) {
            MoveCaret(m.to(), select);
            return;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void PaneView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const TextPos pos = PosAt(event->position().toPoint());
    SetSelection((event->modifiers() & Qt::ShiftModifier) ? anchor_ : pos, pos);
    dragging_ = true;
    lastDragPoint_ = event->position().toPoint();
}

void PaneView::ExtendDragTo(QPoint point) {
    SetSelection(anchor_, PosAt(point));
}

void PaneView::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_ || !(event->buttons() & Qt::LeftButton)) {
        return;
    }
    lastDragPoint_ = event->position().toPoint();
    ExtendDragTo(lastDragPoint_);
    // Held above or below the text, the selection goes on while the view scrolls.
    const bool outside = lastDragPoint_.y() < 0 || lastDragPoint_.y() >= viewport()->height();
    if (outside && !dragScroll_.isActive()) {
        dragScroll_.start(50, this);
    } else if (!outside) {
        dragScroll_.stop();
    }
}

void PaneView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (dragging_) {
        ExtendDragTo(event->position().toPoint());
    }
    dragging_ = false;
    dragScroll_.stop();
    QClipboard* clipboard = QApplication::clipboard();
    if (HasSelection() && clipboard->supportsSelection()) {
        clipboard->setText(SelectedText(), QClipboard::Selection);
    }
}

void PaneView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        SelectWordAt(PosAt(event->position().toPoint()));
    }
}

void PaneView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != dragScroll_.timerId()) {
        QAbstractScrollArea::timerEvent(event);
        return;
    }
    QScrollBar* bar = verticalScrollBar();
    bar->setValue(bar->value() + (lastDragPoint_.y() < 0 ? -1 : 1));
    ExtendDragTo(lastDragPoint_);
}

void PaneView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    const auto caption = [](const char* text, QKeySequence::StandardKey key) {
        return QCoreApplication::translate("QWidgetTextControl", text) + QLatin1Char('\t') +
               QKeySequence(key).toString(QKeySequence::NativeText);
    };
    QAction* copy = menu.addAction(caption("&Copy", QKeySequence::Copy), this, &PaneView::Copy);
    copy->setObjectName(QStringLiteral("edit-copy"));
    copy->setEnabled(HasSelection());
    menu.addSeparator();
    QAction* all =
        menu.addAction(caption("Select All", QKeySequence::SelectAll), this, &PaneView::SelectAll);
    all->setObjectName(QStringLiteral("select-all"));
    all->setEnabled(CharacterCount() > 0);
    menu.exec(event->globalPos());
}

void PaneView::focusInEvent(QFocusEvent* event) {
    viewport()->update();
    QAbstractScrollArea::focusInEvent(event);
}

void PaneView::focusOutEvent(QFocusEvent* event) {
    viewport()->update();
    QAbstractScrollArea::focusOutEvent(event);
}

void PaneView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The same line stays at the top when the rows change.
    const std::size_t top = LineCount() == 0 ? 0 : RowAt(TopRow()).line;
    const int before = columns_;
    Rewrap();
    if (columns_ != before) {
        verticalScrollBar()->setValue(ToInt(FirstRowOf(top)));
    }
}

void PaneView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        Measure();
        Rewrap();
        viewport()->update();
    }
    QAbstractScrollArea::changeEvent(event);
}

void PaneView::scrollContentsBy(int, int) {
    viewport()->update();
}

// ---- telling a screen reader -----------------------------------------------------------

void PaneView::NotifyCaret() {
    if (!QAccessible::isActive()) {
        return;
    }
    QAccessibleTextCursorEvent moved(this, ToInt(OffsetOf(caret_)));
    QAccessible::updateAccessibility(&moved);
    const auto [from, to] = std::minmax(anchor_, caret_);
    QAccessibleTextSelectionEvent selected(this, ToInt(OffsetOf(from)), ToInt(OffsetOf(to)));
    QAccessible::updateAccessibility(&selected);
}

void PaneView::NotifyTextReplaced() {
    if (!QAccessible::isActive()) {
        accessibleShown_.clear();
        return;
    }
    QString now = CharacterCount() <= kToldLimit ? toPlainText() : QString();
    QAccessibleTextUpdateEvent replaced(this, 0, accessibleShown_, now);
    QAccessible::updateAccessibility(&replaced);
    accessibleShown_ = std::move(now);
}

QFont PaneFont() {
    QFont font(QStringLiteral("Lucida Console"));
    font.setFamilies({QStringLiteral("Lucida Console"), QStringLiteral("DejaVu Sans Mono")});
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setPixelSize(13);
    return font;
}

}  // namespace vr
