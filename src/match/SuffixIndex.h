#pragma once
// A suffix array of one text (libdivsufsort, linear in practice also on repetitive text) with
// a range-minimum table over it: the first occurrence of a key is the least start among the
// suffixes that begin with the key, which is not the first of them in sorted order.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace vr {

class SuffixIndex {
  public:
    // The largest text the 32-bit suffix array can hold.
    static constexpr std::size_t kMaxTextSize = INT32_MAX - 1;

    // `text` must outlive the index and hold at most kMaxTextSize bytes.
    explicit SuffixIndex(std::string_view text);

    // Offset of the first occurrence of `key`, or npos; an empty key is never found.
    std::size_t FirstOccurrence(std::string_view key) const;

  private:
    // Half-open range of suffix-array entries whose suffixes begin with `key`.
    std::pair<std::size_t, std::size_t> Range(std::string_view key) const;
    // Least suffix start in entries [lo, hi), hi > lo.
    std::size_t LeastStart(std::size_t lo, std::size_t hi) const;
    int Compare(std::int32_t start, std::string_view key) const;

    std::string_view text_;
    std::vector<std::int32_t> sa_;
    // blockMin_[level][b]: least start in 2^level blocks from block b.
    std::vector<std::vector<std::int32_t>> blockMin_;
};

}  // namespace vr
