#include "session/FindMe.h"

#include <algorithm>
#include <cstring>

#include "match/KeyIndex.h"
#include "match/MatchPasses.h"
#include "text/CharCase.h"

namespace vr {

namespace {

constexpr unsigned char kApostrophe = 0x27;      // '
constexpr unsigned char kRightQuotation = 0x92;  // ’ in Windows-1251

bool IsBlank(unsigned char c) {
    return c == ' ' || c == '\t' || c == 0xA0;  // 0xA0: no-break space
}

}  // namespace

Standing StandingAt(const ListPane& list, const ListPane& other, std::size_t line) {
    std::vector<std::string_view> keys;
    keys.reserve(line);
    for (std::size_t i = 0; i < line; ++i) {
        keys.push_back(MatchKey(list.Line(i)));
    }
    std::size_t above = 0;
    for (const std::size_t found : IndexedFirstOccurrences(SearchedText(other.Text()), keys)) {
        above += found != std::string_view::npos ? 1 : 0;
    }
    return Standing{.place = line + 1,
                    .lines = list.LineCount(),
                    .aboveOnOther = above,
                    .placeIfTheyLeave = line + 1 - above};
}

namespace {

std::optional<Standing> StandingOf(const ListPane& list, const ListPane& other,
                                   const std::vector<std::size_t>& holding) {
    if (holding.empty()) {
        return std::nullopt;
    }
    return StandingAt(list, other, holding.front());
}

}  // namespace

namespace {

// Appends `text` as names are compared (see NormalizedForFind) to `out`.
void AppendNormalized(std::string_view text, std::string& out) {
    const std::size_t begin = out.size();
    bool blank = false;
    for (const char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (IsBlank(u)) {
            blank = out.size() > begin;
            continue;
        }
        if (blank) {
            out += ' ';
            blank = false;
        }
        if (u == kRightQuotation) {
            u = kApostrophe;
        }
        out += static_cast<char>(ToLower1251(u));
    }
}

// Calls `found(at)` for every place `needle` (not empty) begins in `text`, overlapping ones
// too. Knuth, Morris and Pratt's search: time linear in both lengths whatever the letters, where
// a search comparing from each start (or Horspool's, from each end) takes the product of the two
// on a long run of one letter.
template <class Found>
void ForEachOccurrence(std::string_view text, std::string_view needle, Found found) {
    const std::size_t m = needle.size();
    // border[i]: the longest proper prefix of needle[0..i] that is also its suffix.
    std::vector<std::size_t> border(m, 0);
    for (std::size_t i = 1, k = 0; i < m; ++i) {
        while (k > 0 && needle[i] != needle[k]) {
            k = border[k - 1];
        }
        k += needle[i] == needle[k] ? 1 : 0;
        border[i] = k;
    }
    const std::size_t n = text.size();
    for (std::size_t i = 0, k = 0; i < n; ++i) {
        if (k == 0) {
            // Nothing matched yet: skip straight to the next first letter.
            const void* next = std::memchr(text.data() + i, needle[0], n - i);
            if (next == nullptr) {
                return;
            }
            i = static_cast<std::size_t>(static_cast<const char*>(next) - text.data());
        }
        while (k > 0 && text[i] != needle[k]) {
            k = border[k - 1];
        }
        k += text[i] == needle[k] ? 1 : 0;
        if (k == m) {
            found(i + 1 - m);
            k = border[m - 1];
        }
    }
}

}  // namespace

std::string NormalizedForFind(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendNormalized(text, out);
    return out;
}

std::vector<std::size_t> LinesHolding(const ListPane& list, std::string_view name) {
    std::vector<std::size_t> lines;
    const std::string wanted = NormalizedForFind(name);
    if (wanted.empty()) {
        return lines;
    }
    // Every line folded once, one after another, and one search over them all; ends[i] is
    // where line i's folded text ends.
    std::string folded;
    folded.reserve(list.Text().size());
    std::vector<std::size_t> ends;
    ends.reserve(list.LineCount());
    for (std::size_t i = 0; i < list.LineCount(); ++i) {
        AppendNormalized(list.Line(i), folded);
        ends.push_back(folded.size());
    }
    std::size_t line = 0;
    ForEachOccurrence(folded, wanted, [&](std::size_t at) {
        while (ends[line] <= at) {
            ++line;  // the line the place lies in; the places come in order
        }
        // A place that runs on into the next line is no match of either.
        if (at + wanted.size() <= ends[line] && (lines.empty() || lines.back() != line)) {
            lines.push_back(line);
        }
    });
    return lines;
}

namespace {

constexpr std::size_t kBlockLines = 64;
constexpr std::size_t kTripleBits = 4096;
constexpr std::size_t kTripleWords = kTripleBits / 64;

// The filter bit of the three letters at `p`: pairs of letters recur in nearly every block of
// names, runs of three far less.
std::size_t TripleBit(const char* p) {
    const auto a = static_cast<unsigned char>(p[0]);
    const auto b = static_cast<unsigned char>(p[1]);
    const auto c = static_cast<unsigned char>(p[2]);
    return ((static_cast<std::size_t>(a) * 0x9E3779B1u) ^
            (static_cast<std::size_t>(b) * 0x85EBCA77u) ^
            (static_cast<std::size_t>(c) * 0xC2B2AE3Du)) >>
               7 &
           (kTripleBits - 1);
}

}  // namespace

FindIndex::FindIndex(const ListPane& pane) {
    const std::size_t lines = pane.LineCount();
    folded_.reserve(pane.Text().size());
    ends_.reserve(lines);
    tripleBits_.assign((lines + kBlockLines - 1) / kBlockLines * kTripleWords, 0);
    for (std::size_t i = 0; i < lines; ++i) {
        const std::size_t begin = folded_.size();
        AppendNormalized(pane.Line(i), folded_);
        ends_.push_back(folded_.size());
        // Only runs within a line: a name never runs from one line into the next.
        std::uint64_t* bits = &tripleBits_[i / kBlockLines * kTripleWords];
        for (std::size_t p = begin; p + 2 < folded_.size(); ++p) {
            const std::size_t bit = TripleBit(folded_.data() + p);
            bits[bit / 64] |= std::uint64_t{1} << (bit % 64);
        }
    }
}

std::vector<std::size_t> FindIndex::LinesHolding(std::string_view name) const {
    std::vector<std::size_t> lines;
    const std::string wanted = NormalizedForFind(name);
    if (wanted.empty()) {
        return lines;
    }
    std::vector<std::size_t> triples;
    for (std::size_t p = 0; p + 2 < wanted.size(); ++p) {
        triples.push_back(TripleBit(wanted.data() + p));
    }
    std::sort(triples.begin(), triples.end());
    triples.erase(std::unique(triples.begin(), triples.end()), triples.end());

    const std::size_t blocks = (ends_.size() + kBlockLines - 1) / kBlockLines;
    for (std::size_t b = 0; b < blocks; ++b) {
        const std::uint64_t* bits = &tripleBits_[b * kTripleWords];
        const bool may = std::all_of(triples.begin(), triples.end(), [bits](std::size_t bit) {
            return (bits[bit / 64] >> (bit % 64)) & 1;
        });
        if (!may) {
            continue;
        }
        // The block's lines, searched as the whole list would be: places that run on into the
        // next line count for neither.
        std::size_t line = b * kBlockLines;
        const std::size_t last = std::min(ends_.size(), line + kBlockLines);
        const std::size_t from = line == 0 ? 0 : ends_[line - 1];
        const std::string_view text(folded_.data() + from, ends_[last - 1] - from);
        ForEachOccurrence(text, wanted, [&](std::size_t at) {
            at += from;
            while (ends_[line] <= at) {
                ++line;
            }
            if (at + wanted.size() <= ends_[line] && (lines.empty() || lines.back() != line)) {
                lines.push_back(line);
            }
        });
    }
    return lines;
}

StandingIndex::StandingIndex(const ListPane& list, const ListPane& other) {
    std::vector<std::string_view> keys;
    keys.reserve(list.LineCount());
    for (std::size_t i = 0; i < list.LineCount(); ++i) {
        keys.push_back(MatchKey(list.Line(i)));
    }
    const std::vector<std::size_t> found =
        IndexedFirstOccurrences(SearchedText(other.Text()), keys);
    above_.reserve(keys.size() + 1);
    std::uint32_t above = 0;
    for (const std::size_t at : found) {
        above_.push_back(above);
        above += at != std::string_view::npos ? 1 : 0;
    }
    above_.push_back(above);
}

Standing StandingIndex::At(std::size_t line) const {
    const std::size_t above = above_.at(line);
    return Standing{.place = line + 1,
                    .lines = above_.size() - 1,
                    .aboveOnOther = above,
                    .placeIfTheyLeave = line + 1 - above};
}

std::vector<std::size_t> NamesakesOf(const ListPane& list, std::size_t line) {
    std::vector<std::size_t> places;
    const std::string_view key = MatchKey(list.Line(line));
    if (key.empty()) {
        return places;
    }
    for (std::size_t i = 0; i < list.LineCount(); ++i) {
        if (i != line && MatchKey(list.Line(i)) == key) {
            places.push_back(i + 1);
        }
    }
    return places;
}

FindResult FindApplicant(const ListPane& list1, const ListPane& list2, std::string_view name) {
    const std::vector<std::size_t> in1 = LinesHolding(list1, name);
    const std::vector<std::size_t> in2 = LinesHolding(list2, name);
    return {
        .matches1 = in1.size(),
        .matches2 = in2.size(),
        .list1 = StandingOf(list1, list2, in1),
        .list2 = StandingOf(list2, list1, in2),
        .namesakes1 = in1.empty() ? std::vector<std::size_t>{} : NamesakesOf(list1, in1.front()),
        .namesakes2 = in2.empty() ? std::vector<std::size_t>{} : NamesakesOf(list2, in2.front())};
}

}  // namespace vr
