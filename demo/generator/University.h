#pragma once
// The demo institution: its specialties, its applicants and every applicant list, all in
// UTF-8. The pages, the text files and the expected data are written from this one model.

#include <array>
#include <string>
#include <vector>

#include "Random.h"

namespace demo {

struct Applicant {
    std::string name;
    int score100 = 0;  // the score in hundredths; one score per applicant on every list
};

// The score as the site writes it: "190", "187.5", "195.25" (with `point` as the separator).
std::string ScoreText(int score100, char point = '.');

// One row of an applicant list: the applicant and the cells after the score.
struct ListRow {
    int applicant = 0;
    std::array<std::string, 7> extra;    // cells 4 to 10
    std::array<bool, 10> highlighted{};  // per cell, 0-based; cell 0 never is
    bool lineBreakAfter = false;         // CR LF between this row and the next
};

struct Specialty {
    std::string name;
    int faculty = -1;  // index into University::faculties; -1: the row names no faculty
    int page = 0;      // the list page is "p<page>.html"
    int total = 0;
    int budget = 0;
    std::vector<ListRow> rows;  // by score, highest first
};

struct University {
    std::string name;
    std::vector<std::string> faculties;
    std::vector<Specialty> specialties;  // in catalogue order
    std::vector<Applicant> applicants;
    std::vector<int> file1, file2;  // applicants of "in1.txt" and "in2.txt", by score
};

University BuildUniversity(Random& random);

}  // namespace demo
