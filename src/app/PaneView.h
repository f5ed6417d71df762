#pragma once
// Shows one ListPane, read-only. Only the visible rows are painted, converted from
// Windows-1251 straight out of the pane's text and line index, so filling, clearing or
// replacing a pane costs the view next to nothing however long the list is. The model is the
// truth; the view takes in a change in one piece: when the outermost update bracket closes,
// or once per event-loop turn for changes made outside a bracket — never once per appended
// line.
//
// Long lines wrap at the right edge, anywhere (see WrappedRows): the scroll range follows from
// the line lengths without laying any text out. The view's rooms: PaneView.cpp shows the text
// and answers places and offsets, PaneViewInput.cpp moves the caret by keys and mouse,
// PaneMarks.cpp draws and tells the marks, PaneAccessible.cpp is what a screen reader sees.

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "app/WrappedRows.h"
#include "session/BudgetZones.h"
#include "text/ListPane.h"

namespace vr {

// The panes' font: fixed pitch, 13 pixels (Lucida Console where there is one).
QFont PaneFont();

// A place in the shown text: a line and a character within it (0 is before the first).
struct TextPos {
    std::size_t line = 0;
    std::size_t column = 0;
    auto operator<=>(const TextPos&) const = default;
};

// What the window draws beside a pane's lines. None of it is part of the text, its line count
// or anything read through the text interface; it is told to screen readers as the view's
// accessible description.
struct PaneMarks {
    // A rule under the first n lines (0: above the first line): the end of the budget places,
    // and a fainter one at the end of all places.
    std::optional<std::size_t> budgetRule;
    std::optional<std::size_t> totalRule;
    // For each line from the first: kInBudget1 when it lies within list 1's budget places,
    // kInBudget2 within list 2's; lines past the end are unmarked.
    std::vector<std::uint8_t> zones;
    // For each line from the first, what changed since an earlier version of the list
    // (kLineAdded, kMovedUp or kMovedDown); lines past the end are unmarked.
    std::vector<std::uint8_t> changes{};
    // The lines (from 0, ascending) whose key other lines of a list hold too: the line may mean
    // any of those namesakes.
    std::vector<std::size_t> namesakes{};

    bool operator==(const PaneMarks&) const = default;
};

// The colours of the marks and of the text on a found line, for the palette's lightness.
struct MarkColors {
    QColor budgetRule, totalRule;  // the rules under the budget places and under all places
    QColor list1, list2;           // the margins of lines within list 1's / list 2's budget
    QColor foundBand, selectedBand, foundText;  // a found line, the chosen one, their text
    QColor added, up, down;                     // what changed since an earlier version
    QColor namesake;  // the dotted line under a line whose key other lines hold too
};
MarkColors MarkColorsFor(const QPalette& palette);

inline constexpr std::uint8_t kLineAdded = 1;
inline constexpr std::uint8_t kMovedUp = 2;
inline constexpr std::uint8_t kMovedDown = 4;

class PaneView : public QAbstractScrollArea, public PaneListener {
    Q_OBJECT
  public:
    explicit PaneView(ListPane& pane, QWidget* parent = nullptr);
    ~PaneView() override;
    PaneView(const PaneView&) = delete;
    PaneView& operator=(const PaneView&) = delete;

    ListPane& Pane() const { return pane_; }

    // Takes in the model's text now: the caret goes to the start and the view to the top.
    void Refresh();
    // How many times the shown text was replaced (for tests of the redraw rule).
    int RefreshCount() const { return refreshCount_; }

    // A pane's whole text as shown: CR LF becomes a line break, the last one is dropped, a
    // lone CR or LF inside a line shows as a space.
    static QString DisplayText(std::string_view text);

    // Painted over the pane while it holds no line; never part of its text.
    void SetEmptyHint(const QString& hint);
    const QString& EmptyHint() const { return emptyHint_; }

    // The panes are never edited by hand.
    bool isReadOnly() const { return true; }
    // The whole shown text (as DisplayText gives it).
    QString toPlainText() const;

    // ---- what is shown ----
    std::size_t LineCount() const;
    QString LineText(std::size_t line) const;
    // Characters of a line: one a byte, without building its text.
    std::int64_t LineLength(std::size_t line) const { return std::ssize(ShownLine(line)); }
    // Characters per row: how many cells of the pane font fit between the margins.
    int Columns() const { return static_cast<int>(rows_.Columns()); }
    std::int64_t RowsOfLine(std::size_t line) const;
    std::int64_t RowCount() const { return rows_.RowCount(); }
    // The first row on screen, counted over the wrapped rows of all lines.
    std::int64_t TopRow() const;
    // The rows painted now, top to bottom, as text (the last may be cut by the bottom edge).
    QStringList VisibleRows() const;

    // ---- caret and selection ----
    TextPos Caret() const { return caret_; }
    TextPos Anchor() const { return anchor_; }
    bool HasSelection() const { return caret_ != anchor_; }
    QString SelectedText() const;
    void SetSelection(TextPos anchor, TextPos caret);
    void SelectAll();
    // Puts the selection on the clipboard; line breaks as the platform expects.
    void Copy() const;

    // ---- offsets over the whole shown text (line breaks count one character) ----
    std::int64_t CharacterCount() const;
    std::int64_t OffsetOf(TextPos pos) const;
    TextPos PosOfOffset(std::int64_t offset) const;
    QString TextBetween(std::int64_t start, std::int64_t end) const;
    // Where a character cell stands in the viewport, and which place a viewport point is
    // nearest to.
    QRect CellRect(TextPos pos) const;
    TextPos PosAt(QPoint viewportPoint) const;
    void ScrollToShow(TextPos pos);

    // ---- marks (see PaneMarks) ----
    // Marks and found lines belong to the content they were set for: when the view takes in
    // a later change of the pane, they are dropped.
    void SetMarks(PaneMarks marks);
    const PaneMarks& Marks() const { return marks_; }
    // The lines (from 0, ascending) holding a searched name, and which of them is selected.
    void SetFound(std::vector<std::size_t> lines, std::optional<std::size_t> selected);
    const std::vector<std::size_t>& Found() const { return found_; }
    std::optional<std::size_t> SelectedFound() const { return selectedFound_; }
    // What the marks say, as the accessible description gives it; empty without marks.
    QString MarksSummary() const;
    bool IsNamesake(std::size_t line) const;
    // What the marks say of one line, for the description of the line the caret is on; empty
    // when they say nothing.
    QString LineMarksText(std::size_t line) const;

    void PaneContentChanged() override;
    void PaneUpdateEnded() override;
    void PaneCaretReset() override;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

  private:
    std::string_view ShownLine(std::size_t line) const;
    int FirstRowTop() const;
    std::int64_t RowOfPos(TextPos pos) const;
    void Measure();
    void Rewrap();
    void UpdateScrollRange();
    int PageRows() const;
    void MoveCaret(TextPos pos, bool keepAnchor);
    TextPos MovedByRows(TextPos pos, std::int64_t rows) const;
    // Where each moving key takes the caret (see keyPressEvent); the page keys scroll too.
    TextPos NextChar();
    TextPos PreviousChar();
    TextPos NextWord();
    TextPos PreviousWord();
    TextPos NextRow();
    TextPos PreviousRow();
    TextPos NextPage();
    TextPos PreviousPage();
    TextPos RowStart();
    TextPos RowEnd();
    TextPos DocumentStart();
    TextPos DocumentEnd();
    TextPos WordStart(TextPos pos) const;
    TextPos WordEnd(TextPos pos) const;
    void SelectWordAt(TextPos pos);
    void ExtendDragTo(QPoint viewportPoint);
    void NotifyCaret();
    void NotifyTextReplaced();
    void MarksChanged();
    void PaintMarks(QPainter& painter, std::size_t line, bool firstRow, bool lastRow, int top);
    bool IsFound(std::size_t line) const;

    ListPane& pane_;
    bool refreshPending_ = false;
    int refreshCount_ = 0;
    std::size_t shownLines_ = 0;

    // Pane font metrics, in pixels.
    double cellWidth_ = 8;
    int rowHeight_ = 16;
    double ascent_ = 12;
    WrappedRows rows_;

    TextPos caret_;
    TextPos anchor_;
    bool dragging_ = false;
    QPoint lastDragPoint_;
    QBasicTimer dragScroll_;
    QString accessibleShown_;  // what a screen reader was last told, while it is small

    // Every change of the pane counts one; marks remember the count they were set at.
    std::uint64_t contentChanges_ = 0;
    PaneMarks marks_;
    QString emptyHint_;
    std::uint64_t marksAt_ = 0;
    std::size_t inBudget1_ = 0;  // lines marked kInBudget1, kInBudget2
    std::size_t inBudget2_ = 0;
    std::vector<std::size_t> found_;
    std::optional<std::size_t> selectedFound_;
    std::uint64_t foundAt_ = 0;
};

}  // namespace vr
