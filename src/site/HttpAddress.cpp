#include "site/HttpAddress.h"

#include <algorithm>
#include <cctype>

#include "site/HttpText.h"

namespace vr {

namespace {

bool IsAsciiAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || IsAsciiAlpha(c);
}

// Host names go into the URL handed to libcurl and into the "Host" line, so only the
// characters of DNS names and IP literals pass.
bool IsValidHost(std::string_view host) {
    if (host.empty()) {
        return false;
    }
    if (host.front() == '[') {
        if (host.size() < 3 || host.back() != ']') {
            return false;
        }
        return std::all_of(host.begin() + 1, host.end() - 1, [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
        });
    }
    return std::all_of(host.begin(), host.end(),
                       [](char c) { return IsAsciiAlnum(c) || c == '-' || c == '.' || c == '_'; });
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

ResolvedAddress Failure(std::string error) {
    ResolvedAddress result;
    result.error = std::move(error);
    return result;
}

ResolvedAddress ResolveAbsolute(std::string_view scheme, std::string_view rest) {
    if (!EqualsNoCase(scheme, "http")) {
        return Failure("only http:// addresses can be loaded");
    }
    const size_t authorityEnd = std::min(rest.find('/'), rest.find('?'));
    const std::string_view authority = rest.substr(0, authorityEnd);
    std::string_view pathAndQuery =
        authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);
    if (authority.find('@') != std::string_view::npos) {
        return Failure("user names in addresses are not supported");
    }

    std::string_view host = authority;
    int port = 80;
    const size_t bracketEnd = authority.rfind(']');
    const size_t colon = authority.rfind(':');
    if (colon != std::string_view::npos &&
        (bracketEnd == std::string_view::npos || colon > bracketEnd)) {
        host = authority.substr(0, colon);
        if (!ParsePort(authority.substr(colon + 1), port)) {
            return Failure("the address has no valid port");
        }
    }
    if (!IsValidHost(host)) {
        return Failure("the address has no valid host name");
    }

    ResolvedAddress result;
    result.ok = true;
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
    const size_t schemeEnd = SchemeLength(address);
    if (schemeEnd == 0 || address.compare(schemeEnd, 3, "://") != 0) {
        return ResolveRelative(address, previous);
    }
    return ResolveAbsolute(std::string_view(address).substr(0, schemeEnd),
                           std::string_view(address).substr(schemeEnd + 3));
}

std::string HostHeaderValue(const HttpAddress& address) {
    if (address.port == 80) {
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
