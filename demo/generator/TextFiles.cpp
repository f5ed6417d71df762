/*
 * Renders the two applicant lists as text while keeping the parsed form beside it. Entries turns
 * applicant ids into numbered entries, and each Make function writes its lines from those, so text
 * and entries cannot drift apart. Remarks appear only in the text. Both functions draw from the
 * shared Random, so changing the order of calls changes the output.
 */
#include "TextFiles.h"

namespace demo {

namespace {

constexpr const char* kCrLf = "\r\n";

// The words a list carries after the score: recommended, or admitted on condition.
std::string Remark(Random& random, int index) {
    // The index is zero-based. Of the first 90 entries about 70% get the first remark, and 15% of
    // the remaining 30%, or 4.5%, get the second. Later entries skip the first draw altogether.
    if (index < 90 && random.Chance(700))
        return "реком.";
    return random.Chance(150) ? "умовно" : "";
}

std::vector<FileEntry> Entries(const University& u, const std::vector<int>& ids) {
    std::vector<FileEntry> entries;
    for (int id : ids) {
        const auto& a = u.applicants[std::size_t(id)];
        // Numbers start at 1 because the size is read before the push. The comma makes 18750 read
        // "187,5".
        entries.push_back(
            {static_cast<int>(entries.size()) + 1, a.name, ScoreText(a.score100, ',')});
    }
    return entries;
}

}  // namespace

TextFile MakeFile1(Random& random, const University& u) {
    TextFile f;
    f.preamble = {"Рейтинговий список вступників", ""};
    f.entries = Entries(u, u.file1);
    for (const auto& line : f.preamble)
        f.text += line + kCrLf;
    for (const auto& e : f.entries) {
        f.text += std::to_string(e.number) + ". " + e.name + " " + e.score;
        const std::string remark = Remark(random, e.number - 1);
        if (!remark.empty())
            f.text += " " + remark;
        f.text += kCrLf;
    }
    return f;
}

TextFile MakeFile2(Random& random, const University& u) {
    TextFile f;
    f.entries = Entries(u, u.file2);
    for (const auto& e : f.entries) {
        f.text += std::to_string(e.number) + "\t" + e.name + "\t" + e.score;
        const std::string remark = Remark(random, e.number - 1);
        if (!remark.empty())
            f.text += "\t" + remark;
        f.text += kCrLf;
    }
    return f;
}

}  // namespace demo
