/*
 * Looks one name up in the loaded lists and shows the lines found as a summary text and a sortable
 * table, from which a row can be chosen or a CSV saved. ShowName is the way in: it builds an index
 * over the lists, keeps the outcome they belong to, writes the summary and has the table filled
 * from result_. The table may be sorted in any order, so each row carries its catalogue entry in a
 * cell, and ChooseRow finds the list by that entry, not by the row's number. The export reads
 * result_ and does not depend on how the table is sorted.
 */
#include "app/FindEverywhereWindow.h"

#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "app/RowTable.h"
#include "text/Cp1251.h"
#include "text/FileIO.h"
#include "text/TypedText.h"

namespace vr {

namespace {

QString FromCp1251(std::string_view text) {
    return QString::fromStdU16String(Cp1251ToUtf16(text));
}

QTableWidgetItem* TextItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// One past Qt::UserRole, because the index cell holds both: its catalogue entry under Qt::UserRole
// and its sort key here.
constexpr int kSortRole = Qt::UserRole + 1;

// A cell that sorts by a number of its own, whatever it says ("неизвестно" too).
class SortedItem : public QTableWidgetItem {
  public:
    // The table calls this when it sorts. Compared as shown text, "10" would stand before "9"; by
    // key 9 comes first. A cell without a key counts as 0.
    bool operator<(const QTableWidgetItem& other) const override {
        return data(kSortRole).toLongLong() < other.data(kSortRole).toLongLong();
    }
};

// `key` decides the order and `shown` is only what the cell says. Callers pass -1 for an unknown
// value, which puts it below 0 and every positive number.
QTableWidgetItem* NumberItem(qlonglong key, const QString& shown) {
    auto* item = new SortedItem;
    item->setData(Qt::DisplayRole, shown);
    item->setData(kSortRole, key);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

QTableWidgetItem* NumberItem(qlonglong value) {
    return NumberItem(value, QString::number(value));
}

}  // namespace

// `gate` is kept by reference and must outlive the window. Until SetFileAsker replaces it, ask_
// opens the save dialog, which gives an empty name when the user cancels.
FindEverywhereWindow::FindEverywhereWindow(ErrorReporter report, CommandGate& gate, QWidget* parent)
    : QWidget(parent, Qt::Window), report_(std::move(report)), gate_(gate) {
    setObjectName(QStringLiteral("FindEverywhereWindow"));
    setWindowTitle(tr("Во всех специальностях"));
    ask_ = [this](const QString& caption, const QString& suggested, const QString& filter) {
        return QFileDialog::getSaveFileName(this, caption, suggested, filter);
    };

    Summary = new QLabel(this);
    Summary->setObjectName(QStringLiteral("Summary"));
    Summary->setAccessibleName(tr("Итог поиска"));
    Summary->setWordWrap(true);
    // Names and error messages are shown as they are, not read as markup, and the line breaks
    // ShowName puts between failures stay line breaks.
    Summary->setTextFormat(Qt::PlainText);
    Summary->setTextInteractionFlags(Qt::TextSelectableByMouse);

    Table = new QTableWidget(this);
    Table->setObjectName(QStringLiteral("Table"));
    Table->setAccessibleName(tr("Места во всех специальностях"));
    Table->setAccessibleDescription(
        tr("Двойной щелчок или Enter — сопоставить эту специальность с той, у которой с ней "
           "больше всего общих строк"));
    QStringList headers(kColumnCount);
    headers[kIndexColumn] = tr("Индекс");
    headers[kTitleColumn] = tr("Специальность");
    headers[kPlaceColumn] = tr("Место");
    headers[kLinesColumn] = tr("Строк");
    headers[kTotalColumn] = tr("Всего мест");
    headers[kBudgetColumn] = tr("Бюджет");
    headers[kWithinColumn] = tr("В бюджете");
    headers[kAboveColumn] = tr("Выше и в других списках");
    headers[kIfTheyLeaveColumn] = tr("Место, если они уйдут");
    headers[kNamesakesColumn] = tr("Тёзки (места)");
    SetUpRowTable(*Table, headers, kTitleColumn);
    Table->setSortingEnabled(true);
    // Only the starting order. A column the user picks later stays in the header, and FillTable
    // sorts the next name's rows by it.
    Table->horizontalHeader()->setSortIndicator(kIndexColumn, Qt::AscendingOrder);
    ChooseRowOnEnter(*Table, [this](int row) { ChooseRow(row); });

    CsvButton = new QPushButton(tr("Сохранить CSV…"), this);
    CsvButton->setObjectName(QStringLiteral("CsvButton"));
    CsvButton->setAccessibleName(tr("Сохранить таблицу в CSV"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CsvButton);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Summary);
    layout->addWidget(Table, 1);
    layout->addLayout(buttons);
    resize(1100, 480);

    connect(Table, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { ChooseRow(row); });
    connect(CsvButton, &QPushButton::clicked, this,
            [this] { gate_.Pass([this] { ExportCsv(); }); });
}

void FindEverywhereWindow::ShowName(const QString& name, AllListsOutcome outcome,
                                    const TSource& sources) {
    name_ = name;
    // The new index first: the old one points into the lists it replaces.
    auto index =
        std::make_unique<EverywhereIndex>(ListsToSearch(sources, outcome), FailedTitles(outcome));
    // The search takes the name in Windows-1251, the encoding of the lists, while name_ keeps it
    // as typed for the texts on screen.
    result_ = index->Find(NameToCp1251(name.toStdString()));
    // The old index goes here, while outcome_ still holds the lists it points into. The new one
    // points into the lists of `outcome`, so moving that on the next line must leave them at their
    // addresses.
    index_ = std::move(index);
    outcome_ = std::move(outcome);
    setWindowTitle(tr("«%1» во всех специальностях").arg(name));

    // Counts the lists, not the lines: a name may stand on one list several times. Each entry is
    // compared with the last one kept, so the lines of one list must be next to each other.
    // Entries 3, 3, 7 give two lists for three lines.
    std::vector<std::size_t> lists;
    for (const SpecialtyStanding& s : result_.specialties) {
        if (lists.empty() || lists.back() != s.index) {
            lists.push_back(s.index);
        }
    }
    QString summary = result_.specialties.empty()
                          ? tr("«%1» нет ни в одном из %2 загруженных списков.")
                                .arg(name)
                                .arg(outcome_.lists.size())
                          : tr("«%1»: строк — %2, в %3 из %4 загруженных списков.")
                                .arg(name)
                                .arg(result_.matches)
                                .arg(lists.size())
                                .arg(outcome_.lists.size());
    if (outcome_.cancelled) {
        summary += QLatin1Char(' ') +
                   tr("Загрузка отменена, не загружено списков: %1.").arg(outcome_.notFetched);
    }
    if (!outcome_.failed.empty()) {
        summary += QLatin1Char(' ') + tr("Не удалось загрузить:");
        for (const ListFailure& failure : outcome_.failed) {
            // The two parts differ in encoding: the title is Windows-1251, the message UTF-8.
            summary += QStringLiteral("\n%1 — %2")
                           .arg(FromCp1251(failure.title), QString::fromStdString(failure.message));
        }
    }
    Summary->setText(summary);
    Summary->setAccessibleDescription(summary);
    CsvButton->setEnabled(!result_.specialties.empty());
    FillTable();
}

void FindEverywhereWindow::FillTable() {
    // With sorting on, setting a cell in the sorted column would move its row at once, and the
    // remaining cells meant for `row` would land in another line.
    Table->setSortingEnabled(false);
    // Going through zero rows deletes the old cells, so nothing of the last name is left over.
    Table->setRowCount(0);
    Table->setRowCount(static_cast<int>(result_.specialties.size()));
    for (std::size_t r = 0; r < result_.specialties.size(); ++r) {
        const SpecialtyStanding& s = result_.specialties[r];
        const int row = static_cast<int>(r);
        QTableWidgetItem* index = NumberItem(static_cast<qlonglong>(s.index));
        // Kept apart from the shown number because the row moves when the table is sorted;
        // ChooseRow reads it back from here.
        index->setData(Qt::UserRole, static_cast<qulonglong>(s.index));
        Table->setItem(row, kIndexColumn, index);
        Table->setItem(row, kTitleColumn, TextItem(FromCp1251(s.title)));
        Table->setItem(row, kPlaceColumn, NumberItem(static_cast<qlonglong>(s.place)));
        Table->setItem(row, kLinesColumn, NumberItem(static_cast<qlonglong>(s.lines)));
        Table->setItem(row, kTotalColumn, NumberItem(s.total));
        Table->setItem(row, kBudgetColumn,
                       s.budget ? NumberItem(*s.budget) : NumberItem(-1, tr("неизвестно")));
        // The keys order the answers: ascending, the unknown (-1) come first, then "нет" (0), then
        // "да" (1).
        Table->setItem(row, kWithinColumn,
                       !s.withinBudget   ? NumberItem(-1, tr("неизвестно"))
                       : *s.withinBudget ? NumberItem(1, tr("да"))
                                         : NumberItem(0, tr("нет")));
        Table->setItem(row, kAboveColumn, NumberItem(static_cast<qlonglong>(s.aboveElsewhere)));
        Table->setItem(row, kIfTheyLeaveColumn,
                       NumberItem(static_cast<qlonglong>(s.placeIfTheyLeave)));
        QStringList places;
        for (const std::size_t place : s.namesakes) {
            places << QString::number(place);
        }
        // Several places in one cell, such as "5, 12". This column sorts as text, so "12" stands
        // before "5".
        Table->setItem(row, kNamesakesColumn, TextItem(places.join(QStringLiteral(", "))));
    }
    // Sorts at once by the column marked in the header, so the row made current below is the first
    // one as shown, not the first of result_.
    Table->setSortingEnabled(true);
    if (Table->rowCount() > 0) {
        Table->setCurrentCell(0, kTitleColumn);
    }
}

// `row` is a row as now shown. A row outside the table has no item, and before the first ShowName
// there is no index; both do nothing.
void FindEverywhereWindow::ChooseRow(int row) {
    const QTableWidgetItem* item = Table->item(row, kIndexColumn);
    if (item == nullptr || !index_) {
        return;
    }
    const auto entry = static_cast<std::size_t>(item->data(Qt::UserRole).value<qulonglong>());
    const std::vector<ListToSearch>& lists = index_->Lists();
    std::vector<const ListPane*> panes;
    std::optional<std::size_t> selected;
    // `panes` runs parallel to `lists`, so `selected` and the answer of BestOtherList are
    // positions in them, not catalogue entries. With entries 0, 4 and 9 loaded and the row of
    // entry 4 chosen, `selected` is 1; an answer of 2 makes the signal carry 4 and 9.
    for (std::size_t k = 0; k < lists.size(); ++k) {
        panes.push_back(lists[k].list);
        if (lists[k].index == entry) {
            selected = k;
        }
    }
    if (!selected) {
        return;
    }
    // With no other list loaded the specialty is matched with itself.
    const std::optional<std::size_t> other = BestOtherList(panes, *selected);
    emit pairChosen(entry, other ? lists[*other].index : entry);
}

void FindEverywhereWindow::ExportCsv() {
    const QString file =
        ask_(tr("Сохранить CSV"), tr("во всех специальностях.csv"), QStringLiteral("CSV (*.csv)"));
    if (file.isEmpty()) {
        return;
    }
    // A failure to make or write the file goes to report_ instead of leaving the slot.
    Guarded(report_, [&] {
        WriteWholeFileAtomic(std::filesystem::path(QFile::encodeName(file).toStdString()),
                             EverywhereCsv(result_));
    });
}

}  // namespace vr
