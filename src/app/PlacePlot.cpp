/*
 * Draws how a place in two lists changed over time, one colour per list, and shows the plot in a
 * dialog that can save it as PNG. SetPlaces stores both histories, describes their latest state
 * for screen readers and asks for a repaint. Painting goes through the data twice: first for
 * scales common to both lists, then for the dots and lines. Entries must come oldest first,
 * because the last one is told as the present and the lines join them in the given order.
 */
#include "app/PlacePlot.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "app/ChangesDialog.h"

namespace vr {

namespace {

// Indexed by list. The dialog's legend repeats them as #005ac8 and #e67800, so both places must
// change together.
const QColor kColors[2] = {QColor(0, 90, 200), QColor(230, 120, 0)};
constexpr int kMargin = 36;

}  // namespace

PlacePlot::PlacePlot(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PlacePlot"));
    setAccessibleName(tr("Место во времени"));
    setMinimumSize(320, 200);
}

void PlacePlot::SetPlaces(std::vector<PlaceAt> list1, std::vector<PlaceAt> list2) {
    places_ = {std::move(list1), std::move(list2)};
    QStringList told;
    for (std::size_t k = 0; k < 2; ++k) {
        // Only the newest entry counts: a list that lacks the place there is left out, even if it
        // had one earlier. With neither list to tell of, the description becomes empty.
        if (!places_[k].empty() && places_[k].back().place) {
            told << tr("список %1: сейчас место %2")
                        .arg(k + 1)
                        .arg(static_cast<qulonglong>(*places_[k].back().place));
        }
    }
    setAccessibleDescription(told.join(QStringLiteral("; ")));
    update();
}

bool PlacePlot::SavePng(const QString& file) {
    // grab() runs paintEvent at the widget's present size, so enlarging the dialog gives a larger
    // picture. False means the file could not be written.
    return grab().save(file, "PNG");
}

void PlacePlot::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    // A fixed white ground suits the fixed pens below and keeps the saved picture independent of
    // the desktop theme.
    painter.fillRect(rect(), Qt::white);
    painter.setRenderHint(QPainter::Antialiasing);
    // The scales: time along, place down (1 at the top), over both lists and their budgets.
    std::int64_t first = 0;
    std::int64_t last = 0;
    std::size_t deepest = 1;
    bool any = false;
    for (const std::vector<PlaceAt>& list : places_) {
        for (const PlaceAt& at : list) {
            const std::int64_t t = at.fetched.time_since_epoch().count();
            // The first entry replaces the starting 0; taking the minimum with it would stretch
            // the time scale back to the epoch.
            first = any ? std::min(first, t) : t;
            last = any ? std::max(last, t) : t;
            any = true;
            deepest = std::max(deepest, at.place.value_or(1));
            // Budgets deepen the scale so that the dashed line stays inside the frame. Testing for
            // more than 0 before the cast keeps a negative number from becoming a huge depth.
            if (at.budget && *at.budget > 0) {
                deepest = std::max(deepest, static_cast<std::size_t>(*at.budget));
            }
        }
    }
    // The left and bottom margins are 36 pixels for the labels, the top and right ones 18. At the
    // smallest size, 320 by 200, this leaves 266 by 146.
    const QRectF area(kMargin, kMargin / 2.0, width() - 1.5 * kMargin, height() - 1.5 * kMargin);
    painter.setPen(Qt::gray);
    painter.drawRect(area);
    if (!any) {
        painter.drawText(area, Qt::AlignCenter, tr("В истории нет версий этих списков"));
        return;
    }
    const auto x = [&](UtcTime time) {
        // At least 1, so a single moment does not divide by zero; it lands on the left edge.
        const double span = static_cast<double>(std::max<std::int64_t>(last - first, 1));
        return area.left() +
               area.width() * static_cast<double>(time.time_since_epoch().count() - first) / span;
    };
    const auto y = [&](std::size_t place) {
        // With deepest 11, place 6 lies at 5 / 10, halfway down. Places count from 1: a 0 would
        // wrap around in the unsigned subtraction.
        const double span = static_cast<double>(std::max<std::size_t>(deepest - 1, 1));
        return area.top() + area.height() * static_cast<double>(place - 1) / span;
    };
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, area.top() - 8, kMargin - 4, 16), Qt::AlignRight,
                     QStringLiteral("1"));
    painter.drawText(QRectF(0, area.bottom() - 8, kMargin - 4, 16), Qt::AlignRight,
                     QString::number(static_cast<qulonglong>(deepest)));
    painter.drawText(QRectF(area.left(), area.bottom() + 2, 200, 16), Qt::AlignLeft,
                     LocalTimeText(UtcTime(std::chrono::seconds(first))));
    painter.drawText(QRectF(area.right() - 200, area.bottom() + 2, 200, 16), Qt::AlignRight,
                     LocalTimeText(UtcTime(std::chrono::seconds(last))));
    for (std::size_t k = 0; k < 2; ++k) {
        QPainterPath places;
        QPainterPath budget;
        bool placeOpen = false;
        bool budgetOpen = false;
        for (const PlaceAt& at : places_[k]) {
            if (at.place) {
                const QPointF point(x(at.fetched), y(*at.place));
                placeOpen ? places.lineTo(point) : places.moveTo(point);
                placeOpen = true;
                painter.setBrush(kColors[k]);
                painter.setPen(Qt::NoPen);
                // Dots are drawn at once and the lines after the loop. A place with gaps on both
                // sides shows by its dot alone, since a path of one point draws no line.
                painter.drawEllipse(point, 3, 3);
            } else {
                placeOpen = false;  // not on the list then: a gap
            }
            if (at.budget && *at.budget > 0) {
                const QPointF point(x(at.fetched), y(static_cast<std::size_t>(*at.budget)));
                // Unlike the places, an entry without a budget leaves no gap: the line runs
                // straight on to the next known budget.
                budgetOpen ? budget.lineTo(point) : budget.moveTo(point);
                budgetOpen = true;
            }
        }
        // The brush left from the dots would fill the area under the curve.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(kColors[k], 2));
        painter.drawPath(places);
        painter.setPen(QPen(kColors[k], 1, Qt::DashLine));
        painter.drawPath(budget);
    }
}

PlacePlotDialog::PlacePlotDialog(const QString& name, std::vector<PlaceAt> list1,
                                 std::vector<PlaceAt> list2, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("PlacePlotDialog"));
    setWindowTitle(tr("«%1» во времени").arg(name));
    plot_ = new PlacePlot(this);
    plot_->SetPlaces(std::move(list1), std::move(list2));
    // Close carries the reject role and so ends the dialog through rejected; the save button has
    // only the action role and leaves it open.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* save = buttons->addButton(tr("Сохранить PNG…"), QDialogButtonBox::ActionRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, [this] {
        const QString file = QFileDialog::getSaveFileName(this, tr("Сохранить PNG"), QString(),
                                                          QStringLiteral("PNG (*.png)"));
        // An empty name means the file dialog was cancelled, which passes without a message.
        if (!file.isEmpty() && !plot_->SavePng(file)) {
            QMessageBox::warning(this, windowTitle(), tr("Не удалось записать файл %1").arg(file));
        }
    });
    auto* layout = new QVBoxLayout(this);
    auto* legend = new QLabel(tr("<span style='color:#005ac8'>— список 1</span>&nbsp;&nbsp;"
                                 "<span style='color:#e67800'>— список 2</span>&nbsp;&nbsp;"
                                 "пунктир — черта бюджета"),
                              this);
    layout->addWidget(legend);
    // The stretch of 1 gives the plot all the extra height when the dialog grows.
    layout->addWidget(plot_, 1);
    layout->addWidget(buttons);
}

}  // namespace vr
