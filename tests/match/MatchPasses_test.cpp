/*
 * Checks the passes that fill the result panes, FillBothPane and FillOnlyPane, with different
 * lookups plugged in for finding the keys. Two tests use small hand-made lists for occurrences at
 * line breaks and at the end of the text. The last one builds random lists from 2000 seeds,
 * computes the expected panes with a plain reference written here and compares them with the panes
 * that each of three lookups gives.
 */
#include "match/MatchPasses.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "match/KeyIndex.h"
#include "match/PlainSearch.h"
#include "support/ListLines.h"
#include "support/RandomLines.h"
#include "text/Cp1251.h"

namespace vr {
namespace {

using Lines = std::vector<std::string>;  // Windows-1251
using test::PaneLines;

void Fill(ListPane& pane, const Lines& lines) {
    pane.Clear();
    for (const std::string& line : lines)
        pane.Append(line);
}

// Leaves the tuning at its default and offers the two-argument form that the passes take for a
// lookup.
std::vector<std::size_t> Indexed(std::string_view text, const std::vector<std::string_view>& keys) {
    return IndexedFirstOccurrences(text, keys);
}

// Calls the same function with scan off and a limit of 0 for maxPlainKeys, so that this setting is
// held against the default one on the same lists.
std::vector<std::size_t> SuffixOnly(std::string_view text,
                                    const std::vector<std::string_view>& keys) {
    LookupTuning tuning;
    tuning.scan = false;
    tuning.maxPlainKeys = 0;
    return IndexedFirstOccurrences(text, keys, tuning);
}

struct Panes {
    ListPane list1, list2, both, only1, only2;
};

// The order is fixed: both calls of FillOnlyPane search the text of p.both, so that pane has to be
// filled first. The 1 or 2 tells which list is meant.
void RunPasses(Panes& p, const FirstOccurrences& find) {
    FillBothPane(p.list1, p.list2, p.both, find);
    FillOnlyPane(p.list1, 1, p.both, p.only1, find);
    FillOnlyPane(p.list2, 2, p.both, p.only2, find);
}

TEST(MatchPasses, LineOfAnOccurrenceStartingInsideALineBreak) {
    Panes p;
    Fill(p.list1, {"12345\n\nX", "12345\nX", "12345X\r", "12345B"});
    // A lone LF stays inside its line: list 2's text is "1    A" CR LF LF "X" CR LF "2    B".
    Fill(p.list2, {"1    A", "\nX"});
    p.list2.Append("2    B");
    RunPasses(p, PlainFirstOccurrences);
    // An occurrence beginning at the LF of a line break lies in the line the break ends; a key
    // ending in CR runs into the next line break.
    EXPECT_EQ(PaneLines(p.both),
              (Lines{Utf8ToCp1251(" #   in1  in2     Нехороший человек:"), "1    1    1    \n\nX",
                     "2    2    2    \nX", "3    3    2    X\r", "4    4    3    B"}));
    EXPECT_EQ(PaneLines(p.only1), (Lines{Utf8ToCp1251(" #   in1       Злоумышленик:")}));
}

TEST(MatchPasses, KeyAtTheEndOfAFileTextWithoutLastBreak) {
    Panes p;
    Fill(p.list1, {"12345B", "12345 B", "12345\r\n"});
    p.list2.SetFileText("1    A\r\n2    B");
    // Makes sure that the pane added no final break. B is then the last of 14 bytes, and a match
    // has to be found right up to the end of the text.
    ASSERT_EQ(p.list2.Text(), "1    A\r\n2    B");
    RunPasses(p, Indexed);
    EXPECT_EQ(PaneLines(p.both), (Lines{Utf8ToCp1251(" #   in1  in2     Нехороший человек:"),
                                        "1    1    2    B", "2    2    2     B"}));
}

// The two passes written out plainly: std::string::find for the keys, and line breaks counted
// from the start of the text for every match.
struct Reference {
    Lines both, only1, only2;
};

std::string Joined(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

std::string KeyOf(const std::string& line) {
    return line.size() > 5 ? line.substr(5) : "";
}

// Sets at to an offset counted from the sixth byte, so a caller adds 5 to get the place in whole.
// It has a meaning only when the result is true. The size check also keeps substr from throwing on
// a text shorter than five bytes.
bool Find(const std::string& whole, const std::string& key, std::size_t& at) {
    if (whole.size() <= 5 || key.empty())
        return false;
    at = whole.substr(5).find(key);
    return at != std::string::npos;
}

// Each number is padded with blanks to at least five characters: 1 and 12 give "1    12   ".
std::string Fields(std::size_t a, std::size_t b) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%-5zu%-5zu", a, b);
    return buffer;
}

Lines OnlyPass(const Lines& list, char digit, const std::string& bothText) {
    Lines out = {Utf8ToCp1251(" #   in") + digit + Utf8ToCp1251("       Злоумышленик:")};
    std::size_t counter = 0;
    for (std::size_t k = 0; k < list.size(); ++k) {
        std::size_t at;
        // An empty key is never found, so such a line is listed with its two numbers alone. The
        // counter moves only for listed lines, while k + 1 is the line's place in its list.
        if (!Find(bothText, KeyOf(list[k]), at))
            out.push_back(Fields(++counter, k + 1) + KeyOf(list[k]));
    }
    return out;
}

Reference ReferencePasses(const Lines& list1, const Lines& list2) {
    Reference r;
    r.both = {Utf8ToCp1251(" #   in1  in2     Нехороший человек:")};
    const std::string text2 = Joined(list2);
    std::size_t counter = 0;
    for (std::size_t i = 0; i < list1.size(); ++i) {
        std::size_t p;
        if (!Find(text2, KeyOf(list1[i]), p))
            continue;
        std::size_t j = 1;
        // Holds the text before the match. Each complete CR LF in it puts the match one line
        // further down, so a match that starts at the LF of a break still counts for the line
        // before it.
        const std::string before = text2.substr(0, p + 5);
        for (std::size_t at = before.find("\r\n"); at != std::string::npos;
             at = before.find("\r\n", at + 2))
            ++j;
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%-5zu", j);
        r.both.push_back(Fields(++counter, i + 1) + buffer + KeyOf(list1[i]));
    }
    // Joined only now, when the first pass is complete, because the other two passes search its
    // whole result, header included.
    const std::string bothText = Joined(r.both);
    r.only1 = OnlyPass(list1, '1', bothText);
    r.only2 = OnlyPass(list2, '2', bothText);
    return r;
}

// Lists of small alphabets with lone CR and LF, bytes above 0x7F, short lines, duplicates,
// keys cut from anywhere in the other list (across number columns), prefixes and near misses.
class ListGenerator {
  public:
    explicit ListGenerator(std::uint32_t seed) : r_(seed) {}

    // Builds list 2 first, since most keys of list 1 are taken from it.
    void Make(Lines& list1, Lines& list2) {
        r_.PickAlphabet();
        list2.clear();
        const std::size_t n2 = r_.Below(25);
        for (std::size_t k = 0; k < n2; ++k)
            list2.push_back(r_.Below(6) == 0 ? r_.Random(r_.Below(7))
                                             : r_.Number(k) + r_.Random(r_.Below(30)));
        const std::string text2 = Joined(list2);
        list1.clear();
        const std::size_t n1 = r_.Below(25);
        for (std::size_t i = 0; i < n1; ++i) {
            std::string key;
            // Of the six draws one gives a random key, two a whole key of list 2, one the
            // beginning of such a key, one a piece of list 2's joined text and one a key already
            // in list 1. The emptiness checks keep Below from being asked for an index into
            // nothing.
            switch (r_.Below(6)) {
                case 0:
                    key = r_.Random(r_.Below(30));
                    break;
                case 1:
                case 2:
                    if (!list2.empty())
                        key = KeyOf(list2[r_.Below(list2.size())]);
                    break;
                case 3:
                    if (!list2.empty()) {
                        key = KeyOf(list2[r_.Below(list2.size())]);
                        key = key.substr(0, r_.Below(key.size() + 1));
                    }
                    break;
                case 4:
                    if (!text2.empty())
                        key = text2.substr(r_.Below(text2.size()), 1 + r_.Below(25));
                    break;
                default:
                    if (!list1.empty())
                        key = KeyOf(list1[r_.Below(list1.size())]);
            }
            // Changes the last letter now and then, which turns a sure match into a near miss.
            if (!key.empty() && r_.Below(5) == 0)
                key.back() = r_.Letter();
            list1.push_back(r_.Below(8) == 0 ? r_.Random(r_.Below(6)) : r_.Number(i) + key);
        }
        // Comes last because a piece cut from the joined text can carry a CR LF into a line.
        for (Lines* lines : {&list1, &list2})
            for (std::string& line : *lines)
                test::RandomLines::Clean(line);
    }

  private:
    test::RandomLines r_;
};

TEST(MatchPassesDifferential, IndexAndPlainSearchGiveTheSamePanes) {
    const std::vector<std::pair<const char*, FirstOccurrences>> lookups = {
        {"plain", PlainFirstOccurrences}, {"indexed", Indexed}, {"suffix array", SuffixOnly}};
    int checked = 0;
    for (std::uint32_t seed = 1; seed <= 2000; ++seed) {
        // A new generator for each seed makes its lists independent of earlier rounds, so the seed
        // in a failure message is enough to build them again.
        ListGenerator gen(seed);
        Lines list1, list2;
        gen.Make(list1, list2);
        const Reference expected = ReferencePasses(list1, list2);
        for (const auto& [name, find] : lookups) {
            Panes p;
            Fill(p.list1, list1);
            Fill(p.list2, list2);
            // Checks the input first, so that a later difference comes from the passes and not
            // from how the pane stores its lines.
            ASSERT_EQ(p.list2.Text(), Joined(list2)) << "seed " << seed;
            RunPasses(p, find);
            ASSERT_EQ(PaneLines(p.both), expected.both) << name << " seed " << seed;
            ASSERT_EQ(PaneLines(p.only1), expected.only1) << name << " seed " << seed;
            ASSERT_EQ(PaneLines(p.only2), expected.only2) << name << " seed " << seed;
            ++checked;
        }
    }
    // 2000 seeds with three lookups each make 6000 comparisons.
    EXPECT_EQ(checked, 6000);
}

}  // namespace
}  // namespace vr
