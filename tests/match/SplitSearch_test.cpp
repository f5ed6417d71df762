/*
 * Checks two ways to divide a search for the first occurrence of many keys: SplitFirstOccurrences
 * cuts the text into parts, KeySplitFirstOccurrences deals the keys out in runs. Both are handed
 * the search to run on the pieces and must answer as one search over everything would, with
 * positions in the whole text, in the order of the keys. The tables use the plain search inside
 * and fixed answers; the random tests use the indexed search inside and the plain search as the
 * judge.
 */
#include "match/SplitSearch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "match/KeyIndex.h"
#include "match/PlainSearch.h"
#include "support/RandomLines.h"

namespace vr {
namespace {

// The answer for a key that is not found. An empty key gets it too, unlike string_view::find,
// which finds an empty text at 0.
constexpr std::size_t kNone = std::string_view::npos;

// Gives the indexed search the same two-argument form as PlainFirstOccurrences, so that either can
// be passed as the inner search.
std::vector<std::size_t> Indexed(std::string_view text, const std::vector<std::string_view>& keys) {
    return IndexedFirstOccurrences(text, keys);
}

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string_view> keys;
    std::size_t parts;
    std::vector<std::size_t> expected;
};

TEST(SplitSearch, CutsTheTextWithoutLosingOrMovingAnOccurrence) {
    // "abcdefghij" in 2 parts: starts 0-4 and 5-9, the first part running on to "abcdefg" for
    // keys of up to 3 bytes.
    const std::vector<SplitCase> cases = {
        {"a key across the cut", "abcdefghij", {"efg", "def"}, 2, {4, 3}},
        {"a key at the very end", "abcdefghij", {"hij", "j"}, 2, {7, 9}},
        {"the first of two occurrences lies before the cut", "xyzxyzxyz", {"zx", "xyz"}, 2, {2, 0}},
        {"the only occurrence lies after the cut", "aaaaaaaaab", {"ab"}, 2, {8}},
        {"empty keys and absent keys", "abcdefghij", {"", "abd", "jj"}, 3, {kNone, kNone, kNone}},
        {"identical keys", "abcdefghij", {"ghi", "ghi"}, 3, {6, 6}},
        {"a key longer than a part: the text whole", "abcdefghij", {"bcdefgh"}, 2, {1}},
        {"more parts than bytes: the text whole", "abc", {"c"}, 5, {2}},
    };
    for (const SplitCase& c : cases) {
        // A position found in a later part must be shifted by that part's start: "ab" lies at 3 in
        // the second half of "aaaaaaaaab", so the answer is 5 + 3 = 8. Where several parts hold a
        // key, the earliest wins: "zx" is at 2 and 5, and 2 is expected.
        EXPECT_EQ(SplitFirstOccurrences(c.text, c.keys, PlainFirstOccurrences, c.parts, 0),
                  c.expected)
            << c.name;
    }
}

TEST(SplitSearch, AgreesWithThePlainSearchOnRandomTexts) {
    test::RandomLines random(27);
    for (int round = 0; round < 300; ++round) {
        random.PickAlphabet();
        const std::string text = random.Random(random.Below(400));
        std::vector<std::string> owned;
        for (std::size_t k = random.Below(40); k > 0; --k) {
            // Pieces of the text (found somewhere) and random keys (mostly not).
            if (!text.empty() && random.Below(2) == 0) {
                const std::size_t at = random.Below(text.size());
                // At least one byte long; substr stops at the end of the text, so a piece cut near
                // it is shorter.
                owned.push_back(text.substr(at, 1 + random.Below(24)));
            } else {
                // The length is 0 to 7, so empty keys take part as well.
                owned.push_back(random.Random(random.Below(8)));
            }
        }
        // The views point into the strings of owned, so they are made only after the last
        // push_back: a reallocation would leave them dangling.
        const std::vector<std::string_view> keys(owned.begin(), owned.end());
        const std::size_t parts = 2 + random.Below(4);
        ASSERT_EQ(SplitFirstOccurrences(text, keys, Indexed, parts, 0),
                  PlainFirstOccurrences(text, keys))
            << "round " << round << ", " << parts << " parts";
    }
}

struct KeySplitCase {
    const char* name;
    std::vector<std::string_view> keys;
    std::size_t threads;
    // The most keys one run may hold; SIZE_MAX sets no bound.
    std::size_t keysAtOnce;
    std::vector<std::size_t> expected;
};

// Two threads with one key each handle two keys a round, so four keys take two rounds. The keys
// "f" down to "a" have six different positions, so a run whose answers landed in the wrong place
// would show.
TEST(SplitSearch, SharesTheKeysOutKeepingEachAnswerInItsPlace) {
    const std::string text = "abcabdabeabf";
    const std::vector<KeySplitCase> cases = {
        {"two runs at once", {"abd", "x", "abf", "ab"}, 2, SIZE_MAX, {3, kNone, 9, 0}},
        {"runs of at most one key, two rounds of two",
         {"abd", "x", "abf", "ab"},
         2,
         1,
         {3, kNone, 9, 0}},
        {"runs of at most three keys: rounds of unequal runs",
         {"f", "e", "d", "c", "b", "a", "g"},
         2,
         3,
         {11, 8, 5, 2, 1, 0, kNone}},
        {"more threads than keys", {"bea", "bf"}, 5, SIZE_MAX, {7, 10}},
        {"one thread, runs of two", {"abe", "", "abe", "abf", "z"}, 1, 2, {6, kNone, 6, 9, kNone}},
        {"no keys", {}, 2, 1, {}},
    };
    for (const KeySplitCase& c : cases) {
        EXPECT_EQ(KeySplitFirstOccurrences(text, c.keys, PlainFirstOccurrences, c.threads, 0,
                                           c.keysAtOnce),
                  c.expected)
            << c.name;
    }
}

TEST(SplitSearch, SharingTheKeysOutAgreesWithThePlainSearchOnRandomTexts) {
    test::RandomLines random(28);
    for (int round = 0; round < 200; ++round) {
        random.PickAlphabet();
        const std::string text = random.Random(random.Below(400));
        std::vector<std::string> owned;
        for (std::size_t k = random.Below(60); k > 0; --k) {
            // Repeats of the key before, pieces of the text and random keys.
            if (!owned.empty() && random.Below(4) == 0) {
                // A repeat stands right after its twin, so the two can fall into different runs;
                // each must still get the answer.
                owned.push_back(owned.back());
            } else if (!text.empty() && random.Below(2) == 0) {
                const std::size_t at = random.Below(text.size());
                owned.push_back(text.substr(at, 1 + random.Below(24)));
            } else {
                owned.push_back(random.Random(random.Below(8)));
            }
        }
        const std::vector<std::string_view> keys(owned.begin(), owned.end());
        const std::size_t threads = 1 + random.Below(3);
        const std::size_t atOnce = 1 + random.Below(20);
        ASSERT_EQ(KeySplitFirstOccurrences(text, keys, Indexed, threads, 0, atOnce),
                  PlainFirstOccurrences(text, keys))
            << "round " << round << ", " << threads << " threads, " << atOnce << " keys at once";
    }
}

}  // namespace
}  // namespace vr
