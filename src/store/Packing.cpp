#include "store/Packing.h"

#include <zstd.h>

#include <stdexcept>

namespace vr {

std::string Pack(std::string_view bytes) {
    std::string packed(ZSTD_compressBound(bytes.size()), '\0');
    const std::size_t size =
        ZSTD_compress(packed.data(), packed.size(), bytes.data(), bytes.size(), 1);
    if (ZSTD_isError(size)) {
        throw std::runtime_error(std::string("zstd: ") + ZSTD_getErrorName(size));
    }
    packed.resize(size);
    packed.shrink_to_fit();
    return packed;
}

std::string Unpack(Packing packing, std::string_view packed) {
    if (packing == Packing::Raw) {
        return std::string(packed);
    }
    const unsigned long long size = ZSTD_getFrameContentSize(packed.data(), packed.size());
    if (packing != Packing::Zstd || size == ZSTD_CONTENTSIZE_ERROR ||
        size == ZSTD_CONTENTSIZE_UNKNOWN) {
        throw std::runtime_error("a stored page is damaged");
    }
    std::string bytes(size, '\0');
    const std::size_t got =
        ZSTD_decompress(bytes.data(), bytes.size(), packed.data(), packed.size());
    if (ZSTD_isError(got) || got != size) {
        throw std::runtime_error("a stored page is damaged");
    }
    return bytes;
}

std::string JoinLines(const std::vector<std::string_view>& lines) {
    std::size_t total = 0;
    for (const std::string_view line : lines) {
        total += line.size() + 5;
    }
    std::string joined;
    joined.reserve(total);
    for (const std::string_view line : lines) {
        std::uint64_t n = line.size();
        while (n >= 0x80) {
            joined += static_cast<char>((n & 0x7F) | 0x80);
            n >>= 7;
        }
        joined += static_cast<char>(n);
        joined += line;
    }
    return joined;
}

std::vector<std::string> SplitLines(std::string_view joined) {
    const std::vector<std::string_view> views = LineViews(joined);
    return {views.begin(), views.end()};
}

std::vector<std::string_view> LineViews(std::string_view joined) {
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (at < joined.size()) {
        std::uint64_t n = 0;
        int shift = 0;
        while (true) {
            if (at >= joined.size() || shift > 56) {
                throw std::runtime_error("the stored lines are damaged");
            }
            const auto b = static_cast<unsigned char>(joined[at++]);
            n |= std::uint64_t{b & 0x7Fu} << shift;
            if ((b & 0x80) == 0) {
                break;
            }
            shift += 7;
        }
        if (n > joined.size() - at) {
            throw std::runtime_error("the stored lines are damaged");
        }
        lines.emplace_back(joined.substr(at, n));
        at += n;
    }
    return lines;
}

}  // namespace vr
