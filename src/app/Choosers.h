#pragma once
// The window's tables: the two selector rows (a selector and the two labels that show its
// entry's places) and the five list panes, each counted from 1 as the window counts them.

#include <QLabel>
#include <array>
#include <cstddef>

#include "app/Selector.h"
#include "session/Choosers.h"
#include "text/ListPane.h"

namespace vr {

// One selector row: the selector and the two labels that show its entry's places.
struct TChooser {
    Selector* Box = nullptr;
    QLabel* TotalLabel = nullptr;
    QLabel* BudgetLabel = nullptr;
};

// Rows 1 and 2.
class ChooserTable {
  public:
    ChooserTable() = default;
    ChooserTable(const TChooser& row1, const TChooser& row2) : rows_{row1, row2} {}
    const TChooser& operator[](int index1) const {
        return rows_.at(static_cast<std::size_t>(index1 - 1));
    }

  private:
    std::array<TChooser, 2> rows_{};
};

// Panes 1 to 5: list 1, list 2, in both, only in list 1, only in list 2.
class PaneTable {
  public:
    PaneTable(ListPane& p1, ListPane& p2, ListPane& p3, ListPane& p4, ListPane& p5)
        : panes_{&p1, &p2, &p3, &p4, &p5} {}
    ListPane& operator[](int index1) const {
        return *panes_.at(static_cast<std::size_t>(index1 - 1));
    }

  private:
    std::array<ListPane*, 5> panes_;
};

// The captions beside the place labels.
QString TotalCaption();
QString BudgetCaption();

// Shows `value` in a place label, which a screen reader reads with its caption:
// "Всего мест: 120".
void ShowPlaceValue(QLabel* label, const QString& caption, const QString& value);

// Shows the places in the row's labels, total first.
void ShowPlaces(const TChooser& row, const Places& places);

}  // namespace vr
