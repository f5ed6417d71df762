#pragma once
// The heat map of the overlap window: one cell per pair of specialties.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QWidget>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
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

    // The cell at a point, as map indexes (row, column).
    std::optional<std::pair<std::size_t, std::size_t>> CellAt(QPoint point) const;
    // The cell of map indexes (i, j), where it is drawn.
    QRect CellRect(std::size_t i, std::size_t j) const;
    QString CellToolTip(std::size_t i, std::size_t j) const;
    // Colour for a share from 0 (none) to 1 (the smaller list wholly shared).
    static QColor ShareColour(double share);

    QSize sizeHint() const override;

    // The cells as rows and columns on screen (positions in the order), for screen readers and
    // the keyboard.
    int Size() const { return static_cast<int>(order_.size()); }
    QString HeaderName(int position) const;
    QString CellName(int row, int column) const;
    QString CellValue(int row, int column) const;
    QRect CellRectAt(int row, int column) const;
    std::optional<std::pair<int, int>> PositionAt(QPoint point) const;
    // The cell the arrow keys move and Enter matches (row, column on screen).
    std::pair<int, int> Current() const { return current_; }
    void SetCurrent(int row, int column);

    // The whole map as a PNG image. A map of more than kPngAtOnce entries is drawn and encoded
    // off the window's thread behind a progress window with "Отмена"; a cancel throws
    // FetchCancelled, which ends the command without a report.
    static constexpr std::size_t kPngAtOnce = 300;
    std::string Png();

    // Cells painted so far, on screen and into images: a paint draws only the cells it
    // exposes.
    std::uint64_t CellsPainted() const { return cellsPainted_; }

  signals:
    void cellClicked(std::size_t i, std::size_t j);
    void cellDoubleClicked(std::size_t i, std::size_t j);

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // Draws the part of the map within `area`; stops between rows once `stop` is set and
    // counts the rows drawn in `rowsDone`. Touches no widget: it also runs off the window's
    // thread.
    void PaintArea(QPainter& painter, const QRect& area, const std::atomic<bool>* stop,
                   std::atomic<std::size_t>* rowsDone) const;
    QImage WholeImage(const QFont& font, const std::atomic<bool>* stop,
                      std::atomic<std::size_t>* rowsDone) const;
    static std::string PngBytes(const QImage& image, const std::atomic<bool>* stop);

    const OverlapMap* map_ = nullptr;
    std::vector<std::size_t> order_;
    std::vector<std::size_t> position_;  // of every map index in the order
    std::pair<int, int> current_{0, 0};
    int cell_ = 22;
    int margin_ = 30;  // room for the numbers of rows and columns
    mutable std::atomic<std::uint64_t> cellsPainted_ = 0;
};

}  // namespace vr
