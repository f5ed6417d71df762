/*
 * Checks case mapping and case-blind comparison of strings in the one-byte code page 1251. The
 * expected mapping is built here from letter ranges and a hand-written pair table, then compared
 * for all 256 byte values. The string tests write Cyrillic as hex bytes, so they do not depend on
 * the encoding of this source.
 */
#include "text/CharCase.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vr {
namespace {

// Upper and lower byte of every letter pair of the code page, written out.
const std::pair<unsigned char, unsigned char> kLetterPairs[] = {
    {0xA8, 0xB8}, {0xAA, 0xBA}, {0xB2, 0xB3}, {0xAF, 0xBF}, {0xA5, 0xB4},
    {0xA1, 0xA2}, {0xA3, 0xBC}, {0xBD, 0xBE}, {0x80, 0x90}, {0x81, 0x83},
    {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D}, {0x8E, 0x9E}, {0x8F, 0x9F},
};

TEST(CharCase, EveryByteOfTheCodePage) {
    std::map<int, int> upperOf, lowerOf;
    for (int k = 0; k < 26; ++k) {
        upperOf['a' + k] = 'A' + k;
        lowerOf['A' + k] = 'a' + k;
    }
    // The main Cyrillic block: lower case sits 0x20 above upper, so k = 31 pairs 0xFF (я) with
    // 0xDF (Я).
    for (int k = 0; k < 32; ++k) {
        upperOf[0xE0 + k] = 0xC0 + k;
        lowerOf[0xC0 + k] = 0xE0 + k;
    }
    for (const auto& [up, low] : kLetterPairs) {
        upperOf[low] = up;
        lowerOf[up] = low;
    }
    for (int c = 0; c < 256; ++c) {
        const auto b = static_cast<unsigned char>(c);
        // A byte without an entry must map to itself; without the count check, operator[] would
        // insert and return 0 for it.
        const int expectUpper = upperOf.count(c) ? upperOf[c] : c;
        const int expectLower = lowerOf.count(c) ? lowerOf[c] : c;
        EXPECT_EQ(ToUpper1251(b), expectUpper) << "byte " << c;
        EXPECT_EQ(ToLower1251(b), expectLower) << "byte " << c;
    }
}

// « and » are 0x10 apart, just like Є (0xAA) and є (0xBA), so a rule by offset alone would turn
// 0xBB into 0xAB.
TEST(CharCase, SignsAndPunctuationKeepTheirByte) {
    // №, «, », ’, €, NBSP, 0x98, µ, ¶, §, NUL: no case.
    for (unsigned char c : {0xB9, 0xAB, 0xBB, 0x92, 0x88, 0xA0, 0x98, 0xB5, 0xB6, 0xA7, 0x00}) {
        EXPECT_EQ(ToUpper1251(c), c);
        EXPECT_EQ(ToLower1251(c), c);
    }
}

struct CompareCase {
    std::string a, b;
    bool equal;
};

TEST(CharCase, EqualsIgnoreCase) {
    const CompareCase cases[] = {
        {.a = "", .b = "", .equal = true},
        {.a = "Abc", .b = "aBC", .equal = true},
        // "Прикладна Інформатика" / "ПРИКЛАДНА інформатика"
        {.a = "\xCF\xF0\xE8\xEA\xEB\xE0\xE4\xED\xE0 \xB2\xED\xF4\xEE\xF0\xEC\xE0\xF2\xE8\xEA\xE0",
         .b = "\xCF\xD0\xC8\xCA\xCB\xC0\xC4\xCD\xC0 \xB3\xED\xF4\xEE\xF0\xEC\xE0\xF2\xE8\xEA\xE0",
         .equal = true},
        {.a = "\xAA\xAF\xA5\xA8\xA1", .b = "\xBA\xBF\xB4\xB8\xA2", .equal = true},  // ЄЇҐЁЎ / єїґёў
        {.a = "\xB2", .b = "I", .equal = false},  // Cyrillic І is not Latin I
        {.a = "\xC0", .b = "A", .equal = false},
        {.a = "abc", .b = "abcd", .equal = false},
        {.a = std::string("a\0b", 3), .b = std::string("A\0B", 3), .equal = true},
        {.a = std::string("a\0b", 3), .b = std::string("a\0c", 3), .equal = false},
    };
    // Both orders, so the shorter string comes first once and second once. The NUL cases differ
    // only after the NUL, so a comparison that stopped there would call both equal.
    for (const auto& c : cases) {
        EXPECT_EQ(EqualsIgnoreCase(c.a, c.b), c.equal) << c.a << " / " << c.b;
        EXPECT_EQ(EqualsIgnoreCase(c.b, c.a), c.equal) << c.b << " / " << c.a;
    }
}

TEST(CharCase, StartsWithIgnoreCase) {
    EXPECT_TRUE(StartsWithIgnoreCase("\xCF\xF0\xE8", "\xEF\xD0"));  // "При" / "пР"
    EXPECT_TRUE(StartsWithIgnoreCase("abc", ""));
    EXPECT_TRUE(StartsWithIgnoreCase("", ""));
    // A prefix longer than the text never matches, even when the whole text agrees with its start.
    EXPECT_FALSE(StartsWithIgnoreCase("ab", "abc"));
    EXPECT_FALSE(StartsWithIgnoreCase("\xFF\xFF", "\xDE"));  // яя / Ю
    EXPECT_TRUE(StartsWithIgnoreCase("\xFF\xFF", "\xDF"));   // яя / Я
}

}  // namespace
}  // namespace vr
