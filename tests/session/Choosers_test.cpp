/*
 * Checks the functions that serve the choice of a specialty. FillBox makes the list of titles from
 * the catalogue entries, EntryIndex finds a typed title in such a list, TitlesBeginningLike and
 * UnknownTitleMessage help when there is no such title, and IsPageAddress tells an address from a
 * title. Titles go in as CP1251, so the tests write them in UTF-8 and convert them with W.
 */
#include "session/Choosers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/Session.h"
#include "text/Cp1251.h"

namespace vr {
namespace {

std::string W(const std::string& utf8) {
    return Utf8ToCp1251(utf8);
}

std::vector<std::string> W(const std::vector<std::string>& utf8) {
    std::vector<std::string> out;
    for (const std::string& s : utf8) {
        out.push_back(W(s));
    }
    return out;
}

TEST(EntryIndex, MatchesWholeTitlesOnlyWhateverTheirLetterCase) {
    std::vector<std::string> items;
    for (int i = 0; i < 40; ++i) {
        // Forty items, so that number 3 is also the beginning of 30 to 39.
        items.push_back(
            W("Спеціальність " + std::to_string(i) + " (Факультет " + std::to_string(i) + ")"));
    }
    struct IndexCase {
        const char* text;
        int index;
    };
    // "Спеціальність 3" begins eleven of the titles but is the whole of none, so it gives -1, and
    // so does a full title with a space after it.
    const IndexCase cases[] = {
        {.text = "Спеціальність 0 (Факультет 0)", .index = 0},
        {.text = "СПЕЦІАЛЬНІСТЬ 39 (ФАКУЛЬТЕТ 39)", .index = 39},
        {.text = "Спеціальність 3", .index = -1},
        {.text = "Спеціальність 3 (Факультет 3) ", .index = -1},
        {.text = "", .index = -1},
    };
    for (const IndexCase& c : cases) {
        EXPECT_EQ(EntryIndex(items, W(c.text)), c.index) << c.text;
    }
}

// The lower-case text equals both item 1 and item 2; the lower index wins.
TEST(EntryIndex, TitlesEqualButForCaseGiveTheFirst) {
    EXPECT_EQ(EntryIndex(W({"Право", "Історія", "ІСТОРІЯ"}), W("історія")), 1);
}

// The second title "B" is kept, so the position of an item is still the position of its entry.
TEST(FillBox, ListsTitlesInOrderWithDuplicates) {
    const TSource entries = {{"u1", "B", 0, 0}, {"u2", "A", 0, 0}, {"u3", "B", 0, 0}};
    EXPECT_EQ(FillBox(3, entries), (std::vector<std::string>{"B", "A", "B"}));
}

// The smaller of the count and the number of entries decides: 5 over two entries gives two items,
// and a negative count gives none.
TEST(FillBox, CountBoundsTheItems) {
    const TSource entries = {{"u1", "B", 0, 0}, {"u2", "A", 0, 0}};
    const struct {
        std::int32_t count;
        std::vector<std::string> items;
    } cases[] = {{.count = 0, .items = {}},
                 {.count = -3, .items = {}},
                 {.count = 1, .items = {"B"}},
                 {.count = 5, .items = {"B", "A"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(FillBox(c.count, entries), c.items);
    }
}

// Only the titles with the longest common beginning are returned, whatever the letter case.
// "Прово" shares two letters with "Право" and "Правознавство" but one with "Психологія", so the
// first two remain. "Х" shares one letter with both titles in "Х", so both do. A text that shares
// no first letter gets an empty list, not all the titles tied at zero.
TEST(TitlesBeginningLike, TheTitlesSharingTheLongestBeginning) {
    const std::vector<std::string> items =
        W({"Право (Юридичний)", "Психологія (Філософський)", "Правознавство (Юридичний)",
           "Історія (Історичний)", "Хімія (Хімічний)", "Хореографія (Мистецтв)"});
    struct LikeCase {
        const char* text;
        std::vector<std::string> like;
    };
    const LikeCase cases[] = {
        {.text = "Прово", .like = {"Право (Юридичний)", "Правознавство (Юридичний)"}},
        {.text = "право (юридичний", .like = {"Право (Юридичний)"}},
        {.text = "ПСИХ", .like = {"Психологія (Філософський)"}},
        {.text = "Хо", .like = {"Хореографія (Мистецтв)"}},
        {.text = "Х", .like = {"Хімія (Хімічний)", "Хореографія (Мистецтв)"}},
        {.text = "Математика", .like = {}},
        {.text = "", .like = {}},
    };
    for (const LikeCase& c : cases) {
        std::vector<std::string> like;
        for (const std::string& title : TitlesBeginningLike(items, W(c.text))) {
            like.push_back(Cp1251ToUtf8(title));
        }
        EXPECT_EQ(like, c.like) << c.text;
    }
}

// All four items tie on "a"; the limit keeps the first two in the order of the list.
TEST(TitlesBeginningLike, KeepsToTheLimit) {
    const std::vector<std::string> items = {"a1", "a2", "a3", "a4"};
    EXPECT_EQ(TitlesBeginningLike(items, "a", 2), (std::vector<std::string>{"a1", "a2"}));
}

// The wording depends on how many titles are alike: several, one, or none, where the message gives
// the number of titles instead. The expected texts are not converted, as the message is UTF-8
// although the titles go in as CP1251.
TEST(UnknownTitleMessage, NamesTheTextAndTheTitlesLikeIt) {
    const std::vector<std::string> items =
        W({"Право (Юридичний)", "Правознавство (Юридичний)", "Хімія (Хімічний)"});
    EXPECT_EQ(UnknownTitleMessage(W("Прово"), items),
              "No specialty \"Прово\" in the catalogue; titles that begin like it: "
              "\"Право (Юридичний)\", \"Правознавство (Юридичний)\".");
    EXPECT_EQ(UnknownTitleMessage(W("Хім"), items),
              "No specialty \"Хім\" in the catalogue; the title that begins like it: "
              "\"Хімія (Хімічний)\".");
    EXPECT_EQ(UnknownTitleMessage(W("Математика"), items),
              "No specialty \"Математика\" in the catalogue (\"vrediteli catalogue\" lists its 3 "
              "titles).");
}

TEST(IsPageAddress, AFullAddressOrAPathOnTheSite) {
    struct AddressCase {
        const char* text;
        bool address;
    };
    // An address either starts with "/" or has a scheme before "://". The scheme may be in
    // capitals, but it may not be empty, start with a digit, or contain a space or Cyrillic
    // letters. A bare "p105.html" has neither form and so counts as a title.
    const AddressCase cases[] = {
        {.text = "http://127.0.0.1:8134/2010/p105.html", .address = true},
        {.text = "HTTP://example.org", .address = true},
        {.text = "https://example.org/x", .address = true},
        {.text = "/2010/p105.html", .address = true},
        {.text = "/", .address = true},
        {.text = "Право (Юридичний)", .address = false},
        {.text = "p105.html", .address = false},
        {.text = "Право://x", .address = false},
        {.text = "://x", .address = false},
        {.text = "1http://x", .address = false},
        {.text = "a b://x", .address = false},
        {.text = "", .address = false},
    };
    for (const AddressCase& c : cases) {
        EXPECT_EQ(IsPageAddress(W(c.text)), c.address) << c.text;
    }
}

}  // namespace
}  // namespace vr
