/*
 * Searches, cuts, replaces and pads text by bytes, so positions and widths count characters only
 * where each character is one byte. FindFrom and ReplaceAll share FindAt, which uses offsets from
 * 0; FindFrom and CopyRange convert the positions that callers count from 1.
 */
#include "text/TextOps.h"

#include <string.h>  // memmem: linear worst case, unlike a naive search
#include <cstring>

namespace vr {

namespace {

// Offset of the first occurrence of a non-empty `pattern` at or after `start`, or npos.
std::size_t FindAt(std::string_view text, std::string_view pattern, std::size_t start) {
    // The first test keeps the subtraction in the second from wrapping around.
    if (start > text.size() || pattern.size() > text.size() - start)
        return std::string_view::npos;
    const void* hit =
        memmem(text.data() + start, text.size() - start, pattern.data(), pattern.size());
    if (hit == nullptr)
        return std::string_view::npos;
    return static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
}

}  // namespace

std::size_t FindFrom(std::string_view text, std::string_view pattern, std::size_t from1) {
    if (pattern.empty())
        return 0;
    const std::size_t start = from1 == 0 ? 0 : from1 - 1;
    const std::size_t at = FindAt(text, pattern, start);
    return at == std::string_view::npos ? 0 : at + 1;
}

std::string CopyRange(std::string_view text, std::int64_t pos1, std::int64_t count) {
    if (count < 1)
        return {};
    // Values below 1 are caught before the subtraction, so the lowest pos1 cannot overflow. With
    // "abcde", pos1 3 and count 10, start is 2, left is 3 and the result is "cde".
    const std::uint64_t start = pos1 < 1 ? 0 : static_cast<std::uint64_t>(pos1) - 1;
    if (start >= text.size())
        return {};
    const std::uint64_t left = text.size() - start;
    const std::uint64_t n =
        static_cast<std::uint64_t>(count) < left ? static_cast<std::uint64_t>(count) : left;
    return std::string(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(n)));
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty())
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    for (;;) {
        const std::size_t at = FindAt(text, from, pos);
        if (at == std::string_view::npos)
            break;
        out.append(text.substr(pos, at - pos));
        out.append(to);
        // The search resumes behind the match in the source, not in `out`: replacing "aa" by "b"
        // in "aaa" matches at 0, goes on at 2 and gives "ba".
        pos = at + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

std::string PadRight(std::string_view text, std::size_t width) {
    std::string out(text);
    if (out.size() < width)
        out.append(width - out.size(), ' ');
    return out;
}

std::string PadRightNumber(std::int64_t value, std::size_t width) {
    return PadRight(std::to_string(value), width);
}

}  // namespace vr
