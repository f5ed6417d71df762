#include "app/MainWindow.h"

#include <QApplication>
#include <QKeySequence>
#include <QProgressDialog>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <optional>
#include <utility>

#include "app/MenuBarStyle.h"
#include "session/FiguresText.h"
#include "session/StatusText.h"
#include "text/Cp1251.h"

namespace vr {

namespace {

constexpr int kClientWidth = 1078;
constexpr int kClientHeight = 517;

QFont WindowFont() {
    // Where "MS Sans Serif" is missing, a sans-serif of similar width keeps "Всего мест:" clear
    // of the value label 64 pixels to its right.
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial"), QStringLiteral("DejaVu Sans Condensed")});
    font.setStyleHint(QFont::SansSerif);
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

TForm1::TForm1(std::string siteRoot, PageSource pageSource, ErrorReporter reporter, QWidget* parent)
    : TForm1(Unstarted{}, std::move(siteRoot), std::move(pageSource), std::move(reporter), parent) {
    FormCreate();
}

TForm1::TForm1(ShowFirst, std::string siteRoot, PageSource pageSource, ErrorReporter reporter)
    : TForm1(Unstarted{}, std::move(siteRoot), std::move(pageSource), std::move(reporter),
             nullptr) {
    show();
    QTimer::singleShot(0, this, &TForm1::FormCreate);
}

TForm1::TForm1(Unstarted, std::string siteRoot, PageSource pageSource, ErrorReporter reporter,
               QWidget* parent)
    : QMainWindow(parent),
      fetcher_(pageSource ? nullptr : std::make_unique<PageFetcher>()),
      session_(std::move(siteRoot), pageSource ? std::move(pageSource) : fetcher_->Source()),
      report_(reporter ? std::move(reporter) : ErrorReporter(&ShowErrorBox)),
      memos_(session_.Panes().list1, session_.Panes().list2, session_.Panes().both,
             session_.Panes().onlyFirst, session_.Panes().onlySecond) {
    BuildLayout();
    ConnectHandlers();
    session_.SetView(this);
}

TForm1::~TForm1() {
    session_.SetView(nullptr);
    // The panes' views go before the panes they show.
    delete takeCentralWidget();
}

void TForm1::BuildLayout() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Вредители"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(WindowFont());

    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    MainMenu1->setAccessibleName(QStringLiteral("Команды"));
    MainMenu1->setNativeMenuBar(false);
    auto* barStyle = new MenuBarStyle;
    barStyle->setParent(MainMenu1);
    MainMenu1->setStyle(barStyle);
    const auto command = [this](const char* name, const QString& caption, QKeySequence keys) {
        QAction* action = MainMenu1->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(keys);
        return action;
    };
    N1 = command("N1", QStringLiteral("Задержать вредителей!"), QKeySequence(Qt::Key_F9));
    N4 = command("N4", QStringLiteral("Стереть вредителей с лица Земли!"),
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Delete));
    N11 = command("N11", QStringLiteral("Из файла 1"), QKeySequence(Qt::CTRL | Qt::Key_1));
    N21 = command("N21", QStringLiteral("Из файла 2"), QKeySequence(Qt::CTRL | Qt::Key_2));
    FindMe = command("FindMe", QStringLiteral("Найти себя…"), QKeySequence::Find);
    N5 = command("N5", QStringLiteral("Все специальности…"), QKeySequence());

    auto* client = new QWidget(this);
    Name(client, "ClientArea");
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);

    struct LabelPlace {
        QLabel** field;
        const char* name;
        int left, top;
        QString text;
        bool black;
    };
    const LabelPlace labels[] = {
        {&Label1, "Label1", 24, 8,
         QStringLiteral("Камера предварительного заключения (Специальность 1):"), true},
        {&Label2, "Label2", 24, 256,
         QStringLiteral("Камера предварительного заключения (Специальность 2):"), true},
        {&Label3, "Label3", 504, 16,
         QStringLiteral("Общественная камера (они подали на 2 специальности):"), true},
        {&Label4, "Label4", 504, 176, QStringLiteral("Камера строгого режима №1:"), true},
        {&Label5, "Label5", 504, 336, QStringLiteral("Камера строгого режима №2:"), true},
        {&Label6, "Label6", 384, 12, TotalCaption(), false},
        {&Label7, "Label7", 384, 28, BudgetCaption(), false},
        {&Label8, "Label8", 392, 260, TotalCaption(), false},
        {&Label9, "Label9", 392, 276, BudgetCaption(), false},
        {&Label10, "Label10", 448, 12, QString(), false},
        {&Label11, "Label11", 448, 28, QString(), false},
        {&Label12, "Label12", 456, 260, QString(), false},
        {&Label13, "Label13", 456, 276, QString(), false},
    };
    for (const LabelPlace& place : labels) {
        auto* label = new QLabel(place.text, client);
        Name(label, place.name);
        if (place.black) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, Qt::black);
            label->setPalette(palette);
        }
        label->move(place.left, place.top);
        label->adjustSize();
        *place.field = label;
    }

    struct PanePlace {
        PaneView** field;
        const char* name;
        int left, top, width, height;
    };
    const PanePlace panes[] = {
        {&Memo1, "Memo1", 24, 48, 450, 200},   {&Memo2, "Memo2", 24, 296, 450, 200},
        {&Memo3, "Memo3", 504, 32, 550, 140},  {&Memo4, "Memo4", 504, 192, 550, 140},
        {&Memo5, "Memo5", 504, 352, 550, 140},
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

    ComboBox1 = new Selector(client);
    Name(ComboBox1, "ComboBox1");
    ComboBox1->setGeometry(24, 24, 353, 21);
    ComboBox2 = new Selector(client);
    Name(ComboBox2, "ComboBox2");
    ComboBox2->setGeometry(24, 272, 361, 21);
    for (Selector* box : {ComboBox1, ComboBox2}) {
        box->setMaxVisibleItems(15);
    }

    // Each control is named by its caption: a row's caption names its selector (the buddy
    // that Alt and the caption's letter would reach) and its list.
    struct Captioned {
        QLabel* caption;
        QWidget* control;
        bool buddy;  // the caption leads to it (a label has one buddy: the row's selector)
    };
    const Captioned captioned[] = {
        {Label1, ComboBox1, true}, {Label1, Memo1, false}, {Label2, ComboBox2, true},
        {Label2, Memo2, false},    {Label3, Memo3, true},  {Label4, Memo4, true},
        {Label5, Memo5, true},
    };
    for (const Captioned& c : captioned) {
        c.control->setAccessibleName(CaptionName(c.caption));
        if (c.buddy) {
            c.caption->setBuddy(c.control);
        }
    }
    for (const auto& [value, caption] :
         {std::pair{Label10, TotalCaption()}, std::pair{Label11, BudgetCaption()},
          std::pair{Label12, TotalCaption()}, std::pair{Label13, BudgetCaption()}}) {
        ShowPlaceValue(value, caption, QString());
    }

    // Each row's selector, then its list; then the result panes.
    setTabOrder(ComboBox1, Memo1);
    setTabOrder(Memo1, ComboBox2);
    setTabOrder(ComboBox2, Memo2);

    setTabOrder(Memo2, Memo3);
    setTabOrder(Memo3, Memo4);
    setTabOrder(Memo4, Memo5);

    FindMeBar = new FindBar({Memo1, Memo2, Memo3, Memo4, Memo5}, this);
    addToolBar(Qt::BottomToolBarArea, FindMeBar);

    QStatusBar* status = statusBar();
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    StatusLine = new QLabel(status);
    StatusLine->setObjectName(QStringLiteral("StatusLine"));
    StatusLine->setTextFormat(Qt::PlainText);
    StatusLine->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room for two lines: after a match the budget figures follow the counts.
    StatusLine->setWordWrap(true);
    StatusLine->setFixedHeight(2 * StatusLine->fontMetrics().lineSpacing() + 2);
    status->addWidget(StatusLine, 1);

    FitHeight();
    if (const QScreen* screen = QApplication::primaryScreen()) {
        // Centred on the free area; where the window is larger, it starts at the area's edge
        // so that its menu bar and captions can be reached.
        const QRect free = screen->availableGeometry();
        const QRect centred = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), free);
        move(width() > free.width() ? free.left() : centred.left(),
             height() > free.height() ? free.top() : centred.top());
    }
}

void TForm1::FitHeight() {
    // The client area is fixed; the menu bar sits above it, the find bar (when open) and the
    // status line below.
    const int menuHeight = MainMenu1->heightForWidth(kClientWidth) > 0
                               ? MainMenu1->heightForWidth(kClientWidth)
                               : MainMenu1->sizeHint().height();
    const int findHeight = FindMeBar->isHidden() ? 0 : FindMeBar->sizeHint().height();
    const auto* status = findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
    const int statusHeight = status == nullptr ? 0 : status->sizeHint().height();
    setFixedSize(kClientWidth, kClientHeight + menuHeight + findHeight + statusHeight);
}

void TForm1::ConnectHandlers() {
    connect(N1, &QAction::triggered, this, &TForm1::N1Click);
    connect(N4, &QAction::triggered, this, &TForm1::N4Click);
    connect(N11, &QAction::triggered, this, &TForm1::N11Click);
    connect(N21, &QAction::triggered, this, &TForm1::N21Click);
    connect(FindMe, &QAction::triggered, FindMeBar, &FindBar::Open);
    connect(FindMeBar, &FindBar::opened, this, &TForm1::FitHeight);
    connect(FindMeBar, &FindBar::closed, this, &TForm1::FitHeight);
    connect(N5, &QAction::triggered, this, &TForm1::N5Click);
    connect(ComboBox1, &Selector::changed, this, &TForm1::ComboBox1Change);
    connect(ComboBox2, &Selector::changed, this, &TForm1::ComboBox2Change);
    connect(ComboBox1, &Selector::keyTyped, this, &TForm1::ComboBox1KeyPress);
    connect(ComboBox2, &Selector::keyTyped, this, &TForm1::ComboBox2KeyPress);
}

void TForm1::FormCreate() {
    choosers_ = ChooserTable({ComboBox1, Label10, Label11}, {ComboBox2, Label12, Label13});
    Guarded(report_, [this] { session_.StartUp(); });
    ShowMarks();
}

void TForm1::ItemsFilled(Side side) {
    Selector* box = Box(side);
    box->ClearItems();
    for (const std::string& title : session_.Row(side).items) {
        box->AddItem(title);
    }
}

void TForm1::ItemSelected(Side side, int index) {
    Box(side)->SelectItem(index);
}

void TForm1::PlacesShown(Side side) {
    if (const std::optional<Places>& places = session_.Row(side).places) {
        ShowPlaces(choosers_[side == Side::First ? 1 : 2], *places);
    }
}

void TForm1::ListLoaded(Side side, const ListOrigin& origin) {
    ShowStatus(LoadedText(side, session_.List(side).LineCount(), origin));
    FindMeBar->Prepare();  // a long list's find index is made while the user goes on
}

void TForm1::ShowStatus(const std::string& utf8) {
    StatusLine->setText(QString::fromStdString(utf8));
}

void TForm1::N1Click() {
    resultMarks_.reset();
    Run([this] {
        MatchOutcome outcome = session_.MatchLists(ComboBox1->Text1251(), ComboBox2->Text1251());
        const MatchFigures figures = session_.FiguresOf(outcome);
        resultMarks_ = ResultMarks(std::move(outcome.zones));
        ShowStatus(MatchedText(figures, outcome.files.both.parent_path()));
    });
    ShowMarks();
}

void TForm1::N4Click() {
    resultMarks_.reset();
    Run([this] {
        session_.ClearPanes();
        ShowStatus("Все пять списков стёрты.");
    });
    ShowMarks();
}

void TForm1::N11Click() {
    Run([this] { session_.ListFromFile(Side::First, kListFile1); });
    ShowMarks();
}

void TForm1::N21Click() {
    Run([this] { session_.ListFromFile(Side::Second, kListFile2); });
    ShowMarks();
}

void TForm1::N5Click() {
    ShowOverlap(false);
}

void TForm1::ShowOverlap(bool refresh) {
    Guarded(report_, [this, refresh] {
        QProgressDialog progress(this);
        progress.setObjectName(QStringLiteral("OverlapProgress"));
        progress.setWindowTitle(QStringLiteral("Все специальности"));
        progress.setCancelButtonText(QStringLiteral("Отмена"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(0);
        progress.setAutoReset(false);
        progress.setAutoClose(false);
        // The heading is for this run's fetches only, however it ends.
        struct HeadingReset {
            PageFetcher* fetcher;
            ~HeadingReset() {
                if (fetcher != nullptr) {
                    fetcher->SetHeading(QString());
                }
            }
        } const headingReset{fetcher_.get()};
        OverlapMap map = session_.OverlapOfAll(
            [this, &progress](std::size_t index, std::size_t count, const std::string& title) {
                if (progress.wasCanceled()) {
                    return false;
                }
                progress.setMaximum(static_cast<int>(count));
                progress.setValue(static_cast<int>(index));
                const QString line = QStringLiteral("%1 из %2: %3")
                                         .arg(index + 1)
                                         .arg(count)
                                         .arg(QString::fromStdU16String(Cp1251ToUtf16(title)));
                progress.setLabelText(line);
                if (fetcher_) {
                    // A slow page's own progress window says which one of all it is.
                    fetcher_->SetHeading(line);
                }
                QCoreApplication::processEvents();
                return !progress.wasCanceled();
            },
            refresh);
        progress.close();
        if (Overlap == nullptr) {
            Overlap = new OverlapWindow(report_, this);
            connect(Overlap, &OverlapWindow::pairChosen, this, &TForm1::MatchEntries);
            connect(Overlap, &OverlapWindow::refreshRequested, this, [this] { ShowOverlap(true); });
        }
        Overlap->ShowMap(std::move(map));
        Overlap->show();
        Overlap->raise();
    });
}

void TForm1::MatchEntries(std::size_t entry1, std::size_t entry2) {
    ComboBox1->SelectItem(static_cast<int>(entry1));
    ComboBox1Change();
    ComboBox2->SelectItem(static_cast<int>(entry2));
    ComboBox2Change();
    N1Click();
}

void TForm1::ComboBox1Change() {
    resultMarks_.reset();  // the result panes are emptied
    Run([this] { session_.ChooserChanged(Side::First, ComboBox1->Text1251()); });
    ShowMarks();
}

void TForm1::ComboBox2Change() {
    resultMarks_.reset();
    Run([this] { session_.ChooserChanged(Side::Second, ComboBox2->Text1251()); });
    ShowMarks();
}

void TForm1::ComboBox1KeyPress(unsigned char code) {
    Run([this, code] { session_.ChooserKeyPress(Side::First, code, ComboBox1->Text1251()); });
    if (code == kEnter) {
        ShowMarks();
    }
}

void TForm1::ComboBox2KeyPress(unsigned char code) {
    Run([this, code] { session_.ChooserKeyPress(Side::Second, code, ComboBox2->Text1251()); });
    if (code == kEnter) {
        ShowMarks();
    }
}

void TForm1::ShowMarks() {
    Memo1->SetMarks(
        ListMarks(session_.ListPlaces(Side::First), session_.Panes().list1.LineCount()));
    Memo2->SetMarks(
        ListMarks(session_.ListPlaces(Side::Second), session_.Panes().list2.LineCount()));
    PaneView* results[] = {Memo3, Memo4, Memo5};
    for (std::size_t i = 0; i < 3; ++i) {
        results[i]->SetMarks(resultMarks_ ? (*resultMarks_)[i] : PaneMarks{});
    }
    FindMeBar->SearchAgain();
}

}  // namespace vr
