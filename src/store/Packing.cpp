/*
 * Compresses blobs with zstd and turns lists of lines into one blob and back. Packer streams its
 * input into a growing buffer; Pack hands it everything at once, PackLines in pieces, and both
 * must state the exact total beforehand. Unpack relies on that total in the frame header to size
 * its result. PackLines and JoinLines write the same length-prefixed form, which LineViews parses
 * and SplitLines copies into separate strings.
 */
#include "store/Packing.h"

#include <zstd.h>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

namespace vr {

namespace {

// zstd returns sizes and errors in the same size_t, so a result means nothing until it has been
// tested.
void Check(std::size_t code) {
    if (ZSTD_isError(code)) {
        throw std::runtime_error(std::string("zstd: ") + ZSTD_getErrorName(code));
    }
}

// A zstd frame made piece by piece; its header holds the whole size, which Unpack needs.
class Packer {
  public:
    explicit Packer(std::size_t totalSize) : context_(ZSTD_createCCtx()) {
        if (context_ == nullptr) {
            throw std::bad_alloc();
        }
        Check(ZSTD_CCtx_setParameter(context_, ZSTD_c_compressionLevel, 1));
        // The size given here must equal the sum of all Add calls: zstd fails at the end of the
        // frame if the input was longer or shorter.
        Check(ZSTD_CCtx_setPledgedSrcSize(context_, totalSize));
    }
    ~Packer() { ZSTD_freeCCtx(context_); }
    Packer(const Packer&) = delete;
    Packer& operator=(const Packer&) = delete;

    void Add(std::string_view bytes) { Run(bytes, ZSTD_e_continue); }
    // Call once, last: it closes the frame, cuts off the unused room and gives the buffer away.
    std::string Finish() {
        Run({}, ZSTD_e_end);
        packed_.resize(used_);
        packed_.shrink_to_fit();
        return std::move(packed_);
    }

  private:
    void Run(std::string_view bytes, ZSTD_EndDirective mode) {
        ZSTD_inBuffer in{bytes.data(), bytes.size(), 0};
        while (true) {
            // Each round starts with at least one recommended output block free; doubling keeps
            // the copying low as the result grows.
            if (packed_.size() - used_ < ZSTD_CStreamOutSize()) {
                packed_.resize(std::max(packed_.size() * 2, used_ + ZSTD_CStreamOutSize()));
            }
            ZSTD_outBuffer out{packed_.data(), packed_.size(), used_};
            const std::size_t left = ZSTD_compressStream2(context_, &out, &in, mode);
            Check(left);
            // out.pos started at used_, so it is already the new total and is not added.
            used_ = out.pos;
            // When ending, the return value is the number of bytes still to be flushed, so 0 means
            // finished. Otherwise it is only a hint, and the input being used up decides.
            if (mode == ZSTD_e_end ? left == 0 : in.pos == in.size) {
                return;
            }
        }
    }

    ZSTD_CCtx* context_;
    std::string packed_;
    std::size_t used_ = 0;
};

// Seven bits a byte, lowest first, the high bit meaning that more follow: 300 becomes 0xAC 0x02.
void AppendLength(std::string& to, std::uint64_t n) {
    while (n >= 0x80) {
        to += static_cast<char>((n & 0x7F) | 0x80);
        n >>= 7;
    }
    to += static_cast<char>(n);
}

// Must agree with AppendLength, or the total PackLines pledges is wrong: 127 takes one byte, 300
// two.
std::size_t LengthSize(std::uint64_t n) {
    std::size_t size = 1;
    for (; n >= 0x80; n >>= 7) {
        ++size;
    }
    return size;
}

}  // namespace

std::string Pack(std::string_view bytes) {
    Packer packer(bytes.size());
    packer.Add(bytes);
    return packer.Finish();
}

std::string PackLines(const std::vector<std::string_view>& lines) {
    std::size_t total = 0;
    for (const std::string_view line : lines) {
        total += LengthSize(line.size()) + line.size();
    }
    Packer packer(total);
    constexpr std::size_t kPiece = 256 * 1024;
    std::string piece;
    // A 64-bit length takes at most ten bytes, so one appended to a full piece still fits without
    // reallocation.
    piece.reserve(kPiece + 16);
    for (const std::string_view line : lines) {
        AppendLength(piece, line.size());
        // The piece already ends with this line's length, so it has to go out before the line
        // itself.
        if (piece.size() + line.size() > kPiece) {
            packer.Add(piece);
            piece.clear();
            packer.Add(line);  // a long line goes straight in
        } else {
            piece += line;
        }
    }
    packer.Add(piece);
    return packer.Finish();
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
        // Five bytes hold any length below 2^35; this is only a reservation, and the string would
        // still grow if it fell short.
        total += line.size() + 5;
    }
    std::string joined;
    joined.reserve(total);
    for (const std::string_view line : lines) {
        AppendLength(joined, line.size());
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
            // Shifts 0 to 56 allow nine length bytes, 63 bits; a tenth, or a blob ending inside a
            // length, is refused.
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
        // Compared with what is left rather than adding n to `at`, which could wrap around.
        if (n > joined.size() - at) {
            throw std::runtime_error("the stored lines are damaged");
        }
        // A length of 0 gives an empty line, while an empty blob gives no lines at all.
        lines.emplace_back(joined.substr(at, n));
        at += n;
    }
    return lines;
}

}  // namespace vr
