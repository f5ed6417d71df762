#pragma once
// The overlap map of every specialty, a window of its own beside the main one: a heat map of
// the shared counts, the table of one selected specialty, and CSV and PNG export. A
// double-click on a cell or a table row asks for the cross-matching of that pair.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>
#include <cstddef>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "app/CommandGate.h"
#include "app/ErrorReporter.h"
#include "app/HeatMap.h"
#include "session/AllLists.h"

namespace vr {

class OverlapWindow : public QWidget {
    Q_OBJECT
  public:
    // Asks for the file to save into: caption, suggested name, filter; empty for none.
    using FileAsker = std::function<QString(const QString& caption, const QString& suggested,
                                            const QString& filter)>;

    // The table's columns, left to right.
    enum Column : int {
        kTitleColumn,
        kTotalColumn,
        kBudgetColumn,
        kSizeColumn,
        kSharedColumn,
        kShareColumn,
        kSharedInBudgetColumn,
        kColumnCount
    };

    // Every button, box and double-click passes `gate`, the main window's: none acts while a
    // command of the program is under way.
    OverlapWindow(ErrorReporter report, CommandGate& gate, QWidget* parent = nullptr);

    // Shows a new map; the selected specialty is the first one.
    void ShowMap(OverlapMap map);
    const OverlapMap& Map() const { return map_; }

    // The map index the table is about.
    std::size_t Selected() const { return selected_; }
    void SelectSpecialty(std::size_t index);
    // The map indexes in the order of the heat map's rows and columns.
    const std::vector<std::size_t>& Order() const { return order_; }

    void SetFileAsker(FileAsker ask) { ask_ = std::move(ask); }

    HeatMap* MapView = nullptr;
    QLabel* Notice = nullptr;  // what an incomplete map lacks
    QComboBox* SpecialtyBox = nullptr;
    QCheckBox* SortBox = nullptr;  // rows and columns by the selected specialty's overlaps
    QTableWidget* Table = nullptr;
    QPushButton* RefreshButton = nullptr;
    QPushButton* MatrixCsvButton = nullptr;
    QPushButton* TableCsvButton = nullptr;
    QPushButton* PngButton = nullptr;

  signals:
    // Two catalogue entries to cross-match: list 1 and list 2.
    void pairChosen(std::size_t entry1, std::size_t entry2);
    void refreshRequested();

  public slots:
    void ExportMatrix();
    void ExportTable();
    void ExportPng();

  protected:
    // The window's texts again, in the language now in use.
    void changeEvent(QEvent* event) override;

  private:
    // The window, in the order it is built.
    // Sized and placed within the free area of the screen.
    void PlaceOnScreen();
    // The pair of the selected specialty and the table's row: matched in the main window.
    void ChooseRow(int row);
    // The specialty column stretched when the titles fit, as wide as they need otherwise.
    void FitTitleColumn();
    void BuildControls();
    void BuildTable();
    void LayOut(QWidget* map);
    void ConnectControls();

    void Reorder();
    void FillTable();
    void ShowNotice();
    // Asks for a file and writes `bytes` into it, whole or not at all.
    void Export(const QString& caption, const QString& suggested, const QString& filter,
                const std::function<std::string()>& bytes);

    ErrorReporter report_;
    CommandGate& gate_;
    FileAsker ask_;
    OverlapMap map_;
    std::size_t selected_ = 0;
    std::vector<std::size_t> order_;
};

}  // namespace vr
