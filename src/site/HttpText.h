#pragma once
// Small ASCII text helpers of the HTTP code: header names, tokens and cookie attributes are
// ASCII and compare without case; bytes above 127 are left as they are.

#include <string>
#include <string_view>

namespace vr {

// `text` without the leading and trailing characters that are in `blanks`.
std::string_view Trim(std::string_view text, std::string_view blanks);

// `text` with A-Z made a-z.
std::string LowerAscii(std::string_view text);

// Equal but for the case of A-Z.
bool EqualsNoCase(std::string_view a, std::string_view b);

}  // namespace vr
