/*
 * Drives the main window's all-specialties action over catalogue and list pages held in memory,
 * then checks the overlap window it opens: counts, table, ordering, notices, exports,
 * accessibility and keyboard use. The fixture wraps the page source, so a fetch records the
 * progress label and can be cancelled midway; error messages gather in `reports`. A test triggers
 * the action first, because only then does Map() have a window to return. Two numberings meet
 * here: a position in the map counts loaded lists only, while an entry is a catalogue index, so
 * with list 2 missing, position 2 is entry 3.
 */
#include "app/OverlapWindow.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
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

std::string Page(int i) {
    return "http://site.test/2010/p" + std::to_string(i) + ".html";
}

// arg() replaces both %1 markers with the same number, so one index gives the specialty and its
// faculty.
QString Title(int i) {
    return QStringLiteral("Спеціальність %1 (Факультет %1)").arg(i);
}

// Sharing these constants between lists is what creates the overlaps. In the lists SetUp serves,
// kB is in all three, kC in 0 and 3, kD in 1 and 3, while kA and kE are in one each.
const test::Applicant kA{"1", "Коваль Іван", "195"};
const test::Applicant kB{"2", "Лис Олег", "190"};
const test::Applicant kC{"3", "Бондар Анна", "180"};
const test::Applicant kD{"4", "Ткач Ольга", "170"};
const test::Applicant kE{"5", "Гнат Марко", "160"};

// Four specialties; the page of the third one cannot be had. Every progress label shown
// while a page is fetched is recorded, and `cancelAt` cancels during that page's fetch.
class OverlapWindowTest : public test::WindowTest {
  protected:
    void SetUp() override {
        pages.pages[test::kCatalogueAddress] = test::CataloguePage(test::NumberedRows(4));
        pages.pages[Page(0)] = test::ListPage({kA, kB, kC});
        pages.pages[Page(1)] = test::ListPage({kB, kD});
        pages.pages[Page(3)] = test::ListPage({kB, kC, kD, kE});
        // Captured by value below, since this local is gone when SetUp returns while the window
        // goes on calling the source.
        const PageSource inner = pages.Source();
        const PageSource watching = [this, inner](const std::string& address) {
            // The window fetches the catalogue while it is being made.
            auto* progress = window ? window->findChild<FetchDialog*>("OverlapProgress") : nullptr;
            if (progress != nullptr) {
                // Read before the page is served, so a page that fails still leaves its label.
                labels.push_back(progress->Heading->text());
                if (address == cancelAt) {
                    // Rejecting comes before the page is returned, so the page being fetched still
                    // arrives and counts as loaded.
                    progress->reject();
                }
            }
            return inner(address);
        };
        OpenWith(watching);
        // Drops the catalogue request made on opening, so tests compare list pages only.
        pages.requests.clear();
    }

    // Looks the window up at each call, so a test that triggers the action again need not hold on
    // to an earlier reference.
    OverlapWindow& Map() {
        EXPECT_NE(window->Overlap(), nullptr);
        return *window->Overlap();
    }

    // The window goes before the scratch folder it works in and the labels it records.
    void TearDown() override { window.reset(); }

    // Derived members are destroyed before inherited ones, which is why TearDown resets the window
    // explicitly.
    test::ScratchFolder dir;
    std::vector<QString> labels;
    // Set it before triggering the action; it is compared with each address asked for while the
    // progress dialog exists.
    std::string cancelAt;
};

TEST_F(OverlapWindowTest, AllSpecialtiesOpenTheMapMarkedIncompleteWithTheFailedOne) {
    window->AllSpecialties()->trigger();
    EXPECT_EQ(labels, (std::vector<QString>{"1 из 4: " + Title(0), "2 из 4: " + Title(1),
                                            "3 из 4: " + Title(2), "4 из 4: " + Title(3)}));
    // The failed third page is asked for once and does not stop the fourth from being fetched.
    EXPECT_EQ(pages.requests, (std::vector<std::string>{Page(0), Page(1), Page(2), Page(3)}));
    // A list that fails to load goes into the window's notice, not into an error report.
    EXPECT_TRUE(reports.texts.empty());
    OverlapWindow& map = Map();
    EXPECT_TRUE(map.isVisible());
    // The diagonal holds list sizes 3, 2 and 4. Lists 0 and 1 share only kB, 0 and 3 share kB and
    // kC, 1 and 3 share kB and kD, hence 1, 2 and 2 on both sides of it.
    EXPECT_EQ(map.Map().shared, (CountMatrix{{3, 1, 2}, {1, 2, 2}, {2, 2, 4}}));
    EXPECT_TRUE(map.Notice->isVisible());
    EXPECT_EQ(map.Notice->text(),
              "Карта неполная. Не удалось загрузить:\n" + Title(2) +
                  " — Cannot load page \"http://site.test/2010/p2.html\": connection refused.");
    EXPECT_EQ(map.windowTitle(), QStringLiteral("Все специальности (неполная карта)"));
    // One shared count reads as two shares, one for each list's size: 2 of 3 is 66.7%, 2 of 4 is
    // 50.0%.
    EXPECT_EQ(map.MapView->CellToolTip(0, 2),
              Title(0) + ": 2 из 3 (66.7%)\n" + Title(3) + ": 2 из 4 (50.0%)");
    // The main window stays as it was.
    EXPECT_EQ(window->Memos()[1].LineCount(), 0u);
    EXPECT_EQ(window->Memos()[3].LineCount(), 0u);
}

TEST_F(OverlapWindowTest, TableOfTheSelectedSpecialty) {
    window->AllSpecialties()->trigger();
    OverlapWindow& map = Map();
    const auto cells = [&map](int row) {
        QStringList texts;
        for (int column = 0; column < map.Table->columnCount(); ++column) {
            texts << map.Table->item(row, column)->data(Qt::DisplayRole).toString();
        }
        return texts;
    };
    // The most shared first.
    ASSERT_EQ(map.Table->rowCount(), 2);
    // After the title come total places, budget places, list size, shared, percent and shared
    // within budget. The percent is of the selected list, not the row's: 2 of 3 gives 66.7.
    EXPECT_EQ(cells(0), (QStringList{Title(3), "103", "13", "4", "2", "66.7", "2"}));
    EXPECT_EQ(cells(1), (QStringList{Title(1), "101", "11", "2", "1", "33.3", "1"}));
    map.Table->sortByColumn(0, Qt::AscendingOrder);
    EXPECT_EQ(cells(0)[0], Title(1));
    map.SpecialtyBox->setCurrentIndex(2);
    EXPECT_EQ(map.Selected(), 2u);
    // With position 2 selected, which is entry 3, the same 2 shared are now measured against its 4
    // applicants, giving 50.
    EXPECT_EQ(cells(0), (QStringList{Title(0), "100", "10", "3", "2", "50", "2"}));
}

TEST_F(OverlapWindowTest, TitlesKeepTheirWidthWhenTheTableIsNarrow) {
    window->AllSpecialties()->trigger();
    OverlapWindow& map = Map();
    map.show();
    QHeaderView* header = map.Table->horizontalHeader();
    const QAbstractItemView* view = map.Table;  // where the column's size hint is public
    // The width the titles need, taken as the floor for both layouts.
    const int titles = view->sizeHintForColumn(0);
    // Wide: the titles take the room the figures leave.
    map.resize(2600, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(header->sectionResizeMode(0), QHeaderView::Stretch);
    EXPECT_GE(header->sectionSize(0), titles);
    // Narrow: they keep their width and the table scrolls sideways.
    map.Table->setMinimumWidth(0);
    map.resize(700, 500);
    QCoreApplication::processEvents();
    // Stretch would squeeze the titles into whatever room is left, so the mode has to change with
    // the width.
    EXPECT_EQ(header->sectionResizeMode(0), QHeaderView::ResizeToContents);
    EXPECT_GE(header->sectionSize(0), titles);
}

TEST_F(OverlapWindowTest, SortedByTheSelectedSpecialtysOverlaps) {
    window->AllSpecialties()->trigger();
    OverlapWindow& map = Map();
    EXPECT_EQ(map.Order(), (std::vector<std::size_t>{0, 1, 2}));
    map.SortBox->setChecked(true);
    // The selected specialty leads and the rest follow by falling overlap: 0 shares 2 with
    // position 2 and 1 with position 1.
    EXPECT_EQ(map.Order(), (std::vector<std::size_t>{0, 2, 1}));
    map.SelectSpecialty(1);
    EXPECT_EQ(map.Order(), (std::vector<std::size_t>{1, 2, 0}));
    // A click on a cell selects its row's specialty; the cells follow the order.
    QTest::mouseClick(map.MapView, Qt::LeftButton, Qt::NoModifier,
                      map.MapView->CellRect(2, 0).center());
    // CellRect takes map positions, not places on screen: under the order {1, 2, 0} the third row
    // on screen is position 0, yet position 2 gets selected.
    EXPECT_EQ(map.Selected(), 2u);
    // Positions 0 and 1 both share 2 with position 2, and the tie keeps them in catalogue order.
    EXPECT_EQ(map.Order(), (std::vector<std::size_t>{2, 0, 1}));
    map.SortBox->setChecked(false);
    EXPECT_EQ(map.Order(), (std::vector<std::size_t>{0, 1, 2}));
}

// The counts agree with matching the same pair in the main window.
TEST_F(OverlapWindowTest, DoubleClickedCellIsMatchedInTheMainWindow) {
    window->AllSpecialties()->trigger();
    OverlapWindow& map = Map();
    // i and j are map positions, entry1 and entry2 the catalogue indexes they stand for. The first
    // two cases mirror each other to show that the row's specialty goes into the first box.
    const struct {
        std::size_t i, j;
        int entry1, entry2;
        std::size_t both;
    } pairs[] = {{0, 2, 0, 3, 2}, {2, 0, 3, 0, 2}, {1, 2, 1, 3, 2}, {0, 1, 0, 1, 1}};
    for (const auto& pair : pairs) {
        // Labels a failure with both entries as digits: 13 means entries 1 and 3.
        SCOPED_TRACE(pair.entry1 * 10 + pair.entry2);
        QTest::mouseDClick(map.MapView, Qt::LeftButton, Qt::NoModifier,
                           map.MapView->CellRect(pair.i, pair.j).center());
        EXPECT_TRUE(reports.texts.empty());
        EXPECT_EQ(window->ComboBox1()->currentText(), Title(pair.entry1));
        EXPECT_EQ(window->ComboBox2()->currentText(), Title(pair.entry2));
        // Stops here on an empty pane, because the unsigned count less one would wrap round. One
        // line of the pane is not a match, so two shared applicants make three lines.
        ASSERT_GT(window->Memos()[3].LineCount(), 0u);
        EXPECT_EQ(window->Memos()[3].LineCount() - 1, pair.both);
        EXPECT_EQ(map.Map().shared[pair.i][pair.j], pair.both);
        const fs::path both =
            dir.path() / "Результаты поиска" /
            (Title(pair.entry1) + " AND " + Title(pair.entry2) + ".txt").toStdString();
        EXPECT_TRUE(fs::exists(both));
    }
}

TEST_F(OverlapWindowTest, DoubleClickedTableRowIsMatchedWithTheSelectedSpecialty) {
    window->AllSpecialties()->trigger();
    OverlapWindow& map = Map();
    // Position 2 is entry 3. It shares 2 with each of the others, so the tie leaves entry 0 in row
    // 0 and entry 1 in row 1.
    map.SelectSpecialty(2);
    emit map.Table->cellDoubleClicked(1, 3);  // the second other one: specialty 1
    EXPECT_EQ(window->ComboBox1()->currentText(), Title(3));
    EXPECT_EQ(window->ComboBox2()->currentText(), Title(1));
    EXPECT_EQ(window->Memos()[3].LineCount() - 1, 2u);
}

TEST_F(OverlapWindowTest, CancelShowsWhatWasFetchedWhenAskedTo) {
    cancelAt = Page(1);
    int asked = 0;
    // Stands in for the question put to the user; true means show the partial map.
    window->SetPartialMapQuestion([&asked](QWidget*) {
        ++asked;
        return true;
    });
    window->AllSpecialties()->trigger();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(pages.requests, (std::vector<std::string>{Page(0), Page(1)}));
    OverlapWindow& map = Map();
    // Page 1 was being fetched at the cancel and is kept, so 2 of the 4 lists remain unloaded.
    EXPECT_EQ(map.Map().entries, (std::vector<std::size_t>{0, 1}));
    EXPECT_EQ(map.Notice->text(),
              QStringLiteral("Карта неполная. Загрузка отменена, не загружено списков: 2."));
    EXPECT_EQ(map.windowTitle(), QStringLiteral("Все специальности (неполная карта)"));
}

TEST_F(OverlapWindowTest, FetchedListsAreTakenAgainUntilRefreshed) {
    window->AllSpecialties()->trigger();
    pages.requests.clear();
    pages.pages[Page(2)] = test::ListPage({kE});
    window->AllSpecialties()->trigger();
    // Only the list that failed before is fetched; the other three come from the first run. Its
    // success makes the map complete, so the notice and the title's suffix go.
    EXPECT_EQ(pages.requests, std::vector<std::string>{Page(2)});
    EXPECT_TRUE(Map().Notice->isHidden());
    EXPECT_EQ(Map().windowTitle(), QStringLiteral("Все специальности"));
    pages.requests.clear();
    Map().RefreshButton->click();
    EXPECT_EQ(pages.requests, (std::vector<std::string>{Page(0), Page(1), Page(2), Page(3)}));
}

TEST_F(OverlapWindowTest, ExportsWholeFilesOrReportsWhyNot) {
    window->AllSpecialties()->trigger();
    OverlapWindow& map = Map();
    QString answer;
    // The answer is captured by reference, so each step sets it before clicking its button.
    map.SetFileAsker([&answer](const QString&, const QString&, const QString&) { return answer; });
    const fs::path folder = dir.path();

    answer = QString::fromStdString((folder / "matrix.csv").string());
    map.MatrixCsvButton->click();
    const std::string s0 = Title(0).toStdString();
    const std::string s1 = Title(1).toStdString();
    const std::string s3 = Title(3).toStdString();
    // Each row gives the title, the list size and then the shared counts; lines end in CRLF.
    EXPECT_EQ(ReadFile(folder / "matrix.csv"), "specialty,size," + s0 + "," + s1 + "," + s3 +
                                                   "\r\n" + s0 + ",3,3,1,2\r\n" + s1 +
                                                   ",2,1,2,2\r\n" + s3 + ",4,2,2,4\r\n");

    answer = QString::fromStdString((folder / "table.csv").string());
    map.TableCsvButton->click();
    // Rows here follow the catalogue, entry 1 before 3, though the table on screen puts the most
    // shared first.
    EXPECT_EQ(ReadFile(folder / "table.csv"),
              "specialty,budget,size,other,other_total,other_budget,other_size,shared,"
              "share_percent,shared_in_budget\r\n" +
                  s0 + ",10,3," + s1 + ",101,11,2,1,33.3,1\r\n" + s0 + ",10,3," + s3 +
                  ",103,13,4,2,66.7,2\r\n");

    answer = QString::fromStdString((folder / "map.png").string());
    map.PngButton->click();
    const QImage image(answer);
    EXPECT_EQ(image.size(), map.MapView->size());
    // The eight-byte PNG signature has no zero byte, so it can be compared with a plain literal.
    EXPECT_EQ(ReadFile(folder / "map.png").substr(0, 8), "\x89PNG\r\n\x1a\n");

    // A regular file where a folder is needed makes creating anything beneath it fail. The
    // temporary stream closes at the end of the statement, so the file is on disk before the
    // export.
    std::ofstream(folder / "blocker") << "a file";
    answer = QString::fromStdString((folder / "blocker" / "matrix.csv").string());
    map.MatrixCsvButton->click();
    ASSERT_EQ(reports.texts.size(), 1u);
    EXPECT_EQ(reports.texts[0], "Cannot create file \"" + answer + "\". Not a directory.");

    // No answer: nothing is written.
    answer.clear();
    map.PngButton->click();
    EXPECT_EQ(reports.texts.size(), 1u);
    // The full listing also shows that the failed export left no stray file behind.
    EXPECT_EQ(test::Entries(folder),
              (std::vector<std::string>{"blocker", "map.png", "matrix.csv", "table.csv"}));
}

TEST(OverlapWindowStart, OneSpecialtyIsNothingToCompare) {
    test::WindowFixture fixture;
    fixture.Open(1);
    TForm1& window = *fixture.window;
    window.AllSpecialties()->trigger();
    EXPECT_EQ(
        fixture.reports.texts,
        std::vector<QString>{"Nothing to compare: the catalogue has fewer than two specialties."});
    // The action may end without making a window, so callers must allow for a null Overlap().
    EXPECT_EQ(window.Overlap(), nullptr);
}

// A screen reader reads the map cell by cell; the keyboard reaches and leaves every part.
TEST_F(OverlapWindowTest, TheMapIsATableToAScreenReaderAndTheKeyboardReachesEveryPart) {
    window->AllSpecialties()->trigger();
    OverlapWindow& map = Map();
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(map.MapView);
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->role(), QAccessible::Table);
    EXPECT_EQ(face->text(QAccessible::Name), QStringLiteral("Карта пересечений"));
    QAccessibleTableInterface* table = face->tableInterface();
    ASSERT_NE(table, nullptr);
    // Three of the four lists loaded: a 3 x 3 map in the catalogue's order.
    EXPECT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->columnCount(), 3);
    EXPECT_EQ(face->childCount(), 9);
    EXPECT_EQ(table->rowDescription(2), Title(3));
    QAccessibleInterface* cell = table->cellAt(0, 2);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    EXPECT_EQ(cell->text(QAccessible::Name),
              Title(0) + ": 2 из 3 (66.7%); " + Title(3) + ": 2 из 4 (50.0%)");
    EXPECT_EQ(cell->text(QAccessible::Value), QStringLiteral("2"));
    ASSERT_NE(cell->tableCellInterface(), nullptr);
    EXPECT_EQ(cell->tableCellInterface()->rowIndex(), 0);
    EXPECT_EQ(cell->tableCellInterface()->columnIndex(), 2);
    // Rows run from 0 to 2; one past the end gives null rather than a cell.
    EXPECT_EQ(table->cellAt(3, 0), nullptr);

    // The caption leads to its selector; the table lets Tab and Ctrl+Tab go on.
    QLabel* specialty = nullptr;
    for (QLabel* label : map.findChildren<QLabel*>()) {
        if (label->text() == QStringLiteral("Специальность:")) {
            specialty = label;
        }
    }
    ASSERT_NE(specialty, nullptr);
    EXPECT_EQ(specialty->buddy(), map.SpecialtyBox);
    // Tab would otherwise move from cell to cell and never leave the table.
    EXPECT_FALSE(map.Table->tabKeyNavigation());
    map.show();
    QApplication::setActiveWindow(&map);
    // Focus checks mean nothing until the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&map));
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_Tab, Qt::NoModifier}, std::pair{Qt::Key_Backtab, Qt::ShiftModifier},
          std::pair{Qt::Key_Tab, Qt::ControlModifier}}) {
        // Each key is meant to take the focus away, so it is put back every round; the assertion
        // after it keeps the final check from passing on a table that never had focus.
        map.Table->setFocus();
        ASSERT_TRUE(map.Table->hasFocus());
        QTest::keyClick(map.Table, key, modifiers);
        EXPECT_FALSE(map.Table->hasFocus()) << key << " " << modifiers;
    }
}

TEST_F(OverlapWindowTest, EnterOnARowOrACellMatchesThePairAsADoubleClickDoes) {
    window->AllSpecialties()->trigger();
    OverlapWindow& map = Map();
    std::vector<std::pair<std::size_t, std::size_t>> chosen;
    QObject::connect(&map, &OverlapWindow::pairChosen,
                     [&chosen](std::size_t a, std::size_t b) { chosen.emplace_back(a, b); });
    // Entries are catalogue indexes: the map holds 0, 1 and 3.
    map.show();
    map.Table->setFocus();
    map.Table->setCurrentCell(0, 0);
    const QTableWidgetItem* row = map.Table->item(0, 0);
    ASSERT_NE(row, nullptr);
    // The row carries a map position, which must go through entries to become the catalogue index
    // that the signal sends.
    const auto other = row->data(Qt::UserRole).value<qulonglong>();
    QTest::keyClick(map.Table, Qt::Key_Return);
    map.MapView->setFocus();
    map.MapView->SetCurrent(0, 0);
    QTest::keyClick(map.MapView, Qt::Key_Right);
    QTest::keyClick(map.MapView, Qt::Key_Right);
    QTest::keyClick(map.MapView, Qt::Key_Down);
    // Current() is row, then column: two steps right and one down from (0, 0) give (1, 2), and
    // position 2 is sent as entry 3.
    EXPECT_EQ(map.MapView->Current(), (std::pair{1, 2}));
    QTest::keyClick(map.MapView, Qt::Key_Enter);
    ASSERT_EQ(chosen.size(), 2u);
    EXPECT_EQ(chosen[0].second, map.Map().entries[other]);
    EXPECT_EQ(chosen[1], (std::pair<std::size_t, std::size_t>{1, 3}));
}

}  // namespace
}  // namespace vr
