#include "session/Matching.h"

#include <algorithm>
#include <future>
#include <system_error>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "match/KeyIndex.h"
#include "match/MatchPasses.h"
#include "match/ResultNames.h"
#include "match/SplitSearch.h"
#include "text/Cp1251.h"

namespace vr {

namespace fs = std::filesystem;

namespace {

// A match allocates and frees tables of tens of megabytes one after the other, on several
// threads. The C library would keep a freed one in the heap of its thread (its threshold for
// mapping blocks of their own rises with every large block freed), so the tables of one pass
// would stay resident through the next: a fixed threshold gives every large block back when
// it is freed (at 1,000,000 lines a list: 275 -> 248 MB at the peak).
void GiveLargeBlocksBack() {
#if defined(__GLIBC__)
    static const bool once = [] { return mallopt(M_MMAP_THRESHOLD, 128 * 1024) == 1; }();
    (void)once;
#endif
}

}  // namespace

fs::path ResultDir(const fs::path& base) {
    return base / PathFrom1251(Utf8ToCp1251("Результаты поиска"));
}

MatchOutcome MatchLists(const MatchPanes& panes, const std::string& first,
                        const std::string& second, const fs::path& resultDir, ByteSink* sink,
                        bool findNamesakes) {
    GiveLargeBlocksBack();
    std::error_code ignored;
    // A folder that cannot be made shows up as the failure to create the first file.
    if (!fs::is_directory(resultDir, ignored))
        fs::create_directories(resultDir, ignored);

    const ResultNames names = MakeResultNames(first, second);
    const ResultFiles files = {.both = resultDir / PathFrom1251(names.both),
                               .onlyFirst = resultDir / PathFrom1251(names.onlyFirst),
                               .onlySecond = resultDir / PathFrom1251(names.onlySecond)};
    const FirstOccurrences find = [](std::string_view text,
                                     const std::vector<std::string_view>& keys) {
        return IndexedFirstOccurrences(text, keys);
    };
    // Each lookup shares its keys out over the cores, each core with the whole text, so the
    // cores together hold one key table.
    const FirstOccurrences findSplit = [&find](std::string_view text,
                                               const std::vector<std::string_view>& keys) {
        return KeySplitFirstOccurrences(text, keys, find);
    };
    // The only passes search pane 3, mostly much shorter than the lists, while panes 4 and 5 are
    // being filled: their keys go a few hundred thousand at a time, a few more scans of a short
    // text for a smaller peak of memory.
    constexpr std::size_t kOnlyKeysAtOnce = std::size_t{1} << 17;
    const FirstOccurrences findInPieces = [&find](std::string_view text,
                                                  const std::vector<std::string_view>& keys) {
        return KeySplitFirstOccurrences(text, keys, find, 0, kMinSplitKeys, kOnlyKeysAtOnce);
    };

    // The passes fill panes that no view listens to (the only passes run on threads of their
    // own); each becomes its result pane's content at the step where that pane is filled.
    ListPane both;
    ListPane only[2];
    std::vector<std::size_t> onlyLines[2];
    std::vector<MatchedPair> pairs;
    AmbiguousKeys ambiguous;
    {
        // List 2's bracket opens before the result's and closes after the result is saved.
        const UpdateBracket list2Bracket(panes.list2);
        {
            const UpdateBracket bothBracket(panes.both);
            pairs = FillBothPane(panes.list1, panes.list2, both, findSplit);
            panes.both.TakeContent(both);
        }
        // Both only passes read nothing but the lists and pane 3, which stay as they are until
        // the command ends: they run while pane 3 is being saved. A failed save still leaves
        // panes 4 and 5 untouched, as they would be had the passes not begun. They follow one
        // another, each with its keys shared out over the cores, so that only one key table is
        // held at a time.
        // A line of list 1 that pass 1 found has its key written whole into pane 3 (after the
        // header, past the searched text's start): it is found there without a search.
        const FirstOccurrences findOnly1 = [&pairs, &findInPieces](
                                               std::string_view text,
                                               const std::vector<std::string_view>& keys) {
            std::vector<bool> known(keys.size(), false);
            for (const MatchedPair& pair : pairs)
                known[pair.line1 - 1] = true;
            std::vector<std::string_view> rest;
            rest.reserve(keys.size() - std::min(keys.size(), pairs.size()));
            for (std::size_t k = 0; k < keys.size(); ++k)
                if (!known[k])
                    rest.push_back(keys[k]);
            const std::vector<std::size_t> found = findInPieces(text, rest);
            // FillOnlyPane only asks whether a key occurs: a known key is given offset 0.
            std::vector<std::size_t> all(keys.size(), 0);
            for (std::size_t k = 0, r = 0; k < keys.size(); ++k)
                if (!known[k])
                    all[k] = found[r++];
            return all;
        };
        std::future<void> passes = std::async(std::launch::async, [&] {
            onlyLines[0] = FillOnlyPane(panes.list1, 1, panes.both, only[0], findOnly1);
            onlyLines[1] = FillOnlyPane(panes.list2, 2, panes.both, only[1], findInPieces);
        });
        panes.both.SaveToFile(files.both, sink);
        // The namesakes read only the lists: they are looked for while the passes run.
        if (findNamesakes)
            ambiguous = FindAmbiguousKeys(panes.list1, panes.list2);
        passes.get();
    }

    // The files follow one another, so the first that fails is always the same one and the
    // panes after it stay as they were.
    const std::pair<ListPane*, const fs::path*> targets[2] = {
        {&panes.onlyFirst, &files.onlyFirst}, {&panes.onlySecond, &files.onlySecond}};
    for (int p = 0; p < 2; ++p) {
        ListPane& pane = *targets[p].first;
        const UpdateBracket onlyBracket(pane);
        pane.TakeContent(only[p]);
        pane.SaveToFile(*targets[p].second, sink);
    }

    for (ListPane* pane :
         {&panes.list1, &panes.list2, &panes.both, &panes.onlyFirst, &panes.onlySecond})
        pane->ResetCaret();
    AmbiguousLines ambiguousLines;
    if (findNamesakes)
        ambiguousLines = AmbiguousResultLines(ambiguous, pairs, onlyLines[0], onlyLines[1]);
    return {.files = files,
            .pairs = std::move(pairs),
            .only1 = std::move(onlyLines[0]),
            .only2 = std::move(onlyLines[1]),
            .ambiguous = std::move(ambiguousLines),
            .zones = {}};
}

}  // namespace vr
