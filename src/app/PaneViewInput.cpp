// The pane view's input: the caret moved by keys, the selection made by the mouse, the context
// menu.

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <algorithm>

#include "app/PaneView.h"

namespace vr {

namespace {

// The four blanks separate words and every other byte belongs to one, so punctuation sticks to its
// word: "a,b-c" is a single word. Equality tests also keep bytes above 127 right whether or not
// char is signed.
bool IsWordByte(char c) {
    return c != ' ' && c != '\t' && c != '\r' && c != '\n';
}

}  // namespace

// ---- caret ---------------------------------------------------------------------------------

void PaneView::MoveCaret(TextPos pos, bool keepAnchor) {
    // The selection is set before scrolling because ScrollToShow reads caret_, which still holds
    // the old place until then. Without keepAnchor both ends land on pos, which drops any
    // selection.
    SetSelection(keepAnchor ? anchor_ : pos, pos);
    ScrollToShow(caret_);
}

// Steps over wrapped rows rather than lines, keeping the cell within the row. No wished-for column
// is remembered: after passing a short row the caret goes on from the column it was cut to.
TextPos PaneView::MovedByRows(TextPos pos, std::int64_t rows) const {
    const std::size_t lines = LineCount();
    if (lines == 0) {
        return {};
    }
    const std::int64_t rowInLine = RowOfPos(pos);
    const std::int64_t target = rows_.FirstRowOf(pos.line) + rowInLine + rows;
    // Leaving the text at either end goes to the very start or the very end, not to the same cell
    // of the nearest row. So Up within the first row jumps to its beginning.
    if (target < 0) {
        return {};
    }
    if (target >= rows_.RowCount()) {
        return {lines - 1, static_cast<std::size_t>(LineLength(lines - 1))};
    }
    // With 10 columns, column 23 stands in row 2 of its line, at cell 23 - 20 = 3.
    const std::int64_t inRow = static_cast<std::int64_t>(pos.column) - rowInLine * rows_.Columns();
    const WrappedRows::Place place = rows_.RowAt(target);
    const std::int64_t begin = place.rowInLine * rows_.Columns();
    // The target row may be shorter than the view: row 2 of a 25-character line at 10 columns
    // holds min(25 - 20, 10) = 5 cells.
    const std::int64_t length =
        std::min<std::int64_t>(LineLength(place.line) - begin, rows_.Columns());
    // Inside a row that wraps on, the place after its last cell is the next row's start.
    const bool lastRow = place.rowInLine + 1 >= RowsOfLine(place.line);
    // In that 25-character line, row 0 therefore allows cells 0 to 9, while its last row allows 0
    // to 5, 5 being the end of the line. The inner max keeps the upper bound from falling below 0,
    // which std::clamp requires.
    const std::int64_t most = lastRow ? length : std::max<std::int64_t>(0, length - 1);
    return {place.line, static_cast<std::size_t>(begin + std::clamp<std::int64_t>(inRow, 0, most))};
}

// Looks at the byte left of the place and never leaves the line. In "ab cd" column 4 gives 3, and
// column 3 stays, since a blank precedes it. A column past the end is first cut to the line's
// length.
TextPos PaneView::WordStart(TextPos pos) const {
    const std::string_view line = ShownLine(pos.line);
    std::size_t c = std::min(pos.column, line.size());
    while (c > 0 && IsWordByte(line[c - 1])) {
        --c;
    }
    return {pos.line, c};
}

// Looks at the byte right of the place, so in "ab cd" column 0 gives 2 and column 2 stays.
TextPos PaneView::WordEnd(TextPos pos) const {
    const std::string_view line = ShownLine(pos.line);
    std::size_t c = std::min(pos.column, line.size());
    while (c < line.size() && IsWordByte(line[c])) {
        ++c;
    }
    return {pos.line, c};
}

// The caret ends up behind the word. At column 2 of "ab cd", just after the word, "ab" is still
// selected; between two blanks both ends meet and the selection is empty.
void PaneView::SelectWordAt(TextPos pos) {
    SetSelection(WordStart(pos), WordEnd(pos));
}

// ---- where the moving keys go ------------------------------------------------------------

TextPos PaneView::NextChar() {
    const auto length = static_cast<std::size_t>(LineLength(caret_.line));
    if (caret_.column < length) {
        return {caret_.line, caret_.column + 1};
    }
    // The line break counts as one step: from the end of a line the caret goes to column 0 of the
    // next, and at the end of the last line it stays.
    return caret_.line + 1 < LineCount() ? TextPos{caret_.line + 1, 0} : caret_;
}

TextPos PaneView::PreviousChar() {
    if (caret_.column > 0) {
        return {caret_.line, caret_.column - 1};
    }
    return caret_.line > 0
               ? TextPos{caret_.line - 1, static_cast<std::size_t>(LineLength(caret_.line - 1))}
               : caret_;
}

// Goes to the end of the word, and where there is none to finish, one character on. In "ab  cd"
// the stops from 0 are 2, 3, 4 and 6. Comparing columns is enough because WordEnd keeps the line.
TextPos PaneView::NextWord() {
    const TextPos end = WordEnd(caret_);
    return end.column == caret_.column ? NextChar() : end;
}

// The mirror of NextWord: at column 0 PreviousChar takes over and leads to the end of the line
// above.
TextPos PaneView::PreviousWord() {
    const TextPos start = WordStart(caret_);
    return start.column == caret_.column ? PreviousChar() : start;
}

TextPos PaneView::NextRow() {
    return MovedByRows(caret_, 1);
}

TextPos PaneView::PreviousRow() {
    return MovedByRows(caret_, -1);
}

TextPos PaneView::NextPage() {
    // The view and the caret move by the same number of rows, so the caret keeps its height on
    // screen. Near the end the scroll bar stops at its limit while the caret still goes on.
    verticalScrollBar()->setValue(verticalScrollBar()->value() + PageRows());
    return MovedByRows(caret_, PageRows());
}

TextPos PaneView::PreviousPage() {
    verticalScrollBar()->setValue(verticalScrollBar()->value() - PageRows());
    return MovedByRows(caret_, -PageRows());
}

// Home and End keep to the row on screen, as in a text box that wraps.
TextPos PaneView::RowStart() {
    // With no lines there is no row to ask for, so the caret's row counts as 0.
    const std::int64_t rowInLine = LineCount() == 0 ? 0 : RowOfPos(caret_);
    return {caret_.line, static_cast<std::size_t>(rowInLine * rows_.Columns())};
}

TextPos PaneView::RowEnd() {
    const auto length = static_cast<std::size_t>(LineLength(caret_.line));
    const std::size_t begin = RowStart().column;
    // On the last row of a line the line's length wins: 25 characters, 10 columns and the caret at
    // 23 give min(25, 20 + 10) = 25.
    return {caret_.line, std::min(length, begin + static_cast<std::size_t>(rows_.Columns()))};
}

TextPos PaneView::DocumentStart() {
    return {};
}

TextPos PaneView::DocumentEnd() {
    const std::size_t lines = LineCount();
    return lines == 0 ? TextPos{}
                      : TextPos{lines - 1, static_cast<std::size_t>(LineLength(lines - 1))};
}

// ---- input -------------------------------------------------------------------------------

bool PaneView::event(QEvent* event) {
    // Qt asks this before it tries shortcuts. Accepting makes the key arrive as an ordinary press
    // in keyPressEvent, even when an action of the window has the same shortcut.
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
    struct KeyMove {
        QKeySequence::StandardKey move;
        QKeySequence::StandardKey select;  // the same move, keeping the anchor
        // A const method does not convert to this pointer type, so every target in the table has
        // to be declared non-const.
        TextPos (PaneView::*to)();
    };
    static constexpr KeyMove kMoves[] = {
        {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, &PaneView::NextChar},
        {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar,
         &PaneView::PreviousChar},
        {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, &PaneView::NextWord},
        {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord,
         &PaneView::PreviousWord},
        {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, &PaneView::NextRow},
        {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine,
         &PaneView::PreviousRow},
        {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, &PaneView::NextPage},
        {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage,
         &PaneView::PreviousPage},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, &PaneView::RowStart},
        {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, &PaneView::RowEnd},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument,
         &PaneView::DocumentStart},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument,
         &PaneView::DocumentEnd},
    };
    for (const KeyMove& m : kMoves) {
        const bool select = event->matches(m.select);
        if (select || event->matches(m.move)) {
            // The target is worked out from the old caret_ before MoveCaret changes it. The first
            // matching entry ends the search, and select doubles as keepAnchor.
            MoveCaret((this->*m.to)(), select);
            return;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void PaneView::mousePressEvent(QMouseEvent* event) {
    // Other buttons leave the selection alone, so a right click can still offer to copy it.
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const TextPos pos = PosAt(event->position().toPoint());
    // With Shift held the old anchor stays and only the caret moves to the click.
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
    // A mouse held still sends no move events, so a 50 ms timer carries the scrolling on. A
    // running timer is not restarted, as each small movement would put off its next tick.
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
    // Only platforms with a separate mouse selection, such as X11, take this; the ordinary
    // clipboard is left to Copy.
    if (HasSelection() && clipboard->supportsSelection()) {
        clipboard->setText(SelectedText(), QClipboard::Selection);
    }
}

void PaneView::mouseDoubleClickEvent(QMouseEvent* event) {
    // dragging_ is not set here: the release that follows would otherwise extend the selection to
    // the mouse and cut the word.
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
    // One step per tick, up when the mouse is above the view and down otherwise. The same point
    // then lies over other text, so asking PosAt again lengthens the selection.
    bar->setValue(bar->value() + (lastDragPoint_.y() < 0 ? -1 : 1));
    ExtendDragTo(lastDragPoint_);
}

void PaneView::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    const auto caption = [](const char* text, QKeySequence::StandardKey key) {
        // The captions are looked up in the context of Qt's own text boxes, so a loaded Qt
        // translation covers them. The part after the tab is shown as the shortcut but registers
        // none.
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
    // What the window gave this pane (QWidget::addAction) follows the editing commands.
    if (!actions().isEmpty()) {
        menu.addSeparator();
        // The menu only borrows these actions; they outlive it, though it is destroyed on return.
        menu.addActions(actions());
    }
    menu.exec(event->globalPos());
}

void PaneView::focusInEvent(QFocusEvent* event) {
    // The text is painted on the viewport, a widget of its own, so updating the view itself would
    // not redraw it.
    viewport()->update();
    QAbstractScrollArea::focusInEvent(event);
}

void PaneView::focusOutEvent(QFocusEvent* event) {
    viewport()->update();
    QAbstractScrollArea::focusOutEvent(event);
}

}  // namespace vr
