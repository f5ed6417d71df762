// A small complete answer broken in every way a server or a network can break it: cut short
// after every byte, reset after every byte, stalled at every stage, trickled byte by byte.
// Each case ends in the page (what arrived of a successful body), in another attempt, or in
// the bounded failure, and every request on the wire stays byte-exact. The time limits are
// hang guards, not performance targets.

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "site/HttpClient.h"
#include "support/HttpTestKit.h"
#include "support/ScriptedServer.h"

namespace vr {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::Close;
using test::InPieces;
using test::Pause;
using test::Reply;
using test::Reset;
using test::ScriptedServer;
using test::Send;

// Byte counts of the stages are written beside each line.
const std::string kChunked =
    "HTTP/1.1 200 OK\r\n"              // 0..17
    "Content-Type: text/html\r\n"      // ..42
    "Set-Cookie: sid=abc; Path=/\r\n"  // ..71
    "Transfer-Encoding: chunked\r\n"   // ..99
    "\r\n"                             // ..101 end of the header
    "5\r\n"                            // ..104
    "hello"                            // ..109
    "\r\n"                             // ..111
    "6\r\n"                            // ..114
    " world"                           // ..120
    "\r\n"                             // ..122
    "0\r\n\r\n";                       // ..127

const std::string kWithLength =
    "HTTP/1.1 200 OK\r\n"              // 0..17
    "Content-Type: text/html\r\n"      // ..42
    "Set-Cookie: sid=abc; Path=/\r\n"  // ..71
    "Content-Length: 11\r\n"           // ..91
    "\r\n"                             // ..93 end of the header
    "hello world";                     // ..104

constexpr std::size_t kCookieLineEnd = 71;  // in both answers

// The page an attempt yields when the answer stops after `n` bytes; empty when the attempt
// has no body (a cut in the header, or no body byte yet), so that the fetch must go on.
std::string ChunkedPageAfter(std::size_t n) {
    if (n <= 104) {
        return "";  // status line, header, the first size line
    }
    if (n <= 109) {
        return std::string("hello").substr(0, n - 104);  // inside the first chunk
    }
    if (n <= 114) {
        return "hello";  // its CR LF and the second size line add nothing
    }
    if (n <= 120) {
        return "hello" + std::string(" world").substr(0, n - 114);
    }
    return "hello world";  // the framing after the last data byte adds nothing
}

std::string WithLengthPageAfter(std::size_t n) {
    if (n <= 93) {
        return "";
    }
    return std::string("hello world").substr(0, n - 93);
}

struct Variant {
    const char* name;
    const std::string& answer;
    std::size_t size;  // written out, so that the stage numbers above are checked
    std::string (*pageAfter)(std::size_t n);
};

const Variant kVariants[] = {
    {.name = "chunked", .answer = kChunked, .size = 127, .pageAfter = &ChunkedPageAfter},
    {.name = "Content-Length",
     .answer = kWithLength,
     .size = 104,
     .pageAfter = &WithLengthPageAfter},
};

// Two attempts, barely a pause, and a short stall limit, so that every broken case ends soon.
HttpLimits ShortLimits() {
    HttpLimits limits = test::TestLimits();
    limits.connectTimeout = 1s;
    limits.stallTimeout = 300ms;
    limits.maxAttempts = 2;
    limits.firstPause = limits.maxPause = 1ms;
    limits.totalBudget = 5s;
    return limits;
}

struct Outcome {
    std::string page;
    std::string failure;  // the reason after "Cannot load page "<address>": ", when it threw
    bool threw = false;
    std::vector<test::ReceivedRequest> requests;
    int connections = 0;
    double seconds = 0;
};

// One fetch of "/path" by a fresh client from a fresh server.
Outcome FetchFrom(const std::vector<Reply>& replies, const Reply& afterwards,
                  const HttpLimits& limits) {
    ScriptedServer server(replies, afterwards);
    HttpClient client(limits);
    const std::string address = server.Root() + "/path";
    Outcome outcome;
    const auto start = Clock::now();
    try {
        outcome.page = client.FetchPage(address);
    } catch (const std::runtime_error& e) {
        outcome.threw = true;
        outcome.failure = test::FailureReason(e.what(), address);
    }
    outcome.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    outcome.requests = server.Requests();
    outcome.connections = server.Connections();
    // Every attempt asks the same; the cookie goes back once its header line has arrived.
    for (std::size_t i = 0; i < outcome.requests.size(); ++i) {
        const std::string& bytes = outcome.requests[i].bytes;
        EXPECT_TRUE(bytes == test::ExpectedRequest("/path", server.Port()) ||
                    (i > 0 && bytes == test::ExpectedRequest("/path", server.Port(), "sid=abc")))
            << "request " << i << ": " << bytes;
    }
    return outcome;
}

bool SentCookie(const test::ReceivedRequest& request) {
    return request.bytes.find("\r\nCookie: sid=abc\r\n") != std::string::npos;
}

// Runs `check(v, n)` for every answer cut after each of its bytes, none to all. A fatal
// failure ends the walk, as it would end a loop in the test itself.
template <class Check>
void ForEveryCut(const std::string& how, Check check) {
    for (const Variant& v : kVariants) {
        for (std::size_t n = 0; n <= v.size; ++n) {
            SCOPED_TRACE(std::string(v.name) + ", " + how + " after " + std::to_string(n) +
                         " bytes");
            check(v, n);
            if (::testing::Test::HasFatalFailure()) {
                return;
            }
        }
    }
}

// The first attempt's page: what arrived of its body, from the one request.
void ExpectFirstAttemptPage(const Outcome& got, const std::string& partial) {
    EXPECT_EQ(got.page, partial);
    EXPECT_EQ(got.requests.size(), 1u);
}

// A second request was made, with the cookie once its line had arrived in the `n` bytes of the
// first answer.
void ExpectSecondRequest(const Outcome& got, std::size_t n) {
    ASSERT_EQ(got.requests.size(), 2u);
    EXPECT_EQ(SentCookie(got.requests[1]), n >= kCookieLineEnd);
}

TEST(HttpTorture, StagesOfTheAnswers) {
    for (const Variant& v : kVariants) {
        EXPECT_EQ(v.answer.size(), v.size) << v.name;
        EXPECT_EQ(v.answer.substr(kCookieLineEnd - 2, 2), "\r\n") << v.name;
        EXPECT_EQ(v.pageAfter(v.size), "hello world") << v.name;
    }
    EXPECT_EQ(kChunked.substr(101, 3), "5\r\n");
    EXPECT_EQ(kWithLength.substr(91, 2), "\r\n");
}

// The server sends the first n bytes and closes; a second attempt gets the whole answer.
TEST(HttpTorture, ClosedAfterEveryByte) {
    ForEveryCut("closed", [](const Variant& v, std::size_t n) {
        const Outcome got = FetchFrom({{Send(v.answer.substr(0, n)), Close()}, {Send(v.answer)}},
                                      {}, ShortLimits());
        ASSERT_FALSE(got.threw) << got.failure;
        ASSERT_LT(got.seconds, 4);
        const std::string partial = v.pageAfter(n);
        if (!partial.empty()) {
            ExpectFirstAttemptPage(got, partial);
        } else {
            EXPECT_EQ(got.page, "hello world");
            ASSERT_NO_FATAL_FAILURE(ExpectSecondRequest(got, n));
            EXPECT_EQ(got.connections, 2);
        }
    });
}

// The server sends the first n bytes and resets, on every attempt: a page from the part of a
// body that arrived, else two attempts and the bounded failure.
TEST(HttpTorture, ResetAfterEveryByte) {
    const std::set<std::string> reasons = {
        "the connection was reset",
        "the server closed the connection without answering",
        "the connection broke while receiving",
    };
    ForEveryCut("reset", [&reasons](const Variant& v, std::size_t n) {
        const Outcome got = FetchFrom({}, {Send(v.answer.substr(0, n)), Reset()}, ShortLimits());
        ASSERT_LT(got.seconds, 4);
        const std::string partial = v.pageAfter(n);
        if (!partial.empty()) {
            EXPECT_FALSE(got.threw) << got.failure;
            ExpectFirstAttemptPage(got, partial);
        } else {
            EXPECT_TRUE(got.threw);
            EXPECT_TRUE(reasons.contains(got.failure)) << got.failure;
            ASSERT_NO_FATAL_FAILURE(ExpectSecondRequest(got, n));
            EXPECT_EQ(got.connections, 2);
        }
    });
}

struct StallCase {
    const char* name;
    std::string sent;    // then silence
    std::string page;    // what arrived of the body, or
    std::string reason;  // the failure after two attempts
};

const std::string kStopped = "the server stopped sending for 300 ms";

const StallCase kStallCases[] = {
    {.name = "BeforeAnyByte", .sent = "", .page = "", .reason = "no answer within 300 ms"},
    {.name = "InsideTheStatusLine",
     .sent = kChunked.substr(0, 9),
     .page = "",
     .reason = "no answer within 300 ms"},
    {.name = "AfterTheStatusLine", .sent = kChunked.substr(0, 17), .page = "", .reason = kStopped},
    {.name = "InsideTheHeader", .sent = kChunked.substr(0, 50), .page = "", .reason = kStopped},
    {.name = "AfterTheHeaderOfChunks",
     .sent = kChunked.substr(0, 101),
     .page = "",
     .reason = kStopped},
    {.name = "AfterTheHeaderWithLength",
     .sent = kWithLength.substr(0, 93),
     .page = "",
     .reason = kStopped},
    {.name = "InsideTheFirstSizeLine",
     .sent = kChunked.substr(0, 102),
     .page = "",
     .reason = kStopped},
    {.name = "InsideTheFirstChunk", .sent = kChunked.substr(0, 107), .page = "hel", .reason = ""},
    {.name = "InsideTheSecondSizeLine",
     .sent = kChunked.substr(0, 112),
     .page = "hello",
     .reason = ""},
    {.name = "InsideTheLastChunk",
     .sent = kChunked.substr(0, 124),
     .page = "hello world",
     .reason = ""},
    {.name = "InsideTheBodyWithLength",
     .sent = kWithLength.substr(0, 98),
     .page = "hello",
     .reason = ""},
};

TEST(HttpTorture, StalledAtEveryStage) {
    for (const StallCase& c : kStallCases) {
        SCOPED_TRACE(c.name);
        const Outcome got = FetchFrom({}, {Send(c.sent), Pause(30s)}, ShortLimits());
        if (c.reason.empty()) {
            EXPECT_FALSE(got.threw) << got.failure;
            EXPECT_EQ(got.page, c.page);
            EXPECT_EQ(got.requests.size(), 1u);
            EXPECT_GE(got.seconds, 0.3);
            EXPECT_LT(got.seconds, 3);
        } else {
            EXPECT_TRUE(got.threw);
            EXPECT_EQ(got.failure, c.reason);
            EXPECT_EQ(got.requests.size(), 2u);
            EXPECT_EQ(got.connections, 2);
            EXPECT_GE(got.seconds, 0.6);
            EXPECT_LT(got.seconds, 5);
        }
    }
}

// Every byte alone, 20 ms apart: much slower than the stall limit for a whole header line, yet
// never silent for that long. Cut at the stages, and whole.
TEST(HttpTorture, TrickledByteByByte) {
    struct TrickleCase {
        const Variant& variant;
        std::size_t n;
    };
    const TrickleCase cases[] = {
        {.variant = kVariants[0], .n = 17},  {.variant = kVariants[0], .n = 50},
        {.variant = kVariants[0], .n = 101}, {.variant = kVariants[0], .n = 107},
        {.variant = kVariants[0], .n = 112}, {.variant = kVariants[0], .n = 127},
        {.variant = kVariants[1], .n = 93},  {.variant = kVariants[1], .n = 98},
        {.variant = kVariants[1], .n = 104},
    };
    for (const TrickleCase& c : cases) {
        const Variant& v = c.variant;
        SCOPED_TRACE(std::string(v.name) + ", trickled up to " + std::to_string(c.n));
        Reply first = InPieces(v.answer.substr(0, c.n), 1, 20ms);
        if (c.n < v.size) {
            first.push_back(Close());
        }
        const Outcome got = FetchFrom({first, {Send(v.answer)}}, {}, ShortLimits());
        ASSERT_FALSE(got.threw) << got.failure;
        EXPECT_LT(got.seconds, 5);
        const std::string partial = v.pageAfter(c.n);
        if (!partial.empty()) {
            ExpectFirstAttemptPage(got, partial);
        } else {
            EXPECT_EQ(got.page, "hello world");
            ASSERT_NO_FATAL_FAILURE(ExpectSecondRequest(got, c.n));
        }
    }
}

// One byte a second: a slow server that never falls silent for the stall limit is waited for
// as long as the fetch's budget allows.
TEST(HttpTorture, OneByteASecond) {
    HttpLimits limits = ShortLimits();
    limits.stallTimeout = 2500ms;
    limits.maxAttempts = 1;
    limits.totalBudget = 40s;
    const std::string answer = "HTTP/1.1 200\r\n\r\nok";  // 18 bytes, 17 s
    Reply reply = InPieces(answer, 1, 1s);
    reply.push_back(Close());
    const Outcome got = FetchFrom({}, reply, limits);
    EXPECT_FALSE(got.threw) << got.failure;
    EXPECT_EQ(got.page, "ok");
    EXPECT_EQ(got.requests.size(), 1u);
    EXPECT_GE(got.seconds, 16.5);
    EXPECT_LT(got.seconds, 30);
}

}  // namespace
}  // namespace vr
