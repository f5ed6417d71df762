/*
 * Checks how a proxy is chosen for a request, from reading one address to the final route.
 * ParseProxyAddress normalises or refuses an address, NoProxyNames decides whether a host is
 * exempt, and RouteFor combines a choice, the environment variables and the exemptions into a
 * proxy, a direct route or an error. The tests walk through tables of cases, and variables reach
 * RouteFor through a lookup function, so the real environment is not touched.
 */
#include "site/SiteAccess.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace vr {
namespace {

TEST(ParseProxyAddress, TakesWhatCurlTakes) {
    struct Case {
        const char* text;
        const char* url;    // nullptr: refused
        // Leaves out the user name and password that Url() keeps: ivan:p%40ss@[::1]:3128 is shown
        // as [::1]:3128, so a message does not give the password away.
        const char* shown;  // what a message names
    };
    const Case cases[] = {
        {.text = "http://proxy.school.ua:3128",
         .url = "http://proxy.school.ua:3128",
         .shown = "http://proxy.school.ua:3128"},
        {.text = "proxy.school.ua:3128/",
         .url = "http://proxy.school.ua:3128",
         .shown = "http://proxy.school.ua:3128"},
        {.text = "proxy", .url = "http://proxy:1080", .shown = "http://proxy:1080"},
        {.text = "HTTPS://proxy", .url = "https://proxy:443", .shown = "https://proxy:443"},
        {.text = "socks5h://127.0.0.1:9050",
         .url = "socks5h://127.0.0.1:9050",
         .shown = "socks5h://127.0.0.1:9050"},
        {.text = "http://ivan:p%40ss@[::1]:3128",
         .url = "http://ivan:p%40ss@[::1]:3128",
         .shown = "http://[::1]:3128"},
        {.text = "ftp://proxy:21", .url = nullptr, .shown = nullptr},
        {.text = "http://proxy:3128/path", .url = nullptr, .shown = nullptr},
        {.text = "http://proxy:0", .url = nullptr, .shown = nullptr},
        {.text = "http://@proxy", .url = nullptr, .shown = nullptr},
        {.text = "http://pro xy", .url = nullptr, .shown = nullptr},
        {.text = "", .url = nullptr, .shown = nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<ProxyAddress> proxy = ParseProxyAddress(c.text);
        // Ends the test on a mismatch, so below this line a parsed proxy goes with a url that is
        // not null.
        ASSERT_EQ(proxy.has_value(), c.url != nullptr);
        if (proxy) {
            EXPECT_EQ(proxy->Url(), c.url);
            EXPECT_EQ(proxy->Shown(), c.shown);
        }
    }
}

// An entry covers the host itself and the names under it, and the match must begin at a dot:
// example.org covers vstup.Example.ORG but not badexample.org. A leading dot in the entry, a
// trailing dot on the host, letter case and the brackets of an IPv6 host make no difference.
// Entries are parted by commas or spaces, and empty ones name nothing.
TEST(NoProxyNames, NamesSuffixesAddressesAndRanges) {
    struct Case {
        const char* list;
        const char* host;
        bool named;
    };
    const Case cases[] = {
        {.list = "example.org", .host = "example.org", .named = true},
        {.list = "example.org", .host = "vstup.Example.ORG", .named = true},
        {.list = ".example.org", .host = "vstup.example.org", .named = true},
        {.list = "example.org", .host = "badexample.org", .named = false},
        {.list = "vstup.example.org", .host = "example.org", .named = false},
        {.list = "localhost, 127.0.0.1", .host = "127.0.0.1", .named = true},
        {.list = "localhost 127.0.0.1", .host = "localhost.", .named = true},
        {.list = "10.0.0.0/8,192.168.1.0/24", .host = "10.20.30.40", .named = true},
        {.list = "192.168.1.0/24", .host = "192.168.2.1", .named = false},
        {.list = "::1", .host = "[::1]", .named = true},
        {.list = "*", .host = "anything.example", .named = true},
        {.list = "", .host = "example.org", .named = false},
        {.list = ",,", .host = "example.org", .named = false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NoProxyNames(c.list, c.host), c.named) << c.list << " / " << c.host;
    }
}

// An explicit choice beats the variables, but the exemption list applies to a given proxy too. For
// the variables, the lower-case name comes before the upper-case one, and ALL_PROXY is asked when
// the scheme's own variable is not set.
TEST(RouteFor, ChoosesAsCurlDoes) {
    using Variables = std::map<std::string, std::string>;
    struct Case {
        const char* name;
        Variables variables;
        ProxyChoice choice;
        const char* scheme;
        const char* host;
        const char* proxy;  // shown; nullptr: direct
        // Expected to be empty for a direct route. A missing proxy therefore has two meanings, and
        // the error tells a direct route from a setting that could not be read.
        const char* error;
    };
    // The default choice: leave it to the variables.
    const ProxyChoice environment{};
    const ProxyChoice direct{.mode = ProxyChoice::Mode::Direct, .url = {}};
    const ProxyChoice given{.mode = ProxyChoice::Mode::Given, .url = "http://given:8080"};
    const Case cases[] = {
        {.name = "nothing set",
         .variables = {},
         .choice = environment,
         .scheme = "http",
         .host = "vstup.ua",
         .proxy = nullptr,
         .error = ""},
        {.name = "http_proxy for http",
         .variables = {{"http_proxy", "p1:3128"}},
         .choice = environment,
         .scheme = "http",
         .host = "vstup.ua",
         .proxy = "http://p1:3128",
         .error = ""},
        {.name = "HTTP_PROXY is never read",
         .variables = {{"HTTP_PROXY", "p1:3128"}},
         .choice = environment,
         .scheme = "http",
         .host = "vstup.ua",
         .proxy = nullptr,
         .error = ""},
        {.name = "HTTPS_PROXY for https",
         .variables = {{"HTTPS_PROXY", "p2:3128"}, {"http_proxy", "p1:3128"}},
         .choice = environment,
         .scheme = "https",
         .host = "vstup.ua",
         .proxy = "http://p2:3128",
         .error = ""},
        {.name = "https_proxy before HTTPS_PROXY",
         .variables = {{"HTTPS_PROXY", "p2:3128"}, {"https_proxy", "p3:3128"}},
         .choice = environment,
         .scheme = "https",
         .host = "vstup.ua",
         .proxy = "http://p3:3128",
         .error = ""},
        {.name = "ALL_PROXY when the scheme has none",
         .variables = {{"ALL_PROXY", "socks5://p4"}, {"https_proxy", "p3:3128"}},
         .choice = environment,
         .scheme = "http",
         .host = "vstup.ua",
         .proxy = "socks5://p4:1080",
         .error = ""},
        {.name = "set but empty means none",
         .variables = {{"http_proxy", ""}, {"ALL_PROXY", "p4:3128"}},
         .choice = environment,
         .scheme = "http",
         .host = "vstup.ua",
         .proxy = nullptr,
         .error = ""},
        {.name = "no_proxy",
         .variables = {{"http_proxy", "p1:3128"}, {"no_proxy", ".ua"}},
         .choice = environment,
         .scheme = "http",
         .host = "vstup.ua",
         .proxy = nullptr,
         .error = ""},
        {.name = "NO_PROXY also for a given proxy",
         .variables = {{"NO_PROXY", "vstup.ua"}},
         .choice = given,
         .scheme = "http",
         .host = "vstup.ua",
         .proxy = nullptr,
         .error = ""},
        {.name = "given wins over the variables",
         .variables = {{"http_proxy", "p1:3128"}},
         .choice = given,
         .scheme = "http",
         .host = "vstup.ua",
         .proxy = "http://given:8080",
         .error = ""},
        {.name = "direct wins over the variables",
         .variables = {{"http_proxy", "p1:3128"}, {"ALL_PROXY", "p4:3128"}},
         .choice = direct,
         .scheme = "http",
         .host = "vstup.ua",
         .proxy = nullptr,
         .error = ""},
        {.name = "a variable that is no proxy",
         .variables = {{"https_proxy", "ftp://p:21"}},
         .choice = environment,
         .scheme = "https",
         .host = "vstup.ua",
         .proxy = nullptr,
         .error = "the proxy setting (https_proxy) is no proxy address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Unset and empty have to stay apart here. With http_proxy set to "" the route is direct
        // although ALL_PROXY holds p4:3128; reported as unset, it would fall through to p4.
        const EnvironmentLookup lookup = [&c](const char* name) -> std::optional<std::string> {
            // Keys are compared exactly, so http_proxy and HTTP_PROXY are two different variables,
            // as the cases about letter case require.
            const auto found = c.variables.find(name);
            if (found == c.variables.end()) {
                return std::nullopt;
            }
            return found->second;
        };
        const ProxyRoute route = RouteFor(c.choice, c.scheme, c.host, lookup);
        // Compared before the proxy check, which ends the test on a mismatch, so a wrong error
        // text is still reported.
        EXPECT_EQ(route.error, c.error);
        ASSERT_EQ(route.proxy.has_value(), c.proxy != nullptr);
        if (route.proxy) {
            EXPECT_EQ(route.proxy->Shown(), c.proxy);
        }
    }
}

}  // namespace
}  // namespace vr
