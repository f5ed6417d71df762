#pragma once
// The find bar's name on every list of the catalogue, a window of its own beside the main one:
// a sortable table with a row per line holding the name, and CSV export. A double-click on a
// row (or Enter on it) asks for that specialty to be matched with the one sharing most with it.

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "app/CommandGate.h"
#include "app/ErrorReporter.h"
#include "session/AllLists.h"
#include "session/FindEverywhere.h"
#include "site/Catalogue.h"

namespace vr {

class FindEverywhereWindow : public QWidget {
    Q_OBJECT
  public:
    // Asks for the file to save into: caption, suggested name, filter; empty for none.
    using FileAsker = std::function<QString(const QString& caption, const QString& suggested,
                                            const QString& filter)>;

    // The table's columns, left to right.
    enum Column : int {
        kIndexColumn,
        kTitleColumn,
        kPlaceColumn,
        kLinesColumn,
        kTotalColumn,
        kBudgetColumn,
        kWithinColumn,
        kAboveColumn,
        kIfTheyLeaveColumn,
        kNamesakesColumn,
        kColumnCount
    };

    // The export passes `gate`, the main window's: it does not act while a command of the
    // program is under way.
    FindEverywhereWindow(ErrorReporter report, CommandGate& gate, QWidget* parent = nullptr);

    // Finds `name` (as typed) in the lists of `outcome`, which the window keeps while it shows
    // them; `sources` gives their titles and places.
    void ShowName(const QString& name, AllListsOutcome outcome, const TSource& sources);
    const QString& Name() const { return name_; }
    const EverywhereResult& Result() const { return result_; }

    void SetFileAsker(FileAsker ask) { ask_ = std::move(ask); }

    QLabel* Summary = nullptr;
    QTableWidget* Table = nullptr;
    QPushButton* CsvButton = nullptr;

  signals:
    // Two catalogue entries to cross-match: list 1 and list 2.
    void pairChosen(std::size_t entry1, std::size_t entry2);

  public slots:
    void ExportCsv();
    // The row's specialty as list 1 and the one sharing most keys with it as list 2.
    void ChooseRow(int row);

  private:
    void FillTable();

    ErrorReporter report_;
    CommandGate& gate_;
    FileAsker ask_;
    QString name_;
    AllListsOutcome outcome_;  // keeps the lists the index points into
    std::unique_ptr<EverywhereIndex> index_;
    EverywhereResult result_;
};

}  // namespace vr
