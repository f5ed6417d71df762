/*
 * Searches four small specialties for one name through the window's find bar and checks the
 * results window: its table, summary, sorting, CSV export and what activating a row does. The
 * fixture feeds the main window from fake pages and empties the request log once it is open, so a
 * test sees the fetches of its own commands. The helper FindEverywhere() types the name, triggers
 * the command and hands back the results window, already filled. The expected figures follow from
 * the lists built in SetUp(), so a changed applicant there changes expectations in several tests.
 */
#include "app/FindEverywhereWindow.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QTest>
#include <QToolButton>
#include <filesystem>
#include <string>
#include <vector>

#include "AppTestUtil.h"
#include "WindowFixture.h"
#include "app/FetchDialog.h"
#include "app/MainWindow.h"
#include "support/TempFolder.h"

namespace vr {
namespace {

namespace fs = std::filesystem;

using test::ReadFile;
using Window = FindEverywhereWindow;

std::string Page(int i) {
    return "http://site.test/2010/p" + std::to_string(i) + ".html";
}

QString Title(int i) {
    return QStringLiteral("Спеціальність %1 (Факультет %1)").arg(i);
}

// Who shares lists decides the expected overlaps: kB is on lists 0, 1 and 3, kC on 0 and 3, kD on
// 1 and 3, while kA and kE are on one list each.
const test::Applicant kA{"1", "Коваль Іван", "195"};
const test::Applicant kB{"2", "Лис Олег", "190"};
const test::Applicant kC{"3", "Бондар Анна", "180"};
const test::Applicant kD{"4", "Ткач Ольга", "170"};
const test::Applicant kE{"5", "Гнат Марко", "160"};

// Four specialties (total 100 + i, budget 10 + i); the page of the third one cannot be had.
// Лис Олег is 2nd of 3, 10th of 11 and, twice with one score, 1st and 5th of 5. Every progress
// label shown while a page is fetched is recorded.
class FindEverywhereTest : public test::WindowTest {
  protected:
    void SetUp() override {
        pages.pages[test::kCatalogueAddress] = test::CataloguePage(test::NumberedRows(4));
        pages.pages[Page(0)] = test::ListPage({kA, kB, kC});
        std::vector<test::Applicant> second;
        // Nine lines that are on no other list push kB down to place 10 of 11. They give the sort
        // check a two-digit place and add nothing to the count of those above who are also
        // elsewhere.
        for (int i = 1; i <= 9; ++i) {
            second.push_back({std::to_string(i), "Мороз Юрій", std::to_string(200 + i)});
        }
        second.push_back(kB);
        second.push_back(kD);
        pages.pages[Page(1)] = test::ListPage(second);
        // Page(2) gets no entry, so its fetch fails and three of the four lists load.
        pages.pages[Page(3)] = test::ListPage({kB, kC, kD, kE, {"6", "Лис Олег", "190"}});
        const PageSource inner = pages.Source();
        OpenWith([this, inner](const std::string& address) {
            // The source can be called before `window` is set, while the main window is still
            // being opened; such a call records no label.
            auto* progress = window ? window->findChild<FetchDialog*>("OverlapProgress") : nullptr;
            if (progress != nullptr) {
                // Read before the page is fetched, so the step whose fetch fails leaves its label
                // too.
                labels.push_back(progress->Heading->text());
            }
            return inner(address);
        });
        // Drops the requests made while opening, so that a test can compare the whole log with
        // what its command asked for.
        pages.requests.clear();
    }

    // The name typed into the find bar and found everywhere.
    Window& FindEverywhere(const QString& name) {
        window->FindMeBar()->Open();
        window->FindMeBar()->Field()->setText(name);
        window->FindMeBar()->Everywhere()->trigger();
        // No wait is needed: the fetches run inside trigger(), and the results window exists when
        // it returns.
        EXPECT_NE(window->Everywhere(), nullptr);
        return *window->Everywhere();
    }

    // The row is counted as the table stands now, so after a sort the same number can mean another
    // line.
    static QStringList Cells(const Window& w, int row) {
        QStringList texts;
        for (int column = 0; column < w.Table->columnCount(); ++column) {
            texts << w.Table->item(row, column)->text();
        }
        return texts;
    }

    // The source given to the window writes to `labels`, and members of this class are destroyed
    // before those of its base. The window therefore has to go first.
    void TearDown() override { window.reset(); }

    test::ScratchFolder dir;
    std::vector<QString> labels;
};

TEST_F(FindEverywhereTest, ARowPerLineHoldingTheName) {
    Window& w = FindEverywhere(QStringLiteral("ЛИС  олег"));
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(reports.texts.empty());
    // The overlap run's progress window, a step per entry.
    EXPECT_EQ(labels, (std::vector<QString>{"1 из 4: " + Title(0), "2 из 4: " + Title(1),
                                            "3 из 4: " + Title(2), "4 из 4: " + Title(3)}));
    ASSERT_EQ(w.Table->rowCount(), 4);
    // Place 2 of 3 is within the budget of 10. The one line above, kA, is on no other loaded list,
    // so 0 would leave and the place stays 2. The last cell is empty because the name stands once
    // on this list.
    EXPECT_EQ(Cells(w, 0), (QStringList{"0", Title(0), "2", "3", "100", "10", "да", "0", "2", ""}));
    EXPECT_EQ(Cells(w, 1),
              (QStringList{"1", Title(1), "10", "11", "101", "11", "да", "0", "10", ""}));
    EXPECT_EQ(Cells(w, 2),
              (QStringList{"3", Title(3), "1", "5", "103", "13", "да", "0", "1", "5"}));
    // Of the four lines above place 5, kB, kC and kD are also on list 0 or 1 and kE is not: 3
    // leave, and 5 - 3 = 2. The last cell names the place of the namesake, 1.
    EXPECT_EQ(Cells(w, 3),
              (QStringList{"3", Title(3), "5", "5", "103", "13", "да", "3", "2", "1"}));
    // The name is quoted as typed, with its capitals and double blank, although the search ignores
    // both.
    EXPECT_EQ(w.Summary->text(),
              "«ЛИС  олег»: строк — 4, в 3 из 3 загруженных списков. Не "
              "удалось загрузить:\n" +
                  Title(2) +
                  " — Cannot load page \"http://site.test/2010/p2.html\": "
                  "connection refused.");
    EXPECT_EQ(w.Table->horizontalHeaderItem(Window::kAboveColumn)->text(),
              QStringLiteral("Выше и в других списках"));

    // Numbers sort as numbers: 10 after 5.
    w.Table->sortByColumn(Window::kPlaceColumn, Qt::AscendingOrder);
    QStringList places;
    for (int row = 0; row < w.Table->rowCount(); ++row) {
        places << w.Table->item(row, Window::kPlaceColumn)->text();
    }
    // Sorted as text, "10" would come before "2".
    EXPECT_EQ(places, (QStringList{"1", "2", "5", "10"}));

    // A name on no list.
    FindEverywhere(QStringLiteral("Шевченко"));
    // `w` still stands for the results window here: a second search refills it instead of opening
    // another.
    EXPECT_EQ(w.Table->rowCount(), 0);
    EXPECT_TRUE(w.Summary->text().startsWith(
        QStringLiteral("«Шевченко» нет ни в одном из 3 загруженных списков.")));
    EXPECT_FALSE(w.CsvButton->isEnabled());
}

TEST_F(FindEverywhereTest, TakesTheListsTheOverlapRunFetched) {
    window->AllSpecialties()->trigger();
    pages.requests.clear();
    FindEverywhere(QStringLiteral("Лис Олег"));
    // Only the page that failed is asked for again.
    EXPECT_EQ(pages.requests, std::vector<std::string>{Page(2)});
    EXPECT_EQ(window->Everywhere()->Table->rowCount(), 4);
}

TEST_F(FindEverywhereTest, ARowIsMatchedWithTheListSharingMostWithIt) {
    Window& w = FindEverywhere(QStringLiteral("лис олег"));
    // Specialty 0 shares one line with 1 and two with 3.
    emit w.Table->cellDoubleClicked(0, Window::kTitleColumn);
    EXPECT_TRUE(reports.texts.empty());
    EXPECT_EQ(window->ComboBox1()->currentText(), Title(0));
    EXPECT_EQ(window->ComboBox2()->currentText(), Title(3));
    ASSERT_GT(window->Memos()[3].LineCount(), 0u);
    // The first line of the result pane is a heading, so two shared applicants make three lines.
    // The check above keeps the subtraction from wrapping round on an empty pane.
    EXPECT_EQ(window->Memos()[3].LineCount() - 1, 2u);
    EXPECT_TRUE(fs::exists(dir.path() / "Результаты поиска" /
                           (Title(0) + " AND " + Title(3) + ".txt").toStdString()));
    // The find bar stays on the name, now in the new lists.
    EXPECT_FALSE(window->FindMeBar()->isHidden());
    EXPECT_EQ(window->FindMeBar()->Field()->text(), QStringLiteral("лис олег"));
    EXPECT_EQ(window->Memo1()->Found(), std::vector<std::size_t>{1});
    EXPECT_EQ(window->Memo2()->Found(), (std::vector<std::size_t>{0, 4}));

    // Enter on a row: specialty 1 shares one line with 0 and two with 3.
    window->FindMeBar()->Field()->clear();
    // The field was emptied just before, so the name seen in it afterwards must have come from the
    // results window.
    w.Table->setCurrentCell(1, Window::kPlaceColumn);
    QTest::keyClick(w.Table, Qt::Key_Return);
    EXPECT_EQ(window->ComboBox1()->currentText(), Title(1));
    EXPECT_EQ(window->ComboBox2()->currentText(), Title(3));
    EXPECT_EQ(window->FindMeBar()->Field()->text(), QStringLiteral("лис олег"));
    EXPECT_EQ(window->Memo1()->Found(), std::vector<std::size_t>{9});
}

TEST_F(FindEverywhereTest, ExportsTheTableAsCsv) {
    Window& w = FindEverywhere(QStringLiteral("лис олег"));
    QString answer = QString::fromStdString((dir.path() / "found.csv").string());
    // The asker holds `answer` by reference, so assigning a new path later redirects the next
    // export without setting the asker again.
    w.SetFileAsker([&answer](const QString&, const QString&, const QString&) { return answer; });
    w.CsvButton->click();
    const std::string s0 = Title(0).toStdString();
    const std::string s1 = Title(1).toStdString();
    const std::string s3 = Title(3).toStdString();
    // The file has its own wording: English column names and true where the table shows "да". An
    // applicant without a namesake leaves the last field empty, so that line ends in a comma.
    EXPECT_EQ(ReadFile(dir.path() / "found.csv"),
              "index,title,place,lines,total,budget,within_budget,above_elsewhere,"
              "place_if_they_leave,namesakes\r\n"
              "0," +
                  s0 +
                  ",2,3,100,10,true,0,2,\r\n"
                  "1," +
                  s1 +
                  ",10,11,101,11,true,0,10,\r\n"
                  "3," +
                  s3 +
                  ",1,5,103,13,true,0,1,5\r\n"
                  "3," +
                  s3 + ",5,5,103,13,true,3,2,1\r\n");
    // The folder "missing" does not exist, so the file cannot be created and the failure must
    // reach the reporter.
    answer = QString::fromStdString((dir.path() / "missing" / "found.csv").string());
    w.CsvButton->click();
    ASSERT_EQ(reports.texts.size(), 1u);
    EXPECT_TRUE(reports.texts[0].startsWith("Cannot create file \"" + answer + "\""))
        << reports.texts[0].toStdString();
}

TEST_F(FindEverywhereTest, EveryControlIsNamedAndTheButtonWantsAName) {
    QAction* everywhere = window->FindMeBar()->Everywhere();
    window->FindMeBar()->Open();
    EXPECT_FALSE(everywhere->isEnabled());
    // Blanks alone count as no name, just like an empty field.
    window->FindMeBar()->Field()->setText(QStringLiteral("  "));
    EXPECT_FALSE(everywhere->isEnabled());
    window->FindMeBar()->Field()->setText(QStringLiteral("Лис"));
    EXPECT_TRUE(everywhere->isEnabled());
    EXPECT_EQ(everywhere->text(), QStringLiteral("Во всех специальностях"));
    QWidget* button = window->FindMeBar()->widgetForAction(everywhere);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->accessibleName(), QStringLiteral("Искать во всех специальностях"));

    Window& w = FindEverywhere(QStringLiteral("Лис"));
    for (QWidget* control : std::vector<QWidget*>{w.Summary, w.Table, w.CsvButton}) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
        ASSERT_NE(face, nullptr);
        EXPECT_FALSE(face->text(QAccessible::Name).isEmpty())
            << control->objectName().toStdString();
    }
    EXPECT_FALSE(w.isModal());
}

}  // namespace
}  // namespace vr
