// https with the test's own certificate authority, and proxies: the exact requests through
// TLS, through an HTTP proxy and through CONNECT, and the reasons when they fail.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "site/HttpClient.h"
#include "support/HttpTestKit.h"
#include "support/MessageOf.h"
#include "support/ScriptedServer.h"
#include "support/TempFolder.h"
#include "support/TlsTestKit.h"

namespace vr {
namespace {

using test::Answer;
using test::ExpectedRequest;
using test::FailureReason;
using test::MessageOf;
using test::ScriptedServer;
using test::Send;
using test::TestLimits;

class Https : public ::testing::Test {
  protected:
    test::TempFolder folder_;
    test::TestCertificates certificates_ = test::MakeTestCertificates(folder_.path());

    SiteAccess WithOwnAuthority() const { return {.caFile = certificates_.authority, .proxy = {}}; }
};

TEST_F(Https, TheRequestThroughTlsIsExactAndTheConnectionIsReused) {
    ScriptedServer server({}, {Send(Answer("200 OK", "page"))});
    test::TlsFront front(server.Port(), certificates_.valid, certificates_.key);
    HttpClient client(TestLimits(), WithOwnAuthority());
    EXPECT_EQ(client.FetchPage(front.Root() + "/2010/p1.html"), "page");
    EXPECT_EQ(client.FetchPage("/2010/p2.html?x=1"), "page");
    const std::vector<test::ReceivedRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].bytes, ExpectedRequest("/2010/p1.html", front.Port()));
    EXPECT_EQ(requests[1].bytes, ExpectedRequest("/2010/p2.html?x=1", front.Port()));
    EXPECT_EQ(requests[1].connection, 0);
    EXPECT_EQ(front.Handshakes(), 1);
}

TEST_F(Https, ACertificateThatFailsSaysWhy) {
    struct Case {
        const char* name;
        std::filesystem::path certificate;
        bool ownAuthority;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {.name = "Expired",
         .certificate = certificates_.expired,
         .ownAuthority = true,
         .reason = "the site's certificate has expired"},
        {.name = "WrongName",
         .certificate = certificates_.wrongName,
         .ownAuthority = true,
         .reason = "the site's certificate is for another host name than 127.0.0.1"},
        {.name = "UnknownIssuer",
         .certificate = certificates_.unknownIssuer,
         .ownAuthority = true,
         .reason = "the site's certificate was issued by an unknown authority"},
        {.name = "OwnAuthorityNotGiven",
         .certificate = certificates_.valid,
         .ownAuthority = false,
         .reason = "the site's certificate was issued by an unknown authority"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer server({}, {Send(Answer("200 OK", "page"))});
        test::TlsFront front(server.Port(), c.certificate, certificates_.key);
        HttpClient client(TestLimits(), c.ownAuthority ? WithOwnAuthority() : SiteAccess{});
        const std::string address = front.Root() + "/x.html";
        EXPECT_EQ(MessageOf<std::runtime_error>([&] { client.FetchPage(address); }),
                  "Cannot load page \"" + address + "\": " + c.reason);
        EXPECT_TRUE(server.Requests().empty());
    }
}

TEST_F(Https, AnAuthorityFileThatCannotBeReadIsNamed) {
    ScriptedServer server({}, {Send(Answer("200 OK", "page"))});
    test::TlsFront front(server.Port(), certificates_.valid, certificates_.key);
    const std::string missing = (folder_.path() / "missing.pem").string();
    HttpClient client(TestLimits(), {.caFile = missing, .proxy = {}});
    const std::string address = front.Root() + "/";
    EXPECT_EQ(MessageOf<std::runtime_error>([&] { client.FetchPage(address); }),
              "Cannot load page \"" + address + "\": the certificate authority file \"" + missing +
                  "\" could not be read");
}

// --- proxies ---

SiteAccess Through(const std::string& proxy) {
    return {.caFile = {}, .proxy = {.mode = ProxyChoice::Mode::Given, .url = proxy}};
}

// What an HTTP proxy receives for a plain http page: the whole address in the request line,
// and libcurl's Proxy-Connection line after the Host line.
std::string ProxiedRequest(const std::string& hostAndPort, const std::string& target) {
    return "GET http://" + hostAndPort + target + " HTTP/1.1\r\nHost: " + hostAndPort +
           "\r\nProxy-Connection: Keep-Alive\r\nAccept: text/html, */*\r\n"
           "User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n\r\n";
}

TEST(Proxy, AnHttpProxyGetsTheWholeAddressInTheRequestLine) {
    ScriptedServer proxy({}, {Send(Answer("200 OK", "page"))});
    HttpClient client(TestLimits(), Through(proxy.Root()));
    EXPECT_EQ(client.FetchPage("http://vstup.example.invalid:8134/2010/p1.html"), "page");
    EXPECT_EQ(client.FetchPage("p2.html"), "page");
    EXPECT_EQ(client.FetchPage("http://Vstup.example.invalid/"), "page");
    const std::vector<test::ReceivedRequest> requests = proxy.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].bytes, ProxiedRequest("vstup.example.invalid:8134", "/2010/p1.html"));
    EXPECT_EQ(requests[1].bytes, ProxiedRequest("vstup.example.invalid:8134", "/2010/p2.html"));
    EXPECT_EQ(requests[2].bytes, ProxiedRequest("Vstup.example.invalid", "/"));
}

TEST(Proxy, TheEnvironmentChoosesTheProxyAndNoProxyIsHonoured) {
    ScriptedServer proxy({}, {Send(Answer("200 OK", "proxied"))});
    ScriptedServer site({}, {Send(Answer("200 OK", "direct"))});
    const std::string address = site.Root() + "/p.html";
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, std::string>> variables;
        ProxyChoice choice;
        const char* page;
    };
    const std::string refused = "http://127.0.0.1:" + std::to_string(test::ClosedPort());
    const std::vector<Case> cases = {
        {.name = "http_proxy",
         .variables = {{"http_proxy", proxy.Root()}},
         .choice = {},
         .page = "proxied"},
        {.name = "ALL_PROXY",
         .variables = {{"ALL_PROXY", proxy.Root()}},
         .choice = {},
         .page = "proxied"},
        // Uppercase HTTP_PROXY is a web server's CGI variable; curl never reads it.
        {.name = "HTTP_PROXY",
         .variables = {{"HTTP_PROXY", refused}},
         .choice = {},
         .page = "direct"},
        {.name = "https_proxy is not for http",
         .variables = {{"https_proxy", refused}},
         .choice = {},
         .page = "direct"},
        {.name = "no_proxy",
         .variables = {{"http_proxy", refused}, {"no_proxy", "localhost, 127.0.0.1"}},
         .choice = {},
         .page = "direct"},
        {.name = "NO_PROXY range",
         .variables = {{"http_proxy", refused}, {"NO_PROXY", "127.0.0.0/8"}},
         .choice = {},
         .page = "direct"},
        {.name = "--no-proxy",
         .variables = {{"http_proxy", refused}, {"ALL_PROXY", refused}},
         .choice = {.mode = ProxyChoice::Mode::Direct, .url = {}},
         .page = "direct"},
        {.name = "--proxy",
         .variables = {{"http_proxy", refused}},
         .choice = {.mode = ProxyChoice::Mode::Given, .url = proxy.Root()},
         .page = "proxied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::NoProxyEnvironment clean;
        for (const auto& [name, value] : c.variables) {
            ::setenv(name, value.c_str(), 1);
        }
        HttpClient client(TestLimits(), {.caFile = {}, .proxy = c.choice});
        EXPECT_EQ(client.FetchPage(address), c.page);
    }
    // The direct requests are exactly those of a machine without any proxy variable.
    for (const test::ReceivedRequest& request : site.Requests()) {
        EXPECT_EQ(request.bytes, ExpectedRequest("/p.html", site.Port()));
    }
    EXPECT_EQ(site.Requests().size(), 5u);
    EXPECT_EQ(proxy.Requests().size(), 3u);
}

TEST(Proxy, AProxyThatCannotBeUsedIsNamed) {
    const std::uint16_t closed = test::ClosedPort();
    test::ConnectProxy refusing(true);
    ScriptedServer asking({}, {Send(Answer("407 Proxy Authentication Required", "",
                                           {"Proxy-Authenticate: Basic realm=\"school\""}))});
    struct Case {
        const char* name;
        std::string proxy;
        std::string address;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {.name = "Refused",
         .proxy = "http://127.0.0.1:" + std::to_string(closed),
         .address = "http://vstup.example.invalid/p.html",
         .reason =
             "the proxy http://127.0.0.1:" + std::to_string(closed) + " refused the connection"},
        {.name = "CredentialsNeverShown",
         .proxy = "http://user:secret@127.0.0.1:" + std::to_string(closed),
         .address = "http://vstup.example.invalid/p.html",
         .reason =
             "the proxy http://127.0.0.1:" + std::to_string(closed) + " refused the connection"},
        {.name = "ConnectRefused",
         .proxy = refusing.Url(),
         .address = "https://127.0.0.1:4443/p.html",
         .reason = "the proxy " + refusing.Url() + " refused to connect to 127.0.0.1:4443 (403)"},
        {.name = "AsksForAPassword",
         .proxy = asking.Root(),
         .address = "http://vstup.example.invalid/p.html",
         .reason = "the proxy " + asking.Root() + " asks for a user name and password (407)"},
        {.name = "NoProxyAddress",
         .proxy = "ftp://127.0.0.1:21",
         .address = "http://vstup.example.invalid/p.html",
         .reason = "the proxy setting (--proxy) is no proxy address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpClient client(TestLimits(), Through(c.proxy));
        EXPECT_EQ(FailureReason(MessageOf<std::runtime_error>([&] { client.FetchPage(c.address); }),
                                c.address),
                  c.reason);
    }
    EXPECT_EQ(refusing.Heads().size(), 3u);  // every attempt asked
}

TEST_F(Https, HttpsGoesThroughConnectAndTheRequestInsideIsExact) {
    ScriptedServer server({}, {Send(Answer("200 OK", "page"))});
    test::TlsFront front(server.Port(), certificates_.valid, certificates_.key);
    test::ConnectProxy proxy;
    HttpClient client(TestLimits(),
                      {.caFile = certificates_.authority,
                       .proxy = {.mode = ProxyChoice::Mode::Given, .url = proxy.Url()}});
    EXPECT_EQ(client.FetchPage(front.Root() + "/2010/p1.html"), "page");
    EXPECT_EQ(client.FetchPage("/2010/p2.html"), "page");
    const std::string place = "127.0.0.1:" + std::to_string(front.Port());
    EXPECT_EQ(proxy.Heads(),
              std::vector<std::string>{"CONNECT " + place + " HTTP/1.1\r\nHost: " + place +
                                       "\r\nProxy-Connection: Keep-Alive\r\n\r\n"});
    const std::vector<test::ReceivedRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].bytes, ExpectedRequest("/2010/p1.html", front.Port()));
    EXPECT_EQ(requests[1].bytes, ExpectedRequest("/2010/p2.html", front.Port()));
}

}  // namespace
}  // namespace vr
