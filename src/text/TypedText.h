#pragma once
// What the user types (UTF-8, from a text field or the command line) against the program's
// one code page, Windows-1251. The window and the command line both ask here, so a name
// typed in either is folded and refused alike.

#include <string>
#include <string_view>

namespace vr {

// Whether Windows-1251 has a byte for the character.
bool FitsCp1251(char32_t codePoint);

// Whether `utf8` is valid UTF-8 and Windows-1251 holds every one of its characters.
bool FitsCp1251(std::string_view utf8);

// A typed name in Windows-1251. The modifier letter apostrophe ʼ (U+02BC), which the code
// page lacks and some keyboards type, is the apostrophe ' that names are written with; any
// other character the code page cannot hold (and malformed UTF-8) becomes '?'.
std::string NameToCp1251(std::string_view utf8);

// FitsCp1251 for a name: ʼ fits, as NameToCp1251 takes it.
bool NameFitsCp1251(std::string_view utf8);

}  // namespace vr
