#pragma once
// Plain readings of the rules the core implements with care for speed and size: the
// replacements, the field split, the list page and the scan of a list file's text. Each works
// on the whole text at once in the most obvious way, so that the unit tests and the fuzz
// targets can hold the real code against it on inputs too many or too large to write out.
// Header-only and free of the core and of gtest, as the fuzz targets include it too.

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vr::test {

// Every `from` replaced by `to`, left to right, without looking at inserted text again; an
// empty `from` changes nothing.
inline std::string ReferenceReplace(std::string_view text, std::string_view from,
                                    std::string_view to) {
    if (from.empty())
        return std::string(text);
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text.substr(i, from.size()) == from) {
            out += to;
            i += from.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

// The field split: the first NUL ends the text; fields are parted by "|" or by blanks (bytes 1
// to 32); a field in quotes keeps its blanks and "|", and "" inside it is one quote.
inline std::vector<std::string> ReferenceSplit(std::string_view text) {
    const auto blank = [](char c) {
        return static_cast<unsigned char>(c) >= 1 && static_cast<unsigned char>(c) <= 32;
    };
    text = text.substr(0, text.find('\0'));
    std::vector<std::string> fields;
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && blank(text[i]))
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
            while (i < n && !blank(text[i]) && text[i] != '|')
                field += text[i++];
        }
        fields.push_back(field);
        while (i < n && blank(text[i]))
            ++i;
        if (i < n && text[i] == '|') {
            if (i == n - 1)
                fields.emplace_back();
            ++i;
            while (i < n && blank(text[i]))
                ++i;
        }
    }
    return fields;
}

// The list lines of an applicant-list page: the table after "<tbody>" up to "</table>", its
// mark-up made "|", its spaces "_", split into fields, and every whole row of ten fields made
// "%-5s%-7s %s" of number, score and name (the name's "_" made spaces again).
inline std::vector<std::string> ReferenceListPage(std::string_view body) {
    const auto padded = [](std::string text, std::size_t width) {
        text.resize(std::max(text.size(), width), ' ');
        return text;
    };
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
        std::replace(name.begin(), name.end(), '_', ' ');
        lines.push_back(padded(fields[r], 5) + padded(fields[r + 2], 7) + " " + name);
    }
    return lines;
}

// A letter of a name in Windows-1251: the apostrophe, Є Ї І і є ї, and А..я.
inline bool IsNameLetter(char c) {
    const auto u = static_cast<unsigned char>(c);
    return u == 0x27 || u == 0xAA || u == 0xAF || u == 0xB2 || u == 0xB3 || u == 0xBA ||
           u == 0xBF || u >= 0xC0;
}

// A character of a score: a digit, "," or ".".
inline bool IsScoreCharacter(char c) {
    return c == ',' || c == '.' || (c >= '0' && c <= '9');
}

// The list lines the scan of a list file's text (Windows-1251) makes: every "реком." and then
// every "умовно" removed; then, again and again, a name of letters from the next letter, with
// one space for each of the first two non-letters, ended by the third; the score is the next
// run of score characters; the line is "%-5d%-7s" of its running number and score, then the
// name.
inline std::vector<std::string> ReferenceScan(std::string_view input) {
    const auto removed = [](std::string_view text, std::string_view word) {
        std::string out;
        for (std::size_t i = 0; i < text.size();) {
            if (text.substr(i, word.size()) == word) {
                i += word.size();
            } else {
                out += text[i++];
            }
        }
        return out;
    };
    const std::string t = removed(removed(input, "\xF0\xE5\xEA\xEE\xEC."),  // "реком."
                                  "\xF3\xEC\xEE\xE2\xED\xEE");              // "умовно"
    std::vector<std::string> lines;
    std::size_t i = 0;
    int n = 0;
    for (;;) {
        while (i < t.size() && !IsNameLetter(t[i]))
            ++i;
        if (i == t.size())
            return lines;
        std::string name;
        int separators = 0;
        for (; i < t.size(); ++i) {
            if (IsNameLetter(t[i])) {
                name += t[i];
            } else if (++separators == 3) {
                break;
            } else {
                name += ' ';
            }
        }
        while (i < t.size() && !IsScoreCharacter(t[i]))
            ++i;
        std::string score;
        while (i < t.size() && IsScoreCharacter(t[i]))
            score += t[i++];
        std::string line = std::to_string(++n);
        line.resize(std::max<std::size_t>(line.size(), 5), ' ');
        score.resize(std::max<std::size_t>(score.size(), 7), ' ');
        lines.push_back(line + score + name);
    }
}

}  // namespace vr::test
