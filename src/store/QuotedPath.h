#pragma once
// A path as the history's messages quote it.

#include <filesystem>
#include <string>

namespace vr {

// Built by appending: GCC 12 at -O3 reports a false overlap (-Wrestrict) for "\"" + string.
inline std::string QuotedPath(const std::filesystem::path& path) {
    std::string quoted = "\"";
    quoted += path.string();
    quoted += '"';
    return quoted;
}

}  // namespace vr
