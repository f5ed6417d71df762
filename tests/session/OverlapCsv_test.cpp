/*
 * Checks the CSV text written for an overlap map. CsvField is tried alone first, because the
 * titles in both exports follow its rules for quoting and for text that begins like a formula.
 * MatrixCsv and PairsCsv are then given small maps and compared byte for byte, line ends included.
 * ThreeSpecialties supplies titles that need quoting and one specialty with an empty list.
 */
#include "session/OverlapCsv.h"

#include <gtest/gtest.h>

#include <string>

#include "support/ListLines.h"

namespace vr {
namespace {

using test::W;

// A comma, a quote, CR or LF puts the field in quotes, and quotes inside it are doubled. A field
// that starts with a quote therefore starts with three in the output; outer spaces neither cause
// quoting nor get trimmed.
TEST(CsvField, QuotesOnlyWhatNeedsIt) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"Право (Юридичний)", "Право (Юридичний)"},
        {"a,b", "\"a,b\""},
        {"\"Лінгва\" школа", "\"\"\"Лінгва\"\" школа\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"lone\nLF", "\"lone\nLF\""},
        {" spaced ", " spaced "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CsvField(c.in), c.out) << c.in;
}

// The apostrophe goes in front before quoting is decided, so "\r=1" ends up as an apostrophe
// inside the quotes. A leading tab gets the apostrophe alone, a leading LF the quotes alone.
TEST(CsvField, AFieldThatBeginsLikeAFormulaIsText) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"=1+1", "'=1+1"},
        {"=HYPERLINK(\"http://evil.test/\",\"Право\")",
         "\"'=HYPERLINK(\"\"http://evil.test/\"\",\"\"Право\"\")\""},
        {"+380", "'+380"},
        {"-2+3", "'-2+3"},
        {"@SUM(A1:A9)", "'@SUM(A1:A9)"},
        {"\t=1", "'\t=1"},
        {"\r=1", "\"'\r=1\""},
        {"-", "'-"},
        {"'=1", "'=1"},                  // already text in a spreadsheet
        {"Право=Закон", "Право=Закон"},  // only the first character counts
        {" =1", " =1"},
        {"\n=1", "\"\n=1\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CsvField(c.in), c.out) << c.in;
}

// Three specialties; the titles hold a comma, quotes and a line break.
OverlapMap ThreeSpecialties() {
    OverlapMap map;
    map.titles = {W("Право, міжнародне"), W("\"Історія\""), W("Фізика\nприкладна")};
    map.places = {{100, 2}, {50, 1}, {30, 0}};
    map.sizes = {3, 2, 0};
    // Each diagonal cell equals the specialty's own size, and the table is symmetric.
    map.shared = {{3, 2, 0}, {2, 2, 0}, {0, 0, 0}};
    map.sharedInBudget = {{2, 1, 0}, {1, 1, 0}, {0, 0, 0}};
    return map;
}

TEST(OverlapCsv, MatrixUnderAHeaderOfTitles) {
    EXPECT_EQ(MatrixCsv(ThreeSpecialties()),
              "specialty,size,\"Право, міжнародне\",\"\"\"Історія\"\"\",\"Фізика\nприкладна\"\r\n"
              "\"Право, міжнародне\",3,3,2,0\r\n"
              "\"\"\"Історія\"\"\",2,2,2,0\r\n"
              "\"Фізика\nприкладна\",0,0,0,0\r\n");
}

TEST(OverlapCsv, PairsOfEverySpecialtyOrOfOne) {
    const std::string header =
        "specialty,budget,size,other,other_total,other_budget,other_size,shared,share_percent,"
        "shared_in_budget\r\n";
    // The percentage is taken of the first-named specialty's size: 2 of 3 is 66.7 here, while the
    // reverse pair below gives 2 of 2, or 100.0. A size of 0 gives 0.0.
    const std::string ofFirst =
        "\"Право, міжнародне\",2,3,\"\"\"Історія\"\"\",50,1,2,2,66.7,1\r\n"
        "\"Право, міжнародне\",2,3,\"Фізика\nприкладна\",30,0,0,0,0.0,0\r\n";
    // With an index, only that specialty's rows are written; it is not paired with itself.
    EXPECT_EQ(PairsCsv(ThreeSpecialties(), 0), header + ofFirst);
    EXPECT_EQ(PairsCsv(ThreeSpecialties()),
              header + ofFirst +
                  "\"\"\"Історія\"\"\",1,2,\"Право, міжнародне\",100,2,3,2,100.0,1\r\n"
                  "\"\"\"Історія\"\"\",1,2,\"Фізика\nприкладна\",30,0,0,0,0.0,0\r\n"
                  "\"Фізика\nприкладна\",0,0,\"Право, міжнародне\",100,2,3,0,0.0,0\r\n"
                  "\"Фізика\nприкладна\",0,0,\"\"\"Історія\"\"\",50,1,2,0,0.0,0\r\n");
}

TEST(OverlapCsv, TitlesThatBeginLikeFormulasAreTextInEveryExport) {
    OverlapMap map;
    map.titles = {W("=cmd|' /C calc'!A0"), W("@Історія")};
    map.places = {{10, -1}, {5, 2}};  // a damaged catalogue's negative count stays a number
    map.sizes = {1, 1};
    map.shared = {{1, 0}, {0, 1}};
    map.sharedInBudget = {{0, 0}, {0, 1}};
    EXPECT_EQ(MatrixCsv(map),
              "specialty,size,'=cmd|' /C calc'!A0,'@Історія\r\n"
              "'=cmd|' /C calc'!A0,1,1,0\r\n"
              "'@Історія,1,0,1\r\n");
    EXPECT_EQ(PairsCsv(map, 0),
              "specialty,budget,size,other,other_total,other_budget,other_size,shared,"
              "share_percent,shared_in_budget\r\n"
              "'=cmd|' /C calc'!A0,-1,1,'@Історія,5,2,1,0,0.0,0\r\n");
}

}  // namespace
}  // namespace vr
