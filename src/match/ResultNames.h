#pragma once
// Names of the three result files, made of the two selector texts. A selector text only ever
// fills part of one file-name component: characters that separate paths or that file systems
// refuse become "_". A name whose UTF-8 form would pass 255 bytes (long Cyrillic titles do) is
// shortened by a fixed rule, so the same texts always give the same names.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vr {

// Windows-1251 names, each a single component of at most kMaxNameBytes UTF-8 bytes.
struct ResultNames {
    std::string both;        // first + " AND " + second + ".txt"
    std::string onlyFirst;   // first + " --- " + second + ".txt"
    std::string onlySecond;  // second + " --- " + first + ".txt"
};

inline constexpr std::size_t kMaxNameBytes = 255;

// When the whole name would be too long, each text is cut to its share of the room at a
// character boundary and gets "~" + 8 hex digits of the FNV-1a hash of the whole text.
ResultNames MakeResultNames(std::string_view first, std::string_view second);

// `text` with "/", "\", ":", "*", "?", """, "<", ">", "|" and control characters (0x00-0x1F,
// 0x7F and 0x98, which stands for U+0098) made "_".
std::string SafeNamePart(std::string_view text);

// Bytes of the UTF-8 form of a Windows-1251 text.
std::size_t Utf8Size(std::string_view text);

// 32-bit FNV-1a of the bytes.
std::uint32_t Fnv1a32(std::string_view bytes);

}  // namespace vr
