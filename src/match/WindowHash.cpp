/*
 * Hands out odd hash seeds by stirring a shared counter, which starts once from the clock, mixed
 * with the random device if that works.
 */
#include "match/WindowHash.h"

#include <atomic>
#include <chrono>
#include <random>

namespace vr {

std::uint64_t FreshSeed() {
    static std::atomic<std::uint64_t> next{[] {
        std::uint64_t base =
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        try {
            std::random_device device;
            base ^= static_cast<std::uint64_t>(device()) << 32 | device();
        } catch (...) {
            // The clock alone still differs from run to run.
        }
        return base;
    }()};
    // The atomic step gives concurrent callers different counter values.
    return SplitMix(next.fetch_add(0x9E3779B97F4A7C15ull, std::memory_order_relaxed)) | 1;
}

}  // namespace vr
