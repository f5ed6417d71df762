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
    if (parts < 2 || text.size() < minBytes || longest == 0 || longest > step)
        return find(text, keys);

    // Part p holds the starts [p * step, (p + 1) * step), the last one to the end.
    const auto partOf = [&](std::size_t p) {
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
        for (std::size_t k = 0; k < found.size(); ++k)
            if (there[k] != std::string_view::npos)
                found[k] = std::min(found[k], there[k] + p * step);
    }
    return found;
}

}  // namespace vr
