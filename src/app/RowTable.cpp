/*
 * Gives a QTableWidget its row layout and, separately, an Enter key handler.
 */
#include "app/RowTable.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <utility>

namespace vr {

namespace {

class EnterFilter : public QObject {
  public:
    EnterFilter(QTableWidget& table, std::function<void(int)> choose)
        : QObject(&table), table_(table), choose_(std::move(choose)) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // With no current cell the row is -1, and Enter goes on to the table untouched.
        if (event->type() == QEvent::KeyPress && table_.currentRow() >= 0) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                choose_(table_.currentRow());
                // Consuming the key keeps the view from also reporting the row as activated.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QTableWidget& table_;
    std::function<void(int)> choose_;
};

}  // namespace

void SetUpRowTable(QTableWidget& table, const QStringList& headers, int titleColumn) {
    table.setColumnCount(static_cast<int>(headers.size()));
    table.setHorizontalHeaderLabels(headers);
    table.setSelectionBehavior(QAbstractItemView::SelectRows);
    table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    table.verticalHeader()->hide();
    table.horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Has to follow the call above, which sets every column's mode, and the column count, since
    // the section must exist.
    table.horizontalHeader()->setSectionResizeMode(titleColumn, QHeaderView::Stretch);
}

void ChooseRowOnEnter(QTableWidget& table, std::function<void(int)> choose) {
    // The table owns the filter, so whatever `choose` refers to must last as long as the table
    // takes keys.
    table.installEventFilter(new EnterFilter(table, std::move(choose)));
}

}  // namespace vr
