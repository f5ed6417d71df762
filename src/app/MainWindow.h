#pragma once
// The program's one window, TForm1: five list panes, two selector rows with their place
// labels, and a menu bar of five commands. It shows a Session and forwards every event to it;
// what a command does is the session's.

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/BudgetMarks.h"
#include "app/Choosers.h"
#include "app/CommandGate.h"
#include "app/ErrorReporter.h"
#include "app/FileDialogs.h"
#include "app/FindBar.h"
#include "app/FindEverywhereWindow.h"
#include "app/FolderLink.h"
#include "app/HelpMenu.h"
#include "app/OverlapWindow.h"
#include "app/OverrideCursor.h"
#include "app/PageFetcher.h"
#include "app/PaneView.h"
#include "app/Selector.h"
#include "app/Translations.h"
#include "app/WindowHistory.h"
#include "session/Session.h"
#include "site/Catalogue.h"
#include "site/PageSource.h"
#include "site/SiteAccess.h"

namespace vr {

// Opens a folder for the user (the desktop's file manager); false when nothing could.
using FolderOpener = std::function<bool(const QString& folder)>;
// After "Отмена" in the run over all specialties: whether to show the lists that arrived.
using PartialMapQuestion = std::function<bool(QWidget* window)>;
// The window's way: a question box, "Нет" the default.
bool AskToShowPartialMap(QWidget* window);

class TForm1 : public QMainWindow, private SessionView {
    Q_OBJECT
  public:
    // Builds the window and runs FormCreate before returning; the window is not shown yet.
    // Without a page source the window fetches through its own PageFetcher; without a
    // reporter failures go to a message box.
    explicit TForm1(std::string siteRoot, PageSource pageSource = {}, ErrorReporter reporter = {},
                    QWidget* parent = nullptr);
    // The program's way: builds the window and shows it; FormCreate runs from the event loop,
    // so the window is on screen, its selectors empty, while the catalogue loads.
    struct ShowFirst {};
    TForm1(ShowFirst, std::string siteRoot, PageSource pageSource = {},
           ErrorReporter reporter = {});
    ~TForm1() override;
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;

    // The window's tables: panes 1 to 5 and selector rows 1 and 2, counted from 1.
    const PaneTable& Memos() const { return memos_; }
    const TChooser& Choosers(int index1) const { return choosers_[index1]; }
    const TSource& Sources() const { return session_.Sources(); }
    std::int32_t SourceCount() const { return session_.SourceCount(); }
    const std::string& SiteRoot() const { return session_.SiteRoot(); }
    // The site in use and how it is reached.
    const SiteSettings& Site() const { return site_; }
    // Before FormCreate runs (the ShowFirst way): the site to start with, and whether to
    // remember it once its catalogue has loaded (a --site-root of the command line).
    void SetStartSite(SiteSettings site, bool rememberOnLoad);
    // Where "Результаты поиска" is made; empty: the working folder.
    const QString& ResultsFolder() const { return resultsFolder_; }
    // How the status line's "Открыть папку" opens the results folder (default: the desktop's
    // way, QDesktopServices).
    void SetFolderOpener(FolderOpener opener) { folderOpener_ = std::move(opener); }
    // How the window asks whether to show a cancelled run's map (default: a question box).
    void SetPartialMapQuestion(PartialMapQuestion ask) { askPartialMap_ = std::move(ask); }

    // Controls, named as the program names them. The window made them and keeps them; the
    // accessors hand them out for reading and driving, never for replacing.
    QMenuBar* MainMenu1() const { return ui_.MainMenu1; }  // the menu bar of the commands
    QAction* N1() const { return ui_.N1; }  // "Задержать вредителей!": match list 1 with list 2
    QAction* N4() const { return ui_.N4; }  // "Стереть вредителей с лица Земли!": empty panes
    QAction* N11() const { return ui_.N11; }  // "Из файла 1": list 1 from in1.txt
    QAction* N21() const { return ui_.N21; }  // "Из файла 2": list 2 from in2.txt
    QAction* AllSpecialties() const {
        return ui_.AllSpecialties;
    }  // "Все специальности…": the map of all of them
    QAction* FindMe() const { return ui_.FindMe; }  // "Найти себя…" (Ctrl+F): the find bar
    QLabel* Label1() const { return ui_.Label1; }
    QLabel* Label2() const { return ui_.Label2; }
    QLabel* Label3() const { return ui_.Label3; }
    QLabel* Label4() const { return ui_.Label4; }
    QLabel* Label5() const { return ui_.Label5; }
    QLabel* Label6() const { return ui_.Label6; }
    QLabel* Label7() const { return ui_.Label7; }
    QLabel* Label8() const { return ui_.Label8; }
    QLabel* Label9() const { return ui_.Label9; }
    QLabel* Label10() const { return ui_.Label10; }
    QLabel* Label11() const { return ui_.Label11; }
    QLabel* Label12() const { return ui_.Label12; }
    QLabel* Label13() const { return ui_.Label13; }
    PaneView* Memo1() const { return ui_.Memo1; }
    PaneView* Memo2() const { return ui_.Memo2; }
    PaneView* Memo3() const { return ui_.Memo3; }
    PaneView* Memo4() const { return ui_.Memo4; }
    PaneView* Memo5() const { return ui_.Memo5; }
    Selector* ComboBox1() const { return ui_.ComboBox1; }
    Selector* ComboBox2() const { return ui_.ComboBox2; }
    QLabel* StatusLine() const { return ui_.StatusLine; }
    FindBar* FindMeBar() const { return ui_.FindMeBar; }
    // The history: the file the window records into (none: off), "Что изменилось".
    WindowHistory& HistoryView() const { return *history_; }
    void UseHistory(const std::optional<std::filesystem::path>& file) {
        historyFile_ = file;
        history_->Use(file);
    }
    // "Справка", after the other menus.
    HelpMenu* Help() const { return help_; }
    // Made by the first "Все специальности…"; none before.
    OverlapWindow* Overlap() const { return ui_.Overlap; }
    // Made by the find bar's first "Во всех специальностях"; none before.
    FindEverywhereWindow* Everywhere() const { return ui_.Everywhere; }
    // "Файлы и сайт": the drop-down of the file and site commands below.
    QMenu* FilesAndSite() const { return ui_.FilesAndSite; }
    QAction* OpenList1() const { return ui_.OpenList1; }  // "Открыть список 1…" (Ctrl+O)
    QAction* OpenList2() const { return ui_.OpenList2; }  // "Открыть список 2…" (Ctrl+Shift+O)
    QAction* SiteCommand() const { return ui_.SiteCommand; }  // "Сайт…"
    QAction* ResultsCommand() const { return ui_.ResultsCommand; }  // "Папка результатов…"
    QAction* HistoryCommand() const { return ui_.HistoryCommand; }  // "История…"
    QLabel* SiteLabel() const { return ui_.SiteLabel; }  // the site in use, in the status bar
    QLabel* OpenFolderLink() const { return ui_.OpenFolderLink; }  // shown after a match
    // "Язык": Русский, Українська, English; the checked one is the window's language.
    QMenu* LanguageMenu() const { return ui_.LanguageMenu; }

  public slots:
    // The handlers. Each passes gate_ first: none starts while another command or a page
    // fetch is under way, whichever way it was reached (a start-up turned away tries again).
    void FormCreate();
    void N1Click();
    void N4Click();
    void N11Click();
    void N21Click();
    void AllSpecialtiesClick();
    // The find bar's name on every list (WindowFindEverywhere.cpp).
    void FindEverywhereClick();
    void ComboBox1Change();
    void ComboBox2Change();
    void ComboBox1KeyPress(unsigned char code);
    void ComboBox2KeyPress(unsigned char code);
    // The file and site commands; each asks in its dialog, then runs as below.
    void OpenList1Click();
    void OpenList2Click();
    void SiteClick();
    void ResultsClick();
    void HistoryClick();
    // The site chosen in "Сайт…": checked first (SiteProblem) without any fetch; its
    // catalogue is loaded at once and, only when it loaded, the site is remembered and put at
    // the top of the recent sites. A site that fails leaves the earlier one in use.
    void ChooseSite(const SiteSettings& site);
    // A list from a text file into pane 1 or 2, as "Из файла 1" loads it; the results of a
    // match with it are named after the file.
    void OpenListFile(Side side, const QString& file);
    // Where "Результаты поиска" goes from now on (remembered).
    void ChooseResultsFolder(const QString& folder);
    // The history from now on (remembered): recorded into `file`, or none when not `enabled`.
    void ChooseHistory(bool enabled, const std::filesystem::path& file);
    // Opens the folder of the last match's result files.
    void OpenResultsFolder();
    // The window's language from now on (remembered); every text that is shown changes at once.
    void ChooseLanguage(Language language);
    // Brings back the size, place and maximised state the window had when last closed (onto a
    // screen there is now), and keeps them again when it closes.
    void RememberPlacement();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    struct Unstarted {};
    TForm1(Unstarted, std::string siteRoot, PageSource pageSource, ErrorReporter reporter,
           QWidget* parent);
    // The window's controls; all made by BuildLayout but the overlap window.
    struct Controls {
        QMenuBar* MainMenu1 = nullptr;
        QAction* N1 = nullptr;
        QAction* N4 = nullptr;
        QAction* N11 = nullptr;
        QAction* N21 = nullptr;
        QAction* AllSpecialties = nullptr;
        QAction* FindMe = nullptr;
        QLabel* Label1 = nullptr;       // caption of list 1 (specialty 1)
        QLabel* Label2 = nullptr;       // caption of list 2 (specialty 2)
        QLabel* Label3 = nullptr;       // caption of the pane of both lists
        QLabel* Label4 = nullptr;       // caption of the pane of list 1 only
        QLabel* Label5 = nullptr;       // caption of the pane of list 2 only
        QLabel* Label6 = nullptr;       // "Всего мест:" of row 1
        QLabel* Label7 = nullptr;       // "Бюджет:" of row 1
        QLabel* Label8 = nullptr;       // "Всего мест:" of row 2
        QLabel* Label9 = nullptr;       // "Бюджет:" of row 2
        QLabel* Label10 = nullptr;      // total places of row 1's entry
        QLabel* Label11 = nullptr;      // budget places of row 1's entry
        QLabel* Label12 = nullptr;      // total places of row 2's entry
        QLabel* Label13 = nullptr;      // budget places of row 2's entry
        PaneView* Memo1 = nullptr;      // list 1
        PaneView* Memo2 = nullptr;      // list 2
        PaneView* Memo3 = nullptr;      // in both lists
        PaneView* Memo4 = nullptr;      // only in list 1
        PaneView* Memo5 = nullptr;      // only in list 2
        Selector* ComboBox1 = nullptr;  // selector of row 1: specialty 1
        Selector* ComboBox2 = nullptr;  // selector of row 2: specialty 2
        QLabel* StatusLine = nullptr;   // what the last command did, under the client area
        FindBar* FindMeBar = nullptr;   // the find bar, under the client area
        OverlapWindow* Overlap = nullptr;
        FindEverywhereWindow* Everywhere = nullptr;
        QMenu* FilesAndSite = nullptr;
        QAction* OpenList1 = nullptr;
        QAction* OpenList2 = nullptr;
        QAction* SiteCommand = nullptr;
        QAction* ResultsCommand = nullptr;
        QAction* HistoryCommand = nullptr;
        QLabel* SiteLabel = nullptr;
        FolderLink* OpenFolderLink = nullptr;
        QMenu* LanguageMenu = nullptr;
    };

    // The layout, in the order it is built.
    void BuildLayout();
    void SetUpFrame();
    void BuildMenu();
    QWidget* BuildClientArea();
    void BuildLabels(QWidget* client);
    void BuildPanes(QWidget* client);
    void BuildSelectors(QWidget* client);
    // The panes follow the client area's size; the rest keeps its place.
    void FitClientArea(QWidget* client);
    // The height of the menu bar, the status line and, when `withFindBar`, the find bar.
    int ChromeHeight(bool withFindBar) const;
    void NameByCaptions();
    void SetTabOrder();
    void BuildFindBar();
    void BuildStatusLine();
    void PlaceOnScreen();
    void ConnectHandlers();
    // The file and site commands, together after the others.
    void BuildFileAndSiteMenu();
    void BuildSiteAndFolderLabels();
    void ConnectFileAndSiteHandlers();
    // "Язык", after the file and site commands.
    void BuildLanguageMenu();
    // Every text the window made, again in the language now in use.
    void changeEvent(QEvent* event) override;
    void Retranslate();
    // Files dropped on pane 1 or 2.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Runs one step of a command under the busy cursor; a failure is reported and goes no
    // further. The status line is emptied first: only what this command does is said there,
    // with the warnings of the pages it loaded. Every command comes in through gate_ first.
    template <class Step>
    void Run(Step&& step) {
        ShowStatus(std::string());
        ui_.OpenFolderLink->hide();
        session_.TakeWarnings();  // those of a run that said nothing, such as the map's
        Guarded(report_, [&] {
            OverrideCursor busy(Qt::WaitCursor);
            step();
        });
        ShowWarnings();
        AnnounceStatus();
    }
    // A screen reader is told what the status line says now.
    void AnnounceStatus();
    // Names the parts Qt makes inside the controls (edit fields, the status bar).
    void NameInnerParts();
    // The commands' bodies, behind the gate already.
    void StartUp();
    void Match();
    void ClearAll();
    void ListFromFile(Side side);
    void ChooserChanged(Side side);
    void ChooserKeyPress(Side side, unsigned char code);
    void ShowStatus(const std::string& utf8);
    void ShowStatus(QString text);
    // The warnings of the pages just loaded, on the status line under what it says.
    void ShowWarnings();
    // The site for the fetches that follow; its name in the status bar.
    void UseSite(const SiteSettings& site);
    // After a catalogue loaded: remembers the site and puts it first among the recent ones.
    void RememberSiteInUse();
    // What the result files of a match are named after, for the row's list.
    std::string ListName(Side side) const;
    // Where "Результаты поиска" is made for a match; throws when the chosen folder is gone.
    std::filesystem::path ResultsBase() const;
    // The bodies of the file and site commands, behind the gate already.
    void LoadSite(const SiteSettings& site);
    void AskListFile(Side side);
    void LoadListFile(Side side, const QString& file);
    void SetResultsFolder(const QString& folder);
    void SetHistory(bool enabled, const std::filesystem::path& file);
    Selector* Box(Side side) const { return side == Side::First ? ui_.ComboBox1 : ui_.ComboBox2; }
    // Gives every pane the marks that fit what it holds now and searches the find bar's name
    // again.
    void ShowMarks();
    // The window's height follows the find bar: the client area keeps its size.
    void FitHeight();
    // Fetches every list (the cached ones again only on `refresh`) and shows their map.
    void ShowOverlap(bool refresh);
    // The fetching part, under a progress window whose "Отмена" ends it with what it has.
    // None when the run was cancelled and what arrived is not to be shown.
    std::optional<OverlapMap> FetchOverlap(bool refresh);
    // Runs `fetch` (which says whether the run was cut short) under that progress window with
    // the progress it shows. False when it was cancelled and what arrived is not to be shown.
    bool WithListProgress(const std::function<bool(const ListProgress&)>& fetch);
    // Puts two catalogue entries into the selectors as the user would pick them, and matches.
    void MatchEntries(std::size_t entry1, std::size_t entry2);

    // SessionView: the rows as the session changes them.
    void ItemsFilled(Side side) override;
    void ItemSelected(Side side, int index) override;
    void PlacesShown(Side side) override;
    void ListLoaded(Side side, const ListOrigin& origin) override;
    void StoredPageShown(const std::string& address, UtcTime fetched) override;
    // "Что изменилось" for the row's list.
    void ShowChanges(Side side);

    Controls ui_;
    CommandGate gate_;                      // before the session, whose page source it watches
    std::unique_ptr<PageFetcher> fetcher_;  // none when a page source is given
    Session session_;
    std::unique_ptr<WindowHistory> history_;  // after the session, which it records for
    QString historyNotice_;  // the history's failure, said with the next status text
    ErrorReporter report_;
    PaneTable memos_;
    ChooserTable choosers_;
    std::optional<std::array<PaneMarks, 3>> resultMarks_;  // of the match panes 3-5 hold
    SiteSettings site_;
    bool rememberOnLoad_ = false;  // the site is remembered once its catalogue has loaded
    // A list from "Открыть список": the file's name, which names the results (Windows-1251).
    std::optional<std::string> fileListNames_[2];
    QString resultsFolder_;  // empty: the working folder
    QString lastResults_;    // the folder of the last match's files
    FolderOpener folderOpener_;
    PartialMapQuestion askPartialMap_ = &AskToShowPartialMap;
    QWidget* dropTargets_[2] = {};    // the viewports of panes 1 and 2, which take files
    bool rememberPlacement_ = false;  // the placement is kept in the settings on close
    std::optional<std::filesystem::path> historyFile_;  // as About tells it
    HelpMenu* help_ = nullptr;
};

}  // namespace vr
