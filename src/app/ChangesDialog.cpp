/*
 * Builds and fills a window that compares two recorded versions of one list. The constructor makes
 * the widgets, shows the comparison the history picks by itself, and connects the boxes last;
 * after that a choice in either box goes through CompareChosen to Show, which rewrites the
 * window's texts and groups and then tells the callback. Both boxes are filled from snapshots_ in
 * the same order, so a box index is also an index into that vector. The vector is read once, at
 * construction, and filling_ keeps Show's own changes to the boxes from starting another
 * comparison.
 */
#include "app/ChangesDialog.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <exception>
#include <utility>

#include "app/StatusTexts.h"
#include "session/RussianPlural.h"
#include "text/Cp1251.h"

namespace vr {

namespace {

QString FromCp1251(std::string_view text) {
    return QString::fromStdU16String(Cp1251ToUtf16(text));
}

QString Count(const QString& what, std::size_t n) {
    return what + QStringLiteral(": ") + QString::number(n);
}

// The time has no seconds, so the number tells apart two versions fetched within one minute.
QString SnapshotText(const SnapshotInfo& snapshot) {
    return LocalTimeText(snapshot.fetched) + QStringLiteral(" (№") + QString::number(snapshot.id) +
           QStringLiteral(", ") + StatusTexts::Lines(snapshot.lines) + QStringLiteral(")");
}

}  // namespace

QString LocalTimeText(UtcTime time) {
    return QDateTime::fromSecsSinceEpoch(time.time_since_epoch().count())
        .toLocalTime()
        .toString(QStringLiteral("dd.MM.yyyy HH:mm"));
}

// Places count from 1 and marks from 0: with 10 lines, a line moved from 7 to 3 sets marks[2] to
// kMovedUp. A place of 0 or one past the end is skipped, which keeps the writes inside the vector.
// A place that is both added and moved keeps the moved mark, as that loop runs second.
std::vector<std::uint8_t> ChangeMarks(const ListChanges& changes, std::size_t lines) {
    std::vector<std::uint8_t> marks(lines, 0);
    for (const PlacedLine& line : changes.added) {
        if (line.place >= 1 && line.place <= lines) {
            marks[line.place - 1] = kLineAdded;
        }
    }
    for (const MovedLine& line : changes.moved) {
        if (line.to >= 1 && line.to <= lines) {
            marks[line.to - 1] = line.to < line.from ? kMovedUp : kMovedDown;
        }
    }
    return marks;
}

ChangesDialog::ChangesDialog(const History& history, ListId list, Compared compared,
                             QWidget* parent)
    : QDialog(parent), history_(history), list_(list), compared_(std::move(compared)) {
    setObjectName(QStringLiteral("ChangesDialog"));
    snapshots_ = history_.Snapshots(list_);
    QString name;
    for (const ListInfo& info : history_.Lists()) {
        if (info.id == list_) {
            name = FromCp1251(info.identity.title.empty() ? info.identity.address
                                                          : info.identity.title);
        }
    }
    setWindowTitle(tr("Что изменилось: ") + name);

    fromBox_ = new QComboBox(this);
    toBox_ = new QComboBox(this);
    fromBox_->setAccessibleName(tr("Было"));
    toBox_->setAccessibleName(tr("Стало"));
    for (const SnapshotInfo& snapshot : snapshots_) {
        fromBox_->addItem(SnapshotText(snapshot));
        toBox_->addItem(SnapshotText(snapshot));
    }
    dates_ = new QLabel(this);
    budget_ = new QLabel(this);
    // Takes the member pointers by reference and sets them, so it must run before the layout loop
    // below copies them. The title's text comes later from Show, where the ampersand makes a
    // shortcut that moves the focus to the buddy list.
    const auto group = [this](QLabel*& title, QListWidget*& lines, const QString& name) {
        title = new QLabel(this);
        lines = new QListWidget(this);
        lines->setAccessibleName(name);
        lines->setFont(QFont(QStringLiteral("monospace")));
        title->setBuddy(lines);
    };
    group(addedTitle_, added_, tr("Новые"));
    group(goneTitle_, gone_, tr("Выбыли"));
    group(movedTitle_, moved_, tr("Переместились"));

    auto* choose = new QGridLayout;
    auto* fromLabel = new QLabel(tr("&Было:"), this);
    fromLabel->setBuddy(fromBox_);
    auto* toLabel = new QLabel(tr("&Стало:"), this);
    toLabel->setBuddy(toBox_);
    choose->addWidget(fromLabel, 0, 0);
    choose->addWidget(fromBox_, 0, 1);
    choose->addWidget(toLabel, 1, 0);
    choose->addWidget(toBox_, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choose);
    layout->addWidget(dates_);
    for (const auto& [title, lines] : {std::pair{addedTitle_, added_}, std::pair{goneTitle_, gone_},
                                       std::pair{movedTitle_, moved_}}) {
        layout->addWidget(title);
        layout->addWidget(lines);
    }
    layout->addWidget(budget_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(720, 600);

    const ListChanges changes = history_.Changes(list_);
    Show(changes);
    // setCurrentIndex emits currentIndexChanged at once, so without the test Show's first box
    // change would start a comparison of one new choice with one old one.
    const auto chosen = [this] {
        if (!filling_) {
            CompareChosen();
        }
    };
    connect(fromBox_, &QComboBox::currentIndexChanged, this, chosen);
    connect(toBox_, &QComboBox::currentIndexChanged, this, chosen);
}

void ChangesDialog::CompareChosen() {
    const int from = fromBox_->currentIndex();
    const int to = toBox_->currentIndex();
    // A combo box without a current item reports -1, which must not reach the cast to an unsigned
    // index.
    if (from < 0 || to < 0) {
        return;
    }
    // If Changes throws, Show is not entered: the groups stay as they were, the callback is not
    // told, and the date line carries the message.
    try {
        Show(history_.Changes(list_, snapshots_.at(static_cast<std::size_t>(from)).id,
                              snapshots_.at(static_cast<std::size_t>(to)).id));
    } catch (const std::exception& e) {
        dates_->setText(QString::fromStdString(e.what()));
    }
}

void ChangesDialog::Show(const ListChanges& changes) {
    filling_ = true;
    for (std::size_t i = 0; i < snapshots_.size(); ++i) {
        if (snapshots_[i].id == changes.from.id) {
            fromBox_->setCurrentIndex(static_cast<int>(i));
        }
        if (snapshots_[i].id == changes.to.id) {
            toBox_->setCurrentIndex(static_cast<int>(i));
        }
    }
    filling_ = false;
    dates_->setText(
        tr("Сравниваются %1 и %2")
            .arg(LocalTimeText(changes.from.fetched), LocalTimeText(changes.to.fetched)));
    addedTitle_->setText(Count(tr("&Новые"), changes.added.size()));
    goneTitle_->setText(Count(tr("&Выбыли"), changes.gone.size()));
    movedTitle_->setText(Count(tr("&Переместились"), changes.moved.size()));
    added_->clear();
    gone_->clear();
    moved_->clear();
    for (const PlacedLine& line : changes.added) {
        added_->addItem(QString::number(line.place) + QStringLiteral(": ") + FromCp1251(line.line));
    }
    for (const PlacedLine& line : changes.gone) {
        gone_->addItem(QString::number(line.place) + QStringLiteral(": ") + FromCp1251(line.line));
    }
    for (const MovedLine& line : changes.moved) {
        moved_->addItem(QString::number(line.from) + QStringLiteral(" → ") +
                        QString::number(line.to) + QStringLiteral(": ") + FromCp1251(line.line));
    }
    const auto key = [](const std::optional<std::string>& k) {
        return k ? FromCp1251(*k) : tr("неизвестно");
    };
    // budgetKnown and the two keys are separate: with the line known but one key absent, that key
    // reads «неизвестно». Both go in by one arg call, so a "%2" inside the first key is not taken
    // for the second marker.
    budget_->setText(changes.budgetKnown
                         ? tr("Черта бюджета: было «%1», стало «%2»")
                               .arg(key(changes.budgetKeyFrom), key(changes.budgetKeyTo))
                         : tr("Черта бюджета: места неизвестны"));
    // snapshots_ runs oldest first, so back() is the newest version as of opening; the empty test
    // comes before it because back() needs an element.
    if (compared_) {
        compared_(changes, !snapshots_.empty() && changes.to.id == snapshots_.back().id);
    }
}

}  // namespace vr
