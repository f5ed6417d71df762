#include "app/Choosers.h"

#include <QString>

#include "site/ListPage.h"
#include "text/CharCase.h"

namespace vr {

namespace {

void SetNumber(QLabel* label, std::int32_t value) {
    label->setText(QString::number(value));
    // The accessible name is the label's own name; screen readers and tests read the value here.
    label->setAccessibleDescription(label->text());
    label->adjustSize();  // labels size themselves to their text
}

}  // namespace

int EntryIndex(const Selector& box) {
    const std::string text = box.Text1251();
    const std::vector<std::string>& titles = box.Titles();
    for (std::size_t i = 0; i < titles.size(); ++i) {
        if (EqualsIgnoreCase(titles[i], text)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void ShowPlaces(const TChooser& row, const TSourceSingle& entry) {
    SetNumber(row.TotalLabel, entry.Total);
    SetNumber(row.BudgetLabel, entry.Budget);
}

void ChooserChanged(int index1, const ChooserContext& context) {
    for (int result = 3; result <= 5; ++result) {
        context.memos[result].Clear();
    }
    const TChooser& row = context.choosers[index1];
    const int k = EntryIndex(*row.Box);
    if (k == -1) {
        return;
    }
    const TSourceSingle& entry = context.sources.at(static_cast<std::size_t>(k));
    LoadListFromUrl(context.memos[index1], entry.Url, context.fetch);
    ShowPlaces(row, entry);
}

void ChooserKeyPress(int index1, unsigned char code, const ChooserContext& context) {
    if (code != 13) {
        return;
    }
    const TChooser& row = context.choosers[index1];
    const int k = EntryIndex(*row.Box);
    if (k == -1) {
        // No title: the text is taken as the page address, as typed.
        LoadListFromUrl(context.memos[index1], row.Box->Text1251(), context.fetch);
        return;
    }
    const TSourceSingle& entry = context.sources.at(static_cast<std::size_t>(k));
    LoadListFromUrl(context.memos[index1], entry.Url, context.fetch);
    ShowPlaces(row, entry);
}

}  // namespace vr
