/*
 * Builds the result panes by taking the key of each list line, looking all keys up at once through
 * the supplied `find`, and writing numbered lines for the hits or the misses. FillBothPane writes
 * the hits of list 1 in list 2; FillOnlyPane then writes the keys of one list that are missing
 * from that result, so it has to run second. Both measure their output first, reserve the pane
 * once and then append in list order.
 */
#include "match/MatchPasses.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string>

#include "text/Cp1251.h"

namespace vr {

namespace {

// Keys and searched text are both cut by this width, so offsets returned by the lookup must have
// it added back to index the whole text.
constexpr std::size_t kNumberColumn = 5;  // characters before a key, and of a number field

// The keys are views, not copies, so `list` must stay unchanged while they are in use.
std::vector<std::string_view> KeysOf(const ListPane& list) {
    std::vector<std::string_view> keys;
    keys.reserve(list.LineCount());
    for (std::size_t i = 0; i < list.LineCount(); ++i)
        keys.push_back(MatchKey(list.Line(i)));
    return keys;
}

// Offsets just past every CR LF of the text, in increasing order.
std::vector<std::size_t> BreakEnds(std::string_view text) {
    std::vector<std::size_t> ends;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* p = begin; p < end;) {
        const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
        if (lf == nullptr)
            break;
        const char* at = static_cast<const char*>(lf);
        // The first test keeps at[-1] inside the text. A lone LF is no line break here:
        // "a\r\nb\nc\r\n" gives 3 and 8.
        if (at > begin && at[-1] == '\r')
            ends.push_back(static_cast<std::size_t>(at - begin) + 1);
        p = at + 1;
    }
    return ends;
}

// "%-5d" of `value`, appended without a string of its own: a million result lines make a
// million of them.
void AppendNumber(std::string& line, std::size_t value) {
    // A 64-bit value has at most 20 digits, so the conversion cannot run out of room.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto width = static_cast<std::size_t>(end - digits);
    line.append(digits, width);
    // 42 becomes "42" and three spaces, while 100000 keeps its six digits and gets no padding.
    if (width < kNumberColumn)
        line.append(kNumberColumn - width, ' ');
}

// The widest number field of a pane whose numbers are at most `most`.
std::size_t FieldWidth(std::size_t most) {
    // 99999 gives 5 and 100000 gives 6; smaller numbers are raised to the padded width of 5.
    std::size_t digits = 1;
    for (; most >= 10; most /= 10)
        ++digits;
    return std::max(digits, kNumberColumn);
}

}  // namespace

std::string_view MatchKey(std::string_view line) {
    return line.size() > kNumberColumn ? line.substr(kNumberColumn) : std::string_view();
}

std::string_view SearchedText(std::string_view wholeText) {
    return wholeText.size() > kNumberColumn ? wholeText.substr(kNumberColumn) : std::string_view();
}

std::vector<MatchedPair> FillBothPane(const ListPane& list1, const ListPane& list2, ListPane& both,
                                      const FirstOccurrences& find) {
    static const std::string header = Utf8ToCp1251(" #   in1  in2     Нехороший человек:");
    both.Clear();
    both.Append(header);

    const std::vector<std::string_view> keys = KeysOf(list1);
    const std::vector<std::size_t> found = find(SearchedText(list2.Text()), keys);
    const std::vector<std::size_t> breakEnds = BreakEnds(list2.Text());
    // The pane is sized once: its text is copied about the pane's size when it grows by doubling.
    const std::size_t fields =
        2 * FieldWidth(keys.size()) + FieldWidth(std::max(keys.size(), list2.LineCount()));
    std::size_t bytes = both.Text().size();
    std::size_t lines = 1;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (found[i] != std::string_view::npos) {
            // The 2 extra bytes are for the line's CR LF.
            bytes += fields + keys[i].size() + 2;
            ++lines;
        }
    }
    both.Reserve(bytes, lines);
    std::vector<MatchedPair> pairs;
    pairs.reserve(lines - 1);
    std::size_t counter = 0;
    std::string line;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (found[i] == std::string_view::npos)
            continue;
        ++counter;
        // The occurrence begins at offset p + 5 of the whole text; the line breaks lying
        // wholly before it give the line number (from 1).
        const std::size_t begin = found[i] + kNumberColumn;
        // upper_bound also counts a break ending exactly at `begin`, since the occurrence then
        // starts the next line. For list 2 "1    AB\r\n2    CD\r\n" the break ends are 9 and 18;
        // "CD" is found at 9, so begin is 14, one break precedes it and j1 is 2.
        const std::size_t j1 = 1 + static_cast<std::size_t>(
                                       std::upper_bound(breakEnds.begin(), breakEnds.end(), begin) -
                                       breakEnds.begin());
        line.clear();
        AppendNumber(line, counter);
        AppendNumber(line, i + 1);
        AppendNumber(line, j1);
        line += keys[i];
        both.Append(line);
        pairs.push_back({.line1 = i + 1, .line2 = j1});
    }
    return pairs;
}

// A key must occur in full in `both`: if list 1's "AB" matched inside list 2's "ABC", pane 3 holds
// "AB", and list 2's "ABC" is still listed here unless it occurs there by another line. Lines of
// five characters or fewer have an empty key, which IndexedFirstOccurrences never finds, so with
// that lookup they are listed too.
std::vector<std::size_t> FillOnlyPane(const ListPane& list, int listNumber, const ListPane& both,
                                      ListPane& only, const FirstOccurrences& find) {
    static const std::string head = Utf8ToCp1251(" #   in");
    static const std::string tail = Utf8ToCp1251("       Злоумышленик:");
    only.Clear();
    only.Append(head + std::to_string(listNumber) + tail);

    const std::vector<std::string_view> keys = KeysOf(list);
    const std::vector<std::size_t> found = find(SearchedText(both.Text()), keys);
    const std::size_t fields = 2 * FieldWidth(keys.size());
    std::size_t bytes = only.Text().size();
    // Starts at 1 for the header, which is why the returned vector reserves one less.
    std::size_t count = 1;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (found[k] == std::string_view::npos) {
            bytes += fields + keys[k].size() + 2;
            ++count;
        }
    }
    only.Reserve(bytes, count);
    std::vector<std::size_t> lines;
    lines.reserve(count - 1);
    std::size_t counter = 0;
    std::string line;
    for (std::size_t k = 0; k < keys.size(); ++k) {
        if (found[k] != std::string_view::npos)
            continue;
        ++counter;
        line.clear();
        AppendNumber(line, counter);
        AppendNumber(line, k + 1);
        line += keys[k];
        only.Append(line);
        // The same number as in the line's second field; AmbiguousResultLines subtracts 1 from it
        // to index its flags.
        lines.push_back(k + 1);
    }
    return lines;
}

}  // namespace vr
