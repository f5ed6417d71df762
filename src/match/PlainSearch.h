#pragma once
// The straightforward lookup: every key searched through the whole text with memmem. Its cost
// is the product of the sizes, so the program uses the index (KeyIndex.h); this one stays as
// the yardstick the index is checked against.

#include <cstddef>
#include <string_view>
#include <vector>

namespace vr {

// For every key, the offset of its first occurrence in `text`, or std::string_view::npos.
// An empty key is never found.
std::vector<std::size_t> PlainFirstOccurrences(std::string_view text,
                                               const std::vector<std::string_view>& keys);

}  // namespace vr
