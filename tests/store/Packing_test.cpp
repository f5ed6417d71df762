/*
 * Checks SHA-256 against known digests, and checks that lines and page bytes survive storage
 * unchanged. Lines take two routes to the same bytes: JoinLines followed by Pack, or PackLines in
 * one call; Unpack and then SplitLines undo either. The last test feeds cut or malformed input to
 * SplitLines and Unpack and compares the exact text of the std::runtime_error each throws.
 */
#include "store/Packing.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/MessageOf.h"
#include "text/Sha256.h"

namespace vr {
namespace {

using test::MessageOf;

struct DigestCase {
    std::string input;
    const char* hex;
};

TEST(Sha256, GivesTheStandardTestVectors) {
    const DigestCase cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const DigestCase& c : cases) {
        // The cut to 60 characters keeps the million-letter input from flooding a failure's text.
        EXPECT_EQ(HexOf(Sha256(c.input)), c.hex) << c.input.substr(0, 60);
    }
}

std::string AllBytes() {
    std::string all;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    return all;
}

TEST(Packing, LinesComeBackAsTheyWereWhateverTheyHold) {
    const std::string all = AllBytes();
    const std::vector<std::string> lines = {"",
                                            "a",
                                            all,
                                            std::string(127, 'x'),
                                            std::string(128, 'y'),
                                            std::string(20000, 'z'),
                                            "cr\r\nlf\n",
                                            ""};
    // The views point into `lines`, which must stay alive and unchanged while they are used.
    const std::vector<std::string_view> views(lines.begin(), lines.end());
    const std::string joined = JoinLines(views);
    // An empty line is the single length byte 0, and "a" is 1 followed by its letter. The explicit
    // size 3 is needed because the leading NUL would otherwise end the literal at once.
    EXPECT_EQ(joined.substr(0, 3), std::string("\x00\x01"
                                               "a",
                                               3));
    EXPECT_EQ(SplitLines(joined), lines);
    EXPECT_EQ(SplitLines(Unpack(Packing::Zstd, Pack(joined))), lines);
    // Compares the unpacked bytes, so the two routes may compress differently as long as the
    // content agrees.
    EXPECT_EQ(Unpack(Packing::Zstd, PackLines(views)), joined);
    // Pieces of the packer's size and lines longer than a piece.
    const std::vector<std::string> many(30000, std::string(70, 'm'));
    const std::vector<std::string> longOnes = {std::string(300000, 'a'), "b",
                                               std::string(600000, 'c')};
    for (const auto* set : {&many, &longOnes}) {
        const std::vector<std::string_view> v(set->begin(), set->end());
        EXPECT_EQ(SplitLines(Unpack(Packing::Zstd, PackLines(v))), *set);
    }
    // No lines at all must differ from one empty line, which still takes a length byte.
    EXPECT_TRUE(SplitLines(JoinLines({})).empty());
}

TEST(Packing, PageBytesComeBackExactly) {
    const std::string page = AllBytes() + std::string(100000, '\xC0') + AllBytes();
    const std::string packed = Pack(page);
    // The page is 256 + 100000 + 256 = 100512 bytes, so the blob must stay below 10051; the long
    // run of one byte makes that reachable.
    EXPECT_LT(packed.size(), page.size() / 10);
    EXPECT_EQ(Unpack(Packing::Zstd, packed), page);
    EXPECT_EQ(Unpack(Packing::Raw, "as is"), "as is");
    EXPECT_EQ(Unpack(Packing::Zstd, Pack("")), "");
}

TEST(Packing, DamagedBlobsAreRefused) {
    const std::string joined = JoinLines({"hello", "world"});
    // Eight bytes hold "hello" with its length (6), then the length of "world" and only its "w".
    EXPECT_EQ(MessageOf<std::runtime_error>([&] { SplitLines(joined.substr(0, 8)); }),
              "the stored lines are damaged");
    EXPECT_EQ(MessageOf<std::runtime_error>([&] { SplitLines("\x80\x80"); }),
              "the stored lines are damaged");
    EXPECT_EQ(MessageOf<std::runtime_error>([&] { Unpack(Packing::Zstd, "garbage"); }),
              "a stored page is damaged");
    // The blob is sound until its last two bytes are cut, so an incomplete end must throw and not
    // yield a shorter page.
    const std::string packed = Pack(std::string(5000, 'q'));
    EXPECT_EQ(MessageOf<std::runtime_error>(
                  [&] { Unpack(Packing::Zstd, packed.substr(0, packed.size() - 2)); }),
              "a stored page is damaged");
}

}  // namespace
}  // namespace vr
