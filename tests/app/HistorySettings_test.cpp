// "История…": the history file chosen, turned off and on in the window, applied at once and
// remembered; "Что изменилось в списке 1/2" in the drop-down with the shortcuts.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QSettings>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "ModalDriver.h"
#include "WindowFixture.h"
#include "app/HistoryDialog.h"
#include "cli/HistorySetting.h"
#include "cli/SiteRootOption.h"
#include "support/TempFolder.h"

namespace vr {
namespace {

using test::W;
using test::WhileModal;

// The address of the one-entry page that SetUp adds and PickList4 loads.
const char kList4[] = "http://site.test/2010/p4.html";

QString Q(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// XDG_DATA_HOME for one test: the default history goes into its scratch folder.
class DataHome {
  public:
    explicit DataHome(const std::filesystem::path& folder) {
        if (const char* old = getenv("XDG_DATA_HOME")) {
            // Copied into a string, because the pointer from getenv may not outlive the setenv
            // below.
            saved_ = old;
        }
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    ~DataHome() {
        if (saved_) {
            setenv("XDG_DATA_HOME", saved_->c_str(), 1);
        } else {
            // A variable that was absent is removed again, not left behind as an empty one.
            unsetenv("XDG_DATA_HOME");
        }
    }

  private:
    // Empty when the variable was not set at all, which the destructor tells apart from a set one.
    std::optional<std::string> saved_;
};

// The window over canned pages with a settings file and a data folder of its own, recording
// into history-a.sqlite.
class HistorySettingsTest : public ::testing::Test, public test::WindowFixture {
  protected:
    // The body runs once the members exist, so the data folder and the settings path are both in
    // place before SetUp opens the window. The path has to come first: setPath does not affect
    // QSettings objects that already exist.
    HistorySettingsTest() : home(folder / "data") {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, Q(folder / "config"));
    }
    void SetUp() override {
        Open(40);
        // Puts fileA in use without storing it: the refusal test relies on history/file still
        // being absent after this.
        window->UseHistory(fileA);
        pages.pages[kList4] = test::ListPage({{"1", "Лис Олег", "190"}});
    }
    // Selects item 4 for the second list and runs the change handler directly. The list is loaded
    // and recorded by the time this returns, as the tests count snapshots straight afterwards.
    void PickList4() {
        window->ComboBox2()->SelectItem(4);
        window->ComboBox2Change();
    }
    // Opened anew for each check, so that the tests read what was stored and not a value the
    // window holds.
    static std::unique_ptr<QSettings> Settings() { return OpenProgramSettings(); }
    static std::size_t Snapshots(const std::filesystem::path& file) {
        return History::Open(file).Snapshots().size();
    }

    // Must stay first: home, fileA and standard are built from it. Members go in reverse order, so
    // the environment is restored before the folder object is destroyed.
    test::TempFolder folder;
    DataHome home;
    std::filesystem::path fileA = folder / "history-a.sqlite";
    // Where the default lands while XDG_DATA_HOME points at the data folder; it must match what
    // DefaultButton fills in.
    std::filesystem::path standard = folder / "data" / "vrediteli" / "history.sqlite";
};

TEST_F(HistorySettingsTest, TheDialogShowsTheFileInUseAndAnotherChosenIsUsedAtOnceAndRemembered) {
    PickList4();
    // One snapshot in fileA before the switch is the baseline for the last check of this test.
    ASSERT_EQ(Snapshots(fileA), 1u);
    const std::filesystem::path fileB = folder / "history-b.sqlite";
    QString where;
    bool enabled = false;
    QString shown;
    // The first lambda opens the dialog and the second works on it while it is open. What the
    // dialog shows is copied into locals and compared after it has closed.
    ASSERT_TRUE(WhileModal<HistoryDialog>(
        [&] { window->HistoryCommand()->trigger(); },
        [&](HistoryDialog& dialog) {
            where = dialog.Where->text();
            enabled = dialog.EnabledBox->isChecked();
            shown = dialog.FileEdit->text();
            // "Выбрать…" opens Qt's own file dialog, where the
            // user types a new name.
            EXPECT_TRUE(WhileModal<HistoryFileDialog>(
                [&] { dialog.ChooseButton->click(); },
                [&](HistoryFileDialog& files) {
                    // The file dialog starts in the folder of the file now in use, which for fileA
                    // is the test's own folder.
                    EXPECT_EQ(files.directory().absolutePath(), Q(folder.path()));
                    files.selectFile(Q(fileB));
                    // QFileDialog::accept is protected, so it is called by name through the
                    // meta-object.
                    QMetaObject::invokeMethod(&files, "accept");  // as "Сохранить" does
                }));
            EXPECT_EQ(dialog.FileEdit->text(), Q(fileB));
            dialog.Buttons->button(QDialogButtonBox::Ok)->click();
        }));
    // Only the start and the end are compared, because the size between them depends on how large
    // the database file happens to be.
    EXPECT_TRUE(where.startsWith(QStringLiteral("История пишется в файл «") + Q(fileA) +
                                 QStringLiteral("», ")))
        << where.toStdString();
    EXPECT_TRUE(where.endsWith(QStringLiteral(" КБ."))) << where.toStdString();
    EXPECT_TRUE(enabled);
    EXPECT_EQ(shown, Q(fileA));

    // A successful change is told in the status line alone, with no report.
    EXPECT_TRUE(reports.texts.empty());
    EXPECT_EQ(window->HistoryView().File(), std::optional(fileB));
    EXPECT_TRUE(window->StatusLine()->text().startsWith(QStringLiteral("История — в файле «") +
                                                        Q(fileB) + QStringLiteral("», ")))
        << window->StatusLine()->text().toStdString();
    EXPECT_EQ(Settings()->value(QStringLiteral("history/file")).toString(), Q(fileB));
    EXPECT_EQ(HistoryFileSetting(*Settings()), std::optional(fileB));  // the next start's

    // The lists that follow go into the new file only.
    PickList4();
    // The second load gives fileB its first snapshot, while fileA keeps the single one from before
    // the switch.
    EXPECT_EQ(Snapshots(fileB), 1u);
    EXPECT_EQ(Snapshots(fileA), 1u);
}

TEST_F(HistorySettingsTest, TurnedOffNothingIsRecordedAndTurnedOnAgainTheDefaultFileIsUsed) {
    window->ChooseHistory(false, fileA);
    EXPECT_EQ(window->StatusLine()->text(),
              QStringLiteral("История выключена: загруженные списки не записываются."));
    EXPECT_FALSE(window->HistoryView().InUse());
    // While the history is off, HistoryFileSetting gives nothing, yet HistoryFileNamed still gives
    // the path that was passed in.
    EXPECT_EQ(HistoryFileSetting(*Settings()), std::nullopt);
    EXPECT_EQ(HistoryFileNamed(*Settings()), fileA);  // kept for turning it on again
    PickList4();
    window->HistoryView().MenuChangesOf(Side::Second)->trigger();
    ASSERT_EQ(reports.texts.size(), 1u);
    EXPECT_EQ(reports.texts[0].toStdString(), "Истории нет: она выключена в настройках.");
    // fileA was in use since SetUp, but the only load came after turning off, so it holds no
    // snapshot.
    EXPECT_EQ(Snapshots(fileA), 0u);

    ASSERT_TRUE(WhileModal<HistoryDialog>(
        [&] { window->HistoryCommand()->trigger(); },
        [&](HistoryDialog& dialog) {
            EXPECT_EQ(dialog.Where->text(), QStringLiteral("Сейчас история не ведётся."));
            EXPECT_FALSE(dialog.EnabledBox->isChecked());
            EXPECT_EQ(dialog.FileEdit->text(), Q(fileA));
            EXPECT_FALSE(dialog.FileEdit->isEnabled());
            // The path field follows the box: disabled while it is unchecked, enabled as soon as
            // the click checks it.
            dialog.EnabledBox->click();
            EXPECT_TRUE(dialog.FileEdit->isEnabled());
            dialog.DefaultButton->click();
            EXPECT_EQ(dialog.FileEdit->text(), Q(standard));
            dialog.Buttons->button(QDialogButtonBox::Ok)->click();
        }));
    EXPECT_TRUE(window->HistoryView().InUse());
    EXPECT_EQ(window->HistoryView().File(), std::optional(standard));
    // The default is kept as no file at all, so that it follows XDG_DATA_HOME.
    EXPECT_EQ(Settings()->value(QStringLiteral("history/file")).toString(), QString());
    EXPECT_EQ(Settings()->value(QStringLiteral("history/enabled")).toBool(), true);
    PickList4();
    EXPECT_EQ(Snapshots(standard), 1u);
}

struct RefusedCase {
    const char* typed;  // under the test's folder; "" for nothing
    // "{}" stands for the typed path and is replaced before comparing; the text for an empty field
    // has none, so it is compared as it is.
    const char* problem;
};

TEST_F(HistorySettingsTest, TheDialogRefusesNoFileAndAFolderAndKeepsTheHistoryAsItWas) {
    std::filesystem::create_directory(folder / "a-folder");
    const RefusedCase cases[] = {
        {"", "Укажите файл истории или выключите её."},
        {"a-folder", "«{}» — папка; история нужна в файле."},
    };
    for (const RefusedCase& c : cases) {
        // An empty name is kept empty: joined to the folder it would name the folder itself and
        // meet the other refusal.
        const QString typed = *c.typed == '\0' ? QString() : Q(folder / c.typed);
        QString problem;
        bool stillOpen = false;
        ASSERT_TRUE(
            WhileModal<HistoryDialog>([&] { window->HistoryCommand()->trigger(); },
                                      [&](HistoryDialog& dialog) {
                                          dialog.FileEdit->setText(typed);
                                          dialog.Buttons->button(QDialogButtonBox::Ok)->click();
                                          // Read straight after Ok: a refused Ok leaves the dialog
                                          // open with the reason in Problem.
                                          stillOpen = dialog.isVisible();
                                          problem = dialog.Problem->text();
                                          // Closes the dialog the refusal left open, so that the
                                          // command which opened it can return.
                                          dialog.reject();
                                      }));
        EXPECT_TRUE(stillOpen) << c.typed;
        EXPECT_EQ(problem, QString::fromUtf8(c.problem).replace(QStringLiteral("{}"), typed));
        EXPECT_EQ(window->HistoryView().File(), std::optional(fileA)) << c.typed;
        EXPECT_FALSE(Settings()->contains(QStringLiteral("history/file"))) << c.typed;
    }
}

TEST_F(HistorySettingsTest, AFileThatCannotBeUsedIsSaidOnceAndTheWindowGoesOnWithout) {
    // A regular file stands where the path below needs a folder, so no database can be created
    // there.
    std::ofstream(folder / "not-a-folder") << "x";
    const std::filesystem::path unusable = folder / "not-a-folder" / "history.sqlite";
    window->ChooseHistory(true, unusable);
    const QString status = window->StatusLine()->text();
    EXPECT_TRUE(status.startsWith(QStringLiteral("История не ведётся. История: ")))
        << status.toStdString();
    EXPECT_TRUE(status.contains(Q(unusable))) << status.toStdString();
    // The failure goes to the status line and not to a report, and the choice is stored all the
    // same.
    EXPECT_TRUE(reports.texts.empty());
    EXPECT_EQ(HistoryFileSetting(*Settings()), std::optional(unusable));  // as chosen
    PickList4();
    // Loading still works without a history: the one entry is shown, and the new status no longer
    // mentions the failure.
    EXPECT_EQ(window->Memo2()->Pane().LineCount(), 1u);
    EXPECT_FALSE(window->StatusLine()->text().contains(QStringLiteral("История")));

    QString where;
    ASSERT_TRUE(WhileModal<HistoryDialog>([&] { window->HistoryCommand()->trigger(); },
                                          [&](HistoryDialog& dialog) {
                                              where = dialog.Where->text();
                                              dialog.reject();
                                          }));
    EXPECT_EQ(where, QStringLiteral("История не ведётся: файл «") + Q(unusable) +
                         QStringLiteral("» открыть не удалось."));
}

TEST_F(HistorySettingsTest, WhatChangedIsInTheDropDownWithTheShortcuts) {
    QMenu* menu = window->FilesAndSite();
    const QList<QAction*> actions = menu->actions();
    // Guards the indexing below. The last three actions are the history command at size - 3, list
    // 1 at size - 2 and list 2 at size - 1.
    ASSERT_GE(actions.size(), 3);
    EXPECT_EQ(actions[actions.size() - 3], window->HistoryCommand());
    EXPECT_EQ(window->HistoryCommand()->text(), QStringLiteral("История…"));
    for (const auto& [side, number] : {std::pair{Side::First, 1}, std::pair{Side::Second, 2}}) {
        QAction* inMenu = window->HistoryView().MenuChangesOf(side);
        EXPECT_EQ(actions[actions.size() - 3 + number], inMenu);
        EXPECT_EQ(inMenu->text(), QStringLiteral("Что изменилось в списке %1…").arg(number));
        EXPECT_EQ(inMenu->shortcut(),
                  QKeySequence(Qt::CTRL | Qt::ALT | (number == 1 ? Qt::Key_1 : Qt::Key_2)));
        // The pane's own command shows the key but leaves it to the menu's.
        QAction* inPane = window->HistoryView().ChangesOf(side);
        // Qt shows the text after a tab in the shortcut column without binding the key. A real
        // shortcut on both actions would make the key ambiguous, and neither would be triggered.
        EXPECT_EQ(inPane->text(), QStringLiteral("Что изменилось…\t") +
                                      inMenu->shortcut().toString(QKeySequence::NativeText));
        EXPECT_TRUE(inPane->shortcut().isEmpty());
    }
    PickList4();
    window->HistoryView().MenuChangesOf(Side::Second)->trigger();
    // PickList4 recorded one version of list 2, and a comparison needs two, so the command answers
    // with a report.
    ASSERT_EQ(reports.texts.size(), 1u);
    EXPECT_EQ(reports.texts[0].toStdString(),
              "Список 2 ещё не с чем сравнить: в истории меньше двух его версий.");
}

struct SizeCase {
    std::uintmax_t bytes;
    const char* text;
};

// Units step by 1024, so 1023 stays in bytes and 1536 / 1024 gives 1,5. 62914560 is 60 * 1024 *
// 1024. The decimal mark is a comma, and the word for bytes agrees with the number.
TEST(DataSizeText, SaysBytesThenOneDecimalOfTheLargestUnit) {
    const SizeCase cases[] = {
        {0, "0 байт"},    {1, "1 байт"},    {3, "3 байта"},        {1023, "1023 байта"},
        {1024, "1,0 КБ"}, {1536, "1,5 КБ"}, {62914560, "60,0 МБ"}, {1288490189, "1,2 ГБ"},
    };
    for (const SizeCase& c : cases) {
        EXPECT_EQ(DataSizeText(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
    }
}

TEST(HistoryFileSize, CountsTheFileAndItsWriteAheadLog) {
    test::TempFolder folder;
    const std::filesystem::path file = folder / "h.sqlite";
    // A missing file counts as zero and is not an error.
    EXPECT_EQ(HistoryFileSize(file), 0u);  // none yet
    // The temporary stream is closed at the end of the statement, so all the bytes are written
    // before the size is read.
    std::ofstream(file, std::ios::binary) << std::string(4096, 'x');
    EXPECT_EQ(HistoryFileSize(file), 4096u);
    // SQLite names the log after the database with "-wal" added, and recent changes can sit there;
    // hence 4096 + 100 = 4196.
    std::ofstream(folder / "h.sqlite-wal", std::ios::binary) << std::string(100, 'y');
    EXPECT_EQ(HistoryFileSize(file), 4196u);
}

}  // namespace
}  // namespace vr
