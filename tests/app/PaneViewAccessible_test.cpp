// A screen reader's reads of a long pane: up to the read limit a whole-text read gets the
// whole text; past it, the first limit's worth, while any range stays readable as it is.

#include <gtest/gtest.h>

#include <QAccessible>
#include <QString>
#include <string>

#include "app/PaneAccessible.h"
#include "app/PaneView.h"

namespace vr {
namespace {

// Ten characters a read, for the length of the test.
class SmallReadLimit : public ::testing::Test {
  protected:
    SmallReadLimit() { SetPaneReadLimit(10); }
    ~SmallReadLimit() override { SetPaneReadLimit(0); }
};

struct ReadCase {
    const char* second;  // the pane is "abcd" and this line
    int count;           // characters, the line break counted
    QString whole;       // what a whole-text read gets
};

TEST_F(SmallReadLimit, WholeTextUpToTheLimitThenItsFirstPart) {
    const ReadCase cases[] = {
        {"efgh", 9, QStringLiteral("abcd\nefgh")},      // below the limit
        {"efghi", 10, QStringLiteral("abcd\nefghi")},   // at it
        {"efghij", 11, QStringLiteral("abcd\nefghi")},  // one above: the first ten
        {"efghijklmnopqrstuvwxyz", 27, QStringLiteral("abcd\nefghi")},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.second);
        ListPane pane;
        pane.Append("abcd");
        pane.Append(c.second);
        PaneView view(pane);
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(&view)->textInterface();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->characterCount(), c.count);
        EXPECT_EQ(text->text(0, -1), c.whole);
        EXPECT_EQ(text->text(0, c.count), c.whole);
        int start = -1;
        int end = -1;
        EXPECT_EQ(text->textAtOffset(0, QAccessible::NoBoundary, &start, &end), c.whole);
        EXPECT_EQ(start, 0);
        EXPECT_EQ(end, c.whole.size());
        // The view's own text is whole whatever its length.
        EXPECT_EQ(view.toPlainText().size(), c.count);
    }
}

TEST_F(SmallReadLimit, AnyRangeUpToTheLimitIsReadAsItIs) {
    ListPane pane;
    pane.Append("abcd");
    pane.Append("efghijklmnopqrstuvwxyz");
    pane.Append("0123");
    PaneView view(pane);
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(&view)->textInterface();
    ASSERT_NE(text, nullptr);
    ASSERT_EQ(text->characterCount(), 32);
    EXPECT_EQ(text->text(3, 13), QStringLiteral("d\nefghijkl"));
    EXPECT_EQ(text->text(20, 30), QStringLiteral("tuvwxyz\n01"));
    EXPECT_EQ(text->text(25, 32), QStringLiteral("yz\n0123"));
    EXPECT_EQ(text->text(26, -1), QStringLiteral("z\n0123"));
    EXPECT_EQ(text->text(12, 40), QStringLiteral("lmnopqrstu"));  // past the end: ten
    int start = -1;
    int end = -1;
    EXPECT_EQ(text->textAtOffset(30, QAccessible::ParagraphBoundary, &start, &end),
              QStringLiteral("0123"));
    EXPECT_EQ(start, 28);
    EXPECT_EQ(end, 32);
}

}  // namespace
}  // namespace vr
