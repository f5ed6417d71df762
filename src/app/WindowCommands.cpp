// The window's file and site commands: "Открыть список 1…"/"Открыть список 2…" and files
// dropped on the list panes, "Сайт…", "Папка результатов…" and the status line's offer to
// open the results folder. Their settings live in the program's settings file beside the
// remembered site the command line reads.

#include <QActionGroup>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QUrl>
#include <stdexcept>
#include <utility>

#include "app/HistoryDialog.h"
#include "app/MainWindow.h"
#include "app/RecentList.h"
#include "app/SiteDialog.h"
#include "app/StatusTexts.h"
#include "cli/HistorySetting.h"
#include "cli/SiteRootOption.h"
#include "session/RussianPlural.h"
#include "site/HttpAddress.h"
#include "store/History.h"
#include "text/Cp1251.h"

namespace vr {

namespace {

// The limits go to both the reading and the writing of a list, so they must stay the same at each
// place that uses it.
constexpr int kRecentSites = 10;
constexpr int kRecentFiles = 5;
const QString kRecentSitesKey = QStringLiteral("recentSiteRoots");
const QString kRecentFilesKey = QStringLiteral("recentListFiles");
const QString kListFolderKey = QStringLiteral("listFolder");
const QString kResultsFolderKey = QStringLiteral("resultsFolder");

// What names the result files of a list from a file, as the command line names a --file1
// list: the file's name without its folder; a name that is no UTF-8 is taken to be in the
// program's own code page already.
std::string FileListName(const QString& file) {
    const std::string name = LocalPath(file).filename().native();
    return IsValidUtf8(name) ? Utf8ToCp1251(name) : name;
}

// The one local file a drag carries; empty for anything else.
QString DraggedFile(const QMimeData* data) {
    // The count is tested before front() is asked for, so an empty list of URLs is never read. Two
    // files dragged together count as no file.
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1 ||
        !data->urls().front().isLocalFile()) {
        return QString();
    }
    return data->urls().front().toLocalFile();
}

// The first value of folderOpener_; false makes OpenResultsFolder report a failure.
bool OpenWithDesktop(const QString& folder) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

}  // namespace

// Only creates the actions and keeps them in ui_. ConnectFileAndSiteHandlers reads those pointers,
// so it has to run afterwards.
void TForm1::BuildFileAndSiteMenu() {
    // One drop-down after the commands: the bar keeps to one row of commands with their
    // shortcuts beside them.
    QMenu* menu = ui_.MainMenu1->addMenu(tr("&Файлы и сайт"));
    menu->setObjectName(QStringLiteral("FilesAndSite"));
    menu->menuAction()->setObjectName(QStringLiteral("FilesAndSiteMenu"));
    ui_.FilesAndSite = menu;
    // Sets up one action under an object name it can be found by; an empty key sequence leaves it
    // without a shortcut.
    const auto command = [menu](const char* name, const QString& caption, QKeySequence keys) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        return action;
    };
    ui_.OpenList1 =
        command("OpenList1", tr("Открыть список 1…"), QKeySequence(Qt::CTRL | Qt::Key_O));
    ui_.OpenList2 = command("OpenList2", tr("Открыть список 2…"),
                            QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    ui_.SiteCommand = command("SiteCommand", tr("Сайт…"), QKeySequence());
    ui_.ResultsCommand = command("ResultsCommand", tr("Папка результатов…"), QKeySequence());
    ui_.HistoryCommand = command("HistoryCommand", tr("История…"), QKeySequence());
    BuildLanguageMenu();
}

void TForm1::BuildLanguageMenu() {
    QMenu* menu = ui_.MainMenu1->addMenu(tr("Язык"));
    menu->setObjectName(QStringLiteral("LanguageMenu"));
    menu->menuAction()->setObjectName(QStringLiteral("LanguageMenuAction"));
    ui_.LanguageMenu = menu;
    auto* group = new QActionGroup(menu);
    group->setExclusive(true);
    // Each language by its own name: found by whoever reads it, whatever the window speaks.
    const std::pair<Language, QString> languages[] = {
        {Language::Original, QStringLiteral("Русский")},
        {Language::Ukrainian, QStringLiteral("Українська")},
        {Language::English, QStringLiteral("English")},
    };
    for (const auto& [language, name] : languages) {
        QAction* action = menu->addAction(name);
        // ChooseLanguage reads the code back from the end of this name, as in "Language_uk", to
        // find the action to check.
        action->setObjectName(QStringLiteral("Language_") + LanguageCode(language));
        action->setCheckable(true);
        action->setChecked(language == CurrentLanguage());
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, language] { ChooseLanguage(language); });
    }
}

// The setting is written before the language is applied, so if the settings cannot be opened and
// that throws, the window keeps the language it had.
void TForm1::ChooseLanguage(Language language) {
    gate_.Pass([this, language] {
        Guarded(report_, [language] {
            const std::unique_ptr<QSettings> settings = OpenProgramSettings();
            RememberLanguage(language, *settings);
            UseLanguage(*qApp, language);
        });
        // The texts change as the LanguageChange events arrive; the menu says which is in use.
        for (QAction* action : ui_.LanguageMenu->actions()) {
            // Every action is set anew from its name: for English only "Language_en" ends in "en",
            // so the others lose their mark.
            action->setChecked(action->objectName().endsWith(LanguageCode(language)));
        }
        if (history_->Dialog() != nullptr || history_->Plot() != nullptr) {
            // Those two keep the texts they were opened with.
            ShowStatus(tr("Окна истории сменят язык, когда откроются снова."));
        }
    });
}

void TForm1::BuildSiteAndFolderLabels() {
    QStatusBar* status = statusBar();
    auto* link = new FolderLink(status);
    link->setObjectName(QStringLiteral("OpenFolderLink"));
    link->SetLink(tr("<a href=\"open\">Открыть папку</a>"));
    link->setAccessibleName(tr("Открыть папку результатов"));
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Starts hidden, as there are no results to open yet; OpenResultsFolder does nothing while
    // lastResults_ is empty.
    link->hide();
    status->addPermanentWidget(link);
    ui_.OpenFolderLink = link;
    auto* site = new QLabel(status);
    site->setObjectName(QStringLiteral("SiteLabel"));
    // The label shows a root the user may have typed, so it must not be read as rich text.
    site->setTextFormat(Qt::PlainText);
    site->setContentsMargins(0, 0, 8, 0);  // not flush against the window's edge
    status->addPermanentWidget(site);
    ui_.SiteLabel = site;
    // A results folder that has gone since is said when a match would use it.
    resultsFolder_ = OpenProgramSettings()->value(kResultsFolderKey).toString();
    folderOpener_ = &OpenWithDesktop;
}

// Needs the menu actions, the folder link and both panes to exist already, so it comes after
// BuildFileAndSiteMenu and BuildSiteAndFolderLabels.
void TForm1::ConnectFileAndSiteHandlers() {
    connect(ui_.OpenList1, &QAction::triggered, this, &TForm1::OpenList1Click);
    connect(ui_.OpenList2, &QAction::triggered, this, &TForm1::OpenList2Click);
    connect(ui_.SiteCommand, &QAction::triggered, this, &TForm1::SiteClick);
    connect(ui_.ResultsCommand, &QAction::triggered, this, &TForm1::ResultsClick);
    connect(ui_.HistoryCommand, &QAction::triggered, this, &TForm1::HistoryClick);
    connect(ui_.OpenFolderLink, &QLabel::linkActivated, this, &TForm1::OpenResultsFolder);
    // In a scrolling text widget the viewport receives the drag events, not the widget itself, so
    // the filter sits there. Index 0 is the first list, which eventFilter counts on.
    dropTargets_[0] = ui_.Memo1->viewport();
    dropTargets_[1] = ui_.Memo2->viewport();
    for (QWidget* target : dropTargets_) {
        target->setAcceptDrops(true);
        target->installEventFilter(this);
    }
}

// Puts the site in use without loading or storing anything; the flag is kept for later and
// RememberSiteInUse clears it.
void TForm1::SetStartSite(SiteSettings site, bool rememberOnLoad) {
    UseSite(site);
    rememberOnLoad_ = rememberOnLoad;
}

// Keeps the stored site, the session's root, the fetcher's access and the label in step. Change
// the site only through here, or requests and label may disagree. Nothing is fetched, which lets
// LoadSite call it again to go back.
void TForm1::UseSite(const SiteSettings& site) {
    site_ = site;
    session_.SetSiteRoot(site.root);
    // There may be no fetcher, in which case only the other three are updated.
    if (fetcher_) {
        fetcher_->SetAccess(site.access);
    }
    ui_.SiteLabel->setText(tr("Сайт: ") + QString::fromStdString(site.root));
}

// Called once the catalogue has loaded. The flag is cleared first, so it is down even if the write
// throws; a failed write also keeps the root out of the recent list.
void TForm1::RememberSiteInUse() {
    rememberOnLoad_ = false;
    const std::unique_ptr<QSettings> settings = OpenProgramSettings();
    if (!RememberSite(site_, *settings)) {
        throw std::runtime_error(
            tr("Cannot write the settings file \"%1\".").arg(settings->fileName()).toStdString());
    }
    PushRecentEntry(*settings, kRecentSitesKey, QString::fromStdString(site_.root), kRecentSites);
}

void TForm1::SiteClick() {
    gate_.Pass([this] {
        const std::unique_ptr<QSettings> settings = OpenProgramSettings();
        SiteDialog dialog(RecentEntries(*settings, kRecentSitesKey, kRecentSites), site_, this);
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
        // Entries removed in the dialog are stored only on acceptance, but before the load, so
        // they stay removed even if the site then fails. The chosen root joins the list later, in
        // RememberSiteInUse.
        StoreRecentEntries(*settings, kRecentSitesKey, dialog.RecentRoots(), kRecentSites);
        LoadSite(dialog.Chosen());
    });
}

// The same load without the dialog. The lambda holds `site` by reference, so this relies on Pass
// running it before returning.
void TForm1::ChooseSite(const SiteSettings& site) {
    gate_.Pass([this, &site] { LoadSite(site); });
}

// Expects to be called from within gate_.Pass, as SiteClick and ChooseSite do. The result marks
// and the file names of both lists are dropped before the attempt, so they are gone even when the
// new site is refused.
void TForm1::LoadSite(const SiteSettings& site) {
    resultMarks_.reset();
    fileListNames_[0].reset();
    fileListNames_[1].reset();
    Run([this, &site] {
        // Checked before anything is fetched: a root that is no site never reaches the client.
        if (const std::optional<std::string> problem = SiteProblem(site)) {
            throw std::invalid_argument(*problem);
        }
        SiteSettings chosen = site;
        // SiteProblem has already refused a root that is no site, which is why the result is
        // dereferenced without a test. The root from here on is the normalised one, not the text
        // as typed.
        chosen.root = *SiteRootOf(site.root);
        const SiteSettings previous = site_;
        // StartUp works with the session's root, so the new site has to be in place before it
        // runs.
        UseSite(chosen);
        try {
            session_.StartUp();
        } catch (...) {
            UseSite(previous);  // the catalogue in the selectors is still the earlier site's
            throw;
        }
        // Outside the try block: if the settings cannot be written the failure is reported, but
        // the new site stays in use, since its catalogue has loaded.
        RememberSiteInUse();
        const std::size_t entries = session_.Entries().size();
        ShowStatus(Translated(
            "Сайт " + chosen.root + ": " +
                CountWithNoun(entries, "специальность", "специальности", "специальностей") + ".",
            tr("Сайт %1: %n специальностей.", nullptr, static_cast<int>(entries))
                .arg(QString::fromStdString(chosen.root))));
    });
    ShowMarks();
}

void TForm1::OpenList1Click() {
    gate_.Pass([this] { AskListFile(Side::First); });
}

void TForm1::OpenList2Click() {
    gate_.Pass([this] { AskListFile(Side::Second); });
}

// Ends in LoadListFile and not in OpenListFile, because its callers have already passed the gate
// and OpenListFile would enter it again.
void TForm1::AskListFile(Side side) {
    const std::unique_ptr<QSettings> settings = OpenProgramSettings();
    QString folder = settings->value(kListFolderKey).toString();
    // A remembered folder that has since gone or was never set is replaced by the current one.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        folder = QDir::currentPath();
    }
    ListFileDialog dialog(side == Side::First ? 1 : 2, folder,
                          RecentEntries(*settings, kRecentFilesKey, kRecentFiles), this);
    // Cancelling and accepting without a file both end as an empty name, so one test below covers
    // them.
    const QString file = dialog.exec() == QDialog::Accepted ? dialog.ChosenFile() : QString();
    if (file.isEmpty()) {
        return;
    }
    // The folder is stored before the file is read, so the next dialog opens there even if this
    // file cannot be used: /data/a.txt leaves /data.
    settings->setValue(kListFolderKey, QFileInfo(file).absolutePath());
    settings->sync();
    LoadListFile(side, file);
}

void TForm1::OpenListFile(Side side, const QString& file) {
    gate_.Pass([this, side, &file] { LoadListFile(side, file); });
}

// Expects to run inside the gate. The list's old file name is dropped first, so after a failed
// load ListName goes back to the selector's text.
void TForm1::LoadListFile(Side side, const QString& file) {
    const std::size_t row = side == Side::First ? 0 : 1;
    fileListNames_[row].reset();
    bool loaded = false;
    Run([this, side, &file, &loaded] {
        session_.ListFromFile(side, LocalPath(file));
        // Reached only when ListFromFile did not throw; the name and the recent entry below depend
        // on it, so a file that failed gets neither.
        loaded = true;
    });
    if (loaded) {
        fileListNames_[row] = FileListName(file);
        const std::unique_ptr<QSettings> settings = OpenProgramSettings();
        // Stored as an absolute path, so that the entry still leads to the file when the program
        // is started from another folder.
        PushRecentEntry(*settings, kRecentFilesKey, QFileInfo(file).absoluteFilePath(),
                        kRecentFiles);
    }
    ShowMarks();
}

// A list loaded from a file goes by that file's name; otherwise the text of its selector is used.
// LoadListFile and LoadSite keep the stored names up to date.
std::string TForm1::ListName(Side side) const {
    const std::optional<std::string>& name = fileListNames_[side == Side::First ? 0 : 1];
    return name ? *name : Box(side)->Text1251();
}

// Handles drags over the two list panes and leaves all other objects and events to the base class.
// Returning true keeps an event from the pane itself, so the text widget does not apply its own
// drop handling.
bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    const bool list1 = watched == dropTargets_[0];
    if (!list1 && watched != dropTargets_[1]) {
        return QMainWindow::eventFilter(watched, event);
    }
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // A drag is also refused while the gate is busy, so the cursor shows that nothing can be
        // dropped just then.
        if (!DraggedFile(drag->mimeData()).isEmpty() && !gate_.Busy()) {
            drag->acceptProposedAction();
            return true;
        }
        drag->ignore();
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        const QString file = DraggedFile(drop->mimeData());
        if (file.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        // The drop does not ask Busy() itself; OpenListFile takes it through the gate like a menu
        // command.
        OpenListFile(list1 ? Side::First : Side::Second, file);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::ResultsClick() {
    gate_.Pass([this] {
        // With no folder chosen the dialog starts in the current one.
        ResultsFolderDialog dialog(resultsFolder_.isEmpty() ? QDir::currentPath() : resultsFolder_,
                                   this);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return;
        }
        SetResultsFolder(dialog.selectedFiles().front());
    });
}

void TForm1::ChooseResultsFolder(const QString& folder) {
    gate_.Pass([this, &folder] { SetResultsFolder(folder); });
}

// The folder is tested before anything changes, so a refused one leaves both the member and the
// stored setting as they were. Expects to run inside the gate.
void TForm1::SetResultsFolder(const QString& folder) {
    Run([this, &folder] {
        if (!QFileInfo(folder).isDir()) {
            throw std::invalid_argument(
                tr("The folder \"%1\" does not exist").arg(folder).toStdString());
        }
        // Made absolute, so a later change of the working folder does not move the results.
        resultsFolder_ = QFileInfo(folder).absoluteFilePath();
        const std::unique_ptr<QSettings> settings = OpenProgramSettings();
        settings->setValue(kResultsFolderKey, resultsFolder_);
        settings->sync();
        // Names the subfolder and not the chosen folder: for /data it says /data/Результаты
        // поиска.
        ShowStatus(tr("Файлы результатов — в папке %1.")
                       .arg(QDir(resultsFolder_).filePath(QStringLiteral("Результаты поиска"))));
    });
}

// Tests the folder again at the time of use, since it may have been deleted after it was chosen or
// remembered. An empty setting means none was chosen and skips the test. Callers must be ready for
// the exception.
std::filesystem::path TForm1::ResultsBase() const {
    if (!resultsFolder_.isEmpty() && !QFileInfo(resultsFolder_).isDir()) {
        throw std::invalid_argument(tr("The results folder \"%1\" does not exist; choose another "
                                       "with «Папка результатов…»")
                                        .arg(resultsFolder_)
                                        .toStdString());
    }
    return LocalPath(resultsFolder_);
}

void TForm1::HistoryClick() {
    gate_.Pass([this] {
        const std::unique_ptr<QSettings> settings = OpenProgramSettings();
        HistoryDialog dialog(history_->File(), history_->InUse(), HistoryFileNamed(*settings),
                             DefaultHistoryPath(), this);
        if (dialog.exec() != QDialog::Accepted) {
            return;
        }
        const HistoryDialog::Choice choice = dialog.Chosen();
        // Runs within the gate already passed, so it calls SetHistory and not ChooseHistory.
        SetHistory(choice.enabled, choice.file);
    });
}

void TForm1::ChooseHistory(bool enabled, const std::filesystem::path& file) {
    gate_.Pass([this, enabled, &file] { SetHistory(enabled, file); });
}

// Stores the choice first and applies it second: if the settings cannot be written, the history in
// use stays as it was.
void TForm1::SetHistory(bool enabled, const std::filesystem::path& file) {
    Run([this, enabled, &file] {
        const std::unique_ptr<QSettings> settings = OpenProgramSettings();
        // Off keeps the file named, so that turning the history on again finds it.
        const std::filesystem::path named = file.empty() ? HistoryFileNamed(*settings) : file;
        if (!StoreHistorySetting(*settings, enabled, named)) {
            throw std::runtime_error(tr("Cannot write the settings file \"%1\".")
                                         .arg(settings->fileName())
                                         .toStdString());
        }
        // No path turns the history off, though its file name has just been stored.
        history_->Use(enabled ? std::optional(named) : std::nullopt);
        // What the history said on opening (a file kept aside, a file it cannot use) is said
        // here, once, with the choice.
        const QString notice = std::exchange(historyNotice_, QString());
        const QString path = QFile::decodeName(QByteArray::fromStdString(named.native()));
        QString text;
        // `enabled` is what was asked for and InUse() is what came of it; asked for but not in use
        // gets the last text, with the notice after it if there is one.
        if (!enabled) {
            text = tr("История выключена: загруженные списки не записываются.");
        } else if (history_->InUse()) {
            text =
                tr("История — в файле «%1», %2.").arg(path, DataSizeText(HistoryFileSize(named)));
        } else {
            text = tr("История не ведётся.");
        }
        ShowStatus((notice.isEmpty() ? text : text + QLatin1Char(' ') + notice).toStdString());
    });
}

void TForm1::OpenResultsFolder() {
    gate_.Pass([this] {
        if (lastResults_.isEmpty()) {
            return;
        }
        Guarded(report_, [this] {
            // The opener only returns false; the exception turns that into a message for Guarded
            // to report.
            if (!folderOpener_(lastResults_)) {
                throw std::runtime_error(
                    tr("Cannot open the folder \"%1\".").arg(lastResults_).toStdString());
            }
        });
    });
}

// Adds to what the status line already says, so it must run after the command's report is set. A
// one-line report with two warnings becomes three lines; on an empty line the first warning starts
// without a break.
void TForm1::ShowWarnings() {
    QString text = ui_.StatusLine->text();
    for (const PageWarning& warning : session_.TakeWarnings()) {
        if (!text.isEmpty()) {
            text += QLatin1Char('\n');
        }
        text += StatusTexts::Warning(warning);
    }
    ui_.StatusLine->setText(text);
}

}  // namespace vr
