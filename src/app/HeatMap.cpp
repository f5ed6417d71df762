/*
 * Draws a square map of how many lines each two lists share, lets a cell be picked by mouse or
 * keyboard, and turns the whole map into a PNG. SetMap comes first: it keeps a pointer to the map
 * and the order to show it in. Two kinds of numbers run through the code: positions, the rows and
 * columns as drawn, and indices into the map's own arrays. order_ leads from position to index and
 * position_ back; current_ holds positions, while the signals carry indices. One routine,
 * PaintArea, draws both the screen and the image.
 */
#include "app/HeatMap.h"

#include <QAccessible>
#include <QBuffer>
#include <QEventLoop>
#include <QHelpEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QProgressDialog>
#include <QScrollArea>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <exception>
#include <stdexcept>
#include <thread>

#include "app/HeatMapAccessible.h"
#include "site/PageSource.h"
#include "text/Cp1251.h"

namespace vr {

namespace {

QString FromCp1251(std::string_view text) {
    return QString::fromStdU16String(Cp1251ToUtf16(text));
}

// An empty list gives 0 rather than a division by zero.
double Share(std::size_t part, std::size_t whole) {
    return whole > 0 ? static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

QString Percent(double share) {
    return QString::number(share * 100, 'f', 1);
}

}  // namespace

HeatMap::HeatMap(QWidget* parent) : QWidget(parent) {
    // Must be in place before the widget's accessible interface is first asked for, as SetCurrent
    // does to tell of a moved focus.
    InstallHeatMapAccessible();
    setObjectName(QStringLiteral("MapView"));
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(tr("Карта пересечений"));
    setMouseTracking(false);
    QFont small = font();
    // Set in pixels, like the cells, so whether a number fits its cell does not depend on the
    // screen's resolution.
    small.setPixelSize(9);
    setFont(small);
}

// `map` is not copied and must stay alive until another is set. `order` must hold each index from
// 0 to its size less one exactly once, since position_ is its inverse: an order of 2, 0, 1 makes
// position_ 1, 2, 0.
void HeatMap::SetMap(const OverlapMap* map, std::vector<std::size_t> order) {
    map_ = map;
    order_ = std::move(order);
    position_.assign(order_.size(), 0);
    for (std::size_t p = 0; p < order_.size(); ++p)
        position_[order_[p]] = p;
    // Cells shrink for a long catalogue so that the map stays about a screen wide.
    const int n = static_cast<int>(order_.size());
    // Up to 50 entries get 22 pixels a cell, 1100 across. 100 entries get 11, and from 275 on the
    // cell stays at 4 pixels, so a longer map grows wider instead.
    cell_ = n <= 50 ? 22 : std::max(4, 1100 / std::max(n, 1));
    setFixedSize(sizeHint());
    current_ = {0, 0};
    // Tells assistive tools that the cells they know belong to a former table.
    QAccessibleTableModelChangeEvent reset(this, QAccessibleTableModelChangeEvent::ModelReset);
    QAccessible::updateAccessibility(&reset);
    update();
}

QString HeatMap::HeaderName(int position) const {
    if (map_ == nullptr || position < 0 || position >= Size()) {
        return {};
    }
    return FromCp1251(map_->titles[order_[static_cast<std::size_t>(position)]]);
}

QString HeatMap::CellName(int row, int column) const {
    if (map_ == nullptr || row < 0 || column < 0 || row >= Size() || column >= Size()) {
        return {};
    }
    // The tooltip's two lines joined into one, to be read out as a cell's name.
    return CellToolTip(order_[static_cast<std::size_t>(row)],
                       order_[static_cast<std::size_t>(column)])
        .replace(QLatin1Char('\n'), QStringLiteral("; "));
}

QString HeatMap::CellValue(int row, int column) const {
    if (map_ == nullptr || row < 0 || column < 0 || row >= Size() || column >= Size()) {
        return {};
    }
    return QString::number(map_->shared[order_[static_cast<std::size_t>(row)]]
                                       [order_[static_cast<std::size_t>(column)]]);
}

QRect HeatMap::CellRectAt(int row, int column) const {
    return {margin_ + column * cell_, margin_ + row * cell_, cell_, cell_};
}

std::optional<std::pair<int, int>> HeatMap::PositionAt(QPoint point) const {
    const int x = point.x() - margin_;
    const int y = point.y() - margin_;
    // The signs are tested before dividing: -5 / 22 is 0 in C++, so a point in the margin would
    // otherwise count as the first row or column.
    if (x < 0 || y < 0 || x / cell_ >= Size() || y / cell_ >= Size()) {
        return std::nullopt;
    }
    return std::pair{y / cell_, x / cell_};
}

// Positions outside the map are brought to its edge, so an arrow key pressed there stays on the
// same cell.
void HeatMap::SetCurrent(int row, int column) {
    if (Size() == 0) {
        return;
    }
    row = std::clamp(row, 0, Size() - 1);
    column = std::clamp(column, 0, Size() - 1);
    // The old cell is repainted before current_ moves, or its frame would stay on screen. The
    // extra pixel on each side takes in the grid lines.
    update(CellRectAt(current_.first, current_.second).adjusted(-1, -1, 1, 1));
    current_ = {row, column};
    update(CellRectAt(row, column).adjusted(-1, -1, 1, 1));
    // The keyboard's cell stays in sight in the window's scroll area.
    for (QWidget* up = parentWidget(); up != nullptr; up = up->parentWidget()) {
        if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
            const QPoint centre = CellRectAt(row, column).center();
            // The added margins keep the neighbouring cells in view too, so the next step of an
            // arrow key can be seen coming.
            scroll->ensureVisible(centre.x(), centre.y(), cell_ + margin_, cell_ + margin_);
            break;
        }
    }
    // Told only while the map has the focus: a cell picked from code must not pull a screen reader
    // away from where the user is.
    if (hasFocus()) {
        if (QAccessibleInterface* map = QAccessible::queryAccessibleInterface(this)) {
            if (QAccessibleTableInterface* table = map->tableInterface()) {
                if (QAccessibleInterface* cell = table->cellAt(row, column)) {
                    QAccessibleEvent focus(cell, QAccessible::Focus);
                    QAccessible::updateAccessibility(&focus);
                }
            }
        }
    }
}

void HeatMap::keyPressEvent(QKeyEvent* event) {
    const auto [row, column] = current_;
    switch (event->key()) {
        case Qt::Key_Up:
            SetCurrent(row - 1, column);
            break;
        case Qt::Key_Down:
            SetCurrent(row + 1, column);
            break;
        case Qt::Key_Left:
            SetCurrent(row, column - 1);
            break;
        case Qt::Key_Right:
            SetCurrent(row, column + 1);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // As a double click on the cell: the pair is matched.
            if (Size() > 0) {
                // Indices into the map, as a mouse double click sends, not the positions held in
                // current_.
                emit cellDoubleClicked(order_[static_cast<std::size_t>(row)],
                                       order_[static_cast<std::size_t>(column)]);
            }
            break;
        default:
            // The base class leaves the key unaccepted, so it goes on to the parent widgets.
            QWidget::keyPressEvent(event);
            return;
    }
    event->accept();
}

QSize HeatMap::sizeHint() const {
    const int n = static_cast<int>(order_.size());
    // The extra pixel is for the grid line that closes the last row and column.
    return {margin_ + n * cell_ + 1, margin_ + n * cell_ + 1};
}

// Blue falls twice as fast as green, which makes the middle orange. A share of 0 gives 255, 255,
// 255; 0.5 gives 210, 137, 20; 1 gives 165, 20, 20. Shares outside 0 to 1 are clamped.
QColor HeatMap::ShareColour(double share) {
    share = std::clamp(share, 0.0, 1.0);
    // White through orange to dark red.
    const int red = static_cast<int>(255 - 90 * share);
    const int green = static_cast<int>(255 - 235 * share);
    const int blue = static_cast<int>(255 - 235 * std::min(1.0, 2 * share));
    return {red, green, blue};
}

// Like PositionAt, but answers with indices into the map, row first. The signs must be tested
// before the casts, as a negative number would turn into a huge unsigned one.
std::optional<std::pair<std::size_t, std::size_t>> HeatMap::CellAt(QPoint point) const {
    const int x = point.x() - margin_;
    const int y = point.y() - margin_;
    if (x < 0 || y < 0)
        return std::nullopt;
    const auto column = static_cast<std::size_t>(x / cell_);
    const auto row = static_cast<std::size_t>(y / cell_);
    if (row >= order_.size() || column >= order_.size())
        return std::nullopt;
    return std::pair{order_[row], order_[column]};
}

// Takes indices, not positions: `j` gives the column and so the x. An index outside the order
// throws std::out_of_range.
QRect HeatMap::CellRect(std::size_t i, std::size_t j) const {
    return {margin_ + static_cast<int>(position_.at(j)) * cell_,
            margin_ + static_cast<int>(position_.at(i)) * cell_, cell_, cell_};
}

// Needs a map; the callers check for one. Two lines, because the same shared count is a different
// part of each list: 30 shared lines are 30.0% of a list of 100 and 50.0% of a list of 60.
QString HeatMap::CellToolTip(std::size_t i, std::size_t j) const {
    const OverlapMap& m = *map_;
    const auto line = [&m](std::size_t a, std::size_t b) {
        return tr("%1: %2 из %3 (%4%)")
            .arg(FromCp1251(m.titles[a]))
            .arg(m.shared[a][b])
            .arg(m.sizes[a])
            .arg(Percent(Share(m.shared[a][b], m.sizes[a])));
    };
    return line(i, j) + QLatin1Char('\n') + line(j, i);
}

bool HeatMap::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && map_ != nullptr) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (const auto cell = CellAt(help->pos())) {
            QToolTip::showText(help->globalPos(), CellToolTip(cell->first, cell->second), this);
        } else {
            // Over the margin the tip of the last cell would otherwise stay up.
            QToolTip::hideText();
        }
        return true;
    }
    return QWidget::event(event);
}

void HeatMap::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    PaintArea(painter, event->rect(), nullptr, nullptr);
    if (hasFocus() && Size() > 0) {
        // The keyboard's cell: a frame a mouse user would not need.
        painter.setPen(QPen(Qt::black, 2));
        painter.setBrush(Qt::NoBrush);
        // Drawn after the cells, which would cover it, and inset so that the two-pixel pen stays
        // inside the cell.
        painter.drawRect(CellRectAt(current_.first, current_.second).adjusted(1, 1, -1, -1));
    }
}

// Only the cells, numbers and grid lines that meet `area` are drawn: a map of 10,000 entries
// has 100 million cells, of which a screen shows a few thousand.
void HeatMap::PaintArea(QPainter& painter, const QRect& area, const std::atomic<bool>* stop,
                        std::atomic<std::size_t>* rowsDone) const {
    painter.fillRect(area, Qt::white);
    if (map_ == nullptr)
        return;
    const OverlapMap& m = *map_;
    const QFontMetrics metrics(painter.font());
    const int n = static_cast<int>(order_.size());
    // The cells a pixel range meets; a pixel in the margin meets none.
    const auto cellOf = [this](int pixel) {
        return pixel < margin_ ? -1 : (pixel - margin_) / cell_;
    };
    // The ends are one past the last cell met. With 22-pixel cells, an area from 30 to 70 pixels
    // below the margin meets rows 1 to 3, so firstRow is 1 and endRow 4. An area wholly in the
    // margin gives an end of 0 and no cells.
    const int firstRow = std::max(0, cellOf(area.top()));
    const int endRow = std::min(n, cellOf(area.bottom()) + 1);
    const int firstColumn = std::max(0, cellOf(area.left()));
    const int endColumn = std::min(n, cellOf(area.right()) + 1);
    const auto number = [&](int p) {
        // Row and column numbers: the catalogue's, from 1.
        return QString::number(m.entries[order_[static_cast<std::size_t>(p)]] + 1);
    };
    // Numbers up to 4 pixels taller than the cell are let through; beyond that neighbouring ones
    // would run into each other, and both margins stay blank.
    const bool numbersFit = metrics.height() <= cell_ + 4;
    // A number may stand out of its cell by a pixel or two: one more on each side.
    for (int p = std::max(0, firstRow - 1); numbersFit && p < std::min(n, endRow + 1); ++p) {
        const QString text = number(p);
        if (metrics.horizontalAdvance(text) <= margin_ - 2) {
            painter.setPen(Qt::black);
            painter.drawText(QRect(0, margin_ + p * cell_, margin_ - 3, cell_),
                             Qt::AlignRight | Qt::AlignVCenter, text);
        }
    }
    for (int p = std::max(0, firstColumn - 1); numbersFit && p < std::min(n, endColumn + 1); ++p) {
        const QString text = number(p);
        if (metrics.horizontalAdvance(text) <= margin_ - 2) {
            painter.setPen(Qt::black);
            // Column numbers stand side by side, so one wider than its cell is left out; a row
            // number has the whole margin's width.
            painter.drawText(QRect(margin_ + p * cell_, 0, cell_, margin_ - 2),
                             Qt::AlignHCenter | Qt::AlignBottom,
                             metrics.horizontalAdvance(text) <= cell_ ? text : QString());
        }
    }
    for (int r = firstRow; r < endRow; ++r) {
        // Looked at once per row, so a stop takes effect within one row. The image is then half
        // drawn, and the caller must not use it.
        if (stop != nullptr && stop->load()) {
            return;
        }
        const std::size_t i = order_[static_cast<std::size_t>(r)];
        for (int c = firstColumn; c < endColumn; ++c) {
            const std::size_t j = order_[static_cast<std::size_t>(c)];
            const QRect cell(margin_ + c * cell_, margin_ + r * cell_, cell_, cell_);
            // Measured against the shorter list, unlike the tooltip: a list of 30 lines wholly
            // found in one of 100 gets the full colour. The diagonal would be full everywhere, so
            // it is grey.
            const double share = Share(m.shared[i][j], std::min(m.sizes[i], m.sizes[j]));
            const QColor colour = i == j ? QColor(200, 200, 200) : ShareColour(share);
            painter.fillRect(cell, colour);
            // Zeros stay blank: the shared pairs stand out (the tooltip still says 0).
            const QString count = QString::number(m.shared[i][j]);
            if (m.shared[i][j] > 0 && metrics.horizontalAdvance(count) + 2 <= cell_ &&
                metrics.height() <= cell_) {
                // The number turns white on dark cells. Full dark red has a lightness of 92 and
                // gets white; the orange of a half share has 115 and keeps black.
                painter.setPen(colour.lightness() < 110 ? Qt::white : Qt::black);
                painter.drawText(cell, Qt::AlignCenter, count);
            }
        }
        // Clamped, because an area to the right of the map leaves endColumn below firstColumn, and
        // the cast would make a huge number of the difference.
        cellsPainted_ += static_cast<std::uint64_t>(std::max(0, endColumn - firstColumn));
        if (rowsDone != nullptr) {
            ++*rowsDone;
        }
    }
    // Drawn last, since filling the cells would cover it. Below 6 pixels a cell there is no grid:
    // at 4 it would take a quarter of the width. The loops run through the end to close the last
    // cell.
    if (cell_ >= 6 && firstRow < endRow && firstColumn < endColumn) {
        painter.setPen(QColor(230, 230, 230));
        const int left = margin_ + firstColumn * cell_;
        const int right = margin_ + endColumn * cell_;
        const int top = margin_ + firstRow * cell_;
        const int bottom = margin_ + endRow * cell_;
        for (int r = firstRow; r <= endRow; ++r) {
            const int at = margin_ + r * cell_;
            painter.drawLine(left, at, right, at);
        }
        for (int c = firstColumn; c <= endColumn; ++c) {
            const int at = margin_ + c * cell_;
            painter.drawLine(at, top, at, bottom);
        }
    }
}

// Returns the bytes of the PNG file. Throws FetchCancelled when the user stops it, and passes on a
// failure of drawing or encoding.
std::string HeatMap::Png() {
    const std::size_t n = order_.size();
    if (n <= kPngAtOnce) {
        return PngBytes(WholeImage(font(), nullptr, nullptr), nullptr);
    }
    // A large map is drawn and encoded on a thread of its own while the window shows how far
    // it got and lets the user stop it.
    std::atomic<bool> stop = false;
    std::atomic<bool> finished = false;
    std::atomic<std::size_t> rowsDone = 0;
    std::string png;
    std::exception_ptr failure;
    // The thread uses this function's locals by reference, so it must be joined before they go.
    // The font is copied here, on the window's thread. An exception leaving the thread would end
    // the program, so it is stored and thrown again after the join.
    std::thread worker([&, font = font()] {
        try {
            const QImage image = WholeImage(font, &stop, &rowsDone);
            if (!stop) {
                png = PngBytes(image, &stop);
            }
        } catch (...) {
            failure = std::current_exception();
        }
        // Set last, once the bytes or the failure are stored, as the timer ends the wait on seeing
        // it.
        finished = true;
    });
    QProgressDialog progress(tr("Карта в PNG…"), tr("Отмена"), 0, static_cast<int>(n), window());
    progress.setObjectName(QStringLiteral("PngProgress"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    // Without these two the dialog would reset and hide itself on reaching its maximum; here only
    // the loop below decides when the wait is over.
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    QEventLoop loop;
    QTimer tick;
    connect(&tick, &QTimer::timeout, &loop, [&] {
        if (finished || progress.wasCanceled()) {
            stop = stop || progress.wasCanceled();
            loop.quit();
            return;
        }
        // Held one short of the end: all rows may be drawn while the encoder still works. With 500
        // rows the bar stops at 499.
        progress.setValue(static_cast<int>(std::min<std::size_t>(rowsDone, n - 1)));
    });
    connect(&progress, &QProgressDialog::canceled, &loop, [&] {
        stop = true;
        loop.quit();
    });
    tick.start(50);
    loop.exec();
    // After a stop this waits until the thread notices, at its next row or next write to the
    // buffer. `png` and `failure` are not atomic and may be read only from here on.
    worker.join();
    // Tested before `failure`, so an error that came up while stopping is not reported.
    if (stop) {
        // Guarded ends a command the user stopped without a report.
        throw FetchCancelled("карта.png");
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    return png;
}

// Also runs on the thread of Png, so it takes the font as an argument and draws on an image rather
// than on the widget.
QImage HeatMap::WholeImage(const QFont& font, const std::atomic<bool>* stop,
                           std::atomic<std::size_t>* rowsDone) const {
    QImage image(sizeHint(), QImage::Format_RGB32);
    if (!image.isNull()) {  // too large: nothing to draw on, and the encoder says so
        QPainter painter(&image);
        painter.setFont(font);
        PaintArea(painter, image.rect(), stop, rowsDone);
    }
    return image;
}

namespace {

// A buffer that refuses to be written once the user stopped: the encoder gives up at once.
class StoppableBuffer : public QBuffer {
  public:
    StoppableBuffer(QByteArray* bytes, const std::atomic<bool>* stop)
        : QBuffer(bytes), stop_(stop) {}

  protected:
    qint64 writeData(const char* data, qint64 length) override {
        // A null `stop` means the writing cannot be stopped.
        return stop_ != nullptr && stop_->load() ? -1 : QBuffer::writeData(data, length);
    }

  private:
    const std::atomic<bool>* stop_;
};

}  // namespace

// Gives no bytes when stopped and throws on any other failure. An image too large to be made
// arrives here null, cannot be saved and so ends in the exception.
std::string HeatMap::PngBytes(const QImage& image, const std::atomic<bool>* stop) {
    QByteArray png;
    StoppableBuffer buffer(&png, stop);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        if (stop != nullptr && stop->load()) {
            return {};
        }
        throw std::runtime_error("The map could not be made into a PNG image");
    }
    return png.toStdString();
}

// The click also moves the keyboard's cell, so the arrow keys go on from there. In the margin
// neither happens.
void HeatMap::mousePressEvent(QMouseEvent* event) {
    if (const auto position = PositionAt(event->position().toPoint()))
        SetCurrent(position->first, position->second);
    if (const auto cell = CellAt(event->position().toPoint()))
        emit cellClicked(cell->first, cell->second);
    QWidget::mousePressEvent(event);
}

// Qt sends the first press of a double click on its own, so cellClicked has already gone out and
// the cell is current by now.
void HeatMap::mouseDoubleClickEvent(QMouseEvent* event) {
    if (const auto cell = CellAt(event->position().toPoint()))
        emit cellDoubleClicked(cell->first, cell->second);
    QWidget::mouseDoubleClickEvent(event);
}

}  // namespace vr
