// Every wait of a fetch is bounded, and hostile answers end in a page or in the bounded
// failure. The time limits below are hang guards, not performance targets.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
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
using test::Answer;
using test::Close;
using test::Pause;
using test::Reply;
using test::ScriptedServer;
using test::Send;

// The shared limits with two attempts and a shorter connect wait.
HttpLimits BoundsLimits() {
    // Two attempts are enough to show that a failure is tried again, and they keep the tests that
    // wait out a limit short. The stall limit stays that of the shared limits.
    HttpLimits limits = test::TestLimits();
    limits.connectTimeout = 1s;
    limits.maxAttempts = 2;
    return limits;
}

// The reason of the failure, or "" when the fetch returned a page.
std::string Failure(HttpClient& client, const std::string& address, std::string* page = nullptr) {
    // Turns the outcome of a fetch into a text that can be compared. Only std::runtime_error is
    // caught, so an exception of another kind fails the test instead of passing for a reason.
    try {
        std::string body = client.FetchPage(address);
        // The page is handed over on success only. After a failure the caller's string keeps its
        // old content, which the header size and cookie tests rely on.
        if (page != nullptr) {
            *page = std::move(body);
        }
        return "";
    } catch (const std::runtime_error& e) {
        // The message also names the address, whose port differs from run to run; only the reason
        // is left for the comparison.
        return test::FailureReason(e.what(), address);
    }
}

// Binds a loopback socket to port 0, which makes the system pick a free port, reads the number
// back and closes the socket. As listen() is never called, a connection to that port is refused.
uint16_t PortNobodyListensOn() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // getsockname() reads this as the size of the buffer and writes the size of the address back,
    // so it has to be set first.
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    // The port is in network byte order and must be converted before it goes into an address text.
    return ntohs(address.sin_port);
}

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A refusal comes at once, so this failure must not wait for the connect limit.
TEST(HttpBounds, NobodyListening) {
    HttpClient client(BoundsLimits());
    const auto start = Clock::now();
    EXPECT_EQ(Failure(client, "http://127.0.0.1:" + std::to_string(PortNobodyListensOn()) + "/"),
              "connection refused");
    EXPECT_LT(SecondsSince(start), 10);
}

TEST(HttpBounds, HostNobodyKnows) {
    // ".invalid" never resolves; a resolver that cannot be reached runs into the connect limit.
    HttpClient client(BoundsLimits());
    const auto start = Clock::now();
    const std::string reason = Failure(client, "http://no-such-host.invalid/page.html");
    // Which of the two reasons appears depends on the resolver of the machine. The second one
    // shows that the name lookup counts towards the connect limit of 1 s.
    EXPECT_TRUE(reason == "the host name could not be resolved" ||
                reason == "no connection within 1 s")
        << reason;
    EXPECT_LT(SecondsSince(start), 10);
}

TEST(HttpBounds, RequestNeverAnswered) {
    // The first argument scripts the replies to the first requests, in order; the second is the
    // reply to every request beyond them. With an empty list both attempts meet the same silence.
    ScriptedServer server({}, {Pause(60s)});
    HttpClient client(BoundsLimits());
    const auto start = Clock::now();
    EXPECT_EQ(Failure(client, server.Root() + "/page.html"), "no answer within 1 s");
    const double elapsed = SecondsSince(start);
    EXPECT_GE(elapsed, 1.9);  // two attempts, each given its full second
    EXPECT_LT(elapsed, 10);
    EXPECT_EQ(server.Requests().size(), 2u);
    // An attempt that timed out gives up its connection, so the second attempt needs a new one.
    EXPECT_EQ(server.Connections(), 2);
}

// The pauses are tied to the connections 0 and 1, one for each attempt, and come before anything
// is read. The server therefore records no request, yet the client must report the same reason as
// for a request that was read and never answered.
TEST(HttpBounds, ConnectionAcceptedButNothingRead) {
    ScriptedServer server({});
    server.OnConnect(0, {Pause(60s)});
    server.OnConnect(1, {Pause(60s)});
    HttpClient client(BoundsLimits());
    const auto start = Clock::now();
    EXPECT_EQ(Failure(client, server.Root() + "/page.html"), "no answer within 1 s");
    EXPECT_LT(SecondsSince(start), 10);
    EXPECT_EQ(server.Requests().size(), 0u);
}

// Ten body bytes are announced and none arrive. Once a header has come, the reason is that the
// sending stopped, not that there was no answer.
TEST(HttpBounds, AnswerStallsAfterItsHeader) {
    ScriptedServer server({}, {Send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n"), Pause(60s)});
    HttpClient client(BoundsLimits());
    const auto start = Clock::now();
    EXPECT_EQ(Failure(client, server.Root() + "/page.html"), "the server stopped sending for 1 s");
    EXPECT_LT(SecondsSince(start), 10);
}

TEST(HttpBounds, OneFetchEndsWithItsTimeBudget) {
    HttpLimits limits = BoundsLimits();
    // The stall limit and the number of attempts are set far beyond the budget, so that only the
    // 1500 ms can end this fetch. The single request shows that the budget covers the whole fetch
    // and is not granted anew to each attempt.
    limits.stallTimeout = 30s;
    limits.maxAttempts = 5;
    limits.totalBudget = 1500ms;
    ScriptedServer server({}, {Pause(60s)});
    HttpClient client(limits);
    const auto start = Clock::now();
    EXPECT_EQ(Failure(client, server.Root() + "/page.html"), "the time limit of 1500 ms ran out");
    EXPECT_LT(SecondsSince(start), 5);
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST(HttpBounds, PausesBetweenAttemptsGrowAndStayBounded) {
    HttpLimits limits = BoundsLimits();
    limits.maxAttempts = 5;
    limits.firstPause = 100ms;
    limits.maxPause = 200ms;
    ScriptedServer server({}, {Send(Answer("404 Not Found", ""))});
    HttpClient client(limits);
    const auto start = Clock::now();
    // The reason is that of the answer; the number of attempts does not show in it.
    EXPECT_EQ(Failure(client, server.Root() + "/page.html"), "the server answered 404 Not Found");
    // Pauses of 100, 200, 200 and 200 ms.
    const double elapsed = SecondsSince(start);
    // Five attempts have four pauses between them: the first of 100 ms doubles to 200 ms and is
    // then held by maxPause, 700 ms in all.
    EXPECT_GE(elapsed, 0.7);
    EXPECT_LT(elapsed, 10);
    EXPECT_EQ(server.Requests().size(), 5u);
}

TEST(HttpBounds, FiftyMebibytePageIntact) {
    std::string block(1 << 20, '\0');
    for (size_t i = 0; i < block.size(); ++i) {
        // Within 256 bytes the factor 7 reaches every byte value, NUL, CR and LF included, and i /
        // 256 shifts each further run of 256 by one. The pattern thus repeats only after 64 KiB,
        // and lost, doubled or moved bytes show up.
        block[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    }
    const size_t blocks = 50;
    // The server repeats one block of 1 MiB 50 times, so the announced length is 52,428,800 bytes.
    ScriptedServer server({{Send("HTTP/1.1 200 OK\r\nContent-Length: " +
                                 std::to_string(blocks * block.size()) + "\r\n\r\n"),
                            Send(block, blocks)}});
    HttpClient client(BoundsLimits());
    const std::string page = client.FetchPage(server.Root() + "/big.html");
    // Must hold before the loop, since compare() throws when its start lies beyond the end of the
    // page.
    ASSERT_EQ(page.size(), blocks * block.size());
    for (size_t i = 0; i < blocks; ++i) {
        // Compared block by block, so that a failure names the block instead of printing
        // megabytes.
        ASSERT_EQ(0, page.compare(i * block.size(), block.size(), block)) << "block " << i;
    }
}

TEST(HttpBounds, APageOverTheLimitFailsBeforeItIsReadWhole) {
    const std::string body(4096, 'p');
    ScriptedServer server({{Send(Answer("200 OK", body))}, {Send(Answer("200 OK", body))}});
    HttpLimits limits = BoundsLimits();
    limits.maxBodyBytes = 1024;
    HttpClient client(limits);
    EXPECT_EQ(Failure(client, server.Root() + "/big.html"), "the page is larger than 1 KiB");
    // The limit itself is still allowed; only a page with more bytes than maxBodyBytes is refused.
    // The new value needs a new client.
    limits.maxBodyBytes = 4096;  // exactly the page: it fits
    HttpClient fits(limits);
    ScriptedServer again({{Send(Answer("200 OK", body))}});
    EXPECT_EQ(fits.FetchPage(again.Root() + "/big.html"), body);
}

struct HostileCase {
    const char* name;
    // Given to the server as its reply to every request, so each attempt meets the same answer.
    Reply reply;
    std::string reason;
};

// 10 + 88 + 2 = 100 bytes a line. After the 17 bytes of the status line, the 3,072nd filler line
// passes 300 KiB (307,200 bytes), a small part of the million lines on offer.
const std::string kFiller = "X-Filler: " + std::string(88, 'f') + "\r\n";
const std::string kLargeHeader = "the header of the answer is larger than 300 KiB";
const std::string kLongHeaderLine = "a header line of the answer is 100 KiB or longer";

// Built from the strings above, which must stay defined before it: objects of one file are
// initialised in the order of their definitions. The line of 1 MiB breaks both header limits, and
// the reason has to be the line's. A 100 Continue block has 25 bytes, so 12,288 of them fill the
// 300 KiB exactly and the next one goes over.
const HostileCase kHostileCases[] = {
    {.name = "EndlessHeader",
     .reply = {Send("HTTP/1.1 200 OK\r\n"), Send(kFiller, 1'000'000)},
     .reason = kLargeHeader},
    {.name = "HeaderLineOf1MiB",
     .reply = {Send("HTTP/1.1 200 OK\r\nX-Long: " + std::string(1 << 20, 'a') +
                    "\r\nContent-Length: 2\r\n\r\nok")},
     .reason = kLongHeaderLine},
    {.name = "EndlessContinues",
     .reply = {Send("HTTP/1.1 100 Continue\r\n\r\n", 1'000'000)},
     .reason = kLargeHeader},
    {.name = "BinaryGarbage",
     .reply = {Send(std::string(4096, '\xFE')), Close()},
     .reason = "the answer is not HTTP"},
    {.name = "GarbageThenSilence",
     .reply = {Send("<html>no status line</html>\r\n\r\n"), Pause(60s)},
     .reason = "the answer is not HTTP"},
    {.name = "StatusLineThenSilence",
     .reply = {Send("HTTP/1.1 200 OK\r\n"), Pause(60s)},
     .reason = "the server stopped sending for 1 s"},
    {.name = "BadChunkSize",
     .reply = {Send("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n"), Close()},
     .reason = "the body of the answer is malformed"},
    {.name = "NegativeLength",
     .reply = {Send("HTTP/1.1 200 OK\r\nContent-Length: -5\r\n\r\nabc"), Close()},
     .reason = "the answer is not valid HTTP"},
    {.name = "NoCodeInStatusLine",
     .reply = {Send("HTTP/1.1 OK\r\nContent-Length: 2\r\n\r\nok"), Close()},
     .reason = "the answer is not HTTP"},
};

class Hostile : public testing::TestWithParam<HostileCase> {};

TEST_P(Hostile, EndsBoundedWithoutPage) {
    const HostileCase& c = GetParam();
    // Replies that pause for 60 s would outlast the guard of 10 s below, so those cases pass only
    // if the client itself gives up.
    ScriptedServer server({}, c.reply);
    HttpClient client(BoundsLimits());
    const auto start = Clock::now();
    EXPECT_EQ(Failure(client, server.Root() + "/page.html"), c.reason);
    EXPECT_LT(SecondsSince(start), 10);
}

INSTANTIATE_TEST_SUITE_P(Cases, Hostile, testing::ValuesIn(kHostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A valid answer whose header, "HTTP/1.1 200 OK" to the empty line, is `bytes` long: filler
// lines of at most `lineBytes` (CR LF included), after `before` (1xx blocks, say).
std::string AnswerWithHeaderOf(std::size_t bytes, std::size_t lineBytes,
                               const std::string& before = "") {
    // `before` is part of the string from the start, so its bytes count towards `bytes`. These two
    // fixed lines take 36 bytes.
    std::string header = before + "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n";
    // The 2 stands for the CR LF of the empty line, which is added after the loop.
    while (header.size() + 2 < bytes) {
        // Never leave less than a line's least ("X:" and CR LF) for the last one.
        std::size_t line = std::min(lineBytes, bytes - 2 - header.size());
        const std::size_t left = bytes - 2 - header.size() - line;
        if (left > 0 && left < 4) {
            // For example, with lines of 1,000 and 1,002 bytes to fill, a full line would leave 2.
            // It is cut to 996 instead, and the last line gets 6.
            line -= 4;
        }
        // "X:" and CR LF are the 4 bytes taken off. The subtraction is unsigned, so a line must
        // never be shorter than that.
        header += "X:" + std::string(line - 4, 'h') + "\r\n";
    }
    return header + "\r\nok";
}

struct HeaderSizeCase {
    const char* name;
    std::string answer;
    std::size_t headerBytes;  // written out, to check the answer: all blocks, CR LF included
    std::size_t longestLine;  // the same
    std::string reason;       // empty: the page "ok"
};

// 25 + 16 = 41 bytes of interim answers. The second block has no reason phrase and must be
// accepted all the same.
const std::string kContinues =
    std::string("HTTP/1.1 100 Continue\r\n\r\n") + "HTTP/1.1 102\r\n\r\n";

// Pairs on both sides of each limit. 300 KiB is 307,200 bytes and still passes, while a line of
// 100 KiB, 102,400 bytes with its CR LF, already fails. The two line cases hold a single filler
// line: 36 + 102,399 + 2 = 102,437.
const HeaderSizeCase kHeaderSizeCases[] = {
    {.name = "HeaderOf300KiB",
     .answer = AnswerWithHeaderOf(307'200, 1000),
     .headerBytes = 307'200,
     .longestLine = 1'000,
     .reason = ""},
    {.name = "HeaderOneByteOver300KiB",
     .answer = AnswerWithHeaderOf(307'201, 1000),
     .headerBytes = 307'201,
     .longestLine = 1'000,
     .reason = kLargeHeader},
    {.name = "HeaderOf546000Bytes",
     .answer = AnswerWithHeaderOf(546'000, 1000),
     .headerBytes = 546'000,
     .longestLine = 1'000,
     .reason = kLargeHeader},
    {.name = "ContinuesCountToo",
     .answer = AnswerWithHeaderOf(307'200, 1000, kContinues),
     .headerBytes = 307'200,
     .longestLine = 1'000,
     .reason = ""},
    {.name = "ContinuesCountTooOneByteOver",
     .answer = AnswerWithHeaderOf(307'201, 1000, kContinues),
     .headerBytes = 307'201,
     .longestLine = 1'000,
     .reason = kLargeHeader},
    {.name = "LineOneByteUnder100KiB",
     .answer = AnswerWithHeaderOf(102'437, 102'399),
     .headerBytes = 102'437,
     .longestLine = 102'399,
     .reason = ""},
    {.name = "LineOf100KiB",
     .answer = AnswerWithHeaderOf(102'438, 102'400),
     .headerBytes = 102'438,
     .longestLine = 102'400,
     .reason = kLongHeaderLine},
};

class HeaderSize : public testing::TestWithParam<HeaderSizeCase> {};

TEST_P(HeaderSize, PageOrNamedFailure) {
    const HeaderSizeCase& c = GetParam();
    // Checks the built answer before it is used, so that a slip in the builder cannot pass for a
    // result of the client. The 2 is the body "ok".
    ASSERT_EQ(c.answer.size(), c.headerBytes + 2);
    ASSERT_TRUE(c.answer.ends_with("\r\n\r\nok"));
    std::size_t longest = 0;
    // Goes from line to line, each counted with its CR LF. The empty line counts as one of 2
    // bytes, and after it `at` equals headerBytes, which ends the loop.
    for (std::size_t at = 0; at < c.headerBytes;) {
        const std::size_t end = c.answer.find("\r\n", at) + 2;
        longest = std::max(longest, end - at);
        at = end;
    }
    ASSERT_EQ(longest, c.longestLine);
    ScriptedServer server({}, {Send(c.answer)});
    HttpClient client(BoundsLimits());
    std::string page;
    EXPECT_EQ(Failure(client, server.Root() + "/page.html", &page), c.reason);
    EXPECT_EQ(page, c.reason.empty() ? "ok" : "");
    // An answer with too large a header is a failed attempt and is tried again, up to the two
    // attempts of BoundsLimits.
    EXPECT_EQ(server.Requests().size(), c.reason.empty() ? 1u : 2u);
}

INSTANTIATE_TEST_SUITE_P(Cases, HeaderSize, testing::ValuesIn(kHeaderSizeCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A site answers with many large cookies: the Cookie line stays within 8 KiB (the newest
// cookies that fit), every request is byte-exact, and the healthy page after the flood loads.
struct FloodCase {
    const char* name;
    std::string status;  // of every flood answer
    int answers;         // flood answers before the healthy one
    int cookiesPerAnswer;
    std::size_t valueBytes;
    int cookiesSent;  // the newest of an answer that fit in the Cookie line
};

// A cookie is a name of 6 bytes, "=" and the value. With 4,000 bytes two of them and "; " take
// 8,016 bytes, and a third does not fit into 8,182. With 100 bytes, 75 cookies take 75 * 107 + 74
// * 2 = 8,173 bytes, and one more would make 8,282.
const FloodCase kFloodCases[] = {
    // 280 KB of cookies in one header.
    {.name = "OneAnswerFullOfLargeCookies",
     .status = "200 OK",
     .answers = 1,
     .cookiesPerAnswer = 70,
     .valueBytes = 4000,
     .cookiesSent = 2},
    // 1.2 MB of cookies, more than libcurl would send, from answers that fail.
    {.name = "FailingAnswersBeyondOneMebibyte",
     .status = "404 Not Found",
     .answers = 5,
     .cookiesPerAnswer = 60,
     .valueBytes = 4000,
     .cookiesSent = 2},
    {.name = "ManySmallCookies",
     .status = "500 Internal Server Error",
     .answers = 2,
     .cookiesPerAnswer = 1000,
     .valueBytes = 100,
     .cookiesSent = 75},
};

// "f<answer>_<index>": names of one width.
std::string FloodCookieName(int answer, int index) {
    // Padded to three digits, so FloodCookieName(1, 7) is "f1_007". The index must stay below
    // 1000, as 3 - digits.size() is unsigned, and the answer number below 10 to keep the width.
    // Because the answer is part of the name, later answers add cookies instead of replacing
    // earlier ones.
    std::string digits = std::to_string(index);
    digits.insert(0, 3 - digits.size(), '0');
    // Appended, not "f" + string: GCC 12 at -O3 misreports that as an overlap.
    std::string name = "f";
    name += std::to_string(answer);
    name += '_';
    name += digits;
    return name;
}

class CookieFlood : public testing::TestWithParam<FloodCase> {};

TEST_P(CookieFlood, HealthyPageLoadsAfterwards) {
    const FloodCase& c = GetParam();
    const std::string value(c.valueBytes, 'v');
    std::vector<Reply> replies;
    for (int answer = 0; answer < c.answers; ++answer) {
        std::vector<std::string> lines;
        for (int i = 0; i < c.cookiesPerAnswer; ++i) {
            lines.push_back("Set-Cookie: " + FloodCookieName(answer, i) + "=" + value + "; Path=/");
        }
        replies.push_back({Send(Answer(c.status, "flood", lines))});
    }
    // The flood answers come first, one for each request, and every request after them gets the
    // healthy page.
    ScriptedServer server(replies, {Send(Answer("200 OK", "healthy"))});
    HttpClient client(test::TestLimits());
    std::string page;
    // One fetch can use up several flood answers through its attempts, so the number of fetches
    // differs between the cases. With five 404 answers and three attempts, the first fetch takes
    // three and the second takes two and then the healthy page. The bound holds even if each fetch
    // took just one.
    for (int fetch = 0; fetch <= c.answers && page != "healthy"; ++fetch) {
        Failure(client, server.Root() + "/page.html", &page);
    }
    EXPECT_EQ(page, "healthy");

    const auto requests = server.Requests();
    // Exactly one request for each flood answer and one for the healthy page, however they were
    // spread over the fetches.
    ASSERT_EQ(requests.size(), static_cast<std::size_t>(c.answers + 1));
    EXPECT_EQ(requests[0].bytes, test::ExpectedRequest("/page.html", server.Port()));
    for (int answer = 0; answer < c.answers; ++answer) {
        std::string cookie;
        // The cookies that fit are the last ones of the latest answer, written from older to
        // newer; those of earlier answers no longer find room.
        for (int i = c.cookiesPerAnswer - c.cookiesSent; i < c.cookiesPerAnswer; ++i) {
            cookie += (cookie.empty() ? "" : "; ") + FloodCookieName(answer, i) + "=" + value;
        }
        // "Cookie: " and CR LF take 10 bytes, which leaves 8,182 of the 8,192 for the cookies.
        EXPECT_LE(cookie.size(), 8182u);
        EXPECT_EQ(requests[answer + 1].bytes,
                  test::ExpectedRequest("/page.html", server.Port(), cookie))
            << "request " << answer + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CookieFlood, testing::ValuesIn(kFloodCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace vr
