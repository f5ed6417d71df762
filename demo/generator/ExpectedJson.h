#pragma once
// expected.json: what the generator put on the site and into the files, for end-to-end tests.

#include <string>

#include "TextFiles.h"
#include "University.h"

namespace demo {

std::string ExpectedJson(const University& u, const TextFile& file1, const TextFile& file2);

}  // namespace demo
