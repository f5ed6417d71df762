/*
 * Pins the exact output of ScanEntries, which turns list text in a single-byte Cyrillic encoding
 * into numbered lines of score and name. The table cases are written in UTF-8 and go through W and
 * WLines before the comparison, while the byte-level tests build much of their input from raw
 * values. Two sweeps over the 256 byte values fix which bytes can form a name and which can form a
 * score, and further tests cover field widths and inputs of several megabytes. The last test
 * checks the helper predicates against literal character sets, then compares ScanEntries with
 * ReferenceScan on seeded random texts.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "ImportTestUtil.h"
#include "import/FileImport.h"
#include "support/ReferenceReadings.h"

namespace vr {
namespace {

using test::ReferenceScan;
using test::W;
using test::WLines;

struct ScanCase {
    const char* what;
    std::string textUtf8;
    // One string per output line, without a line break; an empty vector means the text holds no
    // entry.
    std::vector<std::string> expectedUtf8;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the description in place
// of a dump of the struct's bytes.
void PrintTo(const ScanCase& c, std::ostream* os) {
    *os << c.what;
}

class ScanEntriesTable : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScanEntriesTable, GivesTheListLines) {
    const ScanCase& c = GetParam();
    EXPECT_EQ(ScanEntries(W(c.textUtf8)), WLines(c.expectedUtf8)) << c.what;
}

// An expected line is the running number padded to five characters, the score padded to seven,
// then three words joined by two spaces, where the second and third word may be empty. Single
// separators divide the words, so in "Лис 180" the space ends the first word, the second is empty,
// the "1" counts as the next separator and the third is empty too. That leaves "80" as the score
// and two spaces after the name. With two words, as in "Іванов Іван 150", the space before the
// number is the second separator and the score stays whole.
const ScanCase kScanCases[] = {
    {.what = "worked example, line breaks already CR LF",
     .textUtf8 = "1. Коваль Ірина Петрівна 195,5 реком.\r\n"
                 "2. Ґудзь Дем'ян Олегович 190 умовно\r\n"
                 "3. Бондар-Ткач Олег Іванович 187.25\r\n"
                 "4. Лис 180\r\n"
                 "5. Мельник Анна Іванівна",
     .expectedUtf8 = {"1    195,5  Коваль Ірина Петрівна", "2    190    удзь Дем'ян Олегович",
                      "3    187.25 Бондар Ткач Олег", "4    80     Лис  ",
                      "5           Мельник Анна Іванівна"}},
    {.what = "empty text", .textUtf8 = "", .expectedUtf8 = {}},
    {.what = "no name letter: digits, Latin, Ґ ґ Ё ё, typographic apostrophe",
     .textUtf8 = "123 456,7\r\n--- Ivanenko Petro; Ґґ Ёё ’ 8.9\r\n",
     .expectedUtf8 = {}},
    {.what = "one word and a three-digit score: two trailing spaces, first digit lost",
     .textUtf8 = "Лис 180",
     .expectedUtf8 = {"1    80     Лис  "}},
    {.what = "hyphenated surname: the patronymic is skipped",
     .textUtf8 = "Квітка-Основ'яненко Григорій Федорович 200",
     .expectedUtf8 = {"1    200    Квітка Основ'яненко Григорій"}},
    {.what = "name at the end of a line takes the next row's number as its score",
     .textUtf8 = "Петренко Ольга\r\n1. Іванов Іван 150\r\n",
     .expectedUtf8 = {"1    1.     Петренко Ольга ", "2    150    Іванов Іван "}},
    {.what = "two names on two lines without a score between them",
     .textUtf8 = "Лис\r\nКіт 100",
     .expectedUtf8 = {"1    100    Лис  Кіт"}},
    {.what = "score of exactly seven characters: no space before the name",
     .textUtf8 = "Шевченко 11234567",
     .expectedUtf8 = {"1    1234567Шевченко  "}},
    {.what = "score longer than seven characters is written whole",
     .textUtf8 = "Шевченко 1234567,89",
     .expectedUtf8 = {"1    234567,89Шевченко  "}},
    {.what = "capitalised words are not removed and are read as a name",
     .textUtf8 = "Коваль 190 Реком. Умовно",
     .expectedUtf8 = {"1    90     Коваль  ", "2           Реком  Умовно"}},
    {.what = "lower-case words are removed",
     .textUtf8 = "Коваль 190 реком. умовно",
     .expectedUtf8 = {"1    90     Коваль  "}},
    {.what = "\"реком.\" goes first, which can join an \"умовно\"",
     .textUtf8 = "Лис 180 умреком.овно",
     .expectedUtf8 = {"1    80     Лис  "}},
    {.what = "\"реком\" without its full stop stays",
     .textUtf8 = "Лис 180 реком",
     .expectedUtf8 = {"1    80     Лис  ", "2           реком"}},
    {.what = "typographic apostrophe is a separator",
     .textUtf8 = "Дем’ян 190",
     .expectedUtf8 = {"1    190    Дем ян "}},
    {.what = "Ґ, ґ and Ё are separators; letters on the way to the score are skipped",
     .textUtf8 = "Ґалаґан Ёлка 150",
     .expectedUtf8 = {"1    150    ала ан "}},
    {.what = "tab and Latin letters are separators",
     .textUtf8 = "Іван\tPetro 100",
     .expectedUtf8 = {"1    100    Іван  "}},
    {.what = "a name at the very end has an empty score",
     .textUtf8 = "Мельник",
     .expectedUtf8 = {"1           Мельник"}},
    {.what = "separators standing apart and together all count",
     .textUtf8 = "А Б  В 1",
     .expectedUtf8 = {"1    1      А Б "}},
    {.what = "a score with a full stop and commas is copied as written",
     .textUtf8 = "Бойко Ірина 1,2.3,4 Ткач 150",
     .expectedUtf8 = {"1    1,2.3,4Бойко Ірина ", "2    50     Ткач  "}},
};

// Tests are numbered by position in the table, so a row inserted in the middle renumbers those
// after it; the description identifies a case more reliably.
INSTANTIATE_TEST_SUITE_P(Cases, ScanEntriesTable, ::testing::ValuesIn(kScanCases));

TEST(ScanEntries, ExactlyTheSeventyOneNameLetters) {
    // The apostrophe, Є Ї І і є ї, and А..я.
    std::vector<int> expected = {0x27, 0xAA, 0xAF, 0xB2, 0xB3, 0xBA, 0xBF};
    for (int b = 0xC0; b <= 0xFF; ++b) {
        expected.push_back(b);
    }
    // Seven single values plus the 64 from 0xC0 to 0xFF.
    ASSERT_EQ(expected.size(), 71u);

    std::vector<int> letters;
    // The counter is an int because an 8-bit one would wrap to 0 after 255 and the loop would not
    // end.
    for (int b = 0; b < 256; ++b) {
        // The "1" is used up as the second separator, as in "Лис 180", so a name letter gives one
        // line with a blank score and any other byte gives none.
        const std::string text = std::string(1, static_cast<char>(b)) + " 1";
        const std::vector<std::string> lines = ScanEntries(text);
        if (!lines.empty()) {
            letters.push_back(b);
            ASSERT_EQ(lines.size(), 1u) << b;
            EXPECT_EQ(lines[0], "1           " + std::string(1, static_cast<char>(b)) + "  ");
        }
    }
    EXPECT_EQ(letters, expected);
}

TEST(ScanEntries, ExactlyTheTwelveScoreCharacters) {
    const std::string expected = ",.0123456789";
    std::string scoreChars;
    for (int b = 0; b < 256; ++b) {
        // "Я" and three tabs: the third tab ends the name and the byte after it is the
        // candidate score.
        const std::string text = W("Я") + "\t\t\t" + std::string(1, static_cast<char>(b));
        const std::vector<std::string> lines = ScanEntries(text);
        ASSERT_FALSE(lines.empty()) << b;
        // The score field starts after the five characters of the number. One score character
        // fills it with six spaces behind; any other byte leaves it blank.
        const std::string score = lines[0].substr(5, 7);
        if (score != "       ") {
            scoreChars += static_cast<char>(b);
            EXPECT_EQ(score, std::string(1, static_cast<char>(b)) + "      ");
        }
    }
    // The characters were collected in ascending byte order, so the expected string has to list
    // them in that order too.
    EXPECT_EQ(scoreChars, expected);
}

TEST(ScanEntries, RunningNumberOfFiveDigitsIsFollowedDirectlyByTheScore) {
    std::string text;
    for (int k = 0; k < 12345; ++k) {
        // "реком." is removed before names are read; if it stayed, each row would yield a second
        // entry and the count would double.
        text += W("Бойко Ірина 187,5 реком.\r\n");
    }
    const std::vector<std::string> lines = ScanEntries(text);
    ASSERT_EQ(lines.size(), 12345u);
    EXPECT_EQ(lines[0], W("1    187,5  Бойко Ірина "));
    EXPECT_EQ(lines[9998], W("9999 187,5  Бойко Ірина "));
    // Number 10000 fills its five-character field, so no space is left before the score; 9999
    // still leaves one.
    EXPECT_EQ(lines[9999], W("10000187,5  Бойко Ірина "));
    EXPECT_EQ(lines[12344], W("12345187,5  Бойко Ірина "));
}

TEST(ScanEntries, AllByteValuesInOrder) {
    std::string text;
    for (int b = 1; b < 256; ++b) {
        text += static_cast<char>(b);
    }
    // The apostrophe starts a name, "(" and ")" become spaces, "*" ends it; "," is the score.
    // Then Є (0xAA) starts a name that finds no score character after it.
    const std::vector<std::string> expected = {"1    ,      '  ", "2           \xAA  "};
    // The score is "," alone because "-" ends the run. The later letters start no third entry:
    // they are passed over while the second one looks for its score up to the end of the text.
    EXPECT_EQ(ScanEntries(text), expected);
}

TEST(ScanEntries, OnlySeparatorsGiveNothing) {
    std::string text;
    // Digits, Latin letters and the bytes for Ґ, ґ and the typographic apostrophe are included
    // because none of them may start a name, even in a long text.
    const std::string_view pattern = " -\t\r\n,.0123456789\xA5\xB4\x92!?Az";
    text.reserve(8'000'000);
    while (text.size() < 8'000'000) {
        text += pattern;
    }
    EXPECT_TRUE(ScanEntries(text).empty());
}

TEST(ScanEntries, LongRunsOfLettersAndDigits) {
    const std::string name(3'000'000, '\xC0');
    const std::string digits(3'000'000, '7');
    const std::vector<std::string> lines = ScanEntries(name + " " + digits);
    ASSERT_EQ(lines.size(), 1u);
    // The first digit serves as the second separator, which leaves 2,999,999 digits. A score
    // beyond seven characters is neither cut nor padded, so the name follows it directly.
    EXPECT_EQ(lines[0], "1    " + digits.substr(1) + name + "  ");
}

TEST(ScanEntries, AgreesWithAPlainTranscriptionOnRandomTexts) {
    // The plain transcription knows the seventy-one letters and twelve score characters.
    const std::string letters =
        W("'ЄЇІієїАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя");
    const std::string scoreChars = ",.0123456789";
    // One byte per letter after conversion. The literals list the characters in ascending byte
    // order, to match the strings gathered by the loop below.
    EXPECT_EQ(letters.size(), 71u);
    std::string referenceLetters;
    std::string referenceScoreChars;
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        if (test::IsNameLetter(c)) {
            referenceLetters += c;
        }
        if (test::IsScoreCharacter(c)) {
            referenceScoreChars += c;
        }
    }
    EXPECT_EQ(referenceLetters, letters);
    EXPECT_EQ(referenceScoreChars, scoreChars);

    // The fixed seed repeats the same texts on each run with a given standard library; the
    // distributions may draw differently in another one.
    std::mt19937 rng(20100715);
    // Fragments such as "ум", "реком." and "овно" can land side by side, so that removing one word
    // forms another. The NUL needs the counted constructor, since a plain "\0" literal would give
    // an empty string.
    const std::vector<std::string> pieces = {W("а"),      W("Я"),
                                             W("і"),      W("Ї"),
                                             "'",         "\x92",
                                             "\xA5",      "\xB4",
                                             " ",         "  ",
                                             "\r\n",      "\r",
                                             "\n",        "-",
                                             ",",         ".",
                                             "0",         "7",
                                             "12",        "a",
                                             "\t",        std::string(1, '\0'),
                                             W("реком."), W("умовно"),
                                             W("ум"),     W("реком"),
                                             W("овно"),   W("Реком."),
                                             "\xFF",      "\x80"};
    std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
    std::uniform_int_distribution<int> length(0, 120);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        const int count = length(rng);
        for (int k = 0; k < count; ++k) {
            // Two rounds in three join pieces, which makes removable words and line breaks
            // frequent; the third draws raw bytes to reach values the pieces lack.
            text +=
                round % 3 == 2 ? std::string(1, static_cast<char>(byte(rng))) : pieces[pick(rng)];
        }
        // Stops at the first mismatch; a count of 0 also puts the empty text through both
        // scanners.
        ASSERT_EQ(ScanEntries(text), ReferenceScan(text)) << "round " << round;
    }
}

}  // namespace
}  // namespace vr
