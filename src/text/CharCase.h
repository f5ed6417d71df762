#pragma once
// Letter case for the whole Windows-1251 code page, from one table: Latin, Cyrillic and the
// Ukrainian and Belarusian letters (Є/є, І/і, Ї/ї, Ґ/ґ, Ё/ё, Ў/ў, Ј/ј, Ѕ/ѕ, Љ/љ, Њ/њ, Ћ/ћ,
// Ќ/ќ, Џ/џ, Ђ/ђ, Ѓ/ѓ).

#include <string_view>

namespace vr {

unsigned char ToUpper1251(unsigned char c);
unsigned char ToLower1251(unsigned char c);

// Whole texts equal when letter case is ignored.
bool EqualsIgnoreCase(std::string_view a, std::string_view b);

// `text` begins with `prefix` when letter case is ignored.
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);

}  // namespace vr
