#pragma once
// What the fuzz targets share: a check that ends the process loudly (libFuzzer keeps the
// input as a crash), and a small reader that cuts the fuzzer's bytes into parts.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#define VR_FUZZ_CHECK(cond)                                                               \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            std::abort();                                                                 \
        }                                                                                 \
    } while (0)

namespace vr::fuzz {

// Takes the fuzzer's bytes from the front: single bytes, little numbers and pieces.
class Bytes {
  public:
    Bytes(const std::uint8_t* data, std::size_t size)
        : rest_(reinterpret_cast<const char*>(data), size) {}

    bool Empty() const { return rest_.empty(); }
    std::size_t Size() const { return rest_.size(); }

    // The next byte, 0 when none is left.
    std::uint8_t Byte() {
        if (rest_.empty())
            return 0;
        const auto b = static_cast<std::uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return b;
    }

    std::uint16_t Word() {
        const std::uint16_t lo = Byte();
        return static_cast<std::uint16_t>(lo | (Byte() << 8));
    }

    // Up to `n` bytes.
    std::string_view Take(std::size_t n) {
        const std::string_view out = rest_.substr(0, n);
        rest_.remove_prefix(out.size());
        return out;
    }

    // The bytes up to the next `separator` (which is dropped), or everything left.
    std::string_view Until(char separator) {
        const std::size_t at = rest_.find(separator);
        const std::string_view out = rest_.substr(0, at);
        rest_.remove_prefix(at == std::string_view::npos ? rest_.size() : at + 1);
        return out;
    }

    std::string_view Rest() {
        const std::string_view out = rest_;
        rest_ = {};
        return out;
    }

  private:
    std::string_view rest_;
};

}  // namespace vr::fuzz
