#include "site/HttpAddress.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "site/HttpText.h"

namespace vr {

namespace {

bool IsAsciiAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || IsAsciiAlpha(c);
}

bool IsAsciiDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Calls `piece` with each part of `text` between `separator`s (one empty part for "").
template <typename Piece>
bool AllPieces(std::string_view text, char separator, Piece piece) {
    while (true) {
        const size_t end = text.find(separator);
        if (!piece(text.substr(0, end))) {
            return false;
        }
        if (end == std::string_view::npos) {
            return true;
        }
        text.remove_prefix(end + 1);
    }
}

// "127.0.0.1": four decimal numbers 0-255, without leading zeros (which some readers take
// as octal).
bool IsIpv4Address(std::string_view text) {
    int parts = 0;
    const bool numbers = AllPieces(text, '.', [&parts](std::string_view part) {
        ++parts;
        if (!IsAsciiDigits(part) || part.size() > 3 || (part.size() > 1 && part.front() == '0')) {
            return false;
        }
        int value = 0;
        for (char c : part) {
            value = value * 10 + (c - '0');
        }
        return value <= 255;
    });
    return numbers && parts == 4;
}

// Counts the 16-bit groups of one side of "::" ("" has none); a dotted IPv4 address may end
// the last side and counts as two.
bool CountIpv6Groups(std::string_view text, bool ipv4Tail, int& groups) {
    groups = 0;
    if (text.empty()) {
        return true;
    }
    const size_t lastColon = text.rfind(':');
    const std::string_view last =
        lastColon == std::string_view::npos ? text : text.substr(lastColon + 1);
    if (ipv4Tail && last.find('.') != std::string_view::npos) {
        if (!IsIpv4Address(last)) {
            return false;
        }
        groups = 2;
        if (lastColon == std::string_view::npos) {
            return true;
        }
        text = text.substr(0, lastColon);
    }
    return AllPieces(text, ':', [&groups](std::string_view group) {
        ++groups;
        return !group.empty() && group.size() <= 4 &&
               std::all_of(group.begin(), group.end(),
                           [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    });
}

// The IPv6address of RFC 3986: eight groups, or fewer with one "::"; no zone.
bool IsIpv6Address(std::string_view text) {
    const size_t gap = text.find("::");
    int head = 0;
    int tail = 0;
    if (gap == std::string_view::npos) {
        return CountIpv6Groups(text, true, head) && head == 8;
    }
    if (text.find("::", gap + 1) != std::string_view::npos) {
        return false;
    }
    return CountIpv6Groups(text.substr(0, gap), false, head) &&
           CountIpv6Groups(text.substr(gap + 2), true, tail) && head + tail <= 7;
}

// A DNS name: labels of 1-63 letters, digits, "-" and "_", none starting or ending with "-".
// "_" is let through because libcurl and the resolver take it and intranet hosts use it. A
// name whose last label is a number is an IPv4 address or nothing.
bool IsHostName(std::string_view host) {
    if (host.empty() || host.size() > 253) {
        return false;
    }
    const bool labels = AllPieces(host, '.', [](std::string_view label) {
        return !label.empty() && label.size() <= 63 && label.front() != '-' &&
               label.back() != '-' && std::all_of(label.begin(), label.end(), [](char c) {
                   return IsAsciiAlnum(c) || c == '-' || c == '_';
               });
    });
    if (!labels) {
        return false;
    }
    const size_t lastDot = host.rfind('.');
    const std::string_view lastLabel =
        lastDot == std::string_view::npos ? host : host.substr(lastDot + 1);
    return !IsAsciiDigits(lastLabel) || IsIpv4Address(host);
}

// Host names go into the URL handed to libcurl and into the "Host" line, so only DNS names
// and IP literals pass.
bool IsValidHost(std::string_view host) {
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        return IsIpv6Address(host.substr(1, host.size() - 2));
    }
    return IsHostName(host);
}

bool ParsePort(std::string_view text, int& port) {
    if (text.empty() || text.size() > 5) {
        return false;
    }
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 65535) {
        return false;
    }
    port = value;
    return true;
}

// The length of the scheme name that `text` starts with (a letter, then letters, digits,
// "+", "-" and "."), or 0. Only a scheme at the very start makes an address absolute: a
// query such as "?back=http://host/" is part of a relative address.
size_t SchemeLength(std::string_view text) {
    if (text.empty() || !IsAsciiAlpha(text.front())) {
        return 0;
    }
    size_t length = 1;
    while (length < text.size() && (IsAsciiAlnum(text[length]) || text[length] == '+' ||
                                    text[length] == '-' || text[length] == '.')) {
        ++length;
    }
    return length;
}

// Splits "host[:port]" and checks both; the reason when they are no host and port.
std::string ParseAuthority(std::string_view authority, std::string_view& host, int& port,
                           int defaultPort) {
    if (authority.find('@') != std::string_view::npos) {
        return "user names in addresses are not supported";
    }
    host = authority;
    port = defaultPort;
    const size_t bracketEnd = authority.rfind(']');
    const size_t colon = authority.rfind(':');
    if (colon != std::string_view::npos &&
        (bracketEnd == std::string_view::npos || colon > bracketEnd)) {
        host = authority.substr(0, colon);
        if (!ParsePort(authority.substr(colon + 1), port)) {
            return "the address has no valid port";
        }
    }
    if (!IsValidHost(host)) {
        return "the address has no valid host name";
    }
    return {};
}

ResolvedAddress Failure(std::string error) {
    ResolvedAddress result;
    result.error = std::move(error);
    return result;
}

// 0 for http, 1 for https, -1 for any other scheme.
int SecureScheme(std::string_view scheme) {
    if (EqualsNoCase(scheme, "http")) {
        return 0;
    }
    return EqualsNoCase(scheme, "https") ? 1 : -1;
}

ResolvedAddress ResolveAbsolute(std::string_view scheme, std::string_view rest) {
    const int secure = SecureScheme(scheme);
    if (secure < 0) {
        return Failure("only http:// and https:// addresses can be loaded");
    }
    const size_t authorityEnd = std::min(rest.find('/'), rest.find('?'));
    const std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view pathAndQuery =
        authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);
    std::string_view host;
    int port = 80;
    if (std::string error = ParseAuthority(authority, host, port, DefaultPort(secure == 1));
        !error.empty()) {
        return Failure(std::move(error));
    }

    ResolvedAddress result;
    result.ok = true;
    result.address.secure = secure == 1;
    result.address.host = std::string(host);
    result.address.port = port;
    // Built by appending: GCC 12 at -O3 reports a false overlap (-Wrestrict) for "/" + string.
    std::string target;
    target.reserve(pathAndQuery.size() + 1);
    if (pathAndQuery.empty() || pathAndQuery.front() == '?') {
        target.push_back('/');
    }
    target.append(pathAndQuery);
    result.address.target = std::move(target);
    return result;
}

ResolvedAddress ResolveRelative(std::string_view text, const HttpAddress* previous) {
    if (previous == nullptr) {
        return Failure("the address names no host and no page was loaded before");
    }
    ResolvedAddress result;
    result.ok = true;
    result.address.secure = previous->secure;
    result.address.host = previous->host;
    result.address.port = previous->port;
    if (!text.empty() && text.front() == '/') {
        result.address.target = std::string(text);
        return result;
    }
    const size_t queryStart = text.find('?');
    const std::string_view path = text.substr(0, queryStart);
    const std::string_view query =
        queryStart == std::string_view::npos ? std::string_view{} : text.substr(queryStart);
    result.address.target =
        RemoveDotSegments(TargetDirectory(previous->target) + std::string(path));
    result.address.target += query;
    return result;
}

}  // namespace

ResolvedAddress ResolveHttpAddress(std::string_view text, const HttpAddress* previous) {
    std::string address(text);
    std::replace(address.begin(), address.end(), '\\', '/');
    const size_t fragment = address.find('#');
    if (fragment != std::string::npos) {
        address.erase(fragment);
    }
    // A line break or NUL in the target would end the request line early and let the
    // address inject header lines of its own.
    if (address.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
        return Failure("the address holds a line break or a NUL character");
    }
    if (!HasScheme(address)) {
        return ResolveRelative(address, previous);
    }
    const size_t schemeEnd = SchemeLength(address);
    return ResolveAbsolute(std::string_view(address).substr(0, schemeEnd),
                           std::string_view(address).substr(schemeEnd + 3));
}

bool HasScheme(std::string_view text) {
    const size_t schemeEnd = SchemeLength(text);
    if (schemeEnd == 0 || schemeEnd + 3 > text.size()) {
        return false;
    }
    const std::string_view separator = text.substr(schemeEnd, 3);
    return separator[0] == ':' && (separator[1] == '/' || separator[1] == '\\') &&
           (separator[2] == '/' || separator[2] == '\\');
}

std::optional<std::string> SiteRootOf(std::string_view text) {
    while (text.ends_with('/')) {
        text.remove_suffix(1);
    }
    const size_t schemeEnd = SchemeLength(text);
    if (schemeEnd == 0 || text.compare(schemeEnd, 3, "://") != 0 ||
        SecureScheme(text.substr(0, schemeEnd)) < 0) {
        return std::nullopt;
    }
    // Everything after the scheme is the host and port: no path, query, fragment or user.
    std::string_view host;
    int port = 80;
    if (!ParseAuthority(text.substr(schemeEnd + 3), host, port, 80).empty()) {
        return std::nullopt;
    }
    return std::string(text);
}

const char* SchemeOf(const HttpAddress& address) {
    return address.secure ? "https" : "http";
}

int DefaultPort(bool secure) {
    return secure ? 443 : 80;
}

std::optional<HostAndPort> ParseHostAndPort(std::string_view authority, int defaultPort) {
    std::string_view host;
    int port = defaultPort;
    if (!ParseAuthority(authority, host, port, defaultPort).empty()) {
        return std::nullopt;
    }
    return HostAndPort{.host = std::string(host), .port = port};
}

std::string HostHeaderValue(const HttpAddress& address) {
    if (address.port == DefaultPort(address.secure)) {
        return address.host;
    }
    return address.host + ":" + std::to_string(address.port);
}

std::string_view TargetPath(std::string_view target) {
    return target.substr(0, target.find('?'));
}

std::string TargetDirectory(std::string_view target) {
    const std::string_view path = TargetPath(target);
    const size_t lastSlash = path.rfind('/');
    if (lastSlash == std::string_view::npos) {
        return "/";
    }
    return std::string(path.substr(0, lastSlash + 1));
}

std::string RemoveDotSegments(std::string_view path) {
    // The steps of RFC 3986, 5.2.4, over an input that shrinks from the front.
    std::string output;
    std::string_view input = path;
    auto dropLastSegment = [&output] {
        const size_t slash = output.rfind('/');
        output.erase(slash == std::string::npos ? 0 : slash);
    };
    while (!input.empty()) {
        if (input.starts_with("../")) {
            input.remove_prefix(3);
        } else if (input.starts_with("./")) {
            input.remove_prefix(2);
        } else if (input.starts_with("/./")) {
            input.remove_prefix(2);
        } else if (input == "/.") {
            input = "/";
        } else if (input.starts_with("/../")) {
            input.remove_prefix(3);
            dropLastSegment();
        } else if (input == "/..") {
            input = "/";
            dropLastSegment();
        } else if (input == "." || input == "..") {
            input = {};
        } else {
            const size_t next = input.find('/', 1);
            const std::string_view segment = input.substr(0, next);
            output += segment;
            input.remove_prefix(segment.size());
        }
    }
    return output;
}

}  // namespace vr
