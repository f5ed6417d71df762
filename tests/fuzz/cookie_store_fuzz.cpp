// The client's cookie store on any "Set-Cookie" and "Set-Cookie2" values: whatever the site
// sends, the "Cookie" line made for a request holds no control character that could end
// the line or inject another (only a tab may pass), begins with a name and "=", never passes
// the line bound, and the store stays within its bounds.
//
// Input: records parted by LF; each starts with a byte choosing the header kind, the host,
// the request path and the clock, then the header value.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "site/CookieStore.h"

namespace {

const std::string_view kHosts[] = {"127.0.0.1", "example.org", "www.example.org", "EXAMPLE.org"};
const std::string_view kPaths[] = {"/2010/i2010i134.html", "/2010/p101.html", "/", "/other/x"};

void CheckLine(const std::string& line) {
    VR_FUZZ_CHECK(line.size() <= vr::CookieStore::kMaxLineValueBytes);
    for (const char c : line) {
        const auto u = static_cast<unsigned char>(c);
        VR_FUZZ_CHECK(u == '\t' || (u >= 0x20 && u != 0x7F));
    }
    // It begins with a cookie's name and "=".
    const std::size_t equals = line.find('=');
    VR_FUZZ_CHECK(line.empty() || (equals != std::string::npos && equals > 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vr::fuzz::Bytes in(data, size);
    vr::CookieStore store;
    const std::time_t start = 1'700'000'000;
    std::time_t now = start;
    while (!in.Empty()) {
        const std::uint8_t choice = in.Byte();
        const std::string_view value = in.Until('\n');
        now += (choice >> 5) * 600;
        store.Store(value, choice & 1, kHosts[(choice >> 1) & 3], kPaths[(choice >> 3) & 3], now);
        VR_FUZZ_CHECK(store.Size() <= vr::CookieStore::kMaxCookies);
    }
    for (const std::string_view host : kHosts) {
        for (const std::string_view path : kPaths) {
            CheckLine(store.HeaderFor(host, path, now));
            CheckLine(store.HeaderFor(host, path, start + 400 * 24 * 3600));
        }
    }
    return 0;
}
