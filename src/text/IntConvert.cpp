/*
 * Parses a signed 32-bit integer in one pass from left to right, with a single index moving over
 * blanks, sign, hexadecimal prefix and digits. TryStrToInt reports bad text as an empty result,
 * and StrToInt turns that into an exception.
 */
#include "text/IntConvert.h"

#include <string>

#include "text/Cp1251.h"

namespace vr {

namespace {

int HexValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::int32_t> TryStrToInt(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    bool hex = false;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        i += 1;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }
    // Stops "", "-", "$" and "0x" here; a lone "0" passes, since its prefix test needs a second
    // character.
    if (i == text.size())
        return std::nullopt;  // no digits at all

    if (hex) {
        // Up to 32 bits, leading zeros free; the bits are the value, the sign wraps around.
        std::uint64_t value = 0;
        for (; i < text.size(); ++i) {
            const int d = HexValue(text[i]);
            if (d < 0)
                return std::nullopt;
            value = value * 16 + static_cast<unsigned>(d);
            // Checked after each digit, so the 64-bit value cannot overflow however long the text
            // is.
            if (value > 0xFFFFFFFFu)
                return std::nullopt;
        }
        const auto bits = static_cast<std::uint32_t>(value);
        // "$FFFFFFFF" and "-$1" both give -1.
        return static_cast<std::int32_t>(negative ? 0u - bits : bits);
    }

    // The negative side reaches one further, so "-2147483648" is accepted and "2147483648" is not.
    const std::uint64_t limit = negative ? 2147483648u : 2147483647u;
    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
        if (value > limit)
            return std::nullopt;
    }
    // Negated as unsigned, because 2147483648 has no positive 32-bit signed form to negate.
    return static_cast<std::int32_t>(negative ? 0u - static_cast<std::uint32_t>(value)
                                              : static_cast<std::uint32_t>(value));
}

std::int32_t StrToInt(std::string_view text) {
    if (const auto value = TryStrToInt(text))
        return *value;
    throw ConvertError("'" + Cp1251ToUtf8(text) + "' is not a valid integer value");
}

}  // namespace vr
