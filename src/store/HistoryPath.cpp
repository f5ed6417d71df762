// Where the history lives by default, and the small helpers of its public types.

#include <time.h>

#include <cstdlib>

#include "store/History.h"
#include "text/ListPane.h"

namespace vr {

std::filesystem::path DefaultHistoryPath() {
    // The XDG base directory rules: a relative value is to be ignored.
    std::filesystem::path base;
    if (const char* data = std::getenv("XDG_DATA_HOME");
        data != nullptr && std::filesystem::path(data).is_absolute()) {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        base = std::filesystem::path(home != nullptr ? home : "") / ".local" / "share";
    }
    return base / "vrediteli" / "history.sqlite";
}

UtcTime UtcNow() {
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

std::string IsoUtc(UtcTime time) {
    const time_t seconds = static_cast<time_t>(time.time_since_epoch().count());
    tm utc{};
    char text[32] = "";
    if (gmtime_r(&seconds, &utc) != nullptr) {
        strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    }
    return text;
}

std::vector<std::string_view> LinesOf(const ListPane& pane) {
    std::vector<std::string_view> lines;
    lines.reserve(pane.LineCount());
    for (std::size_t i = 0; i < pane.LineCount(); ++i) {
        lines.push_back(pane.Line(i));
    }
    return lines;
}

}  // namespace vr
