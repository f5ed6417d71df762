#include "app/Choosers.h"

#include <QString>

namespace vr {

namespace {

void SetNumber(QLabel* label, std::int32_t value) {
    label->setText(QString::number(value));
    // The accessible name is the label's own name; screen readers and tests read the value here.
    label->setAccessibleDescription(label->text());
    label->adjustSize();  // labels size themselves to their text
}

}  // namespace

void ShowPlaces(const TChooser& row, const Places& places) {
    SetNumber(row.TotalLabel, places.total);
    SetNumber(row.BudgetLabel, places.budget);
}

}  // namespace vr
