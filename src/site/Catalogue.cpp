#include "site/Catalogue.h"

#include <cstddef>

#include "text/Cp1251.h"
#include "text/IntConvert.h"
#include "text/TextOps.h"

namespace vr {
namespace {

// The catalogue rules count positions from 1 (0 = not found); these helpers keep that
// counting so each step reads like its rule.
using Pos1 = std::size_t;

const std::string_view kTableStart = "<tbody>";
const std::string_view kTableEnd = "</tbody>";
const std::string_view kRowStart = "<tr><td><a href=\".";  // 18 characters
const std::string_view kLinkEnd = "\">";
const std::string_view kCellSeparator = "</td><td>";
constexpr std::size_t kRowStartLength = 18;
constexpr std::size_t kLinkEndLength = 2;
constexpr std::size_t kCellSeparatorLength = 9;

const std::string& FacultyMarker() {
    // Built from readable text once; 19 characters in Windows-1251.
    static const std::string marker = Utf8ToCp1251("</a><br>Факультет: ");
    return marker;
}

// The characters at positions start1 .. end1 - 1; empty when end1 <= start1. Position 0
// stands for the start of the text.
std::string_view Slice(std::string_view text, Pos1 start1, Pos1 end1) {
    if (start1 < 1) {
        start1 = 1;
    }
    if (end1 <= start1 || start1 > text.size()) {
        return {};
    }
    return text.substr(start1 - 1, end1 - start1);
}

// Name text to title: " (" before the first marker (or at the very start), then the first
// marker of that result removed, then ")".
std::string MakeTitle(std::string_view nameText) {
    const std::string& marker = FacultyMarker();
    std::string title(nameText);
    const std::size_t at = title.find(marker);
    title.insert(at == std::string::npos ? 0 : at, " (");
    // Searched again on purpose: the inserted blank can complete an earlier marker.
    const std::size_t again = title.find(marker);
    if (again != std::string::npos) {
        title.erase(again, marker.size());
    }
    title += ')';
    return title;
}

}  // namespace

void ParseCatalogue(std::string_view page, const std::string& siteRoot, std::int32_t& count,
                    TSource& entries) {
    const Pos1 p = FindFrom(page, kTableStart, 1);
    const Pos1 q = FindFrom(page, kTableEnd, p);
    const std::string_view table = Slice(page, p, q);

    count = 0;
    Pos1 w = 0;
    for (;;) {
        const Pos1 r = FindFrom(table, kRowStart, w + 1);
        if (r == 0) {
            break;
        }
        ++count;
        entries.resize(static_cast<std::size_t>(count));
        TSourceSingle& entry = entries.back();
        entry = TSourceSingle{};  // a reused slot starts as a new entry

        const Pos1 a = r + kRowStartLength;
        const Pos1 u = FindFrom(table, kLinkEnd, a);
        entry.Url = siteRoot + "/2010" + std::string(Slice(table, a, u));

        const Pos1 b = u + kLinkEndLength;
        const Pos1 n = FindFrom(table, kCellSeparator, b);
        entry.Title = MakeTitle(Slice(table, b, n));

        const Pos1 c = n + kCellSeparatorLength;
        const Pos1 t = FindFrom(table, kCellSeparator, c);
        entry.Total = StrToInt(Slice(table, c, t));

        const Pos1 d = t + kCellSeparatorLength;
        const Pos1 v = FindFrom(table, kCellSeparator, d);
        entry.Budget = StrToInt(Slice(table, d, v));

        // A search that found nothing restarts from the table's beginning; a walk that would
        // go back to or before this row could read rows again without end, so it stops.
        if (d <= r) {
            break;
        }
        w = d;
    }
}

void LoadSources(std::int32_t& count, TSource& entries, const std::string& address,
                 const std::string& siteRoot, const PageSource& fetch) {
    const std::string page = fetch(address);
    ParseCatalogue(page, siteRoot, count, entries);
}

}  // namespace vr
