// The lines with namesakes in the result panes: their mark, what screen readers are told of
// them and the status line's count.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <vector>

#include "AppTestUtil.h"
#include "WindowFixture.h"
#include "app/BudgetMarks.h"
#include "app/MainWindow.h"
#include "support/TempFolder.h"

namespace vr {
namespace {

using test::PaneLines;
using test::W;

using Lines = std::vector<std::size_t>;

// Reads the text as a screen reader would, through the widget's accessibility interface, and not
// from a property of the pane.
QString Description(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Description);
}

// WCAG's contrast of two colours.
double Contrast(const QColor& a, const QColor& b) {
    // Relative luminance runs from 0 for black to 1 for white. Each channel is first made linear,
    // then weighted; the weights add up to 1.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter. The result
    // runs from 1 for equal colours to 21 for black on white.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// "Право" (total 6, budget 3) and "Історія" (total 9, budget 2), where Коваль stands twice in
// list 1, Бондар twice in list 2, Лис twice in list 1 only and Мороз twice in list 2 only.
class NamesakesTest : public ::testing::Test, public test::WindowFixture {
  protected:
    // Both pages are in place before a specialty is chosen. Then each box gets its text and its
    // change handler is called directly, and N1 fills the result panes. A fatal failure here makes
    // GoogleTest skip the test body.
    void SetUp() override {
        pages.pages["http://site.test/2010/p0.html"] = test::ListPage({{"1", "Ткач Ольга", "201"},
                                                                       {"2", "Коваль Іван", "195"},
                                                                       {"3", "Коваль Іван", "195"},
                                                                       {"4", "Бондар Олена", "190"},
                                                                       {"5", "Лис Олег", "185"},
                                                                       {"6", "Лис Олег", "185"}});
        pages.pages["http://site.test/2010/p1.html"] =
            test::ListPage({{"1", "Ткач Ольга", "201"},
                            {"2", "Коваль Іван", "195"},
                            {"3", "Бондар Олена", "190"},
                            {"4", "Бондар Олена", "190"},
                            {"5", "Мороз Петро", "180"},
                            {"6", "Мороз Петро", "180"},
                            {"7", "Гнатюк Юрій", "175"}});
        Open({{"Право", "Юридичний", "6", "3"}, {"Історія", "Історичний", "9", "2"}});
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->ComboBox1()->lineEdit()->setText(QStringLiteral("Право (Юридичний)"));
        window->ComboBox1Change();
        window->ComboBox2()->lineEdit()->setText(QStringLiteral("Історія (Історичний)"));
        window->ComboBox2Change();
        window->N1()->trigger();
        ASSERT_TRUE(reports.texts.empty());
    }

    test::ScratchFolder dir;
};

TEST_F(NamesakesTest, EachResultPaneMarksItsLinesWithNamesakes) {
    // A shared row gives its number, the place in list 1, the place in list 2, the score and the
    // name. Both rows of Коваль point to place 2 of list 2, where he stands once. Бондар gets one
    // row with place 3, and his second entry in list 2, place 4, turns up in no pane.
    ASSERT_EQ(PaneLines(window->Memos()[3]),
              (std::vector<std::string>{
                  W(" #   in1  in2     Нехороший человек:"), W("1    1    1    201     Ткач Ольга"),
                  W("2    2    2    195     Коваль Іван"), W("3    3    2    195     Коваль Іван"),
                  W("4    4    3    190     Бондар Олена")}));
    ASSERT_EQ(PaneLines(window->Memos()[4]),
              (std::vector<std::string>{W(" #   in1       Злоумышленик:"),
                                        W("1    5    185     Лис Олег"),
                                        W("2    6    185     Лис Олег")}));
    ASSERT_EQ(PaneLines(window->Memos()[5]),
              (std::vector<std::string>{
                  W(" #   in2       Злоумышленик:"), W("1    5    180     Мороз Петро"),
                  W("2    6    180     Мороз Петро"), W("3    7    175     Гнатюк Юрій")}));
    EXPECT_EQ(window->Memo3()->Marks().namesakes, (Lines{2, 3, 4}));
    EXPECT_EQ(window->Memo4()->Marks().namesakes, (Lines{1, 2}));
    EXPECT_EQ(window->Memo5()->Marks().namesakes, (Lines{1, 2}));
    // The panes with the source lists stay unmarked, although the repeats stand there as well.
    EXPECT_TRUE(window->Memo1()->Marks().namesakes.empty());
    EXPECT_TRUE(window->Memo2()->Marks().namesakes.empty());

    // The counts are of pane rows, not of budget places. Budget 2 of the second list still gives
    // three rows, because the places in list 2 are 1, 2 and 2; budget 3 of the first takes places
    // 1, 2 and 3.
    EXPECT_EQ(Description(window->Memo3()),
              QStringLiteral("В бюджете специальности 1: 3 строки; в бюджете специальности 2: 3 "
                             "строки; с тёзками: 3 строки"));
    // No budget part here: Лис stands at 5 and 6, beyond budget 3, and the rows of the other pane
    // start at 5, beyond budget 2. A part with nothing to count is left out.
    EXPECT_EQ(Description(window->Memo4()), QStringLiteral("С тёзками: 2 строки"));
    EXPECT_EQ(Description(window->Memo5()), QStringLiteral("С тёзками: 2 строки"));
}

TEST_F(NamesakesTest, TheStatusLineCountsTheSharedLinesWithNamesakes) {
    // The label holds two lines. Only the start of the first is compared, since the folder's path
    // follows it.
    const QStringList status = window->StatusLine()->text().split(QLatin1Char('\n'));
    ASSERT_EQ(status.size(), 2);
    EXPECT_TRUE(status[0].startsWith(
        QStringLiteral("В обоих списках: 4, только в первом: 2, только во втором: 3. Файлы — в "
                       "папке ")))
        << status[0].toStdString();
    // Just the three marked rows of the shared pane are counted; with the two in each of the other
    // panes it would be seven.
    EXPECT_TRUE(status[1].endsWith(QStringLiteral("кто подал и на специальность 1; тёзок: 3")))
        << status[1].toStdString();
}

TEST_F(NamesakesTest, TheCaretsLineSaysItHasANamesake) {
    PaneView* view = window->Memo3();
    const QString summary = QStringLiteral(
        "В бюджете специальности 1: 3 строки; в бюджете специальности 2: 3 строки; с тёзками: 3 "
        "строки");
    const struct {
        std::size_t line;
        QString description;
    } cases[] = {
        {0, summary},
        {1, summary},
        {2, summary +
                QStringLiteral(". Строка 3: у этих балла и имени есть тёзка в одном из списков")},
        {4, summary +
                QStringLiteral(". Строка 5: у этих балла и имени есть тёзка в одном из списков")},
    };
    for (const auto& c : cases) {
        view->SetSelection({c.line, 3}, {c.line, 3});
        EXPECT_EQ(Description(view), c.description) << c.line;
    }
}

// A dotted line under the row: dots of the mark's colour and gaps between them, on no other
// line; readable against a light and a dark base.
TEST_F(NamesakesTest, TheMarkIsADottedLineUnderTheRow) {
    PaneView* view = window->Memo4();
    for (const QColor base : {QColor(Qt::white), QColor(0x2b, 0x2b, 0x2b)}) {
        QPalette palette = view->palette();
        palette.setColor(QPalette::Base, base);
        view->setPalette(palette);
        // Taken anew for each base colour. The pixels are looked up by widget coordinates, which
        // match the image at a device pixel ratio of 1.
        const QImage image = view->viewport()->grab().toImage();
        // Counts within the lowest four pixel rows of the line and 100 columns, from 20 to 119.
        // Colours must match exactly, so blended edge pixels count as neither dot nor gap.
        const auto dotsUnder = [&](std::size_t line) {
            const QRect cell = view->CellRect({line, 0});
            int dots = 0;
            int gaps = 0;
            for (int y = cell.bottom() - 3; y <= cell.bottom(); ++y) {
                for (int x = 20; x < 120; ++x) {
                    const QColor c = image.pixelColor(x, y);
                    if (c == QColor(204, 121, 167)) {
                        ++dots;
                    } else if (c == base && y == cell.bottom() - 2) {
                        ++gaps;
                    }
                }
            }
            return std::pair{dots, gaps};
        };
        EXPECT_EQ(dotsUnder(0).first, 0) << "header";
        const auto [dots, gaps] = dotsUnder(1);
        EXPECT_GT(dots, 20) << base.name().toStdString();
        EXPECT_GT(gaps, 20) << base.name().toStdString();
        // The mark's colour reaches about 3.06 on white and 4.6 on the dark base, so a slightly
        // lighter shade would already fail on white.
        EXPECT_GE(Contrast(QColor(204, 121, 167), base), 3.0) << base.name().toStdString();
    }
}

// Needs no window. The three panes get different sets, one of them empty, so marks handed to the
// wrong pane would show.
TEST(ResultMarks, TakeTheLinesWithNamesakesOfEachPane) {
    BudgetZones zones;
    zones.both = {0, kInBudget1};
    const std::array<PaneMarks, 3> marks =
        ResultMarks(zones, AmbiguousLines{.both = {1}, .only1 = {}, .only2 = {2, 3}});
    EXPECT_EQ(marks[0].zones, (std::vector<std::uint8_t>{0, kInBudget1}));
    EXPECT_EQ(marks[0].namesakes, (Lines{1}));
    EXPECT_EQ(marks[1].namesakes, (Lines{}));
    EXPECT_EQ(marks[2].namesakes, (Lines{2, 3}));
}

}  // namespace
}  // namespace vr
