/*
 * Sorts the suffixes of a text once, then answers a key by two binary searches and a range
 * minimum. The constructor fills the suffix array and the table of block minima; lookups only read
 * them. A lookup narrows the sorted suffixes to the run that begins with the key, then takes the
 * least start in it, since sorted order says nothing about position.
 */
#include "match/SuffixIndex.h"

#include <divsufsort.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

namespace vr {

namespace {

// Ranges up to this many entries are scanned directly; longer ones use the block table.
constexpr std::size_t kBlock = 256;

}  // namespace

SuffixIndex::SuffixIndex(std::string_view text) : text_(text) {
    if (text.size() > kMaxTextSize)
        throw std::length_error("text too large for the suffix index");
    const std::size_t n = text.size();
    // With an empty text both tables stay empty; FirstOccurrence turns keys away before reaching
    // them.
    if (n == 0)
        return;
    sa_.resize(n);
    if (divsufsort(reinterpret_cast<const sauchar_t*>(text.data()), sa_.data(),
                   static_cast<saidx_t>(n)) != 0)
        throw std::runtime_error("suffix sorting failed");

    const std::size_t blocks = (n + kBlock - 1) / kBlock;
    std::vector<std::int32_t> level0(blocks);
    for (std::size_t b = 0; b < blocks; ++b) {
        const auto first = sa_.begin() + static_cast<std::ptrdiff_t>(b * kBlock);
        const auto last = sa_.begin() + static_cast<std::ptrdiff_t>(std::min(n, (b + 1) * kBlock));
        level0[b] = *std::min_element(first, last);
    }
    blockMin_.push_back(std::move(level0));
    // Each level joins two halves from the level below: 5 blocks give levels of 5, 4 and 2
    // entries.
    for (std::size_t width = 2; width <= blocks; width *= 2) {
        const std::vector<std::int32_t>& prev = blockMin_.back();
        std::vector<std::int32_t> next(blocks - width + 1);
        for (std::size_t b = 0; b < next.size(); ++b)
            next[b] = std::min(prev[b], prev[b + width / 2]);
        // `prev` points into blockMin_ and may dangle after this push, so it is fetched anew each
        // round.
        blockMin_.push_back(std::move(next));
    }
}

int SuffixIndex::Compare(std::int32_t start, std::string_view key) const {
    const std::size_t left = text_.size() - static_cast<std::size_t>(start);
    const std::size_t m = std::min(left, key.size());
    // memcmp compares as unsigned char, the order divsufsort sorted in.
    const int c = std::memcmp(text_.data() + start, key.data(), m);
    if (c != 0)
        return c;
    // A suffix that ends inside the key sorts below it; one that runs on past the key counts as
    // equal, which makes the matches one unbroken run.
    return left < key.size() ? -1 : 0;
}

std::pair<std::size_t, std::size_t> SuffixIndex::Range(std::string_view key) const {
    std::size_t lo = 0;
    std::size_t hi = sa_.size();
    while (lo < hi) {  // first suffix not below the key
        const std::size_t mid = lo + (hi - lo) / 2;
        if (Compare(sa_[mid], key) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    const std::size_t first = lo;
    // `lo` stays: from there on the matches come first, then only greater suffixes.
    hi = sa_.size();
    while (lo < hi) {  // first suffix that does not begin with the key
        const std::size_t mid = lo + (hi - lo) / 2;
        if (Compare(sa_[mid], key) == 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return {first, lo};
}

std::size_t SuffixIndex::LeastStart(std::size_t lo, std::size_t hi) const {
    const auto at = [this](std::size_t i) { return sa_.begin() + static_cast<std::ptrdiff_t>(i); };
    // Past this length at least one whole block lies inside, so `count` below is never 0: entries
    // [1, 514) still hold block 1.
    if (hi - lo <= 2 * kBlock)
        return static_cast<std::size_t>(*std::min_element(at(lo), at(hi)));
    const std::size_t firstBlock = (lo + kBlock - 1) / kBlock;
    const std::size_t lastBlock = hi / kBlock;  // blocks [firstBlock, lastBlock) lie inside
    std::int32_t best = INT32_MAX;
    if (lo < firstBlock * kBlock)
        best = *std::min_element(at(lo), at(firstBlock * kBlock));
    if (lastBlock * kBlock < hi)
        best = std::min(best, *std::min_element(at(lastBlock * kBlock), at(hi)));
    const std::size_t count = lastBlock - firstBlock;
    // Two spans of 2^level blocks, one from each end, cover the range; their overlap cannot change
    // a minimum. Five blocks give level 2: the first four and the last four.
    const int level = std::bit_width(count) - 1;
    const std::vector<std::int32_t>& table = blockMin_[static_cast<std::size_t>(level)];
    best = std::min(best, table[firstBlock]);
    best = std::min(best, table[lastBlock - (std::size_t{1} << level)]);
    return static_cast<std::size_t>(best);
}

std::size_t SuffixIndex::FirstOccurrence(std::string_view key) const {
    // Compare would call an empty key equal to every suffix.
    if (key.empty() || key.size() > text_.size())
        return std::string_view::npos;
    const auto [lo, hi] = Range(key);
    if (lo == hi)
        return std::string_view::npos;
    return LeastStart(lo, hi);
}

}  // namespace vr
