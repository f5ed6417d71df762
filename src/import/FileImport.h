#pragma once
// An applicant list scanned out of a free-text file: names of letters, each followed
// somewhere further on by a score of digits, commas and full stops.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "text/ListPane.h"

namespace vr {

// The list lines ("%-5d" number, "%-7s" score, name) of a text whose line breaks are already
// CR LF; removes "реком." and "умовно" first.
std::vector<std::string> ScanEntries(std::string_view text);

// A file's bytes as the import reads them: valid UTF-8 holding a non-ASCII character (or
// starting with a byte-order mark) is converted to Windows-1251; anything else is kept.
std::string DecodeListFile(std::string_view raw);
// Whether DecodeListFile converts the bytes (they are UTF-8 by the rule above).
bool IsUtf8ListText(std::string_view raw);

// Loads `name` (Windows-1251, taken against the current directory) into the pane and
// replaces it by the scanned list lines. A file that cannot be opened throws FileError and
// leaves the pane as it was.
void LoadListFromFile(ListPane& pane, const std::string& name);
// The same for a path as the file system spells it.
void LoadListFromPath(ListPane& pane, const std::filesystem::path& file);
// The pane's text LoadListFromPath gives it (every list line followed by CR LF), without a pane:
// two lists can be read at once. Throws FileError as it does.
std::string ListTextFromPath(const std::filesystem::path& file);

}  // namespace vr
