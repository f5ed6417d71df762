#pragma once
// The two selector rows of the window and what the selectors' events do.

#include <QLabel>
#include <array>
#include <cstdint>

#include "app/Selector.h"
#include "site/Catalogue.h"
#include "site/PageSource.h"
#include "text/ListPane.h"

namespace vr {

// One selector row: the selector and the two labels that show its entry's places.
struct TChooser {
    Selector* Box = nullptr;
    QLabel* TotalLabel = nullptr;
    QLabel* BudgetLabel = nullptr;
};

// Rows 1 and 2, counted from 1 as the window counts them.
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

// The index (from 0) of the first item whose whole title equals the selector's text, letter
// case ignored; -1 when none does. It also indexes the catalogue.
int EntryIndex(const Selector& box);

// Shows the entry's total and budget places in the row's labels, in that order.
void ShowPlaces(const TChooser& row, const TSourceSingle& entry);

// What the selectors' events work on; all of it belongs to the window.
struct ChooserContext {
    const ChooserTable& choosers;
    const PaneTable& memos;
    const TSource& sources;
    const PageSource& fetch;
};

// A change in selector `index1`: empties the result panes, then loads the list of the
// selector's entry into pane `index1` and shows its places; a text that is no title loads
// nothing.
void ChooserChanged(int index1, const ChooserContext& context);

// A character typed into selector `index1`: Enter loads the entry's list again, or, when the
// text is no title, the list at the address the text gives. Result panes are kept.
void ChooserKeyPress(int index1, unsigned char code, const ChooserContext& context);

}  // namespace vr
