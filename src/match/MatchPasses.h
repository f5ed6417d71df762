#pragma once
// The two passes of the cross-matching, each filling one result pane from list panes. They
// take the lookup as a parameter so that the index and the plain search can be compared on
// the same passes.

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "text/ListPane.h"

namespace vr {

// For every key, the offset of its first occurrence in the text, or std::string_view::npos.
using FirstOccurrences = std::function<std::vector<std::size_t>(
    std::string_view text, const std::vector<std::string_view>& keys)>;

// The line from its sixth character on; empty for a line of five characters or fewer.
std::string_view MatchKey(std::string_view line);

// The text keys are looked up in: the whole text without its first five characters.
std::string_view SearchedText(std::string_view wholeText);

// Clears `both` and fills it with its header and a line for every line of `list1` whose key
// occurs in the searched text of `list2`: counter, line of list 1, line of list 2 where the
// first occurrence begins, key.
// Returns the line numbers of every data line written, in order.
struct MatchedPair {
    std::size_t line1 = 0;  // the line of list 1, from 1
    std::size_t line2 = 0;  // the line of list 2 where its key first occurs, from 1
};
std::vector<MatchedPair> FillBothPane(const ListPane& list1, const ListPane& list2, ListPane& both,
                                      const FirstOccurrences& find);

// Clears `only` and fills it with its header (naming list `listNumber`) and a line for every
// line of `list` whose key does not occur in the searched text of `both`: counter, line, key.
// Returns the line of `list` (from 1) of every data line written, in order.
std::vector<std::size_t> FillOnlyPane(const ListPane& list, int listNumber, const ListPane& both,
                                      ListPane& only, const FirstOccurrences& find);

}  // namespace vr
