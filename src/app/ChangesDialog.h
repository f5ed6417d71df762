#pragma once
// "Что изменилось": what changed in one list between two of its recorded versions. The
// three groups (new lines, lines gone, lines that moved) with their counts, the dates
// compared, and the key at the budget line before and after; any two versions can be chosen.

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "app/PaneView.h"
#include "store/History.h"

namespace vr {

// A recorded time as the window shows it: "15.12.2026 19:40", local time.
QString LocalTimeText(UtcTime time);

// The pane marks of `changes` for a list of `lines` lines: kLineAdded at each added line's
// place, kMovedUp or kMovedDown at each moved line's new place.
std::vector<std::uint8_t> ChangeMarks(const ListChanges& changes, std::size_t lines);

class ChangesDialog : public QDialog {
    Q_OBJECT
  public:
    // Told of each comparison shown, with whether its later version is the list's newest.
    using Compared = std::function<void(const ListChanges& changes, bool toNewest)>;

    // Compares the newest version with the one before it that differs (the history must
    // hold the list); throws HistoryError.
    ChangesDialog(const History& history, ListId list, Compared compared,
                  QWidget* parent = nullptr);

    QComboBox* FromBox() const { return fromBox_; }
    QComboBox* ToBox() const { return toBox_; }
    QLabel* Dates() const { return dates_; }
    QLabel* AddedTitle() const { return addedTitle_; }
    QLabel* GoneTitle() const { return goneTitle_; }
    QLabel* MovedTitle() const { return movedTitle_; }
    QLabel* BudgetLine() const { return budget_; }
    QListWidget* Added() const { return added_; }
    QListWidget* Gone() const { return gone_; }
    QListWidget* Moved() const { return moved_; }

    // Compares the two versions chosen in the boxes.
    void CompareChosen();

  private:
    void Show(const ListChanges& changes);

    const History& history_;
    ListId list_;
    Compared compared_;
    std::vector<SnapshotInfo> snapshots_;  // oldest first, as the boxes list them
    QComboBox* fromBox_ = nullptr;
    QComboBox* toBox_ = nullptr;
    QLabel* dates_ = nullptr;
    QLabel* addedTitle_ = nullptr;
    QLabel* goneTitle_ = nullptr;
    QLabel* movedTitle_ = nullptr;
    QLabel* budget_ = nullptr;
    QListWidget* added_ = nullptr;
    QListWidget* gone_ = nullptr;
    QListWidget* moved_ = nullptr;
    bool filling_ = false;  // the boxes are being set by the program
};

}  // namespace vr
