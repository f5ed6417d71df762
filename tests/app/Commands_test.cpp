/*
 * Drives the main window's commands through their menu actions and selector events, and checks the
 * panes, labels, status line, reports and files they leave behind. Lists reach panes 1 and 2 from
 * pages, from in1.txt and in2.txt, or straight from a test; the match reads both panes, fills pane
 * 3 and writes its files under names made from the selector texts. Failures arrive in the captured
 * reports instead of a message box. A test that touches files creates its scratch folder before
 * the first command, because the commands work in the current folder.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "AppTestUtil.h"
#include "WindowFixture.h"
#include "app/MainWindow.h"
#include "support/TempFolder.h"

namespace vr {
namespace {

using test::PaneLines;
using test::W;

using test::ReadFile;

using CommandTest = test::WindowTest;

// The fixture opens with row 31 in selector 1 and row 30 in selector 2, and the labels show each
// row's two numbers: 131 and 41, then 130 and 40.
TEST_F(CommandTest, ClearEmptiesAllPanesAndKeepsSelectorsAndLabels) {
    for (int i = 1; i <= 5; ++i) {
        window->Memos()[i].Append("line of pane " + std::to_string(i));
    }
    // Only the text is set and no change handler is called, so this fetches nothing and the page
    // count below stays at the one catalogue request.
    window->ComboBox2()->lineEdit()->setText(QStringLiteral("вільний текст"));
    window->N4()->trigger();
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(window->Memos()[i].LineCount(), 0u) << i;
    }
    EXPECT_EQ(window->ComboBox1()->currentText(),
              QStringLiteral("Спеціальність 31 (Факультет 31)"));
    EXPECT_EQ(window->ComboBox2()->currentText(), QStringLiteral("вільний текст"));
    EXPECT_EQ(window->Label10()->text(), QStringLiteral("131"));
    EXPECT_EQ(window->Label11()->text(), QStringLiteral("41"));
    EXPECT_EQ(window->Label12()->text(), QStringLiteral("130"));
    EXPECT_EQ(window->Label13()->text(), QStringLiteral("40"));
    EXPECT_EQ(pages.Count(), 1);
}

// The scratch folder is empty, so in1.txt cannot be opened. The failed load must leave the pane as
// it was, and the report gives the full path although the command works in the current folder.
TEST_F(CommandTest, MissingListFileIsShownAndPaneKeepsItsLines) {
    test::ScratchFolder dir;
    window->Memos()[1].Append("kept");
    window->N11()->trigger();
    ASSERT_EQ(reports.texts.size(), 1u);
    const QString path = QString::fromStdString((dir.path() / "in1.txt").string());
    EXPECT_EQ(reports.texts[0],
              QStringLiteral("Cannot open file \"%1\". No such file or directory.").arg(path));
    EXPECT_EQ(PaneLines(window->Memos()[1]), std::vector<std::string>{"kept"});
}

TEST_F(CommandTest, FileCommandsLoadTheirOwnFileIntoTheirOwnPane) {
    test::ScratchFolder dir;
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // command reads it. Binary mode keeps the CR LF exactly as written.
    std::ofstream(dir.path() / "in1.txt", std::ios::binary)
        << W("1. Коваль Ірина Петрівна 195,5\r\n");
    std::ofstream(dir.path() / "in2.txt", std::ios::binary)
        << W("1. Бондар Олена Петрівна 190\r\n2. Лис Олег Іванович 187.25\r\n");
    window->N11()->trigger();
    window->N21()->trigger();
    EXPECT_TRUE(reports.texts.empty());
    // Loading reorders each line to number, score, name, with the number padded to 5 characters
    // and the score to 7. The decimal mark stays as the file has it: a comma here, a point in
    // 187.25 below.
    EXPECT_EQ(PaneLines(window->Memos()[1]),
              std::vector<std::string>{W("1    195,5  Коваль Ірина Петрівна")});
    EXPECT_EQ(PaneLines(window->Memos()[2]),
              (std::vector<std::string>{W("1    190    Бондар Олена Петрівна"),
                                        W("2    187.25 Лис Олег Іванович")}));
    EXPECT_EQ(window->Label10()->text(), QStringLiteral("131"));  // a file load sets no places
}

TEST_F(CommandTest, MatchingWritesThreeFilesNamedAfterTheSelectorTexts) {
    test::ScratchFolder dir;
    window->Memos()[1].Append(W("1    195     Коваль Іван"));
    window->Memos()[1].Append(W("2    180     Лис Олег"));
    window->Memos()[2].Append(W("1    195     Коваль Іван"));
    // Typed by the user: the free text, not a title, reaches the matching.
    window->ComboBox1()->lineEdit()->selectAll();
    for (const QChar ch : QStringLiteral("Мій список")) {
        QTest::sendKeyEvent(QTest::Click, window->ComboBox1(), Qt::Key_unknown, QString(ch),
                            Qt::NoModifier);
    }
    // The file names below are built from this text, so the test stops here if the typing did not
    // arrive.
    ASSERT_EQ(window->ComboBox1()->currentText(), QStringLiteral("Мій список"));

    window->N1()->trigger();
    EXPECT_TRUE(reports.texts.empty());

    // The columns are a running number, the person's number in list 1, the number in list 2, and
    // then the rest of the line. Only Коваль is in both lists, as number 1 in each.
    EXPECT_EQ(PaneLines(window->Memos()[3]),
              (std::vector<std::string>{W(" #   in1  in2     Нехороший человек:"),
                                        W("1    1    1    195     Коваль Іван")}));
    const std::filesystem::path results = dir.path() / "Результаты поиска";
    const std::string first = "Мій список";
    const std::string second = "Спеціальність 30 (Факультет 30)";
    EXPECT_EQ(ReadFile(results / (first + " AND " + second + ".txt")),
              W(" #   in1  in2     Нехороший человек:\r\n1    1    1    195     Коваль Іван\r\n"));
    // Лис is the first row of this file but number 2 in his list, hence "1    2".
    EXPECT_EQ(ReadFile(results / (first + " --- " + second + ".txt")),
              W(" #   in1       Злоумышленик:\r\n1    2    180     Лис Олег\r\n"));
    // Everyone in list 2 is also in list 1, so nothing is left for this file; it is still written,
    // with its header alone.
    EXPECT_EQ(ReadFile(results / (second + " --- " + first + ".txt")),
              W(" #   in2       Злоумышленик:\r\n"));
}

TEST_F(CommandTest, MatchingFailureIsShownAndTheWindowGoesOn) {
    test::ScratchFolder dir;
    // A plain file where the result folder should be: no result file can be created.
    std::ofstream(dir.path() / "Результаты поиска") << "in the way";
    window->N1()->trigger();
    ASSERT_EQ(reports.texts.size(), 1u);
    // Only the start and the end are compared; the path and the reason between them are left open.
    EXPECT_TRUE(reports.texts[0].startsWith(QStringLiteral("Cannot create file \"")))
        << reports.texts[0].toStdString();
    EXPECT_TRUE(reports.texts[0].endsWith(u'.'));
    // A second command after the failure shows that the exception did not leave the window unable
    // to work.
    window->N4()->trigger();
    EXPECT_EQ(window->Memos()[3].LineCount(), 0u);
}

}  // namespace
}  // namespace vr

namespace vr {
namespace {

// Each command says in the status line what it did; a failure leaves it empty.
TEST_F(CommandTest, TheStatusLineSaysWhatEachCommandDid) {
    test::ScratchFolder dir;
    // The window is already open at this point; a page is looked up when it is asked for, so
    // adding it now is early enough.
    pages.pages["http://site.test/2010/p4.html"] =
        test::ListPage({{"1", "Коваль Ірина Петрівна", "195.5"}, {"2", "Лис Олег", "190"}});
    pages.pages["http://other.test/list.html"] = test::ListPage({{"7", "Мельник Андрій", "187"}});
    std::ofstream(dir.path() / "in2.txt", std::ios::binary)
        << W("1. Бондар Олена Петрівна 190\r\n2. Лис Олег Іванович 187.25\r\n");
    const std::string folder = dir.path().string();
    struct Step {
        const char* what;
        std::function<void()> run;
        std::string expected;
    };
    // The steps share one window and their order matters. Selector 1 brings in Мельник alone, and
    // the file then replaces list 2 with Бондар and Лис, so the match finds 0 in both, 1 only in
    // the first and 2 only in the second. The failed fetch comes after a command that left a text,
    // so an empty line proves that the old text was removed.
    const Step steps[] = {
        {.what = "a title picked in selector 2",
         .run =
             [&] {
                 window->ComboBox2()->SelectItem(4);
                 window->ComboBox2Change();
             },
         .expected = "Список 2: 2 строки, специальность «Спеціальність 4 (Факультет 4)»"},
        {.what = "an address and Enter in selector 1",
         .run =
             [&] {
                 window->ComboBox1()->lineEdit()->setText(
                     QStringLiteral("http://other.test/list.html"));
                 // 13 is the carriage return, the character that Enter types.
                 window->ComboBox1KeyPress(13);
             },
         .expected = "Список 1: 1 строка со страницы http://other.test/list.html"},
        {.what = "list 2 from its file",
         .run = [&] { window->N21()->trigger(); },
         .expected = "Список 2: 2 строки из файла " + folder + "/in2.txt"},
        {.what = "the match",
         .run = [&] { window->N1()->trigger(); },
         .expected = "В обоих списках: 0, только в первом: 1, только во втором: 2. Файлы — в "
                     "папке " +
                     folder + "/Результаты поиска"},
        {.what = "the clear command",
         .run = [&] { window->N4()->trigger(); },
         .expected = "Все пять списков стёрты."},
        {.what = "a failed fetch",
         .run =
             [&] {
                 window->ComboBox1()->lineEdit()->setText(QStringLiteral("http://missing.test/"));
                 window->ComboBox1KeyPress(13);
             },
         .expected = ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.run();
        // A mismatch does not end the loop, so later steps still run; the trace above names the
        // step that failed.
        EXPECT_EQ(window->StatusLine()->text().toStdString(), step.expected);
    }
    EXPECT_EQ(reports.texts.size(), 1u);  // the failed fetch's message
}

}  // namespace
}  // namespace vr
