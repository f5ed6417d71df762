#pragma once
// Cross-matching of list 1 (pane 1) with list 2 (pane 2): pane 3 gets the lines of list 1
// found in list 2, panes 4 and 5 the lines of each list not found among them; the three panes
// are saved into "Результаты поиска" under names made of the two selector texts.

#include <string>

#include "text/ListPane.h"

namespace vr {

// `first` and `second` are the selector texts (Windows-1251). Throws FileError when a result
// file cannot be written; every bracket it opened is closed by then.
void MatchLists(const PaneTable& panes, const std::string& first, const std::string& second,
                ByteSink* sink = nullptr);

}  // namespace vr
