#include "session/Matching.h"

#include <system_error>
#include <utility>

#include "match/KeyIndex.h"
#include "match/MatchPasses.h"
#include "match/ResultNames.h"
#include "text/Cp1251.h"

namespace vr {

namespace fs = std::filesystem;

fs::path ResultDir(const fs::path& base) {
    return base / PathFrom1251(Utf8ToCp1251("Результаты поиска"));
}

MatchOutcome MatchLists(const MatchPanes& panes, const std::string& first,
                        const std::string& second, const fs::path& resultDir, ByteSink* sink) {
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

    std::vector<MatchedPair> pairs;
    {
        // List 2's bracket opens before the result's and closes after the result is saved.
        const UpdateBracket list2Bracket(panes.list2);
        {
            const UpdateBracket bothBracket(panes.both);
            pairs = FillBothPane(panes.list1, panes.list2, panes.both, find);
        }
        panes.both.SaveToFile(files.both, sink);
    }

    struct OnlyPass {
        ListPane& list;
        int listNumber;
        ListPane& only;
        const fs::path& file;
        std::vector<std::size_t>& lines;
    };
    std::vector<std::size_t> only1;
    std::vector<std::size_t> only2;
    for (const OnlyPass& pass :
         {OnlyPass{panes.list1, 1, panes.onlyFirst, files.onlyFirst, only1},
          OnlyPass{panes.list2, 2, panes.onlySecond, files.onlySecond, only2}}) {
        const UpdateBracket onlyBracket(pass.only);
        pass.lines = FillOnlyPane(pass.list, pass.listNumber, panes.both, pass.only, find);
        pass.only.SaveToFile(pass.file, sink);
    }

    for (ListPane* pane :
         {&panes.list1, &panes.list2, &panes.both, &panes.onlyFirst, &panes.onlySecond})
        pane->ResetCaret();
    return {.files = files,
            .pairs = std::move(pairs),
            .only1 = std::move(only1),
            .only2 = std::move(only2),
            .zones = {}};
}

}  // namespace vr
