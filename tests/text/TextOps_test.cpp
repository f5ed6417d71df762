/*
 * Checks byte-string helpers that search, copy, replace and pad. Positions count bytes from 1,
 * which leaves 0 free to mean that a search found nothing. Searching, copying and replacing each
 * run a table of cases through a loop, while padding and the sweep over byte values call the
 * helpers directly. Literals holding a NUL carry the s suffix, which takes the length from the
 * literal; building a string from a plain char pointer would stop at the first NUL.
 */
#include "text/TextOps.h"

#include <gtest/gtest.h>

#include <string>

namespace vr {
namespace {

using namespace std::string_literals;

struct FindCase {
    std::string text, pattern;
    // from1 is the earliest position where a match may start. In "abcabc", searching for "bc" from
    // 2 still gives 2, from 3 it gives 5, and from 6 only "c" is left, so the result is 0.
    std::size_t from1, expected;
};

TEST(TextOps, FindFrom) {
    const FindCase cases[] = {
        {.text = "abcabc", .pattern = "bc", .from1 = 1, .expected = 2},
        {.text = "abcabc", .pattern = "bc", .from1 = 0, .expected = 2},  // 0 counts as 1
        {.text = "abcabc", .pattern = "bc", .from1 = 2, .expected = 2},
        {.text = "abcabc", .pattern = "bc", .from1 = 3, .expected = 5},
        {.text = "abcabc", .pattern = "bc", .from1 = 5, .expected = 5},
        {.text = "abcabc", .pattern = "bc", .from1 = 6, .expected = 0},
        {.text = "abcabc", .pattern = "bc", .from1 = 7, .expected = 0},
        {.text = "abcabc", .pattern = "bc", .from1 = 1000, .expected = 0},
        {.text = "abcabc",
         .pattern = "",
         .from1 = 1,
         .expected = 0},  // an empty pattern is never found
        {.text = "", .pattern = "", .from1 = 0, .expected = 0},
        {.text = "", .pattern = "a", .from1 = 1, .expected = 0},
        {.text = "abc", .pattern = "abcd", .from1 = 1, .expected = 0},
        {.text = "abc", .pattern = "abc", .from1 = 1, .expected = 1},
        {.text = "ABC", .pattern = "b", .from1 = 1, .expected = 0},  // case counts
        {.text = "a\0b\0c"s, .pattern = "\0c"s, .from1 = 1, .expected = 4},
        {.text = "\xC0\xFF\x98\x80"s, .pattern = "\xFF\x98"s, .from1 = 1, .expected = 2},
        {.text = "aaaaaaaaab", .pattern = "aaab", .from1 = 1, .expected = 7},
    };
    for (const auto& c : cases) {
        // PrintToString quotes the strings and escapes unprintable bytes, so a failing case with
        // NUL or high bytes stays readable.
        EXPECT_EQ(FindFrom(c.text, c.pattern, c.from1), c.expected)
            << testing::PrintToString(c.text) << " " << testing::PrintToString(c.pattern) << " "
            << c.from1;
    }
}

TEST(TextOps, FindFromIsLinearOnRepetitiveText) {
    // A naive search would take about 10^11 steps here.
    const std::string text(1'000'000, 'a');
    // The mismatch sits at the very end of the pattern, so a search that starts over at each
    // position compares the whole run of a's before it fails.
    const std::string pattern = std::string(100'000, 'a') + "b";
    EXPECT_EQ(FindFrom(text, pattern, 1), 0u);
    // The text now has 1,000,001 bytes and the pattern 100,001, so the only match ends on the last
    // byte and starts at 1,000,001 - 100,001 + 1 = 900,001.
    EXPECT_EQ(FindFrom(text + "b", pattern, 1), 900'001u);
}

struct CopyCase {
    std::string text;
    // Both are signed so that negative and extreme arguments can be tried. Raising a start below 1
    // does not shorten the count: -5 with count 2 gives "ab". Computing pos1 + count at INT64_MAX,
    // or pos1 - 1 at INT64_MIN, would overflow, so the limits must be applied before such
    // arithmetic.
    std::int64_t pos1, count;
    std::string expected;
};

TEST(TextOps, CopyRange) {
    const CopyCase cases[] = {
        {.text = "abcdef", .pos1 = 1, .count = 3, .expected = "abc"},
        {.text = "abcdef", .pos1 = 2, .count = 3, .expected = "bcd"},
        {.text = "abcdef", .pos1 = 0, .count = 2, .expected = "ab"},  // below 1 counts as 1
        {.text = "abcdef", .pos1 = -5, .count = 2, .expected = "ab"},
        {.text = "abcdef", .pos1 = 4, .count = 100, .expected = "def"},
        {.text = "abcdef", .pos1 = 6, .count = 1, .expected = "f"},
        {.text = "abcdef", .pos1 = 7, .count = 1, .expected = ""},
        {.text = "abcdef", .pos1 = 1000, .count = 5, .expected = ""},
        {.text = "abcdef", .pos1 = 2, .count = 0, .expected = ""},
        {.text = "abcdef", .pos1 = 2, .count = -1, .expected = ""},
        {.text = "abcdef", .pos1 = 1, .count = INT64_MAX, .expected = "abcdef"},
        {.text = "abcdef", .pos1 = INT64_MAX, .count = INT64_MAX, .expected = ""},
        {.text = "abcdef", .pos1 = INT64_MIN, .count = 1, .expected = "a"},
        {.text = "", .pos1 = 1, .count = 1, .expected = ""},
        {.text = "a\0b\xFF"s, .pos1 = 2, .count = 3, .expected = "\0b\xFF"s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CopyRange(c.text, c.pos1, c.count), c.expected)
            << testing::PrintToString(c.text) << " " << c.pos1 << " " << c.count;
    }
}

struct ReplaceCase {
    std::string text, from, to, expected;
};

// The scan goes on after each match in the source text. In "aaa" the first "aa" becomes "b" and
// the one "a" left over is copied, giving "ba". Scanning the inserted text again would never end
// when "b" is replaced by "bb".
TEST(TextOps, ReplaceAll) {
    const ReplaceCase cases[] = {
        {.text = "a&nbsp;b&nbsp;", .from = "&nbsp;", .to = " ", .expected = "a b "},
        {.text = "aaaa",
         .from = "aa",
         .to = "b",
         .expected = "bb"},  // non-overlapping, left to right
        {.text = "aaa", .from = "aa", .to = "b", .expected = "ba"},
        {.text = "abc",
         .from = "b",
         .to = "bb",
         .expected = "abbc"},  // inserted text is not looked at again
        {.text = "abab", .from = "ab", .to = "aab", .expected = "aabaab"},
        {.text = "abc", .from = "", .to = "x", .expected = "abc"},  // empty `from` changes nothing
        {.text = "abc", .from = "b", .to = "", .expected = "ac"},
        {.text = "", .from = "a", .to = "b", .expected = ""},
        {.text = "abc", .from = "abcd", .to = "x", .expected = "abc"},
        {.text = "ABC", .from = "b", .to = "x", .expected = "ABC"},  // case counts
        {.text = "a\0b\0"s, .from = "\0"s, .to = "\r\n", .expected = "a\r\nb\r\n"},
        {.text = "\xE0\x98\xE0"s,
         .from = "\x98"s,
         .to = "\xFF\x00"s,
         .expected = "\xE0\xFF\x00\xE0"s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReplaceAll(c.text, c.from, c.to), c.expected)
            << testing::PrintToString(c.text) << " " << testing::PrintToString(c.from);
    }
}

TEST(TextOps, PadRightNeverCuts) {
    EXPECT_EQ(PadRight("ab", 5), "ab   ");
    EXPECT_EQ(PadRight("abcde", 5), "abcde");
    EXPECT_EQ(PadRight("abcdefg", 5), "abcdefg");
    EXPECT_EQ(PadRight("", 3), "   ");
    EXPECT_EQ(PadRight("", 0), "");
    // The width counts bytes, NUL included, so these two bytes get two spaces.
    EXPECT_EQ(PadRight("\xC0\0"s, 4), "\xC0\0  "s);
    EXPECT_EQ(PadRightNumber(12, 5), "12   ");
    // The minus sign takes up width too: "-12" fills three of the five places.
    EXPECT_EQ(PadRightNumber(-12, 5), "-12  ");
    EXPECT_EQ(PadRightNumber(0, 1), "0");
    EXPECT_EQ(PadRightNumber(123456, 5), "123456");
    // INT64_MIN has no positive counterpart in 64 bits, so formatting it by negating first would
    // overflow.
    EXPECT_EQ(PadRightNumber(INT64_MIN, 5), "-9223372036854775808");
}

TEST(TextOps, EveryByteValuePassesThrough) {
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const std::string one(1, c);
        const std::string text = "x" + one + "y" + one;
        // The tested byte first appears at position 2, except for 'x', which already matches the
        // fixed letter at position 1.
        EXPECT_EQ(FindFrom(text, one, 1), b == 'x' ? 1u : 2u) << b;
        EXPECT_EQ(CopyRange(text, 2, 3), one + "y" + one) << b;
        EXPECT_EQ(PadRight(one, 2), one + " ") << b;
        // The expected strings assume the tested byte differs from the fixed letters. With 'x' the
        // text is "xxyx", and replacing 'x' would give "----y--" instead of "x--y--".
        if (b != 'x' && b != 'y' && b != 'z') {
            EXPECT_EQ(ReplaceAll(text, "y", "z"), "x" + one + "z" + one) << b;
            EXPECT_EQ(ReplaceAll(text, one, "--"), "x--y--") << b;
        }
    }
}

}  // namespace
}  // namespace vr
