/*
 * Converts between Windows-1251, UTF-16 and UTF-8 by taking each character through its Unicode
 * code point. Bytes go out through Cp1251ToUnicode and then a plain cast or AppendUtf8; text comes
 * in through DecodeUtf8 or the surrogate checks of Utf16ToCp1251, and then UnicodeToCp1251. Both
 * directions read the same table, so a change to an entry changes both. No state is kept between
 * calls: the UTF-8 readers share only the index that DecodeUtf8 moves forward.
 */
#include "text/Cp1251.h"

#include <array>
#include <cstdint>

namespace vr {

namespace {

// Code points of bytes 0x80-0xBF; 0xC0-0xFF are the contiguous А-я block. 0x98 is unassigned in
// the code page and keeps U+0098 so that every byte survives a trip through Unicode.
constexpr std::array<char16_t, 64> kHigh = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88-8F
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98-9F
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0-A7
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8-AF
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0-B7
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8-BF
};

}  // namespace

// The lead byte carries the length mark and the top bits, each further byte six more bits: U+0416
// gives 0xC0 | 0x10 = 0xD0, then 0x80 | 0x16 = 0x96. A surrogate would come out as three bytes
// that DecodeUtf8 rejects.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The first byte is read without a bounds check, so `i` must be below s.size() on entry.
std::optional<char32_t> DecodeUtf8(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    std::size_t len;
    char32_t cp;
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so they fall to the last branch
    // together with stray continuation bytes.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0F;
        if (b0 == 0xE0)
            lo = 0xA0;  // no overlongs
        if (b0 == 0xED)
            hi = 0x9F;  // no surrogates
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07;
        if (b0 == 0xF0)
            lo = 0x90;  // no overlongs
        if (b0 == 0xF4)
            hi = 0x8F;  // nothing above U+10FFFF
    } else {
        ++i;
        return std::nullopt;
    }
    // k counts the bytes accepted so far. The byte that stops the loop is not consumed and is
    // decoded afresh by the next call: for E2 82 41, k stops at 2, nothing is returned, and 0x41
    // then reads as "A".
    std::size_t k = 1;
    for (; k < len; ++k) {
        if (i + k >= s.size())
            break;
        const auto b = static_cast<unsigned char>(s[i + k]);
        const unsigned char min = (k == 1) ? lo : 0x80;
        const unsigned char max = (k == 1) ? hi : 0xBF;
        if (b < min || b > max)
            break;
        cp = (cp << 6) | (b & 0x3F);
    }
    i += k;
    if (k < len)
        return std::nullopt;
    return cp;
}

char32_t Cp1251ToUnicode(unsigned char byte) {
    if (byte < 0x80)
        return byte;
    if (byte >= 0xC0)
        return static_cast<char32_t>(0x0410 + (byte - 0xC0));
    return kHigh[byte - 0x80];
}

// Takes the inverse of each range in Cp1251ToUnicode. The search covers just 64 entries and its
// index gives the byte: U+20AC is found at k = 8 and returns 0x88.
std::optional<unsigned char> UnicodeToCp1251(char32_t codePoint) {
    if (codePoint < 0x80)
        return static_cast<unsigned char>(codePoint);
    if (codePoint >= 0x0410 && codePoint <= 0x044F)
        return static_cast<unsigned char>(0xC0 + (codePoint - 0x0410));
    for (std::size_t k = 0; k < kHigh.size(); ++k) {
        if (kHigh[k] == codePoint)
            return static_cast<unsigned char>(0x80 + k);
    }
    return std::nullopt;
}

std::u16string Cp1251ToUtf16(std::string_view text) {
    std::u16string out;
    // One unit per byte is exact, because no code point of the code page lies above U+FFFF.
    out.reserve(text.size());
    for (char c : text)
        out += static_cast<char16_t>(Cp1251ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string Cp1251ToUtf8(std::string_view text) {
    std::string out;
    // Two bytes cover a Cyrillic letter; signs such as U+20AC need three, and the string grows if
    // they outweigh the ASCII.
    out.reserve(text.size() * 2);
    for (char c : text)
        AppendUtf8(out, Cp1251ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

std::string Utf16ToCp1251(std::u16string_view text, char replacement) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF) {
            // A pair stands for a code point beyond the code page; either way one replacement.
            if (i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
                ++i;
            out += replacement;
            continue;
        }
        // The low half of a pair was skipped above, so one met here stands alone.
        if (u >= 0xDC00 && u <= 0xDFFF) {
            out += replacement;
            continue;
        }
        const auto b = UnicodeToCp1251(u);
        out += b ? static_cast<char>(*b) : replacement;
    }
    return out;
}

std::string Utf8ToCp1251(std::string_view text, char replacement) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        // Moves `i` by at least one byte even on failure, which is what ends this loop on
        // malformed input.
        const auto cp = DecodeUtf8(text, i);
        const auto b = cp ? UnicodeToCp1251(*cp) : std::nullopt;
        out += b ? static_cast<char>(*b) : replacement;
    }
    return out;
}

bool IsValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        if (!DecodeUtf8(text, i))
            return false;
    }
    return true;
}

}  // namespace vr
