/*
 * Looks up a typed name in five panes, marks and scrolls to the matches, and reports the standing
 * of the selected line in the first two. Typing, Enter, opening and ShowName change name_ or
 * selected_ and end in Show, at once or after a pause. For long panes, indexes are built on
 * background threads from a copied text, and Show scans the pane directly until one is ready, so a
 * search does not wait for a build. Each index is kept with the versions of the panes it was made
 * from; a changed pane gets a new build at the next request.
 */
#include "app/FindBar.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <optional>

#include "app/Announce.h"
#include "app/StatusTexts.h"
#include "session/FiguresText.h"
#include "session/FindMe.h"
#include "text/TypedText.h"

namespace vr {

namespace {

// The field holds Unicode; the panes Windows-1251 (ʼ taken as ', as on the command line).
std::string NameOf(const QString& text) {
    return NameToCp1251(text.toStdString());
}

}  // namespace

FindBar::FindBar(const std::array<PaneView*, 5>& views, QWidget* parent)
    : QToolBar(parent), views_(views) {
    setObjectName(QStringLiteral("FindBar"));
    setAccessibleName(tr("Найти себя"));
    setMovable(false);
    setFloatable(false);
    // Keeps the bar out of the main window's toolbar menu; hiding it from there would bypass
    // Close, which clears the marks and returns the focus.
    toggleViewAction()->setVisible(false);

    auto* caption = caption_ = new QLabel(tr("Найти себя:"), this);
    field_ = new QLineEdit(this);
    field_->setObjectName(QStringLiteral("FindField"));
    field_->setAccessibleName(tr("Фамилия и имя для поиска"));
    field_->setAccessibleDescription(
        tr("Enter — следующее совпадение, Shift+Enter — предыдущее, Esc — закрыть"));
    field_->setFixedWidth(220);
    field_->setClearButtonEnabled(true);
    NameClearButton();
    caption->setBuddy(field_);
    figures_ = new QLabel(this);
    figures_->setObjectName(QStringLiteral("FindFigures"));
    figures_->setAccessibleName(tr("Место в списках"));
    figures_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    figures_->setContentsMargins(8, 0, 0, 0);
    everywhere_ = new QAction(tr("Во всех специальностях"), this);
    everywhere_->setObjectName(QStringLiteral("FindEverywhere"));
    everywhere_->setToolTip(tr("Место в списке каждой специальности каталога"));
    everywhere_->setEnabled(false);
    addWidget(caption);
    addWidget(field_);
    addAction(everywhere_);
    widgetForAction(everywhere_)->setAccessibleName(tr("Искать во всех специальностях"));
    addWidget(figures_);

    field_->installEventFilter(this);
    pause_ = new QTimer(this);
    pause_->setSingleShot(true);
    pause_->setInterval(kFindPauseMs);
    connect(pause_, &QTimer::timeout, this, &FindBar::Show);
    connect(field_, &QLineEdit::textChanged, this, &FindBar::Edited);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape closes the bar only while the focus is in it or in one of its children.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &FindBar::Close);
    hide();
}

// Copies a pane's text once per version. The builds for one pane share the copy, and a build still
// running keeps its own reference when a newer version replaces the snapshot.
std::shared_ptr<const std::string> FindBar::TextOf(std::size_t pane) {
    const ListPane& list = views_[pane]->Pane();
    Snapshot& snapshot = snapshots_[pane];
    if (!snapshot.text || snapshot.version != list.Version()) {
        snapshot = {list.Version(), std::make_shared<const std::string>(list.Text())};
    }
    return snapshot.text;
}

// Runs make on a new thread and puts its future in build. A build replaced while running is not
// stopped: its thread stays in builders_ until done, and its result goes unread.
template <class Index, class Make>
void FindBar::Start(Build<Index>& build, Make make) {
    // Builders whose index is made are joined at once; the others when the bar goes.
    std::erase_if(builders_, [](const Builder& b) { return b.done->load(); });
    std::promise<std::shared_ptr<const Index>> promise;
    build.ready = promise.get_future().share();
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::jthread thread([promise = std::move(promise), make = std::move(make), done]() mutable {
        try {
            promise.set_value(make());
        } catch (...) {
            promise.set_exception(std::current_exception());  // that pane is scanned
        }
        // Set last, after either outcome, so that joining a thread marked done waits for little
        // more than its return.
        done->store(true);
    });
    builders_.push_back({std::move(done), std::move(thread)});
}

namespace {

// A pane of the text, made on the index's own thread.
std::unique_ptr<ListPane> PaneOf(const std::string& text) {
    auto pane = std::make_unique<ListPane>();
    pane->SetText(std::string(text));
    return pane;
}

template <class Index>
const Index* IfReady(const std::shared_future<std::shared_ptr<const Index>>& ready) {
    // A future with no state must not be waited on, hence valid() first; a wait of zero seconds
    // asks without blocking.
    if (!ready.valid() || ready.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        return nullptr;
    }
    try {
        // The pointer is owned by the future's shared state, so it holds until the next Start
        // replaces this build.
        return ready.get().get();
    } catch (...) {
        return nullptr;  // made no index (out of memory): the pane is scanned
    }
}

}  // namespace

// Returns null for a short pane, a build just started or still running, and a failed one; the
// caller then scans. A failed build keeps its versions, so it is not repeated until the pane
// changes.
const FindIndex* FindBar::ReadyFind(std::size_t pane) {
    const ListPane& list = views_[pane]->Pane();
    if (list.LineCount() < kFindIndexLines) {
        return nullptr;
    }
    Build<FindIndex>& build = finds_[pane];
    const std::array<std::uint64_t, 2> versions = {list.Version(), 0};
    if (!build.ready.valid() || build.versions != versions) {
        build.versions = versions;
        // The capture calls TextOf here, before the thread starts, so the thread works on the copy
        // and not on the view's pane.
        Start(build,
              [text = TextOf(pane)] { return std::make_shared<const FindIndex>(*PaneOf(*text)); });
        return nullptr;
    }
    return IfReady(build.ready);
}

// list must be 0 or 1, as 1 - list names the other pane. The standing depends on both panes, so a
// change in either makes a new build, and one long pane is enough to want an index.
const StandingIndex* FindBar::ReadyStanding(std::size_t list) {
    const ListPane& pane = views_[list]->Pane();
    const ListPane& other = views_[1 - list]->Pane();
    if (pane.LineCount() < kFindIndexLines && other.LineCount() < kFindIndexLines) {
        return nullptr;
    }
    Build<StandingIndex>& build = standings_[list];
    const std::array<std::uint64_t, 2> versions = {pane.Version(), other.Version()};
    if (!build.ready.valid() || build.versions != versions) {
        build.versions = versions;
        Start(build, [text = TextOf(list), otherText = TextOf(1 - list)] {
            return std::make_shared<const StandingIndex>(*PaneOf(*text), *PaneOf(*otherText));
        });
        return nullptr;
    }
    return IfReady(build.ready);
}

// Asks for the indexes and drops the answers: the calls start the builds ahead of the first
// search.
void FindBar::Prepare() {
    for (std::size_t i = 0; i < views_.size(); ++i) {
        ReadyFind(i);
    }
    for (std::size_t i = 0; i < 2; ++i) {
        ReadyStanding(i);
    }
}

void FindBar::Edited() {
    name_ = NameOf(field_->text());
    everywhere_->setEnabled(!NormalizedForFind(name_).empty());
    selected_.fill(0);
    const bool anyLong = std::any_of(views_.begin(), views_.end(), [](const PaneView* view) {
        return view->Pane().LineCount() > kFindAtOnceLines;
    });
    if (anyLong) {
        pause_->start();  // again from the start on every letter
    } else {
        pause_->stop();
        Show();
    }
}

void FindBar::NameClearButton() {
    // Qt's own parts of the bar: the field's clear button and the bar's overflow button.
    for (QToolButton* button : field_->findChildren<QToolButton*>()) {
        button->setAccessibleName(tr("Очистить поле"));
    }
    if (auto* more = findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"))) {
        more->setAccessibleName(tr("Ещё"));
    }
}

void FindBar::Open() {
    const bool wasHidden = isHidden();
    if (wasHidden) {
        // Where the user was: focus goes back there when the bar closes.
        QWidget* focus = QApplication::focusWidget();
        returnFocus_ = focus != nullptr && !isAncestorOf(focus) ? focus : nullptr;
    }
    // Comes before SearchAgain, which does nothing on a hidden bar.
    show();
    field_->setFocus(Qt::ShortcutFocusReason);
    field_->selectAll();
    SearchAgain();
    if (wasHidden) {
        emit opened();
    }
}

void FindBar::Close() {
    if (isHidden()) {
        return;
    }
    hide();
    // A pause left running would call Show and mark the lines again after the bar has closed.
    pause_->stop();
    for (PaneView* view : views_) {
        view->SetFound({}, std::nullopt);
    }
    if (returnFocus_ != nullptr) {
        returnFocus_->setFocus(Qt::OtherFocusReason);
    }
    emit closed();
}

void FindBar::ShowName(const QString& name) {
    if (field_->text() != name) {
        field_->setText(name);
    }
    // setText searches through Edited, perhaps after a pause, and an unchanged name sets off
    // nothing; either branch here searches at once.
    if (isHidden()) {
        Open();
    } else {
        SearchAgain();
    }
}

void FindBar::SearchAgain() {
    if (isHidden()) {
        return;
    }
    pause_->stop();
    name_ = NameOf(field_->text());
    selected_.fill(0);
    Show();
}

void FindBar::Step(int step) {
    if (pause_->isActive()) {
        pause_->stop();  // the name typed so far is searched first
        Show();
    }
    // Each pane steps through its own matches and wraps. Adding count before subtracting keeps the
    // unsigned value from going below zero: with 3 matches, back from 0 gives (0 + 3 - 1) % 3 = 2.
    for (std::size_t i = 0; i < views_.size(); ++i) {
        const std::size_t count = views_[i]->Found().size();
        if (count > 0) {
            selected_[i] =
                step > 0 ? (selected_[i] + 1) % count : (selected_[i] + count - 1) % count;
        }
    }
    Show();
}

// Marks the name's lines in every pane, shows each pane's selected match and says the
// standing of the selected lines of list 1 and list 2.
void FindBar::Show() {
    QStringList figures;
    for (std::size_t i = 0; i < views_.size(); ++i) {
        PaneView* view = views_[i];
        const FindIndex* index = ReadyFind(i);
        std::vector<std::size_t> lines =
            index != nullptr ? index->LinesHolding(name_) : LinesHolding(view->Pane(), name_);
        if (lines.empty()) {
            view->SetFound({}, std::nullopt);
        } else {
            // The pane may have fewer matches than at the last search: a selection of 4 among 3
            // lines becomes 1.
            selected_[i] %= lines.size();
            const std::size_t line = lines[selected_[i]];
            view->SetFound(lines, line);
            view->ScrollToShow({line, 0});
        }
        // Figures are for lists 1 and 2 only, and a name that normalizes to nothing gives none.
        // With no match the standing stays empty and the figures are still written, with a count
        // of 0.
        if (i < 2 && !NormalizedForFind(name_).empty()) {
            const ListPane& list = view->Pane();
            const ListPane& other = views_[1 - i]->Pane();
            const std::vector<std::size_t>& found = view->Found();
            std::optional<Standing> standing;
            if (!found.empty()) {
                const StandingIndex* standings = ReadyStanding(i);
                standing = standings != nullptr ? standings->At(found[selected_[i]])
                                                : StandingAt(list, other, found[selected_[i]]);
            }
            figures << StatusTexts::FindFigures(static_cast<int>(i) + 1, found.size(),
                                                selected_[i] + 1, standing);
        }
    }
    const QString text = figures.join(QLatin1Char('\n'));
    figures_->setText(text);
    // The label is known by its name; what it says comes as its description, told at once.
    figures_->setAccessibleDescription(text);
    Announce(figures_, text);
}

void FindBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange && figures_ != nullptr) {
        setAccessibleName(tr("Найти себя"));
        caption_->setText(tr("Найти себя:"));
        field_->setAccessibleName(tr("Фамилия и имя для поиска"));
        field_->setAccessibleDescription(
            tr("Enter — следующее совпадение, Shift+Enter — предыдущее, Esc — закрыть"));
        figures_->setAccessibleName(tr("Место в списках"));
        everywhere_->setText(tr("Во всех специальностях"));
        everywhere_->setToolTip(tr("Место в списке каждой специальности каталога"));
        widgetForAction(everywhere_)->setAccessibleName(tr("Искать во всех специальностях"));
        NameClearButton();
        // Show, unlike SearchAgain, keeps the selected matches while the figures are written anew;
        // a hidden bar gets them when it opens.
        if (!isHidden()) {
            Show();
        }
    }
    QToolBar::changeEvent(event);
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Step((key->modifiers() & Qt::ShiftModifier) ? -1 : 1);
            // Consumes the key, so the field does not handle Enter itself.
            return true;
        }
    }
    return QToolBar::eventFilter(watched, event);
}

}  // namespace vr
