// The catalogue parser on any page: it ends (no walk without end), never crashes, and a
// number error (ConvertError) is an ordinary outcome. Whatever the outcome, the count
// matches the entries, no more rows are read than the page has row starts, every address
// is built on the site root, and every title has its parentheses.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "site/Catalogue.h"
#include "text/IntConvert.h"

namespace {

std::size_t Occurrences(std::string_view text, std::string_view pattern) {
    std::size_t count = 0;
    for (std::size_t at = text.find(pattern); at != std::string_view::npos;
         at = text.find(pattern, at + 1))
        ++count;
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view page(reinterpret_cast<const char*>(data), size);
    const std::string siteRoot = "http://127.0.0.1:8134";

    std::int32_t count = -1;
    vr::TSource entries;
    bool failed = false;
    try {
        vr::ParseCatalogue(page, siteRoot, count, entries);
    } catch (const vr::ConvertError&) {
        failed = true;
    }

    VR_FUZZ_CHECK(count >= 0);
    VR_FUZZ_CHECK(entries.size() == static_cast<std::size_t>(count));
    VR_FUZZ_CHECK(entries.size() <= Occurrences(page, "<tr><td><a href=\"."));
    if (failed) {
        // The failing row is counted; its budget was not read (or is what failed).
        VR_FUZZ_CHECK(count >= 1);
        VR_FUZZ_CHECK(entries.back().Budget == 0);
    }
    for (const vr::TSourceSingle& entry : entries) {
        VR_FUZZ_CHECK(entry.Url.starts_with(siteRoot + "/2010"));
        VR_FUZZ_CHECK(entry.Title.ends_with(")"));
        // Usually " (" but a blank it completes into an earlier marker goes with that marker.
        VR_FUZZ_CHECK(entry.Title.find('(') != std::string::npos);
    }
    return 0;
}
