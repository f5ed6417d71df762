#include "site/CookieStore.h"

#include <curl/curl.h>
#include <libpsl.h>

#include <algorithm>
#include <cstddef>
#include <memory>

#include "site/HttpText.h"

namespace vr {

namespace {

constexpr std::string_view kBlanks = " \t";

static_assert(CookieStore::kMaxCookieBytes + 1 <= CookieStore::kMaxLineValueBytes,
              "one cookie alone must fit in the Cookie line");

std::string_view Unquote(std::string_view text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        return text.substr(1, text.size() - 2);
    }
    return text;
}

// Splits at `separator`, skipping separators inside double quotes when `quoted`.
std::vector<std::string_view> Split(std::string_view text, char separator, bool quoted) {
    std::vector<std::string_view> parts;
    bool inQuotes = false;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (quoted && text[i] == '"') {
            inQuotes = !inQuotes;
        } else if (text[i] == separator && !inQuotes) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    parts.push_back(text.substr(start));
    return parts;
}

bool HasControlCharacter(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t') || byte == 0x7F;
    });
}

bool IsIpLiteral(std::string_view host) {
    return host.starts_with('[') || std::all_of(host.begin(), host.end(), [](char c) {
               return (c >= '0' && c <= '9') || c == '.';
           });
}

// The public-suffix list through libpsl: the newer of the system's copy (Debian's
// publicsuffix, kept current by the system's updates) and the one built into libpsl. Read
// once; lookups only read it, from any thread.
const psl_ctx_t* PublicSuffixList() {
    static const std::unique_ptr<psl_ctx_t, decltype(&psl_free)> list(psl_latest(nullptr),
                                                                      &psl_free);
    return list.get();
}

// Whether unrelated sites live under `domain` ("org", "co.uk", "github.io"), so that a cookie
// for it would reach them all. A single label always counts, also when no list could be read.
bool IsPublicSuffix(const std::string& domain) {
    if (domain.find('.') == std::string::npos) {
        return true;
    }
    const psl_ctx_t* list = PublicSuffixList();
    return list != nullptr && psl_is_public_suffix(list, domain.c_str()) != 0;
}

bool DomainMatches(std::string_view host, std::string_view domain) {
    if (host == domain) {
        return true;
    }
    return host.size() > domain.size() && host.ends_with(domain) &&
           host[host.size() - domain.size() - 1] == '.' && !IsIpLiteral(host);
}

bool PathMatches(std::string_view requestPath, std::string_view cookiePath) {
    if (!requestPath.starts_with(cookiePath)) {
        return false;
    }
    return requestPath.size() == cookiePath.size() || cookiePath.ends_with('/') ||
           requestPath[cookiePath.size()] == '/';
}

std::string DefaultPath(std::string_view requestPath) {
    const size_t lastSlash = requestPath.rfind('/');
    if (!requestPath.starts_with('/') || lastSlash == 0) {
        return "/";
    }
    return std::string(requestPath.substr(0, lastSlash));
}

bool ParseMaxAge(std::string_view text, long long& seconds) {
    const bool negative = text.starts_with('-');
    if (negative) {
        text.remove_prefix(1);
    }
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    // A century is "for the run" as far as this program is concerned; it keeps the sum
    // with the current time far from overflowing.
    constexpr long long kCentury = 100LL * 366 * 24 * 3600;
    long long value = 0;
    for (char c : text) {
        value = std::min(kCentury, value * 10 + (c - '0'));
    }
    seconds = negative ? -value : value;
    return true;
}

}  // namespace

void CookieStore::Store(std::string_view headerValue, bool version2, std::string_view host,
                        std::string_view requestPath, std::time_t now) {
    if (!version2) {
        StoreOne(headerValue, false, host, requestPath, now);
        return;
    }
    // Set-Cookie2 may carry several cookies separated by commas.
    for (std::string_view one : Split(headerValue, ',', true)) {
        StoreOne(one, true, host, requestPath, now);
    }
}

void CookieStore::StoreOne(std::string_view text, bool version2, std::string_view host,
                           std::string_view requestPath, std::time_t now) {
    const std::vector<std::string_view> parts = Split(text, ';', version2);
    const size_t equals = parts.front().find('=');
    if (equals == std::string_view::npos) {
        return;
    }
    Cookie cookie;
    cookie.name = std::string(Trim(parts.front().substr(0, equals), kBlanks));
    cookie.value = std::string(Trim(parts.front().substr(equals + 1), kBlanks));
    if (cookie.name.empty() || cookie.name.size() + cookie.value.size() > kMaxCookieBytes ||
        HasControlCharacter(cookie.name) || HasControlCharacter(cookie.value)) {
        return;
    }
    const std::string hostLower = LowerAscii(host);
    cookie.domain = hostLower;
    cookie.path = DefaultPath(requestPath);

    bool expired = false;
    bool haveMaxAge = false;
    for (size_t i = 1; i < parts.size(); ++i) {
        const size_t eq = parts[i].find('=');
        const std::string attribute = LowerAscii(Trim(parts[i].substr(0, eq), kBlanks));
        const std::string_view value = eq == std::string_view::npos
                                           ? std::string_view{}
                                           : Unquote(Trim(parts[i].substr(eq + 1), kBlanks));
        if (attribute == "max-age") {
            long long seconds = 0;
            if (ParseMaxAge(value, seconds)) {
                haveMaxAge = true;
                expired = seconds <= 0;
                cookie.expires = expired ? 0 : now + static_cast<std::time_t>(seconds);
            }
        } else if (attribute == "expires" && !haveMaxAge) {
            const std::string date(value);
            const std::time_t when = curl_getdate(date.c_str(), nullptr);
            if (when != -1) {
                expired = when <= now;
                cookie.expires = expired ? 0 : when;
            }
        } else if (attribute == "domain") {
            std::string domain = LowerAscii(value);
            if (domain.starts_with('.')) {
                domain.erase(0, 1);
            }
            if (domain.empty()) {
                continue;
            }
            if (!DomainMatches(hostLower, domain)) {
                return;  // a site may not set cookies for other sites
            }
            if (IsPublicSuffix(domain)) {
                // A cookie for "com" or "co.uk" would reach every site under it; only a host
                // of that very name (say "localhost") keeps the cookie, for itself.
                if (domain != hostLower) {
                    return;
                }
                continue;
            }
            cookie.domain = std::move(domain);
            cookie.hostOnly = false;
        } else if (attribute == "path") {
            if (value.starts_with('/')) {
                cookie.path = std::string(value);
            }
        }
    }

    const auto same = std::find_if(cookies_.begin(), cookies_.end(), [&cookie](const Cookie& c) {
        return c.name == cookie.name && c.domain == cookie.domain && c.path == cookie.path;
    });
    if (expired) {
        if (same != cookies_.end()) {
            cookies_.erase(same);
        }
        return;
    }
    if (same != cookies_.end()) {
        cookie.order = same->order;  // a replaced cookie keeps its place in the line ...
        cookies_.erase(same);        // ... but counts as set just now
    } else {
        cookie.order = nextOrder_++;
    }
    cookies_.push_back(std::move(cookie));
    Shrink(now);
}

void CookieStore::Shrink(std::time_t now) {
    std::erase_if(cookies_, [now](const Cookie& c) { return c.expires != 0 && c.expires <= now; });
    // The line with every stored cookie, "name=value" each, and a "; " after each: two bytes
    // more than the real line.
    size_t lineBytes = 0;
    for (const Cookie& c : cookies_) {
        lineBytes += c.name.size() + 1 + c.value.size() + 2;
    }
    size_t dropped = 0;
    // The newest cookie alone always fits, so it is never the one dropped.
    while (cookies_.size() - dropped > kMaxCookies || lineBytes > kMaxLineValueBytes + 2) {
        const Cookie& oldest = cookies_[dropped++];
        lineBytes -= oldest.name.size() + 1 + oldest.value.size() + 2;
    }
    cookies_.erase(cookies_.begin(), cookies_.begin() + static_cast<std::ptrdiff_t>(dropped));
}

std::string CookieStore::HeaderFor(std::string_view host, std::string_view requestPath,
                                   std::time_t now) const {
    const std::string hostLower = LowerAscii(host);
    std::vector<const Cookie*> matching;
    for (const Cookie& cookie : cookies_) {
        const bool hostFits =
            cookie.hostOnly ? hostLower == cookie.domain : DomainMatches(hostLower, cookie.domain);
        const bool alive = cookie.expires == 0 || cookie.expires > now;
        if (hostFits && alive && PathMatches(requestPath, cookie.path)) {
            matching.push_back(&cookie);
        }
    }
    std::sort(matching.begin(), matching.end(), [](const Cookie* a, const Cookie* b) {
        if (a->path.size() != b->path.size()) {
            return a->path.size() > b->path.size();
        }
        return a->order < b->order;
    });
    std::string header;
    for (const Cookie* cookie : matching) {
        if (!header.empty()) {
            header += "; ";
        }
        header += cookie->name;
        header += '=';
        header += cookie->value;
    }
    return header;
}

}  // namespace vr
