/*
 * Finds titles by text and words the message for a text that names none. The message takes its
 * suggestions from TitlesBeginningLike, which goes through the items twice: first for the longest
 * common beginning, then for the items that reach it. Comparison works on Windows-1251 bytes, and
 * conversion to UTF-8 happens only when the message is put together.
 */
#include "session/Choosers.h"

#include <algorithm>

#include "text/CharCase.h"
#include "text/Cp1251.h"

namespace vr {

int EntryIndex(const std::vector<std::string>& items, std::string_view text) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (EqualsIgnoreCase(items[i], text)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

std::vector<std::string> FillBox(std::int32_t count, const TSource& entries) {
    std::vector<std::string> titles;
    // The signed test comes first, so a negative `count` gives no titles and `i` is never negative
    // when cast.
    for (std::int32_t i = 0; i < count && static_cast<std::size_t>(i) < entries.size(); ++i) {
        titles.push_back(entries[static_cast<std::size_t>(i)].Title);
    }
    return titles;
}

namespace {

// One byte is one character in Windows-1251, so the result counts characters.
std::size_t CommonBeginning(std::string_view a, std::string_view b) {
    std::size_t n = 0;
    while (n < a.size() && n < b.size() &&
           ToLower1251(static_cast<unsigned char>(a[n])) ==
               ToLower1251(static_cast<unsigned char>(b[n]))) {
        ++n;
    }
    return n;
}

}  // namespace

std::vector<std::string> TitlesBeginningLike(const std::vector<std::string>& items,
                                             std::string_view text, std::size_t limit) {
    // For the text "math", the items "Mathematics", "Materials" and "Physics" score 4, 3 and 0, so
    // only the first is returned.
    std::size_t best = 0;
    for (const std::string& item : items) {
        best = std::max(best, CommonBeginning(item, text));
    }
    std::vector<std::string> like;
    // An empty text ends here as well. Without this return every item would tie at 0 and be
    // offered.
    if (best == 0) {
        return like;
    }
    for (const std::string& item : items) {
        if (like.size() < limit && CommonBeginning(item, text) == best) {
            like.push_back(item);
        }
    }
    return like;
}

std::string UnknownTitleMessage(std::string_view text, const std::vector<std::string>& items) {
    std::string message = "No specialty \"" + Cp1251ToUtf8(text) + "\" in the catalogue";
    const std::vector<std::string> like = TitlesBeginningLike(items, text);
    if (like.empty()) {
        return message + " (\"vrediteli catalogue\" lists its " + std::to_string(items.size()) +
               " titles).";
    }
    message +=
        like.size() == 1 ? "; the title that begins like it: " : "; titles that begin like it: ";
    for (std::size_t i = 0; i < like.size(); ++i) {
        message += (i == 0 ? "\"" : ", \"") + Cp1251ToUtf8(like[i]) + "\"";
    }
    return message + ".";
}

}  // namespace vr
