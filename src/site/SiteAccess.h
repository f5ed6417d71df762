#pragma once
// How the program reaches a site: the certificate authorities it trusts besides the system's
// store, and the proxy it goes through. The window's site settings and the command line's
// options fill the same value; the HTTP client reads it on every request.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vr {

struct ProxyChoice {
    enum class Mode {
        FromEnvironment,  // http_proxy, https_proxy, ALL_PROXY, no_proxy, as curl reads them
        Direct,           // no proxy whatever the environment says
        Given,            // `url`, except for the hosts no_proxy names
    };
    Mode mode = Mode::FromEnvironment;
    std::string url;  // Given: a proxy address as ParseProxyAddress takes it
};

struct SiteAccess {
    // A PEM file of certificate authorities trusted besides the system's store (a site with a
    // certificate of its own); empty: the system's store alone. Verification is never off.
    std::string caFile;
    ProxyChoice proxy;
};

// Everything that names one site: its root ("http[s]://host[:port]", SiteRootOf in
// site/HttpAddress.h) and how to reach it.
struct SiteSettings {
    std::string root;
    SiteAccess access;
};

// A proxy as libcurl is given it.
struct ProxyAddress {
    std::string scheme;    // "http", "https", "socks4", "socks4a", "socks5" or "socks5h"
    std::string userInfo;  // "user:password" as written, or empty
    std::string host;
    int port = 0;
    // The whole address for libcurl, credentials included.
    std::string Url() const;
    // "http://host:port": what a message names; never the credentials.
    std::string Shown() const;
    // An HTTP proxy (http or https) rather than a SOCKS one: plain http requests go to it in
    // absolute form, https ones through CONNECT.
    bool SpeaksHttp() const { return scheme == "http" || scheme == "https"; }
};

// "[scheme://][user[:password]@]host[:port][/]", as curl takes a proxy: no scheme means
// http; no port means 1080 (443 for an https proxy). Nothing for any other text.
std::optional<ProxyAddress> ParseProxyAddress(std::string_view text);

// Whether the no_proxy list (names, ".suffix" names, IP addresses, IPv4 ranges "a.b.c.d/n",
// separated by commas or blanks; "*" for every host) names `host`. A name matches itself and
// its subdomains, letter case ignored.
bool NoProxyNames(std::string_view list, std::string_view host);

// A variable of the environment; nothing when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
std::optional<std::string> ProcessEnvironment(const char* name);

struct ProxyRoute {
    std::optional<ProxyAddress> proxy;  // none: a direct connection
    std::string error;                  // a proxy setting that is no proxy address
};

// The way to `host` for a request of `scheme` ("http" or "https"), as curl would choose it:
// Given and FromEnvironment skip the hosts no_proxy / NO_PROXY name; FromEnvironment takes
// http_proxy for http (never HTTP_PROXY, which a web server's CGI may have set), https_proxy
// or HTTPS_PROXY for https, else all_proxy or ALL_PROXY. A variable set but empty means none.
ProxyRoute RouteFor(const ProxyChoice& choice, std::string_view scheme, std::string_view host,
                    const EnvironmentLookup& environment = ProcessEnvironment);

}  // namespace vr
