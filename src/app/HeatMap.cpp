#include "app/HeatMap.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

#include "text/Cp1251.h"

namespace vr {

namespace {

QString FromCp1251(std::string_view text) {
    return QString::fromStdU16String(Cp1251ToUtf16(text));
}

double Share(std::size_t part, std::size_t whole) {
    return whole > 0 ? static_cast<double>(part) / static_cast<double>(whole) : 0.0;
}

QString Percent(double share) {
    return QString::number(share * 100, 'f', 1);
}

}  // namespace

HeatMap::HeatMap(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Map1"));
    setMouseTracking(false);
    QFont small = font();
    small.setPixelSize(9);
    setFont(small);
}

void HeatMap::SetMap(const OverlapMap* map, std::vector<std::size_t> order) {
    map_ = map;
    order_ = std::move(order);
    position_.assign(order_.size(), 0);
    for (std::size_t p = 0; p < order_.size(); ++p)
        position_[order_[p]] = p;
    // Cells shrink for a long catalogue so that the map stays about a screen wide.
    const int n = static_cast<int>(order_.size());
    cell_ = n <= 50 ? 22 : std::max(4, 1100 / std::max(n, 1));
    setFixedSize(sizeHint());
    update();
}

QSize HeatMap::sizeHint() const {
    const int n = static_cast<int>(order_.size());
    return {margin_ + n * cell_ + 1, margin_ + n * cell_ + 1};
}

QColor HeatMap::ShareColour(double share) {
    share = std::clamp(share, 0.0, 1.0);
    // White through orange to dark red.
    const int red = static_cast<int>(255 - 90 * share);
    const int green = static_cast<int>(255 - 235 * share);
    const int blue = static_cast<int>(255 - 235 * std::min(1.0, 2 * share));
    return {red, green, blue};
}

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

QRect HeatMap::CellRect(std::size_t i, std::size_t j) const {
    return {margin_ + static_cast<int>(position_.at(j)) * cell_,
            margin_ + static_cast<int>(position_.at(i)) * cell_, cell_, cell_};
}

QString HeatMap::CellToolTip(std::size_t i, std::size_t j) const {
    const OverlapMap& m = *map_;
    const auto line = [&m](std::size_t a, std::size_t b) {
        return QStringLiteral("%1: %2 из %3 (%4%)")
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
            QToolTip::hideText();
        }
        return true;
    }
    return QWidget::event(event);
}

void HeatMap::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (map_ == nullptr)
        return;
    const OverlapMap& m = *map_;
    const QFontMetrics metrics(font());
    const std::size_t n = order_.size();
    for (std::size_t p = 0; p < n; ++p) {
        // Row and column numbers: the catalogue's, from 1.
        const QString number = QString::number(m.entries[order_[p]] + 1);
        const int at = margin_ + static_cast<int>(p) * cell_;
        if (metrics.horizontalAdvance(number) <= margin_ - 2 && metrics.height() <= cell_ + 4) {
            painter.setPen(Qt::black);
            painter.drawText(QRect(0, at, margin_ - 3, cell_), Qt::AlignRight | Qt::AlignVCenter,
                             number);
            painter.drawText(QRect(at, 0, cell_, margin_ - 2), Qt::AlignHCenter | Qt::AlignBottom,
                             metrics.horizontalAdvance(number) <= cell_ ? number : QString());
        }
    }
    for (std::size_t r = 0; r < n; ++r) {
        for (std::size_t c = 0; c < n; ++c) {
            const std::size_t i = order_[r];
            const std::size_t j = order_[c];
            const QRect cell(margin_ + static_cast<int>(c) * cell_,
                             margin_ + static_cast<int>(r) * cell_, cell_, cell_);
            const double share = Share(m.shared[i][j], std::min(m.sizes[i], m.sizes[j]));
            const QColor colour = i == j ? QColor(200, 200, 200) : ShareColour(share);
            painter.fillRect(cell, colour);
            // Zeros stay blank: the shared pairs stand out (the tooltip still says 0).
            const QString count = QString::number(m.shared[i][j]);
            if (m.shared[i][j] > 0 && metrics.horizontalAdvance(count) + 2 <= cell_ &&
                metrics.height() <= cell_) {
                painter.setPen(colour.lightness() < 110 ? Qt::white : Qt::black);
                painter.drawText(cell, Qt::AlignCenter, count);
            }
        }
    }
    if (cell_ >= 6) {
        painter.setPen(QColor(230, 230, 230));
        const int end = margin_ + static_cast<int>(n) * cell_;
        for (std::size_t p = 0; p <= n; ++p) {
            const int at = margin_ + static_cast<int>(p) * cell_;
            painter.drawLine(margin_, at, end, at);
            painter.drawLine(at, margin_, at, end);
        }
    }
}

void HeatMap::mousePressEvent(QMouseEvent* event) {
    if (const auto cell = CellAt(event->position().toPoint()))
        emit cellClicked(cell->first, cell->second);
    QWidget::mousePressEvent(event);
}

void HeatMap::mouseDoubleClickEvent(QMouseEvent* event) {
    if (const auto cell = CellAt(event->position().toPoint()))
        emit cellDoubleClicked(cell->first, cell->second);
    QWidget::mouseDoubleClickEvent(event);
}

}  // namespace vr
