// What a fetch tells its observer (the attempt, the bytes so far) and how a cancel ends it:
// at once, whether the server stalls, the client pauses between attempts or no attempt began.

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include "site/HttpClient.h"
#include "site/PageSource.h"
#include "support/HttpTestKit.h"
#include "support/MessageOf.h"
#include "support/ScriptedServer.h"

namespace vr {
namespace {

using namespace std::chrono_literals;
using test::Answer;
using test::Close;
using test::MessageOf;
using test::Pause;
using test::Reply;
using test::ScriptedServer;
using test::Send;
using test::TestLimits;

// When the test cancels a running fetch.
enum class CancelWhen { Before, ServerHasRequest, ClientClosedFirst };

struct CancelCase {
    const char* name;
    std::vector<Reply> replies;
    // Used for maxPause as well, so it is the length of every pause between attempts.
    std::chrono::milliseconds firstPause;
    CancelWhen when;
    std::size_t requests;  // the server has seen by the end
};

// The pauses of 30 s keep the fetch busy when the cancel comes. In the 503 case it is the client
// that waits: it closes the connection after the failed attempt, and this close tells the test
// that the pause between attempts has begun.
const CancelCase kCancelCases[] = {
    {"NoAnswerAtAll", {{Pause(30s)}}, 5ms, CancelWhen::ServerHasRequest, 1},
    {"HeaderStallsMidway",
     {{Send("HTTP/1.1 200 OK\r\nContent-Le"), Pause(30s)}},
     5ms,
     CancelWhen::ServerHasRequest,
     1},
    {"BodyStallsMidway",
     {{Send(test::Answer("200 OK", "0123456789").substr(0, 41)), Pause(30s)}},
     5ms,
     CancelWhen::ServerHasRequest,
     1},
    {"PauseBeforeTheNextAttempt",
     {{Send(Answer("503 Service Unavailable", "busy"))}},
     30s,
     CancelWhen::ClientClosedFirst,
     1},
    {"BeforeTheFirstAttempt", {}, 5ms, CancelWhen::Before, 0},
};

class HttpCancelTest : public ::testing::TestWithParam<CancelCase> {};

TEST_P(HttpCancelTest, ThrowsFetchCancelledAndMakesNoFurtherAttempt) {
    const CancelCase& c = GetParam();
    ScriptedServer server(c.replies);
    HttpLimits limits = TestLimits();
    limits.firstPause = c.firstPause;
    limits.maxPause = c.firstPause;
    // Longer than any pause in the table, so that the cancel and not the time budget ends the
    // fetch.
    limits.totalBudget = 60s;
    HttpClient client(limits);
    // Written by the test's thread while the observer reads it in the fetch's, hence atomic. For
    // CancelWhen::Before it is true from the start, so the very first report cancels and the
    // server sees no request.
    std::atomic<bool> cancel{c.when == CancelWhen::Before};
    const std::string address = server.Root() + "/page.html";
    auto fetch = std::async(std::launch::async, [&] {
        return client.FetchPage(address, [&](const FetchProgress&) { return !cancel.load(); });
    });
    if (c.when == CancelWhen::ServerHasRequest) {
        // Waits up to 1000 * 5 ms = 5 s for the request to arrive.
        for (int i = 0; i < 1000 && server.Requests().empty(); ++i) {
            std::this_thread::sleep_for(5ms);
        }
    } else if (c.when == CancelWhen::ClientClosedFirst) {
        // EXPECT, so that the cancel below is still reached. Leaving the test here would make the
        // destructor of `fetch` wait for a fetch that nobody cancelled.
        EXPECT_TRUE(server.WaitUntilClientClosed(0, 5s));
    }
    cancel = true;
    // get() rethrows in this thread what the fetch threw in its own.
    const std::string message = MessageOf<FetchCancelled>([&] { fetch.get(); });
    EXPECT_EQ(message, "The fetch of \"" + address + "\" was cancelled");
    // Still the number from before the cancel: no further attempt was made.
    EXPECT_EQ(server.Requests().size(), c.requests);
}

INSTANTIATE_TEST_SUITE_P(Cases, HttpCancelTest, ::testing::ValuesIn(kCancelCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HttpCancel, IsAFailureForCallersThatKnowOnlyRuntimeError) {
    ScriptedServer server({});
    HttpClient client(TestLimits());
    EXPECT_EQ(MessageOf<std::runtime_error>([&] {
                  client.FetchPage(server.Root() + "/", [](const FetchProgress&) { return false; });
              }),
              "The fetch of \"" + server.Root() + "/\" was cancelled");
}

// What the observer heard, in order, from one thread at a time.
struct Heard {
    std::mutex mutex;
    std::vector<FetchProgress> progress;
    // The observer keeps a pointer to this object, so it must outlive the fetch. Its return value
    // of true lets the fetch go on.
    FetchObserver Observer() {
        return [this](const FetchProgress& p) {
            const std::lock_guard lock(mutex);
            progress.push_back(p);
            return true;
        };
    }
};

TEST(HttpProgress, EachAttemptIsCountedOutOfTheMaximum) {
    // The first two attempts fail because the server closes without an answer; the third succeeds.
    ScriptedServer server({{Close()}, {Close()}, {Send(Answer("200 OK", "third time"))}});
    HttpClient client(TestLimits());
    Heard heard;
    EXPECT_EQ(client.FetchPage(server.Root() + "/", heard.Observer()), "third time");
    std::vector<int> attempts;
    for (const FetchProgress& p : heard.progress) {
        EXPECT_EQ(p.maxAttempts, 3);
        // Several reports can come from one attempt, so only changes are kept. Comparing with the
        // last entry alone would still reveal a count that went back, as in 1, 2, 1.
        if (attempts.empty() || attempts.back() != p.attempt) {
            attempts.push_back(p.attempt);
        }
    }
    EXPECT_EQ(attempts, (std::vector<int>{1, 2, 3}));
}

TEST(HttpProgress, BytesOfTheAnswerSoFarHeaderIncluded) {
    // 17 + 20 + 2 header bytes, then 5 of the 10 body bytes; the rest after a pause.
    ScriptedServer server({{Send("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n\r\n01234"),
                            Pause(500ms), Send("56789")}});
    // The server's pause of 500 ms is shorter than the stall limit, so the attempt survives it,
    // and it is long enough for a report with the 39 + 5 = 44 bytes received by then.
    HttpClient client(TestLimits());
    Heard heard;
    EXPECT_EQ(client.FetchPage(server.Root() + "/", heard.Observer()), "0123456789");
    std::vector<std::size_t> bytes;
    for (const FetchProgress& p : heard.progress) {
        EXPECT_EQ(p.attempt, 1);
        if (bytes.empty() || bytes.back() != p.bytes) {
            bytes.push_back(p.bytes);
        }
    }
    ASSERT_FALSE(bytes.empty());
    // The first report comes before any byte has arrived.
    EXPECT_EQ(bytes.front(), 0u);
    EXPECT_TRUE(std::is_sorted(bytes.begin(), bytes.end()));
    // Only this one value in between is certain; how the remaining bytes are split into reports is
    // left open.
    EXPECT_NE(std::find(bytes.begin(), bytes.end(), std::size_t{44}), bytes.end());
}

}  // namespace
}  // namespace vr
