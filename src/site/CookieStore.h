#pragma once
// The client's cookies for the run, in memory only. Deliberately small: name, value, the
// domain or host it belongs to, path and expiry; the Secure flag and the rest are ignored
// (the client speaks plain HTTP only).

#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

namespace vr {

class CookieStore {
  public:
    // Takes the value of one "Set-Cookie" (or, with `version2`, "Set-Cookie2") header of an
    // answer to a request for `host` and `requestPath` (the target without its query).
    void Store(std::string_view headerValue, bool version2, std::string_view host,
               std::string_view requestPath, std::time_t now);

    // The value of the "Cookie" line for a request, "name=value" pairs joined by "; ",
    // longer paths first; empty when no cookie belongs to it. Never longer than
    // kMaxLineValueBytes, whatever the sites sent.
    std::string HeaderFor(std::string_view host, std::string_view requestPath,
                          std::time_t now) const;

    std::size_t Size() const { return cookies_.size(); }

    static constexpr std::size_t kMaxCookies = 300;
    static constexpr std::size_t kMaxCookieBytes = 4096;  // name and value together
    // The whole "Cookie: <value>" line with its CR LF fits in 8 KiB, the line limit of common
    // servers (nginx: 8 KiB with CR LF, Apache: 8190 bytes without). All stored cookies
    // together, joined as in the line, stay within the value's share; the cookies set
    // longest ago make room. Sites flooding us with cookies cannot make our requests
    // unacceptable.
    static constexpr std::size_t kMaxLineBytes = 8192;
    static constexpr std::size_t kMaxLineValueBytes = kMaxLineBytes - 10;  // "Cookie: ", CR LF

  private:
    struct Cookie {
        std::string name;
        std::string value;
        std::string domain;  // lower case, no leading dot
        bool hostOnly = true;
        std::string path;
        std::time_t expires = 0;       // 0: for the run
        unsigned long long order = 0;  // of its first setting: its place in the line
    };

    void StoreOne(std::string_view text, bool version2, std::string_view host,
                  std::string_view requestPath, std::time_t now);
    // Drops expired cookies, then the ones set longest ago until the bounds hold.
    void Shrink(std::time_t now);

    std::vector<Cookie> cookies_;  // the one set longest ago first
    unsigned long long nextOrder_ = 0;
};

}  // namespace vr
