/*
 * Searches many lists for a name and reports, for each line that holds it, its place and how many
 * lines above it have a key found in another list too. The constructor does the shared work once:
 * it counts the lists each key occurs in, keeps running sums of such lines, and folds each text
 * for searching. Find then picks candidate lines by a byte search, confirms them on the normalized
 * line and reads the sums. The index borrows its lists by pointer, so they must outlive it.
 * BestOtherList works on lists directly, without the index.
 */
#include "session/FindEverywhere.h"

#include <string.h>  // memmem

#include <algorithm>
#include <limits>
#include <utility>

#include "match/MatchPasses.h"
#include "session/FindMe.h"
#include "session/OverlapCsv.h"
#include "text/CharCase.h"
#include "text/Cp1251.h"

namespace vr {

namespace {

// How many lists hold a key, each counted once.
struct KeyLists {
    std::uint32_t last = 0;  // 1 + the last list counted; 0: none yet
    std::uint32_t lists = 0;
};

// An unknown budget stays unknown instead of becoming false, which lets the CSV leave the field
// empty. A budget of 0 or less is a known "no".
std::optional<bool> WithinBudget(std::size_t place, const std::optional<std::int32_t>& budget) {
    if (!budget) {
        return std::nullopt;
    }
    return *budget > 0 && place <= static_cast<std::size_t>(*budget);
}

// Lower case, and the right quotation mark as the apostrophe: what NormalizedForFind does to
// each byte, blanks aside.
struct FoldTable {
    unsigned char to[256];
    FoldTable() {
        for (unsigned c = 0; c < 256; ++c) {
            to[c] = ToLower1251(static_cast<unsigned char>(c));
        }
        // Set after the loop so that it replaces the entry the loop wrote for this byte.
        to[0x92] = 0x27;
    }
};

std::string Folded(std::string_view text) {
    static const FoldTable table;
    // The output has the same length as the input, so an offset in the folded text is also an
    // offset in the list's own text. LinesHolding relies on this.
    std::string out(text.size(), '\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        out[i] = static_cast<char>(table.to[static_cast<unsigned char>(text[i])]);
    }
    return out;
}

// The longest run of the normalized name without a blank. A line whose normalized text holds
// the name holds that run in its folded text unchanged, since folding keeps every other byte
// in its place.
std::string_view LongestWord(std::string_view wanted) {
    // For "ivanov ivan petrovich" this ends as "petrovich", with 9 bytes against 6 and 4. Among
    // equal lengths the first wins. The result points into `wanted`, which must stay alive while
    // it is used.
    std::string_view best;
    std::size_t from = 0;
    while (from < wanted.size()) {
        std::size_t end = wanted.find(' ', from);
        end = end == std::string_view::npos ? wanted.size() : end;
        if (end - from > best.size()) {
            best = wanted.substr(from, end - from);
        }
        from = end + 1;
    }
    return best;
}

}  // namespace

EverywhereIndex::EverywhereIndex(std::vector<ListToSearch> lists, std::vector<std::string> failed)
    : lists_(std::move(lists)), failed_(std::move(failed)) {
    std::size_t lines = 0;
    for (const ListToSearch& entry : lists_) {
        lines += entry.list->LineCount();
    }
    // One pass over every key, noting each line's counter; one more over the counters. Nothing
    // is compared twice, so 1,000 lists of 1,000 lines cost about a million hash lookups.
    std::unordered_map<std::string_view, KeyLists> keys;
    keys.reserve(lines);
    // One slot per line of all lists laid end to end; a line with an empty key keeps its null.
    // `at` is the running slot number, so both passes must visit lists and lines in the same
    // order.
    std::vector<const KeyLists*> counters(lines, nullptr);
    std::size_t at = 0;
    for (std::size_t k = 0; k < lists_.size(); ++k) {
        const ListPane& list = *lists_[k].list;
        // List numbers start at 1 here because 0 in `last` means that no list has counted the key
        // yet.
        const auto mark = static_cast<std::uint32_t>(k + 1);
        for (std::size_t i = 0; i < list.LineCount(); ++i, ++at) {
            const std::string_view key = MatchKey(list.Line(i));
            if (key.empty()) {
                continue;
            }
            KeyLists& counter = keys[key];
            // A key repeated within one list finds its own mark and is not counted again, so
            // `lists` counts lists and not lines.
            if (counter.last != mark) {
                counter.last = mark;
                ++counter.lists;
            }
            // The pointer stays valid while the map grows, since rehashing an unordered_map does
            // not move its elements. The final count is read only in the second pass, once every
            // list has been seen.
            counters[at] = &counter;
        }
    }
    folded_.reserve(lists_.size());
    for (const ListToSearch& entry : lists_) {
        folded_.push_back(Folded(entry.list->Text()));
    }
    aboveElsewhere_.resize(lists_.size());
    at = 0;
    for (std::size_t k = 0; k < lists_.size(); ++k) {
        const std::size_t count = lists_[k].list->LineCount();
        std::vector<std::uint32_t>& above = aboveElsewhere_[k];
        above.reserve(count + 1);
        std::uint32_t sum = 0;
        // Entry i is the sum over the lines before line i. If the first and third of four lines
        // are also on other lists, the entries are 0, 1, 1, 2, 2, and the third line reads 1.
        above.push_back(0);
        for (std::size_t i = 0; i < count; ++i, ++at) {
            // A count of 2 means this list and at least one other. Lines with an empty key have no
            // counter and add nothing.
            sum += counters[at] != nullptr && counters[at]->lists >= 2 ? 1 : 0;
            above.push_back(sum);
        }
    }
}

// Returns the indexes from 0, in rising order, of the lines of list k whose normalized text holds
// `wanted`. `word` must be a run taken from `wanted`: it is searched first because a byte search
// over the whole text avoids normalizing lines that cannot match.
std::vector<std::size_t> EverywhereIndex::LinesHolding(std::size_t k, std::string_view wanted,
                                                       std::string_view word) const {
    std::vector<std::size_t> lines;
    const ListPane& list = *lists_[k].list;
    const std::string_view text = folded_[k];
    const char* const base = list.Text().data();
    std::size_t line = 0;  // the lines are visited in order: the search goes forward
    std::size_t from = 0;
    while (line < list.LineCount()) {
        const void* hit = memmem(text.data() + from, text.size() - from, word.data(), word.size());
        if (hit == nullptr) {
            break;
        }
        const auto at = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
        // The line the hit lies in: the first whose end is past it.
        std::size_t low = line;
        // The search halves the range between the current line and the last one. Lines before
        // `line` are already dealt with and cannot hold a later hit.
        std::size_t high = list.LineCount() - 1;
        while (low < high) {
            const std::size_t mid = low + (high - low) / 2;
            const std::string_view l = list.Line(mid);
            // The end of the line is compared with the end of the hit. A 5-byte word at offset 12
            // ends at 17, so a line ending at 15 is passed over and one ending at 20 is kept.
            if (static_cast<std::size_t>(l.data() - base) + l.size() < at + word.size()) {
                low = mid + 1;
            } else {
                high = mid;
            }
        }
        line = low;
        const std::string_view found = list.Line(line);
        const std::size_t begin = static_cast<std::size_t>(found.data() - base);
        if (begin > at) {
            from = at + 1;  // the hit runs across a line break: no hit of either line
            continue;
        }
        // The hit shows only that the longest word is there; another person may share it, so the
        // whole name is checked. A line that fails is left as well, because a second hit in it
        // would repeat the same check.
        if (NormalizedForFind(found).find(wanted) != std::string::npos) {
            lines.push_back(line);
        }
        // On from the next line: a line counts once.
        from = begin + found.size();
        ++line;
        if (from >= text.size()) {
            break;
        }
    }
    return lines;
}

// Gives one row per matching line, so a list with two such lines gives two rows, in the order of
// the lists and then of the lines. An empty name finds nothing, but the failed titles are still
// reported.
EverywhereResult EverywhereIndex::Find(std::string_view name) const {
    EverywhereResult result;
    result.failed = failed_;
    const std::string wanted = NormalizedForFind(name);
    if (wanted.empty()) {
        return result;
    }
    // `word` is a view into `wanted`, which lives until the end of this call.
    const std::string_view word = LongestWord(wanted);
    for (std::size_t k = 0; k < lists_.size(); ++k) {
        const ListToSearch& entry = lists_[k];
        const ListPane& list = *entry.list;
        const std::vector<std::size_t> holding = LinesHolding(k, wanted, word);
        if (holding.empty()) {
            continue;
        }
        result.matches += holding.size();
        // The places of every key the name's lines have, in one pass over the list: a name
        // held by every line must not cost a pass per line.
        std::unordered_map<std::string_view, std::vector<std::size_t>> places;
        for (const std::size_t line : holding) {
            const std::string_view key = MatchKey(list.Line(line));
            // Lines without a key are left out, since otherwise all such lines would be taken for
            // namesakes of one another.
            if (!key.empty()) {
                places.try_emplace(key);
            }
        }
        // The pass is skipped when none of the matching lines has a key.
        for (std::size_t i = 0; i < list.LineCount() && !places.empty(); ++i) {
            const auto found = places.find(MatchKey(list.Line(i)));
            if (found != places.end()) {
                found->second.push_back(i + 1);
            }
        }
        for (const std::size_t line : holding) {
            SpecialtyStanding standing{.index = entry.index,
                                       .title = entry.title,
                                       .place = line + 1,
                                       .lines = list.LineCount(),
                                       .total = entry.total,
                                       .budget = entry.budget,
                                       .withinBudget = WithinBudget(line + 1, entry.budget),
                                       .aboveElsewhere = aboveElsewhere_[k][line],
                                       .placeIfTheyLeave = line + 1 - aboveElsewhere_[k][line],
                                       .namesakes = {}};
            const auto found = places.find(MatchKey(list.Line(line)));
            if (found != places.end()) {
                for (const std::size_t place : found->second) {
                    // A line is not its own namesake: if one key stands at places 3 and 8, the row
                    // for 3 lists 8 and the row for 8 lists 3.
                    if (place != line + 1) {
                        standing.namesakes.push_back(place);
                    }
                }
            }
            result.specialties.push_back(std::move(standing));
        }
    }
    return result;
}

// Writes a header and one row per standing, with unknown budgets as empty fields. The title is
// converted to UTF-8 before it is quoted as a field.
std::string EverywhereCsv(const EverywhereResult& found) {
    std::string csv =
        "index,title,place,lines,total,budget,within_budget,above_elsewhere,place_if_they_leave,"
        "namesakes\r\n";
    for (const SpecialtyStanding& s : found.specialties) {
        std::string namesakes;
        for (const std::size_t place : s.namesakes) {
            if (!namesakes.empty()) {
                // Places are parted by blanks, not commas, so that they stay within one column.
                namesakes += ' ';
            }
            namesakes += std::to_string(place);
        }
        csv += std::to_string(s.index) + ',' + CsvField(Cp1251ToUtf8(s.title)) + ',' +
               std::to_string(s.place) + ',' + std::to_string(s.lines) + ',' +
               std::to_string(s.total) + ',' + (s.budget ? std::to_string(*s.budget) : "") + ',' +
               (s.withinBudget ? (*s.withinBudget ? "true" : "false") : "") + ',' +
               std::to_string(s.aboveElsewhere) + ',' + std::to_string(s.placeIfTheyLeave) + ',' +
               namesakes + "\r\n";
    }
    return csv;
}

// The entries carry raw pointers to the lists that `outcome` shares ownership of. Something must
// keep those lists alive for as long as an index built from the result is in use.
std::vector<ListToSearch> ListsToSearch(const TSource& sources, const AllListsOutcome& outcome) {
    std::vector<ListToSearch> lists;
    lists.reserve(outcome.lists.size());
    for (const LoadedList& loaded : outcome.lists) {
        const TSourceSingle& entry = sources.at(loaded.entry);
        lists.push_back({.index = loaded.entry,
                         .title = entry.Title,
                         .total = entry.Total,
                         .budget = entry.Budget >= 0 ? std::optional(entry.Budget) : std::nullopt,
                         .list = loaded.list.get()});
    }
    return lists;
}

std::vector<std::string> FailedTitles(const AllListsOutcome& outcome) {
    std::vector<std::string> titles;
    for (const ListFailure& failure : outcome.failed) {
        titles.push_back(failure.title);
    }
    return titles;
}

// Returns the position of the list that has the most distinct keys in common with the selected
// one, or nothing when there is no other list. `selected` must be a valid position, or at()
// throws.
std::optional<std::size_t> BestOtherList(const std::vector<const ListPane*>& lists,
                                         std::size_t selected) {
    // Each distinct key of the selected list gets a number; seen[n] is the last list that
    // counted key n, so a key repeated in one list counts once.
    std::unordered_map<std::string_view, std::size_t> ids;
    const ListPane& own = *lists.at(selected);
    for (std::size_t i = 0; i < own.LineCount(); ++i) {
        const std::string_view key = MatchKey(own.Line(i));
        if (!key.empty()) {
            // The size before insertion is the new key's number, and a repeated key changes
            // nothing, so the numbers run from 0 without gaps and can index `seen`.
            ids.try_emplace(key, ids.size());
        }
    }
    // The starting value cannot be 0, because 0 is a real list position and keys of the first list
    // would seem counted already.
    std::vector<std::size_t> seen(ids.size(), std::numeric_limits<std::size_t>::max());
    std::optional<std::size_t> best;
    std::size_t bestShared = 0;
    for (std::size_t j = 0; j < lists.size(); ++j) {
        if (j == selected) {
            continue;
        }
        std::size_t shared = 0;
        const ListPane& other = *lists[j];
        for (std::size_t i = 0; i < other.LineCount(); ++i) {
            const auto found = ids.find(MatchKey(other.Line(i)));
            if (found != ids.end() && seen[found->second] != j) {
                seen[found->second] = j;
                ++shared;
            }
        }
        // The first other list is taken even if it shares nothing, and a later one must share
        // strictly more. With counts 4, 7 and 7 the second is returned.
        if (!best || shared > bestShared) {
            best = j;
            bestShared = shared;
        }
    }
    return best;
}

}  // namespace vr
