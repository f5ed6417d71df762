// Text to integer: the throwing and the optional form agree on every input, a failure's
// message is valid UTF-8, and a decimal text that parses prints back as its own digits.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "text/Cp1251.h"
#include "text/IntConvert.h"

namespace {

// The value of a decimal text (blanks, an optional sign, digits and nothing else) worked
// out independently, or nothing when it does not fit 32 bits; `decimal` says whether the
// text has that shape at all.
std::optional<std::int64_t> DecimalValue(std::string_view text, bool& decimal) {
    std::size_t i = text.find_first_not_of(' ');
    decimal = false;
    if (i == std::string_view::npos)
        return std::nullopt;
    bool negative = false;
    if (text[i] == '+' || text[i] == '-')
        negative = text[i++] == '-';
    const std::string_view digits = text.substr(i);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X'))
        return std::nullopt;
    decimal = true;
    const std::string_view significant =
        digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
    if (significant.size() > 10)
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : significant)
        value = value * 10 + (c - '0');
    if (negative)
        value = -value;
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const std::optional<std::int32_t> tried = vr::TryStrToInt(text);
    std::optional<std::int32_t> thrown;
    std::string message;
    try {
        thrown = vr::StrToInt(text);
    } catch (const vr::ConvertError& e) {
        message = e.what();
    }
    VR_FUZZ_CHECK(tried == thrown);
    if (!tried) {
        VR_FUZZ_CHECK(vr::IsValidUtf8(message));
        // what() is a C string: a NUL in the text ends the message there.
        // Appended, not "'" + string: GCC 12 at -O3 misreports that as an overlap.
        std::string full = "'";
        full += vr::Cp1251ToUtf8(text);
        full += "' is not a valid integer value";
        VR_FUZZ_CHECK(message == full.substr(0, full.find('\0')));
    }

    bool decimal = false;
    const std::optional<std::int64_t> expected = DecimalValue(text, decimal);
    if (decimal) {
        VR_FUZZ_CHECK(tried.has_value() == expected.has_value());
        if (tried) {
            VR_FUZZ_CHECK(*tried == *expected);
            // Printed back: the digits without leading zeros, "-" only for a value below 0.
            const std::string printed = std::to_string(*tried);
            std::string_view digits = text.substr(text.find_first_not_of(" +-"));
            digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size() - 1));
            const bool negative = text[text.find_first_not_of(' ')] == '-' && *tried != 0;
            std::string expectedText = negative ? "-" : "";
            expectedText += digits;
            VR_FUZZ_CHECK(printed == expectedText);
            VR_FUZZ_CHECK(vr::TryStrToInt(printed) == tried);
        }
    }
    return 0;
}
