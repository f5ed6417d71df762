#include "text/Cp1251.h"

#include <gtest/gtest.h>

#include <string>

namespace vr {
namespace {

struct Pinned {
    const char* utf8;
    const char* bytes;
};

// Every byte written out by hand, so the table cannot be checked against itself.
const Pinned kPinned[] = {
    {"АБВГДЕЖЗИЙКЛМНОП", "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF"},
    {"РСТУФХЦЧШЩЪЫЬЭЮЯ", "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD7\xD8\xD9\xDA\xDB\xDC\xDD\xDE\xDF"},
    {"абвгдежзийклмноп", "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"},
    {"рстуфхцчшщъыьэюя", "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF"},
    {"Є", "\xAA"},
    {"є", "\xBA"},
    {"І", "\xB2"},
    {"і", "\xB3"},
    {"Ї", "\xAF"},
    {"ї", "\xBF"},
    {"Ґ", "\xA5"},
    {"ґ", "\xB4"},
    {"Ё", "\xA8"},
    {"ё", "\xB8"},
    {"Ў", "\xA1"},
    {"ў", "\xA2"},
    {"'", "\x27"},
    {"’", "\x92"},
    {"№", "\xB9"},
    {"«", "\xAB"},
    {"»", "\xBB"},
    {"–", "\x96"},
    {"—", "\x97"},
    {"€", "\x88"},
    {"Ђ", "\x80"},
    {"Ѓ", "\x81"},
    {"‚", "\x82"},
    {"ѓ", "\x83"},
    {"Ј", "\xA3"},
    {"ј", "\xBC"},
    {"Ѕ", "\xBD"},
    {"ѕ", "\xBE"},
    {"Џ", "\x8F"},
    {"џ", "\x9F"},
    {"\u00A0", "\xA0"},
    {"™", "\x99"},
    {"Шевченко Тарас", "\xD8\xE5\xE2\xF7\xE5\xED\xEA\xEE\x20\xD2\xE0\xF0\xE0\xF1"},
};

TEST(Cp1251, PinsTheByteOfEveryLetterAndSign) {
    for (const auto& p : kPinned) {
        EXPECT_EQ(Utf8ToCp1251(p.utf8), std::string(p.bytes)) << p.utf8;
        EXPECT_EQ(Cp1251ToUtf8(p.bytes), std::string(p.utf8)) << p.utf8;
    }
}

TEST(Cp1251, UnassignedByteKeepsAPrivateMapping) {
    EXPECT_EQ(Cp1251ToUnicode(0x98), U'\u0098');
    EXPECT_EQ(UnicodeToCp1251(U'\u0098'), 0x98);
    EXPECT_EQ(Cp1251ToUtf8("\x98"), "\xC2\x98");
    EXPECT_EQ(Utf8ToCp1251("\xC2\x98"), "\x98");
    // The other C1 controls have no byte of their own.
    EXPECT_EQ(UnicodeToCp1251(U'\u0080'), std::nullopt);
    EXPECT_EQ(UnicodeToCp1251(U'\u0099'), std::nullopt);
}

TEST(Cp1251, AllBytesRoundTripThroughUtf16AndUtf8) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);

    const std::u16string utf16 = Cp1251ToUtf16(all);
    ASSERT_EQ(utf16.size(), 256u);
    EXPECT_EQ(Utf16ToCp1251(utf16), all);

    const std::string utf8 = Cp1251ToUtf8(all);
    EXPECT_TRUE(IsValidUtf8(utf8));
    EXPECT_EQ(Utf8ToCp1251(utf8), all);

    // Distinct code points: the mapping is one to one.
    for (int a = 0; a < 256; ++a) {
        const auto back = UnicodeToCp1251(Cp1251ToUnicode(static_cast<unsigned char>(a)));
        ASSERT_TRUE(back.has_value()) << a;
        EXPECT_EQ(*back, a);
    }
}

TEST(Cp1251, UnmappableCharactersBecomeTheReplacement) {
    EXPECT_EQ(Utf8ToCp1251("a中b"), "a?b");
    EXPECT_EQ(Utf8ToCp1251("x😀y", '#'), "x#y");  // one replacement per character
    EXPECT_EQ(Utf8ToCp1251("é"), "?");
    EXPECT_EQ(Utf16ToCp1251(u"a\u4E2Db"), "a?b");
    EXPECT_EQ(Utf16ToCp1251(u"x\U0001F600y"), "x?y");
    EXPECT_EQ(Utf16ToCp1251(std::u16string(u"я") + char16_t(0xD800) + u"z"), "\xFF?z");
    EXPECT_EQ(Utf16ToCp1251(std::u16string(1, char16_t(0xDC00)) + u"z"), "?z");
}

struct Utf8Case {
    std::string text;
    bool valid;
    std::string cp1251;  // conversion with '?' as the replacement
};

TEST(Cp1251, StrictUtf8) {
    const Utf8Case cases[] = {
        {"", true, ""},
        {std::string("a\0b", 3), true, std::string("a\0b", 3)},
        {"\xD0\xAF", true, "\xDF"},           // Я
        {"\xF4\x8F\xBF\xBF", true, "?"},      // U+10FFFF
        {"\x80", false, "?"},                 // lone continuation
        {"\xC0\xAF", false, "??"},            // overlong '/'
        {"\xC1\xBF", false, "??"},            // overlong
        {"\xE0\x80\xAF", false, "???"},       // overlong
        {"\xF0\x80\x80\xAF", false, "????"},  // overlong
        {"\xED\xA0\x80", false, "???"},       // surrogate U+D800
        {"\xF4\x90\x80\x80", false, "????"},  // above U+10FFFF
        {"\xF5\x80\x80\x80", false, "????"},
        {"\xD0", false, "?"},      // truncated at the end
        {"\xE2\x82", false, "?"},  // truncated € at the end
        {"\xE2\x82"
         "a",
         false, "?a"},  // truncated € before a letter
        {"\xD0"
         "\xAF\xFF",
         false, "\xDF?"},
        {"\xFE\xFF", false, "??"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsValidUtf8(c.text), c.valid) << testing::PrintToString(c.text);
        EXPECT_EQ(Utf8ToCp1251(c.text), c.cp1251) << testing::PrintToString(c.text);
    }
}

}  // namespace
}  // namespace vr
