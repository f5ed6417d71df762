#include "session/FindMe.h"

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

std::string NormalizedForFind(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool blank = false;
    for (const char c : text) {
        auto u = static_cast<unsigned char>(c);
        if (IsBlank(u)) {
            blank = !out.empty();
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
    return out;
}

std::vector<std::size_t> LinesHolding(const ListPane& list, std::string_view name) {
    std::vector<std::size_t> lines;
    const std::string wanted = NormalizedForFind(name);
    if (wanted.empty()) {
        return lines;
    }
    for (std::size_t i = 0; i < list.LineCount(); ++i) {
        if (NormalizedForFind(list.Line(i)).find(wanted) != std::string::npos) {
            lines.push_back(i);
        }
    }
    return lines;
}

FindResult FindApplicant(const ListPane& list1, const ListPane& list2, std::string_view name) {
    const std::vector<std::size_t> in1 = LinesHolding(list1, name);
    const std::vector<std::size_t> in2 = LinesHolding(list2, name);
    return {.matches1 = in1.size(),
            .matches2 = in2.size(),
            .list1 = StandingOf(list1, list2, in1),
            .list2 = StandingOf(list2, list1, in2)};
}

}  // namespace vr
