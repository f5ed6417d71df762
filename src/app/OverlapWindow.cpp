/*
 * Presents one overlap map in three linked views: a specialty box, a heat map and a table of the
 * pairs of the selected specialty. ShowMap takes in new data and refills them all; SelectSpecialty
 * then moves the selection, whichever view it came from. The views speak in map indexes, and only
 * the pairChosen signal turns them into catalogue entries. The heat map is handed a pointer to the
 * window's own map, so the map has to stay in place as long as the view does. Controls that change
 * or export something go through the command gate, and programmatic changes to the boxes block
 * their signals so that they don't come back as user choices.
 */
#include "app/OverlapWindow.h"

#include <QBuffer>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <functional>

#include "app/RowTable.h"
#include "app/StatusTexts.h"
#include "app/WindowFit.h"
#include "session/OverlapCsv.h"
#include "text/Cp1251.h"
#include "text/FileIO.h"

namespace vr {

namespace {

// Calls `resized` after the watched widget has changed its size.
class ResizeFilter : public QObject {
  public:
    ResizeFilter(std::function<void()> resized, QObject* parent)
        : QObject(parent), resized_(std::move(resized)) {}

  protected:
    // Only listens: the event is passed on to the base class, so the watched widget still handles
    // its own resize.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Resize) {
            resized_();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    std::function<void()> resized_;
};

// What a desktop's title bar and borders add to a window, about.
constexpr QSize kFrameAllowance(16, 40);

QString FromCp1251(std::string_view text) {
    return QString::fromStdU16String(Cp1251ToUtf16(text));
}

QString Percent(double share) {
    return QString::number(share * 100, 'f', 1);
}

// A table cell that sorts by its number.
QTableWidgetItem* NumberItem(double value, const QString& shown) {
    auto* item = new QTableWidgetItem;
    // Stored as a number, not as text, because the table compares the display values when it
    // sorts: 9 comes before 10, while as strings "10" would come before "9".
    item->setData(Qt::DisplayRole, value);
    // The tooltip has the figure exactly as the caller formatted it, whatever form the view gives
    // the number in the cell.
    item->setData(Qt::ToolTipRole, shown);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

}  // namespace

// --- OverlapWindow ---

OverlapWindow::OverlapWindow(ErrorReporter report, CommandGate& gate, QWidget* parent)
    : QWidget(parent, Qt::Window), report_(std::move(report)), gate_(gate) {
    setObjectName(QStringLiteral("OverlapWindow"));
    setWindowTitle(tr("Все специальности"));
    // The default way to ask for a file; SetFileAsker replaces it, so an export can run without a
    // dialog.
    ask_ = [this](const QString& caption, const QString& suggested, const QString& filter) {
        return QFileDialog::getSaveFileName(this, caption, suggested, filter);
    };
    // The order matters from here on: LayOut needs the controls and the table to exist,
    // PlaceOnScreen reads the minimum size the layout gives, and ConnectControls comes last so
    // that nothing set during the building reaches a handler.
    BuildControls();
    MapView = new HeatMap;
    auto* scroll = new QScrollArea(this);
    // MapView is made without a parent; the scroll area takes ownership of it here.
    scroll->setWidget(MapView);
    // The map keeps the size it sets for itself and is scrolled, instead of being squeezed into
    // the pane.
    scroll->setWidgetResizable(false);
    scroll->setAccessibleName(tr("Карта пересечений"));
    BuildTable();
    LayOut(scroll);
    PlaceOnScreen();
    ConnectControls();
}

void OverlapWindow::PlaceOnScreen() {
    // 1200×760 where there is room; on a smaller screen the free area less the frame the
    // desktop adds, centred on it, so that the export buttons stay on screen.
    const QList<QRect> areas = FreeScreenAreas();
    if (areas.isEmpty()) {
        resize(1200, 760);
        return;
    }
    // The screen is chosen by the top-level window of the parent, so this window opens beside it;
    // without a parent the first screen is used.
    const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    const QRect area =
        OntoScreens(owner != nullptr ? owner->frameGeometry() : areas.front(), areas);
    // The area that contains the centre of the rectangle wins; the first one stands if none does.
    QRect free = areas.front();
    for (const QRect& candidate : areas) {
        if (candidate.contains(area.center())) {
            free = candidate;
        }
    }
    // The frame's allowance is taken off the free area before the comparison. With 1024×728 free,
    // the width is min(1200, 1008) = 1008 and the height min(760, 688) = 688.
    const QSize size(std::min(1200, free.width() - kFrameAllowance.width()),
                     std::min(760, free.height() - kFrameAllowance.height()));
    // Never smaller than the layout can take, even if the screen offers less.
    resize(size.expandedTo(minimumSizeHint()));
    // move() places the corner of the frame, not of the contents, so the allowance is added back
    // before centring. In a free area of 1920×1040 at the origin, 1200×760 becomes 1216×800 and
    // its corner lands at (352, 120).
    move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size + kFrameAllowance, free)
             .topLeft());
}

void OverlapWindow::BuildControls() {
    Notice = new QLabel(this);
    Notice->setObjectName(QStringLiteral("Notice"));
    Notice->setWordWrap(true);
    // Titles and failure messages go into this label, so markup in them must appear as typed and
    // the line breaks must hold.
    Notice->setTextFormat(Qt::PlainText);
    QPalette palette = Notice->palette();
    // A warning red that stays readable on a light and on a dark window.
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Window).lightness() >= 128
                                               ? QColor(170, 0, 0)
                                               : QColor(255, 120, 120));
    Notice->setPalette(palette);
    Notice->hide();

    SpecialtyBox = new QComboBox(this);
    SpecialtyBox->setObjectName(QStringLiteral("SpecialtyBox"));
    SpecialtyBox->setAccessibleName(tr("Специальность"));
    SortBox = new QCheckBox(tr("Упорядочить по ней"), this);
    SortBox->setObjectName(QStringLiteral("SortBox"));
    const auto button = [this](const char* name, const QString& caption) {
        auto* made = new QPushButton(caption, this);
        made->setObjectName(QString::fromLatin1(name));
        return made;
    };
    RefreshButton = button("RefreshButton", tr("Загрузить заново"));
    MatrixCsvButton = button("MatrixCsvButton", tr("Матрица в CSV…"));
    TableCsvButton = button("TableCsvButton", tr("Таблица в CSV…"));
    PngButton = button("PngButton", tr("Карта в PNG…"));
}

void OverlapWindow::BuildTable() {
    Table = new QTableWidget(this);
    Table->setObjectName(QStringLiteral("Table"));
    // Filled by column number instead of by position in a list, so reordering the Column enum
    // carries the headers along.
    QStringList headers(kColumnCount);
    headers[kTitleColumn] = tr("Специальность");
    headers[kTotalColumn] = tr("Всего мест");
    headers[kBudgetColumn] = tr("Бюджет");
    headers[kSizeColumn] = tr("Заявлений");
    headers[kSharedColumn] = tr("Общих");
    headers[kShareColumn] = tr("Доля, %");
    headers[kSharedInBudgetColumn] = tr("Общих в бюджете");
    SetUpRowTable(*Table, headers, kTitleColumn);
    Table->setMinimumWidth(560);
    Table->setAccessibleName(tr("Пересечения с выбранной специальностью"));
    // Tab leaves the table; the arrows move within it.
    Table->setTabKeyNavigation(false);
    ChooseRowOnEnter(*Table, [this](int row) { ChooseRow(row); });
    // The viewport's size, which the table sets after its own resize event.
    Table->viewport()->installEventFilter(new ResizeFilter([this] { FitTitleColumn(); }, Table));
    // Ctrl+Tab, which a table keeps to itself otherwise, leaves it too.
    for (const bool forward : {true, false}) {
        // Qt reports Tab with Shift held as Key_Backtab, so the backward shortcut names that key.
        auto* leave = new QShortcut(forward ? QKeySequence(Qt::CTRL | Qt::Key_Tab)
                                            : QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                                    Table);
        // Works only while the table itself has the focus; elsewhere in the window Ctrl+Tab keeps
        // its usual meaning.
        leave->setContext(Qt::WidgetShortcut);
        connect(leave, &QShortcut::activated, this, [this, forward] {
            // Walks the focus chain until it meets a widget that is visible, enabled and reachable
            // by Tab, so disabled export buttons are passed over. The chain is a ring: if nothing
            // qualifies, the walk comes back to the table and stops there instead of looping
            // forever.
            QWidget* next = Table;
            do {
                next = forward ? next->nextInFocusChain() : next->previousInFocusChain();
            } while (next != Table && !(next->isVisible() && next->isEnabled() &&
                                        (next->focusPolicy() & Qt::TabFocus) != 0));
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        });
    }
    // The most shared first, until the user sorts by another column.
    Table->horizontalHeader()->setSortIndicator(kSharedColumn, Qt::DescendingOrder);
}

void OverlapWindow::LayOut(QWidget* map) {
    auto* controls = new QHBoxLayout;
    auto* specialty = new QLabel(tr("Специальность:"), this);
    specialty->setObjectName(QStringLiteral("SpecialtyLabel"));
    specialty->setBuddy(SpecialtyBox);
    controls->addWidget(specialty);
    // The box takes the spare width of the row, which leaves long specialty titles the most room.
    controls->addWidget(SpecialtyBox, 1);
    controls->addWidget(SortBox);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {RefreshButton, MatrixCsvButton, TableCsvButton, PngButton})
        buttons->addWidget(button);
    buttons->addStretch(1);
    auto* panes = new QHBoxLayout;
    // Spare width is split 3 to 2 between the map and the table, though the table doesn't go below
    // the minimum width set in BuildTable.
    panes->addWidget(map, 3);
    panes->addWidget(Table, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Notice);
    layout->addLayout(controls);
    layout->addLayout(panes, 1);
    layout->addLayout(buttons);
}

// Serves both Enter and a double-click in the table. A negative row, or one without a title item,
// is ignored.
void OverlapWindow::ChooseRow(int row) {
    const QTableWidgetItem* item = row >= 0 ? Table->item(row, kTitleColumn) : nullptr;
    if (item == nullptr)
        return;
    // The row number says nothing about the specialty once the table is sorted, so the map index
    // is read from the title item, where FillTable put it.
    const auto other = item->data(Qt::UserRole).value<qulonglong>();
    // The selected specialty goes first and becomes list 1 of the match; the row's specialty
    // becomes list 2.
    emit pairChosen(map_.entries[selected_], map_.entries[other]);
}

void OverlapWindow::ConnectControls() {
    // A box changed while the gate is shut shows again what the window shows.
    connect(SpecialtyBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        // An index of -1 means that the box has no current item, so there is nothing to select.
        if (index >= 0 &&
            !gate_.Pass([this, index] { SelectSpecialty(static_cast<std::size_t>(index)); })) {
            // Without the blocker, putting the old item back would emit the signal again and run
            // this handler a second time.
            const QSignalBlocker block(SpecialtyBox);
            SpecialtyBox->setCurrentIndex(static_cast<int>(selected_));
        }
    });
    connect(SortBox, &QCheckBox::toggled, this, [this](bool checked) {
        // Reorder reads the box itself, which already has its new state when toggled arrives.
        if (!gate_.Pass([this] { Reorder(); })) {
            const QSignalBlocker block(SortBox);
            SortBox->setChecked(!checked);
        }
    });
    connect(MapView, &HeatMap::cellClicked, this,
            [this](std::size_t i, std::size_t) { gate_.Pass([this, i] { SelectSpecialty(i); }); });
    // The pair is matched by the main window, which passes the gate itself.
    connect(MapView, &HeatMap::cellDoubleClicked, this, [this](std::size_t i, std::size_t j) {
        // Here i and j are map indexes, whatever order the heat map draws its rows and columns in.
        emit pairChosen(map_.entries[i], map_.entries[j]);
    });
    connect(Table, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { ChooseRow(row); });
    connect(RefreshButton, &QPushButton::clicked, this, &OverlapWindow::refreshRequested);
    connect(MatrixCsvButton, &QPushButton::clicked, this,
            [this] { gate_.Pass([this] { ExportMatrix(); }); });
    connect(TableCsvButton, &QPushButton::clicked, this,
            [this] { gate_.Pass([this] { ExportTable(); }); });
    connect(PngButton, &QPushButton::clicked, this,
            [this] { gate_.Pass([this] { ExportPng(); }); });
}

// Everything derived from the old map is rebuilt here. The selection goes back to 0 first because
// Reorder and FillTable both read it, and an old index could lie outside a shorter map.
void OverlapWindow::ShowMap(OverlapMap map) {
    map_ = std::move(map);
    selected_ = 0;
    {
        // Clearing and filling the box changes its current index, since the first item added
        // becomes current. Unblocked, that would call SelectSpecialty before the other views are
        // rebuilt.
        const QSignalBlocker block(SpecialtyBox);
        SpecialtyBox->clear();
        // Catalogue entries count from 0 and are shown from 1: entry 4 appears as "5." before its
        // title. The item's position in the box is the map index, which need not equal the entry.
        for (std::size_t i = 0; i < map_.titles.size(); ++i)
            SpecialtyBox->addItem(
                QStringLiteral("%1. %2").arg(map_.entries[i] + 1).arg(FromCp1251(map_.titles[i])));
        SpecialtyBox->setCurrentIndex(map_.titles.empty() ? -1 : 0);
    }
    // An empty map leaves nothing to export or sort. Loading again stays possible.
    const bool any = !map_.titles.empty();
    for (QWidget* widget :
         {static_cast<QWidget*>(MatrixCsvButton), static_cast<QWidget*>(TableCsvButton),
          static_cast<QWidget*>(PngButton), static_cast<QWidget*>(SortBox)})
        widget->setEnabled(any);
    ShowNotice();
    Reorder();
    FillTable();
}

// The single place where the selection changes after ShowMap. An index past the end is ignored,
// which covers every index when the map is empty.
void OverlapWindow::SelectSpecialty(std::size_t index) {
    if (index >= map_.titles.size())
        return;
    selected_ = index;
    // A click on the heat map arrives while the box still shows the previous specialty; a choice
    // made in the box arrives with the two already equal.
    if (SpecialtyBox->currentIndex() != static_cast<int>(index)) {
        const QSignalBlocker block(SpecialtyBox);
        SpecialtyBox->setCurrentIndex(static_cast<int>(index));
    }
    // Without sorting, the order doesn't depend on the selection, so the heat map is left as it
    // is.
    if (SortBox->isChecked())
        Reorder();
    FillTable();
}

// Builds the order as a permutation of the map indexes: 0, 1, 2 and so on, then sorted if the box
// is ticked. The map's own data is not rearranged.
void OverlapWindow::Reorder() {
    order_.resize(map_.titles.size());
    for (std::size_t i = 0; i < order_.size(); ++i)
        order_[i] = i;
    if (SortBox->isChecked() && selected_ < order_.size()) {
        // The selected specialty first, then the others by how much of its list they share.
        const CountMatrix& shared = map_.shared;
        const std::size_t s = selected_;
        // Stable, so equal counts keep the map's order. With s = 2 and shared[2] = {5, 9, 40, 9}
        // the result is 2, 1, 3, 0: the selected one, the two nines in their original order, then
        // the five.
        std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
            // The selected specialty is put first by rule and not by its count; comparing it with
            // itself falls through and gives false, as a sort's ordering requires.
            if ((a == s) != (b == s))
                return a == s;
            return shared[s][a] > shared[s][b];
        });
    }
    // Passes the address of the member, so the order and the map given here must match in size;
    // ShowMap gets here after replacing the map.
    MapView->SetMap(&map_, order_);
}

void OverlapWindow::FillTable() {
    // With sorting on, setting an item in the sorted column can move its row at once, and the
    // following setItem calls with the same row number would land in another specialty's row.
    Table->setSortingEnabled(false);
    // Drops the old rows with their items, so an empty map leaves an empty table.
    Table->setRowCount(0);
    if (selected_ >= map_.titles.size())
        return;
    const std::vector<SpecialtyFigures> rows = SpecialtyTable(map_, selected_);
    Table->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const SpecialtyFigures& f = rows[r];
        const int row = static_cast<int>(r);
        auto* title = new QTableWidgetItem(FromCp1251(map_.titles[f.other]));
        // The map index travels with the item when rows are sorted; ChooseRow relies on it.
        title->setData(Qt::UserRole, static_cast<qulonglong>(f.other));
        title->setFlags(title->flags() & ~Qt::ItemIsEditable);
        Table->setItem(row, kTitleColumn, title);
        Table->setItem(row, kTotalColumn,
                       NumberItem(f.places.total, QString::number(f.places.total)));
        Table->setItem(row, kBudgetColumn,
                       NumberItem(f.places.budget, QString::number(f.places.budget)));
        Table->setItem(row, kSizeColumn,
                       NumberItem(static_cast<double>(f.size), QString::number(f.size)));
        Table->setItem(row, kSharedColumn,
                       NumberItem(static_cast<double>(f.shared), QString::number(f.shared)));
        // The cell sorts by the rounded figure that is shown: shares of 0.1234 and 0.1231 both
        // become 12.3 and count as equal.
        Table->setItem(row, kShareColumn,
                       NumberItem(Percent(f.share).toDouble(), Percent(f.share)));
        Table->setItem(
            row, kSharedInBudgetColumn,
            NumberItem(static_cast<double>(f.sharedInBudget), QString::number(f.sharedInBudget)));
    }
    // Turning sorting on sorts at once by the header's current indicator, so the column the user
    // chose survives a change of specialty.
    Table->setSortingEnabled(true);
    FitTitleColumn();
}

void OverlapWindow::FitTitleColumn() {
    // The titles take the room the figures leave; with less room than they need (a small
    // screen, longer headers in another language) they keep their width and the table scrolls
    // sideways rather than cutting every title down to "…".
    QHeaderView* header = Table->horizontalHeader();
    // The width taken by every column except the titles.
    int figures = 0;
    for (int column = 0; column < Table->columnCount(); ++column) {
        if (column != kTitleColumn) {
            figures += header->sectionSize(column);
        }
    }
    const QAbstractItemView* view = Table;  // where the column's size hint is public
    // The wider of the longest title and the header's own text, so that neither is cut.
    const int wanted =
        std::max(view->sizeHintForColumn(kTitleColumn), header->sectionSizeHint(kTitleColumn));
    // With a viewport of 560, figures of 400 and titles wanting 180, only 160 is left, so the
    // column keeps its 180 and the table scrolls. At 600 there would be 200 left and the column
    // would stretch.
    const bool room = Table->viewport()->width() - figures >= wanted;
    header->setSectionResizeMode(kTitleColumn,
                                 room ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
}

void OverlapWindow::changeEvent(QEvent* event) {
    // Change events can arrive while the constructor is still running. The table is made after the
    // other controls and the map, so once it exists the widgets used below do too.
    if (event->type() == QEvent::LanguageChange && Table != nullptr) {
        SortBox->setText(tr("Упорядочить по ней"));
        RefreshButton->setText(tr("Загрузить заново"));
        MatrixCsvButton->setText(tr("Матрица в CSV…"));
        TableCsvButton->setText(tr("Таблица в CSV…"));
        PngButton->setText(tr("Карта в PNG…"));
        const std::pair<int, QString> headers[] = {
            {kTitleColumn, tr("Специальность")},
            {kTotalColumn, tr("Всего мест")},
            {kBudgetColumn, tr("Бюджет")},
            {kSizeColumn, tr("Заявлений")},
            {kSharedColumn, tr("Общих")},
            {kShareColumn, tr("Доля, %")},
            {kSharedInBudgetColumn, tr("Общих в бюджете")},
        };
        for (const auto& [column, text] : headers) {
            Table->horizontalHeaderItem(column)->setText(text);
        }
        // Headers in another language have other widths, which may change whether the titles fit.
        FitTitleColumn();
        SpecialtyBox->setAccessibleName(tr("Специальность"));
        Table->setAccessibleName(tr("Пересечения с выбранной специальностью"));
        // Translated in the context of HeatMap, unlike the scroll area's name below, which uses
        // this window's context.
        MapView->setAccessibleName(HeatMap::tr("Карта пересечений"));
        // A scroll area puts its widget inside a viewport, so the area is the grandparent of the
        // map.
        if (auto* scroll = qobject_cast<QScrollArea*>(MapView->parentWidget()->parentWidget())) {
            scroll->setAccessibleName(tr("Карта пересечений"));
        }
        // The label isn't kept as a member; it is found by the object name that LayOut gives it,
        // and the two names must agree.
        if (auto* specialty = findChild<QLabel*>(QStringLiteral("SpecialtyLabel"))) {
            specialty->setText(tr("Специальность:"));
        }
        // Rebuilds the notice and the window title from the map, so the current state is
        // translated as well, not only fixed captions.
        ShowNotice();
    }
    QWidget::changeEvent(event);
}

// Keeps the notice and the window title in step: a complete map hides the one and resets the
// other, so no warning is left over from an earlier map.
void OverlapWindow::ShowNotice() {
    if (map_.Complete()) {
        Notice->hide();
        Notice->clear();
        setWindowTitle(tr("Все специальности"));
        return;
    }
    QString text = tr("Карта неполная.");
    if (map_.cancelled)
        text += tr(" Загрузка отменена, не загружено списков: %1.").arg(map_.notFetched);
    // Cancelling and failing are reported independently, so a map can carry both messages.
    if (!map_.failed.empty()) {
        text += tr(" Не удалось загрузить:");
        // Both values go into one arg() call, which fills the places in a single pass; chained
        // calls would treat a "%2" inside a title as a place to fill.
        for (const ListFailure& failure : map_.failed)
            text += QStringLiteral("\n%1 — %2")
                        .arg(FromCp1251(failure.title),
                             StatusTexts::Failure(QString::fromStdString(failure.message)));
    }
    Notice->setText(text);
    Notice->show();
    setWindowTitle(tr("Все специальности (неполная карта)"));
}

void OverlapWindow::Export(const QString& caption, const QString& suggested, const QString& filter,
                           const std::function<std::string()>& bytes) {
    // An empty name means that no file was chosen, and the export ends before any content is
    // built.
    const QString name = ask_(caption, suggested, filter);
    if (name.isEmpty())
        return;
    // The content is built inside the guarded call, so an exception from building it is handled
    // like one from writing. It is also complete before the write begins, so a failure there
    // leaves an existing file untouched.
    Guarded(report_, [&] {
        WriteWholeFileAtomic(std::filesystem::path(QFile::encodeName(name).toStdString()), bytes());
    });
}

// The gate is passed in the button's handler, not here, so calling this slot directly bypasses it.
// Only the map is handed over; the order shown in the heat map isn't.
void OverlapWindow::ExportMatrix() {
    Export(tr("Матрица в CSV"), QStringLiteral("матрица.csv"), QStringLiteral("CSV (*.csv)"),
           [this] { return MatrixCsv(map_); });
}

// Exports the pairs of the selected specialty from the map, not from the table widget, so the
// column the user sorts by has no influence.
void OverlapWindow::ExportTable() {
    Export(tr("Таблица в CSV"), QStringLiteral("таблица.csv"), QStringLiteral("CSV (*.csv)"),
           [this] { return PairsCsv(map_, selected_); });
}

// The picture comes from the heat map widget, so it depends on the map and order last given to
// SetMap.
void OverlapWindow::ExportPng() {
    Export(tr("Карта в PNG"), QStringLiteral("карта.png"), QStringLiteral("PNG (*.png)"),
           [this] { return MapView->Png(); });
}

}  // namespace vr
