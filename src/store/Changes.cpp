#include "store/Changes.h"

#include <functional>
#include <limits>
#include <string_view>

#include "match/MatchPasses.h"

namespace vr {

namespace {

constexpr std::uint32_t kNone = std::numeric_limits<std::uint32_t>::max();

std::optional<std::string> BudgetKey(const std::vector<std::string_view>& lines,
                                     std::optional<std::int32_t> budget) {
    if (!budget || *budget < 1 || static_cast<std::size_t>(*budget) > lines.size()) {
        return std::nullopt;
    }
    return std::string(MatchKey(lines[static_cast<std::size_t>(*budget) - 1]));
}

// The distinct keys of the earlier list, each with its next unpaired occurrence. Open
// addressing with the hash kept beside the entry: a million keys fit in a few flat arrays
// instead of a million nodes.
class KeyTable {
  public:
    explicit KeyTable(const std::vector<std::string_view>& lines) : lines_(lines) {
        std::size_t size = 16;
        while (size < lines.size() * 2) {
            size *= 2;
        }
        slots_.resize(size);
        mask_ = size - 1;
    }

    struct Slot {
        std::size_t hash = 0;
        std::uint32_t keyLine = kNone;  // a line with this key; kNone: an empty slot
        std::uint32_t cursor = kNone;   // the next unpaired occurrence
    };

    // The key's slot, or the empty slot where it would go.
    Slot& Find(std::string_view key) {
        const std::size_t hash = std::hash<std::string_view>()(key);
        for (std::size_t at = hash & mask_;; at = (at + 1) & mask_) {
            Slot& slot = slots_[at];
            if (slot.keyLine == kNone ||
                (slot.hash == hash && MatchKey(lines_[slot.keyLine]) == key)) {
                slot.hash = hash;
                return slot;
            }
        }
    }

  private:
    const std::vector<std::string_view>& lines_;
    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
};

}  // namespace

LineChanges CompareLines(const std::vector<std::string_view>& before,
                         const std::vector<std::string_view>& after,
                         std::optional<std::int32_t> budgetBefore,
                         std::optional<std::int32_t> budgetAfter) {
    // `next` chains the occurrences of one key in order, so the k-th of `after` meets the
    // k-th of `before`.
    KeyTable table(before);
    std::vector<std::uint32_t> next(before.size(), kNone);
    for (std::size_t i = before.size(); i-- > 0;) {
        KeyTable::Slot& slot = table.Find(MatchKey(before[i]));
        next[i] = slot.cursor;
        slot.keyLine = static_cast<std::uint32_t>(i);
        slot.cursor = static_cast<std::uint32_t>(i);
    }

    LineChanges changes;
    std::vector<bool> paired(before.size(), false);
    for (std::size_t j = 0; j < after.size(); ++j) {
        KeyTable::Slot& slot = table.Find(MatchKey(after[j]));
        if (slot.cursor == kNone) {
            changes.added.push_back({std::string(after[j]), j + 1});
            continue;
        }
        const std::uint32_t i = slot.cursor;
        slot.cursor = next[i];
        paired[i] = true;
        if (i != j) {
            changes.moved.push_back({std::string(after[j]), i + 1, j + 1});
        }
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
        if (!paired[i]) {
            changes.gone.push_back({std::string(before[i]), i + 1});
        }
    }
    changes.budgetKeyBefore = BudgetKey(before, budgetBefore);
    changes.budgetKeyAfter = BudgetKey(after, budgetAfter);
    return changes;
}

LineChanges CompareLines(const std::vector<std::string>& before,
                         const std::vector<std::string>& after,
                         std::optional<std::int32_t> budgetBefore,
                         std::optional<std::int32_t> budgetAfter) {
    return CompareLines(std::vector<std::string_view>(before.begin(), before.end()),
                        std::vector<std::string_view>(after.begin(), after.end()), budgetBefore,
                        budgetAfter);
}

}  // namespace vr
