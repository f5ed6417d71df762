/*
 * Checks that the raw bytes of a list come out as Windows-1251 whether they arrive in that
 * encoding or in UTF-8. Valid UTF-8 is converted; other bytes stay as they are unless a byte-order
 * mark stands in front. A table of short inputs drives one parameterized test, and a second test
 * takes longer lists that must come back byte for byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "ImportTestUtil.h"
#include "import/FileImport.h"
#include "text/Cp1251.h"

namespace vr {
namespace {

using namespace std::string_literals;

struct DecodeCase {
    const char* what;
    std::string raw;
    std::string expected;
};

// GoogleTest finds this overload by the argument's type, so a failed case is shown by its
// description instead of a dump of the struct.
void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.what;
}

class DecodeListFileTable : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeListFileTable, GivesWindows1251) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(DecodeListFile(c.raw), c.expected) << c.what;
}

// A leading byte-order mark settles on UTF-8 even when invalid bytes follow: CB E8 F1 then become
// one '?' each. The row with a NUL needs the s suffix on both strings, since a plain literal would
// end at the NUL.
const DecodeCase kDecodeCases[] = {
    {.what = "empty", .raw = "", .expected = ""},
    {.what = "pure ASCII is left as is",
     .raw = "1. Lys 180\r\n2. O'Neil 17,5\n",
     .expected = "1. Lys 180\r\n2. O'Neil 17,5\n"},
    {.what = "Windows-1251 Cyrillic is not valid UTF-8 and stays",
     .raw = "\xCB\xE8\xF1 180",
     .expected = "\xCB\xE8\xF1 180"},
    {.what = "Windows-1251 with Ukrainian letters stays",
     .raw = "\xA5\xF3\xE4\xE7\xFC \xB2\xE2\xE0\xED",
     .expected = "\xA5\xF3\xE4\xE7\xFC \xB2\xE2\xE0\xED"},
    {.what = "a lone continuation byte is not UTF-8",
     .raw = "abc \x80 def",
     .expected = "abc \x80 def"},
    {.what = "UTF-8 Cyrillic is converted",
     .raw = "\xD0\x9B\xD0\xB8\xD1\x81 180",
     .expected = "\xCB\xE8\xF1 180"},
    {.what = "UTF-8 Ukrainian letters and the typographic apostrophe",
     .raw = "\xD2\x90\xD1\x96\xD0\x87\xD1\x94\xE2\x80\x99",
     .expected = "\xA5\xB3\xAF\xBA\x92"},
    {.what = "byte-order mark alone", .raw = "\xEF\xBB\xBF", .expected = ""},
    {.what = "byte-order mark before ASCII is dropped",
     .raw = "\xEF\xBB\xBFLys 180",
     .expected = "Lys 180"},
    {.what = "byte-order mark before UTF-8 Cyrillic",
     .raw = "\xEF\xBB\xBF\xD0\x9B\xD0\xB8\xD1\x81",
     .expected = "\xCB\xE8\xF1"},
    {.what = "a character Windows-1251 cannot hold becomes '?'",
     .raw = "\xD0\x9B\xD0\xB8\xD1\x81 \xE2\x9C\x93 1",
     .expected = "\xCB\xE8\xF1 ? 1"},
    {.what = "a second byte-order mark inside the text is no Windows-1251 character",
     .raw = "\xEF\xBB\xBF\xD0\x9B\xEF\xBB\xBF",
     .expected = "\xCB?"},
    {.what = "byte-order mark before Windows-1251 bytes: converted with replacement",
     .raw = "\xEF\xBB\xBF\xCB\xE8\xF1 1",
     .expected = "??? 1"},
    {.what = "line breaks and NUL pass through",
     .raw = "\xD0\x9B\r\n\xD0\x9B\n\0x"s,
     .expected = "\xCB\r\n\xCB\n\0x"s},
};

// Each row runs as its own test, numbered from 0 in table order, so a row inserted in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Cases, DecodeListFileTable, ::testing::ValuesIn(kDecodeCases));

TEST(DecodeListFile, NeverChangesARealWindows1251List) {
    const std::string lists[] = {
        test::W("1. Коваль Ірина Петрівна 195,5 реком.\r\n"
                "2. Ґудзь Дем'ян Олегович 190 умовно\r\n"
                "3. Бондар-Ткач Олег Іванович 187.25\n"
                "4. Лис 180\r\n"
                "5. Мельник Анна Іванівна"),
        test::W("№ з/п\tПІБ\tБал\r\n1\tШЕВЧЕНКО ТАРАС ГРИГОРОВИЧ\t200,000\r\n"
                "2\tЄвтушенко Їжак Іванович\t«187,5»\r\n"),
    };
    for (const std::string& list : lists) {
        // Guards the fixture: a list that was valid UTF-8 would not reach the case where bytes are
        // left alone.
        EXPECT_FALSE(IsValidUtf8(list));
        EXPECT_EQ(DecodeListFile(list), list);
    }
}

}  // namespace
}  // namespace vr
