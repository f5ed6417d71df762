/*
 * Spreads a given first-occurrence search over several threads. SplitFirstOccurrences cuts the
 * text into overlapping parts and keeps each key's smallest offset; KeySplitFirstOccurrences cuts
 * the key list into runs and joins their answers in order. Both may call `find` from several
 * threads at once, so it must allow that, and it must return one offset for each key.
 */
#include "match/SplitSearch.h"

#include <algorithm>
#include <future>
#include <thread>

namespace vr {

std::vector<std::size_t> SplitFirstOccurrences(std::string_view text,
                                               const std::vector<std::string_view>& keys,
                                               const FirstOccurrences& find, std::size_t parts,
                                               std::size_t minBytes) {
    if (parts == 0)
        parts = std::max(1u, std::thread::hardware_concurrency());
    std::size_t longest = 0;
    for (std::string_view key : keys)
        longest = std::max(longest, key.size());
    const std::size_t step = text.size() / std::max<std::size_t>(parts, 1);
    // With a key longer than a step, the overlap of neighbouring parts would be at least a whole
    // step.
    if (parts < 2 || text.size() < minBytes || longest == 0 || longest > step)
        return find(text, keys);

    // Part p holds the starts [p * step, (p + 1) * step), the last one to the end.
    const auto partOf = [&](std::size_t p) {
        // The extra longest - 1 bytes keep a key whole that starts on a part's last byte: 100
        // bytes in 4 parts with a longest key of 5 make part 0 [0, 29), which holds a key at 24 to
        // 28.
        const std::size_t begin = p * step;
        const std::size_t end =
            p + 1 == parts ? text.size() : std::min(text.size(), (p + 1) * step + longest - 1);
        return text.substr(begin, end - begin);
    };
    std::vector<std::future<std::vector<std::size_t>>> others;
    others.reserve(parts - 1);
    for (std::size_t p = 1; p < parts; ++p)
        others.push_back(std::async(std::launch::async,
                                    [&find, &keys, part = partOf(p)] { return find(part, keys); }));
    std::vector<std::size_t> found = find(partOf(0), keys);
    for (std::size_t p = 1; p < parts; ++p) {
        const std::vector<std::size_t> there = others[p - 1].get();
        // Without the test for npos the addition would wrap round to a small false offset that min
        // would then prefer.
        for (std::size_t k = 0; k < found.size(); ++k)
            if (there[k] != std::string_view::npos)
                found[k] = std::min(found[k], there[k] + p * step);
    }
    return found;
}

std::vector<std::size_t> KeySplitFirstOccurrences(std::string_view text,
                                                  const std::vector<std::string_view>& keys,
                                                  const FirstOccurrences& find, std::size_t threads,
                                                  std::size_t minKeys, std::size_t maxKeysAtOnce) {
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t most = std::max<std::size_t>(1, maxKeysAtOnce);
    // More keys than `most` are split even on one thread, where the runs follow one another.
    if ((threads < 2 || keys.size() < std::max<std::size_t>(minKeys, threads)) &&
        keys.size() <= most)
        return find(text, keys);

    // Runs of neighbouring keys, so that a key repeating the one before it mostly stays beside
    // it; as many as the threads, or more when the keys of one would pass `most`.
    const std::size_t parts = std::max(threads, (keys.size() + most - 1) / most);
    // Rounded up, so that the runs cover all keys: 10 keys, 4 at once and 2 threads give 3 parts
    // of 4, 4 and 2 keys in two rounds.
    const std::size_t step = (keys.size() + parts - 1) / parts;
    const auto runOf = [&](std::size_t p) {
        // Rounding up can use up the keys early: with 10 keys in 7 parts the step is 2 and part 6
        // would begin at 12, so it is held to 10 and its run is empty.
        const std::size_t begin = std::min(keys.size(), p * step);
        const std::size_t end = std::min(keys.size(), begin + step);
        return std::vector<std::string_view>(keys.begin() + static_cast<std::ptrdiff_t>(begin),
                                             keys.begin() + static_cast<std::ptrdiff_t>(end));
    };
    std::vector<std::size_t> found;
    found.reserve(keys.size());
    // A round of parts at once, one a thread; the rounds follow one another.
    for (std::size_t first = 0; first < parts; first += threads) {
        const std::size_t last = std::min(parts, first + threads);
        std::vector<std::future<std::vector<std::size_t>>> others;
        others.reserve(last - first - 1);
        for (std::size_t p = first + 1; p < last; ++p)
            others.push_back(std::async(
                std::launch::async, [&find, &text, &runOf, p] { return find(text, runOf(p)); }));
        const std::vector<std::size_t> mine = find(text, runOf(first));
        found.insert(found.end(), mine.begin(), mine.end());
        // Taken in part order, not in order of finishing, so found[k] belongs to keys[k].
        for (std::future<std::vector<std::size_t>>& other : others) {
            const std::vector<std::size_t> there = other.get();
            found.insert(found.end(), there.begin(), there.end());
        }
    }
    return found;
}

}  // namespace vr
