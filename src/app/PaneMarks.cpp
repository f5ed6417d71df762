// The pane view's marks: the budget rules and zones, the found lines and the lines with
// namesakes, drawn beside the text and told to screen readers as the view's accessible
// description.

#include <QCoreApplication>
#include <QPainter>
#include <QStringList>
#include <algorithm>

#include "app/PaneView.h"
#include "app/StatusTexts.h"
#include "session/RussianPlural.h"

namespace vr {

// ---- marks ---------------------------------------------------------------------------------

namespace {

constexpr int kMarkWidth = 3;  // inside the blank margin around the text
// Used twice in PaintMarks: as the pen's width and as the distance that lifts the dotted line off
// the row's bottom edge.
constexpr int kNamesakeDot = 2;

QString LinesText(std::size_t n) {
    return StatusTexts::Lines(n);
}

// The rule is the number of lines above it, so 0 needs its own wording: there is no line for it to
// come after. The context is named by hand because a free function has no tr() of its own.
QString RuleText(const QString& what, std::size_t rule) {
    return rule == 0 ? what + QCoreApplication::translate("vr::PaneView", " над первой строкой")
                     : what + QCoreApplication::translate("vr::PaneView", " после строки ") +
                           QString::number(rule);
}

}  // namespace

MarkColors MarkColorsFor(const QPalette& palette) {
    // Each set keeps text on the bands at 4.5:1 or more and the stripes and rules at 3:1 or more
    // against the pane's background.
    if (palette.color(QPalette::Base).lightness() >= 128) {
        // Designated initializers must follow the order in which MarkColors declares its fields,
        // so a new colour goes in at the same place in both sets.
        return {.budgetRule = QColor(200, 0, 0),
                .totalRule = QColor(215, 80, 80),
                .list1 = QColor(0, 90, 200),
                .list2 = QColor(200, 100, 0),
                .foundBand = QColor(255, 241, 150),
                .selectedBand = QColor(255, 196, 60),
                .foundText = QColor(0, 0, 0),
                .added = QColor(0, 150, 60),
                .up = QColor(0, 150, 160),
                .down = QColor(170, 40, 150),
                // Okabe and Ito's reddish purple: told apart from the blue and the orange
                // whatever the colour vision.
                .namesake = QColor(204, 121, 167)};
    }
    return {.budgetRule = QColor(255, 90, 90),
            .totalRule = QColor(230, 120, 120),
            .list1 = QColor(90, 160, 255),
            .list2 = QColor(255, 160, 40),
            .foundBand = QColor(110, 85, 0),
            .selectedBand = QColor(150, 95, 0),
            .foundText = QColor(255, 255, 255),
            .added = QColor(60, 200, 110),
            .up = QColor(60, 200, 210),
            .down = QColor(230, 110, 210),
            .namesake = QColor(204, 121, 167)};
}

// The line numbers in namesakes must be in ascending order, because IsNamesake searches them by
// halves.
void PaneView::SetMarks(PaneMarks marks) {
    marks_ = std::move(marks);
    // Ties the marks to the content they were made for. Refresh drops them once the counter has
    // moved on, while marks set after a change but before its delayed refresh survive it.
    marksAt_ = contentChanges_;
    inBudget1_ = inBudget2_ = 0;
    // A zone is a set of bits, so one line may count for both lists: a line with only the first
    // bit and a line with both give totals of 2 and 1. The totals are kept for MarksSummary.
    for (const std::uint8_t zone : marks_.zones) {
        inBudget1_ += (zone & kInBudget1) != 0 ? 1 : 0;
        inBudget2_ += (zone & kInBudget2) != 0 ? 1 : 0;
    }
    MarksChanged();
}

// Lines count from 0 and must be ascending for IsFound's binary search. They are stamped like the
// marks, but separately, so either can go stale without the other.
void PaneView::SetFound(std::vector<std::size_t> lines, std::optional<std::size_t> selected) {
    found_ = std::move(lines);
    selectedFound_ = selected;
    foundAt_ = contentChanges_;
    MarksChanged();
}

// Builds one sentence from the parts that have something to say. With no marks and nothing found
// it is empty, which also clears the view's description.
QString PaneView::MarksSummary() const {
    QStringList parts;
    if (marks_.budgetRule) {
        parts << RuleText(tr("Черта бюджетных мест"), *marks_.budgetRule);
    }
    if (marks_.totalRule) {
        parts << RuleText(tr("черта всех мест"), *marks_.totalRule);
    }
    if (inBudget1_ > 0) {
        parts << tr("в бюджете специальности 1: ") + LinesText(inBudget1_);
    }
    if (inBudget2_ > 0) {
        parts << tr("в бюджете специальности 2: ") + LinesText(inBudget2_);
    }
    const auto changed = [this](std::uint8_t what) {
        // A change is compared as a whole value, not bit by bit like a zone: a line has at most
        // one kind of change.
        return static_cast<std::size_t>(
            std::count(marks_.changes.begin(), marks_.changes.end(), what));
    };
    if (const std::size_t added = changed(kLineAdded); added > 0) {
        parts << tr("новые: ") + LinesText(added);
    }
    if (const std::size_t up = changed(kMovedUp); up > 0) {
        parts << tr("поднялись: ") + LinesText(up);
    }
    if (const std::size_t down = changed(kMovedDown); down > 0) {
        parts << tr("опустились: ") + LinesText(down);
    }
    if (!marks_.namesakes.empty()) {
        parts << tr("с тёзками: %1").arg(LinesText(marks_.namesakes.size()));
    }
    if (!found_.empty()) {
        QString text = tr("найдено: ") + LinesText(found_.size());
        if (selectedFound_) {
            // Stored line numbers start at 0, spoken ones at 1.
            text += tr(", выбрана строка ") + QString::number(*selectedFound_ + 1);
        }
        parts << text;
    }
    QString summary = parts.join(QStringLiteral("; "));
    if (!summary.isEmpty()) {
        // Done after joining, because any of the parts may turn out to be the first. The check
        // before it keeps the index valid.
        summary[0] = summary[0].toUpper();
    }
    return summary;
}

bool PaneView::IsNamesake(std::size_t line) const {
    return std::binary_search(marks_.namesakes.begin(), marks_.namesakes.end(), line);
}

QString PaneView::LineMarksText(std::size_t line) const {
    // The empty string means the line has nothing to add, and the accessible description relies on
    // that to leave out its separator.
    return IsNamesake(line)
               ? tr("Строка %1: у этих балла и имени есть тёзка в одном из списков").arg(line + 1)
               : QString();
}

bool PaneView::IsFound(std::size_t line) const {
    return !found_.empty() && std::binary_search(found_.begin(), found_.end(), line);
}

// Both ways of showing the marks are brought up to date together, so callers must change the
// stored marks and totals before calling this.
void PaneView::MarksChanged() {
    setAccessibleDescription(MarksSummary());
    viewport()->update();
}

// One row's marks: the found band behind the text, the budget marks in the margins (list 1's
// on the left, list 2's on the right) and the rules on the row's edges.
void PaneView::PaintMarks(QPainter& painter, std::size_t line, bool firstRow, bool lastRow,
                          int top) {
    const int width = viewport()->width();
    const MarkColors colors = MarkColorsFor(palette());
    // The band comes first because it fills the whole row and would cover the stripes and rules.
    // The caller draws the text after all of them.
    if (IsFound(line)) {
        // An empty optional equals no line, so without a selected line the bands all take the
        // ordinary colour.
        const bool selected = selectedFound_ == line;
        painter.fillRect(QRect(0, top, width, rowHeight_),
                         selected ? colors.selectedBand : colors.foundBand);
    }
    // The zones may be fewer than the lines; a line beyond them has no zone. The changes below are
    // treated the same way.
    const std::uint8_t zone = line < marks_.zones.size() ? marks_.zones[line] : 0;
    if ((zone & kInBudget1) != 0) {
        painter.fillRect(QRect(0, top, kMarkWidth, rowHeight_), colors.list1);
    }
    if ((zone & kInBudget2) != 0) {
        // Placed by the viewport's right edge: at a width of 500 the stripe covers 497 to 499.
        painter.fillRect(QRect(width - kMarkWidth, top, kMarkWidth, rowHeight_), colors.list2);
    }
    // What changed since an earlier version: a second stripe beside list 1's.
    const std::uint8_t change = line < marks_.changes.size() ? marks_.changes[line] : 0;
    if (change != 0) {
        // Any nonzero value other than the first two takes the colour for moving down.
        const QColor& color = change == kLineAdded ? colors.added
                              : change == kMovedUp ? colors.up
                                                   : colors.down;
        painter.fillRect(QRect(kMarkWidth, top, kMarkWidth, rowHeight_), color);
    }
    if (IsNamesake(line)) {
        // Keeps the dots clear of a rule on the same row: with top 0 and a row height of 16 they
        // are centred on 13, while a rule lies on 15.
        const int y = top + rowHeight_ - 1 - kNamesakeDot;
        painter.setPen(QPen(colors.namesake, kNamesakeDot, Qt::DotLine, Qt::FlatCap));
        // Starts and stops two stripe widths in, so the dots do not run through the stripes at
        // either side.
        painter.drawLine(2 * kMarkWidth, y, width - 2 * kMarkWidth, y);
    }
    const auto rule = [&](const std::optional<std::size_t>& under, const QPen& pen) {
        if (!under) {
            return;
        }
        // Stays at -1 when the rule does not touch this row, and then nothing is drawn.
        int y = -1;
        if (firstRow && line == 0 && *under == 0) {
            // Rule 0 lies above the first line, the one case drawn on a top edge. Any other rule
            // lies under the last row of its line: rule 3 is drawn with line index 2, so a wrapped
            // line is not cut through.
            y = top;
        } else if (lastRow && *under == line + 1) {
            y = top + rowHeight_ - 1;
        }
        if (y >= 0) {
            painter.setPen(pen);
            painter.drawLine(0, y, width, y);
        }
    };
    rule(marks_.totalRule, QPen(colors.totalRule, 1, Qt::DashLine));
    // Drawn after the dashed rule, so where both fall after the same line the solid one stays
    // visible.
    rule(marks_.budgetRule, QPen(colors.budgetRule, 1));
}

}  // namespace vr
