/*
 * Builds the help menu and its three windows: the keyboard table, the legend of marks and the
 * program's details. Each command goes through NewDialog, which replaces that command's previous
 * window, and then fills and shows the new one without blocking. The contents are gathered at that
 * moment, from the window's current actions and from the callback for the details, so reopening a
 * window refreshes it. Dialogs delete themselves on closing, and the slot that remembers each one
 * is cleared by its destroyed signal.
 */
#include "app/HelpMenu.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>
#include <memory>
#include <optional>
#include <string_view>

#include "app/PaneView.h"
#include "text/Cp1251.h"
#include "text/ListPane.h"

namespace vr {

namespace {

// A command's caption as the keyboard table shows it: without its accelerator mark and dots.
QString PlainCaption(QString text) {
    // Turns "&Найти…" into "Найти". Only the single character "…" is cut from the end; three
    // separate full stops would stay.
    text.remove(QLatin1Char('&'));
    if (text.endsWith(QStringLiteral("…"))) {
        text.chop(1);
    }
    return text;
}

// What the legend shows: sample lines in a pane, with one kind of mark on them.
struct LegendSample {
    QString meaning;
    PaneMarks marks;
    std::vector<std::size_t> found;
    std::optional<std::size_t> selected;
};

// The legend's samples are real panes, painted by the panes' own code; the views go before the
// lists they show.
class LegendWindow : public QDialog {
  public:
    explicit LegendWindow(QWidget* parent) : QDialog(parent) {}
    // The base destructor would delete the child views too, but only after panes_ is gone, leaving
    // them with references to dead lists. Deleting a view here also removes it from the dialog's
    // children, so it is not deleted twice.
    ~LegendWindow() override {
        for (PaneView* view : views_) {
            delete view;
        }
    }
    LegendWindow(const LegendWindow&) = delete;
    LegendWindow& operator=(const LegendWindow&) = delete;

    PaneView* AddSample(const LegendSample& sample) {
        // Each list is allocated on its own, so its address stays the same when the vector grows
        // and the earlier views' references remain good.
        auto& pane = panes_.emplace_back(std::make_unique<ListPane>());
        pane->Append(Utf8ToCp1251("1. Іваненко Іван Петрович 190,5"));
        pane->Append(Utf8ToCp1251("2. Коваль Олена Миколаївна 187,0"));
        auto* view = new PaneView(*pane, this);
        view->setFont(PaneFont());
        view->SetMarks(sample.marks);
        view->SetFound(sample.found, sample.selected);
        // The samples are only to be looked at, so Tab passes them by.
        view->setFocusPolicy(Qt::NoFocus);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Measured after setFont, so that the size fits the pane's font: with a line height of 18
        // the view is 2 * 18 + 14 = 50 pixels high.
        const QFontMetrics metrics(view->font());
        view->setFixedSize(metrics.horizontalAdvance(QLatin1Char('M')) * 36,
                           2 * metrics.height() + 14);
        // The marks are only painted, so the meaning is given as the name a screen reader can
        // speak.
        view->setAccessibleName(sample.meaning);
        views_.push_back(view);
        return view;
    }

  private:
    std::vector<std::unique_ptr<ListPane>> panes_;
    std::vector<PaneView*> views_;
};

// Gives one sample per mark, in the order the legend shows them. It runs at each opening, so the
// texts come out in the language in use then.
std::vector<LegendSample> LegendSamples() {
    const auto sample = [](const QString& meaning) {
        LegendSample made;
        made.meaning = meaning;
        return made;
    };
    std::vector<LegendSample> samples;
    // Marks both lines with the zone.
    const auto zoned = [&](const QString& meaning, std::uint8_t zone) {
        samples.push_back(sample(meaning));
        samples.back().marks.zones = {zone, zone};
    };
    // Marks the first line only; the 0 leaves the second without a change, for contrast.
    const auto changed = [&](const QString& meaning, std::uint8_t change) {
        samples.push_back(sample(meaning));
        samples.back().marks.changes = {change, 0};
    };
    zoned(HelpMenu::tr("Полоса слева: строка в пределах бюджетных мест специальности 1"),
          kInBudget1);
    zoned(HelpMenu::tr("Полоса справа: строка в пределах бюджетных мест специальности 2"),
          kInBudget2);
    samples.push_back(sample(
        HelpMenu::tr("Сплошная черта: конец бюджетных мест — ниже неё на бюджет не проходят")));
    samples.back().marks.budgetRule = 1;
    samples.push_back(sample(HelpMenu::tr("Пунктирная черта: конец всех мест специальности")));
    samples.back().marks.totalRule = 1;
    samples.push_back(sample(HelpMenu::tr(
        "Подсвеченная строка: найдена по «Найти себя»; ярче — выбранная из найденных")));
    // Both lines are found and the second is the selected one, so the two highlights stand next to
    // each other.
    samples.back().found = {0, 1};
    samples.back().selected = 1;
    changed(HelpMenu::tr("Вторая полоса слева: строка новая с прошлой версии списка"), kLineAdded);
    changed(HelpMenu::tr("Вторая полоса слева: строка поднялась с прошлой версии"), kMovedUp);
    changed(HelpMenu::tr("Вторая полоса слева: строка опустилась с прошлой версии"), kMovedDown);
    samples.push_back(sample(HelpMenu::tr(
        "Точки под строкой: такие же балл и имя есть ещё в одной строке списка — это может быть "
        "другой человек")));
    samples.back().marks.namesakes = {0};
    return samples;
}

}  // namespace

// The window becomes the parent, so this object lives no longer than it. The actions are made
// without text and Retranslate fills them in, which keeps the captions in one place; the object
// names do not depend on the language.
HelpMenu::HelpMenu(QMenuBar* bar, QWidget* window, std::function<AboutFacts()> facts)
    : QObject(window), window_(window), facts_(std::move(facts)) {
    menu_ = bar->addMenu(QString());
    menu_->setObjectName(QStringLiteral("HelpMenu"));
    keys_ = menu_->addAction(QString());
    keys_->setObjectName(QStringLiteral("HelpKeys"));
    // F1 reaches the help however narrow the menu bar, whose last menus may be folded away.
    keys_->setShortcut(QKeySequence::HelpContents);
    legend_ = menu_->addAction(QString());
    legend_->setObjectName(QStringLiteral("HelpLegend"));
    about_ = menu_->addAction(QString());
    about_->setObjectName(QStringLiteral("HelpAbout"));
    Retranslate();
    connect(keys_, &QAction::triggered, this, &HelpMenu::ShowKeys);
    connect(legend_, &QAction::triggered, this, &HelpMenu::ShowLegend);
    connect(about_, &QAction::triggered, this, &HelpMenu::ShowAbout);
}

// Can be called again after a change of language, but only once the menu and its actions exist.
// Windows already open keep their texts until they are opened anew.
void HelpMenu::Retranslate() {
    menu_->setTitle(tr("&Справка"));
    keys_->setText(tr("Клавиши"));
    legend_->setText(tr("Обозначения"));
    about_->setText(tr("О программе"));
}

// Lists the shortcuts found on the window's actions, followed by a fixed set of keys for the
// controls. An action with no shortcut or no caption is left out, and of several shortcuts only
// the first is shown.
std::vector<KeyRow> HelpMenu::KeyRows() const {
    std::vector<KeyRow> rows;
    // The commands, as the window has them now (other menus' commands included).
    for (const QAction* action : window_->findChildren<QAction*>()) {
        if (action->shortcut().isEmpty() || action->text().isEmpty()) {
            continue;
        }
        QString what = PlainCaption(action->text());
        // A control's own command (a pane's) says which control it belongs to.
        const auto* owner = qobject_cast<const QWidget*>(action->parent());
        // Actions owned by the window itself, a menu or the menu bar need no addition. For others,
        // the caption "Найти" in a control named "Список" becomes "Найти — Список"; a control
        // without an accessible name adds nothing.
        if (owner != nullptr && owner != window_ && qobject_cast<const QMenu*>(owner) == nullptr &&
            qobject_cast<const QMenuBar*>(owner) == nullptr && !owner->accessibleName().isEmpty()) {
            what += QStringLiteral(" — ") + owner->accessibleName();
        }
        rows.emplace_back(action->shortcut().toString(QKeySequence::NativeText), what);
    }
    // Writes a standard key the way the platform does, such as Ctrl+C for copying on Windows.
    const auto native = [](QKeySequence::StandardKey key) {
        return QKeySequence(key).toString(QKeySequence::NativeText);
    };
    // These rows are kept by hand, since the search above sees only actions; a change to how a
    // control treats its keys has to be repeated here.
    const KeyRow controls[] = {
        {tr("Enter"), tr("В списке специальностей: загрузить список выбранной специальности или "
                         "страницы, адрес которой введён")},
        {tr("Стрелки, Page Up, Page Down"), tr("В списке специальностей: выбрать другую")},
        {tr("Enter, Shift+Enter"), tr("В поле поиска: следующая / предыдущая найденная строка")},
        {tr("Escape"), tr("Закрыть строку поиска; фокус возвращается туда, где был")},
        {native(QKeySequence::Copy), tr("В списке: копировать выделенное")},
        {native(QKeySequence::SelectAll), tr("В списке: выделить всё")},
        {tr("Tab, Shift+Tab"), tr("Перейти к следующему / предыдущему полю")},
        {tr("F10, Alt"), tr("Перейти в меню")},
    };
    rows.insert(rows.end(), std::begin(controls), std::end(controls));
    return rows;
}

// Without a callback the facts are default ones, so the text can still be built. An empty history
// path is shown as "не ведётся".
QString HelpMenu::AboutText() const {
    const AboutFacts facts = facts_ ? facts_() : AboutFacts{};
    QStringList lines;
    // VR_VERSION has to be a string literal, because QStringLiteral builds its data at compile
    // time.
    lines << tr("Вредители %1").arg(QStringLiteral(VR_VERSION));
    lines << tr("Сравнивает списки поступающих двух специальностей.");
    lines << tr("Лицензия: GNU GPL 3.0 или более поздняя (GPL-3.0-or-later).");
    lines << QString();
    lines << tr("Сайт: %1").arg(facts.siteRoot);
    lines << tr("Настройки: %1").arg(facts.settingsFile);
    lines << tr("История: %1")
                 .arg(facts.historyFile.isEmpty() ? tr("не ведётся") : facts.historyFile);
    lines << tr("Результаты: %1").arg(facts.resultsFolder);
    return lines.join(QLatin1Char('\n'));
}

// Closes the slot's old dialog, if there is one, and stores a new empty one there. The slot must
// be a member of this object, as the handler below keeps a reference to it after this call
// returns.
QDialog* HelpMenu::NewDialog(QDialog*& slot, const char* name, const QString& title) {
    // Deleting null does nothing, so the first opening needs no special case.
    delete slot;
    slot = nullptr;
    // The name also picks the type: ShowLegend casts the result to LegendWindow without a check,
    // so both places must use the same string.
    QDialog* dialog = std::string_view(name) == "LegendDialog"
                          ? static_cast<QDialog*>(new LegendWindow(window_))
                          : new QDialog(window_);
    dialog->setObjectName(QString::fromLatin1(name));
    dialog->setWindowTitle(title);
    // Closing frees the dialog, which is why the slot has to be cleared when it is destroyed.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QObject::destroyed, this, [&slot, dialog]() {
        // The comparison keeps a dialog that goes away late from clearing a slot that already
        // holds a newer one.
        if (slot == dialog) {
            slot = nullptr;
        }
    });
    slot = dialog;
    return dialog;
}

void HelpMenu::ShowKeys() {
    QDialog* dialog = NewDialog(keysDialog_, "KeysDialog", tr("Клавиши"));
    auto* layout = new QVBoxLayout(dialog);
    const std::vector<KeyRow> rows = KeyRows();
    auto* table = new QTableWidget(static_cast<int>(rows.size()), 2, dialog);
    table->setObjectName(QStringLiteral("KeysTable"));
    table->setAccessibleName(tr("Клавиши"));
    table->setHorizontalHeaderLabels({tr("Клавиши"), tr("Что делают")});
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab then leaves the table for the Close button instead of walking through every cell.
    table->setTabKeyNavigation(false);
    for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
        table->setItem(i, 0, new QTableWidgetItem(rows[static_cast<std::size_t>(i)].first));
        table->setItem(i, 1, new QTableWidgetItem(rows[static_cast<std::size_t>(i)].second));
    }
    // The keys as wide as they need, what they do wrapped in the rest.
    table->resizeColumnToContents(0);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    table->setWordWrap(true);
    // Row heights follow the wrapped text, so they adapt when the stretched column changes width.
    table->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(table);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    // Close has the reject role, so the button box emits rejected; reject() then closes the dialog
    // and, by its attribute, deletes it.
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog->resize(640, 420);
    // show() returns at once, so the dialog lives on the heap and the main window stays usable.
    dialog->show();
}

void HelpMenu::ShowLegend() {
    QDialog* dialog = NewDialog(legendDialog_, "LegendDialog", tr("Обозначения"));
    // Valid because NewDialog makes a LegendWindow for exactly this name.
    auto* legend = static_cast<LegendWindow*>(dialog);
    auto* layout = new QVBoxLayout(dialog);
    auto* grid = new QGridLayout;
    int row = 0;
    for (const LegendSample& sample : LegendSamples()) {
        PaneView* view = legend->AddSample(sample);
        auto* meaning = new QLabel(sample.meaning, dialog);
        meaning->setWordWrap(true);
        // Ties the text to its sample, so the label is known to describe that view.
        meaning->setBuddy(view);
        grid->addWidget(view, row, 0);
        grid->addWidget(meaning, row, 1);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    // The height is asked for after the grid and the button are in place, so it covers all the
    // samples.
    dialog->resize(760, dialog->sizeHint().height());
    dialog->show();
}

void HelpMenu::ShowAbout() {
    QDialog* dialog = NewDialog(aboutDialog_, "AboutDialog", tr("О программе"));
    auto* layout = new QVBoxLayout(dialog);
    auto* text = new QLabel(AboutText(), dialog);
    text->setObjectName(QStringLiteral("AboutText"));
    // Paths and addresses are shown as they stand, with no character in them read as markup.
    text->setTextFormat(Qt::PlainText);
    // Lets the user copy a path or the version, with the mouse or from the keyboard.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text->setWordWrap(true);
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, dialog);
    connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    dialog->show();
}

}  // namespace vr
