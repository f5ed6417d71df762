/*
 * Fetches and parses the page before the pane is cleared, so an exception from either step leaves
 * the old lines in place.
 */
#include "session/ListLoading.h"

#include <vector>

#include "site/ListPage.h"

namespace vr {

std::string LoadListFromUrl(ListPane& pane, const std::string& address, const PageSource& fetch) {
    std::string body = fetch(address);
    const std::vector<std::string> lines = ParseListPage(body);
    const UpdateBracket bracket(pane);
    pane.Clear();
    for (const std::string& line : lines) {
        pane.Append(line);
    }
    return body;
}

}  // namespace vr
