#pragma once
// Namesakes: a match key (MatchPasses.h) holds only the score and the name, so two different
// people with the same score and name have one key, and a result line holding it may speak of
// either. Such a key is ambiguous: it is the key of more than one line of a list.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "match/MatchPasses.h"
#include "text/ListPane.h"

namespace vr {

// For every line of list 1 and of list 2 (from 0): whether its key is ambiguous, that is,
// the key of more than one line of list 1 or of more than one line of list 2. An empty key (a
// line of five characters or fewer) names nobody and is never ambiguous.
struct AmbiguousKeys {
    std::vector<bool> list1;
    std::vector<bool> list2;
};

// The keys are hashed with `seed` (0: a fresh random one) and grouped by hash; every group is
// then told apart byte for byte, so the answer never depends on the seed.
AmbiguousKeys FindAmbiguousKeys(const std::vector<std::string_view>& keys1,
                                const std::vector<std::string_view>& keys2, std::uint64_t seed = 0);
AmbiguousKeys FindAmbiguousKeys(const ListPane& list1, const ListPane& list2);

// The lines of the three result panes whose key is ambiguous, as pane lines from 0 (the header
// is line 0, so the first data line is 1), ascending. Their counts are the sizes.
struct AmbiguousLines {
    std::vector<std::size_t> both;
    std::vector<std::size_t> only1;
    std::vector<std::size_t> only2;

    bool operator==(const AmbiguousLines&) const = default;
};

// The panes whose data lines name `pairs`, `only1` and `only2` (lines of the lists from 1, as
// the passes return them). A line of the both-lists pane holds the key of its list-1 line.
AmbiguousLines AmbiguousResultLines(const AmbiguousKeys& keys,
                                    const std::vector<MatchedPair>& pairs,
                                    const std::vector<std::size_t>& only1,
                                    const std::vector<std::size_t>& only2);

}  // namespace vr
