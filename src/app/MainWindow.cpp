/*
 * Builds the main window in code and joins its controls to session_, which does the work and
 * reports back through view methods such as ItemsFilled(), PlacesShown() and ListLoaded(). A menu
 * or selector signal goes through gate_.Pass() to a command method, which makes its session call
 * inside Run() or Guarded(); commands that change the panes finish with ShowMarks(). resultMarks_
 * holds the marks of the last match and is reset before a command that makes them stale. The
 * widgets must exist before handlers are connected, and both come before StartUp().
 */
#include "app/MainWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <optional>
#include <utility>

#include "app/Announce.h"
#include "app/InputGate.h"
#include "app/MenuBarStyle.h"
#include "app/StatusTexts.h"
#include "app/WindowFit.h"
#include "cli/SiteRootOption.h"
#include "session/FiguresText.h"
#include "session/StatusText.h"
#include "text/Cp1251.h"

namespace vr {

namespace {

// The size the pixel positions below are drawn for. The right-hand panes end at 504 + 550 = 1054,
// which leaves 24 pixels, the same margin as on the left.
constexpr int kClientWidth = 1078;
constexpr int kClientHeight = 517;
// The smallest client area: the window with its menu, find bar and status line still fits a
// 1024×600 screen, every control whole; the panes give up the difference.
constexpr int kMinClientWidth = 978;
constexpr int kMinClientHeight = 397;
// How soon a start-up that found another command fetching tries again.
constexpr std::chrono::milliseconds kStartRetry{50};

QFont WindowFont() {
    // Where "MS Sans Serif" is missing, a sans-serif of similar width keeps "Всего мест:" clear
    // of the value label 64 pixels to its right.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial"), QStringLiteral("DejaVu Sans Condensed")});
    font.setStyleHint(QFont::SansSerif);
    // Pixels, not points: captions and values stand at fixed pixel positions, so the text must not
    // grow with the screen's resolution setting.
    font.setPixelSize(11);
    return font;
}

void Name(QWidget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
}

// What a screen reader calls a control: its caption, without the colon that leads to it.
QString CaptionName(const QLabel* caption) {
    QString text = caption->text();
    if (text.endsWith(QLatin1Char(':'))) {
        text.chop(1);
    }
    return text;
}

}  // namespace

// Runs FormCreate() before returning, so a caller gets a window whose start-up has run or, if the
// gate was busy, is waiting for a retry.
TForm1::TForm1(std::string siteRoot, PageSource pageSource, ErrorReporter reporter, QWidget* parent)
    : TForm1(Unstarted{}, std::move(siteRoot), std::move(pageSource), std::move(reporter), parent) {
    FormCreate();
}

// Shows the window first and leaves start-up to the event loop, so the window is up while the
// first fetches run. With `this` as the timer's context, the call is dropped if the window is
// destroyed earlier.
TForm1::TForm1(ShowFirst, std::string siteRoot, PageSource pageSource, ErrorReporter reporter)
    : TForm1(Unstarted{}, std::move(siteRoot), std::move(pageSource), std::move(reporter),
             nullptr) {
    show();
    QTimer::singleShot(0, this, &TForm1::FormCreate);
}

// Builds everything but starts nothing; the other two constructors delegate here. The initialisers
// lean on one another: session_ uses gate_ and fetcher_, and memos_ uses the panes of session_.
// Members are initialised in the order the class declares them, so reordering those declarations
// would break this. A fetcher is made only when no page source was given, and that test has to
// come before `pageSource` is moved.
TForm1::TForm1(Unstarted, std::string siteRoot, PageSource pageSource, ErrorReporter reporter,
               QWidget* parent)
    : QMainWindow(parent),
      fetcher_(pageSource ? nullptr : std::make_unique<PageFetcher>()),
      session_(std::move(siteRoot),
               gate_.Watch(pageSource ? std::move(pageSource) : fetcher_->Source())),
      report_(reporter ? std::move(reporter) : ErrorReporter(&ShowErrorBox)),
      memos_(session_.Panes().list1, session_.Panes().list2, session_.Panes().both,
             session_.Panes().onlyFirst, session_.Panes().onlySecond) {
    // `siteRoot` has been moved from by now, so the root is read back from the session.
    site_.root = session_.SiteRoot();
    if (fetcher_) {
        session_.SetLastPageEncoding([this] { return fetcher_->LastContentEncoding(); });
        session_.SetLastPageDigest([this] { return fetcher_->LastBodySha256(); });
    }
    BuildLayout();
    ConnectHandlers();
    // From here the session may call the view methods, which write to widgets, so the layout has
    // to be built already.
    session_.SetView(this);
    // The text is shown at once and also kept, because the command now running may overwrite the
    // status line with its own report; ShowStatus() then adds the kept text.
    history_ = std::make_unique<WindowHistory>(session_, this, [this](const QString& text) {
        historyNotice_ = text;
        ui_.StatusLine->setText(text);
    });
    history_->AddCommands(ui_.Memo1, ui_.Memo2, ui_.FilesAndSite);
    connect(history_->AddPlotCommand(ui_.FindMeBar), &QAction::triggered, this, [this] {
        gate_.Pass([this] {
            Guarded(report_, [this] { history_->OpenPlot(ui_.FindMeBar->Field()->text()); });
        });
    });
    // `side` is captured by value, since the handlers run long after this loop has ended.
    for (const Side side : {Side::First, Side::Second}) {
        connect(history_->ChangesOf(side), &QAction::triggered, this,
                [this, side] { gate_.Pass([this, side] { ShowChanges(side); }); });
    }
    UseSite(site_);
    // The facts are gathered when asked for, not now, so they follow later changes of site,
    // history file and results folder. With no results folder set, the current directory stands in
    // for it.
    help_ = new HelpMenu(ui_.MainMenu1, this, [this] {
        return AboutFacts{
            .siteRoot = QString::fromStdString(session_.SiteRoot()),
            .settingsFile = OpenProgramSettings()->fileName(),
            .historyFile = historyFile_ ? QFile::decodeName(historyFile_->c_str()) : QString(),
            .resultsFolder = QDir(resultsFolder_.isEmpty() ? QDir::currentPath() : resultsFolder_)
                                 .absoluteFilePath(QStringLiteral("Результаты поиска"))};
    });
}

void TForm1::ShowChanges(Side side) {
    Guarded(report_, [this, side] { history_->OpenChanges(side, [this] { ShowMarks(); }); });
}

void TForm1::StoredPageShown(const std::string& /*address*/, UtcTime fetched) {
    history_->StoredShown(fetched);
    ShowStatus(tr("Страница не загружена: показана из истории от ") + LocalTimeText(fetched));
}

TForm1::~TForm1() {
    // Detached first, so that the session cannot call into a window that is already being taken
    // apart.
    session_.SetView(nullptr);
    for (QWidget* target : dropTargets_) {
        target->removeEventFilter(this);
    }
    // The panes' views go before the panes they show.
    delete takeCentralWidget();
}

// Each step relies on earlier ones. FitClientArea() records the geometry the widgets have at that
// moment, so it follows their placing. NameInnerParts() copies names that NameByCaptions() sets
// and names the status bar. The final resize() needs the menu and status bar to exist, because
// ChromeHeight() measures them.
void TForm1::BuildLayout() {
    SetUpFrame();
    BuildMenu();
    QWidget* client = BuildClientArea();
    BuildLabels(client);
    BuildPanes(client);
    BuildSelectors(client);
    FitClientArea(client);
    NameByCaptions();
    SetTabOrder();
    BuildFindBar();
    BuildStatusLine();
    NameInnerParts();
    // Work starts in the first row's selector.
    ui_.ComboBox1->setFocus(Qt::OtherFocusReason);
    resize(kClientWidth, kClientHeight + ChromeHeight(false));
    PlaceOnScreen();
}

void TForm1::FitClientArea(QWidget* client) {
    // Each row's pane takes its share of the extra room; what stands below it moves with it.
    const auto rule = [](QWidget* widget, Column column, bool wide, int rowsAbove, bool tall) {
        return FitRule{.widget = widget,
                       .designed = widget->geometry(),
                       .column = column,
                       .growsWide = wide,
                       .rowsAbove = rowsAbove,
                       .growsTall = tall};
    };
    // The number is how many growing panes stand above the widget in its column. Memo5 has 2, for
    // Memo3 and Memo4, while Label4 has 1, for Memo3 alone. A wrong count would let a caption
    // drift away from its pane.
    std::vector<FitRule> rules = {
        rule(ui_.Memo1, Column::Left, true, 0, true),
        rule(ui_.Memo2, Column::Left, true, 1, true),
        rule(ui_.Label3, Column::Right, false, 0, false),
        rule(ui_.Memo3, Column::Right, true, 0, true),
        rule(ui_.Label4, Column::Right, false, 1, false),
        rule(ui_.Memo4, Column::Right, true, 1, true),
        rule(ui_.Label5, Column::Right, false, 2, false),
        rule(ui_.Memo5, Column::Right, true, 2, true),
    };
    // These stand below Memo1 and move down as it grows, but keep their size. The first row's
    // labels and ComboBox1 need no rule, because nothing above them grows.
    for (QWidget* rowTwo :
         {static_cast<QWidget*>(ui_.Label2), static_cast<QWidget*>(ui_.ComboBox2),
          static_cast<QWidget*>(ui_.Label8), static_cast<QWidget*>(ui_.Label9),
          static_cast<QWidget*>(ui_.Label12), static_cast<QWidget*>(ui_.Label13)}) {
        rules.push_back(rule(rowTwo, Column::Left, false, 1, false));
    }
    new ClientFit(client, QSize(kClientWidth, kClientHeight), std::move(rules));
}

// The height of everything outside the client area: menu bar, status bar and, if asked for, the
// find bar. The caller says whether to count the find bar, so that FitHeight() can also work out
// the height from before a change.
int TForm1::ChromeHeight(bool withFindBar) const {
    // A menu bar too narrow for its commands may wrap, so its height is asked for the present
    // width; sizeHint() serves when that gives nothing.
    const int menuHeight = ui_.MainMenu1->heightForWidth(width()) > 0
                               ? ui_.MainMenu1->heightForWidth(width())
                               : ui_.MainMenu1->sizeHint().height();
    const int findHeight = withFindBar ? ui_.FindMeBar->sizeHint().height() : 0;
    // Searched for rather than asked from statusBar(), which would create a status bar if there
    // were none.
    const auto* status = findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    const int statusHeight = status == nullptr ? 0 : status->sizeHint().height();
    return menuHeight + findHeight + statusHeight;
}

// Until this is called, the window neither restores its placement nor stores it on closing. A
// stored geometry passes through OntoScreens() with the screens present now, since they may differ
// from those of the last run.
void TForm1::RememberPlacement() {
    rememberPlacement_ = true;
    const std::unique_ptr<QSettings> settings = OpenProgramSettings();
    Placement placement;
    if (!LoadPlacement(*settings, placement)) {
        // The first run: on a screen smaller than the window it takes the free area, down to
        // its smallest size.
        const QList<QRect> areas = FreeScreenAreas();
        if (!areas.isEmpty()) {
            // The title bar and borders are taken off first, so that the whole frame fits. With a
            // free area of 1024×600 and a frame of 8×30 the room is 1016×570, and a width of 1078
            // is cut to 1016. The minimum size is applied last and so wins over the room.
            const QSize frame = frameGeometry().size() - size();
            const QSize room = areas.front().size() - frame;
            resize(size().boundedTo(room).expandedTo(minimumSizeHint()));
            PlaceOnScreen();
        }
        return;
    }
    // Set before maximising, so that this is the size the window returns to when it is restored.
    setGeometry(OntoScreens(placement.geometry, FreeScreenAreas()));
    if (placement.maximized) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

// For a maximised or full-screen window the normal geometry is stored, otherwise the next run
// would restore to a window as large as the screen. A close held back by InputGate does not get
// here until it is repeated.
void TForm1::closeEvent(QCloseEvent* event) {
    if (rememberPlacement_) {
        const std::unique_ptr<QSettings> settings = OpenProgramSettings();
        StorePlacement(*settings,
                       {.geometry = isMaximized() || isFullScreen() ? normalGeometry() : geometry(),
                        .maximized = isMaximized()});
    }
    QMainWindow::closeEvent(event);
}

void TForm1::SetUpFrame() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(tr("Вредители"));
    // With CustomizeWindowHint the title bar gets just the parts listed. The flags are set before
    // the window is first shown, because setWindowFlags() hides a visible one.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(WindowFont());
}

void TForm1::BuildMenu() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    bar->setAccessibleName(tr("Команды"));
    // Keeps the bar inside the window on platforms that would move it out; ChromeHeight() counts
    // on it being there.
    bar->setNativeMenuBar(false);
    auto* barStyle = new MenuBarStyle;
    // setStyle() does not take ownership, so the bar is made the parent and deletes the style with
    // itself.
    barStyle->setParent(bar);
    bar->setStyle(barStyle);
    ui_.MainMenu1 = bar;
    const auto command = [bar](const char* name, const QString& caption, QKeySequence keys) {
        QAction* action = bar->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        return action;
    };
    ui_.N1 = command("N1", tr("Задержать вредителей!"), QKeySequence(Qt::Key_F9));
    ui_.N4 = command("N4", tr("Стереть вредителей с лица Земли!"),
                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete));
    ui_.N11 = command("N11", tr("Из файла 1"), QKeySequence(Qt::CTRL | Qt::Key_1));
    ui_.N21 = command("N21", tr("Из файла 2"), QKeySequence(Qt::CTRL | Qt::Key_2));
    ui_.FindMe = command("FindMe", tr("Найти себя…"), QKeySequence::Find);
    ui_.AllSpecialties = command("AllSpecialties", tr("Все специальности…"), QKeySequence());
    BuildFileAndSiteMenu();
}

QWidget* TForm1::BuildClientArea() {
    auto* client = new QWidget(this);
    Name(client, "ClientArea");
    client->setMinimumSize(kMinClientWidth, kMinClientHeight);
    client->resize(kClientWidth, kClientHeight);
    setCentralWidget(client);
    return client;
}

// Each row of the table carries the address of the ui_ field it fills, so one loop both makes a
// label and registers it. Values stand 64 pixels right of their captions: 384 and 448 in the first
// row, 392 and 456 in the second.
void TForm1::BuildLabels(QWidget* client) {
    struct LabelPlace {
        QLabel** field;
        const char* name;
        int left, top;
        QString text;
    };
    const LabelPlace labels[] = {
        {&ui_.Label1, "Label1", 24, 8, tr("Камера предварительного заключения (Специальность 1):")},
        {&ui_.Label2, "Label2", 24, 256,
         tr("Камера предварительного заключения (Специальность 2):")},
        {&ui_.Label3, "Label3", 504, 16,
         tr("Общественная камера (они подали на 2 специальности):")},
        {&ui_.Label4, "Label4", 504, 176, tr("Камера строгого режима №1:")},
        {&ui_.Label5, "Label5", 504, 336, tr("Камера строгого режима №2:")},
        {&ui_.Label6, "Label6", 384, 12, TotalCaption()},
        {&ui_.Label7, "Label7", 384, 28, BudgetCaption()},
        {&ui_.Label8, "Label8", 392, 260, TotalCaption()},
        {&ui_.Label9, "Label9", 392, 276, BudgetCaption()},
        {&ui_.Label10, "Label10", 448, 12, QString()},
        {&ui_.Label11, "Label11", 448, 28, QString()},
        {&ui_.Label12, "Label12", 456, 260, QString()},
        {&ui_.Label13, "Label13", 456, 276, QString()},
    };
    for (const LabelPlace& place : labels) {
        auto* label = new QLabel(place.text, client);
        Name(label, place.name);
        label->move(place.left, place.top);
        // No layout manages these labels, so each is sized to its text here, and again in
        // Retranslate() when the text changes.
        label->adjustSize();
        *place.field = label;
    }
    for (const auto& [value, caption] :
         {std::pair{ui_.Label10, TotalCaption()}, std::pair{ui_.Label11, BudgetCaption()},
          std::pair{ui_.Label12, TotalCaption()}, std::pair{ui_.Label13, BudgetCaption()}}) {
        ShowPlaceValue(value, caption, QString());
    }
}

// The rows must stay in the order Memo1 to Memo5: the position in the table picks the text to
// show, and memos_ counts from 1, so row 0 shows memos_[1]. The order there is the two lists,
// those in both, only in the first, only in the second.
void TForm1::BuildPanes(QWidget* client) {
    struct PanePlace {
        PaneView** field;
        const char* name;
        int left, top, width, height;
    };
    const PanePlace panes[] = {
        {&ui_.Memo1, "Memo1", 24, 48, 450, 200},   {&ui_.Memo2, "Memo2", 24, 296, 450, 200},
        {&ui_.Memo3, "Memo3", 504, 32, 550, 140},  {&ui_.Memo4, "Memo4", 504, 192, 550, 140},
        {&ui_.Memo5, "Memo5", 504, 352, 550, 140},
    };
    const QFont paneFont = PaneFont();
    for (std::size_t i = 0; i < std::size(panes); ++i) {
        const PanePlace& place = panes[i];
        auto* view = new PaneView(memos_[static_cast<int>(i) + 1], client);
        Name(view, place.name);
        view->setFont(paneFont);
        view->setGeometry(place.left, place.top, place.width, place.height);
        *place.field = view;
    }
    // How a list gets into an empty list pane; painted, never part of its text.
    for (PaneView* list : {ui_.Memo1, ui_.Memo2}) {
        list->SetEmptyHint(tr("Выберите специальность и нажмите Enter, или откройте файл"));
    }
}

void TForm1::BuildSelectors(QWidget* client) {
    struct SelectorPlace {
        Selector** field;
        const char* name;
        int left, top, width, height;
    };
    const SelectorPlace selectors[] = {
        {&ui_.ComboBox1, "ComboBox1", 24, 24, 353, 21},
        {&ui_.ComboBox2, "ComboBox2", 24, 272, 361, 21},
    };
    for (const SelectorPlace& place : selectors) {
        auto* box = new Selector(client);
        Name(box, place.name);
        box->setGeometry(place.left, place.top, place.width, place.height);
        box->setMaxVisibleItems(15);
        *place.field = box;
    }
}

void TForm1::NameByCaptions() {
    // Each control is named by its caption: a row's caption names its selector (the buddy
    // that Alt and the caption's letter would reach) and its list.
    struct Captioned {
        QLabel* caption;
        QWidget* control;
        bool buddy;  // the caption leads to it (a label has one buddy: the row's selector)
    };
    const Captioned captioned[] = {
        {ui_.Label1, ui_.ComboBox1, true}, {ui_.Label1, ui_.Memo1, false},
        {ui_.Label2, ui_.ComboBox2, true}, {ui_.Label2, ui_.Memo2, false},
        {ui_.Label3, ui_.Memo3, true},     {ui_.Label4, ui_.Memo4, true},
        {ui_.Label5, ui_.Memo5, true},
    };
    for (const Captioned& c : captioned) {
        // The name is a copy of the caption's text, so Retranslate() has to call this method again
        // after it changes the captions.
        c.control->setAccessibleName(CaptionName(c.caption));
        if (c.buddy) {
            c.caption->setBuddy(c.control);
        }
    }
}

// The edit field inside a selector is a widget of its own and does not take the selector's name by
// itself. NameByCaptions() must have run before, or there would be nothing to copy.
void TForm1::NameInnerParts() {
    for (Selector* box : {ui_.ComboBox1, ui_.ComboBox2}) {
        if (QLineEdit* edit = box->lineEdit()) {
            edit->setAccessibleName(box->accessibleName());
        }
    }
    statusBar()->setAccessibleName(tr("Строка состояния"));
}

void TForm1::SetTabOrder() {
    // Each row's selector, then its list; then the result panes.
    QWidget* const order[] = {ui_.ComboBox1, ui_.Memo1, ui_.ComboBox2, ui_.Memo2,
                              ui_.Memo3,     ui_.Memo4, ui_.Memo5};
    // Each call puts one widget right after another, so the chain is linked from front to back:
    // ComboBox1 to Memo1, Memo1 to ComboBox2 and so on.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

void TForm1::BuildFindBar() {
    ui_.FindMeBar = new FindBar({ui_.Memo1, ui_.Memo2, ui_.Memo3, ui_.Memo4, ui_.Memo5}, this);
    addToolBar(Qt::BottomToolBarArea, ui_.FindMeBar);
}

void TForm1::BuildStatusLine() {
    QStatusBar* status = statusBar();
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    auto* line = new QLabel(status);
    line->setObjectName(QStringLiteral("StatusLine"));
    line->setTextFormat(Qt::PlainText);
    line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room for two lines: after a match the budget figures follow the counts.
    line->setWordWrap(true);
    // A fixed height keeps the status bar, and with it ChromeHeight(), the same whether the text
    // takes one line or two. A line spacing of 13 gives 28 pixels.
    line->setFixedHeight(2 * line->fontMetrics().lineSpacing() + 2);
    status->addWidget(line, 1);
    ui_.StatusLine = line;
    BuildSiteAndFolderLabels();
}

void TForm1::PlaceOnScreen() {
    if (const QScreen* screen = QApplication::primaryScreen()) {
        // Centred on the free area; where the window is larger, it starts at the area's edge
        // so that its menu bar and captions can be reached.
        const QRect free = screen->availableGeometry();
        const QRect centred = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), free);
        // Width and height are judged separately. A window 1078 wide on a free area 1024 wide
        // would be centred at −27, with its left edge out of reach, so it starts at the area's own
        // left edge instead.
        move(width() > free.width() ? free.left() : centred.left(),
             height() > free.height() ? free.top() : centred.top());
    }
}

void TForm1::FitHeight() {
    // The find bar has just opened or closed: the window grows or shrinks by it, so that the
    // client area keeps the size the user gave it. A maximised window keeps its own.
    if (isMaximized() || isFullScreen()) {
        return;
    }
    const bool open = !ui_.FindMeBar->isHidden();
    // When the bar reports opening or closing, the window still has its old height, hence the
    // negated flag. With 50 pixels of menu and status bar and a find bar of 34, a window 567 high
    // had a client area of 517, so opening the bar makes it 517 + 84 = 601.
    const int client = height() - ChromeHeight(!open);
    resize(width(), client + ChromeHeight(open));
}

void TForm1::changeEvent(QEvent* event) {
    // A language change can arrive before the menus are built, and Retranslate() dereferences
    // them.
    if (event->type() == QEvent::LanguageChange && ui_.LanguageMenu != nullptr) {
        Retranslate();
    }
    QMainWindow::changeEvent(event);
}

// Sets again each text that was copied into a widget when the window was built. A command or
// caption added in BuildMenu() or BuildLabels() has to be added here too, or it stays in the old
// language. setText() leaves the shortcuts as they are.
void TForm1::Retranslate() {
    // The texts the layout was built with; the status line says the next command's report in
    // the new language.
    setWindowTitle(tr("Вредители"));
    ui_.MainMenu1->setAccessibleName(tr("Команды"));
    const std::pair<QAction*, QString> commands[] = {
        {ui_.N1, tr("Задержать вредителей!")},
        {ui_.N4, tr("Стереть вредителей с лица Земли!")},
        {ui_.N11, tr("Из файла 1")},
        {ui_.N21, tr("Из файла 2")},
        {ui_.FindMe, tr("Найти себя…")},
        {ui_.AllSpecialties, tr("Все специальности…")},
        {ui_.FilesAndSite->menuAction(), tr("&Файлы и сайт")},
        {ui_.OpenList1, tr("Открыть список 1…")},
        {ui_.OpenList2, tr("Открыть список 2…")},
        {ui_.SiteCommand, tr("Сайт…")},
        {ui_.ResultsCommand, tr("Папка результатов…")},
        {ui_.HistoryCommand, tr("История…")},
        {ui_.LanguageMenu->menuAction(), tr("Язык")},
    };
    for (const auto& [action, text] : commands) {
        action->setText(text);
    }
    const std::pair<QLabel*, QString> captions[] = {
        {ui_.Label1, tr("Камера предварительного заключения (Специальность 1):")},
        {ui_.Label2, tr("Камера предварительного заключения (Специальность 2):")},
        {ui_.Label3, tr("Общественная камера (они подали на 2 специальности):")},
        {ui_.Label4, tr("Камера строгого режима №1:")},
        {ui_.Label5, tr("Камера строгого режима №2:")},
        {ui_.Label6, TotalCaption()},
        {ui_.Label7, BudgetCaption()},
        {ui_.Label8, TotalCaption()},
        {ui_.Label9, BudgetCaption()},
    };
    for (const auto& [label, text] : captions) {
        label->setText(text);
        label->adjustSize();
    }
    for (const auto& [value, caption] :
         {std::pair{ui_.Label10, TotalCaption()}, std::pair{ui_.Label11, BudgetCaption()},
          std::pair{ui_.Label12, TotalCaption()}, std::pair{ui_.Label13, BudgetCaption()}}) {
        // The label's own text is passed back in, so the number stays and only its caption
        // changes.
        ShowPlaceValue(value, caption, value->text());
    }
    NameByCaptions();
    ui_.OpenFolderLink->SetLink(tr("<a href=\"open\">Открыть папку</a>"));
    ui_.OpenFolderLink->setAccessibleName(tr("Открыть папку результатов"));
    ui_.SiteLabel->setText(tr("Сайт: ") + QString::fromStdString(site_.root));
    statusBar()->setAccessibleName(tr("Строка состояния"));
    history_->Retranslate();
    if (help_ != nullptr) {
        help_->Retranslate();
    }
    FitHeight();
}

// Must run once only: a second connection would carry out each command twice per click.
void TForm1::ConnectHandlers() {
    connect(ui_.N1, &QAction::triggered, this, &TForm1::N1Click);
    connect(ui_.N4, &QAction::triggered, this, &TForm1::N4Click);
    connect(ui_.N11, &QAction::triggered, this, &TForm1::N11Click);
    connect(ui_.N21, &QAction::triggered, this, &TForm1::N21Click);
    connect(ui_.FindMe, &QAction::triggered, this,
            [this] { gate_.Pass([this] { ui_.FindMeBar->Open(); }); });
    connect(ui_.FindMeBar, &FindBar::opened, this, &TForm1::FitHeight);
    connect(ui_.FindMeBar, &FindBar::closed, this, &TForm1::FitHeight);
    connect(ui_.AllSpecialties, &QAction::triggered, this, &TForm1::AllSpecialtiesClick);
    connect(ui_.FindMeBar->Everywhere(), &QAction::triggered, this, &TForm1::FindEverywhereClick);
    connect(ui_.ComboBox1, &Selector::changed, this, &TForm1::ComboBox1Change);
    connect(ui_.ComboBox2, &Selector::changed, this, &TForm1::ComboBox2Change);
    connect(ui_.ComboBox1, &Selector::keyTyped, this, &TForm1::ComboBox1KeyPress);
    connect(ui_.ComboBox2, &Selector::keyTyped, this, &TForm1::ComboBox2KeyPress);
    ConnectFileAndSiteHandlers();
}

void TForm1::FormCreate() {
    // A false result is taken to mean that StartUp() did not run, so the timer calls this method
    // again every 50 milliseconds until one call gets through.
    if (!gate_.Pass([this] { StartUp(); })) {
        // Queued behind a command that is still fetching: start once it has ended.
        QTimer::singleShot(kStartRetry, this, &TForm1::FormCreate);
    }
}

// choosers_ has to be filled before the session starts, because PlacesShown() looks up its labels
// there.
void TForm1::StartUp() {
    choosers_ = ChooserTable({ui_.ComboBox1, ui_.Label10, ui_.Label11},
                             {ui_.ComboBox2, ui_.Label12, ui_.Label13});
    fileListNames_[0].reset();
    fileListNames_[1].reset();
    // The result is dropped on purpose: warnings gathered earlier are cleared, so that
    // ShowWarnings() below speaks of this start alone.
    session_.TakeWarnings();
    Guarded(report_, [this] {
        session_.StartUp();
        // Reached only if the session's start-up has not thrown, so a site that failed is not
        // remembered here.
        if (rememberOnLoad_) {
            RememberSiteInUse();
        }
    });
    ShowWarnings();
    AnnounceStatus();
    ShowMarks();
}

// Returns true for "Да" alone. Enter and Escape both mean "Нет", so a stray key does not bring up
// an incomplete map.
bool AskToShowPartialMap(QWidget* window) {
    QMessageBox box(QMessageBox::Question, TForm1::tr("Все специальности"),
                    TForm1::tr("Загрузка отменена. Показать то, что успели загрузить?"),
                    QMessageBox::NoButton, window);
    QPushButton* yes = box.addButton(TForm1::tr("Да"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(TForm1::tr("Нет"), QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void TForm1::AnnounceStatus() {
    Announce(ui_.StatusLine, ui_.StatusLine->text());
}

void TForm1::ItemsFilled(Side side) {
    Selector* box = Box(side);
    // Emptied first, since the session hands over the whole list each time and the titles would
    // otherwise pile up.
    box->ClearItems();
    for (const std::string& title : session_.Row(side).items) {
        box->AddItem(title);
    }
}

void TForm1::ItemSelected(Side side, int index) {
    Box(side)->SelectItem(index);
}

void TForm1::PlacesShown(Side side) {
    // A row without place figures leaves its labels as they are. choosers_ counts the rows from 1.
    if (const std::optional<Places>& places = session_.Row(side).places) {
        ShowPlaces(choosers_[side == Side::First ? 1 : 2], *places);
    }
}

void TForm1::ListLoaded(Side side, const ListOrigin& origin) {
    history_->ListChanged(side);
    ShowStatus(StatusTexts::Loaded(side, session_.List(side).LineCount(), origin) +
               history_->TakeStoredMark());
    ui_.FindMeBar->Prepare();  // a long list's find index is made while the user goes on
}

void TForm1::ShowStatus(const std::string& utf8) {
    ShowStatus(QString::fromStdString(utf8));
}

void TForm1::ShowStatus(QString text) {
    // An empty text does not use up the notice; it waits for the next report that says something.
    // std::exchange() clears it in the same step, so it is added once.
    if (!text.isEmpty() && !historyNotice_.isEmpty()) {
        // The history's failure is said once, beside what the command did.
        text += QStringLiteral(" ") + std::exchange(historyNotice_, QString());
    }
    ui_.StatusLine->setText(text);
}

void TForm1::N1Click() {
    gate_.Pass([this] { Match(); });
}

// The old marks go before the match is tried and new ones are set only after it has succeeded. If
// it fails, ShowMarks() therefore clears the result panes' marks and does not leave those of an
// earlier match.
void TForm1::Match() {
    resultMarks_.reset();
    Run([this] {
        MatchOutcome outcome =
            session_.MatchLists(ListName(Side::First), ListName(Side::Second), ResultsBase());
        // The figures are taken while `outcome` is whole; the next line moves its zones and
        // namesakes out. Its file names are not moved and can still be read after that.
        const MatchFigures figures = session_.FiguresOf(outcome);
        resultMarks_ = ResultMarks(std::move(outcome.zones), std::move(outcome.ambiguous));
        const std::filesystem::path folder = outcome.files.both.parent_path();
        // Said only when there are any: the status of a match without namesakes is as it was.
        const QString namesakes =
            figures.ambiguousBoth > 0 ? tr("; тёзок: %1").arg(figures.ambiguousBoth) : QString();
        ShowStatus(StatusTexts::Matched(figures, folder) + namesakes);
        lastResults_ = QFile::decodeName(folder.c_str());
        // Shown only now, because lastResults_ has just been given a folder to open.
        ui_.OpenFolderLink->show();
    });
    ShowMarks();
}

void TForm1::N4Click() {
    gate_.Pass([this] { ClearAll(); });
}

void TForm1::ClearAll() {
    resultMarks_.reset();
    fileListNames_[0].reset();
    fileListNames_[1].reset();
    Run([this] {
        session_.ClearPanes();
        ShowStatus(tr("Все пять списков стёрты."));
    });
    ShowMarks();
}

void TForm1::N11Click() {
    gate_.Pass([this] { ListFromFile(Side::First); });
}

void TForm1::N21Click() {
    gate_.Pass([this] { ListFromFile(Side::Second); });
}

void TForm1::ListFromFile(Side side) {
    // fileListNames_ counts the sides from 0, unlike choosers_, which counts them from 1.
    fileListNames_[side == Side::First ? 0 : 1].reset();
    Run([this, side] {
        session_.ListFromFile(side, side == Side::First ? kListFile1 : kListFile2);
    });
    ShowMarks();
}

void TForm1::AllSpecialtiesClick() {
    ShowOverlap(false);
}

// Fetches first and touches the map window only when there is something to show, so after a
// cancelled run an open window keeps its earlier map.
void TForm1::ShowOverlap(bool refresh) {
    gate_.Pass([this, refresh] {
        Guarded(report_, [this, refresh] {
            std::optional<OverlapMap> map = FetchOverlap(refresh);
            if (!map) {
                return;
            }
            // The window is made once and reused. Its signals are connected in this branch for the
            // same reason: connecting at each showing would repeat the match or the refresh.
            if (ui_.Overlap == nullptr) {
                ui_.Overlap = new OverlapWindow(report_, gate_, this);
                connect(ui_.Overlap, &OverlapWindow::pairChosen, this, &TForm1::MatchEntries);
                connect(ui_.Overlap, &OverlapWindow::refreshRequested, this,
                        [this] { ShowOverlap(true); });
            }
            ui_.Overlap->ShowMap(std::move(*map));
            ui_.Overlap->show();
            ui_.Overlap->raise();
        });
    });
}

// The lambda reports whether the run was cut short, and WithListProgress() turns that into whether
// to show the map. An empty result thus means that the run was cancelled and its part is not
// wanted.
std::optional<OverlapMap> TForm1::FetchOverlap(bool refresh) {
    OverlapMap map;
    const bool show = WithListProgress([&](const ListProgress& progress) {
        map = session_.OverlapOfAll(progress, refresh);
        return map.cancelled;
    });
    if (!show) {
        return std::nullopt;  // what arrived is kept for the next run, not shown
    }
    return map;
}

// Runs `fetch` under a progress window and returns whether its result should be shown; `fetch`
// itself returns true when it was cut short. The order of the locals matters, because they are
// destroyed in reverse: the fetcher lets go of the progress window first, then the input gate is
// lifted, and only then does the window itself go.
bool TForm1::WithListProgress(const std::function<bool(const ListProgress&)>& fetch) {
    // One window for the whole run: the run's line and bar, and under them the page a slow
    // fetch is waiting for.
    FetchDialog progress(QString(), QString(), this);
    progress.setObjectName(QStringLiteral("OverlapProgress"));
    progress.setWindowTitle(tr("Все специальности"));
    bool cancelled = false;
    bool closing = false;  // the window is being closed: nothing more is asked
    connect(&progress, &FetchDialog::cancelled, &progress, [&cancelled] { cancelled = true; });
    // Between the fetches, too, input goes to the progress window only, and a close of the
    // window cancels the run and closes once it has ended.
    InputGate input([&progress, &closing] {
        // Set before the progress window is dismissed, so that the return statement can tell a
        // closing main window from a plain cancel.
        closing = true;
        progress.reject();
    });
    input.SetDialog(&progress);
    progress.show();
    // The run's window hosts this run's fetches only, however it ends.
    struct HostReset {
        PageFetcher* fetcher;
        ~HostReset() {
            if (fetcher != nullptr) {
                fetcher->SetHost(nullptr);
            }
        }
    } const hostReset{fetcher_.get()};
    if (fetcher_) {
        fetcher_->SetHost(&progress);
    }
    const bool cutShort = fetch(
        [&progress, &cancelled](std::size_t index, std::size_t count, const std::string& title) {
            // The flag is looked at twice: here for a cancel that came during the last fetch, and
            // after processEvents() for a click handled just now. Returning false asks the run to
            // stop.
            if (cancelled) {
                return false;
            }
            // The index counts from 0, so 0 of 12 reads "1 из 12". The title goes in last, so a
            // "%1" inside it would not be taken for a placeholder.
            const QString line = tr("%1 из %2: %3")
                                     .arg(index + 1)
                                     .arg(count)
                                     .arg(QString::fromStdU16String(Cp1251ToUtf16(title)));
            progress.ShowStep(static_cast<int>(index), static_cast<int>(count), line);
            QCoreApplication::processEvents();
            return !cancelled;
        });
    progress.hide();
    // A complete run is shown without a question. One cut short by closing the main window is
    // dropped without a question, because && stops at `closing`.
    return !cutShort || (!closing && cancelled && askPartialMap_(this));
}

// Calls the inner methods and not the click handlers, as it is already inside Pass(). The match
// must come last: each ChooserChanged() resets the result marks and may replace the list being
// matched.
void TForm1::MatchEntries(std::size_t entry1, std::size_t entry2) {
    // One command: the two picks and the match, each reporting its own failure.
    gate_.Pass([this, entry1, entry2] {
        ui_.ComboBox1->SelectItem(static_cast<int>(entry1));
        ChooserChanged(Side::First);
        ui_.ComboBox2->SelectItem(static_cast<int>(entry2));
        ChooserChanged(Side::Second);
        Match();
    });
}

void TForm1::ComboBox1Change() {
    gate_.Pass([this] { ChooserChanged(Side::First); });
}

void TForm1::ComboBox2Change() {
    gate_.Pass([this] { ChooserChanged(Side::Second); });
}

// The marks are reset before the session runs, so they are gone even if loading the new list
// fails.
void TForm1::ChooserChanged(Side side) {
    resultMarks_.reset();  // the result panes are emptied
    fileListNames_[side == Side::First ? 0 : 1].reset();
    Run([this, side] { session_.ChooserChanged(side, Box(side)->Text1251()); });
    ShowMarks();
}

void TForm1::ComboBox1KeyPress(unsigned char code) {
    gate_.Pass([this, code] { ChooserKeyPress(Side::First, code); });
}

void TForm1::ComboBox2KeyPress(unsigned char code) {
    gate_.Pass([this, code] { ChooserKeyPress(Side::Second, code); });
}

// Every key goes to the session, but only Enter drops the side's file name and renews the marks.
// Ordinary typing therefore does not start the find bar's search again at each letter.
void TForm1::ChooserKeyPress(Side side, unsigned char code) {
    if (code == kEnter) {
        fileListNames_[side == Side::First ? 0 : 1].reset();
    }
    Run([this, side, code] { session_.ChooserKeyPress(side, code, Box(side)->Text1251()); });
    if (code == kEnter) {
        ShowMarks();
    }
}

// Rebuilds the marks of all five panes from the present state, so it can be called after any
// command, successful or not. Without resultMarks_ the result panes get empty marks, which wipes
// the old ones. Entries 0 to 2 belong to Memo3, Memo4 and Memo5 in that order.
void TForm1::ShowMarks() {
    for (const Side side : {Side::First, Side::Second}) {
        PaneMarks marks = ListMarks(session_.ListPlaces(side), session_.List(side).LineCount());
        marks.changes = history_->ChangeMarksOf(side);
        (side == Side::First ? ui_.Memo1 : ui_.Memo2)->SetMarks(std::move(marks));
    }
    PaneView* results[] = {ui_.Memo3, ui_.Memo4, ui_.Memo5};
    for (std::size_t i = 0; i < 3; ++i) {
        results[i]->SetMarks(resultMarks_ ? (*resultMarks_)[i] : PaneMarks{});
    }
    // Comes last, so that the search runs over the panes as they now stand.
    ui_.FindMeBar->SearchAgain();
}

}  // namespace vr
