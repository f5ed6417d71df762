#pragma once
// "Find me": where an applicant stands in both lists, and where they would stand if everyone
// above them who also applied to the other specialty went there.

#include <cstddef>
#include <cstdint>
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

// One pane's lines folded once, as names are compared, so that every key typed in the find bar
// searches them without folding the list again. Lines go in blocks, each with a filter of the
// runs of three letters its lines hold; a name of three letters or more is searched only in the
// blocks that hold every such run of it. Made from a pane (or a copy of one, on another thread); it
// does not follow the pane's later changes.
class FindIndex {
  public:
    explicit FindIndex(const ListPane& pane);
    // LinesHolding(pane, name) of the pane as it was when indexed; the same time bound.
    std::vector<std::size_t> LinesHolding(std::string_view name) const;
    std::size_t LineCount() const { return ends_.size(); }

  private:
    std::string folded_;
    std::vector<std::size_t> ends_;          // where line i's folded text ends
    std::vector<std::uint64_t> tripleBits_;  // kTripleWords words a block
};

// For every line of a list, how many lines above it hold a key the other list holds: the
// standings of all its lines, worked out in one lookup. Like FindIndex, a snapshot.
class StandingIndex {
  public:
    StandingIndex(const ListPane& list, const ListPane& other);
    // StandingAt(list, other, line) of the lists as they were.
    Standing At(std::size_t line) const;

  private:
    std::vector<std::uint32_t> above_;  // above_[i]: lines before line i whose key is found
};

struct FindResult {
    std::size_t matches1 = 0;
    std::size_t matches2 = 0;
    std::optional<Standing> list1;  // none when the name is not on list 1
    std::optional<Standing> list2;
    // The other places (from 1) in the same list whose key equals the first matching line's.
    std::vector<std::size_t> namesakes1;
    std::vector<std::size_t> namesakes2;
};

// The other places (from 1) of the lines of `list` whose key (MatchKey) equals line `line`'s
// (from 0): two people of one name and one score are one key to the matching. None for an
// empty key.
std::vector<std::size_t> NamesakesOf(const ListPane& list, std::size_t line);

// Finds `name` (Windows-1251) in both lists. "Also on the other list" is the first matching
// pass's rule: a line's key (the line without its first five characters) occurs in the
// other list's whole text without its first five characters.
FindResult FindApplicant(const ListPane& list1, const ListPane& list2, std::string_view name);

}  // namespace vr
