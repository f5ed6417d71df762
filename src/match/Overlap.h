#pragma once
// How much every list of a set shares with every other one, by the rule of the first matching
// pass (MatchPasses.h): a line of list i is shared with list j when its key occurs in the
// searched text of list j.
//
// The keys of all lists are gathered once and bucketed by their first 16, 8 or 4 bytes; one
// scan of each list's searched text collects the keys whose bucket window occurs in it, and
// the lookup of the matching (KeyIndex.h) settles which of those candidates really occur. A
// key that occurs is credited to every list holding it, so the cost grows with the total
// size of the lists and the number of keys found, not with the number of pairs.

#include <cstddef>
#include <vector>

#include "text/ListPane.h"

namespace vr {

using CountMatrix = std::vector<std::vector<std::size_t>>;

struct OverlapCounts {
    // shared[i][j]: lines of list i whose key occurs in the searched text of list j;
    // shared[i][i] is the line count of list i.
    CountMatrix shared;
    // The same for the lines of list i numbered (from 1) up to limits[i] only; empty when no
    // limits were given.
    CountMatrix sharedWithin;
};

// `limits`, when not empty, holds one line limit per list.
OverlapCounts CountOverlaps(const std::vector<const ListPane*>& lists,
                            const std::vector<std::size_t>& limits = {});

}  // namespace vr
