/*
 * Checks how MakeResultNames turns the two texts of a match into three file names. The names join
 * the texts with " AND " or " --- " and end in ".txt"; a text that is too long, or whose name
 * would meet another's, gets a tag of "~" and eight hex digits. A table holds exact names, one
 * test pins the hash behind the tags, and the last test checks rules on long texts where exact
 * names would be unwieldy. The table is UTF-8 while MakeResultNames takes and returns CP1251, so
 * the table's test converts on both sides of the call.
 */
#include "match/ResultNames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "text/Cp1251.h"

namespace vr {
namespace {

// The count is of repeats, not of bytes: "Ж" 123 times is 246 bytes in UTF-8, but 123 bytes once
// converted to CP1251.
std::string Repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

struct NameCase {
    // Becomes the last part of the test's name through the lambda that ends the table, so it must
    // be unique there and hold only letters, digits and underscores, or GoogleTest refuses it.
    const char* what;
    std::string first, second;                // UTF-8
    std::string both, onlyFirst, onlySecond;  // UTF-8
};

class ResultNameTable : public ::testing::TestWithParam<NameCase> {};

TEST_P(ResultNameTable, Names) {
    const NameCase& c = GetParam();
    const ResultNames names = MakeResultNames(Utf8ToCp1251(c.first), Utf8ToCp1251(c.second));
    // Compared in UTF-8, so that a failure prints readable Cyrillic instead of CP1251 bytes.
    EXPECT_EQ(Cp1251ToUtf8(names.both), c.both);
    EXPECT_EQ(Cp1251ToUtf8(names.onlyFirst), c.onlyFirst);
    EXPECT_EQ(Cp1251ToUtf8(names.onlySecond), c.onlySecond);
}

// A separator takes 5 bytes and ".txt" 4, which leaves 255 - 9 = 246 bytes of UTF-8 for the two
// texts; a tag takes 9 of them. One long text beside an empty one keeps 246 - 9 = 237 bytes, so
// 118 two-byte letters (236). Beside "Право" (10 bytes) it keeps 227: 113 two-byte letters or 75
// three-byte ones. Two long texts get 123 bytes each, 114 without the tag, so 57 letters. The
// third name swaps the texts, and each tag moves with its text.
INSTANTIATE_TEST_SUITE_P(
    Selectors, ResultNameTable,
    ::testing::Values(
        NameCase{.what = "Titles",
                 .first = "Історія (Історичний)",
                 .second = "Право (Юридичний)",
                 .both = "Історія (Історичний) AND Право (Юридичний).txt",
                 .onlyFirst = "Історія (Історичний) --- Право (Юридичний).txt",
                 .onlySecond = "Право (Юридичний) --- Історія (Історичний).txt"},
        NameCase{.what = "Empty",
                 .first = "",
                 .second = "",
                 .both = " AND .txt",
                 .onlyFirst = " --- .txt",
                 .onlySecond = " --- .txt"},
        NameCase{.what = "PageAddressAndDots",
                 .first = "http://abit.example/2010/../i.html",
                 .second = "..",
                 .both = "http___abit.example_2010_.._i.html AND ...txt",
                 .onlyFirst = "http___abit.example_2010_.._i.html --- ...txt",
                 .onlySecond = ".. --- http___abit.example_2010_.._i.html.txt"},
        NameCase{.what = "EveryRefusedCharacter",
                 .first = "a\\b:c*d?e\"f<g>h|i\x01j\x7Fk\tl\x1Fm",
                 .second = "n/o\xC2\x98p",
                 .both = "a_b_c_d_e_f_g_h_i_j_k_l_m AND n_o_p.txt",
                 .onlyFirst = "a_b_c_d_e_f_g_h_i_j_k_l_m --- n_o_p.txt",
                 .onlySecond = "n_o_p --- a_b_c_d_e_f_g_h_i_j_k_l_m.txt"},
        // 246 bytes of text fill a 255-byte name exactly; one more byte is too many.
        NameCase{.what = "JustFits",
                 .first = Repeat("Ж", 123),
                 .second = "",
                 .both = Repeat("Ж", 123) + " AND .txt",
                 .onlyFirst = Repeat("Ж", 123) + " --- .txt",
                 .onlySecond = " --- " + Repeat("Ж", 123) + ".txt"},
        NameCase{.what = "OneByteTooMany",
                 .first = Repeat("Ж", 123) + "x",
                 .second = "",
                 .both = Repeat("Ж", 118) + "~8eaad18b AND .txt",
                 .onlyFirst = Repeat("Ж", 118) + "~8eaad18b --- .txt",
                 .onlySecond = " --- " + Repeat("Ж", 118) + "~8eaad18b.txt"},
        // Different texts whose names would meet get the tags of their whole texts.
        NameCase{.what = "ReplacedCharactersWouldMeet",
                 .first = "a/b",
                 .second = "a:b",
                 .both = "a_b~3a8e75c1 AND a_b~08bd8540.txt",
                 .onlyFirst = "a_b~3a8e75c1 --- a_b~08bd8540.txt",
                 .onlySecond = "a_b~08bd8540 --- a_b~3a8e75c1.txt"},
        NameCase{.what = "OneTextAroundTheOtherWouldMeet",
                 .first = "x",
                 .second = "x --- x",
                 .both = "x~fd0c5087 AND x --- x~0b71223e.txt",
                 .onlyFirst = "x~fd0c5087 --- x --- x~0b71223e.txt",
                 .onlySecond = "x --- x~0b71223e --- x~fd0c5087.txt"},
        // Equal texts share the name of panes 4 and 5: pane 5's file replaces pane 4's.
        NameCase{.what = "EqualTextsShareOneName",
                 .first = "Право",
                 .second = "Право",
                 .both = "Право AND Право.txt",
                 .onlyFirst = "Право --- Право.txt",
                 .onlySecond = "Право --- Право.txt"},
        // A short text keeps its length; the long one gets the rest of the room.
        NameCase{.what = "OneLongText",
                 .first = Repeat("Я", 200),
                 .second = "Право",
                 .both = Repeat("Я", 113) + "~8a08b11d AND Право.txt",
                 .onlyFirst = Repeat("Я", 113) + "~8a08b11d --- Право.txt",
                 .onlySecond = "Право --- " + Repeat("Я", 113) + "~8a08b11d.txt"},
        // Three bytes of UTF-8 per character: the cut falls between characters.
        NameCase{.what = "ThreeByteCharacters",
                 .first = Repeat("№", 100),
                 .second = "Право",
                 .both = Repeat("№", 75) + "~09222e29 AND Право.txt",
                 .onlyFirst = Repeat("№", 75) + "~09222e29 --- Право.txt",
                 .onlySecond = "Право --- " + Repeat("№", 75) + "~09222e29.txt"},
        NameCase{
            .what = "TwoLongTextsDifferingAtTheEnd",
            .first = Repeat("Б", 999) + "а",
            .second = Repeat("Б", 999) + "б",
            .both = Repeat("Б", 57) + "~f9b03b9a AND " + Repeat("Б", 57) + "~fab03d2d.txt",
            .onlyFirst = Repeat("Б", 57) + "~f9b03b9a --- " + Repeat("Б", 57) + "~fab03d2d.txt",
            .onlySecond = Repeat("Б", 57) + "~fab03d2d --- " + Repeat("Б", 57) + "~f9b03b9a.txt"},
        // Both texts hash to 3de73fb7: the greater one's tag ends in 0 instead.
        NameCase{
            .what = "HashCollision",
            .first = Repeat("Б", 994) + "ьъекэа",
            .second = Repeat("Б", 994) + "гзытбв",
            .both = Repeat("Б", 57) + "~3de73fb0 AND " + Repeat("Б", 57) + "~3de73fb7.txt",
            .onlyFirst = Repeat("Б", 57) + "~3de73fb0 --- " + Repeat("Б", 57) + "~3de73fb7.txt",
            .onlySecond = Repeat("Б", 57) + "~3de73fb7 --- " + Repeat("Б", 57) + "~3de73fb0.txt"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.what); });

// The standard FNV-1a values. The empty string gives the starting value, as no byte is mixed in;
// "a" gives (0x811c9dc5 xor 0x61) * 0x01000193 modulo 2^32. The tags above rest on this hash: that
// of "x" is fd0c5087, as in "x~fd0c5087". Changing it would rename the files of tagged texts.
TEST(ResultNames, Fnv1a32) {
    EXPECT_EQ(Fnv1a32(""), 0x811c9dc5u);
    EXPECT_EQ(Fnv1a32("a"), 0xe40c292cu);
    EXPECT_EQ(Fnv1a32("foobar"), 0xbf9cf968u);
}

// Works on CP1251 bytes, one per character, so it must be given a name before that name is
// converted to UTF-8.
bool HasRefusedCharacter(const std::string& name) {
    for (const char c : name) {
        // Where char is signed, a Cyrillic letter is negative and would pass for a control
        // character in the comparison with 0x20.
        const auto u = static_cast<unsigned char>(c);
        // 0x98 is the one byte that CP1251 leaves without a character.
        if (u < 0x20 || u == 0x7F || u == 0x98 ||
            std::string("/\\:*?\"<>|").find(c) != std::string::npos)
            return true;
    }
    return false;
}

TEST(ResultNames, LongTextsStayDistinctShortAndSafe) {
    // 1,000-character texts of every kind, in pairs that differ only at the end, only at the
    // start, or not at all.
    const std::vector<std::string> bodies = {Repeat("а", 999), Repeat("€", 999), Repeat("x", 999),
                                             Repeat("/:*", 333), Repeat("Право ", 166) + "пра"};
    for (const std::string& body : bodies) {
        // Each body has 999 characters, also the mixed ones (333 * 3 and 166 * 6 + 3), and so 999
        // bytes in CP1251; one more character at either end makes the 1,000.
        const std::string base = Utf8ToCp1251(body);
        // The cut drops the end of a long text, so pairs that differ only there stay apart by
        // their tags alone. The last two pairs add refused characters at the end, and in the very
        // last one text is the beginning of the other.
        const std::vector<std::pair<std::string, std::string>> pairs = {
            {base + "1", base + "2"}, {"1" + base, "2" + base},       {base + "1", "short"},
            {"short", base + "2"},    {base + "\xFF", base + "\x01"}, {base + "\x98", base}};
        for (const auto& [first, second] : pairs) {
            const ResultNames names = MakeResultNames(first, second);
            for (const std::string& name : {names.both, names.onlyFirst, names.onlySecond}) {
                // The limit counts bytes of UTF-8, not of the CP1251 string: "€" is one byte here
                // and three there, so name.size() would let far too long a name pass.
                EXPECT_LE(Utf8Size(name), 255u) << Cp1251ToUtf8(name);
                EXPECT_FALSE(HasRefusedCharacter(name)) << Cp1251ToUtf8(name);
                // These two names mean the current and the parent folder and cannot be files.
                EXPECT_NE(name, ".");
                EXPECT_NE(name, "..");
            }
            // Two equal names would make one result overwrite another.
            EXPECT_NE(names.both, names.onlyFirst);
            EXPECT_NE(names.both, names.onlySecond);
            EXPECT_NE(names.onlyFirst, names.onlySecond) << Cp1251ToUtf8(names.onlyFirst);
            // The same texts must give the same names on a second call, so a name may not depend
            // on a counter, the time or earlier calls.
            const ResultNames again = MakeResultNames(first, second);
            EXPECT_EQ(again.both, names.both);
            EXPECT_EQ(again.onlyFirst, names.onlyFirst);
            EXPECT_EQ(again.onlySecond, names.onlySecond);
        }
        // Equal texts share the name of panes 4 and 5, as short ones do.
        const ResultNames same = MakeResultNames(base, base);
        // With equal texts, swapping the two around " --- " changes nothing; the name with " AND "
        // still differs from these.
        EXPECT_EQ(same.onlyFirst, same.onlySecond);
        EXPECT_LE(Utf8Size(same.both), 255u);
    }
}

}  // namespace
}  // namespace vr
