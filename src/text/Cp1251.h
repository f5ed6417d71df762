#pragma once
// Windows-1251 is the program's only text encoding; Unicode exists only at the edges
// (the screen and the file system's names). Every conversion here is total and lossless
// for all 256 byte values: the one unassigned byte, 0x98, maps to U+0098.

#include <optional>
#include <string>
#include <string_view>

namespace vr {

// The Unicode code point of one Windows-1251 byte.
char32_t Cp1251ToUnicode(unsigned char byte);

// The Windows-1251 byte of a code point, or nothing when the code page cannot hold it.
std::optional<unsigned char> UnicodeToCp1251(char32_t codePoint);

std::u16string Cp1251ToUtf16(std::string_view text);
std::string Cp1251ToUtf8(std::string_view text);

// Characters Windows-1251 cannot hold (and malformed UTF-16 / UTF-8) become `replacement`.
std::string Utf16ToCp1251(std::u16string_view text, char replacement = '?');
std::string Utf8ToCp1251(std::string_view text, char replacement = '?');

// Decodes one strict UTF-8 sequence at `i`. On success returns the code point and advances `i`
// past it; on failure returns nothing and advances `i` past the longest prefix that could have
// begun a valid sequence (at least one byte), so one bad sequence gives one replacement.
std::optional<char32_t> DecodeUtf8(std::string_view s, std::size_t& i);

// Appends the UTF-8 bytes of a code point (at most U+10FFFF).
void AppendUtf8(std::string& out, char32_t cp);

// Strict UTF-8 validation: no overlongs, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

}  // namespace vr
