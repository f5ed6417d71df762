// The indexed key lookup against the plain search, in every tuning: the same answer for
// every key (found or not, and where the first occurrence begins). The seeds named
// seed-cliff-* hold the inputs that once made the lookup slow, at a small size.
//
// Input: a tuning byte, a separator byte, the searched text up to the separator, then keys
// parted by the separator. A key that starts with byte 1 borrows from the text: two bytes of
// offset and one of length pick a slice, and the rest of the key follows it, so long keys
// that occur mid-text, at its end, or almost occur are easy to reach.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "match/KeyIndex.h"
#include "match/PlainSearch.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vr::fuzz::Bytes in(data, size);
    const std::uint8_t tuningByte = in.Byte();
    const char separator = static_cast<char>(in.Byte());
    const std::string_view text = in.Until(separator);

    std::vector<std::string> owned;
    while (!in.Empty()) {
        std::string_view key = in.Until(separator);
        if (key.size() >= 4 && key[0] == '\x01') {
            const std::size_t offset =
                (static_cast<std::uint8_t>(key[1]) | static_cast<std::uint8_t>(key[2]) << 8) %
                (text.size() + 1);
            const std::size_t length = static_cast<std::uint8_t>(key[3]) % 48;
            owned.push_back(std::string(text.substr(offset, length)) + std::string(key.substr(4)));
        } else {
            owned.emplace_back(key);
        }
    }
    const std::vector<std::string_view> keys(owned.begin(), owned.end());

    vr::LookupTuning tuning;
    tuning.scan = (tuningByte & 1) == 0;
    switch ((tuningByte >> 1) & 3) {
        case 0:
            break;  // budget scaled to the input
        case 1:
            tuning.scanBudget = 0;
            break;
        case 2:
            tuning.scanBudget = 40;
            break;
        default:
            tuning.scanBudget = tuningByte >> 3;
            break;
    }
    tuning.maxPlainKeys = (tuningByte & 0x80) ? 16 : 0;
    // Keys a scan gives up on go to the automaton, or without it to the suffix array.
    if (tuningByte & 0x40)
        tuning.maxAutomatonCells = 0;
    // A fixed seed, so that an input replays the same way.
    tuning.seed = 1 + tuningByte;

    const std::vector<std::size_t> plain = vr::PlainFirstOccurrences(text, keys);
    const std::vector<std::size_t> indexed = vr::IndexedFirstOccurrences(text, keys, tuning);
    VR_FUZZ_CHECK(plain.size() == keys.size());
    VR_FUZZ_CHECK(indexed.size() == keys.size());
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (plain[k] != indexed[k]) {
            std::fprintf(stderr, "key %zu (%zu bytes): plain %zu, indexed %zu\n", k, keys[k].size(),
                         plain[k], indexed[k]);
            __builtin_trap();
        }
        // The plain search itself: an empty key is never found; a hit is the key.
        if (plain[k] != std::string_view::npos) {
            VR_FUZZ_CHECK(!keys[k].empty());
            VR_FUZZ_CHECK(text.substr(plain[k], keys[k].size()) == keys[k]);
            VR_FUZZ_CHECK(text.find(keys[k]) == plain[k]);
        } else {
            VR_FUZZ_CHECK(keys[k].empty() || text.find(keys[k]) == std::string_view::npos);
        }
    }
    return 0;
}
