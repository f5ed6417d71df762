#pragma once
// "in1.txt" and "in2.txt": applicant lists as someone copied them out of documents (UTF-8 here;
// written in Windows-1251 with CR LF).

#include <string>
#include <vector>

#include "University.h"

namespace demo {

struct FileEntry {
    int number = 0;
    std::string name;
    std::string score;  // as written in the file
};

struct TextFile {
    std::vector<std::string> preamble;  // lines before the first entry
    std::vector<FileEntry> entries;
    std::string text;  // the whole file
};

// A numbered list, "12. Коваль Ірина Петрівна 195,5 реком.", under a heading line.
TextFile MakeFile1(Random& random, const University& u);
// A list pasted from a spreadsheet: number, name, score and remark separated by tabs.
TextFile MakeFile2(Random& random, const University& u);

}  // namespace demo
