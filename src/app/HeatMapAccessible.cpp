/*
 * Presents the heat map to assistive tools as a table whose children are its cells, in row-major
 * order. Qt calls the factory for a widget, the factory wraps it in a table interface, and that
 * table makes a cell interface when one is first asked for. The table keeps the cells' ids, while
 * names, values and rectangles are read from the widget on each call, so they follow its current
 * state. A model change event, or the end of the table interface, deletes the cells. The factory
 * has to be installed before Qt can use any of this.
 */
#include "app/HeatMapAccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <map>
#include <ranges>
#include <utility>

#include "app/HeatMap.h"

namespace vr {

namespace {

// One cell, by its row and column on screen; made when asked, owned by Qt's cache.
class CellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
  public:
    CellAccessible(HeatMap* map, int row, int column) : map_(map), row_(row), column_(column) {}

    // Fails once the widget is gone or the map has shrunk below this position: a cell at row 5 is
    // invalid when Size() is 4. Negative positions need no test, because cellAt refuses them
    // before making a cell.
    bool isValid() const override {
        return map_ != nullptr && row_ < map_->Size() && column_ < map_->Size();
    }
    // A cell is painted, not a QObject, so Qt can know it only by its registered id.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return map_ != nullptr ? map_->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(map_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) {
            return {};
        }
        switch (t) {
            case QAccessible::Name:
                return map_->CellName(row_, column_);
            case QAccessible::Value:
                return map_->CellValue(row_, column_);
            default:
                return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        // CellRectAt answers in the widget's coordinates, while accessibility clients expect
        // screen ones; only the corner is moved, the size stays.
        const QRect cell = map_->CellRectAt(row_, column_);
        return {map_->mapToGlobal(cell.topLeft()), cell.size()};
    }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.focusable = true;
        state.selectable = true;
        return state;
    }
    // The cast matters: with two base classes the second lies at another address, and a void
    // pointer would not be adjusted by the receiver.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableCellInterface
                   ? static_cast<QAccessibleTableCellInterface*>(this)
                   : nullptr;
    }

    // QAccessibleTableCellInterface
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return column_; }
    int rowIndex() const override { return row_; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

  private:
    // Becomes null by itself when the widget is destroyed, which is what isValid, window and
    // parent rely on.
    QPointer<HeatMap> map_;
    int row_;
    int column_;
};

class HeatMapAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit HeatMapAccessible(HeatMap* map) : QAccessibleWidget(map, QAccessible::Table) {}
    // The ids were registered by this object, so it also takes its cells out of Qt's cache.
    ~HeatMapAccessible() override {
        for (const QAccessible::Id id : cells_ | std::views::values) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
    // A copy would hold the same ids and delete the same cells a second time.
    HeatMapAccessible(const HeatMapAccessible&) = delete;
    HeatMapAccessible& operator=(const HeatMapAccessible&) = delete;

    // The unchecked cast holds because the factory builds this class for HeatMap widgets alone.
    HeatMap* Map() const { return static_cast<HeatMap*>(widget()); }

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return HeatMap::tr("Карта пересечений");
        }
        return QAccessibleWidget::text(t);
    }
    int childCount() const override { return Map()->Size() * Map()->Size(); }
    // Counts along the rows: with n = 5, index 13 is row 2, column 3. An empty map returns at the
    // range check, before the division by zero.
    QAccessibleInterface* child(int index) const override {
        const int n = Map()->Size();
        if (index < 0 || index >= n * n) {
            return nullptr;
        }
        return cellAt(index / n, index % n);
    }
    // The reverse of child(): row 2, column 3 of 5 gives 2 * 5 + 3 = 13. The const_cast is there
    // because tableCellInterface() is not a const method.
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (const auto* cell = const_cast<QAccessibleInterface*>(child)->tableCellInterface()) {
            return cell->rowIndex() * Map()->Size() + cell->columnIndex();
        }
        return -1;
    }
    // The point comes in screen coordinates; one that lies on no cell gives null.
    QAccessibleInterface* childAt(int x, int y) const override {
        const auto cell = Map()->PositionAt(Map()->mapFromGlobal(QPoint(x, y)));
        return cell ? cellAt(cell->first, cell->second) : nullptr;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this)
                                                   : QAccessibleWidget::interface_cast(type);
    }

    // QAccessibleTableInterface
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // Returns the same interface for a position until the cells are dropped, so a client sees a
    // stable object.
    QAccessibleInterface* cellAt(int row, int column) const override {
        const int n = Map()->Size();
        if (row < 0 || column < 0 || row >= n || column >= n) {
            return nullptr;
        }
        const auto key = std::pair{row, column};
        if (const auto found = cells_.find(key); found != cells_.end()) {
            return QAccessible::accessibleInterface(found->second);
        }
        auto* cell = new CellAccessible(Map(), row, column);
        cells_[key] = QAccessible::registerAccessibleInterface(cell);
        return cell;
    }
    // Selection is not offered: the queries answer with nothing selected and the requests return
    // false.
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override { return Map()->HeaderName(column); }
    QString rowDescription(int row) const override { return Map()->HeaderName(row); }
    int columnCount() const override { return Map()->Size(); }
    int rowCount() const override { return Map()->Size(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    // The event's type and range are not looked at: any change drops every cell, so a cell pointer
    // taken earlier must not be used afterwards.
    void modelChange(QAccessibleTableModelChangeEvent*) override {
        // The map was replaced: the cells are made afresh.
        for (const QAccessible::Id id : cells_ | std::views::values) {
            QAccessible::deleteAccessibleInterface(id);
        }
        // Without this, cellAt would find the old ids and look up interfaces that are already
        // deleted.
        cells_.clear();
    }

  private:
    // Keyed by (row, column) on screen; mutable because the const cellAt fills it.
    mutable std::map<std::pair<int, int>, QAccessible::Id> cells_;
};

// The name must equal what the meta-object reports, namespace included, so renaming the class
// means changing it here too. Null tells Qt that this factory has nothing for the object.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (className == QLatin1String("vr::HeatMap") && object != nullptr && object->isWidgetType()) {
        return new HeatMapAccessible(static_cast<HeatMap*>(object));
    }
    return nullptr;
}

}  // namespace

void InstallHeatMapAccessible() {
    // The static's initialiser runs once, even with several threads calling, so repeated calls do
    // not add the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        return true;
    }();
    (void)installed;
}

}  // namespace vr
