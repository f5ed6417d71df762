// The budget rules and marks the window draws beside the panes, the figures of a match and
// the find bar.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QStatusBar>
#include <QTest>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "AppTestUtil.h"
#include "WindowFixture.h"
#include "app/BudgetMarks.h"
#include "app/FindBar.h"
#include "app/MainWindow.h"
#include "support/TempFolder.h"

namespace vr {
namespace {

using test::CapturedReports;
using test::FakePages;
using test::PaneLines;
using test::W;

using Lines = std::vector<std::size_t>;
using Zones = std::vector<std::uint8_t>;
// The zones are bits, so one line of pane 3 can lie within both budgets at once, as k12 does. A
// line within neither has 0.
constexpr std::uint8_t k1 = kInBudget1;
constexpr std::uint8_t k2 = kInBudget2;
constexpr std::uint8_t k12 = kInBudget1 | kInBudget2;

// A rule's number is how many lines stand above it. The two limits differ at the end of the list:
// a budget of 7 in 7 lines still gets its rule, while a total of 7 in 7 lines gets none, as
// nothing follows it.
TEST(ListMarks, RulesFallUnderTheBudgetAndTheTotalLines) {
    const struct {
        const char* what;
        std::optional<Places> places;
        std::size_t lines;
        // No value means that no rule is drawn. That differs from 0, which puts the rule above the
        // first line.
        std::optional<std::size_t> budgetRule, totalRule;
    } cases[] = {
        {"budget and total inside the list", Places{.total = 6, .budget = 3}, 7, 3, 6},
        {"list as long as its places", Places{.total = 7, .budget = 3}, 7, 3, std::nullopt},
        {"budget 0: the rule above the first line", Places{.total = 4, .budget = 0}, 7, 0, 4},
        {"budget as long as the list", Places{.total = 9, .budget = 7}, 7, 7, std::nullopt},
        {"budget beyond the list", Places{.total = 40, .budget = 35}, 7, std::nullopt,
         std::nullopt},
        {"total smaller than the budget", Places{.total = 2, .budget = 5}, 7, 5, 2},
        {"empty pane", Places{.total = 6, .budget = 3}, 0, std::nullopt, std::nullopt},
        {"list from an address or a file", std::nullopt, 7, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        const PaneMarks marks = ListMarks(c.places, c.lines);
        EXPECT_EQ(marks.budgetRule, c.budgetRule) << c.what;
        EXPECT_EQ(marks.totalRule, c.totalRule) << c.what;
        // The zones stay empty here because they depend on both lists; a match fills them in.
        EXPECT_TRUE(marks.zones.empty()) << c.what;
    }
}

// Reads single pixels of the painted view, so the expected colours are exact. A change of palette,
// margin width or row edge in the view shows up here.
TEST(PaneViewMarks, PaintedInTheMarginsAndOnTheRowEdgesOnly) {
    ListPane pane;
    for (const char* line :
         {"1    201     a", "2    198     b", "3    197     c", "4    195     d"}) {
        pane.Append(line);
    }
    PaneView view(pane);
    view.resize(300, 120);
    view.show();
    QCoreApplication::processEvents();
    // The budget rule after 2 lines falls on the lower edge of the row with index 1, and a total
    // of 0 on the upper edge of row 0. The zones cover one line with each mark, one with both and
    // one with none.
    view.SetMarks({.budgetRule = 2, .totalRule = 0, .zones = {k1, k12, 0, k2}});
    view.SetFound({2, 3}, 3);
    const QImage image = view.viewport()->grab().toImage();
    // List 1's marks are looked for near the left edge at x = 1 and list 2's near the right edge
    // at right - 1.
    const int right = view.viewport()->width() - 1;
    // Row positions are asked from the view and not computed, so the test does not depend on the
    // height of the font.
    const auto middle = [&](std::size_t line) { return view.CellRect({line, 0}).center().y(); };
    const auto color = [&](int x, int y) { return image.pixelColor(x, y).name(); };
    const QString base = view.palette().color(QPalette::Base).name();
    const struct {
        const char* what;
        int x, y;
        QString color;
    } cases[] = {
        {"list 1's mark on line 1", 1, middle(0), QStringLiteral("#005ac8")},
        {"no list 2 mark on line 1", right - 1, middle(0), base},
        {"both marks on line 2, left", 1, middle(1), QStringLiteral("#005ac8")},
        // A darker orange than before: 3:1 against a white pane.
        {"both marks on line 2, right", right - 1, middle(1), QStringLiteral("#c86400")},
        {"found line 3", 150, middle(2) - 3, QStringLiteral("#fff196")},
        {"selected found line 4", 150, middle(3) - 3, QStringLiteral("#ffc43c")},
        {"budget rule under line 2", 150, view.CellRect({1, 0}).bottom(),
         QStringLiteral("#c80000")},
        {"nothing between lines 1 and 2", 150, view.CellRect({0, 0}).bottom(), base},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(color(c.x, c.y), c.color) << c.what;
    }
    // The total rule above the first line is fainter than the budget rule.
    EXPECT_NE(color(150, view.CellRect({0, 0}).top()), base);
    // The exact shade is left open: the rule has to be visible against the pane and must not look
    // like the budget rule.
    EXPECT_NE(color(150, view.CellRect({0, 0}).top()), QStringLiteral("#c80000"));
}

using test::ReadFile;

// The whole text as assistive tools get it, through the accessibility interface and not from the
// pane's own lines.
QString AccessibleText(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face->textInterface()->text(0, face->textInterface()->characterCount());
}

// The accessible description, where the view puts its marks into words for those who cannot see
// the colours.
QString Description(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
}

// Two catalogue lists: "Право" (total 6, budget 3) and "Історія" (total 9, budget 2).
class MarksTest : public ::testing::Test, public test::WindowFixture {
  protected:
    // By name and score the lists share Ткач, Бондар, Мельник and the Коваль with 195. List 1 also
    // holds a second Коваль with 187, a namesake who must not count as the same applicant. The
    // places differ between the lists, so a mix-up of the two shows in the figures.
    void SetUp() override {
        pages.pages["http://site.test/2010/p0.html"] =
            test::ListPage({{"1", "Ткач Ольга", "201"},
                            {"2", "Дем'яненко Петро", "198"},
                            {"3", "Бондар Олена", "197"},
                            {"4", "Коваль Іван", "195"},
                            {"5", "Коваль Іван", "187"},
                            {"6", "Мельник Андрій", "185"},
                            {"7", "Гнатюк Юрій", "180"}});
        pages.pages["http://site.test/2010/p1.html"] =
            test::ListPage({{"1", "Коваль Іван", "195"},
                            {"2", "Ткач Ольга", "201"},
                            {"3", "Бондар Олена", "197"},
                            {"4", "Шевчук Марія", "194"},
                            {"5", "Мельник Андрій", "185"}});
        Open({{"Право", "Юридичний", "6", "3"}, {"Історія", "Історичний", "9", "2"}});
        window->show();
        // Keyboard focus goes to the active window, and the tests of Enter, Escape and Ctrl+F
        // depend on it, so set-up stops here if the window does not become active.
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Setting the text from code is not an edit by the user, so the change handler of that row is
    // called by hand.
    void Pick(Selector* box, const QString& title) {
        box->lineEdit()->setText(title);
        if (box == window->ComboBox1()) {
            window->ComboBox1Change();
        } else {
            window->ComboBox2Change();
        }
    }
    void PickBoth() {
        Pick(window->ComboBox1(), QStringLiteral("Право (Юридичний)"));
        Pick(window->ComboBox2(), QStringLiteral("Історія (Історичний)"));
    }
    // Takes 1 to 5, the same numbers as Memos(), where pane 1 is Memos()[1]. Any other number
    // would read outside the array.
    PaneView* View(int i) const {
        PaneView* views[] = {window->Memo1(), window->Memo2(), window->Memo3(), window->Memo4(),
                             window->Memo5()};
        return views[i - 1];
    }
    // Goes through the menu action, as a user would, and can be called again while the bar is
    // open: the new name replaces the old one.
    void Find(const QString& name) {
        window->FindMe()->trigger();
        window->FindMeBar()->Field()->setText(name);
    }
    // Element 0 is pane 1, one less than the number View() takes.
    std::vector<Lines> FoundLines() const {
        std::vector<Lines> found;
        for (int i = 1; i <= 5; ++i) {
            found.push_back(View(i)->Found());
        }
        return found;
    }

    test::ScratchFolder dir;
};

TEST_F(MarksTest, CatalogueListsGetTheirRulesAndFileListsNone) {
    PickBoth();
    ASSERT_EQ(window->Memos()[1].LineCount(), 7u);
    EXPECT_EQ(window->Memo1()->Marks().budgetRule, 3u);
    EXPECT_EQ(window->Memo1()->Marks().totalRule, 6u);
    EXPECT_EQ(window->Memo2()->Marks().budgetRule, 2u);
    EXPECT_EQ(window->Memo2()->Marks().totalRule, std::nullopt);  // 5 lines of 9 places
    // The description names the rules that are drawn, so list 2 below has no word about its total
    // of 9.
    EXPECT_EQ(
        Description(window->Memo1()),
        QStringLiteral("Черта бюджетных мест после строки 3; черта всех мест после строки 6"));
    EXPECT_EQ(Description(window->Memo2()), QStringLiteral("Черта бюджетных мест после строки 2"));

    // The file is written in the encoding of the panes. Loading it into row 1 replaces a catalogue
    // list, which knows its places, by one that has none.
    std::ofstream(dir.path() / "in1.txt", std::ios::binary) << W("Коваль Ірина 195,5\r\n");
    window->N11()->trigger();
    ASSERT_TRUE(reports.texts.empty());
    EXPECT_EQ(window->Memo1()->Marks(), PaneMarks{});
    EXPECT_EQ(Description(window->Memo1()), QString());
    // Row 2 still shows its catalogue list, so its rule has to survive the change in row 1.
    EXPECT_EQ(window->Memo2()->Marks().budgetRule, 2u);
}

TEST_F(MarksTest, MatchMarksTheBudgetLinesOfTheResultPanesAndShowsTheFigures) {
    PickBoth();
    window->N1()->trigger();
    ASSERT_TRUE(reports.texts.empty());
    ASSERT_EQ(PaneLines(window->Memos()[3]),
              (std::vector<std::string>{
                  W(" #   in1  in2     Нехороший человек:"), W("1    1    2    201     Ткач Ольга"),
                  W("2    3    3    197     Бондар Олена"), W("3    4    1    195     Коваль Іван"),
                  W("4    6    5    185     Мельник Андрій")}));
    // With budgets of 3 and 2: the heading has no mark; Ткач at places 1 and 2 is within both;
    // Бондар at 3 and 3 within the first alone; Коваль at 4 and 1 within the second alone; Мельник
    // at 6 and 5 within neither.
    EXPECT_EQ(window->Memo3()->Marks().zones, (Zones{0, k12, k1, k2, 0}));
    EXPECT_EQ(window->Memo4()->Marks().zones, (Zones{0, k1, 0, 0}));  // lines 2, 5, 7 of list 1
    EXPECT_EQ(window->Memo5()->Marks().zones, (Zones{0, 0}));         // line 4 of list 2
    EXPECT_EQ(Description(window->Memo3()),
              QStringLiteral("В бюджете специальности 1: 2 строки; в бюджете специальности 2: 2 "
                             "строки"));
    EXPECT_EQ(Description(window->Memo4()), QStringLiteral("В бюджете специальности 1: 1 строка"));
    const QStringList status = window->StatusLine()->text().split(QLatin1Char('\n'));
    ASSERT_EQ(status.size(), 2);
    EXPECT_TRUE(status[0].startsWith(
        QStringLiteral("В обоих списках: 4, только в первом: 3, только во втором: 1. Файлы — в "
                       "папке ")))
        << status[0].toStdString();
    // The first three of list 1 are Ткач, Дем'яненко and Бондар, and all but Дем'яненко are on
    // list 2: 2 of 3. The first two of list 2, Коваль and Ткач, are both on list 1: 2 of 2.
    EXPECT_EQ(status[1],
              QStringLiteral("из 3 бюджетных мест специальности 1 — 2 заняты теми, кто подал и на "
                             "специальность 2; из 2 бюджетных мест специальности 2 — 2 заняты "
                             "теми, кто подал и на специальность 1"));
    // The client area keeps its size and place with the status line under it.
    EXPECT_EQ(window->centralWidget()->geometry(),
              QRect(0, window->menuBar()->height(), 1078, 517));
}

TEST_F(MarksTest, MarksGoWhenThePanesChange) {
    PickBoth();
    window->N1()->trigger();
    Find(QStringLiteral("Коваль"));
    ASSERT_EQ(window->Memo3()->Found(), (Lines{3}));

    // Another list in row 2 empties the result panes: their marks go with them.
    Pick(window->ComboBox2(), QStringLiteral("Право (Юридичний)"));
    for (int i = 3; i <= 5; ++i) {
        EXPECT_EQ(View(i)->Marks(), PaneMarks{}) << i;
        EXPECT_TRUE(View(i)->Found().empty()) << i;
        EXPECT_EQ(Description(View(i)), QString()) << i;
    }
    // Both rows now hold the same list. The rule moves from 2 to 3, which shows that the marks
    // were made anew and not kept from "Історія".
    EXPECT_EQ(window->Memo2()->Marks().budgetRule, 3u);  // now "Право"
    EXPECT_EQ(window->Memo2()->Found(), (Lines{3, 4}));  // searched again in the new list

    // Clears all five panes with the find bar still open: the name in its field must not leave any
    // found lines behind.
    window->N4()->trigger();
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(View(i)->Marks(), PaneMarks{}) << i;
        EXPECT_TRUE(View(i)->Found().empty()) << i;
        EXPECT_EQ(Description(View(i)), QString()) << i;
    }
}

TEST_F(MarksTest, AChangeTheWindowDidNotMakeDropsTheMarks) {
    PickBoth();
    window->N1()->trigger();
    window->Memos()[3].Append("new line");
    QCoreApplication::processEvents();  // the view takes the change in on the next loop turn
    EXPECT_EQ(window->Memo3()->Marks(), PaneMarks{});
    // The marks are dropped pane by pane: pane 4 was not touched and keeps those of the match.
    EXPECT_EQ(window->Memo4()->Marks().zones, (Zones{0, k1, 0, 0}));
}

// The marks are for the eye and the description alone. Pane texts, accessible texts, line counts
// and saved files must be identical whether marks are set or not, or a copied list or a result
// file would change with the find bar.
TEST_F(MarksTest, PaneTextsAccessibleTextsAndFilesAreTheSameWithAndWithoutMarks) {
    PickBoth();
    window->N1()->trigger();
    const std::filesystem::path results = dir.path() / "Результаты поиска";
    const auto files = [&] {
        std::vector<std::string> bytes;
        for (const char* name : {"Право (Юридичний) AND Історія (Історичний).txt",
                                 "Право (Юридичний) --- Історія (Історичний).txt",
                                 "Історія (Історичний) --- Право (Юридичний).txt"}) {
            bytes.push_back(ReadFile(results / name));
        }
        return bytes;
    };
    // Four readings for each pane: its stored text, the accessible text, the view's plain text and
    // the view's line count.
    const auto shown = [&] {
        std::vector<std::string> texts;
        for (int i = 1; i <= 5; ++i) {
            texts.push_back(window->Memos()[i].Text());
            texts.push_back(AccessibleText(View(i)).toStdString());
            texts.push_back(View(i)->toPlainText().toStdString());
            texts.push_back(std::to_string(View(i)->LineCount()));
        }
        return texts;
    };
    const std::vector<std::string> filesBefore = files();
    // Guards the later comparison, which would also hold between two empty files.
    ASSERT_FALSE(filesBefore[0].empty());
    // The marks of the match only.
    const std::vector<std::string> shownWithMatchMarks = shown();

    window->FindMeBar()->Open();  // an empty field marks nothing
    window->FindMeBar()->Close();
    // Removes the rules and zones by hand to get a bare state to compare with. The find bar has
    // just been closed, so no found lines remain either.
    for (int i = 1; i <= 5; ++i) {
        View(i)->SetMarks({});
    }
    const std::vector<std::string> shownWithout = shown();
    EXPECT_EQ(shownWithMatchMarks, shownWithout);

    Find(QStringLiteral("коваль"));
    window->N1()->trigger();  // again, with the find bar open and every kind of mark set
    // Makes sure that marks are really present now; without them the two comparisons below would
    // prove nothing.
    ASSERT_FALSE(window->Memo3()->Found().empty());
    ASSERT_FALSE(window->Memo3()->Marks().zones.empty());
    EXPECT_EQ(shown(), shownWithout);
    EXPECT_EQ(files(), filesBefore);
}

struct FindCase {
    const char* what;
    QString name;
    std::vector<Lines> found;  // panes 1 to 5
    QString figures;
};

// The place if others leave is the place less the number above who are on the other list too. For
// Коваль with 195 in list 1 that is 4 - 2 = 2, since Ткач and Бондар are on both lists and
// Дем'яненко is not. For Шевчук in list 2 it is 4 - 3 = 1.
TEST_F(MarksTest, FindMarksEveryPaneAndSaysTheStanding) {
    PickBoth();
    window->N1()->trigger();
    const FindCase cases[] = {
        {"namesakes in list 1, letter case ignored",
         QStringLiteral("КОВАЛЬ іван"),
         {{3, 4}, {0}, {3}, {2}, {}},
         QStringLiteral("Специальность 1: 2 совпадения, выбрано 1-е: место 4 из 7; выше подали и "
                        "на специальность 2: 2; место, если они уйдут: 2\n"
                        "Специальность 2: место 1 из 5; выше подали и на специальность 1: 0; "
                        "место, если они уйдут: 1")},
        {"the typographic apostrophe for the typewriter one",
         QStringLiteral("дем’яненко"),
         {{1}, {}, {}, {1}, {}},
         QStringLiteral("Специальность 1: место 2 из 7; выше подали и на специальность 2: 1; "
                        "место, если они уйдут: 1\nСпециальность 2: нет в списке")},
        {"the modifier-letter apostrophe",
         QStringLiteral("Демʼяненко Петро"),
         {{1}, {}, {}, {1}, {}},
         QStringLiteral("Специальность 1: место 2 из 7; выше подали и на специальность 2: 1; "
                        "место, если они уйдут: 1\nСпециальность 2: нет в списке")},
        {"list 2 only",
         QStringLiteral("Шевчук"),
         {{}, {3}, {}, {}, {1}},
         QStringLiteral("Специальность 1: нет в списке\nСпециальность 2: место 4 из 5; выше "
                        "подали и на специальность 1: 3; место, если они уйдут: 1")},
        {"on neither list",
         QStringLiteral("Петренко"),
         {{}, {}, {}, {}, {}},
         QStringLiteral("Специальность 1: нет в списке\nСпециальность 2: нет в списке")},
        {"the first line, extra blanks",
         QStringLiteral("  ткач   ольга "),
         {{0}, {1}, {1}, {}, {}},
         QStringLiteral("Специальность 1: место 1 из 7; выше подали и на специальность 2: 0; "
                        "место, если они уйдут: 1\nСпециальность 2: место 2 из 5; выше подали и "
                        "на специальность 1: 1; место, если они уйдут: 1")},
        {"blanks only", QStringLiteral("   "), {{}, {}, {}, {}, {}}, QString()},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The bar stays open from case to case, so each search also has to wipe what the one
        // before it found.
        Find(c.name);
        EXPECT_EQ(FoundLines(), c.found);
        EXPECT_EQ(window->FindMeBar()->Figures()->text(), c.figures);
        EXPECT_EQ(Description(window->FindMeBar()->Figures()), c.figures);  // read by name
        for (int i = 1; i <= 5; ++i) {
            const Lines& found = c.found[static_cast<std::size_t>(i - 1)];
            // A new search selects the first match of each pane, and a pane without a match has no
            // selection.
            EXPECT_EQ(View(i)->SelectedFound(),
                      found.empty() ? std::nullopt : std::optional<std::size_t>(found.front()))
                << i;
        }
    }
}

// No match is run here: the figures need the two lists alone, not the result panes.
TEST_F(MarksTest, EnterAndShiftEnterStepThroughTheNamesakes) {
    PickBoth();
    Find(QStringLiteral("коваль іван"));
    QLineEdit* field = window->FindMeBar()->Field();
    ASSERT_TRUE(field->hasFocus());
    EXPECT_EQ(window->Memo1()->SelectedFound(), 3u);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(window->Memo1()->SelectedFound(), 4u);
    EXPECT_EQ(window->Memo2()->SelectedFound(), 0u);  // its only match stays selected
    // The second Коваль is at place 5. Ткач, Бондар and the first Коваль above him are on list 2
    // as well, so 5 - 3 = 2.
    EXPECT_TRUE(window->FindMeBar()->Figures()->text().startsWith(
        QStringLiteral("Специальность 1: 2 совпадения, выбрано 2-е: место 5 из 7; выше подали и "
                       "на специальность 2: 3; место, если они уйдут: 2\n")));
    EXPECT_EQ(Description(window->Memo1()),
              QStringLiteral("Черта бюджетных мест после строки 3; черта всех мест после строки "
                             "6; найдено: 2 строки, выбрана строка 5"));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(window->Memo1()->SelectedFound(), 3u);  // round to the first
    // Stepping back from the first match goes round to the last one.
    QTest::keyClick(field, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(window->Memo1()->SelectedFound(), 4u);

    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_TRUE(window->FindMeBar()->isHidden());
    // Five empty lists: Escape clears the found lines of all panes, while the budget and total
    // rules below stay.
    EXPECT_EQ(FoundLines(), std::vector<Lines>(5));
    EXPECT_EQ(
        Description(window->Memo1()),
        QStringLiteral("Черта бюджетных мест после строки 3; черта всех мест после строки 6"));
}

TEST_F(MarksTest, FindScrollsEachPaneToItsMatch) {
    window->Memos()[1].Clear();
    for (int i = 1; i <= 300; ++i) {
        // With numbers up to 300 the text "особа 250" occurs on one line alone, so there is a
        // single place to scroll to.
        window->Memos()[1].Append(W(std::to_string(i) + "    100     Особа " + std::to_string(i)));
    }
    QCoreApplication::processEvents();
    // The match has to start out of view, or the check below could pass without any scrolling.
    ASSERT_EQ(window->Memo1()->TopRow(), 0);
    Find(QStringLiteral("особа 250"));
    EXPECT_EQ(window->Memo1()->Found(), (Lines{249}));
    const std::int64_t top = window->Memo1()->TopRow();
    EXPECT_LE(top, 249);
    EXPECT_GT(top + window->Memo1()->VisibleRows().size(), 249);
}

TEST_F(MarksTest, CtrlFOpensTheBarUnderTheClientAreaWithNamedControls) {
    const int height = window->height();
    QTest::keyClick(window.get(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_FALSE(window->FindMeBar()->isHidden());
    EXPECT_TRUE(window->FindMeBar()->Field()->hasFocus());
    EXPECT_EQ(window->centralWidget()->geometry(),
              QRect(0, window->menuBar()->height(), 1078, 517));
    EXPECT_GE(window->FindMeBar()->y(), window->centralWidget()->geometry().bottom());
    // The window grows by the height of the bar, so the bar takes no room from the panes. Closing
    // it has to give back the same height.
    EXPECT_EQ(window->height(), height + window->FindMeBar()->height());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(window->FindMeBar()->Field())
                  ->text(QAccessible::Name),
              QStringLiteral("Фамилия и имя для поиска"));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(window->FindMeBar()->Figures())
                  ->text(QAccessible::Name),
              QStringLiteral("Место в списках"));
    window->FindMeBar()->Close();
    EXPECT_EQ(window->height(), height);
}

// A list of kFindAtOnceLines lines is searched on every letter; one line more and the search
// waits for a pause in typing, then runs once for the name as typed.
TEST(FindBarPause, LongListsWaitForAPauseInTyping) {
    // The two lengths lie on either side of the limit: the first is still searched at once, the
    // second is the shortest list that waits.
    for (const std::size_t lines : {kFindAtOnceLines, kFindAtOnceLines + 1}) {
        SCOPED_TRACE(lines);
        std::array<ListPane, 5> panes;
        for (std::size_t i = 0; i < lines; ++i) {
            panes[0].Append(i == 7 ? W("8    190     Коваль Іван") : "x");
        }
        // The views are built on the panes and the bar on the views. Declared in this order, they
        // are destroyed the other way round: the bar first, the panes last.
        std::vector<std::unique_ptr<PaneView>> owned;
        std::array<PaneView*, 5> views{};
        for (std::size_t i = 0; i < panes.size(); ++i) {
            owned.push_back(std::make_unique<PaneView>(panes[i]));
            views[i] = owned.back().get();
        }
        FindBar bar(views);
        bar.Open();
        // Two separate changes of the field, as in typing, so the long list has a pause that is
        // started and then started again.
        bar.Field()->setText(QStringLiteral("Ковал"));
        bar.Field()->insert(QStringLiteral("ь"));
        if (lines == kFindAtOnceLines) {
            // Checked with no event loop turn in between: on the short list the search has run by
            // the time insert() returns.
            EXPECT_EQ(views[0]->Found(), (Lines{7}));
            continue;
        }
        EXPECT_TRUE(views[0]->Found().empty());
        // A third of the pause is well short of its end, so the search must not have run yet.
        QTest::qWait(kFindPauseMs / 3);
        EXPECT_TRUE(views[0]->Found().empty());  // still typing, as far as the bar knows
        // Polls until the search has run. The generous limit serves slow machines and is not the
        // length of the pause.
        QTRY_COMPARE_WITH_TIMEOUT(views[0]->Found(), (Lines{7}), 5000);
        EXPECT_EQ(views[0]->SelectedFound(), 7u);
    }
}

// Enter before the pause searches the name typed so far and then steps as usual.
TEST(FindBarPause, EnterDoesNotWaitForThePause) {
    std::array<ListPane, 5> panes;
    for (std::size_t i = 0; i <= kFindAtOnceLines; ++i) {
        panes[0].Append(i % 50000 == 3 ? W("Коваль Іван") : "x");
    }
    std::vector<std::unique_ptr<PaneView>> owned;
    std::array<PaneView*, 5> views{};
    for (std::size_t i = 0; i < panes.size(); ++i) {
        owned.push_back(std::make_unique<PaneView>(panes[i]));
        views[i] = owned.back().get();
    }
    FindBar bar(views);
    bar.Open();
    bar.Field()->setText(QStringLiteral("коваль"));
    QTest::keyClick(bar.Field(), Qt::Key_Return);
    EXPECT_EQ(views[0]->Found(), (Lines{3, 50003}));
    EXPECT_EQ(views[0]->SelectedFound(), 50003u);
}

}  // namespace
}  // namespace vr
