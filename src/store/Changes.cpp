#include "store/Changes.h"

#include <limits>
#include <string_view>
#include <unordered_map>

#include "match/MatchPasses.h"

namespace vr {

namespace {

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

std::optional<std::string> BudgetKey(const std::vector<std::string>& lines,
                                     std::optional<std::int32_t> budget) {
    if (!budget || *budget < 1 || static_cast<std::size_t>(*budget) > lines.size()) {
        return std::nullopt;
    }
    return std::string(MatchKey(lines[static_cast<std::size_t>(*budget) - 1]));
}

}  // namespace

LineChanges CompareLines(const std::vector<std::string>& before,
                         const std::vector<std::string>& after,
                         std::optional<std::int32_t> budgetBefore,
                         std::optional<std::int32_t> budgetAfter) {
    // For every key its next unpaired occurrence in `before`; `next` chains the occurrences
    // of one key in order, so the k-th of `after` meets the k-th of `before`.
    std::unordered_map<std::string_view, std::uint32_t> firstOf;
    firstOf.reserve(before.size());
    std::vector<std::uint32_t> next(before.size(), kNone);
    for (std::size_t i = before.size(); i-- > 0;) {
        auto [it, inserted] =
            firstOf.try_emplace(MatchKey(before[i]), static_cast<std::uint32_t>(i));
        if (!inserted) {
            next[i] = it->second;
            it->second = static_cast<std::uint32_t>(i);
        }
    }

    LineChanges changes;
    std::vector<bool> paired(before.size(), false);
    for (std::size_t j = 0; j < after.size(); ++j) {
        const auto it = firstOf.find(MatchKey(after[j]));
        if (it == firstOf.end() || it->second == kNone) {
            changes.added.push_back({after[j], j + 1});
            continue;
        }
        const std::uint32_t i = it->second;
        it->second = next[i];
        paired[i] = true;
        if (i != j) {
            changes.moved.push_back({after[j], i + 1, j + 1});
        }
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (!paired[i]) {
            changes.gone.push_back({before[i], i + 1});
        }
    }
    changes.budgetKeyBefore = BudgetKey(before, budgetBefore);
    changes.budgetKeyAfter = BudgetKey(after, budgetAfter);
    return changes;
}

}  // namespace vr
