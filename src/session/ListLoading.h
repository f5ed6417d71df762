#pragma once
// Filling a list pane from a page of the site.

#include <string>

#include "site/PageSource.h"
#include "text/ListPane.h"

namespace vr {

// Fetches the page and replaces the pane's lines by its list lines, inside one update
// bracket. A failed fetch leaves the pane untouched. Gives the page as fetched.
std::string LoadListFromUrl(ListPane& pane, const std::string& address, const PageSource& fetch);

}  // namespace vr
