/*
 * Ties a session to an optional history file and shows what that history holds. Use opens the
 * recorder and lends it to the session together with a callback that offers a stored page when
 * fetching fails. The time of a stored page waits in stored_ from StoredShown until TakeStoredMark
 * collects it. OpenChanges and OpenPlot read the recorder's store for their dialogs, and a
 * comparison leaves its marks in changeMarks_ until ListChanged clears them. The session holds a
 * plain pointer to the recorder, so it has to be detached before the recorder goes.
 */
#include "app/WindowHistory.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QMessageBox>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "session/NameOverTime.h"
#include "text/Cp1251.h"
#include "text/TypedText.h"

namespace vr {

namespace {

std::size_t IndexOf(Side side) {
    return side == Side::First ? 0 : 1;
}

// True only for Yes, which is also the default button. The placeholders are filled in the
// translated part alone and in one pass, so percent signs in `failure` or in the address, such as
// "%20", are left as they are.
bool AskToShowStored(QWidget* window, const QString& address, const QString& when,
                     const QString& failure) {
    return QMessageBox::question(
               window, QCoreApplication::translate("vr::WindowHistory", "Страница не загружена"),
               failure + QCoreApplication::translate("vr::WindowHistory",
                                                     "\n\nПоказать «%1» из истории от %2?")
                             .arg(address, when),
               QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

}  // namespace

WindowHistory::WindowHistory(Session& session, QWidget* window, Say say)
    : session_(session), window_(window), say_(std::move(say)) {
    // The default offer, until SetOffer replaces it.
    offer_ = [this](const QString& address, const QString& when, const QString& failure) {
        return AskToShowStored(window_, address, when, failure);
    };
}

// The session is only referenced here and may live on, so it must drop its pointer to recorder_
// and the callback that captures this object.
WindowHistory::~WindowHistory() {
    session_.SetRecorder(nullptr);
    session_.SetStoredPageChoice({});
}

void WindowHistory::Use(const std::optional<std::filesystem::path>& file) {
    if (dialog_) {
        dialog_->close();  // it reads the history that goes now
    }
    // Detached before the reset below, which destroys the recorder the session points to. With no
    // new file the session simply stays detached.
    session_.SetRecorder(nullptr);
    session_.SetStoredPageChoice({});
    recorder_.reset();
    file_ = file;
    if (!file) {
        return;
    }
    // Built in place inside the optional, so the address given to the session holds until the next
    // reset; this class cannot be copied.
    recorder_.emplace(History::Open(*file), [this](const std::string& text) {
        if (say_) {
            say_(QCoreApplication::translate("vr::WindowHistory", "История: ") +
                 QString::fromStdString(text));
        }
    });
    session_.SetRecorder(&*recorder_);
    session_.SetStoredPageChoice(
        [this](const std::string& address, UtcTime fetched, const std::string& failure) {
            // offer_ is looked up at the time of the call, so SetOffer also works after Use. An
            // empty offer counts as a refusal.
            return offer_ && offer_(QString::fromStdU16String(Cp1251ToUtf16(address)),
                                    LocalTimeText(fetched), QString::fromStdString(failure));
        });
}

void WindowHistory::AddCommands(QWidget* pane1, QWidget* pane2, QMenu* menu) {
    // The shortcut belongs to the menu's command; the pane's command shows it, as the pane's
    // own "Копировать" does, for one key cannot have two owners in one window.
    const auto command = [menu](QWidget* pane, const char* name, const QString& caption,
                                Qt::Key key) {
        // The pane's action carries the keys only as text after a tab, which menus show in the
        // shortcut column; setShortcut is called on the menu's action alone.
        const QKeySequence keys(Qt::CTRL | Qt::ALT | key);
        auto* action =
            new QAction(QCoreApplication::translate("vr::WindowHistory", "Что изменилось…") +
                            QLatin1Char('\t') + keys.toString(QKeySequence::NativeText),
                        pane);
        action->setObjectName(QString::fromLatin1(name));
        pane->addAction(action);
        auto* inMenu = menu->addAction(caption);
        inMenu->setObjectName(QString::fromLatin1(name) + QStringLiteral("Menu"));
        inMenu->setShortcut(keys);
        // The menu's command triggers the pane's one, so a handler connected to the pane's action
        // serves both.
        QObject::connect(inMenu, &QAction::triggered, action, &QAction::trigger);
        return std::pair(action, inMenu);
    };
    std::tie(changes1_, menuChanges1_) = command(
        pane1, "Changes1",
        QCoreApplication::translate("vr::WindowHistory", "Что изменилось в списке 1…"), Qt::Key_1);
    std::tie(changes2_, menuChanges2_) = command(
        pane2, "Changes2",
        QCoreApplication::translate("vr::WindowHistory", "Что изменилось в списке 2…"), Qt::Key_2);
}

void WindowHistory::StoredShown(UtcTime fetched) {
    // Kept until the mark is taken; a second stored page before that replaces the time of the
    // first.
    stored_ = fetched;
    if (say_) {
        say_(QCoreApplication::translate("vr::WindowHistory",
                                         "Страница не загружена: показана из истории от ") +
             LocalTimeText(fetched));
    }
}

QString WindowHistory::TakeStoredMark() {
    if (!stored_) {
        return {};
    }
    const QString mark = QCoreApplication::translate("vr::WindowHistory", " (из истории от %1)")
                             .arg(LocalTimeText(*stored_));
    // Cleared after the text is built, so the next call returns an empty string unless another
    // stored page came in between.
    stored_.reset();
    return mark;
}

void WindowHistory::ListChanged(Side side) {
    changeMarks_[IndexOf(side)].clear();
}

const std::vector<std::uint8_t>& WindowHistory::ChangeMarksOf(Side side) const {
    return changeMarks_[IndexOf(side)];
}

// Every check that can throw comes before the old dialog is closed, so a refused request leaves an
// open comparison in place.
ChangesDialog* WindowHistory::OpenChanges(Side side, std::function<void()> marksChanged) {
    const int number = side == Side::First ? 1 : 2;
    if (!recorder_) {
        throw std::runtime_error(
            QCoreApplication::translate("vr::WindowHistory",
                                        "Истории нет: она выключена в настройках.")
                .toStdString());
    }
    const History& history = recorder_->Store();
    if (!history.Available()) {
        throw std::runtime_error(
            QCoreApplication::translate("vr::WindowHistory", "Истории нет: ").toStdString() +
            history.Notice());
    }
    // One message covers three cases: no list loaded, a list the history does not know, and one
    // with a single version or none. `*id` is read only once it is known to be set.
    const std::optional<ListIdentity>& list = session_.LoadedList(side);
    const std::optional<ListId> id = list ? RecordedList(history, *list) : std::nullopt;
    if (!id || history.Snapshots(*id).size() < 2) {
        throw std::runtime_error(
            QCoreApplication::translate(
                "vr::WindowHistory",
                "Список %1 ещё не с чем сравнить: в истории меньше двух его версий.")
                .arg(number)
                .toStdString());
    }
    // WA_DeleteOnClose already deletes an accepted close; deleteLater also covers a refused one,
    // and asking twice does no harm.
    if (dialog_) {
        dialog_->close();
        dialog_->deleteLater();
    }
    // The line count is captured as it is now, when the dialog opens, and is used for every
    // comparison made in it.
    const std::size_t lines = session_.List(side).LineCount();
    // The dialog is given the store by reference, which is why Use closes it before replacing the
    // recorder.
    dialog_ = new ChangesDialog(
        history, *id,
        [this, side, lines, marksChanged = std::move(marksChanged)](const ListChanges& changes,
                                                                    bool toNewest) {
            // Only a comparison up to the version the pane holds can mark its lines.
            changeMarks_[IndexOf(side)] =
                toNewest ? ChangeMarks(changes, lines) : std::vector<std::uint8_t>{};
            if (marksChanged) {
                marksChanged();
            }
        },
        window_);
    dialog_->setAttribute(Qt::WA_DeleteOnClose);
    dialog_->show();
    return dialog_.data();
}

QAction* WindowHistory::AddPlotCommand(QWidget* findBar) {
    plot_ = new QAction(QCoreApplication::translate("vr::WindowHistory", "В истории…"), findBar);
    plot_->setObjectName(QStringLiteral("PlacePlot"));
    plot_->setToolTip(QCoreApplication::translate(
        "vr::WindowHistory", "Место этого имени в каждой сохранённой версии списков"));
    findBar->addAction(plot_);
    return plot_;
}

void WindowHistory::Retranslate() {
    // The pointers are null until AddCommands has run, so a language change before that is
    // harmless.
    for (QAction* action : {changes1_, changes2_}) {
        if (action != nullptr) {
            // The caption keeps the shortcut it shows after its tab.
            const QString keys = action->text().section(QLatin1Char('\t'), 1);
            action->setText(QCoreApplication::translate("vr::WindowHistory", "Что изменилось…") +
                            (keys.isEmpty() ? QString() : QLatin1Char('\t') + keys));
        }
    }
    // The menu texts carry no keys: the shortcut is a separate property of the action and survives
    // setText.
    if (menuChanges1_ != nullptr) {
        menuChanges1_->setText(
            QCoreApplication::translate("vr::WindowHistory", "Что изменилось в списке 1…"));
    }
    if (menuChanges2_ != nullptr) {
        menuChanges2_->setText(
            QCoreApplication::translate("vr::WindowHistory", "Что изменилось в списке 2…"));
    }
    if (plot_ != nullptr) {
        plot_->setText(QCoreApplication::translate("vr::WindowHistory", "В истории…"));
        plot_->setToolTip(QCoreApplication::translate(
            "vr::WindowHistory", "Место этого имени в каждой сохранённой версии списков"));
    }
}

PlacePlotDialog* WindowHistory::OpenPlot(const QString& name) {
    if (!recorder_) {
        throw std::runtime_error(
            QCoreApplication::translate("vr::WindowHistory",
                                        "Истории нет: она выключена в настройках.")
                .toStdString());
    }
    const History& history = recorder_->Store();
    if (!history.Available()) {
        throw std::runtime_error(
            QCoreApplication::translate("vr::WindowHistory", "Истории нет: ").toStdString() +
            history.Notice());
    }
    // The typed name is converted once, and the same bytes are looked up in both lists.
    const std::string name1251 = NameToCp1251(name.toStdString());
    std::array<std::vector<PlaceAt>, 2> places;
    for (const Side side : {Side::First, Side::Second}) {
        const std::optional<ListIdentity>& list = session_.LoadedList(side);
        // Each side is resolved on its own. One that is not loaded or not recorded keeps an empty
        // series, and the plot opens even if both are empty.
        if (const std::optional<ListId> id = list ? RecordedList(history, *list) : std::nullopt) {
            places[IndexOf(side)] = PlacesOverTime(history, *id, name1251);
        }
    }
    if (plotDialog_) {
        plotDialog_->close();
    }
    // This dialog receives the collected places rather than the store, so unlike the comparison it
    // need not be closed when Use switches files.
    plotDialog_ = new PlacePlotDialog(name, std::move(places[0]), std::move(places[1]), window_);
    plotDialog_->setAttribute(Qt::WA_DeleteOnClose);
    plotDialog_->show();
    return plotDialog_.data();
}

}  // namespace vr
