/*
 * Turns an overlap map into CSV text, either as a square matrix or as one row per pair of
 * specialties. Titles are converted to UTF-8 and escaped by CsvField, while numbers go unescaped
 * into AddRow, which only joins the fields and ends the line. The whole text is built in memory
 * and returned.
 */
#include "session/OverlapCsv.h"

#include <cstdio>
#include <vector>

#include "text/Cp1251.h"

namespace vr {

namespace {

std::string Title(const OverlapMap& map, std::size_t i) {
    return CsvField(Cp1251ToUtf8(map.titles[i]));
}

// A share is a fraction of 1: 0.256 becomes "25.6", with one decimal.
std::string Percent(double share) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", share * 100);
    return buffer;
}

// Joins the fields as they are, so a text field must have gone through CsvField first; a bare
// comma in it would split the column.
void AddRow(std::string& csv, const std::vector<std::string>& fields) {
    for (std::size_t f = 0; f < fields.size(); ++f) {
        if (f > 0)
            csv += ',';
        csv += fields[f];
    }
    csv += "\r\n";
}

}  // namespace

std::string CsvField(std::string_view text) {
    // A spreadsheet runs a cell that begins like a formula (=HYPERLINK(…) in a title from the
    // site); the apostrophe makes it text and is not shown.
    std::string cell;
    if (!text.empty() && std::string_view("=+-@\t\r").find(text.front()) != std::string_view::npos)
        cell = "'";
    cell += text;
    // Tested after the apostrophe was added, so both rules can apply to one field: =a"b first
    // becomes '=a"b and leaves as "'=a""b".
    if (cell.find_first_of("\",\r\n") == std::string::npos)
        return cell;
    std::string field = "\"";
    for (const char c : cell) {
        if (c == '"')
            field += '"';
        field += c;
    }
    field += '"';
    return field;
}

std::string MatrixCsv(const OverlapMap& map) {
    std::string csv;
    std::vector<std::string> header = {"specialty", "size"};
    for (std::size_t j = 0; j < map.titles.size(); ++j)
        header.push_back(Title(map, j));
    AddRow(csv, header);
    for (std::size_t i = 0; i < map.titles.size(); ++i) {
        std::vector<std::string> row = {Title(map, i), std::to_string(map.sizes[i])};
        // The counts follow the header's title order, so the row for i has its own column at j =
        // i.
        for (const std::size_t count : map.shared[i])
            row.push_back(std::to_string(count));
        AddRow(csv, row);
    }
    return csv;
}

std::string PairsCsv(const OverlapMap& map, std::optional<std::size_t> selected) {
    std::string csv;
    AddRow(csv, {"specialty", "budget", "size", "other", "other_total", "other_budget",
                 "other_size", "shared", "share_percent", "shared_in_budget"});
    for (std::size_t i = 0; i < map.titles.size(); ++i) {
        // Without a selection no row is skipped, and a pair then appears twice, once from each
        // side.
        if (selected && *selected != i)
            continue;
        for (const SpecialtyFigures& row : SpecialtyTable(map, i)) {
            AddRow(csv, {Title(map, i), std::to_string(map.places[i].budget),
                         std::to_string(map.sizes[i]), Title(map, row.other),
                         std::to_string(row.places.total), std::to_string(row.places.budget),
                         std::to_string(row.size), std::to_string(row.shared), Percent(row.share),
                         std::to_string(row.sharedInBudget)});
        }
    }
    return csv;
}

}  // namespace vr
