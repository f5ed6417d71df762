#pragma once
// The small text operations that the parsers and the matching share. Positions that a
// caller counts from 1 are named so (`pos1`); 0 means "not found" there.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vr {

// Position (from 1) of the first exact occurrence of `pattern` that begins at or after
// `from1`; a `from1` of 0 counts as 1; 0 when there is none or the pattern is empty.
std::size_t FindFrom(std::string_view text, std::string_view pattern, std::size_t from1);

// The characters from position `pos1` (from 1; below 1 counts as 1) on, `count` of them but
// never past the end; a count below 1 gives empty text.
std::string CopyRange(std::string_view text, std::int64_t pos1, std::int64_t count);

// Every occurrence replaced, left to right, non-overlapping; inserted text is never looked
// at again. An empty `from` changes nothing.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// The text followed by spaces up to `width` characters; never cut ("%-5s").
std::string PadRight(std::string_view text, std::size_t width);

// A decimal number left-justified in `width` characters; never cut ("%-5d").
std::string PadRightNumber(std::int64_t value, std::size_t width);

}  // namespace vr
