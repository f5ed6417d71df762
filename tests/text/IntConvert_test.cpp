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
    const Good cases[] = {
        {"0", 0},
        {" 120", 120},
        {"   120", 120},
        {"-5", -5},
        {"+7", 7},
        {"007", 7},
        {"-0", 0},
        {"$1F", 31},
        {"0x1F", 31},
        {"0X1F", 31},
        {"x1F", 31},
        {"X1F", 31},
        {"$1f", 31},
        {"$00000000001F", 31},
        {"-$1F", -31},
        {"+$1F", 31},
        {"-0x1F", -31},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"000000000002147483647", 2147483647},
        {"$FFFFFFFF", -1},
        {"$7FFFFFFF", 2147483647},
        {"$80000000", INT32_MIN},
        {"-$80000000", INT32_MIN},  // wraps around
        {"-$FFFFFFFF", 1},
    };
    for (const auto& c : cases) {
        const auto got = TryStrToInt(c.text);
        ASSERT_TRUE(got.has_value()) << "'" << c.text << "'";
        EXPECT_EQ(*got, c.value) << "'" << c.text << "'";
        EXPECT_EQ(StrToInt(c.text), c.value);
    }
}

TEST(IntConvert, InvalidTexts) {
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
        EXPECT_EQ(TryStrToInt(text), std::nullopt) << testing::PrintToString(text);
        EXPECT_THROW(StrToInt(text), ConvertError) << testing::PrintToString(text);
    }
}

TEST(IntConvert, ErrorMessageShowsTheTextAsUtf8) {
    EXPECT_EQ(MessageOf<ConvertError>([] { StrToInt("12a"); }),
              "'12a' is not a valid integer value");
    EXPECT_EQ(MessageOf<ConvertError>([] { StrToInt(Utf8ToCp1251("Всього 15")); }),
              "'Всього 15' is not a valid integer value");
    EXPECT_EQ(MessageOf<ConvertError>([] { StrToInt(""); }), "'' is not a valid integer value");
}

}  // namespace
}  // namespace vr
