#include "text/CharCase.h"

#include <array>

namespace vr {

namespace {

struct CaseTables {
    std::array<unsigned char, 256> upper{};
    std::array<unsigned char, 256> lower{};
};

// Upper/lower pairs of the letters outside the contiguous Latin and А-я ranges.
constexpr unsigned char kPairs[][2] = {
    {0xA8, 0xB8},  // Ё ё
    {0xAA, 0xBA},  // Є є
    {0xB2, 0xB3},  // І і
    {0xAF, 0xBF},  // Ї ї
    {0xA5, 0xB4},  // Ґ ґ
    {0xA1, 0xA2},  // Ў ў
    {0xA3, 0xBC},  // Ј ј
    {0xBD, 0xBE},  // Ѕ ѕ
    {0x80, 0x90},  // Ђ ђ
    {0x81, 0x83},  // Ѓ ѓ
    {0x8A, 0x9A},  // Љ љ
    {0x8C, 0x9C},  // Њ њ
    {0x8D, 0x9D},  // Ќ ќ
    {0x8E, 0x9E},  // Ћ ћ
    {0x8F, 0x9F},  // Џ џ
};

constexpr CaseTables MakeTables() {
    CaseTables t;
    for (int c = 0; c < 256; ++c) {
        t.upper[c] = static_cast<unsigned char>(c);
        t.lower[c] = static_cast<unsigned char>(c);
    }
    auto pair = [&t](int up, int low) {
        t.upper[low] = static_cast<unsigned char>(up);
        t.lower[up] = static_cast<unsigned char>(low);
    };
    for (int k = 0; k < 26; ++k)
        pair('A' + k, 'a' + k);
    for (int k = 0; k < 32; ++k)
        pair(0xC0 + k, 0xE0 + k);
    for (const auto& p : kPairs)
        pair(p[0], p[1]);
    return t;
}

constexpr CaseTables kCase = MakeTables();

}  // namespace

unsigned char ToUpper1251(unsigned char c) {
    return kCase.upper[c];
}

unsigned char ToLower1251(unsigned char c) {
    return kCase.lower[c];
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && StartsWithIgnoreCase(a, b);
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    if (prefix.size() > text.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (kCase.upper[static_cast<unsigned char>(text[i])] !=
            kCase.upper[static_cast<unsigned char>(prefix[i])])
            return false;
    }
    return true;
}

}  // namespace vr
