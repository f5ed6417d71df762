// The find bar on lists long enough to be indexed: the answers stay those of the scan, before
// the index is ready, once it is, and after the list has changed under an index made earlier.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "AppTestUtil.h"
#include "app/FindBar.h"

namespace vr {
namespace {

using test::W;
using Lines = std::vector<std::size_t>;

// `lines` lines of "x" with the name on the lines given.
void FillWith(ListPane& pane, std::size_t lines, const std::vector<std::size_t>& at,
              const std::string& name) {
    pane.Clear();
    std::string text;
    for (std::size_t i = 0; i < lines; ++i) {
        text += std::find(at.begin(), at.end(), i) != at.end() ? name : "x";
        text += "\r\n";
    }
    pane.SetText(std::move(text));
}

TEST(FindBarIndex, AnswersAsTheScanBeforeAndAfterTheIndexAndAfterAChange) {
    std::array<ListPane, 5> panes;
    FillWith(panes[0], kFindIndexLines, {5, kFindIndexLines - 1}, W("1    190     Коваль Іван"));
    FillWith(panes[1], kFindIndexLines, {9}, W("2    190     Коваль Іван"));
    std::vector<std::unique_ptr<PaneView>> owned;
    std::array<PaneView*, 5> views{};
    for (std::size_t i = 0; i < panes.size(); ++i) {
        owned.push_back(std::make_unique<PaneView>(panes[i]));
        views[i] = owned.back().get();
    }
    FindBar bar(views);
    bar.Prepare();
    bar.Open();
    bar.Field()->setText(QStringLiteral("коваль"));
    // Before the index is ready or after, the same lines and the same standing.
    QString figures;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(views[0]->Found(), (Lines{5, kFindIndexLines - 1}));
        EXPECT_EQ(views[1]->Found(), (Lines{9}));
        const QString now = bar.Figures()->text();
        EXPECT_TRUE(now.contains(QStringLiteral("место 6 из 20000;"))) << now.toStdString();
        EXPECT_TRUE(now.contains(QStringLiteral("место 10 из 20000;"))) << now.toStdString();
        if (round == 1) {
            EXPECT_EQ(now, figures);
        }
        figures = now;
        QTest::qWait(1000);  // time enough to index 20,000 short lines
        bar.SearchAgain();
    }

    // The list moves on: an index of its old lines is never asked again.
    FillWith(panes[0], kFindIndexLines + 1, {12}, W("3    190     Коваль Іван"));
    bar.SearchAgain();
    EXPECT_EQ(views[0]->Found(), (Lines{12}));
    QTest::qWait(1000);
    bar.SearchAgain();
    EXPECT_EQ(views[0]->Found(), (Lines{12}));
    EXPECT_EQ(views[1]->Found(), (Lines{9}));
}

}  // namespace
}  // namespace vr
