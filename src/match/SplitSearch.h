#pragma once
// The lookup of many keys in one long text spread over the cores: the text is cut into parts,
// each part searched on a thread of its own with the same lookup, and every key takes the least
// of the parts' answers.

#include <cstddef>
#include <cstdint>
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

// The answers of `find` on the whole text, found by giving each of `threads` threads (0: one a
// core) a run of the keys and the whole text. Each thread's lookup holds only its own keys, so
// the threads together hold one key table, not one each as when the text is cut. Runs of more
// than `maxKeysAtOnce` keys are cut further and taken a round of `threads` at a time, which
// bounds the tables held at once for the cost of more scans of the text (cheap when the text is
// short beside the keys). Fewer keys than `minKeys` on one thread are looked up whole. `find`
// must be safe to call from several threads at once. Throws what `find` throws.
inline constexpr std::size_t kMinSplitKeys = 1 << 16;
std::vector<std::size_t> KeySplitFirstOccurrences(std::string_view text,
                                                  const std::vector<std::string_view>& keys,
                                                  const FirstOccurrences& find,
                                                  std::size_t threads = 0,
                                                  std::size_t minKeys = kMinSplitKeys,
                                                  std::size_t maxKeysAtOnce = SIZE_MAX);

}  // namespace vr
