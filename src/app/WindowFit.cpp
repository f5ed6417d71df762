/*
 * Recomputes each control's rectangle from its designed one whenever the client area resizes, and
 * brings a saved window placement back onto an existing screen. The constructor installs the event
 * filter, which answers a resize by calling Apply, and Apply shares the size change out among
 * columns and rows. Separately, LoadPlacement reads back what StorePlacement wrote, and
 * OntoScreens fits a rectangle to areas such as FreeScreenAreas lists, where the first entry is
 * the fallback.
 */
#include "app/WindowFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <utility>

namespace vr {

namespace {

// The designed widths of the two columns' panes: extra width is shared in this proportion.
constexpr int kLeftShare = 450;
constexpr int kRightShare = 550;

const QString kGeometryKey = QStringLiteral("window/geometry");
const QString kMaximizedKey = QStringLiteral("window/maximized");

// Row `index` of `rows` stretching rows gets its part of `change`; the parts add up to it.
int PartOf(int change, int rows, int index) {
    // The difference of two rounded running totals loses no pixel: a change of 100 over 3 rows
    // gives 33, 33 and 34.
    return change * (index + 1) / rows - change * index / rows;
}

int PartsAbove(int change, int rows, int index) {
    return change * index / rows;
}

}  // namespace

ClientFit::ClientFit(QWidget* client, QSize designed, std::vector<FitRule> rules)
    : QObject(client), client_(client), designed_(designed), rules_(std::move(rules)) {
    client_->installEventFilter(this);
}

void ClientFit::Apply() {
    const int dx = client_->width() - designed_.width();
    const int dy = client_->height() - designed_.height();
    // Extra width is shared by both columns; on a narrow screen only the right one gives some
    // up, so that the selectors and their place figures stay whole.
    const int leftDx = dx > 0 ? dx * kLeftShare / (kLeftShare + kRightShare) : 0;
    // Taken as the remainder so that the two shares add up to dx: 100 splits into 45 and 55, -50
    // into 0 and -50.
    const int rightDx = dx - leftDx;
    for (const FitRule& rule : rules_) {
        // Starts from the designed rectangle, not the present one, so rounding does not build up
        // over repeated resizes.
        QRect place = rule.designed;
        const int rows = rule.column == Column::Left ? 2 : 3;
        if (rule.column != Column::None) {
            if (rule.column == Column::Right) {
                place.translate(leftDx, 0);
            }
            if (rule.growsWide) {
                place.setWidth(place.width() + (rule.column == Column::Left ? leftDx : rightDx));
            }
            place.translate(0, PartsAbove(dy, rows, rule.rowsAbove));
            if (rule.growsTall) {
                place.setHeight(place.height() + PartOf(dy, rows, rule.rowsAbove));
            }
        }
        rule.widget->setGeometry(place);
    }
}

bool ClientFit::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Resize) {
        Apply();
    }
    // The resize is passed on, so the client still handles it itself.
    return QObject::eventFilter(watched, event);
}

QRect OntoScreens(const QRect& wanted, const QList<QRect>& freeAreas) {
    if (freeAreas.isEmpty()) {
        return wanted;
    }
    QRect area = freeAreas.front();
    qint64 best = 0;
    for (const QRect& free : freeAreas) {
        const QRect common = free.intersected(wanted);
        const qint64 overlap = common.isEmpty() ? 0 : qint64{common.width()} * common.height();
        // Strictly greater: a tie keeps the earlier area, and no overlap at all keeps the first.
        if (overlap > best) {
            best = overlap;
            area = free;
        }
    }
    QRect placed(wanted.topLeft(), QSize(std::min(wanted.width(), area.width()),
                                         std::min(wanted.height(), area.height())));
    // QRect::right() is left + width - 1, hence the + 1: a window 800 wide in an area from 0 to
    // 1919 starts at 1120 at most. The size was cut to the area above, so the clamp bounds cannot
    // cross.
    placed.moveLeft(std::clamp(placed.left(), area.left(), area.right() - placed.width() + 1));
    placed.moveTop(std::clamp(placed.top(), area.top(), area.bottom() - placed.height() + 1));
    return placed;
}

QList<QRect> FreeScreenAreas() {
    QList<QRect> areas;
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        areas.append(primary->availableGeometry());  // first: where a lost window goes
    }
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen()) {
            areas.append(screen->availableGeometry());
        }
    }
    return areas;
}

void StorePlacement(QSettings& settings, const Placement& placement) {
    settings.setValue(kGeometryKey, placement.geometry);
    settings.setValue(kMaximizedKey, placement.maximized);
}

bool LoadPlacement(const QSettings& settings, Placement& placement) {
    const QRect geometry = settings.value(kGeometryKey).toRect();
    // A missing key reads as a null rectangle and ends here, with `placement` untouched.
    if (!geometry.isValid() || geometry.isEmpty()) {
        return false;
    }
    placement.geometry = geometry;
    placement.maximized = settings.value(kMaximizedKey, false).toBool();
    return true;
}

}  // namespace vr
