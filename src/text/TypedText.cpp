/*
 * Tests and converts typed UTF-8 against Windows-1251, one code point at a time. The checks go
 * through EveryCodePoint and stop at the first code point that does not fit, while NameToCp1251
 * reads to the end and writes '?' for each failure. Both name functions let U+02BC pass, so a name
 * that NameFitsCp1251 accepts is converted without a substitute.
 */
#include "text/TypedText.h"

#include <optional>

#include "text/Cp1251.h"

namespace vr {

namespace {

constexpr char32_t kModifierApostrophe = 0x02BC;

// Calls `each` with every code point of `utf8`; false at the first malformed sequence or the
// first code point `each` refuses.
template <typename Each>
bool EveryCodePoint(std::string_view utf8, Each each) {
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::optional<char32_t> cp = DecodeUtf8(utf8, i);
        if (!cp || !each(*cp)) {
            return false;
        }
    }
    // Empty text gets here without a call to `each`, so it fits.
    return true;
}

}  // namespace

bool FitsCp1251(char32_t codePoint) {
    return UnicodeToCp1251(codePoint).has_value();
}

bool FitsCp1251(std::string_view utf8) {
    return EveryCodePoint(utf8, [](char32_t cp) { return FitsCp1251(cp); });
}

std::string NameToCp1251(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::optional<char32_t> cp = DecodeUtf8(utf8, i);
        // The test for no code point comes first because both later branches dereference `cp`.
        const std::optional<unsigned char> byte = !cp ? std::nullopt
                                                  : *cp == kModifierApostrophe
                                                      ? std::optional<unsigned char>('\'')
                                                      : UnicodeToCp1251(*cp);
        out += byte ? static_cast<char>(*byte) : '?';
    }
    return out;
}

bool NameFitsCp1251(std::string_view utf8) {
    return EveryCodePoint(utf8,
                          [](char32_t cp) { return cp == kModifierApostrophe || FitsCp1251(cp); });
}

}  // namespace vr
