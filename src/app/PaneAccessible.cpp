/*
 * Presents a pane view to assistive tools through Qt's text interface. A factory registered with
 * Qt wraps a PaneView in an adapter that holds no text of its own: it turns offsets into line and
 * column positions, asks the view, and turns the answers back into offsets. Rows and paragraphs
 * are worked out from the view's own wrapping, while characters, words and sentences go to Qt's
 * default rules over a small copied window. The read limit is shared by all panes, and caps
 * whole-text, range, row and paragraph reads.
 */
#include "app/PaneAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <algorithm>
#include <climits>
#include <utility>

#include "app/PaneView.h"

namespace vr {

namespace {

std::int64_t readLimit = kPaneReadLimit;
// How far either side of an offset a word or a sentence is looked for.
constexpr std::int64_t kAround = 64 * 1024;

// Qt's word, sentence and character boundaries, run over a few lines instead of the whole
// text, which may be millions of lines.
class TextWindow : public QAccessibleTextInterface {
  public:
    // Qt's default boundary methods read a text through text() and characterCount(), so those two
    // carry the work here; the caret, selection and geometry answers are neutral fillers for an
    // interface that demands them.
    explicit TextWindow(QString text) : text_(std::move(text)) {}
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    // The end is exclusive while mid() takes a length: text(2, 5) becomes mid(2, 3).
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

// Holds no state beyond its widget, so an answer reflects the view at the moment of the call.
// Offsets count shown characters, with a line break as one.
class PaneAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit PaneAccessible(PaneView* view) : QAccessibleWidget(view, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            // The cast matters: with two base classes the text interface sits at its own address
            // inside the object, and a caller receiving void* cannot adjust the pointer itself.
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

    // The view's description says what its marks are; the caret's line adds what they say of it.
    QString text(QAccessible::Text t) const override {
        QString said = QAccessibleWidget::text(t);
        if (t == QAccessible::Description) {
            const QString line = View().LineMarksText(View().Caret().line);
            if (!line.isEmpty()) {
                // The separator goes in only when the base class already gave a description, so
                // the caret line's words never start with a stray full stop.
                said += said.isEmpty() ? line : QStringLiteral(". ") + line;
            }
        }
        return said;
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // The role given to the constructor is that of an editable text; these flags correct it to
        // text that can be selected but not changed. Flags such as focus still come from the
        // widget base.
        s.readOnly = true;
        s.editable = false;
        s.multiLine = true;
        s.selectableText = true;
        return s;
    }

    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index == 0 && View().HasSelection()) {
            // std::minmax returns references, so both ends are kept in locals that outlive the
            // ordered pair. Ordering is needed because the anchor may lie after the caret.
            const TextPos anchor = View().Anchor();
            const TextPos caret = View().Caret();
            const auto [from, to] = std::minmax(anchor, caret);
            *start = ToInt(View().OffsetOf(from));
            *end = ToInt(View().OffsetOf(to));
        }
    }
    int selectionCount() const override { return View().HasSelection() ? 1 : 0; }
    // The view has a single selection, so adding one replaces what was there.
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    // Collapses the selection onto the caret, which stays where it is.
    void removeSelection(int) override { View().SetSelection(View().Caret(), View().Caret()); }
    void setSelection(int, int start, int end) override {
        // Start becomes the anchor and end the caret. PosOfOffset brings offsets outside the text
        // to its nearest end.
        View().SetSelection(View().PosOfOffset(start), View().PosOfOffset(end));
    }
    int cursorPosition() const override { return ToInt(View().OffsetOf(View().Caret())); }
    void setCursorPosition(int position) override {
        const TextPos pos = View().PosOfOffset(position);
        View().SetSelection(pos, pos);
        View().ScrollToShow(pos);
    }
    // A read longer than the limit gets its first PaneReadLimit() characters: the rest is
    // there to be read by ranges.
    QString text(int start, int end) const override {
        const std::int64_t from = std::max(start, 0);
        // A negative end means up to the end of the text. The sum with the limit is done in 64
        // bits, so it cannot overflow an int. With the default limit, text(0, -1) on a pane of
        // 20,000,000 characters returns the first 16,777,216.
        const std::int64_t to = end < 0 ? View().CharacterCount() : end;
        return View().TextBetween(from, std::min(to, from + PaneReadLimit()));
    }
    int characterCount() const override { return ToInt(View().CharacterCount()); }
    QRect characterRect(int offset) const override {
        const QRect cell = View().CellRect(View().PosOfOffset(offset));
        // CellRect answers in viewport coordinates, while Qt's accessibility interface works in
        // screen coordinates.
        return cell.translated(View().viewport()->mapToGlobal(QPoint(0, 0)));
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = View().viewport()->mapFromGlobal(point);
        // PosAt finds a nearest place even for a point outside the text, so points off the
        // viewport must be turned away here first.
        if (!View().viewport()->rect().contains(local)) {
            return -1;
        }
        return ToInt(View().OffsetOf(View().PosAt(local)));
    }
    void scrollToSubstring(int start, int end) override {
        // The end is shown first and the start second, so when the range is taller than the page
        // it is the start that remains visible.
        View().ScrollToShow(View().PosOfOffset(end));
        View().ScrollToShow(View().PosOfOffset(start));
    }
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        // An empty attribute string over the whole text: the pane is one run without formatting of
        // its own.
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
        // An offset of -2 stands for the caret.
        if (offset == -2) {
            offset = cursorPosition();
        }
        *start = *end = -1;
        // An offset equal to the count is accepted: it is the place after the last character,
        // where the caret can stand. Offsets beyond it return empty text with both bounds at -1.
        if (offset < 0 || offset > count) {
            return {};
        }
        if (type == QAccessible::NoBoundary) {
            // Without boundaries the unit is the whole text, so nothing lies before or after it.
            if (step != 0) {
                return {};
            }
            *start = 0;
            *end = ToInt(std::min(count, PaneReadLimit()));
            return text(0, *end);
        }
        const TextPos pos = view.PosOfOffset(offset);
        if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary) {
            // A line is a row on screen; a paragraph is a line of the list.
            std::int64_t from = 0;
            std::int64_t to = 0;
            // Span fails when there is no neighbour, as before the first row. The answer is then
            // an empty range at the offset, unlike the -1 given for a bad offset.
            if (!Span(pos, type == QAccessible::LineBoundary, step, &from, &to)) {
                *start = *end = offset;
                return {};
            }
            // A line of hundreds of megabytes is read as any long text is: its first part.
            to = std::min(to, from + PaneReadLimit());
            *start = ToInt(from);
            *end = ToInt(to);
            return view.TextBetween(from, to);
        }
        // Characters, words and sentences: Qt's own rules over the lines around the offset,
        // no more than kAround characters either side of it however long the lines are.
        const std::size_t first = pos.line > 0 ? pos.line - 1 : 0;
        const std::size_t last = std::min(pos.line + 1, view.LineCount() - 1);
        // The window starts at the previous line's start or 64 Ki characters back, whichever is
        // later. For offset 200000 in one long line starting at 0, base is 134464, stop is 265536
        // and the offset inside the window is 65536.
        const std::int64_t base =
            std::max<std::int64_t>(view.OffsetOf({first, 0}), offset - kAround);
        // The huge column is cut by OffsetOf to the line's length, so this is the end of the
        // following line, or of the last one.
        const std::int64_t stop =
            std::min<std::int64_t>(view.OffsetOf({last, static_cast<std::size_t>(INT_MAX)}),
                                   std::int64_t{offset} + kAround);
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
        // Results count from the window's start and are shifted back to the whole text. Negative
        // bounds are left as they are, since shifting would make them look like real offsets.
        if (*start >= 0) {
            *start += static_cast<int>(base);
            *end += static_cast<int>(base);
        }
        return found;
    }

    // The row (or line) holding `pos`, or its neighbour `step` away, with its line break.
    bool Span(TextPos pos, bool row, int step, std::int64_t* from, std::int64_t* to) const {
        const PaneView& view = View();
        // An empty pane still has a current unit, the empty range at 0, but no neighbours.
        if (view.LineCount() == 0) {
            return step == 0 ? (*from = *to = 0, true) : false;
        }
        const auto columns = static_cast<std::size_t>(view.Columns());
        std::size_t line = pos.line;
        std::int64_t rowInLine = 0;
        if (row) {
            const auto length = static_cast<std::size_t>(view.LineLength(line));
            rowInLine = static_cast<std::int64_t>(pos.column / columns);
            // The end of a line that fills its rows belongs to the last of them. With 80 columns
            // and length 160, column 160 divides to row 2, but the rows are 0 and 1, so it steps
            // back. An empty line stays on row 0.
            if (length > 0 && pos.column == length && pos.column % columns == 0) {
                --rowInLine;
            }
            rowInLine += step;
            if (rowInLine < 0) {
                if (line == 0) {
                    return false;
                }
                --line;
                // Stepping up out of a line lands on the last row of the line above, not its
                // first.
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
        const auto length = static_cast<std::size_t>(view.LineLength(line));
        const bool lastRow = !row || rowInLine + 1 >= view.RowsOfLine(line);
        const std::size_t begin = row ? static_cast<std::size_t>(rowInLine) * columns : 0;
        // With 80 columns, a line of 170 characters has rows 0 to 80, 80 to 160 and 160 to 170. A
        // paragraph counts as a last row, so it runs to the line's full length.
        const std::size_t finish = lastRow ? length : begin + columns;
        *from = view.OffsetOf({line, begin});
        *to = view.OffsetOf({line, finish});
        if (lastRow && line + 1 < view.LineCount()) {
            ++*to;  // the line break belongs to the line's last row
        }
        return true;
    }
};

QAccessibleInterface* Factory(const QString& className, QObject* object) {
    // The cast below relies on this name check, so the string must match the view's class name
    // with its namespace. For other classes the null answer leaves Qt to look elsewhere.
    if (className == QLatin1String("vr::PaneView") && object != nullptr && object->isWidgetType()) {
        return new PaneAccessible(static_cast<PaneView*>(object));
    }
    return nullptr;
}

}  // namespace

std::int64_t PaneReadLimit() {
    return readLimit;
}

void SetPaneReadLimit(std::int64_t characters) {
    // Zero and negative values both bring back the default, so the limit in force is always
    // positive.
    readLimit = characters > 0 ? characters : kPaneReadLimit;
}

void InstallPaneAccessible() {
    // The initializer of a local static runs once, so the call made by each PaneView constructor
    // after the first registers nothing more.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

}  // namespace vr
