// A page that loads but gives nothing is a warning the session hands to its view and keeps
// for its caller; the panes stay as the command leaves them.

#include "session/PageWarning.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/Session.h"
#include "support/SitePages.h"

namespace vr {
namespace {

// Keeps the text of each warning in the order heard and ignores the other events. ListLoaded is
// not overridden, so SessionView must keep a body of its own for it.
class WarnedView : public SessionView {
  public:
    void ItemsFilled(Side) override {}
    void ItemSelected(Side, int) override {}
    void PlacesShown(Side) override {}
    void Warned(const PageWarning& warning) override { texts.push_back(WarningText(warning)); }
    std::vector<std::string> texts;
};

// Goes through WarningText so that warnings kept for the caller can be compared with the texts the
// view heard.
std::vector<std::string> TextsOf(const std::vector<PageWarning>& warnings) {
    std::vector<std::string> texts;
    for (const PageWarning& warning : warnings) {
        texts.push_back(WarningText(warning));
    }
    return texts;
}

TEST(PageWarning, APageThatGaveNothingIsNamedWithAnEncodingNobodyAskedFor) {
    const std::string empty = Utf8ToCp1251("<html><body>Список порожній</body></html>");
    const std::string list = test::ListPage({{"1", "Коваль Іван", "195"}});
    struct Case {
        const char* name;
        std::string catalogue;
        std::string page;      // of "/2010/p.html", typed into row 2
        std::string encoding;  // what the page source says of its last page
        std::vector<std::string> warnings;
    };
    // The encoding is mentioned only beside a page that gave nothing. The explicit length 4 keeps
    // the final zero byte, where a plain C string would end.
    const std::vector<Case> cases = {
        {.name = "both gave something",
         .catalogue = test::CataloguePage({{"Право", "Юридичний", "120", "35"}}),
         .page = list,
         .encoding = "",
         .warnings = {}},
        {.name = "no list line",
         .catalogue = test::CataloguePage({{"Право", "Юридичний", "120", "35"}}),
         .page = empty,
         .encoding = "",
         .warnings = {"no list lines on \"http://site.test/2010/p.html\""}},
        {.name = "no catalogue entry, compressed",
         .catalogue = std::string("\x1f\x8b\x08\x00", 4),
         .page = std::string("\x1f\x8b\x08\x00", 4),
         .encoding = "gzip",
         .warnings = {"no catalogue entries on \"http://site.test/2010/i2010i134.html\" (the "
                      "answer carried Content-Encoding: gzip, which the program does not ask "
                      "for)",
                      "no list lines on \"http://site.test/2010/p.html\" (the answer carried "
                      "Content-Encoding: gzip, which the program does not ask for)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::FakePages pages;
        pages.pages[test::kCatalogueAddress] = c.catalogue;
        pages.pages["http://site.test/2010/p.html"] = c.page;
        Session session(test::kRoot, pages.Source());
        WarnedView view;
        session.SetView(&view);
        // The callback holds a reference to the case, which outlives the session made in the same
        // loop pass. It answers for both fetches, so the catalogue and the list report the same
        // encoding.
        session.SetLastPageEncoding([&c] { return c.encoding; });
        session.StartUp();
        // Code 13 is Enter. The text is no catalogue title, so it is fetched as an address, even
        // when the catalogue gave no entries.
        session.ChooserKeyPress(Side::Second, 13, "http://site.test/2010/p.html");
        EXPECT_EQ(session.List(Side::Second).LineCount(), c.page == list ? 1u : 0u);
        EXPECT_EQ(view.texts, c.warnings);
        // The caller gets the same warnings as the view: one does not use up the other's.
        EXPECT_EQ(TextsOf(session.TakeWarnings()), c.warnings);
        EXPECT_TRUE(session.TakeWarnings().empty());  // handed over once
    }
}

// The catalogue itself is good, so of the four fetched pages only p1 can cause a warning.
TEST(PageWarning, TheOverlapWarnsOfEachPageFetchedNowThatGaveNothing) {
    test::FakePages pages;
    pages.pages[test::kCatalogueAddress] = test::CataloguePage(test::NumberedRows(3));
    pages.pages["http://site.test/2010/p0.html"] = test::ListPage({{"1", "Коваль Іван", "195"}});
    pages.pages["http://site.test/2010/p1.html"] = Utf8ToCp1251("<html>Оновлюється</html>");
    pages.pages["http://site.test/2010/p2.html"] = test::ListPage({{"1", "Лис Олег", "180"}});
    Session session(test::kRoot, pages.Source());
    session.StartUp();
    // A page without list lines counts as an empty list and does not stop the run: p1 has size 0
    // between two lists of one line each.
    EXPECT_EQ(session.OverlapOfAll({}).sizes, (std::vector<std::size_t>{1, 0, 1}));
    EXPECT_EQ(TextsOf(session.TakeWarnings()),
              std::vector<std::string>{"no list lines on \"http://site.test/2010/p1.html\""});
    // Taken from this run's lists again: nothing fetched, nothing to say again.
    session.OverlapOfAll({});
    // TakeWarnings above emptied the store, so a second fetch of p1 would show up here as a new
    // warning.
    EXPECT_TRUE(session.TakeWarnings().empty());
}

}  // namespace
}  // namespace vr
