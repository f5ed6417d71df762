#pragma once
// An applicant-list page of the admissions site turned into list lines
// ("%-5s%-7s %s": number, score, one space, name).

#include <string>
#include <string_view>
#include <vector>

namespace vr {

// The field split of the list table: "|" separates, blanks (codes 1-32) end a plain field,
// quoted fields with doubled quotes, a NUL ends the text.
std::vector<std::string> SplitFields(std::string_view text);

// The list lines of one page body.
std::vector<std::string> ParseListPage(std::string_view body);

}  // namespace vr
