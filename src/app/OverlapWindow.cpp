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
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "session/OverlapCsv.h"
#include "text/Cp1251.h"
#include "text/FileIO.h"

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

// A table cell that sorts by its number.
QTableWidgetItem* NumberItem(double value, const QString& shown) {
    auto* item = new QTableWidgetItem;
    item->setData(Qt::DisplayRole, value);
    item->setData(Qt::ToolTipRole, shown);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

}  // namespace

// --- HeatMap ---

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

// --- OverlapWindow ---

OverlapWindow::OverlapWindow(ErrorReporter report, CommandGate& gate, QWidget* parent)
    : QWidget(parent, Qt::Window), report_(std::move(report)), gate_(gate) {
    setObjectName(QStringLiteral("OverlapWindow"));
    setWindowTitle(QStringLiteral("Все специальности"));
    ask_ = [this](const QString& caption, const QString& suggested, const QString& filter) {
        return QFileDialog::getSaveFileName(this, caption, suggested, filter);
    };
    BuildControls();
    Map1 = new HeatMap;
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(Map1);
    scroll->setWidgetResizable(false);
    BuildTable();
    LayOut(scroll);
    resize(1200, 760);
    ConnectControls();
}

void OverlapWindow::BuildControls() {
    Notice = new QLabel(this);
    Notice->setObjectName(QStringLiteral("Notice"));
    Notice->setWordWrap(true);
    Notice->setTextFormat(Qt::PlainText);
    QPalette palette = Notice->palette();
    palette.setColor(QPalette::WindowText, QColor(170, 0, 0));
    Notice->setPalette(palette);
    Notice->hide();

    SpecialtyBox = new QComboBox(this);
    SpecialtyBox->setObjectName(QStringLiteral("SpecialtyBox"));
    SortBox = new QCheckBox(QStringLiteral("Упорядочить по ней"), this);
    SortBox->setObjectName(QStringLiteral("SortBox"));
    const auto button = [this](const char* name, const QString& caption) {
        auto* made = new QPushButton(caption, this);
        made->setObjectName(QString::fromLatin1(name));
        return made;
    };
    RefreshButton = button("RefreshButton", QStringLiteral("Загрузить заново"));
    MatrixCsvButton = button("MatrixCsvButton", QStringLiteral("Матрица в CSV…"));
    TableCsvButton = button("TableCsvButton", QStringLiteral("Таблица в CSV…"));
    PngButton = button("PngButton", QStringLiteral("Карта в PNG…"));
}

void OverlapWindow::BuildTable() {
    Table = new QTableWidget(this);
    Table->setObjectName(QStringLiteral("Table"));
    Table->setColumnCount(kColumnCount);
    QStringList headers(kColumnCount);
    headers[kTitleColumn] = QStringLiteral("Специальность");
    headers[kTotalColumn] = QStringLiteral("Всего мест");
    headers[kBudgetColumn] = QStringLiteral("Бюджет");
    headers[kSizeColumn] = QStringLiteral("Заявлений");
    headers[kSharedColumn] = QStringLiteral("Общих");
    headers[kShareColumn] = QStringLiteral("Доля, %");
    headers[kSharedInBudgetColumn] = QStringLiteral("Общих в бюджете");
    Table->setHorizontalHeaderLabels(headers);
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->verticalHeader()->hide();
    Table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Table->horizontalHeader()->setSectionResizeMode(kTitleColumn, QHeaderView::Stretch);
    Table->setMinimumWidth(560);
    // The most shared first, until the user sorts by another column.
    Table->horizontalHeader()->setSortIndicator(kSharedColumn, Qt::DescendingOrder);
}

void OverlapWindow::LayOut(QWidget* map) {
    auto* controls = new QHBoxLayout;
    controls->addWidget(new QLabel(QStringLiteral("Специальность:"), this));
    controls->addWidget(SpecialtyBox, 1);
    controls->addWidget(SortBox);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {RefreshButton, MatrixCsvButton, TableCsvButton, PngButton})
        buttons->addWidget(button);
    buttons->addStretch(1);
    auto* panes = new QHBoxLayout;
    panes->addWidget(map, 3);
    panes->addWidget(Table, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Notice);
    layout->addLayout(controls);
    layout->addLayout(panes, 1);
    layout->addLayout(buttons);
}

void OverlapWindow::ConnectControls() {
    // A box changed while the gate is shut shows again what the window shows.
    connect(SpecialtyBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0 &&
            !gate_.Pass([this, index] { SelectSpecialty(static_cast<std::size_t>(index)); })) {
            const QSignalBlocker block(SpecialtyBox);
            SpecialtyBox->setCurrentIndex(static_cast<int>(selected_));
        }
    });
    connect(SortBox, &QCheckBox::toggled, this, [this](bool checked) {
        if (!gate_.Pass([this] { Reorder(); })) {
            const QSignalBlocker block(SortBox);
            SortBox->setChecked(!checked);
        }
    });
    connect(Map1, &HeatMap::cellClicked, this,
            [this](std::size_t i, std::size_t) { gate_.Pass([this, i] { SelectSpecialty(i); }); });
    // The pair is matched by the main window, which passes the gate itself.
    connect(Map1, &HeatMap::cellDoubleClicked, this, [this](std::size_t i, std::size_t j) {
        emit pairChosen(map_.entries[i], map_.entries[j]);
    });
    connect(Table, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        const QTableWidgetItem* item = Table->item(row, kTitleColumn);
        if (item == nullptr)
            return;
        const auto other = item->data(Qt::UserRole).value<qulonglong>();
        emit pairChosen(map_.entries[selected_], map_.entries[other]);
    });
    connect(RefreshButton, &QPushButton::clicked, this, &OverlapWindow::refreshRequested);
    connect(MatrixCsvButton, &QPushButton::clicked, this,
            [this] { gate_.Pass([this] { ExportMatrix(); }); });
    connect(TableCsvButton, &QPushButton::clicked, this,
            [this] { gate_.Pass([this] { ExportTable(); }); });
    connect(PngButton, &QPushButton::clicked, this,
            [this] { gate_.Pass([this] { ExportPng(); }); });
}

void OverlapWindow::ShowMap(OverlapMap map) {
    map_ = std::move(map);
    selected_ = 0;
    {
        const QSignalBlocker block(SpecialtyBox);
        SpecialtyBox->clear();
        for (std::size_t i = 0; i < map_.titles.size(); ++i)
            SpecialtyBox->addItem(
                QStringLiteral("%1. %2").arg(map_.entries[i] + 1).arg(FromCp1251(map_.titles[i])));
        SpecialtyBox->setCurrentIndex(map_.titles.empty() ? -1 : 0);
    }
    const bool any = !map_.titles.empty();
    for (QWidget* widget :
         {static_cast<QWidget*>(MatrixCsvButton), static_cast<QWidget*>(TableCsvButton),
          static_cast<QWidget*>(PngButton), static_cast<QWidget*>(SortBox)})
        widget->setEnabled(any);
    ShowNotice();
    Reorder();
    FillTable();
}

void OverlapWindow::SelectSpecialty(std::size_t index) {
    if (index >= map_.titles.size())
        return;
    selected_ = index;
    if (SpecialtyBox->currentIndex() != static_cast<int>(index)) {
        const QSignalBlocker block(SpecialtyBox);
        SpecialtyBox->setCurrentIndex(static_cast<int>(index));
    }
    if (SortBox->isChecked())
        Reorder();
    FillTable();
}

void OverlapWindow::Reorder() {
    order_.resize(map_.titles.size());
    for (std::size_t i = 0; i < order_.size(); ++i)
        order_[i] = i;
    if (SortBox->isChecked() && selected_ < order_.size()) {
        // The selected specialty first, then the others by how much of its list they share.
        const CountMatrix& shared = map_.shared;
        const std::size_t s = selected_;
        std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
            if ((a == s) != (b == s))
                return a == s;
            return shared[s][a] > shared[s][b];
        });
    }
    Map1->SetMap(&map_, order_);
}

void OverlapWindow::FillTable() {
    Table->setSortingEnabled(false);
    Table->setRowCount(0);
    if (selected_ >= map_.titles.size())
        return;
    const std::vector<SpecialtyFigures> rows = SpecialtyTable(map_, selected_);
    Table->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const SpecialtyFigures& f = rows[r];
        const int row = static_cast<int>(r);
        auto* title = new QTableWidgetItem(FromCp1251(map_.titles[f.other]));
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
        Table->setItem(row, kShareColumn,
                       NumberItem(Percent(f.share).toDouble(), Percent(f.share)));
        Table->setItem(
            row, kSharedInBudgetColumn,
            NumberItem(static_cast<double>(f.sharedInBudget), QString::number(f.sharedInBudget)));
    }
    Table->setSortingEnabled(true);
}

void OverlapWindow::ShowNotice() {
    if (map_.Complete()) {
        Notice->hide();
        Notice->clear();
        setWindowTitle(QStringLiteral("Все специальности"));
        return;
    }
    QString text = QStringLiteral("Карта неполная.");
    if (map_.cancelled)
        text +=
            QStringLiteral(" Загрузка отменена, не загружено списков: %1.").arg(map_.notFetched);
    if (!map_.failed.empty()) {
        text += QStringLiteral(" Не удалось загрузить:");
        for (const ListFailure& failure : map_.failed)
            text += QStringLiteral("\n%1 — %2")
                        .arg(FromCp1251(failure.title), QString::fromStdString(failure.message));
    }
    Notice->setText(text);
    Notice->show();
    setWindowTitle(QStringLiteral("Все специальности (неполная карта)"));
}

void OverlapWindow::Export(const QString& caption, const QString& suggested, const QString& filter,
                           const std::function<std::string()>& bytes) {
    const QString name = ask_(caption, suggested, filter);
    if (name.isEmpty())
        return;
    Guarded(report_, [&] {
        WriteWholeFileAtomic(std::filesystem::path(QFile::encodeName(name).toStdString()), bytes());
    });
}

void OverlapWindow::ExportMatrix() {
    Export(QStringLiteral("Матрица в CSV"), QStringLiteral("матрица.csv"),
           QStringLiteral("CSV (*.csv)"), [this] { return MatrixCsv(map_); });
}

void OverlapWindow::ExportTable() {
    Export(QStringLiteral("Таблица в CSV"), QStringLiteral("таблица.csv"),
           QStringLiteral("CSV (*.csv)"), [this] { return PairsCsv(map_, selected_); });
}

void OverlapWindow::ExportPng() {
    Export(QStringLiteral("Карта в PNG"), QStringLiteral("карта.png"),
           QStringLiteral("PNG (*.png)"), [this] {
               QImage image(Map1->size(), QImage::Format_RGB32);
               image.fill(Qt::white);
               Map1->render(&image);
               QByteArray png;
               QBuffer buffer(&png);
               buffer.open(QIODevice::WriteOnly);
               if (!image.save(&buffer, "PNG"))
                   throw std::runtime_error("The map could not be made into a PNG image");
               return png.toStdString();
           });
}

}  // namespace vr
