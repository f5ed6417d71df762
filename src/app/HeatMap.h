#pragma once
// The heat map of the overlap window: one cell per pair of specialties.

#include <QWidget>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

#include "session/AllLists.h"

namespace vr {

// The N x N cells: row i, column j shows shared[i][j], coloured by that count over the
// smaller list's size, the count written in when it fits.
class HeatMap : public QWidget {
    Q_OBJECT
  public:
    explicit HeatMap(QWidget* parent = nullptr);

    // `order` lists the map's indexes as rows and columns show them.
    void SetMap(const OverlapMap* map, std::vector<std::size_t> order);

    int CellSize() const { return cell_; }
    // The cell at a point, as map indexes (row, column).
    std::optional<std::pair<std::size_t, std::size_t>> CellAt(QPoint point) const;
    // The cell of map indexes (i, j), where it is drawn.
    QRect CellRect(std::size_t i, std::size_t j) const;
    QString CellToolTip(std::size_t i, std::size_t j) const;
    // Colour for a share from 0 (none) to 1 (the smaller list wholly shared).
    static QColor ShareColour(double share);

    QSize sizeHint() const override;

  signals:
    void cellClicked(std::size_t i, std::size_t j);
    void cellDoubleClicked(std::size_t i, std::size_t j);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    const OverlapMap* map_ = nullptr;
    std::vector<std::size_t> order_;
    std::vector<std::size_t> position_;  // of every map index in the order
    int cell_ = 22;
    int margin_ = 30;  // room for the numbers of rows and columns
};

}  // namespace vr
