#include "text/TextOps.h"

#include <gtest/gtest.h>

#include <string>

namespace vr {
namespace {

using namespace std::string_literals;

struct FindCase {
    std::string text, pattern;
    std::size_t from1, expected;
};

TEST(TextOps, FindFrom) {
    const FindCase cases[] = {
        {"abcabc", "bc", 1, 2},
        {"abcabc", "bc", 0, 2},  // 0 counts as 1
        {"abcabc", "bc", 2, 2},
        {"abcabc", "bc", 3, 5},
        {"abcabc", "bc", 5, 5},
        {"abcabc", "bc", 6, 0},
        {"abcabc", "bc", 7, 0},
        {"abcabc", "bc", 1000, 0},
        {"abcabc", "", 1, 0},  // an empty pattern is never found
        {"", "", 0, 0},
        {"", "a", 1, 0},
        {"abc", "abcd", 1, 0},
        {"abc", "abc", 1, 1},
        {"ABC", "b", 1, 0},  // case counts
        {"a\0b\0c"s, "\0c"s, 1, 4},
        {"\xC0\xFF\x98\x80"s, "\xFF\x98"s, 1, 2},
        {"aaaaaaaaab", "aaab", 1, 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindFrom(c.text, c.pattern, c.from1), c.expected)
            << testing::PrintToString(c.text) << " " << testing::PrintToString(c.pattern) << " "
            << c.from1;
    }
}

TEST(TextOps, FindFromIsLinearOnRepetitiveText) {
    // A naive search would take about 10^11 steps here.
    const std::string text(1'000'000, 'a');
    const std::string pattern = std::string(100'000, 'a') + "b";
    EXPECT_EQ(FindFrom(text, pattern, 1), 0u);
    EXPECT_EQ(FindFrom(text + "b", pattern, 1), 900'001u);
}

struct CopyCase {
    std::string text;
    std::int64_t pos1, count;
    std::string expected;
};

TEST(TextOps, CopyRange) {
    const CopyCase cases[] = {
        {"abcdef", 1, 3, "abc"},
        {"abcdef", 2, 3, "bcd"},
        {"abcdef", 0, 2, "ab"},  // below 1 counts as 1
        {"abcdef", -5, 2, "ab"},
        {"abcdef", 4, 100, "def"},
        {"abcdef", 6, 1, "f"},
        {"abcdef", 7, 1, ""},
        {"abcdef", 1000, 5, ""},
        {"abcdef", 2, 0, ""},
        {"abcdef", 2, -1, ""},
        {"abcdef", 1, INT64_MAX, "abcdef"},
        {"abcdef", INT64_MAX, INT64_MAX, ""},
        {"abcdef", INT64_MIN, 1, "a"},
        {"", 1, 1, ""},
        {"a\0b\xFF"s, 2, 3, "\0b\xFF"s},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CopyRange(c.text, c.pos1, c.count), c.expected)
            << testing::PrintToString(c.text) << " " << c.pos1 << " " << c.count;
    }
}

struct ReplaceCase {
    std::string text, from, to, expected;
};

TEST(TextOps, ReplaceAll) {
    const ReplaceCase cases[] = {
        {"a&nbsp;b&nbsp;", "&nbsp;", " ", "a b "},
        {"aaaa", "aa", "b", "bb"},  // non-overlapping, left to right
        {"aaa", "aa", "b", "ba"},
        {"abc", "b", "bb", "abbc"},  // inserted text is not looked at again
        {"abab", "ab", "aab", "aabaab"},
        {"abc", "", "x", "abc"},  // empty `from` changes nothing
        {"abc", "b", "", "ac"},
        {"", "a", "b", ""},
        {"abc", "abcd", "x", "abc"},
        {"ABC", "b", "x", "ABC"},  // case counts
        {"a\0b\0"s, "\0"s, "\r\n", "a\r\nb\r\n"},
        {"\xE0\x98\xE0"s, "\x98"s, "\xFF\x00"s, "\xE0\xFF\x00\xE0"s},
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
    EXPECT_EQ(PadRight("\xC0\0"s, 4), "\xC0\0  "s);
    EXPECT_EQ(PadRightNumber(12, 5), "12   ");
    EXPECT_EQ(PadRightNumber(-12, 5), "-12  ");
    EXPECT_EQ(PadRightNumber(0, 1), "0");
    EXPECT_EQ(PadRightNumber(123456, 5), "123456");
    EXPECT_EQ(PadRightNumber(INT64_MIN, 5), "-9223372036854775808");
}

TEST(TextOps, EveryByteValuePassesThrough) {
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const std::string one(1, c);
        const std::string text = "x" + one + "y" + one;
        EXPECT_EQ(FindFrom(text, one, 1), b == 'x' ? 1u : 2u) << b;
        EXPECT_EQ(CopyRange(text, 2, 3), one + "y" + one) << b;
        EXPECT_EQ(PadRight(one, 2), one + " ") << b;
        if (b != 'x' && b != 'y' && b != 'z') {
            EXPECT_EQ(ReplaceAll(text, "y", "z"), "x" + one + "z" + one) << b;
            EXPECT_EQ(ReplaceAll(text, one, "--"), "x--y--") << b;
        }
    }
}

}  // namespace
}  // namespace vr
