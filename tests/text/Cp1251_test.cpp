/*
 * Checks conversion between code page 1251 and Unicode in its UTF-8, UTF-16 and single-character
 * forms. Hand-written pairs fix what the bytes mean, and a round trip over all 256 byte values
 * then shows that nothing is lost or merged. The remaining tests cover input that has no 1251 byte
 * or is malformed: conversion still goes on to the end, putting a replacement in place of what it
 * cannot convert.
 */
#include "text/Cp1251.h"

#include <gtest/gtest.h>

#include <string>

namespace vr {
namespace {

// Both fields are C strings and end at the first NUL, so byte 0 cannot be pinned here; the round
// trip over all bytes covers it.
struct Pinned {
    const char* utf8;
    const char* bytes;
};

// Every byte written out by hand, so the table cannot be checked against itself.
const Pinned kPinned[] = {
    {.utf8 = "АБВГДЕЖЗИЙКЛМНОП",
     .bytes = "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF"},
    {.utf8 = "РСТУФХЦЧШЩЪЫЬЭЮЯ",
     .bytes = "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xDD\xDE\xDF"},
    {.utf8 = "абвгдежзийклмноп",
     .bytes = "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"},
    {.utf8 = "рстуфхцчшщъыьэюя",
     .bytes = "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF"},
    {.utf8 = "Є", .bytes = "\xAA"},
    {.utf8 = "є", .bytes = "\xBA"},
    {.utf8 = "І", .bytes = "\xB2"},
    {.utf8 = "і", .bytes = "\xB3"},
    {.utf8 = "Ї", .bytes = "\xAF"},
    {.utf8 = "ї", .bytes = "\xBF"},
    {.utf8 = "Ґ", .bytes = "\xA5"},
    {.utf8 = "ґ", .bytes = "\xB4"},
    {.utf8 = "Ё", .bytes = "\xA8"},
    {.utf8 = "ё", .bytes = "\xB8"},
    {.utf8 = "Ў", .bytes = "\xA1"},
    {.utf8 = "ў", .bytes = "\xA2"},
    {.utf8 = "'", .bytes = "\x27"},
    {.utf8 = "’", .bytes = "\x92"},
    {.utf8 = "№", .bytes = "\xB9"},
    {.utf8 = "«", .bytes = "\xAB"},
    {.utf8 = "»", .bytes = "\xBB"},
    {.utf8 = "–", .bytes = "\x96"},
    {.utf8 = "—", .bytes = "\x97"},
    {.utf8 = "€", .bytes = "\x88"},
    {.utf8 = "Ђ", .bytes = "\x80"},
    {.utf8 = "Ѓ", .bytes = "\x81"},
    {.utf8 = "‚", .bytes = "\x82"},
    {.utf8 = "ѓ", .bytes = "\x83"},
    {.utf8 = "Ј", .bytes = "\xA3"},
    {.utf8 = "ј", .bytes = "\xBC"},
    {.utf8 = "Ѕ", .bytes = "\xBD"},
    {.utf8 = "ѕ", .bytes = "\xBE"},
    {.utf8 = "Џ", .bytes = "\x8F"},
    {.utf8 = "џ", .bytes = "\x9F"},
    {.utf8 = "\u00A0", .bytes = "\xA0"},
    {.utf8 = "™", .bytes = "\x99"},
    {.utf8 = "Шевченко Тарас", .bytes = "\xD8\xE5\xE2\xF7\xE5\xED\xEA\xEE\x20\xD2\xE0\xF0\xE0\xF1"},
};

TEST(Cp1251, PinsTheByteOfEveryLetterAndSign) {
    for (const auto& p : kPinned) {
        // Both directions are needed: a wrong byte used the same way in each would pass a round
        // trip, but not a comparison with the written bytes.
        EXPECT_EQ(Utf8ToCp1251(p.utf8), std::string(p.bytes)) << p.utf8;
        EXPECT_EQ(Cp1251ToUtf8(p.bytes), std::string(p.utf8)) << p.utf8;
    }
}

TEST(Cp1251, UnassignedByteKeepsAPrivateMapping) {
    EXPECT_EQ(Cp1251ToUnicode(0x98), U'\u0098');
    EXPECT_EQ(UnicodeToCp1251(U'\u0098'), 0x98);
    // U+0098 takes two bytes in UTF-8: its top two bits go into 0xC2 and the low six into 0x98.
    EXPECT_EQ(Cp1251ToUtf8("\x98"), "\xC2\x98");
    EXPECT_EQ(Utf8ToCp1251("\xC2\x98"), "\x98");
    // The other C1 controls have no byte of their own.
    EXPECT_EQ(UnicodeToCp1251(U'\u0080'), std::nullopt);
    // Byte 0x99 already means ™ and 0x80 means Ђ, so passing these controls through by number
    // would read back as other characters.
    EXPECT_EQ(UnicodeToCp1251(U'\u0099'), std::nullopt);
}

TEST(Cp1251, AllBytesRoundTripThroughUtf16AndUtf8) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);

    const std::u16string utf16 = Cp1251ToUtf16(all);
    // One UTF-16 unit per byte, NUL included: every character of the code page lies below U+10000
    // and needs no surrogate pair.
    ASSERT_EQ(utf16.size(), 256u);
    EXPECT_EQ(Utf16ToCp1251(utf16), all);

    const std::string utf8 = Cp1251ToUtf8(all);
    EXPECT_TRUE(IsValidUtf8(utf8));
    EXPECT_EQ(Utf8ToCp1251(utf8), all);

    // Distinct code points: the mapping is one to one.
    for (int a = 0; a < 256; ++a) {
        // If two bytes shared a code point, the way back could give only one of them, and the
        // other would fail here. The ASSERT comes before the dereference because reading an empty
        // optional is undefined.
        const auto back = UnicodeToCp1251(Cp1251ToUnicode(static_cast<unsigned char>(a)));
        ASSERT_TRUE(back.has_value()) << a;
        EXPECT_EQ(*back, a);
    }
}

TEST(Cp1251, UnmappableCharactersBecomeTheReplacement) {
    EXPECT_EQ(Utf8ToCp1251("a中b"), "a?b");
    EXPECT_EQ(Utf8ToCp1251("x😀y", '#'), "x#y");  // one replacement per character
    // é is U+00E9, but byte 0xE9 is й, so a code point below 256 must not be copied as a byte.
    EXPECT_EQ(Utf8ToCp1251("é"), "?");
    EXPECT_EQ(Utf16ToCp1251(u"a\u4E2Db"), "a?b");
    // U+1F600 is the pair D83D DE00 in UTF-16, yet gives a single replacement.
    EXPECT_EQ(Utf16ToCp1251(u"x\U0001F600y"), "x?y");
    EXPECT_EQ(Utf16ToCp1251(std::u16string(u"я") + char16_t(0xD800) + u"z"), "\xFF?z");
    EXPECT_EQ(Utf16ToCp1251(std::u16string(1, char16_t(0xDC00)) + u"z"), "?z");
}

struct Utf8Case {
    std::string text;
    bool valid;
    std::string cp1251;  // conversion with '?' as the replacement
};

// Malformed input gives one replacement for each longest start of a valid sequence, or for each
// byte that can start none. E2 82 is a good start of €, so cut short it gives one '?'. E0 80 AF
// gives three: after E0 the next byte must be A0 to BF, so E0 stands alone, and 80 and AF are then
// stray continuations.
TEST(Cp1251, StrictUtf8) {
    const Utf8Case cases[] = {
        {.text = "", .valid = true, .cp1251 = ""},
        {.text = std::string("a\0b", 3), .valid = true, .cp1251 = std::string("a\0b", 3)},
        {.text = "\xD0\xAF", .valid = true, .cp1251 = "\xDF"},           // Я
        {.text = "\xF4\x8F\xBF\xBF", .valid = true, .cp1251 = "?"},      // U+10FFFF
        {.text = "\x80", .valid = false, .cp1251 = "?"},                 // lone continuation
        {.text = "\xC0\xAF", .valid = false, .cp1251 = "??"},            // overlong '/'
        {.text = "\xC1\xBF", .valid = false, .cp1251 = "??"},            // overlong
        {.text = "\xE0\x80\xAF", .valid = false, .cp1251 = "???"},       // overlong
        {.text = "\xF0\x80\x80\xAF", .valid = false, .cp1251 = "????"},  // overlong
        {.text = "\xED\xA0\x80", .valid = false, .cp1251 = "???"},       // surrogate U+D800
        {.text = "\xF4\x90\x80\x80", .valid = false, .cp1251 = "????"},  // above U+10FFFF
        {.text = "\xF5\x80\x80\x80", .valid = false, .cp1251 = "????"},
        {.text = "\xD0", .valid = false, .cp1251 = "?"},      // truncated at the end
        {.text = "\xE2\x82", .valid = false, .cp1251 = "?"},  // truncated € at the end
        {.text = "\xE2\x82"
                 "a",
         .valid = false,
         .cp1251 = "?a"},  // truncated € before a letter
        {.text = "\xD0"
                 "\xAF\xFF",
         .valid = false,
         .cp1251 = "\xDF?"},
        {.text = "\xFE\xFF", .valid = false, .cp1251 = "??"},
    };
    for (const auto& c : cases) {
        // PrintToString escapes the bytes, so a failure message stays readable even when the text
        // is not valid UTF-8.
        EXPECT_EQ(IsValidUtf8(c.text), c.valid) << testing::PrintToString(c.text);
        EXPECT_EQ(Utf8ToCp1251(c.text), c.cp1251) << testing::PrintToString(c.text);
    }
}

}  // namespace
}  // namespace vr
