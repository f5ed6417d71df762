/*
 * Checks the conversion of text to a 32-bit signed integer in its two forms: TryStrToInt, which
 * returns an empty optional for a bad text, and StrToInt, which throws ConvertError. Both tables
 * run each text through both forms, so the two cannot drift apart.
 */
#include "text/IntConvert.h"

#include <gtest/gtest.h>

#include <string>

#include "support/MessageOf.h"
#include "text/Cp1251.h"

namespace vr {
namespace {

using namespace std::string_literals;
using test::MessageOf;

struct Good {
    std::string text;
    std::int32_t value;
};

TEST(IntConvert, ValidNumbers) {
    // Leading spaces, one sign and a hex prefix are accepted in that order. Decimal numbers must
    // fit the signed range, while hex may fill all 32 bits: $FFFFFFFF is 4294967295, which less
    // 2^32 gives -1. The size of the value counts, not the number of digits.
    const Good cases[] = {
        {.text = "0", .value = 0},
        {.text = " 120", .value = 120},
        {.text = "   120", .value = 120},
        {.text = "-5", .value = -5},
        {.text = "+7", .value = 7},
        {.text = "007", .value = 7},
        {.text = "-0", .value = 0},
        {.text = "$1F", .value = 31},
        {.text = "0x1F", .value = 31},
        {.text = "0X1F", .value = 31},
        {.text = "x1F", .value = 31},
        {.text = "X1F", .value = 31},
        {.text = "$1f", .value = 31},
        {.text = "$00000000001F", .value = 31},
        {.text = "-$1F", .value = -31},
        {.text = "+$1F", .value = 31},
        {.text = "-0x1F", .value = -31},
        {.text = "2147483647", .value = 2147483647},
        {.text = "-2147483648", .value = INT32_MIN},
        {.text = "000000000002147483647", .value = 2147483647},
        {.text = "$FFFFFFFF", .value = -1},
        {.text = "$7FFFFFFF", .value = 2147483647},
        {.text = "$80000000", .value = INT32_MIN},
        {.text = "-$80000000", .value = INT32_MIN},  // wraps around
        {.text = "-$FFFFFFFF", .value = 1},
    };
    for (const auto& c : cases) {
        const auto got = TryStrToInt(c.text);
        // Stops the test before an empty optional is dereferenced.
        ASSERT_TRUE(got.has_value()) << "'" << c.text << "'";
        EXPECT_EQ(*got, c.value) << "'" << c.text << "'";
        EXPECT_EQ(StrToInt(c.text), c.value);
    }
}

TEST(IntConvert, InvalidTexts) {
    // These include values one past each range, such as 2147483648 and $100000000. The literal
    // with a leading NUL is split because "\012" would be read as a single line feed.
    const std::string cases[] = {
        "",
        " ",
        "120 ",
        "-",
        "+",
        "$",
        "0x",
        "x",
        "-$",
        "1 2",
        "12a",
        "- 5",
        "+-5",
        "--5",
        "2147483648",
        "-2147483649",
        "99999999999999999999",
        "$100000000",
        "$0100000000 ",
        "$G",
        "0x-1",
        "\t5",
        "5\t",
        "1.5",
        "1e3",
        "\xB3\xB5",
        "12\0"s,
        "\0"
        "12"s,
        "$1F\r\n",
        "0xx1",
        "$$1",
        "x$1",
    };
    for (const auto& text : cases) {
        // PrintToString escapes NUL and other unprintable bytes, so the failing text can be told
        // from its neighbours.
        EXPECT_EQ(TryStrToInt(text), std::nullopt) << testing::PrintToString(text);
        EXPECT_THROW(StrToInt(text), ConvertError) << testing::PrintToString(text);
    }
}

TEST(IntConvert, ErrorMessageShowsTheTextAsUtf8) {
    EXPECT_EQ(MessageOf<ConvertError>([] { StrToInt("12a"); }),
              "'12a' is not a valid integer value");
    // The input is in code page 1251 but the message must be UTF-8; pasting the raw bytes in would
    // make it unreadable.
    EXPECT_EQ(MessageOf<ConvertError>([] { StrToInt(Utf8ToCp1251("Всього 15")); }),
              "'Всього 15' is not a valid integer value");
    EXPECT_EQ(MessageOf<ConvertError>([] { StrToInt(""); }), "'' is not a valid integer value");
}

}  // namespace
}  // namespace vr
