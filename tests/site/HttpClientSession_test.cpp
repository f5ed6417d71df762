// What carries over from one fetch to the next: the connection, the cookies and the previous
// address.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "site/HttpClient.h"
#include "support/HttpTestKit.h"
#include "support/MessageOf.h"
#include "support/ScriptedServer.h"

namespace vr {
namespace {

using namespace std::chrono_literals;
using test::Answer;
using test::Close;
using test::ExpectedRequest;
using test::MessageOf;
using test::ScriptedServer;
using test::Send;
using test::TestLimits;

// Three fetches of the same host and port, three requests, but a single connection.
TEST(HttpSession, KeptConnectionServesLaterFetches) {
    ScriptedServer server({}, {Send(Answer("200 OK", "page"))});
    HttpClient client(TestLimits());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(client.FetchPage(server.Root() + "/page.html"), "page");
    }
    EXPECT_EQ(server.Requests().size(), 3u);
    EXPECT_EQ(server.Connections(), 1);
}

TEST(HttpSession, ServerClosedTheKeptConnection) {
    // The second request finds the kept connection dead; the page still arrives, on a new one.
    ScriptedServer server(
        {{Send(Answer("200 OK", "one"))}, {Close()}, {Send(Answer("200 OK", "two"))}});
    HttpClient client(TestLimits());
    EXPECT_EQ(client.FetchPage(server.Root() + "/one.html"), "one");
    EXPECT_EQ(client.FetchPage(server.Root() + "/two.html"), "two");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].connection, 0);
    // The request is sent again on a new connection, within the same FetchPage call and with the
    // same bytes.
    EXPECT_EQ(requests[2].connection, 1);
    EXPECT_EQ(requests[2].bytes, ExpectedRequest("/two.html", server.Port()));
    EXPECT_EQ(server.Connections(), 2);
}

// Here the server closes right after the first answer, while no request is under way. The client
// must notice before it sends: there are just two requests, where the test above has three.
TEST(HttpSession, ServerClosedTheIdleConnection) {
    ScriptedServer server(
        {{Send(Answer("200 OK", "one")), Close()}, {Send(Answer("200 OK", "two"))}});
    HttpClient client(TestLimits());
    EXPECT_EQ(client.FetchPage(server.Root() + "/one.html"), "one");
    EXPECT_EQ(client.FetchPage(server.Root() + "/two.html"), "two");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].connection, 1);
}

TEST(HttpSession, AnswerSayingCloseEndsTheConnection) {
    // The word must be found in any case, in either header, and as one item of a list.
    const char* lines[] = {"Connection: CLOSE", "Proxy-Connection: Close",
                           "Connection: keep-alive, close"};
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        ScriptedServer server(
            {{Send(Answer("200 OK", "one", {line}))}, {Send(Answer("200 OK", "two"))}});
        HttpClient client(TestLimits());
        EXPECT_EQ(client.FetchPage(server.Root() + "/one.html"), "one");
        // Checked before the second fetch, to show that the answer itself makes the client close
        // and not the next request.
        EXPECT_TRUE(server.WaitUntilClientClosed(0, 2s));
        EXPECT_EQ(client.FetchPage(server.Root() + "/two.html"), "two");
        const auto requests = server.Requests();
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_EQ(requests[1].connection, 1);
    }
}

// Both attempts belong to one FetchPage call: the retry after the 404 has to open connection 1.
TEST(HttpSession, FailedAttemptClosesTheConnection) {
    // The 404 leaves the connection open on the server's side; the client closes it.
    ScriptedServer server(
        {{Send(Answer("404 Not Found", "missing"))}, {Send(Answer("200 OK", "page"))}});
    HttpClient client(TestLimits());
    EXPECT_EQ(client.FetchPage(server.Root() + "/page.html"), "page");
    EXPECT_TRUE(server.WaitUntilClientClosed(0, 2s));
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].connection, 1);
}

TEST(HttpSession, PartialPageClosesTheConnection) {
    ScriptedServer server(
        {{Send("HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123456789"), test::Pause(20s)},
         {Send(Answer("200 OK", "two"))}});
    HttpClient client(TestLimits());
    // Ten of the 100 announced bytes arrive before the server falls silent. Once the stall limit
    // has passed, what has come is returned as the page. The connection cannot be used again,
    // because the missing 90 bytes could still arrive and be taken for the next answer.
    EXPECT_EQ(client.FetchPage(server.Root() + "/one.html"), "0123456789");
    EXPECT_EQ(client.FetchPage(server.Root() + "/two.html"), "two");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].connection, 1);
}

// The client holds one connection at a time. Going to the second server closes the first
// connection, so the return to the first server opens another one there, which makes two.
TEST(HttpSession, AnotherPortClosesTheConnectionFirst) {
    ScriptedServer first({}, {Send(Answer("200 OK", "first"))});
    ScriptedServer second({}, {Send(Answer("200 OK", "second"))});
    HttpClient client(TestLimits());
    EXPECT_EQ(client.FetchPage(first.Root() + "/"), "first");
    EXPECT_EQ(client.FetchPage(second.Root() + "/"), "second");
    EXPECT_TRUE(first.WaitUntilClientClosed(0, 2s));
    EXPECT_EQ(client.FetchPage(first.Root() + "/"), "first");
    EXPECT_EQ(first.Connections(), 2);
    EXPECT_EQ(second.Connections(), 1);
}

TEST(HttpSession, CookieGoesBackOnTheNextRequest) {
    ScriptedServer server(
        {{Send(Answer("200 OK", "catalogue", {"Set-Cookie: session=abc; Path=/"}))},
         {Send(Answer("200 OK", "list"))}});
    HttpClient client(TestLimits());
    EXPECT_EQ(client.FetchPage(server.Root() + "/2010/i2010i134.html"), "catalogue");
    EXPECT_EQ(client.FetchPage(server.Root() + "/2010/list.html"), "list");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    // The first request carries no cookie; only the answer to it sets one.
    EXPECT_EQ(requests[0].bytes, ExpectedRequest("/2010/i2010i134.html", server.Port()));
    EXPECT_EQ(requests[1].bytes, ExpectedRequest("/2010/list.html", server.Port(), "session=abc"));
}

// All three requests come from the attempts of one fetch, so cookies must be stored even from
// answers that count as failures. The 302 is such a failure: its Location is not followed, and the
// third request asks for the same page again. The name of the header is matched in any case, and
// Set-Cookie2 is read too.
TEST(HttpSession, CookiesOfFailingAnswersKept) {
    ScriptedServer server(
        {{Send(Answer("404 Not Found", "missing", {"SET-COOKIE: seen=1; Path=/"}))},
         {Send(Answer("302 Found", "", {"Location: /x", "Set-Cookie2: moved=2; Version=1"}))},
         {Send(Answer("200 OK", "page"))}});
    HttpClient client(TestLimits());
    EXPECT_EQ(client.FetchPage(server.Root() + "/page.html"), "page");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].bytes, ExpectedRequest("/page.html", server.Port(), "seen=1"));
    EXPECT_EQ(requests[2].bytes, ExpectedRequest("/page.html", server.Port(), "seen=1; moved=2"));
}

TEST(HttpSession, CookieReplacedAndExpired) {
    ScriptedServer server(
        {{Send(Answer("200 OK", "one",
                      {"Set-Cookie: a=1; Path=/", "Set-Cookie: b=2; Path=/",
                       "Set-Cookie: c=3; Path=/", "Set-Cookie: p=5; Path=/2010"}))},
         {Send(Answer("200 OK", "two",
                      {"Set-Cookie: a=9; Path=/", "Set-Cookie: b=x; Path=/; Max-Age=0",
                       "Set-Cookie: c=x; Path=/; Expires=Thu, 01 Jan 1970 00:00:00 GMT",
                       "Set-Cookie2: d=4; Version=1; Path=/"}))},
         {Send(Answer("200 OK", "three"))},
         {Send(Answer("200 OK", "four"))}});
    HttpClient client(TestLimits());
    EXPECT_EQ(client.FetchPage(server.Root() + "/one.html"), "one");
    EXPECT_EQ(client.FetchPage(server.Root() + "/two.html"), "two");
    EXPECT_EQ(client.FetchPage(server.Root() + "/three.html"), "three");
    EXPECT_EQ(client.FetchPage(server.Root() + "/2010/four.html"), "four");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 4u);
    // The cookie p belongs to /2010 and is held back from a page outside it.
    EXPECT_EQ(requests[1].bytes, ExpectedRequest("/two.html", server.Port(), "a=1; b=2; c=3"));
    // a has its new value, while Max-Age=0 and an expiry date in the past have removed b and c.
    EXPECT_EQ(requests[2].bytes, ExpectedRequest("/three.html", server.Port(), "a=9; d=4"));
    // The cookie with the longer path goes first, although a was set before it.
    EXPECT_EQ(requests[3].bytes,
              ExpectedRequest("/2010/four.html", server.Port(), "p=5; a=9; d=4"));
}

TEST(HttpSession, RelativeAddressesFollowThePreviousRequest) {
    ScriptedServer server({}, {Send(Answer("200 OK", "page"))});
    HttpClient client(TestLimits());
    const std::string written[] = {server.Root() + "/2010/lists/a.html",
                                   "/2010/b.html",
                                   "../c/d.html?x=1",
                                   "e f.html",
                                   "\\g\\h.html",
                                   "/2010/list.html?back=http://127.0.0.1/x",
                                   "p.html?back=http://127.0.0.1/x"};
    const std::string sent[] = {"/2010/lists/a.html",
                                "/2010/b.html",
                                "/c/d.html?x=1",
                                "/c/e f.html",
                                "/g/h.html",
                                "/2010/list.html?back=http://127.0.0.1/x",
                                "/2010/p.html?back=http://127.0.0.1/x"};
    for (const std::string& address : written) {
        EXPECT_EQ(client.FetchPage(address), "page");
    }
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), std::size(sent));
    for (size_t i = 0; i < requests.size(); ++i) {
        EXPECT_EQ(requests[i].bytes, ExpectedRequest(sent[i], server.Port()));
    }
    EXPECT_EQ(server.Connections(), 1);
}

TEST(HttpSession, RelativeAddressWithoutPreviousRequestFails) {
    // A new client has no previous address, so the fetch fails without a server to ask.
    HttpClient client(TestLimits());
    EXPECT_EQ(MessageOf<std::runtime_error>([&] { client.FetchPage("/2010/b.html"); }),
              "Cannot load page \"/2010/b.html\": the address names no host and no page was "
              "loaded before");
}

// Sets environment variables for one test and puts the old values back.
class EnvironmentGuard {
  public:
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old value is copied before setenv() is called, because the pointer from getenv() may
        // not survive the change. nullopt marks a variable that was not set, which is different
        // from one set to an empty text.
        saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        ::setenv(name, value, 1);
    }
    ~EnvironmentGuard() {
        // Goes backwards, so that a name set twice ends with its oldest value: the entry saved
        // first is restored last.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second) {
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            } else {
                ::unsetenv(it->first.c_str());
            }
        }
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// --no-proxy: the proxy variables change nothing, byte for byte.
TEST(HttpSession, ProxyVariablesIgnoredWithNoProxy) {
    // Declared before the client, so it is destroyed after it, and the old values return only when
    // the client is gone.
    EnvironmentGuard environment;
    // Both spellings are set, along with the variables meant for all schemes, so that none of them
    // can be missed.
    for (const char* name : {"http_proxy", "HTTP_PROXY", "all_proxy", "ALL_PROXY"}) {
        environment.Set(name, "http://127.0.0.1:9");
    }
    ScriptedServer server({}, {Send(Answer("200 OK", "page"))});
    HttpClient client(TestLimits(),
                      {.caFile = {}, .proxy = {.mode = ProxyChoice::Mode::Direct, .url = {}}});
    EXPECT_EQ(client.FetchPage(server.Root() + "/page.html"), "page");
    const auto requests = server.Requests();
    // A client that followed the variables would have turned to port 9, and this server would have
    // seen no request.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].bytes, ExpectedRequest("/page.html", server.Port()));
}

}  // namespace
}  // namespace vr
