/*
 * Serializes the generated model and the two text files into one JSON string, built by plain
 * concatenation. ExpectedJson walks the specialties twice, first for catalogue data and then for
 * rows keyed by href, and FileJson renders each TextFile. Text taken from the model goes through
 * Quote. Hrefs, file names and scores come from the same helpers that the pages use, so both sides
 * agree on spelling.
 */
#include "ExpectedJson.h"

#include <cstdio>

#include "Pages.h"

namespace demo {

namespace {

// Bytes of 0x80 and above pass through unchanged, which keeps UTF-8 intact. The loop variable must
// be unsigned: as a signed char such a byte would be negative and fall into the control-character
// branch.
std::string Quote(const std::string& text) {
    std::string q = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            q += '\\';
            q += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            q += buf;
        } else {
            q += static_cast<char>(c);
        }
    }
    return q + "\"";
}

std::string FileJson(const TextFile& f) {
    std::string j = "{\"preamble\": [";
    for (std::size_t i = 0; i < f.preamble.size(); ++i)
        j += (i ? ", " : "") + Quote(f.preamble[i]);
    j += "],\n  \"entries\": [";
    for (std::size_t i = 0; i < f.entries.size(); ++i) {
        const auto& e = f.entries[i];
        j += (i ? ",\n    [" : "\n    [") + std::to_string(e.number) + ", " + Quote(e.name) + ", " +
             Quote(e.score) + "]";
    }
    return j + "]}";
}

}  // namespace

std::string ExpectedJson(const University& u, const TextFile& file1, const TextFile& file2) {
    std::string j = "{\n\"institution\": " + Quote(u.name) + ",\n";
    j += "\"catalogue_page\": \"site/2010/i2010i134.html\",\n";
    j += "\"catalogue\": [";
    for (std::size_t i = 0; i < u.specialties.size(); ++i) {
        const auto& s = u.specialties[i];
        j += i ? ",\n  " : "\n  ";
        // A negative faculty index has no entry in u.faculties, so it is tested before the lookup
        // and written as an unquoted null.
        j += "{\"href\": " + Quote(PageHref(s)) +
             ", \"page\": " + Quote("site/2010/" + PageFileName(s)) +
             ", \"name\": " + Quote(s.name) + ", \"faculty\": " +
             (s.faculty < 0 ? std::string("null") : Quote(u.faculties[std::size_t(s.faculty)])) +
             ", \"total\": " + std::to_string(s.total) +
             ", \"budget\": " + std::to_string(s.budget) +
             ", \"applications\": " + std::to_string(s.rows.size()) + "}";
    }
    j += "],\n";
    // Rows of every list page as [number, name, score], keyed by the page's href.
    j += "\"lists\": {";
    for (std::size_t i = 0; i < u.specialties.size(); ++i) {
        const auto& s = u.specialties[i];
        j += (i ? ",\n" : "\n") + Quote(PageHref(s)) + ": [";
        // Numbering restarts at 1 for each list and follows row order, as in ListPage.
        int number = 0;
        for (const auto& row : s.rows) {
            const auto& a = u.applicants[std::size_t(row.applicant)];
            ++number;
            j += (number > 1 ? ",\n  [" : "\n  [") + std::to_string(number) + ", " + Quote(a.name) +
                 ", " + Quote(ScoreText(a.score100)) + "]";
        }
        j += "]";
    }
    j += "},\n";
    j += "\"files\": {\n\"in1.txt\": " + FileJson(file1) + ",\n\"in2.txt\": " + FileJson(file2) +
         "\n}\n}\n";
    return j;
}

}  // namespace demo
