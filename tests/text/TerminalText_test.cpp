/*
 * Runs UTF-8 strings through PrintableText and compares the results with text in which control
 * characters and undecodable bytes have become U+FFFD.
 */
#include "text/TerminalText.h"

#include <gtest/gtest.h>

#include <string>

namespace vr {
namespace {

struct PrintableCase {
    const char* name;
    std::string text;  // UTF-8 as it would be printed
    std::string printable;
};

const std::string kR = "\xEF\xBF\xBD";  // U+FFFD

TEST(PrintableText, ReplacesControlCharactersAndKeepsTheRest) {
    // C1 controls are matched as code points, not bytes: C2 9B becomes one U+FFFD, while C2 A0,
    // the first code point past that range, stays. In malformed input FF and C0 give one U+FFFD
    // each, but the cut pair E2 82 gives a single one. The literal after \x9B is split because the
    // hex escape would otherwise take in the 2 that follows.
    const PrintableCase cases[] = {
        {.name = "plain", .text = "Право (Юридичний)", .printable = "Право (Юридичний)"},
        {.name = "tab and line feed kept", .text = "a\tb\nc", .printable = "a\tb\nc"},
        {.name = "title escape",
         .text = "\x1B]0;pwned\x07x",
         .printable = kR + "]0;pwned" + kR + "x"},
        {.name = "screen clear", .text = "\x1B[2J", .printable = kR + "[2J"},
        {.name = "carriage return", .text = "ok\rfake", .printable = "ok" + kR + "fake"},
        {.name = "NUL", .text = std::string("a\0b", 3), .printable = "a" + kR + "b"},
        {.name = "DEL", .text = "a\x7F", .printable = "a" + kR},
        {.name = "C1 CSI and U+0098",
         .text = "\xC2\x9B"
                 "2J\xC2\x98",
         .printable = kR + "2J" + kR},
        {.name = "first after C1 kept", .text = "\xC2\xA0", .printable = "\xC2\xA0"},
        {.name = "malformed UTF-8", .text = "a\xFF\xC0z", .printable = "a" + kR + kR + "z"},
        {.name = "cut sequence", .text = "a\xE2\x82", .printable = "a" + kR},
        {.name = "U+FFFD itself", .text = kR, .printable = kR},
        {.name = "empty", .text = "", .printable = ""},
    };
    for (const PrintableCase& c : cases) {
        EXPECT_EQ(PrintableText(c.text), c.printable) << c.name;
    }
}

}  // namespace
}  // namespace vr
