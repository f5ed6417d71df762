#pragma once
// The read-only tables of rows the overlap and find-everywhere windows show.

#include <QStringList>
#include <QTableWidget>
#include <functional>

namespace vr {

// Sets up `table` for `headers`: whole rows selected, nothing edited, no row numbers, every
// column as wide as its contents and the title column taking the room the others leave.
void SetUpRowTable(QTableWidget& table, const QStringList& headers, int titleColumn);

// Enter on the table's current row does what a double click does: `choose` gets the row. (The
// view itself only reports "activated", which a double click also is on some desktops.)
void ChooseRowOnEnter(QTableWidget& table, std::function<void(int)> choose);

}  // namespace vr
