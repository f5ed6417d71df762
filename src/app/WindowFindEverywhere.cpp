// The find bar's "Во всех специальностях": every list fetched as "Все специальности…" fetches
// them (its cache, its progress window), the name found in all of them in a window of its
// own, and a row of that window matched in the main window with the find bar kept on the name.

#include "app/MainWindow.h"

namespace vr {

void TForm1::FindEverywhereClick() {
    gate_.Pass([this] {
        Guarded(report_, [this] {
            const QString name = ui_.FindMeBar->Field()->text();
            AllListsOutcome outcome;
            if (!WithListProgress([&](const ListProgress& progress) {
                    outcome = session_.AllLists(progress);
                    return outcome.cancelled;
                })) {
                return;
            }
            if (ui_.Everywhere == nullptr) {
                ui_.Everywhere = new FindEverywhereWindow(report_, gate_, this);
                connect(ui_.Everywhere, &FindEverywhereWindow::pairChosen, this,
                        [this](std::size_t entry1, std::size_t entry2) {
                            MatchEntries(entry1, entry2);
                            ui_.FindMeBar->ShowName(ui_.Everywhere->Name());
                        });
            }
            ui_.Everywhere->ShowName(name, std::move(outcome), session_.Sources());
            ui_.Everywhere->show();
            ui_.Everywhere->raise();
        });
    });
}

}  // namespace vr
