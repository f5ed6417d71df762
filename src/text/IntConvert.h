#pragma once
// Text to a signed 32-bit integer by the classic rules: leading blanks skipped, an optional
// sign, then decimal digits or a hexadecimal number introduced by "$", "x", "X", "0x" or "0X"
// (taken as 32 bits). Nothing may follow, not even a blank.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace vr {

class ConvertError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Nothing when the text is not a valid integer.
std::optional<std::int32_t> TryStrToInt(std::string_view text);

// Throws ConvertError "'%s' is not a valid integer value" (the text shown as UTF-8).
std::int32_t StrToInt(std::string_view text);

}  // namespace vr
