#pragma once
// "Find me": where an applicant stands in both lists, and where they would stand if everyone
// above them who also applied to the other specialty went there.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/ListPane.h"

namespace vr {

// A text as names are compared: letters in lower case (Cyrillic and Latin), the apostrophes
// ' ’ ʼ as one, runs of blanks as one space, none at either end. Windows-1251 in and out; ʼ
// (U+02BC), which the code page lacks, is taken as ' when the text is made.
std::string NormalizedForFind(std::string_view text);

// The lines (from 0) of the list that hold `name` (compared normalized); none for a name that
// normalizes to nothing. Time linear in the list's length and the name's, whatever the text.
std::vector<std::size_t> LinesHolding(const ListPane& list, std::string_view name);

// One applicant's standing in one list.
struct Standing {
    std::size_t place = 0;             // line number of the first matching line, from 1
    std::size_t lines = 0;             // lines of the list
    std::size_t aboveOnOther = 0;      // lines above it whose key the other list holds
    std::size_t placeIfTheyLeave = 0;  // place - aboveOnOther

    bool operator==(const Standing&) const = default;
};

// The standing of line `line` (from 0) of `list` against `other`.
Standing StandingAt(const ListPane& list, const ListPane& other, std::size_t line);

struct FindResult {
    std::size_t matches1 = 0;
    std::size_t matches2 = 0;
    std::optional<Standing> list1;  // none when the name is not on list 1
    std::optional<Standing> list2;
};

// Finds `name` (Windows-1251) in both lists. "Also on the other list" is the first matching
// pass's rule: a line's key (the line without its first five characters) occurs in the
// other list's whole text without its first five characters.
FindResult FindApplicant(const ListPane& list1, const ListPane& list2, std::string_view name);

}  // namespace vr
