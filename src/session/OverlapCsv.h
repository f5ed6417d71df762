#pragma once
// The overlap map as CSV for a spreadsheet: UTF-8, lines ending in CR LF, a header row, and
// every field that holds a quote, a comma or a line break quoted, its quotes doubled. A text
// field that begins with "=", "+", "-", "@", a tab or a CR gets a leading "'", so that a
// spreadsheet takes it as text, never as a formula; numbers are written as they are.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "session/AllLists.h"

namespace vr {

// One text field as CSV writes it.
std::string CsvField(std::string_view text);

// The matrix: a row per specialty (title, size, then its shared count with every specialty
// in map order), under a header of the titles.
std::string MatrixCsv(const OverlapMap& map);

// The figures of SpecialtyTable: a row per ordered pair of the map, or per pair of the
// `selected` specialty only. Columns: specialty, its budget and size, the other specialty,
// its total and budget places and size, the shared count, the share of the specialty's list
// in percent, and the shared lines within the specialty's budget places.
std::string PairsCsv(const OverlapMap& map, std::optional<std::size_t> selected = std::nullopt);

}  // namespace vr
