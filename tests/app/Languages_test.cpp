// The window in each of its languages: which one is chosen, every window and dialog swept for
// texts left in the original, the original texts back byte for byte, and the "Язык" menu.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QSettings>
#include <QTableWidget>
#include <QTranslator>
#include <QXmlStreamReader>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AppTestUtil.h"
#include "ModalDriver.h"
#include "WindowFixture.h"
#include "app/ChangesDialog.h"
#include "app/CommandGate.h"
#include "app/ErrorReporter.h"
#include "app/FetchDialog.h"
#include "app/FileDialogs.h"
#include "app/MainWindow.h"
#include "app/OverlapWindow.h"
#include "app/PlacePlot.h"
#include "app/SiteDialog.h"
#include "app/StatusTexts.h"
#include "app/Translations.h"
#include "cli/SiteRootOption.h"
#include "support/TempFolder.h"

namespace vr {
namespace {

namespace fs = std::filesystem;

QString Q(const fs::path& path) {
    // fromStdString reads the bytes as UTF-8, so paths are taken to be in that encoding.
    return QString::fromStdString(path.string());
}

// --- which language ---

TEST(Languages, TheLocaleNamesTheLanguage) {
    // The language part of the name decides: "uk" alone is enough, and en_GB and en_US give the
    // same answer. A locale with no translation, such as de_DE, falls back to the original, as do
    // "C" and the empty name.
    const std::pair<const char*, Language> cases[] = {
        {"uk_UA.UTF-8", Language::Ukrainian},
        {"uk", Language::Ukrainian},
        {"en_GB.UTF-8", Language::English},
        {"en_US", Language::English},
        {"ru_RU.UTF-8", Language::Original},
        {"C", Language::Original},
        {"C.UTF-8", Language::Original},
        {"POSIX", Language::Original},
        {"", Language::Original},
        {"de_DE.UTF-8", Language::Original},
    };
    for (const auto& [locale, language] : cases) {
        SCOPED_TRACE(locale);
        EXPECT_EQ(LanguageOfLocale(QString::fromLatin1(locale)), language);
    }
    // Checked in both directions, because the settings store the code and the next start reads it
    // back.
    for (const auto& [code, language] :
         {std::pair{"ru", Language::Original}, std::pair{"uk", Language::Ukrainian},
          std::pair{"en", Language::English}}) {
        EXPECT_EQ(LanguageFromCode(QString::fromLatin1(code)), language);
        EXPECT_EQ(LanguageCode(language), QString::fromLatin1(code));
    }
    // An unknown code gives no language rather than the original one, so the caller can go on to
    // the next source. ChooseLanguage does so with "klingon" below.
    EXPECT_EQ(LanguageFromCode(QStringLiteral("de")), std::nullopt);
}

// Sets the three variables for one test and puts them back afterwards.
class LocaleVariables {
  public:
    // A null argument means that the variable is to be absent. All three old values are saved
    // before the first is changed.
    LocaleVariables(const char* all, const char* messages, const char* lang) {
        for (std::size_t i = 0; i < 3; ++i) {
            if (const char* was = std::getenv(kNames[i])) {
                // Kept as a copy: the pointer from getenv may not survive the calls that change
                // the environment.
                saved_[i] = was;
            }
        }
        Set(0, all);
        Set(1, messages);
        Set(2, lang);
    }
    ~LocaleVariables() {
        for (std::size_t i = 0; i < 3; ++i) {
            // What was absent goes back to absent, as Set takes null for that.
            Set(i, saved_[i] ? saved_[i]->c_str() : nullptr);
        }
    }
    // A copy would put the old values back a second time, at a moment of its own.
    LocaleVariables(const LocaleVariables&) = delete;
    LocaleVariables& operator=(const LocaleVariables&) = delete;

  private:
    // The order is shared by saved_, by Set's index and by the constructor's three calls; change
    // them together.
    static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
    // Null and "" are different here: null removes the variable, "" leaves it set but empty. The
    // cases below need both.
    static void Set(std::size_t i, const char* value) {
        if (value == nullptr) {
            unsetenv(kNames[i]);
        } else {
            setenv(kNames[i], value, 1);
        }
    }
    std::optional<std::string> saved_[3];
};

TEST(Languages, LcAllThenLcMessagesThenLang) {
    struct Case {
        const char* all;
        const char* messages;
        const char* lang;
        Language expected;
    };
    // The first variable that is set and not empty decides, even when it names no translation. "C"
    // in LC_ALL gives the original although LC_MESSAGES says English, while two empty strings let
    // LANG speak.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, Language::Original},
        {nullptr, nullptr, "uk_UA.UTF-8", Language::Ukrainian},
        {nullptr, "en_GB.UTF-8", "uk_UA.UTF-8", Language::English},
        {"C", "en_GB.UTF-8", "uk_UA.UTF-8", Language::Original},
        {"", "", "en_US.UTF-8", Language::English},
        {"ru_RU.UTF-8", nullptr, "en_US.UTF-8", Language::Original},
    };
    for (const Case& c : cases) {
        // A new object for each case: it has to live until the last call of MessagesLocale, and
        // its end restores the environment for the next case.
        const LocaleVariables variables(c.all, c.messages, c.lang);
        SCOPED_TRACE(MessagesLocale().toStdString());
        EXPECT_EQ(LanguageOfLocale(MessagesLocale()), c.expected);
    }
}

TEST(Languages, TheCommandLineThenTheRememberedChoiceThenTheLocale) {
    const test::TempFolder folder;
    // A file of its own, so the test starts with no remembered choice and leaves none behind.
    QSettings settings(Q(folder.path() / "settings.ini"), QSettings::IniFormat);
    // Ukrainian is the locale throughout, so that answer below means that neither the command line
    // nor the settings decided.
    const LocaleVariables variables(nullptr, nullptr, "uk_UA.UTF-8");
    EXPECT_EQ(ChooseLanguage(std::nullopt, settings), Language::Ukrainian);
    RememberLanguage(Language::English, settings);
    EXPECT_EQ(settings.value(QStringLiteral("language")).toString(), QStringLiteral("en"));
    EXPECT_EQ(ChooseLanguage(std::nullopt, settings), Language::English);
    // "en" is still remembered at this point, so the command line is seen to win over it.
    EXPECT_EQ(ChooseLanguage(Language::Original, settings), Language::Original);
    // A stored code that no language has counts as no choice, and the locale decides again.
    settings.setValue(QStringLiteral("language"), QStringLiteral("klingon"));
    EXPECT_EQ(ChooseLanguage(std::nullopt, settings), Language::Ukrainian);
}

// --- the sweep ---

// Every test starts and ends in the original language, with a settings file of its own.
class LanguageTest : public ::testing::Test, public test::WindowFixture {
  protected:
    // Holds the settings file; `folder` is for what the tests themselves write, so neither can
    // disturb the other.
    test::TempFolder config;
    test::TempFolder folder;

    LanguageTest() {
        // Must come before a window is opened, since choosing a language in the window writes to
        // the program's settings. With this path the choice lands in the temporary folder.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Q(config.path()));
        Use(Language::Original);  // as the program starts: Qt's own texts in Russian too
    }
    ~LanguageTest() override {
        // The window goes first, so that it does not have to follow the change back to the
        // original.
        window.reset();
        Use(Language::Original);
        // The translators are children of the application and would outlive the test. Left
        // installed, they would give their texts to whatever test runs next in this program.
        for (QTranslator* translator : qApp->findChildren<QTranslator*>()) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
    }
    static void Use(Language language) {
        UseLanguage(*qApp, language);
        // Qt posts these events to the windows instead of delivering them at once. Without this
        // call a test would still read the texts of the language before.
        QCoreApplication::processEvents();  // the LanguageChange events
    }
};

// What a person sees or hears of a window: captions, titles, names and descriptions, tips,
// placeholders, the actions' texts, the table's headings. Not the data: the selectors' texts,
// the panes, the status line (its data is checked apart) and the languages' own names.
std::map<QString, QString> TextsOf(QWidget* top) {
    std::map<QString, QString> texts;
    // Objects without a name are numbered in the order of the walk. The number grows with each
    // text that isn't empty, not with each object: an unnamed button with a tip and a caption
    // takes two. Keys therefore match between two sweeps only while the same texts are filled in.
    int unnamed = 0;
    const auto add = [&](const QObject* o, const char* what, const QString& text) {
        if (!text.isEmpty()) {
            const QString name =
                o->objectName().isEmpty() ? QStringLiteral("#%1").arg(++unnamed) : o->objectName();
            texts[QStringLiteral("%1 %2.%3")
                      .arg(QString::fromLatin1(o->metaObject()->className()), name,
                           QString::fromLatin1(what))] = text;
        }
    };
    QList<QWidget*> widgets = top->findChildren<QWidget*>();
    // findChildren leaves out the widget it is called on, and that one carries the window title.
    widgets.prepend(top);
    for (QWidget* w : widgets) {
        bool data = w->objectName() == QLatin1String("StatusLine");
        // Goes up through the parents, so the inner parts of a Selector, such as its edit field or
        // list, are skipped along with the Selector itself.
        for (QWidget* p = w; p != nullptr && !data; p = p->parentWidget()) {
            data = qobject_cast<Selector*>(p) != nullptr;
        }
        if (data) {
            continue;
        }
        // A widget that is no window shows no title, so a title set on one is not a text that a
        // person sees.
        if (w->isWindow()) {
            add(w, "windowTitle", w->windowTitle());
        }
        add(w, "accessibleName", w->accessibleName());
        add(w, "accessibleDescription", w->accessibleDescription());
        add(w, "toolTip", w->toolTip());
        if (auto* label = qobject_cast<QLabel*>(w)) {
            add(w, "text", label->text());
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            add(w, "text", button->text());
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            add(w, "placeholderText", edit->placeholderText());
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            add(w, "title", group->title());
        } else if (auto* menu = qobject_cast<QMenu*>(w)) {
            add(w, "title", menu->title());
        } else if (auto* table = qobject_cast<QTableWidget*>(w)) {
            for (int c = 0; c < table->columnCount(); ++c) {
                // Every column needs a header item, as horizontalHeaderItem returns null where
                // none was set. Headings go straight into the map, so an empty one is kept too.
                texts[QStringLiteral("%1 heading %2").arg(table->objectName()).arg(c)] =
                    table->horizontalHeaderItem(c)->text();
            }
        }
    }
    for (QAction* action : top->findChildren<QAction*>()) {
        // Each language is written in its own words whatever the window speaks. "Русский" would
        // fail the English check for its Cyrillic letters.
        if (!action->objectName().startsWith(QLatin1String("Language_"))) {
            add(action, "text", action->text());
            add(action, "toolTip", action->toolTip());
        }
    }
    return texts;
}

// One line a text, readable when two sweeps differ.
std::string Dump(const std::map<QString, QString>& texts) {
    std::string dump;
    // A std::map runs in the order of its keys, so equal sweeps give equal strings whatever order
    // the widgets were found in.
    for (const auto& [where, text] : texts) {
        dump += where.toStdString() + " = " + text.toStdString() + "\n";
    }
    return dump;
}

// The original texts that the Ukrainian catalogue says otherwise.
QSet<QString> TranslatedSources() {
    // Reads the translation source itself, two folders above the test data, so that texts added to
    // the catalogue are checked without a change here.
    QFile file(Q(fs::path(VR_TEST_DATA_DIR).parent_path().parent_path() / "translations" /
                 "vrediteli_uk.ts"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QSet<QString> sources;
    QXmlStreamReader xml(&file);
    QString source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (xml.name() == QLatin1String("source")) {
            // Remembered for the translation that follows: in a .ts message the source stands
            // before it.
            source = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            // A plural message keeps its forms in child elements, and without IncludeChildElements
            // reading it would be an error. Words spelt the same in both languages are left out:
            // ExpectSpoken rejects any text in this set, and such a word is correct as it stands.
            if (const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
                !text.isEmpty() && text != source) {
                sources.insert(source);
            }
        }
    }
    // Guards the sweep itself: with an empty set, the search for texts left in the original would
    // find nothing and pass.
    EXPECT_GT(sources.size(), 100);
    return sources;
}

bool HasCyrillic(const QString& text) {
    for (const QChar c : text) {
        // The range is Unicode's Cyrillic block, which holds the Ukrainian letters as well as the
        // Russian ones.
        if (c.unicode() >= 0x0400 && c.unicode() <= 0x04FF) {
            return true;
        }
    }
    return false;
}

bool HasRussianOnlyLetters(const QString& text) {
    for (const QChar c : text) {
        // These four letters are in the Russian alphabet and not in the Ukrainian one. Finding one
        // proves a Russian text, but finding none proves nothing: "Вредители" has none of them.
        if (QStringLiteral("ыэъёЫЭЪЁ").contains(c)) {
            return true;
        }
    }
    return false;
}

void ExpectSpoken(const std::map<QString, QString>& texts, Language language,
                  const QSet<QString>& sources) {
    // A sweep that found no texts would pass the loop below without one check. ASSERT leaves this
    // function only, and the caller goes on.
    ASSERT_FALSE(texts.empty());
    for (const auto& [where, text] : texts) {
        SCOPED_TRACE(where.toStdString() + ": " + text.toStdString());
        // For English a single Cyrillic letter is enough to fail, so the data in the tests'
        // windows has to be in Latin letters. All else takes the Ukrainian branch; the original
        // language must not be passed in.
        if (language == Language::English) {
            EXPECT_FALSE(HasCyrillic(text));
        } else {
            // The two checks cover each other. "Новые" is caught by its "ы"; "Вредители" has no
            // such letter and is caught as a source whose translation, "Шкідники", differs.
            EXPECT_FALSE(HasRussianOnlyLetters(text));
            EXPECT_FALSE(sources.contains(text));
        }
    }
}

// One window or dialog of the program; `lives` when it stays open while the language changes
// (it must change with it), else it is made again in each language.
struct Sweep {
    const char* name;
    bool lives;
    // Returns null when the main window itself is to be swept; otherwise the caller owns the
    // dialog.
    std::function<std::unique_ptr<QWidget>(TForm1& w, const fs::path& folder)> open;
};

OverlapMap SmallMap() {
    OverlapMap map;
    map.entries = {0, 1};
    // Latin titles, since they are data that can show up in swept texts and the English check
    // allows no Cyrillic.
    map.titles = {"Law", "History"};
    map.places = {Places{100, 10}, Places{50, 5}};
    map.sizes = {20, 30};
    // The diagonal repeats the sizes, 20 and 30; the other cells are what the two entries share.
    map.shared = {{20, 4}, {5, 30}};
    map.sharedInBudget = {{8, 2}, {1, 5}};
    map.cancelled = true;  // the notice too
    map.notFetched = 3;
    // Entry 2 is not among `entries`: a list that failed has no row in the map and appears in the
    // notice instead. The message is in the core's English, so the notice has to say it again in
    // the window's language.
    map.failed = {{.entry = 2,
                   .title = "Art",
                   .message = "Cannot load page \"http://a.test/p\": HTTP 404 Not Found."}};
    return map;
}

const Sweep kSweeps[] = {
    {"MainWindowWithFindBar", true,
     [](TForm1& w, const fs::path&) -> std::unique_ptr<QWidget> {
         // The bar is opened and given a name first, so that the sweep covers it in use and not
         // just the bare window.
         w.FindMeBar()->Open();
         w.FindMeBar()->Field()->setText(QStringLiteral("Nobody"));
         return nullptr;
     }},
    {"SiteDialog", false,
     [](TForm1& w, const fs::path&) -> std::unique_ptr<QWidget> {
         return std::make_unique<SiteDialog>(QStringList{QStringLiteral("http://a.test")}, w.Site(),
                                             &w);
     }},
    {"ListFileDialog", false,
     [](TForm1& w, const fs::path& folder) -> std::unique_ptr<QWidget> {
         return std::make_unique<ListFileDialog>(2, Q(folder), QStringList{}, &w);
     }},
    {"ResultsFolderDialog", false,
     [](TForm1& w, const fs::path& folder) -> std::unique_ptr<QWidget> {
         return std::make_unique<ResultsFolderDialog>(Q(folder), &w);
     }},
    {"FetchDialog", false,
     [](TForm1& w, const fs::path&) -> std::unique_ptr<QWidget> {
         auto dialog =
             std::make_unique<FetchDialog>(QString(), QStringLiteral("http://a.test/p"), &w);
         // Gives the dialog some progress, so that the sweep reads it as it looks in the middle of
         // a fetch.
         dialog->ShowProgress(2, 5, 12345);
         return dialog;
     }},
    {"PlacePlotDialog", false,
     [](TForm1& w, const fs::path&) -> std::unique_ptr<QWidget> {
         // No places for either list: the dialog has to have its texts even with nothing to plot.
         return std::make_unique<PlacePlotDialog>(QStringLiteral("Nobody"), std::vector<PlaceAt>{},
                                                  std::vector<PlaceAt>{}, &w);
     }},
};

TEST_F(LanguageTest, EveryWindowSpeaksTheChosenLanguageAndTheOriginalComesBackByteForByte) {
    const QSet<QString> sources = TranslatedSources();
    for (const Sweep& sweep : kSweeps) {
        SCOPED_TRACE(sweep.name);
        // A new window for each entry, so that nothing opened for the one before, such as the find
        // bar, is swept again.
        Open(40);
        // The window is the dialog's parent, and yet `made` owns the dialog, so it has to be
        // deleted before the window is. It stays null for the entry that sweeps the window.
        std::unique_ptr<QWidget> made = sweep.open(*window, folder.path());
        QWidget* shown = made ? made.get() : window.get();
        const std::map<QString, QString> original = TextsOf(shown);
        for (const Language language : {Language::Ukrainian, Language::English}) {
            SCOPED_TRACE(LanguageCode(language).toStdString());
            Use(language);
            if (!sweep.lives) {
                // The new dialog is made before the assignment deletes the old one. From then on
                // `shown` would point to the deleted dialog, which is why it is set again at once.
                made = sweep.open(*window, folder.path());
                shown = made.get();
            }
            const std::map<QString, QString> texts = TextsOf(shown);
            ExpectSpoken(texts, language, sources);
            // The same controls are named, captioned and described in every language.
            EXPECT_EQ(texts.size(), original.size());
        }
        // Straight from English back to the original. What comes back must not depend on the
        // language before it.
        Use(Language::Original);
        if (!sweep.lives) {
            made = sweep.open(*window, folder.path());
            shown = made.get();
        }
        // Compared as text and not as maps, because gtest shows strings of many lines as a diff.
        EXPECT_EQ(Dump(TextsOf(shown)), Dump(original));
        made.reset();
    }
}

TEST_F(LanguageTest, TheOverlapWindowChangesWithTheLanguage) {
    const QSet<QString> sources = TranslatedSources();
    // Declared before the window that is given it, and so destroyed after it.
    CommandGate gate;
    OverlapWindow overlap(reports.Reporter(), gate);
    // Called once. In the changes below the window has to build its title and notice again from
    // the map it already has.
    overlap.ShowMap(SmallMap());
    const std::map<QString, QString> original = TextsOf(&overlap);
    // `cancelled` in SmallMap is what makes this the title of an incomplete map.
    EXPECT_EQ(overlap.windowTitle(), QStringLiteral("Все специальности (неполная карта)"));
    for (const Language language : {Language::Ukrainian, Language::English}) {
        SCOPED_TRACE(LanguageCode(language).toStdString());
        Use(language);
        ExpectSpoken(TextsOf(&overlap), language, sources);
    }
    EXPECT_EQ(overlap.windowTitle(), QStringLiteral("All specialties (incomplete map)"));
    Use(Language::Ukrainian);
    // The notice joins three facts of SmallMap: the cancelling, the 3 lists not fetched and the
    // failure of "Art". The sentence around the address is translated, while "HTTP 404 Not Found"
    // stays as the server gave it.
    EXPECT_EQ(overlap.findChild<QLabel*>(QStringLiteral("Notice"))->text(),
              QStringLiteral("Карта неповна. Завантаження скасовано, не завантажено списків: 3. "
                             "Не вдалося завантажити:\nArt — Не вдалося завантажити сторінку "
                             "«http://a.test/p»: HTTP 404 Not Found."));
    Use(Language::Original);
    EXPECT_EQ(Dump(TextsOf(&overlap)), Dump(original));
}

TEST_F(LanguageTest, TheChangesDialogSpeaksTheLanguage) {
    const QSet<QString> sources = TranslatedSources();
    History history = History::Open(folder / "history.sqlite");
    const ListIdentity list{ListKind::Page, test::kRoot, "http://site.test/2010/p4.html", "Law"};
    // Latin names, because the dialog's budget line quotes the lists and a Cyrillic name would
    // fail the English check.
    const std::vector<std::string> before = {"1 199 Fox Oleg", "2 195 Miller Andrii",
                                             "3 190 Smith Ivan"};
    const std::vector<std::string> after = {"1 201 Weaver Olha", "2 190 Smith Ivan",
                                            "3 195 Miller Andrii"};
    const UtcTime day(std::chrono::seconds(1797363600));
    ASSERT_EQ(history.Record({list, day, "a", {before.begin(), before.end()}, {104, 2}}).failure,
              "");
    // A second version is needed for there to be anything to compare; it is a day later and has
    // another page.
    ASSERT_EQ(
        history
            .Record(
                {list, day + std::chrono::hours(24), "b", {after.begin(), after.end()}, {104, 2}})
            .failure,
        "");
    const ListId id = history.Lists().at(0).id;
    const auto open = [&] {
        // Made again for each language, with no listener for the comparisons.
        return std::make_unique<ChangesDialog>(history, id, ChangesDialog::Compared{});
    };
    // The dialog lives to the end of this statement. That is enough, as TextsOf returns copies of
    // the texts.
    const std::map<QString, QString> original = TextsOf(open().get());
    const std::pair<Language, QString> cases[] = {
        {Language::Ukrainian, QStringLiteral("(№1, 3 рядки)")},
        {Language::English, QStringLiteral("(№1, 3 lines)")},
    };
    for (const auto& [language, lines] : cases) {
        SCOPED_TRACE(LanguageCode(language).toStdString());
        Use(language);
        const std::unique_ptr<ChangesDialog> dialog = open();
        ExpectSpoken(TextsOf(dialog.get()), language, sources);
        // Only the end is compared: the date and time in front are local and would change with the
        // machine's zone. The 3 also asks for the right plural, "рядки" and "lines".
        EXPECT_TRUE(dialog->FromBox()->currentText().endsWith(lines));
    }
    Use(Language::Original);
    EXPECT_EQ(Dump(TextsOf(open().get())), Dump(original));
    EXPECT_TRUE(open()->FromBox()->currentText().endsWith(QStringLiteral("(№1, 3 строки)")));
}

TEST_F(LanguageTest, TheMenuBarKeepsToOneRowInEveryLanguage) {
    Open(40);
    // Shown so that the layout is done; the positions read below are meaningless before that.
    window->show();
    for (const Language language : {Language::Original, Language::Ukrainian, Language::English}) {
        SCOPED_TRACE(LanguageCode(language).toStdString());
        Use(language);
        QMenuBar* bar = window->MainMenu1();
        const QRect last = bar->actionGeometry(bar->actions().back());
        // Were the bar to wrap, the last menu would stand lower than the first. The next check is
        // for a single row that is wider than the bar.
        EXPECT_EQ(last.top(), bar->actionGeometry(bar->actions().front()).top());
        EXPECT_LE(last.right(), bar->width());
        // The place captions stay clear of their values.
        EXPECT_LE(window->Label6()->geometry().right(), window->Label10()->x());
        EXPECT_LE(window->Label8()->geometry().right(), window->Label12()->x());
    }
}

// --- the "Язык" menu ---

TEST_F(LanguageTest, TheLanguageMenuSwitchesAtOnceAndIsRemembered) {
    Open(40);
    QMenu* menu = window->LanguageMenu();
    ASSERT_NE(menu, nullptr);
    const QList<QAction*> actions = menu->actions();
    ASSERT_EQ(actions.size(), 3);
    // The same three names in the same order whatever the window's language, so a person can find
    // their own in a window they cannot read.
    const QString names[] = {QStringLiteral("Русский"), QStringLiteral("Українська"),
                             QStringLiteral("English")};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(actions[i]->text(), names[i]);
        EXPECT_TRUE(actions[i]->isCheckable());
        // The fixture started in the original language, so its item is the checked one.
        EXPECT_EQ(actions[i]->isChecked(), i == 0);
    }

    struct Step {
        int item;
        const char* code;
        QString command, caption, title, menuTitle;
    };
    // Begins with English because item 0 is already in force and choosing it first would change
    // nothing. It ends with item 0, which shows the way back.
    const Step steps[] = {
        {2, "en", QStringLiteral("Catch the pests!"), QStringLiteral("Holding cell (specialty 1):"),
         QStringLiteral("Pests"), QStringLiteral("Language")},
        {1, "uk", QStringLiteral("Затримати шкідників!"),
         QStringLiteral("Камера попереднього ув’язнення (Спеціальність 1):"),
         QStringLiteral("Шкідники"), QStringLiteral("Мова")},
        {0, "ru", QStringLiteral("Задержать вредителей!"),
         QStringLiteral("Камера предварительного заключения (Специальность 1):"),
         QStringLiteral("Вредители"), QStringLiteral("Язык")},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.code);
        actions[step.item]->trigger();
        // The texts change when the posted events are handled, not in trigger() itself.
        QCoreApplication::processEvents();
        EXPECT_EQ(CurrentLanguage(), LanguageFromCode(QString::fromLatin1(step.code)));
        for (int i = 0; i < 3; ++i) {
            // One item is checked at a time, and choosing another must clear the one before.
            EXPECT_EQ(actions[i]->isChecked(), i == step.item);
        }
        EXPECT_EQ(window->N1()->text(), step.command);
        EXPECT_EQ(window->Label1()->text(), step.caption);
        // The selector is announced by its caption without the colon: chopped(1) takes that last
        // character off.
        EXPECT_EQ(window->ComboBox1()->accessibleName(), step.caption.chopped(1));
        EXPECT_EQ(window->windowTitle(), step.title);
        EXPECT_EQ(menu->title(), step.menuTitle);
        // Read through the program's own settings, which the fixture put into the temporary
        // folder. The choice is written when it is made, not when the window closes.
        EXPECT_EQ(OpenProgramSettings()->value(QStringLiteral("language")).toString(),
                  QString::fromLatin1(step.code));
    }
    EXPECT_TRUE(reports.texts.empty());
}

TEST_F(LanguageTest, AnOpenHistoryWindowKeepsItsTextsAndTheStatusLineSaysSo) {
    Open(40);
    window->UseHistory(folder.path() / "history.sqlite");
    window->ChooseLanguage(Language::Ukrainian);
    QCoreApplication::processEvents();
    // No history window is open yet, so this change has nothing to explain and the status line
    // stays empty.
    EXPECT_EQ(window->StatusLine()->text(), QString());
    // Opened while Ukrainian is in force; the title checked at the end comes from this moment.
    PlacePlotDialog* plot = window->HistoryView().OpenPlot(QStringLiteral("Nobody"));
    ASSERT_NE(plot, nullptr);
    window->ChooseLanguage(Language::English);
    QCoreApplication::processEvents();
    EXPECT_EQ(window->StatusLine()->text(),
              QStringLiteral("The history windows change their language when they are opened "
                             "again."));
    // The open window keeps its Ukrainian title under an English program, as the status line has
    // just said.
    EXPECT_EQ(plot->windowTitle(), QStringLiteral("«Nobody» у часі"));
    EXPECT_TRUE(reports.texts.empty());
}

// --- the reports made in the core ---

TEST_F(LanguageTest, TheCoresReportsAreSaidInTheLanguageWithItsPlurals) {
    const ListOrigin specialty{ListOrigin::Kind::Specialty, "Law"};
    struct Case {
        Language language;
        QString lines1, lines3, lines5, lines21, loaded, cleared;
    };
    // 21 tells the rules apart: Russian and Ukrainian use the form for 1 ("21 строка", "21
    // рядок"), while English keeps that form for 1 alone and says "21 lines". The 22 in the loaded
    // text takes the same form as 3.
    const Case cases[] = {
        {Language::Original, QStringLiteral("1 строка"), QStringLiteral("3 строки"),
         QStringLiteral("5 строк"), QStringLiteral("21 строка"),
         QStringLiteral("Список 2: 22 строки, специальность «Law»"),
         QStringLiteral("Все пять списков стёрты.")},
        {Language::Ukrainian, QStringLiteral("1 рядок"), QStringLiteral("3 рядки"),
         QStringLiteral("5 рядків"), QStringLiteral("21 рядок"),
         QStringLiteral("Список 2: 22 рядки, спеціальність «Law»"),
         QStringLiteral("Усі п’ять списків стерто.")},
        {Language::English, QStringLiteral("1 line"), QStringLiteral("3 lines"),
         QStringLiteral("5 lines"), QStringLiteral("21 lines"),
         QStringLiteral("List 2: 22 lines, specialty “Law”"),
         QStringLiteral("All five lists wiped.")},
    };
    Open(40);
    for (const Case& c : cases) {
        SCOPED_TRACE(LanguageCode(c.language).toStdString());
        Use(c.language);
        EXPECT_EQ(StatusTexts::Lines(1), c.lines1);
        EXPECT_EQ(StatusTexts::Lines(3), c.lines3);
        EXPECT_EQ(StatusTexts::Lines(5), c.lines5);
        EXPECT_EQ(StatusTexts::Lines(21), c.lines21);
        EXPECT_EQ(StatusTexts::Loaded(Side::Second, 22, specialty), c.loaded);
        // The same language is checked through the window as well: wiping the lists puts its own
        // sentence on the status line.
        window->N4Click();
        EXPECT_EQ(window->StatusLine()->text(), c.cleared);
    }
    // Without budget2 and sharedInBudget2 the sentence about the second specialty's budget places
    // is left out, so the expected texts end after the first. budget1 is 21 to ask for the
    // singular, "21 бюджетного місця".
    const MatchFigures figures{.both = 2,
                               .only1 = 3,
                               .only2 = 4,
                               .budget1 = 21,
                               .budget2 = std::nullopt,
                               .sharedInBudget1 = 5,
                               .sharedInBudget2 = std::nullopt};
    Use(Language::Ukrainian);
    EXPECT_EQ(StatusTexts::Matched(figures, "/r"),
              QStringLiteral("В обох списках: 2, лише в першому: 3, лише в другому: 4. Файли — у "
                             "теці /r\nз 21 бюджетного місця спеціальності 1 — 5 зайнято тими, "
                             "хто подав і на спеціальність 2"));
    Use(Language::Original);
    EXPECT_EQ(StatusTexts::Matched(figures, "/r"),
              QStringLiteral("В обоих списках: 2, только в первом: 3, только во втором: 4. Файлы "
                             "— в папке /r\nиз 21 бюджетного места специальности 1 — 5 заняты "
                             "теми, кто подал и на специальность 2"));
}

// The core's failures (English) are said again in Ukrainian; the system's reason stays as it is.
TEST_F(LanguageTest, FailuresOfTheCoreAreSaidInTheLanguage) {
    // The program looks for in1.txt in the current folder. In this one there is no such file, so
    // opening it has to fail.
    const test::CurrentFolder here(folder.path());
    Open(40);
    // Worked out after the change of folder, or the path would name a place the program does not
    // look in.
    const QString file = Q(fs::absolute("in1.txt"));
    struct Case {
        Language language;
        QString said;
    };
    const Case cases[] = {
        {Language::Original, QStringLiteral("Cannot open file \"%1\". ").arg(file)},
        {Language::Ukrainian, QStringLiteral("Не вдалося відкрити файл «%1». ").arg(file)},
        {Language::English, QStringLiteral("Cannot open file \"%1\". ").arg(file)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(LanguageCode(c.language).toStdString());
        Use(c.language);
        // The same failure is caused once for each language, so the earlier report has to go
        // before the count is checked.
        reports.texts.clear();
        window->N11Click();
        ASSERT_EQ(reports.texts.size(), 1u);
        // Compared from the start only: the system's own reason comes after it, in the system's
        // words.
        EXPECT_TRUE(reports.texts[0].startsWith(c.said)) << reports.texts[0].toStdString();
    }
    Use(Language::Ukrainian);
    // One case of each kind: a quoted address with a reason, a title with a number, a fixed
    // sentence, and a sentence with no translation, which must come through unchanged and not be
    // lost.
    const std::pair<const char*, QString> forms[] = {
        {"Cannot load page \"http://a.test/p\": HTTP 404 Not Found.",
         QStringLiteral("Не вдалося завантажити сторінку «http://a.test/p»: HTTP 404 Not Found.")},
        {"No specialty \"Zz\" in the catalogue (\"vrediteli catalogue\" lists its 40 titles).",
         QStringLiteral("Спеціальності «Zz» немає в каталозі (усі 40 назв показує «vrediteli "
                        "catalogue»).")},
        {"Stream write error.", QStringLiteral("Помилка запису в потік.")},
        {"Something new went wrong.", QStringLiteral("Something new went wrong.")},
    };
    for (const auto& [english, ukrainian] : forms) {
        EXPECT_EQ(StatusTexts::Failure(QString::fromUtf8(english)), ukrainian);
    }
}

// --- the message boxes' titles ---

// A failure box keeps the program's file name as its caption in the original language; in a
// translation every box is titled in that language.
TEST_F(LanguageTest, MessageBoxesAreTitledInTheLanguage) {
    struct Case {
        Language language;
        QString failure;
        QString partialMap;
    };
    // "test_app" is the file name of the program that runs these tests. It is expected in the
    // original language alone, and for failures alone: the question about the partial map has a
    // title of its own there too.
    const Case cases[] = {
        {Language::Original, QStringLiteral("test_app"), QStringLiteral("Все специальности")},
        {Language::Ukrainian, QStringLiteral("Шкідники"), QStringLiteral("Усі спеціальності")},
        {Language::English, QStringLiteral("Pests"), QStringLiteral("All specialties")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(LanguageCode(c.language).toStdString());
        Use(c.language);
        EXPECT_EQ(ErrorCaption(), c.failure);
        QString shown;
        // The first function blocks while its box is open. The second works on the box meanwhile
        // and must close it, or the first would not return.
        EXPECT_TRUE(test::WhileModal<QMessageBox>(
            [] { ShowErrorBox(QStringLiteral("Stream write error.")); },
            [&](QMessageBox& box) {
                // Copied while the box is open, since it is gone by the time of the comparison.
                shown = box.windowTitle();
                box.accept();
            }));
        EXPECT_EQ(shown, c.failure);
        // Emptied so that the title of the failure box cannot stand in for one that did not
        // appear.
        shown.clear();
        EXPECT_TRUE(test::WhileModal<QMessageBox>([] { AskToShowPartialMap(nullptr); },
                                                  [&](QMessageBox& box) {
                                                      shown = box.windowTitle();
                                                      box.reject();
                                                  }));
        EXPECT_EQ(shown, c.partialMap);
    }
}

// --- Qt's own texts ---

TEST_F(LanguageTest, QtsOwnButtonsFollowTheLanguage) {
    const std::pair<Language, QString> cases[] = {
        {Language::Original, QStringLiteral("Отмена")},
        {Language::Ukrainian, QStringLiteral("Скасувати")},
        {Language::English, QStringLiteral("Cancel")},
    };
    for (const auto& [language, cancel] : cases) {
        SCOPED_TRACE(LanguageCode(language).toStdString());
        // Called directly and not through Use, to get the result, which tells whether Qt's own
        // texts could be had in this language. Stopping here gives the missing package as the
        // reason instead of a wrong button text.
        ASSERT_TRUE(UseLanguage(*qApp, language)) << "qt6-translations-l10n is not installed";
        // Built after the change of language, so the button takes its text from the translator in
        // force. The box is not shown, and no events need to be handled.
        QMessageBox box(QMessageBox::Critical, QStringLiteral("x"), QStringLiteral("y"),
                        QMessageBox::Ok | QMessageBox::Cancel);
        EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), cancel);
    }
}

}  // namespace
}  // namespace vr
