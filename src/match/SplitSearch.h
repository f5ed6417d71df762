#pragma once
// The lookup of many keys in one long text spread over the cores: the text is cut into parts,
// each part searched on a thread of its own with the same lookup, and every key takes the least
// of the parts' answers.

#include <cstddef>
#include <string_view>
#include <vector>

#include "match/MatchPasses.h"

namespace vr {

// Texts shorter than this are searched whole: a thread costs more than it saves there.
inline constexpr std::size_t kMinSplitBytes = std::size_t{4} << 20;

// The answers of `find` on the whole text (first occurrences, npos for none), found by running
// it on `parts` parts at once (0: one a core). Each part runs on into the next by the longest
// key's length less one byte, so an occurrence lies whole in the part where it begins. A text
// shorter than `minBytes`, one part, or a key longer than a part leaves the text whole. `find`
// must be safe to call from several threads at once. Throws what `find` throws.
std::vector<std::size_t> SplitFirstOccurrences(std::string_view text,
                                               const std::vector<std::string_view>& keys,
                                               const FirstOccurrences& find, std::size_t parts = 0,
                                               std::size_t minBytes = kMinSplitBytes);

}  // namespace vr
