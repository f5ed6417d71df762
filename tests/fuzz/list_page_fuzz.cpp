// The applicant-list page: the parser (which works through the table in chunks) against a
// plain reading of the rules on the whole text, and the field split against its own plain
// reading. Both must give the same fields and lines on every input.
//
// Input: a mode byte, then two bytes of filler length and a filler byte; the filler is put
// into the rest at a position given by one more byte, so that the chunk boundaries of the
// parser fall anywhere in the fuzzer's mark-up without the fuzzer writing 16 KB itself.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "site/ListPage.h"

namespace {

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) >= 1 && static_cast<unsigned char>(c) <= 32;
}

std::vector<std::string> ReferenceSplit(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    std::vector<std::string> fields;
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && IsBlank(text[i]))
        ++i;
    while (i < n) {
        std::string field;
        if (text[i] == '"') {
            ++i;
            while (i < n) {
                if (text[i] != '"') {
                    field += text[i++];
                } else if (i + 1 < n && text[i + 1] == '"') {
                    field += '"';
                    i += 2;
                } else {
                    ++i;  // the closing quote
                    break;
                }
            }
        } else {
            while (i < n && !IsBlank(text[i]) && text[i] != '|')
                field += text[i++];
        }
        fields.push_back(field);
        while (i < n && IsBlank(text[i]))
            ++i;
        if (i < n && text[i] == '|') {
            if (i == n - 1)
                fields.emplace_back();
            ++i;
            while (i < n && IsBlank(text[i]))
                ++i;
        }
    }
    return fields;
}

std::string ReferenceReplace(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == from[0] && text.substr(i, from.size()) == from) {
            out += to;
            i += from.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::string Pad(std::string text, std::size_t width) {
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

std::vector<std::string> ReferencePage(std::string_view body) {
    // "<tbody>" and the first "<tr><td>": 15 characters skipped by count.
    const std::size_t tbody = body.find("<tbody>");
    const std::size_t start = tbody == std::string_view::npos ? 14 : tbody + 15;
    const std::size_t end =
        start <= body.size() ? body.find("</table>", start) : std::string_view::npos;
    std::string table;
    if (end != std::string_view::npos)
        table = body.substr(start, end - start);
    table = ReferenceReplace(table, "<tr><td>", "|");
    table = ReferenceReplace(table, "</td><td style=\"background:#5f5\">", "|");
    table = ReferenceReplace(table, "</td><td>", "|");
    table = ReferenceReplace(table, "</td></tr>", "");
    table = ReferenceReplace(table, " ", "_");
    const std::vector<std::string> fields = ReferenceSplit(table);
    std::vector<std::string> lines;
    for (std::size_t r = 0; r + 10 <= fields.size(); r += 10) {
        std::string name = fields[r + 1];
        for (char& c : name)
            c = c == '_' ? ' ' : c;
        lines.push_back(Pad(fields[r], 5) + Pad(fields[r + 2], 7) + " " + name);
    }
    return lines;
}

void CheckSame(const std::vector<std::string>& got, const std::vector<std::string>& want) {
    if (got == want)
        return;
    std::fprintf(stderr, "got %zu, want %zu\n", got.size(), want.size());
    for (std::size_t i = 0; i < got.size() || i < want.size(); ++i) {
        if (i >= got.size() || i >= want.size() || got[i] != want[i]) {
            std::fprintf(stderr, "first difference at %zu\n", i);
            break;
        }
    }
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vr::fuzz::Bytes in(data, size);
    const std::uint8_t mode = in.Byte();
    const std::size_t fillerSize = in.Word() % 34000;
    const char filler = static_cast<char>(in.Byte());
    const std::size_t fillerAt = in.Byte();
    const std::string_view rest = in.Rest();

    std::string text(rest);
    if (mode & 1)
        text.insert(std::min(fillerAt, text.size()), fillerSize, filler);

    CheckSame(vr::SplitFields(text), ReferenceSplit(text));
    const std::vector<std::string> lines = vr::ParseListPage(text);
    CheckSame(lines, ReferencePage(text));
    for (const std::string& line : lines)
        VR_FUZZ_CHECK(line.size() >= 13 && line.find('\0') == std::string::npos);
    return 0;
}
