/*
 * Checks which typed UTF-8 text can be held in Windows-1251 and what bytes a name turns into. The
 * plain check and the name check differ over U+02BC, which only the name check accepts, because
 * the name conversion folds it to an apostrophe. The conversion still returns a string when the
 * name check fails, with question marks in place of what could not be converted.
 */
#include "text/TypedText.h"

#include <gtest/gtest.h>

#include <string>

namespace vr {
namespace {

struct TypedCase {
    const char* typed;  // UTF-8
    bool fits;          // FitsCp1251
    bool nameFits;      // NameFitsCp1251
    // A valid code point without a byte gives one '?', however long its encoding: the four-byte F0
    // 9F 98 80 becomes a single mark. The encoded surrogate ED A0 80 is not valid UTF-8 and gives
    // one mark for each of its three bytes.
    std::string name;   // NameToCp1251, Windows-1251 bytes
};

TEST(TypedText, FoldsTheModifierApostropheAndRefusesWhatTheCodePageLacks) {
    const TypedCase cases[] = {
        {.typed = "", .fits = true, .nameFits = true, .name = ""},
        {.typed = "Ivan", .fits = true, .nameFits = true, .name = "Ivan"},
        {.typed = "Ґудзь Їжак",
         .fits = true,
         .nameFits = true,
         .name = "\xA5\xF3\xE4\xE7\xFC \xAF\xE6\xE0\xEA"},
        {.typed = "Д'Арк", .fits = true, .nameFits = true, .name = "\xC4'\xC0\xF0\xEA"},
        // ’ (U+2019) has its own byte, 0x92; ʼ (U+02BC) has none and is taken as '.
        {.typed = "Д’Арк", .fits = true, .nameFits = true, .name = "\xC4\x92\xC0\xF0\xEA"},
        {.typed = "Дʼ", .fits = false, .nameFits = true, .name = "\xC4'"},
        {.typed = "€№", .fits = true, .nameFits = true, .name = "\x88\xB9"},
        {.typed = "\xC2\x98", .fits = true, .nameFits = true, .name = "\x98"},  // U+0098
        {.typed = "日本", .fits = false, .nameFits = false, .name = "??"},
        {.typed = "a\xF0\x9F\x98\x80", .fits = false, .nameFits = false, .name = "a?"},
        {.typed = "a\xFF", .fits = false, .nameFits = false, .name = "a?"},          // not UTF-8
        {.typed = "\xED\xA0\x80", .fits = false, .nameFits = false, .name = "???"},  // surrogate
    };
    for (const TypedCase& c : cases) {
        // The string_view form judges the whole text; the test below passes single code points.
        EXPECT_EQ(FitsCp1251(std::string_view(c.typed)), c.fits) << c.typed;
        EXPECT_EQ(NameFitsCp1251(c.typed), c.nameFits) << c.typed;
        EXPECT_EQ(NameToCp1251(c.typed), c.name) << c.typed;
    }
}

TEST(TypedText, OneCodePoint) {
    EXPECT_TRUE(FitsCp1251(U'Є'));
    EXPECT_TRUE(FitsCp1251(U'\u0098'));
    EXPECT_FALSE(FitsCp1251(U'\u02BC'));
    EXPECT_FALSE(FitsCp1251(U'\u00C0'));  // À: Latin-1, not Windows-1251
}

}  // namespace
}  // namespace vr
