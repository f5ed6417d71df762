#include "match/KeyIndex.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "match/PlainSearch.h"
#include "match/SuffixIndex.h"

namespace vr {
namespace {

using namespace std::string_literals;

constexpr std::size_t kNo = std::string_view::npos;

// Every way the index can answer: the default, only the suffix array, a scan that runs out of
// budget early and hands the rest to the suffix array, the same to the automaton, only the
// automaton, and automata too small for all the keys. Fixed seeds make a failure repeatable.
std::vector<LookupTuning> AllTunings() {
    LookupTuning suffixOnly;
    suffixOnly.scan = false;
    suffixOnly.maxPlainKeys = 0;
    suffixOnly.maxAutomatonCells = 0;
    LookupTuning tinyBudget;
    tinyBudget.scanBudget = 40;
    tinyBudget.maxPlainKeys = 0;
    tinyBudget.maxAutomatonCells = 0;
    LookupTuning noBudget;
    noBudget.scanBudget = 0;
    noBudget.maxPlainKeys = 0;
    noBudget.maxAutomatonCells = 0;
    LookupTuning automatonRest;
    automatonRest.scanBudget = 40;
    automatonRest.maxPlainKeys = 0;
    automatonRest.seed = 12345;
    LookupTuning automatonOnly;
    automatonOnly.scan = false;
    automatonOnly.maxPlainKeys = 0;
    automatonOnly.seed = 1;
    // Automata too small for all the keys: they go in halves, and what no few of them can take
    // goes on to the suffix array.
    LookupTuning smallAutomata;
    smallAutomata.scan = false;
    smallAutomata.maxPlainKeys = 0;
    smallAutomata.maxAutomatonCells = 48;
    return {LookupTuning{}, suffixOnly,    tinyBudget,   noBudget,
            automatonRest,  automatonOnly, smallAutomata};
}

std::vector<std::string_view> Views(const std::vector<std::string>& keys) {
    return {keys.begin(), keys.end()};
}

struct LookupCase {
    const char* what;
    std::string text;
    std::vector<std::string> keys;
    std::vector<std::size_t> expected;
};

class LookupTable : public ::testing::TestWithParam<LookupCase> {};

TEST_P(LookupTable, FirstOccurrence) {
    const LookupCase& c = GetParam();
    const std::vector<std::string_view> keys = Views(c.keys);
    EXPECT_EQ(PlainFirstOccurrences(c.text, keys), c.expected) << "plain";
    int tuning = 0;
    for (const LookupTuning& t : AllTunings())
        EXPECT_EQ(IndexedFirstOccurrences(c.text, keys, t), c.expected) << "tuning " << tuning++;
}

const std::string kLong = "0123456789abcdefghij";  // 20 bytes, beyond one bucket prefix

INSTANTIATE_TEST_SUITE_P(
    Keys, LookupTable,
    ::testing::Values(
        LookupCase{"empty key is never found", "abc", {"", "a"}, {kNo, 0}},
        LookupCase{"nothing in an empty text", "", {"a", "", kLong}, {kNo, kNo, kNo}},
        LookupCase{"first of several occurrences", "xxab ab ab", {"ab", "b a"}, {2, 3}},
        // Sorted suffixes put "ab" (at 3) before "ab ab" (at 0): the answer is the least start.
        LookupCase{"least start, not first suffix", "ab ab", {"ab"}, {0}},
        LookupCase{"long key found twice", "--" + kLong + "--" + kLong, {kLong}, {2}},
        LookupCase{"long key at the very end", "zz" + kLong, {kLong, kLong + "!"}, {2, kNo}},
        LookupCase{"short key at the very end", "zzab", {"ab", "abc", "b"}, {2, kNo, 3}},
        LookupCase{"key longer than the text", "abc", {"abcd", kLong}, {kNo, kNo}},
        LookupCase{"key equal to the text", kLong, {kLong}, {0}},
        LookupCase{"repeated keys", "..." + kLong, {kLong, "..", kLong, ".."}, {3, 0, 3, 0}},
        LookupCase{"keys that are prefixes of others",
                   "x" + kLong + "y " + kLong.substr(0, 17),
                   {kLong + "y", kLong.substr(0, 17), kLong.substr(0, 16), kLong + "z"},
                   {1, 1, 1, kNo}},
        LookupCase{"across a line break and number column",
                   "195     A\r\n2    190     B\r\n",
                   {"A\r\n2    190", "\r\n", "\n2", "B\r\n"},
                   {8, 9, 10, 24}},
        LookupCase{
            "bytes above 0x7F are unsigned",
            "\xC0\xE1\x7F\x80 \xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x01",
            {"\x7F\x80", "\xE1", "\xFF\x01", std::string(16, '\xFF') + "\x01",
             std::string(17, '\xFF'), "\x80\x7F"},
            {2, 1, 20, 5, kNo, kNo}},
        LookupCase{"a NUL byte inside the text", "a\0b"s + kLong, {"\0b"s, kLong}, {1, 3}}),
    [](const ::testing::TestParamInfo<LookupCase>& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(SuffixIndex, LeastStartInLongRanges) {
    // Ranges of thousands of entries go through the block table; the least start of each key
    // is known from how the text is built.
    std::string text;
    for (int i = 0; i < 3000; ++i)
        text += (i % 7 == 3) ? "ba" : "ab";
    const SuffixIndex index(text);
    EXPECT_EQ(index.FirstOccurrence("ab"), 0u);
    EXPECT_EQ(index.FirstOccurrence("ba"), 1u);
    EXPECT_EQ(index.FirstOccurrence("bb"), 5u);  // "ab" "ab" "ab" "ba": bytes 5 and 6
    EXPECT_EQ(index.FirstOccurrence("aa"), 7u);
    EXPECT_EQ(index.FirstOccurrence("b"), 1u);
    EXPECT_EQ(index.FirstOccurrence("abab"), 0u);
    EXPECT_EQ(index.FirstOccurrence("c"), kNo);
    EXPECT_EQ(index.FirstOccurrence(""), kNo);

    const std::string flat(5000, 'a');
    const SuffixIndex flatIndex(flat);
    EXPECT_EQ(flatIndex.FirstOccurrence("a"), 0u);
    EXPECT_EQ(flatIndex.FirstOccurrence(std::string(4999, 'a')), 0u);
    EXPECT_EQ(flatIndex.FirstOccurrence(std::string(5000, 'a')), 0u);
    EXPECT_EQ(flatIndex.FirstOccurrence(std::string(5001, 'a')), kNo);
}

// Random texts and keys built to hit every path: tiny alphabets, shared prefixes, duplicates,
// keys cut from the text (so they occur, often only mid-line or across a line break), keys
// altered in their last byte (near misses), bytes above 0x7F.
struct Generator {
    explicit Generator(std::uint32_t seed) : rng(seed) {}

    std::size_t Below(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng);
    }

    std::string Alphabet() {
        static const std::vector<std::string> alphabets = {
            "a", "ab", "ab\r\n", "\xE0\xE1", "a\xFF\x80 ", "0123456789 .\r\n\xC0\xCF\xEE"};
        return alphabets[Below(alphabets.size())];
    }

    std::string Text(const std::string& alphabet, std::size_t size) {
        std::string s;
        // Runs of one repeated block make the text repetitive, as lists of scores are.
        const std::string block = Random(alphabet, 1 + Below(20));
        while (s.size() < size)
            s += Below(3) == 0 ? block : Random(alphabet, 1 + Below(8));
        s.resize(size);
        return s;
    }

    std::string Random(const std::string& alphabet, std::size_t size) {
        std::string s;
        for (std::size_t i = 0; i < size; ++i)
            s += alphabet[Below(alphabet.size())];
        return s;
    }

    std::vector<std::string> Keys(const std::string& text, const std::string& alphabet) {
        std::vector<std::string> keys;
        const std::size_t count = Below(40);
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t size = Below(3) == 0 ? Below(16) : 16 + Below(24);
            switch (Below(5)) {
                case 0:
                    keys.push_back(Random(alphabet, size));
                    break;
                case 1:
                    if (!keys.empty()) {
                        keys.push_back(keys[Below(keys.size())]);  // duplicate
                        break;
                    }
                    [[fallthrough]];
                case 2:
                    if (!keys.empty()) {  // shares a prefix with an earlier key
                        const std::string& base = keys[Below(keys.size())];
                        keys.push_back(base.substr(0, Below(base.size() + 1)) +
                                       Random(alphabet, Below(8)));
                        break;
                    }
                    [[fallthrough]];
                default:
                    if (!text.empty()) {
                        const std::size_t at = Below(text.size());
                        std::string cut = text.substr(at, size);
                        if (Below(4) == 0 && !cut.empty())
                            cut.back() = alphabet[Below(alphabet.size())];
                        keys.push_back(cut);
                    }
            }
        }
        return keys;
    }

    std::mt19937 rng;
};

TEST(KeyIndexDifferential, AgreesWithPlainSearch) {
    int cases = 0;
    for (std::uint32_t seed = 1; seed <= 3000; ++seed) {
        Generator gen(seed);
        const std::string alphabet = gen.Alphabet();
        const std::string text = gen.Text(alphabet, gen.Below(seed % 10 == 0 ? 3000 : 200));
        const std::vector<std::string> keys = gen.Keys(text, alphabet);
        const std::vector<std::string_view> views = Views(keys);
        const std::vector<std::size_t> expected = PlainFirstOccurrences(text, views);
        int tuning = 0;
        for (const LookupTuning& t : AllTunings()) {
            ASSERT_EQ(IndexedFirstOccurrences(text, views, t), expected)
                << "seed " << seed << " tuning " << tuning;
            ++tuning;
        }
        ++cases;
    }
    EXPECT_EQ(cases, 3000);
}

// The inputs that once made the lookup slow, at a small size, as list texts: a number column
// of five characters, the key, CR LF.
struct CliffCase {
    const char* what;
    std::vector<std::string> keys = {};
    std::string text = {};
};

std::string ListText(const std::vector<std::string>& keys) {
    std::string text;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::string number = std::to_string(i + 1);
        number.resize(5, ' ');
        text += number + keys[i] + "\r\n";
    }
    return text;
}

std::vector<CliffCase> CliffCases() {
    std::mt19937 rng(18);
    const std::string letters = "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC";
    const auto word = [&](std::size_t n) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i)
            s += letters[rng() % letters.size()];
        return s;
    };
    const auto score = [&] {
        return std::to_string(100 + rng() % 100) + "." + std::to_string(rng() % 10);
    };
    constexpr std::size_t kLines = 1500;
    std::vector<CliffCase> cases;

    CliffCase samePrefix{.what = "one 16-byte prefix, then seven digits and words"};
    for (std::size_t i = 0; i < kLines; ++i)
        samePrefix.keys.push_back("0123456 \xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7" +
                                  std::to_string(1000000 + rng() % 3000) + " " + word(9));
    cases.push_back(samePrefix);

    CliffCase shortKeys{.what = "every key shorter than 16 bytes"};
    for (std::size_t i = 0; i < kLines; ++i)
        shortKeys.keys.push_back((score() + "   " + word(8)).substr(0, 1 + rng() % 15));
    cases.push_back(shortKeys);

    const std::string one = "150.25 \xDE\xF9\xE5\xED\xEA\xEE \xC0\xE4\xE0\xEC";
    std::string nearMiss = one;
    nearMiss.back() = 'x';
    CliffCase identical{.what = "all keys identical, absent",
                        .keys = std::vector<std::string>(kLines, one),
                        .text = ListText(std::vector<std::string>(kLines, nearMiss))};
    cases.push_back(identical);
    std::vector<std::string> once(kLines, nearMiss);
    once.back() = one;
    identical.what = "all keys identical, found once at the end";
    identical.text = ListText(once);
    cases.push_back(identical);

    CliffCase sharedPrefix{.what = "all keys share one 20-byte prefix"};
    for (std::size_t i = 0; i < kLines; ++i)
        sharedPrefix.keys.push_back("\xCA\xE0\xF4\xE5\xE4\xF0\xE0 prefix of 20" + score() + "  " +
                                    word(4 + rng() % 6) + " " + word(5));
    cases.push_back(sharedPrefix);

    CliffCase runs{.what = "one line of runs, keys long runs of one letter"};
    for (std::size_t i = 0; i < kLines; ++i) {
        runs.keys.push_back(std::string(16 + rng() % 100, 'a'));
        runs.text += std::string(1 + rng() % 80, 'a') + "b";
    }
    cases.push_back(runs);

    // Texts not given above are list 2: list 1's keys shuffled with as many new ones.
    for (CliffCase& c : cases) {
        if (!c.text.empty())
            continue;
        std::vector<std::string> two;
        for (const std::string& key : c.keys)
            two.push_back(rng() % 2 == 0 ? key : key.substr(0, key.size() / 2) + word(6));
        std::shuffle(two.begin(), two.end(), rng);
        c.text = ListText(two);
    }
    return cases;
}

TEST(KeyIndexDifferential, CliffShapes) {
    for (const CliffCase& c : CliffCases()) {
        const std::vector<std::string_view> views = Views(c.keys);
        const std::vector<std::size_t> expected = PlainFirstOccurrences(c.text, views);
        int tuning = 0;
        for (const LookupTuning& t : AllTunings()) {
            ASSERT_EQ(IndexedFirstOccurrences(c.text, views, t), expected)
                << c.what << ", tuning " << tuning;
            ++tuning;
        }
        // The same in the scan's second pass: these keys against list 1 itself.
        const std::string own = ListText(c.keys);
        EXPECT_EQ(IndexedFirstOccurrences(own, views), PlainFirstOccurrences(own, views)) << c.what;
    }
}

TEST(KeyIndexDifferential, IdenticalKeysAnswerOnce) {
    // Identical keys share one answer, also when the scan hands them on.
    const std::string key = "identical key of 24 byte";
    const std::string text = "identical key of 24 bytx--identical key of 24 byte";
    const std::vector<std::string> keys(50, key);
    for (const LookupTuning& t : AllTunings())
        EXPECT_EQ(IndexedFirstOccurrences(text, Views(keys), t), std::vector<std::size_t>(50, 26u));
}

TEST(KeyIndexDifferential, AnswersDoNotDependOnTheSeed) {
    Generator gen(77);
    const std::string text = gen.Text("ab\r\n", 3000);
    const std::vector<std::string> keys = gen.Keys(text, "ab\r\n");
    const std::vector<std::string_view> views = Views(keys);
    const std::vector<std::size_t> expected = PlainFirstOccurrences(text, views);
    for (std::uint64_t seed : {1ull, 2ull, 0xFFFFFFFFFFFFFFFFull, 0ull}) {
        LookupTuning t;
        t.seed = seed;
        EXPECT_EQ(IndexedFirstOccurrences(text, views, t), expected) << "seed " << seed;
    }
}

TEST(KeyIndexDifferential, ManyKeysSharingOneBucket) {
    // Thousands of keys with one 16-byte prefix over a text full of that prefix: the scan's
    // verification budget runs out and the suffix array answers the rest.
    const std::string prefix(16, 'a');
    std::string text;
    for (int i = 0; i < 400; ++i)
        text += prefix + std::to_string(i % 97) + "\r\n";
    std::vector<std::string> keys;
    for (int i = 0; i < 3000; ++i)
        keys.push_back(prefix + std::to_string(i));
    keys.push_back(prefix);
    const std::vector<std::string_view> views = Views(keys);
    const std::vector<std::size_t> expected = PlainFirstOccurrences(text, views);
    EXPECT_EQ(expected[5], 95u);     // line 5; lines 0-9 are 19 bytes
    EXPECT_EQ(expected[96], 1910u);  // line 96: 10 * 19 + 86 * 20
    EXPECT_EQ(expected[97], kNo);
    EXPECT_EQ(expected[3000], 0u);
    for (const LookupTuning& t : AllTunings())
        EXPECT_EQ(IndexedFirstOccurrences(text, views, t), expected);
}

}  // namespace
}  // namespace vr
