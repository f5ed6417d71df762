#pragma once
// Page addresses as the site and the user write them: "http[s]://host[:port]/path[?query]",
// or a path relative to the previous request. The request target goes out exactly as
// written (raw spaces, bytes above 0x7F, "." and ".." segments), so nothing here escapes
// or normalises an absolute address.

#include <optional>
#include <string>
#include <string_view>

namespace vr {

struct HttpAddress {
    std::string host;  // as written, letter case kept
    int port = 80;
    std::string target;   // path and query, the bytes of the request line
    bool secure = false;  // https
};

// "http" or "https".
const char* SchemeOf(const HttpAddress& address);
// 80 for http, 443 for https.
int DefaultPort(bool secure);

struct ResolvedAddress {
    bool ok = false;
    HttpAddress address;
    std::string error;  // short English text when !ok
};

// Resolves `text` (Windows-1251 bytes). `previous` is the last request's address, or
// nullptr when there was none. Only a scheme at the start ("http://" or "https://", any case)
// makes an address absolute; a relative one keeps the previous scheme, host and port; "://" later
// on, as in "/list.html?back=http://host/", is part of a relative one. Backslashes count as
// slashes, a "#fragment" is dropped, a target holding CR, LF or NUL is refused. A host is a DNS
// name (labels of letters, digits, "-" and "_", none starting or ending with "-"), a dotted IPv4
// address or an IPv6 address in brackets; a port is 1-65535 (80 for http, 443 for https when none
// is written).
ResolvedAddress ResolveHttpAddress(std::string_view text, const HttpAddress* previous);

// Whether `text` starts with a scheme and "://" (backslashes counting as slashes): an address
// that names its own host, as ResolveHttpAddress reads it. Says nothing of the rest.
bool HasScheme(std::string_view text);

// The site root in `text`: "http://" or "https://" (any letter case), a host and an optional
// ":port", and nothing after them but slashes, which are dropped. The host and port follow the same
// rule as in ResolveHttpAddress. Nothing for any other text, a trailing line break included.
std::optional<std::string> SiteRootOf(std::string_view text);

// The value of the "Host" line: the host, with ":port" only when the port is not the
// scheme's own (80, 443).
std::string HostHeaderValue(const HttpAddress& address);

// "host" or "[v6]" and a port, checked by the rule above; nothing for any other text.
// `defaultPort` stands when no ":port" is written.
struct HostAndPort {
    std::string host;
    int port = 0;
};
std::optional<HostAndPort> ParseHostAndPort(std::string_view authority, int defaultPort);

// "/a/b.html?x=/y" -> "/a/b.html".
std::string_view TargetPath(std::string_view target);

// "/a/b.html?x" -> "/a/"; the directory relative paths are joined to.
std::string TargetDirectory(std::string_view target);

// Applies "." and ".." segments to an absolute path ("/a/b/../c" -> "/a/c").
std::string RemoveDotSegments(std::string_view path);

}  // namespace vr
