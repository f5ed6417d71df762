// Every colour readable in a light and a dark palette, measured on the painted pixels; the
// help menu; the hint in an empty list pane.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>

#include "WindowFixture.h"
#include "app/FolderLink.h"
#include "app/HelpMenu.h"
#include "app/MainWindow.h"
#include "app/PaneView.h"
#include "text/ListPane.h"

namespace vr {
namespace {

// WCAG 2 relative luminance and contrast ratio.
double Channel(int value) {
    const double c = value / 255.0;
    // Undoes the sRGB curve: linear near black, a power above it. For example 10 is 0.039 and
    // gives 0.003, while 53 is 0.208 and gives about 0.036.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double Luminance(QColor c) {
    // The weights add up to 1, so black gives 0 and white gives 1.
    return 0.2126 * Channel(c.red()) + 0.7152 * Channel(c.green()) + 0.0722 * Channel(c.blue());
}
double Contrast(QColor a, QColor b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The order of the arguments doesn't matter. Equal colours give 1, black on white gives 1.05 /
    // 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The painted pixel of `area` that stands out most from `background`.
QColor StrongestAgainst(const QImage& image, const QRect& area, QColor background) {
    // Starts from the background itself, whose contrast is 1, and only a strictly greater contrast
    // replaces it. An area painted in one colour therefore returns exactly `background`, which the
    // check for a blank pane relies on.
    QColor best = background;
    // The area is cut to the image, so a caller may pass a rectangle that reaches over its edge.
    // QRect's bottom() and right() are the last pixels inside, hence `<=`.
    for (int y = std::max(0, area.top()); y <= std::min(image.height() - 1, area.bottom()); ++y) {
        for (int x = std::max(0, area.left()); x <= std::min(image.width() - 1, area.right());
             ++x) {
            const QColor pixel(image.pixel(x, y));
            // Smoothed glyph edges are blends of text and background; the greatest contrast picks
            // the pixel nearest to the true text colour.
            if (Contrast(pixel, background) > Contrast(best, background)) {
                best = pixel;
            }
        }
    }
    return best;
}

QPalette Light() {
    QPalette p(QColor(0, 0, 0), QColor(239, 239, 239));  // text, window
    p.setColor(QPalette::Base, QColor(255, 255, 255));
    p.setColor(QPalette::Text, QColor(0, 0, 0));
    p.setColor(QPalette::WindowText, QColor(0, 0, 0));
    return p;
}

// The text gives about 12:1 on Base and about 9:1 on the window colour, so a failure in the dark
// run comes from a colour the widgets choose themselves.
QPalette Dark() {
    QPalette p(QColor(220, 220, 220), QColor(53, 53, 53));
    p.setColor(QPalette::Base, QColor(30, 30, 30));
    p.setColor(QPalette::Text, QColor(220, 220, 220));
    p.setColor(QPalette::WindowText, QColor(220, 220, 220));
    p.setColor(QPalette::Button, QColor(53, 53, 53));
    p.setColor(QPalette::ButtonText, QColor(220, 220, 220));
    return p;
}

struct PaletteCase {
    const char* name;
    QPalette palette;
};

// Runs a test under one application palette, named by the parameter. The application's palette is
// shared by the whole process, so it is put back afterwards for the tests that follow.
class ReadableTest : public ::testing::TestWithParam<const char*> {
  protected:
    // Compared as a string_view because comparing two `const char*` would compare addresses.
    QPalette palette = std::string_view(GetParam()) == "dark" ? Dark() : Light();
    // Initialised when the fixture is constructed, which is before SetUp() replaces the palette.
    QPalette saved = QApplication::palette();

    void SetUp() override { QApplication::setPalette(palette); }
    void TearDown() override { QApplication::setPalette(saved); }
};

TEST_P(ReadableTest, FoundLinesMarksAndRulesStandOutOfThePane) {
    ListPane pane;
    for (const char* line : {"1 Koval 190", "2 Lys 185", "3 Bondar 180", "4 Tkach 170"}) {
        pane.Append(line);
    }
    PaneView view(pane);
    view.setFont(PaneFont());
    view.resize(400, 200);
    PaneMarks marks;
    marks.zones = {kInBudget1 | kInBudget2, kInBudget1 | kInBudget2, 0, 0};
    marks.changes = {kLineAdded, kMovedUp, kMovedDown, 0};
    marks.budgetRule = 2;  // under line 2
    marks.totalRule = 3;   // under line 3
    view.SetMarks(marks);
    // These indexes count from 0, so the first and fourth lines are found and the fourth is the
    // chosen one.
    view.SetFound({0, 3}, 3);  // line 4 the chosen one
    view.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    // Pixels are read at widget coordinates, which fits the grabbed image only at a device pixel
    // ratio of 1.
    const QImage image = view.viewport()->grab().toImage();
    const int width = image.width();
    const QRect row1 = view.CellRect({0, 0});
    const QRect row2 = view.CellRect({1, 0});
    const QRect row3 = view.CellRect({2, 0});
    const QRect row4 = view.CellRect({3, 0});
    // 12 pixels from the right edge lies beyond these short texts and inside the stripe read at
    // width - 2, so only the row's background is there.
    const QColor base(image.pixel(width - 12, row3.center().y()));
    EXPECT_EQ(base, palette.color(QPalette::Base));

    // Text on the found band and on the chosen one: 4.5:1.
    for (const QRect& row : {row1, row4}) {
        const QColor band(image.pixel(width - 12, row.center().y()));
        EXPECT_NE(band, base);
        // Searches x from 8 to 127, to the right of the change stripe at x 4, so the stripe's
        // colour can't be taken for text.
        const QColor text = StrongestAgainst(image, QRect(8, row.top(), 120, row.height()), band);
        EXPECT_GE(Contrast(text, band), 4.5) << "row at " << row.top();
    }
    // Plain text too.
    const QColor plain = StrongestAgainst(image, QRect(8, row3.top(), 120, row3.height()), base);
    EXPECT_GE(Contrast(plain, base), 4.5);
    // The budget stripes on both edges and the change stripe: 3:1 against the pane.
    const int y = row2.center().y();
    for (const int x : {1, width - 2, 4}) {
        EXPECT_GE(Contrast(QColor(image.pixel(x, y)), base), 3.0) << "stripe at x " << x;
    }
    for (const QRect& row : {row1, row2, row3}) {
        EXPECT_GE(Contrast(QColor(image.pixel(4, row.center().y())), base), 3.0)
            << "change stripe at " << row.top();
    }
    // The rules, solid under line 2 and dashed under line 3: 3:1.
    const QColor budget =
        StrongestAgainst(image, QRect(width / 2, row2.bottom(), width / 2 - 8, 1), base);
    EXPECT_GE(Contrast(budget, base), 3.0);
    // The strip is one pixel high and runs from the middle to 8 pixels short of the right edge,
    // clear of both text and stripe. A single pixel could fall into a gap of the dashes; the
    // strongest one over the whole strip can't miss them.
    const QColor total =
        StrongestAgainst(image, QRect(width / 2, row3.bottom(), width / 2 - 8, 1), base);
    EXPECT_GE(Contrast(total, base), 3.0);
}

TEST_P(ReadableTest, CaptionsAndTheEmptyPanesHintAreReadable) {
    test::WindowFixture fixture;
    fixture.Open(3);
    TForm1& window = *fixture.window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // Runs only when VR_SHOT_DIR is set. It fills panes and opens the find bar; closing the bar
    // here and triggering N4 below bring both routes to the same state before anything is
    // measured.
    if (const char* shots = std::getenv("VR_SHOT_DIR")) {
        // For a person to look at: the window after a match and with the find bar open.
        window.N1()->trigger();
        window.FindMe()->trigger();
        window.FindMeBar()->Field()->setText(QStringLiteral("Спеціальність"));
        window.grab().save(QString::fromLocal8Bit(shots) + QStringLiteral("/window-") +
                           QString::fromLatin1(GetParam()) + QStringLiteral(".png"));
        window.FindMeBar()->Close();
    }
    window.N4()->trigger();  // every pane empty
    for (QLabel* caption : {window.Label1(), window.Label3(), window.Label6()}) {
        const QImage image = caption->grab().toImage();
        // The top right corner pixel stands for the background, which needs a caption whose text
        // doesn't reach that corner.
        const QColor background(image.pixel(image.width() - 1, 0));
        const QColor text = StrongestAgainst(image, image.rect(), background);
        EXPECT_GE(Contrast(text, background), 4.5) << caption->objectName().toStdString();
    }
    // The hint is painted in the empty list panes, and only there; it is no part of the text.
    PaneView* list1 = window.Memo1();
    EXPECT_EQ(list1->EmptyHint(),
              QStringLiteral("Выберите специальность и нажмите Enter, или откройте файл"));
    EXPECT_TRUE(window.Memo3()->EmptyHint().isEmpty());
    EXPECT_TRUE(list1->toPlainText().isEmpty());
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list1);
    ASSERT_NE(face->textInterface(), nullptr);
    // A screen reader is told of no characters, so the hint can't be read out as if it were a list
    // line.
    EXPECT_EQ(face->textInterface()->characterCount(), 0);
    const QImage image = list1->viewport()->grab().toImage();
    const QColor base = palette.color(QPalette::Base);
    // The pane has no lines, so whatever differs from Base is the hint. Were none painted, this
    // would be Base itself and the contrast of 1 would fail the check below.
    const QColor hint = StrongestAgainst(image, image.rect(), base);
    EXPECT_GE(Contrast(hint, base), 4.5);
    const QImage result = window.Memo3()->viewport()->grab().toImage();
    EXPECT_EQ(StrongestAgainst(result, result.rect(), base), base);  // a result pane stays blank
}

TEST_P(ReadableTest, TheStatusBarsFolderLinkIsReadable) {
    test::WindowFixture fixture;
    fixture.Open(3);
    TForm1& window = *fixture.window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QLabel* link = window.OpenFolderLink();
    link->show();  // as after a match
    QApplication::processEvents();
    ASSERT_GT(link->width(), 0);
    const QImage image = link->grab().toImage();
    const QColor background(image.pixel(image.width() - 1, 0));
    // Makes sure the corner pixel is the window colour and no part of the link before the contrast
    // is measured against it.
    EXPECT_EQ(background, palette.color(QPalette::Window));
    const QColor text = StrongestAgainst(image, image.rect(), background);
    EXPECT_GE(Contrast(text, background), 4.5) << text.name().toStdString();
    // Still drawn as a link: the palette's own link colour where it reads, underlined.
    if (std::string_view(GetParam()) == "light") {
        EXPECT_EQ(text, palette.color(QPalette::Link));
    }
}

// A theme's own link colour is kept wherever it reads on the window's background.
TEST(ReadableLinkColour, KeepsTheThemesLinkColourWhereItReads) {
    // `drawn` is the expected result: `link` where its contrast on `window` is high enough,
    // otherwise `text`. The first case has about 7.5:1 and is kept. The cases show links kept at
    // 5.8:1 and replaced at 2.4:1, on dark and light windows alike.
    struct Case {
        QColor window, text, link, drawn;
    };
    const Case cases[] = {
        {.window = QColor(239, 239, 239),
         .text = Qt::black,
         .link = QColor(0, 0, 255),
         .drawn = QColor(0, 0, 255)},
        {.window = QColor(53, 53, 53),
         .text = QColor(220, 220, 220),
         .link = QColor(0, 0, 255),
         .drawn = QColor(220, 220, 220)},  // 1.4:1 the default blue: the text's colour instead
        {.window = QColor(53, 53, 53),
         .text = QColor(220, 220, 220),
         .link = QColor(138, 180, 248),
         .drawn = QColor(138, 180, 248)},  // 5.8:1
        {.window = QColor(239, 239, 239),
         .text = Qt::black,
         .link = QColor(120, 160, 255),
         .drawn = Qt::black},  // 2.4:1, a pale blue on a light theme
    };
    for (const Case& c : cases) {
        // A fresh palette for each case, so no colour is carried over from the one before.
        QPalette palette;
        palette.setColor(QPalette::Window, c.window);
        palette.setColor(QPalette::WindowText, c.text);
        palette.setColor(QPalette::Link, c.link);
        EXPECT_EQ(ReadableLinkColour(palette), c.drawn) << c.link.name().toStdString();
    }
}

// Each of the three TEST_P tests runs once with each name, six runs in all.
INSTANTIATE_TEST_SUITE_P(Palettes, ReadableTest, ::testing::Values("light", "dark"));

class HelpTest : public test::WindowTest {};

TEST_F(HelpTest, TheHelpMenuHoldsKeysLegendAndAbout) {
    HelpMenu* help = window->Help();
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->Menu()->title(), QStringLiteral("&Справка"));
    const QList<QAction*> actions = help->Menu()->actions();
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0]->text(), QStringLiteral("Клавиши"));
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Обозначения"));
    EXPECT_EQ(actions[2]->text(), QStringLiteral("О программе"));

    // Every shortcut of the window is in the keyboard table.
    help->Keys()->trigger();
    ASSERT_NE(help->KeysDialog(), nullptr);
    const auto* table = help->KeysDialog()->findChild<QTableWidget*>(QStringLiteral("KeysTable"));
    ASSERT_NE(table, nullptr);
    QStringList keys;
    for (int row = 0; row < table->rowCount(); ++row) {
        // Joins the two columns as "key = meaning", so a single string comparison checks that a
        // key stands beside the right command.
        keys << table->item(row, 0)->text() + QStringLiteral(" = ") + table->item(row, 1)->text();
    }
    for (QAction* action : window->findChildren<QAction*>()) {
        // Actions without a shortcut have nothing to list, and those without a text have no name
        // to show.
        if (!action->shortcut().isEmpty() && !action->text().isEmpty()) {
            // Looks for the shortcut anywhere in a row, in the platform's own spelling; the exact
            // pairs are checked by the contains() calls that follow.
            EXPECT_TRUE(keys.filter(action->shortcut().toString(QKeySequence::NativeText)).size() >
                        0)
                << action->objectName().toStdString();
        }
    }
    EXPECT_TRUE(keys.contains(QStringLiteral("F9 = Задержать вредителей!")))
        << keys.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(keys.contains(QStringLiteral("Ctrl+F = Найти себя")));
    EXPECT_TRUE(keys.contains(QStringLiteral("F1 = Клавиши")));
    EXPECT_TRUE(keys.contains(QStringLiteral("Ctrl+Alt+2 = Что изменилось в списке 2")))
        << keys.join(QLatin1Char('\n')).toStdString();

    // The legend: a sample pane for each mark, painted as the panes paint it.
    help->Legend()->trigger();
    ASSERT_NE(help->LegendDialog(), nullptr);
    const QList<PaneView*> samples = help->LegendDialog()->findChildren<PaneView*>();
    ASSERT_EQ(samples.size(), 9);
    // The samples are taken by position, so adding or reordering panes in the legend dialog means
    // changing these indexes and the count above.
    EXPECT_EQ(samples[0]->Marks().zones.front(), kInBudget1);
    // A rule's value is the number of lines above it, so 1 puts the rule under the first line.
    EXPECT_EQ(samples[2]->Marks().budgetRule, std::optional<std::size_t>(1));
    for (const PaneView* sample : samples) {
        EXPECT_FALSE(sample->accessibleName().isEmpty());
    }

    help->About()->trigger();
    ASSERT_NE(help->AboutDialog(), nullptr);
    if (const char* shots = std::getenv("VR_SHOT_DIR")) {
        // Each dialog was created and checked for null above, so this loop has to stay after the
        // third trigger().
        for (QDialog* dialog : {help->KeysDialog(), help->LegendDialog(), help->AboutDialog()}) {
            dialog->grab().save(QString::fromLocal8Bit(shots) + QLatin1Char('/') +
                                dialog->objectName() + QStringLiteral(".png"));
        }
    }
    const QString about = help->AboutText();
    EXPECT_TRUE(about.contains(QStringLiteral("GPL-3.0-or-later")));
    // VR_VERSION has to be a string literal, because QStringLiteral joins a prefix to it when
    // compiling.
    EXPECT_TRUE(about.contains(QStringLiteral(VR_VERSION)));
    EXPECT_TRUE(about.contains(QString::fromStdString(window->SiteRoot())));
    EXPECT_TRUE(about.contains(QStringLiteral("Результаты поиска")));
    EXPECT_TRUE(about.contains(QStringLiteral("Настройки: ")));
}

}  // namespace
}  // namespace vr
