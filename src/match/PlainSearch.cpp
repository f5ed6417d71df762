/*
 * Finds each key's first occurrence with a separate memmem call over the whole text, leaving npos
 * for keys that are not found.
 */
#include "match/PlainSearch.h"

#include <string.h>  // memmem

namespace vr {

std::vector<std::size_t> PlainFirstOccurrences(std::string_view text,
                                               const std::vector<std::string_view>& keys) {
    std::vector<std::size_t> found(keys.size(), std::string_view::npos);
    for (std::size_t k = 0; k < keys.size(); ++k) {
        const std::string_view key = keys[k];
        // memmem would report an empty key at offset 0, so it is skipped and keeps npos.
        if (key.empty() || key.size() > text.size())
            continue;
        const void* hit = memmem(text.data(), text.size(), key.data(), key.size());
        if (hit != nullptr)
            found[k] = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
    }
    return found;
}

}  // namespace vr
