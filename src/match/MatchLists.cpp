/*
 * Runs the whole cross-matching in a fixed order: pane 3 is filled from lists 1 and 2 and saved,
 * then panes 4 and 5 are filled by looking up each list's keys in pane 3. Pane 3 must therefore be
 * complete before the second step and stay unchanged during it.
 */
#include "match/MatchLists.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "match/KeyIndex.h"
#include "match/MatchPasses.h"
#include "match/ResultNames.h"
#include "text/Cp1251.h"
#include "text/FileIO.h"

namespace vr {

namespace fs = std::filesystem;

void MatchLists(const PaneTable& panes, const std::string& first, const std::string& second,
                ByteSink* sink) {
    const fs::path resultDir = fs::current_path() / PathFrom1251(Utf8ToCp1251("Результаты поиска"));
    std::error_code ignored;
    // A folder that cannot be made shows up as the failure to create the first file.
    if (!fs::is_directory(resultDir, ignored))
        fs::create_directories(resultDir, ignored);

    const ResultNames names = MakeResultNames(first, second);
    // The wrapper fixes the default tuning, as FirstOccurrences takes two arguments and
    // IndexedFirstOccurrences three.
    const FirstOccurrences find = [](std::string_view text,
                                     const std::vector<std::string_view>& keys) {
        return IndexedFirstOccurrences(text, keys);
    };
    ListPane& list1 = panes[1];
    ListPane& list2 = panes[2];
    ListPane& both = panes[3];

    {
        // Pane 2's bracket opens before pane 3's and closes after pane 3 is saved.
        const UpdateBracket list2Bracket(list2);
        {
            const UpdateBracket bothBracket(both);
            FillBothPane(list1, list2, both, find);
        }
        both.SaveToFile(resultDir / PathFrom1251(names.both), sink);
    }

    struct OnlyPass {
        int pane;
        int list;
        const std::string& name;
    };
    for (const OnlyPass& pass :
         {OnlyPass{4, 1, names.onlyFirst}, OnlyPass{5, 2, names.onlySecond}}) {
        ListPane& only = panes[pass.pane];
        // Unlike pane 3's bracket, this one stays open across the save and closes at the end of
        // the loop body.
        const UpdateBracket onlyBracket(only);
        FillOnlyPane(panes[pass.list], pass.list, both, only, find);
        only.SaveToFile(resultDir / PathFrom1251(pass.name), sink);
    }

    // Reached when all three saves succeeded; a FileError leaves the function earlier, with the
    // carets not reset here.
    for (int i = 1; i <= 5; ++i)
        panes[i].ResetCaret();
}

}  // namespace vr
