#pragma once
// The two selector rows as the commands see them: the titles a selector offers, its text and
// the places its labels show. Which widget shows them is the view's business.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "site/Catalogue.h"

namespace vr {

// The character code of Enter in a selector's key-press event.
inline constexpr unsigned char kEnter = 13;

// Row 1 feeds list 1, row 2 list 2.
enum class Side { First, Second };

struct Places {
    std::int32_t total = 0;
    std::int32_t budget = 0;
};

struct ChooserRow {
    std::vector<std::string> items;  // titles in catalogue order (Windows-1251)
    std::string text;                // what the text field holds (Windows-1251)
    std::optional<Places> places;    // nothing shown yet
};

// The index (from 0) of the first item whose whole title equals `text`, letter case ignored;
// -1 when none does.
int EntryIndex(const std::vector<std::string>& items, std::string_view text);

// The titles of the first `count` entries, entry 0 first.
std::vector<std::string> FillBox(std::int32_t count, const TSource& entries);

// The items that share the longest beginning with `text` (letter case ignored, at least one
// character), at most `limit` of them in list order; none when no item shares a first letter.
std::vector<std::string> TitlesBeginningLike(const std::vector<std::string>& items,
                                             std::string_view text, std::size_t limit = 5);

// A command-line operand that is neither a page address nor a catalogue title.
class UnknownTitle : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The message for an unknown title (UTF-8), naming the titles that begin like it.
std::string UnknownTitleMessage(std::string_view text, const std::vector<std::string>& items);

}  // namespace vr
