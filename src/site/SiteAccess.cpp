/*
 * Decides whether a request goes direct or through a proxy. RouteFor is the entry: it settles the
 * direct mode and the no_proxy list first, then picks a setting from the choice or the environment
 * and has ParseProxyAddress take it apart. Variables are read through the lookup passed in, so the
 * decision itself holds no state. An empty route means a direct connection, while an unusable
 * setting gives a route with an error.
 */
#include "site/SiteAccess.h"

#include <arpa/inet.h>

#include <array>
#include <cstdint>
#include <cstdlib>

#include "site/HttpAddress.h"
#include "site/HttpText.h"

namespace vr {

namespace {

constexpr std::array<std::string_view, 6> kProxySchemes = {"http",    "https",  "socks4",
                                                           "socks4a", "socks5", "socks5h"};

std::optional<std::uint32_t> Ipv4Of(std::string_view text) {
    in_addr address{};
    if (text.size() > 15 || ::inet_pton(AF_INET, std::string(text).c_str(), &address) != 1) {
        return std::nullopt;
    }
    // Host byte order puts the first number in the top bits, where the prefix mask of InRange
    // expects it.
    return ntohl(address.s_addr);
}

// "10.0.0.0/8" holds `host` (an IPv4 address).
bool InRange(std::string_view range, std::uint32_t host) {
    const std::size_t slash = range.find('/');
    const std::optional<std::uint32_t> base = Ipv4Of(range.substr(0, slash));
    const std::string_view bits = range.substr(slash + 1);
    if (!base || bits.empty() || bits.size() > 2 ||
        bits.find_first_not_of("0123456789") != std::string_view::npos) {
        return false;
    }
    const int prefix = std::atoi(std::string(bits).c_str());
    if (prefix > 32) {
        return false;
    }
    const std::uint32_t mask = prefix == 0 ? 0 : ~std::uint32_t{0} << (32 - prefix);
    return (*base & mask) == (host & mask);
}

// Matches one entry of the list: "*" names every host, an entry with "/" is an IPv4 range, and
// anything else is a host name that also covers its subdomains.
bool NamesHost(std::string_view entry, std::string_view host) {
    if (entry == "*") {
        return true;
    }
    if (entry.find('/') != std::string_view::npos) {
        const std::optional<std::uint32_t> address = Ipv4Of(host);
        return address && InRange(entry, *address);
    }
    while (entry.starts_with('.')) {
        entry.remove_prefix(1);
    }
    if (entry.size() >= 2 && entry.front() == '[' && entry.back() == ']') {
        entry = entry.substr(1, entry.size() - 2);
    }
    if (entry.empty() || entry.size() > host.size()) {
        return false;
    }
    const std::string_view tail = host.substr(host.size() - entry.size());
    return EqualsNoCase(tail, entry) &&
           (entry.size() == host.size() || host[host.size() - entry.size() - 1] == '.');
}

std::optional<std::string> FirstSet(const EnvironmentLookup& environment,
                                    std::initializer_list<const char*> names) {
    // A variable that is set but empty still ends the search, so an empty first name hides the
    // second.
    for (const char* name : names) {
        if (std::optional<std::string> value = environment(name)) {
            return value;
        }
    }
    return std::nullopt;
}

}  // namespace

std::string ProxyAddress::Url() const {
    return scheme + "://" + (userInfo.empty() ? "" : userInfo + "@") + host + ":" +
           std::to_string(port);
}

std::string ProxyAddress::Shown() const {
    // Leaves out the user name and password, unlike Url(), so that this form can appear in
    // messages.
    return scheme + "://" + host + ":" + std::to_string(port);
}

std::optional<ProxyAddress> ParseProxyAddress(std::string_view text) {
    while (text.ends_with('/')) {
        text.remove_suffix(1);
    }
    ProxyAddress proxy;
    proxy.scheme = "http";
    if (const std::size_t separator = text.find("://"); separator != std::string_view::npos) {
        proxy.scheme = LowerAscii(text.substr(0, separator));
        text.remove_prefix(separator + 3);
    }
    bool known = false;
    for (const std::string_view scheme : kProxySchemes) {
        known = known || proxy.scheme == scheme;
    }
    // Closing slashes are already gone here, so a remaining "/" means a path, which a proxy
    // address may not have.
    if (!known || text.find_first_of("/?#") != std::string_view::npos) {
        return std::nullopt;
    }
    // Splits at the last "@", so a password may contain one: "user:p@ss@proxy:3128" gives the user
    // info "user:p@ss".
    if (const std::size_t at = text.rfind('@'); at != std::string_view::npos) {
        proxy.userInfo = std::string(text.substr(0, at));
        text.remove_prefix(at + 1);
        // The length 5 is given because the set ends in a NUL character, which a plain literal
        // would lose.
        if (proxy.userInfo.empty() ||
            proxy.userInfo.find_first_of(std::string_view(" \t\r\n\0", 5)) != std::string::npos) {
            return std::nullopt;
        }
    }
    const std::optional<HostAndPort> place =
        ParseHostAndPort(text, proxy.scheme == "https" ? 443 : 1080);
    if (!place) {
        return std::nullopt;
    }
    proxy.host = place->host;
    proxy.port = place->port;
    return proxy;
}

bool NoProxyNames(std::string_view list, std::string_view host) {
    // Brackets and closing dots are taken off the host once, so that "[::1]" and "example.org."
    // compare equal to entries written without them.
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    while (host.ends_with('.')) {
        host.remove_suffix(1);
    }
    while (!list.empty()) {
        // In "a, b" the comma and the space each end an entry; the empty one between them matches
        // nothing.
        const std::size_t end = list.find_first_of(", \t");
        if (NamesHost(list.substr(0, end), host)) {
            return true;
        }
        list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
    }
    return false;
}

std::optional<std::string> ProcessEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    return std::string(value);
}

ProxyRoute RouteFor(const ProxyChoice& choice, std::string_view scheme, std::string_view host,
                    const EnvironmentLookup& environment) {
    if (choice.mode == ProxyChoice::Mode::Direct) {
        return {};
    }
    // Looked at before the mode is told apart, so the list also exempts hosts from a proxy given
    // explicitly.
    const std::optional<std::string> noProxy = FirstSet(environment, {"no_proxy", "NO_PROXY"});
    if (noProxy && NoProxyNames(*noProxy, host)) {
        return {};
    }
    std::string setting = choice.url;
    std::string source = "--proxy";
    if (choice.mode == ProxyChoice::Mode::FromEnvironment) {
        std::optional<std::string> value;
        if (scheme == "https") {
            value = FirstSet(environment, {"https_proxy", "HTTPS_PROXY"});
            source = "https_proxy";
        } else {
            // Only the lower-case name is read, as curl does: under CGI, HTTP_PROXY can come from
            // a request's "Proxy" header.
            value = environment("http_proxy");
            source = "http_proxy";
        }
        // Asked only when the scheme's own variable is unset. An empty https_proxy therefore means
        // a direct connection even if ALL_PROXY is set.
        if (!value) {
            value = FirstSet(environment, {"all_proxy", "ALL_PROXY"});
            source = "ALL_PROXY";
        }
        if (!value || value->empty()) {
            return {};
        }
        setting = std::move(*value);
    }
    ProxyRoute route;
    route.proxy = ParseProxyAddress(setting);
    if (!route.proxy) {
        // Names where the setting came from and not its text, which may hold a password.
        route.error = "the proxy setting (" + source + ") is no proxy address";
    }
    return route;
}

}  // namespace vr
