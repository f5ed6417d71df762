#pragma once
// The hashing the key lookups share: a seeded hash of a window of 4, 8 or 16 bytes of a key or
// a text, and seeds no one outside the process can know.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace vr {

__extension__ typedef unsigned __int128 Wide;

// The two halves of the full product, folded: every bit of both factors reaches the result.
inline std::uint64_t Mum(std::uint64_t x, std::uint64_t y) {
    const Wide r = static_cast<Wide>(x) * y;
    return static_cast<std::uint64_t>(r) ^ static_cast<std::uint64_t>(r >> 64);
}

inline std::uint64_t SplitMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

struct Seeds {
    std::uint64_t s0;
    std::uint64_t s1;
    std::uint64_t s2;
};

inline Seeds SeedsOf(std::uint64_t seed) {
    return {SplitMix(seed), SplitMix(seed ^ 0x5851F42D4C957F2Dull), SplitMix(seed + 7) | 1};
}

struct Window {
    std::uint64_t a;
    std::uint64_t b;
};

template <std::size_t W>
inline Window LoadWindow(const char* p) {
    Window w{0, 0};
    if constexpr (W == 16) {
        std::memcpy(&w.a, p, 8);
        std::memcpy(&w.b, p + 8, 8);
    } else if constexpr (W == 8) {
        std::memcpy(&w.a, p, 8);
    } else {
        static_assert(W == 4);
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        w.a = v;
    }
    return w;
}

inline std::uint64_t HashWindow(Window w, const Seeds& s) {
    return Mum(w.a ^ s.s0, w.b ^ s.s1);
}

// A different seed for every call of the process, unknown outside it.
std::uint64_t FreshSeed();

}  // namespace vr
