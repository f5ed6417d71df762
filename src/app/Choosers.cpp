#include "app/Choosers.h"

#include <QCoreApplication>
#include <QString>

namespace vr {

QString TotalCaption() {
    return QCoreApplication::translate("vr::Choosers", "Всего мест:");
}

QString BudgetCaption() {
    return QCoreApplication::translate("vr::Choosers", "Бюджет:");
}

void ShowPlaceValue(QLabel* label, const QString& caption, const QString& value) {
    label->setText(value);
    // Read out with its caption, which stands apart on the screen.
    label->setAccessibleName(value.isEmpty() ? caption : caption + QLatin1Char(' ') + value);
    label->adjustSize();  // labels size themselves to their text
}

void ShowPlaces(const TChooser& row, const Places& places) {
    ShowPlaceValue(row.TotalLabel, TotalCaption(), QString::number(places.total));
    ShowPlaceValue(row.BudgetLabel, BudgetCaption(), QString::number(places.budget));
}

}  // namespace vr
