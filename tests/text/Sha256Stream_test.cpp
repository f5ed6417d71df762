// SHA-256 fed in pieces, as a page's body arrives: the same digest however the bytes are cut.
#include <gtest/gtest.h>

#include <string>

#include "text/Sha256.h"

namespace vr {
namespace {

struct PiecesCase {
    std::string input;
    std::size_t piece;  // the size of every piece but the last
    const char* hex;
};

TEST(Sha256Stream, GivesTheStandardTestVectorsWhateverThePieces) {
    const std::string million(1000000, 'a');
    const char* const kMillion = "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0";
    const PiecesCase cases[] = {
        {"", 1, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", 1, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 7,
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {million, 64, kMillion},      // whole blocks
        {million, 16385, kMillion},   // libcurl's usual piece and one byte
        {million, 999999, kMillion},  // a last piece of one byte
    };
    for (const PiecesCase& c : cases) {
        Sha256Stream stream;
        for (std::size_t at = 0; at < c.input.size(); at += c.piece) {
            stream.Add(std::string_view(c.input).substr(at, c.piece));
        }
        const std::optional<Sha256Digest> digest = stream.Finish();
        ASSERT_TRUE(digest.has_value());
        EXPECT_EQ(HexOf(*digest), c.hex) << c.input.substr(0, 60) << " in " << c.piece;
    }
}

TEST(Sha256Stream, StartsAgainAfterEachDigest) {
    Sha256Stream stream;
    stream.Add("xyz");
    ASSERT_TRUE(stream.Finish().has_value());
    stream.Add("ab");
    stream.Add("c");
    EXPECT_EQ(HexOf(stream.Finish().value()),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(HexOf(stream.Finish().value()),
              "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

}  // namespace
}  // namespace vr
