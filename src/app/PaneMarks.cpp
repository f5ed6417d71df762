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

const QColor kBudgetRule(200, 0, 0);
const QColor kTotalRule(200, 0, 0, 110);
const QColor kList1Mark(0, 90, 200);
const QColor kList2Mark(230, 120, 0);
const QColor kFoundBand(255, 241, 150);
const QColor kSelectedBand(255, 196, 60);
const QColor kAddedMark(0, 150, 60);
const QColor kUpMark(0, 150, 160);
const QColor kDownMark(170, 40, 150);
// Namesakes: a dotted line under the row, a shape of its own beside the margins' stripes and
// the solid and dashed rules. Okabe and Ito's reddish purple: told apart from the blue and
// the orange whatever the colour vision, with a contrast of 3:1 on white and 4.6:1 on a dark
// base (#2b2b2b).
const QColor kNamesakeMark(204, 121, 167);
constexpr int kMarkWidth = 3;  // inside the blank margin around the text
constexpr int kNamesakeDot = 2;

QString LinesText(std::size_t n) {
    return StatusTexts::Lines(n);
}

QString RuleText(const QString& what, std::size_t rule) {
    return rule == 0 ? what + QCoreApplication::translate("vr::PaneView", " над первой строкой")
                     : what + QCoreApplication::translate("vr::PaneView", " после строки ") +
                           QString::number(rule);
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
            text += tr(", выбрана строка ") + QString::number(*selectedFound_ + 1);
        }
        parts << text;
    }
    QString summary = parts.join(QStringLiteral("; "));
    if (!summary.isEmpty()) {
        summary[0] = summary[0].toUpper();
    }
    return summary;
}

bool PaneView::IsNamesake(std::size_t line) const {
    return std::binary_search(marks_.namesakes.begin(), marks_.namesakes.end(), line);
}

QString PaneView::LineMarksText(std::size_t line) const {
    return IsNamesake(line)
               ? tr("Строка %1: у этих балла и имени есть тёзка в одном из списков").arg(line + 1)
               : QString();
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
    // What changed since an earlier version: a second stripe beside list 1's.
    const std::uint8_t change = line < marks_.changes.size() ? marks_.changes[line] : 0;
    if (change != 0) {
        const QColor& color = change == kLineAdded ? kAddedMark
                              : change == kMovedUp ? kUpMark
                                                   : kDownMark;
        painter.fillRect(QRect(kMarkWidth, top, kMarkWidth, rowHeight_), color);
    }
    if (IsNamesake(line)) {
        const int y = top + rowHeight_ - 1 - kNamesakeDot;
        painter.setPen(QPen(kNamesakeMark, kNamesakeDot, Qt::DotLine, Qt::FlatCap));
        painter.drawLine(2 * kMarkWidth, y, width - 2 * kMarkWidth, y);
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

}  // namespace vr
