// The callbacks' view of one answer, fed line by line as libcurl hands it over.

#include "site/HttpExchange.h"

#include <gtest/gtest.h>

#include <thread>

namespace vr {
namespace {

using namespace std::chrono_literals;

size_t Header(HttpExchange& exchange, std::string line) {
    return HttpExchange::OnHeader(line.data(), 1, line.size(), &exchange);
}

size_t Body(HttpExchange& exchange, std::string bytes) {
    return HttpExchange::OnBody(bytes.data(), 1, bytes.size(), &exchange);
}

void Feed(HttpExchange& exchange, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
        ASSERT_EQ(Header(exchange, line), line.size()) << line;
    }
}

TEST(HttpExchange, ContinueBlockPassedOver) {
    HttpExchange exchange(1s);
    Feed(exchange, {"HTTP/1.1 100 Continue\r\n", "Connection: close\r\n", "\r\n"});
    EXPECT_FALSE(exchange.Answered());
    Feed(exchange, {"HTTP/1.1 200 OK\r\n", "Set-Cookie: b=2\r\n", "\r\n"});
    EXPECT_TRUE(exchange.Succeeded());
    EXPECT_FALSE(exchange.closeAsked);
    EXPECT_EQ(Body(exchange, "page"), 4u);
    EXPECT_EQ(exchange.body, "page");
}

TEST(HttpExchange, CookiesOfEveryBlockKept) {
    HttpExchange exchange(1s);
    Feed(exchange, {"HTTP/1.1 100 Continue\r\n", "set-cookie: a=1\r\n", "\r\n",
                    "HTTP/1.1 404 Not Found\r\n", "SET-COOKIE2:  b=2; Version=1 \r\n", "\r\n"});
    ASSERT_EQ(exchange.cookies.size(), 2u);
    EXPECT_EQ(exchange.cookies[0].value, "a=1");
    EXPECT_FALSE(exchange.cookies[0].version2);
    EXPECT_EQ(exchange.cookies[1].value, "b=2; Version=1");
    EXPECT_TRUE(exchange.cookies[1].version2);
}

TEST(HttpExchange, Verdicts) {
    struct Case {
        std::vector<std::string> lines;
        bool succeeded;
        std::string reason;
    };
    const Case cases[] = {
        {.lines = {"HTTP/1.1 204 No Content\r\n", "\r\n"}, .succeeded = true, .reason = ""},
        {.lines = {"HTTP/1.1 299 Odd\r\n", "\r\n"}, .succeeded = true, .reason = ""},
        {.lines = {"HTTP/1.0 404 Not Found\r\n", "\r\n"},
         .succeeded = false,
         .reason = "the server answered 404 Not Found"},
        {.lines = {"HTTP/1.1 407\r\n", "\r\n"},
         .succeeded = false,
         .reason = "the server answered 407"},
        {.lines = {"HTTP/1.1 304 Not Modified\r\n", "\r\n"},
         .succeeded = false,
         .reason = "the server answered 304 Not Modified"},
        {.lines = {"HTTP/1.1 302 Found\r\n", "location:\t/x.html \r\n", "\r\n"},
         .succeeded = false,
         .reason = "redirect to /x.html not followed"},
        {.lines = {"HTTP/1.1 201 Created\r\n", "Location: /new\r\n", "\r\n"},
         .succeeded = false,
         .reason = "redirect to /new not followed"},
        {.lines = {"HTTP/1.1 200 OK\r\n", "Location: \r\n", "\r\n"},
         .succeeded = true,
         .reason = ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines.front());
        HttpExchange exchange(1s);
        Feed(exchange, c.lines);
        EXPECT_TRUE(exchange.Answered());
        EXPECT_EQ(exchange.Succeeded(), c.succeeded);
        if (!c.succeeded) {
            EXPECT_EQ(exchange.FailureReason(), c.reason);
        }
    }
}

TEST(HttpExchange, FailingBodyRefused) {
    HttpExchange exchange(1s);
    Feed(exchange, {"HTTP/1.1 500 Oops\r\n", "\r\n"});
    EXPECT_EQ(Body(exchange, "error page"), 0u);
    EXPECT_EQ(exchange.body, "");
}

TEST(HttpExchange, CloseTokens) {
    struct CloseCase {
        std::string line;
        bool close;
    };
    const CloseCase cases[] = {
        {.line = "Connection: close\r\n", .close = true},
        {.line = "connection: CLOSE\r\n", .close = true},
        {.line = "Proxy-Connection: Close\r\n", .close = true},
        {.line = "Connection: keep-alive, close\r\n", .close = true},
        {.line = "Connection: keep-alive\r\n", .close = false},
        {.line = "Connection: closed\r\n", .close = false},
        {.line = "X-Connection: close\r\n", .close = false},
    };
    for (const auto& [line, close] : cases) {
        HttpExchange exchange(1s);
        Feed(exchange, {"HTTP/1.1 200 OK\r\n", line, "\r\n"});
        EXPECT_EQ(exchange.closeAsked, close) << line;
    }
}

TEST(HttpExchange, TrailersChangeNothing) {
    HttpExchange exchange(1s);
    Feed(exchange, {"HTTP/1.1 200 OK\r\n", "\r\n"});
    Body(exchange, "page");
    Feed(exchange, {"Location: /elsewhere\r\n", "Set-Cookie: t=1\r\n", "\r\n"});
    EXPECT_TRUE(exchange.Succeeded());
    EXPECT_TRUE(exchange.cookies.empty());
}

TEST(HttpExchange, BodyOverTheLimitRefused) {
    HttpExchange exchange(1s);
    exchange.maxBodyBytes = 10;
    Feed(exchange, {"HTTP/1.1 200 OK\r\n", "\r\n"});
    EXPECT_EQ(Body(exchange, "123456"), 6u);
    EXPECT_EQ(Body(exchange, "7890"), 4u);
    EXPECT_EQ(Body(exchange, "x"), 0u);
    EXPECT_TRUE(exchange.bodyTooLarge);
}

TEST(HttpExchange, HeaderOverTheLimitRefused) {
    HttpExchange exchange(1s);
    Feed(exchange, {"HTTP/1.1 200 OK\r\n"});
    const std::string line = "X-Filler: " + std::string(1000, 'f') + "\r\n";
    size_t taken = 0;
    for (int i = 0; i < 2000 && !exchange.headerTooLarge; ++i) {
        taken += Header(exchange, line);
    }
    EXPECT_TRUE(exchange.headerTooLarge);
    EXPECT_LE(taken, HttpExchange::kMaxHeaderBytes);
}

TEST(HttpExchange, StallDetectedOnlyAfterTheLimit) {
    HttpExchange exchange(50ms);
    EXPECT_EQ(HttpExchange::OnProgress(&exchange, 0, 0, 0, 0), 0);
    std::this_thread::sleep_for(60ms);
    EXPECT_NE(HttpExchange::OnProgress(&exchange, 0, 0, 0, 0), 0);
    EXPECT_TRUE(exchange.stalled);
}

}  // namespace
}  // namespace vr
