#pragma once
// The specialty catalogue: one entry per row of the institution's catalogue page.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "site/PageSource.h"

namespace vr {

// One specialty of the catalogue.
struct TSourceSingle {
    std::string Url;    // SiteRoot + "/2010" + the row's path
    std::string Title;  // name + " (" + faculty + ")"
    std::int32_t Total = 0;
    std::int32_t Budget = 0;
};

// The catalogue: one entry per row of the catalogue page, in page order.
using TSource = std::vector<TSourceSingle>;

// Reads the catalogue table of `page` into `count` and `entries`. On a number error
// (ConvertError) both stay as they are at that moment, the failing row included.
void ParseCatalogue(std::string_view page, const std::string& siteRoot, std::int32_t& count,
                    TSource& entries);

// Fetches the catalogue page and parses it; a failed fetch leaves both untouched.
void LoadSources(std::int32_t& count, TSource& entries, const std::string& address,
                 const std::string& siteRoot, const PageSource& fetch);

}  // namespace vr
