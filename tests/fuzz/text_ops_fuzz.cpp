// The shared text operations against straightforward references on the fuzzer's texts and
// positions (search from a position, copy of a range, replace all, left justification).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "support/ReferenceReadings.h"
#include "text/TextOps.h"

namespace {

// Positions count from 1 and 0 means "not found", so "bc" in "abcabc" from 3 gives 5. Starts 0 and
// 1 both mean the first character, and an empty pattern is never found.
std::size_t ReferenceFind(std::string_view text, std::string_view pattern, std::size_t from1) {
    if (pattern.empty())
        return 0;
    const std::size_t at = text.find(pattern, from1 == 0 ? 0 : from1 - 1);
    return at == std::string_view::npos ? 0 : at + 1;
}

// A start below 1 moves to 1 without shortening the count: start -5 and count 2 on "abc" give
// "ab". A start of INT64_MAX fails the loop test at once, so p never overflows.
std::string ReferenceCopy(std::string_view text, std::int64_t pos1, std::int64_t count) {
    std::string out;
    for (std::int64_t p = pos1 < 1 ? 1 : pos1; count > 0 && p <= std::int64_t(text.size());
         ++p, --count)
        out += text[static_cast<std::size_t>(p - 1)];
    return out;
}

// Positions and counts near the edges of the text, and the far extremes.
std::int64_t Position(std::uint8_t selector, std::uint8_t small, std::size_t size) {
    switch (selector % 8) {
        case 0:
            return INT64_MIN;
        case 1:
            return INT64_MAX;
        case 2:
            return -static_cast<std::int64_t>(small);
        case 3:
            // Runs from two below the size to one above it: 8 to 11 for a text of 10 bytes.
            return static_cast<std::int64_t>(size) + small % 4 - 2;
        default:
            return small;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vr::fuzz::Bytes in(data, size);
    const std::uint8_t posSelector = in.Byte();
    const std::uint8_t posSmall = in.Byte();
    const std::uint8_t countSelector = in.Byte();
    const std::uint8_t countSmall = in.Byte();
    const std::uint8_t width = in.Byte();
    const std::string_view pattern = in.Take(in.Byte() % 16);
    const std::string_view replacement = in.Take(in.Byte() % 16);
    const std::string_view text = in.Rest();

    const std::int64_t pos1 = Position(posSelector, posSmall, text.size());
    const std::int64_t count = Position(countSelector, countSmall, text.size());
    // Adding 1 before negating keeps INT64_MIN in range, where plain negation would overflow: it
    // becomes INT64_MAX, and -1 becomes 0.
    const std::size_t from1 = pos1 < 0 ? static_cast<std::size_t>(-(pos1 + 1)) : pos1;

    VR_FUZZ_CHECK(vr::FindFrom(text, pattern, from1) == ReferenceFind(text, pattern, from1));
    VR_FUZZ_CHECK(vr::CopyRange(text, pos1, count) ==
                  ReferenceCopy(text, pos1, std::min<std::int64_t>(count, text.size() + 1)));
    VR_FUZZ_CHECK(vr::ReplaceAll(text, pattern, replacement) ==
                  vr::test::ReferenceReplace(text, pattern, replacement));

    const std::string padded = vr::PadRight(text, width);
    VR_FUZZ_CHECK(padded.size() == std::max<std::size_t>(text.size(), width));
    VR_FUZZ_CHECK(padded.compare(0, text.size(), text) == 0);
    // Holds without padding too: a search that starts at the end of the string finds nothing and
    // returns npos.
    VR_FUZZ_CHECK(padded.find_first_not_of(' ', text.size()) == std::string::npos);

    // The mix reaches both signs and the longest numbers: INT64_MIN with 0 stays INT64_MIN, 20
    // characters with its sign, still below the largest width of 23.
    const std::int64_t number = pos1 ^ count;
    const std::string digits = std::to_string(number);
    const std::string paddedNumber = vr::PadRightNumber(number, width % 24);
    VR_FUZZ_CHECK(paddedNumber.size() == std::max<std::size_t>(digits.size(), width % 24));
    VR_FUZZ_CHECK(paddedNumber.compare(0, digits.size(), digits) == 0);
    VR_FUZZ_CHECK(paddedNumber.find_first_not_of(' ', digits.size()) == std::string::npos);
    return 0;
}
