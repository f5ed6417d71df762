// One fetch against a scripted server per case: what the caller gets, and what went over
// the wire (requests and connections).

#include "site/HttpClient.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/HttpTestKit.h"
#include "support/MessageOf.h"
#include "support/ScriptedServer.h"
#include "text/Cp1251.h"
#include "text/Sha256.h"

namespace vr {
namespace {

using namespace std::chrono_literals;
using test::Answer;
using test::Close;
using test::ExpectedRequest;
using test::MessageOf;
using test::Pause;
using test::Reply;
using test::Reset;
using test::ScriptedServer;
using test::Send;
using test::TestLimits;

// Builds the 256 one-byte values 0 to 255 in order, so the body holds NUL, CR, LF and bytes above
// 127. A client that stopped at a NUL or converted text would change it.
std::string AllByteValues() {
    std::string bytes;
    // The counter is an int because an 8-bit one would wrap from 255 to 0 and the loop would not
    // end.
    for (int i = 0; i < 256; ++i) {
        bytes += static_cast<char>(i);
    }
    return bytes;
}

// A row of the table. The server gives the replies in order, one per request, and then repeats
// afterwards for whatever requests follow. With no replies, the first attempt already gets
// afterwards.
struct FetchCase {
    const char* name;
    std::vector<Reply> replies;
    Reply afterwards;
    std::string page;    // expected page, or
    // An empty reason means the fetch must succeed; the test picks its branch by this field, so a
    // failing case has to fill it in. It is the tail of the message, after the address.
    std::string reason;  // the reason of the failure
    // Requests the server must have received over the whole fetch, with repeated attempts counted.
    int requests;
    // Lower than requests when a connection is used again: three empty-bodied answers can share
    // one, while a failing status costs a new connection each time.
    int connections;
};

// Ends after the status line, so a case adds its own headers and the blank line; kOk + "\r\n" is a
// complete header block with no headers. It must stay above the table, whose initializer reads it:
// globals in one source file are initialized in the order they are defined.
const std::string kOk = "HTTP/1.1 200 OK\r\n";

// The failing cases expect three attempts. A body cut off after some bytes still counts as a page:
// the chunked case gets 5 bytes and then 3 of the 9 announced, giving "hellowor". With no bytes at
// all the page is fetched again. The pause before a reset gives the client time to read, since a
// reset may discard data still waiting in its socket. 300000000 bytes is over the limit of 256
// MiB, which is 268435456, so the announced length is enough to fail.
const FetchCase kFetchCases[] = {
    {.name = "EveryByteValueUnchanged",
     .replies = {{Send(Answer("200 OK", AllByteValues() + AllByteValues()))}},
     .afterwards = {},
     .page = AllByteValues() + AllByteValues(),
     .reason = "",
     .requests = 1,
     .connections = 1},
    {.name = "ChunkFramingRemoved",
     .replies = {{Send(
         kOk + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n6\r\n world\r\n0\r\n\r\n")}},
     .afterwards = {},
     .page = "hello world",
     .reason = "",
     .requests = 1,
     .connections = 1},
    {.name = "BodyEndsWhenServerCloses",
     .replies = {{Send(kOk + "\r\nuntil close"), Close()}},
     .afterwards = {},
     .page = "until close",
     .reason = "",
     .requests = 1,
     .connections = 1},
    {.name = "AnswerInSmallPieces",
     .replies = {test::InPieces(Answer("200 OK", "pieces of a page", {"X-Note: split"}), 3, 2ms)},
     .afterwards = {},
     .page = "pieces of a page",
     .reason = "",
     .requests = 1,
     .connections = 1},
    {.name = "CloseBeforeAnnouncedLengthKeepsWhatArrived",
     .replies = {{Send(kOk + "Content-Length: 1000\r\n\r\n" + std::string(600, 'x')), Close()}},
     .afterwards = {},
     .page = std::string(600, 'x'),
     .reason = "",
     .requests = 1,
     .connections = 1},
    {.name = "ResetMidBodyKeepsWhatArrived",
     .replies = {{Send(kOk + "Content-Length: 1000\r\n\r\n" + std::string(300, 'y')), Pause(100ms),
                  Reset()}},
     .afterwards = {},
     .page = std::string(300, 'y'),
     .reason = "",
     .requests = 1,
     .connections = 1},
    {.name = "ChunkCutShortKeepsWhatArrived",
     .replies = {{Send(kOk + "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n9\r\nwor"),
                  Pause(100ms), Close()}},
     .afterwards = {},
     .page = "hellowor",
     .reason = "",
     .requests = 1,
     .connections = 1},
    {.name = "StalledBodyKeepsWhatArrived",
     .replies = {{Send(kOk + "Content-Length: 100\r\n\r\n0123456789"), Pause(20s)}},
     .afterwards = {},
     .page = "0123456789",
     .reason = "",
     .requests = 1,
     .connections = 1},
    {.name = "EmptyBodiesFetchedAgainOnTheSameConnection",
     .replies = {{Send(Answer("200 OK", ""))},
                 {Send("HTTP/1.1 204 No Content\r\n\r\n")},
                 {Send(Answer("200 OK", "page"))}},
     .afterwards = {},
     .page = "page",
     .reason = "",
     .requests = 3,
     .connections = 1},
    {.name = "NothingBeforeCloseFetchedAgain",
     .replies = {{Send(kOk + "\r\n"), Close()}, {Send(Answer("200 OK", "page"))}},
     .afterwards = {},
     .page = "page",
     .reason = "",
     .requests = 2,
     .connections = 2},
    {.name = "ContinuePassedOver",
     .replies = {{Send("HTTP/1.1 100 Continue\r\n\r\n" + Answer("200 OK", "page"))}},
     .afterwards = {},
     .page = "page",
     .reason = "",
     .requests = 1,
     .connections = 1},
    {.name = "RedirectNotFollowed",
     .replies = {},
     .afterwards = {Send(Answer("301 Moved Permanently", "moved", {"Location: /moved.html"}))},
     .page = "",
     .reason = "redirect to /moved.html not followed",
     .requests = 3,
     .connections = 3},
    {.name = "RedirectFailsOnlyItsAttempt",
     .replies = {{Send(Answer("302 Found", "moved", {"Location: http://127.0.0.1:1/moved.html"}))},
                 {Send(Answer("200 OK", "page"))}},
     .afterwards = {},
     .page = "page",
     .reason = "",
     .requests = 2,
     .connections = 2},
    {.name = "LocationOnSuccessIsARedirect",
     .replies = {},
     .afterwards = {Send(Answer("200 OK", "page", {"Location: /elsewhere.html"}))},
     .page = "",
     .reason = "redirect to /elsewhere.html not followed",
     .requests = 3,
     .connections = 3},
    {.name = "RedirectWithoutLocation",
     .replies = {},
     .afterwards = {Send(Answer("303 See Other", "x"))},
     .page = "",
     .reason = "the server answered 303 See Other",
     .requests = 3,
     .connections = 3},
    {.name = "NotFoundTriedAgain",
     .replies = {},
     .afterwards = {Send(Answer("404 Not Found", "missing"))},
     .page = "",
     .reason = "the server answered 404 Not Found",
     .requests = 3,
     .connections = 3},
    {.name = "NotModifiedFails",
     .replies = {},
     .afterwards = {Send("HTTP/1.1 304 Not Modified\r\n\r\n")},
     .page = "",
     .reason = "the server answered 304 Not Modified",
     .requests = 3,
     .connections = 3},
    {.name = "FailingBodyNeverThePage",
     .replies = {{Send(Answer("500 Internal Server Error", "oops"))},
                 {Send(Answer("200 OK", "page"))}},
     .afterwards = {},
     .page = "page",
     .reason = "",
     .requests = 2,
     .connections = 2},
    {.name = "EmptyEverywhereFails",
     .replies = {},
     .afterwards = {Send(Answer("200 OK", ""))},
     .page = "",
     .reason = "the page is empty",
     .requests = 3,
     .connections = 1},
    {.name = "GarbageIsNotHttp",
     .replies = {},
     .afterwards = {Send("SSH-2.0-OpenSSH_9.2\r\n"), Close()},
     .page = "",
     .reason = "the answer is not HTTP",
     .requests = 3,
     .connections = 3},
    {.name = "ClosedWithoutAnswer",
     .replies = {},
     .afterwards = {Close()},
     .page = "",
     .reason = "the server closed the connection without answering",
     .requests = 3,
     .connections = 3},
    {.name = "HugeAnnouncedBodyFails",
     .replies = {},
     .afterwards = {Send(kOk + "Content-Length: 300000000\r\n\r\nabc")},
     .page = "",
     .reason = "the page is larger than 256 MiB",
     .requests = 3,
     .connections = 3},
};

// Adds nothing of its own; it only gives the parameterized test a suite name and its parameter
// type.
class Fetch : public testing::TestWithParam<FetchCase> {};

// Runs one fetch per row, checks the page or the message first, and then compares what the server
// recorded. Both halves matter: a correct page reached with an extra request still fails the case.
TEST_P(Fetch, PageAndWire) {
    const FetchCase& c = GetParam();
    // Declared before the client and therefore destroyed after it, so the server outlives any
    // connection the client still holds.
    ScriptedServer server(c.replies, c.afterwards);
    // A new client for each case: a connection left open by an earlier one would upset the counts.
    HttpClient client(TestLimits());
    const std::string address = server.Root() + "/page.html";
    if (c.reason.empty()) {
        EXPECT_EQ(client.FetchPage(address), c.page);
    } else {
        // The whole message is compared, so the quoted address and the reason must both match
        // exactly. The lambda puts off the call until MessageOf can catch what it throws.
        EXPECT_EQ(MessageOf<std::runtime_error>([&] { client.FetchPage(address); }),
                  "Cannot load page \"" + address + "\": " + c.reason);
    }
    const auto requests = server.Requests();
    // The cast keeps the comparison between two signed values; size() is unsigned and the expected
    // count is an int.
    EXPECT_EQ(static_cast<int>(requests.size()), c.requests);
    EXPECT_EQ(server.Connections(), c.connections);
    for (const auto& request : requests) {
        // Only the request line is checked here, for every attempt, so a repeated request must ask
        // for the same target. The full bytes are printed when it does not match.
        EXPECT_TRUE(request.bytes.starts_with("GET /page.html HTTP/1.1\r\n")) << request.bytes;
    }
}

// The case name becomes part of the test name, so GoogleTest needs it to be unique in the table
// and made of letters and digits, without spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, Fetch, testing::ValuesIn(kFetchCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The digest must cover exactly the bytes of the page that was returned: "ab" and then "c", hashed
// across two arrivals, with "oops" from the first attempt left out.
TEST(HttpClient, ThePagesDigestIsWorkedOutAsItsBytesArrive) {
    // The failed attempt's body is no part of it; the page comes in two pieces.
    ScriptedServer server({{Send(Answer("500 Internal Server Error", "oops"))},
                           {Send(kOk + "Content-Length: 3\r\n\r\nab"), Pause(50ms), Send("c")}});
    HttpClient client(TestLimits());
    // Stops here if the page is wrong, because the digest below is that of "abc" and would prove
    // nothing for another body.
    ASSERT_EQ(client.FetchPage(server.Root() + "/page.html"), "abc");
    // Must be an ASSERT: the next check dereferences the optional, which is undefined when it is
    // empty.
    ASSERT_TRUE(client.LastBodySha256().has_value());
    // The expected text is the published SHA-256 test value for the three bytes "abc", in
    // lower-case hex.
    EXPECT_EQ(HexOf(*client.LastBodySha256()),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");

    // A fetch that gives no page leaves none: the next record cannot take an old digest.
    ScriptedServer refusing({}, {Send(Answer("404 Not Found", "gone"))});
    // Uses the same client on purpose. It still holds the digest of "abc" at this point, so the
    // check below shows that the failed fetch cleared it.
    EXPECT_THROW(client.FetchPage(refusing.Root() + "/page.html"), std::runtime_error);
    EXPECT_FALSE(client.LastBodySha256().has_value());
}

// The target is sent byte for byte, with no percent-encoding and no folding of "." or ".."
// segments. The exceptions are in the table: the fragment is cut off, backslashes become slashes,
// and a missing path becomes "/", also in front of a query.
TEST(HttpClient, TargetGoesOutAsWritten) {
    struct TargetCase {
        std::string written;  // after the root
        // The target expected in the request line, which differs from the written one in the last
        // four cases only.
        std::string sent;
    };
    // A \x escape takes in every hex digit that follows it, so the character after one must not be
    // 0-9 or a-f; here it is another backslash, a dot, an equals sign or the end of the string.
    const TargetCase cases[] = {
        {.written = "/page.html", .sent = "/page.html"},
        {.written = "/a b.html", .sent = "/a b.html"},
        {.written = "/\xC0\xE1\xFF.html?\xF1=\x80", .sent = "/\xC0\xE1\xFF.html?\xF1=\x80"},
        {.written = "/2010/./x/../y.html", .sent = "/2010/./x/../y.html"},
        {.written = "/x.html?id=5&q=a b#frag", .sent = "/x.html?id=5&q=a b"},
        {.written = "\\dir\\x.html", .sent = "/dir/x.html"},
        {.written = "", .sent = "/"},
        {.written = "?x=1", .sent = "/?x=1"},
    };
    ScriptedServer server({}, {Send(Answer("200 OK", "page"))});
    HttpClient client(TestLimits());
    for (const TargetCase& c : cases) {
        EXPECT_EQ(client.FetchPage(server.Root() + c.written), "page");
    }
    const auto requests = server.Requests();
    // Guards the loop below, which uses one index for both the requests and the cases.
    ASSERT_EQ(requests.size(), std::size(cases));
    for (size_t i = 0; i < requests.size(); ++i) {
        // Compares the complete request, so an added or changed header fails here as well.
        EXPECT_EQ(requests[i].bytes, ExpectedRequest(cases[i].sent, server.Port()));
        // All eight fetches must go over the first connection, numbered 0: a fully read answer
        // leaves it usable for the next page.
        EXPECT_EQ(requests[i].connection, 0);
    }
}

// A line break in the target would end the request line early, and the rest, such as "X-Injected:
// 1", would go out as a header of its own. The client must refuse the address instead of sending
// it.
TEST(HttpClient, TargetWithLineBreakOrNulRefused) {
    ScriptedServer server({}, {Send(Answer("200 OK", "page"))});
    HttpClient client(TestLimits());
    // The last suffix is given its length of 4, because a string built from the bare literal would
    // end at the NUL and become "/a".
    const std::string suffixes[] = {"/a\r\nX-Injected: 1", "/a\nb", "/a\rb",
                                    std::string("/a\0b", 4)};
    // How each address reads in the message: line breaks are kept and the NUL is shown as "?". The
    // entries pair with the suffixes by index, so both arrays must keep the same order and length.
    const std::string shown[] = {"/a\r\nX-Injected: 1", "/a\nb", "/a\rb", "/a?b"};
    for (size_t i = 0; i < std::size(suffixes); ++i) {
        EXPECT_EQ(
            MessageOf<std::runtime_error>([&] { client.FetchPage(server.Root() + suffixes[i]); }),
            "Cannot load page \"" + server.Root() + shown[i] +
                "\": the address holds a line break or a NUL character");
    }
    // Checked after all four addresses: the refusal has to come before any connection is opened.
    EXPECT_EQ(server.Requests().size(), 0u);
    EXPECT_EQ(server.Connections(), 0);
}

TEST(HttpClient, RequestUpTo512KiBGoesOut) {
    ScriptedServer server({}, {Send(Answer("200 OK", "page"))});
    HttpClient client(TestLimits());
    // The request for "/" already counts its slash, so this many more letters bring the total to
    // exactly 524288 bytes. If that request took 100 bytes, rest would be 524188.
    const std::size_t rest = 512 * 1024 - ExpectedRequest("/", server.Port()).size();
    const std::string target = "/" + std::string(rest, 'a');
    EXPECT_EQ(client.FetchPage(server.Root() + target), "page");
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The limit covers the whole request, headers included, and not just the target.
    EXPECT_EQ(requests[0].bytes.size(), 524'288u);
    EXPECT_EQ(requests[0].bytes, ExpectedRequest(target, server.Port()));
}

TEST(HttpClient, LargerRequestRefusedWithoutAttempt) {
    ScriptedServer server({}, {Send(Answer("200 OK", "page"))});
    HttpClient client(TestLimits());
    // One letter more than in the test above, so the request would be 524289 bytes, the smallest
    // size that must be refused.
    const std::size_t rest = 512 * 1024 + 1 - ExpectedRequest("/", server.Port()).size();
    const std::string address = server.Root() + "/" + std::string(rest, 'a');
    EXPECT_EQ(MessageOf<std::runtime_error>([&] { client.FetchPage(address); }),
              "Cannot load page \"" + address + "\": the request is larger than 512 KiB");
    // The size is known before anything is sent, so the refusal costs no connection and is not
    // tried again.
    EXPECT_EQ(server.Connections(), 0);
}

// The client is given Windows-1251 bytes, while its message must be UTF-8. The ftp scheme makes it
// fail before any network use, so no server is needed.
TEST(HttpClient, AddressInMessageIsUtf8) {
    HttpClient client(TestLimits());
    EXPECT_EQ(MessageOf<std::runtime_error>(
                  [&] { client.FetchPage(Utf8ToCp1251("ftp://сайт.укр/списки/ї.html")); }),
              "Cannot load page \"ftp://сайт.укр/списки/ї.html\": only http:// and https:// "
              "addresses can be loaded");
}

// The status text arrives as Windows-1251 bytes and must be converted before it joins the message;
// the address in front of it is plain ASCII here.
TEST(HttpClient, ReasonPhraseInMessageIsUtf8) {
    ScriptedServer server({}, {Send(Answer(Utf8ToCp1251("404 Не знайдено"), "x"))});
    HttpClient client(TestLimits());
    const std::string address = server.Root() + "/page.html";
    EXPECT_EQ(MessageOf<std::runtime_error>([&] { client.FetchPage(address); }),
              "Cannot load page \"" + address + "\": the server answered 404 Не знайдено");
}

TEST(HttpClient, OtherSchemesFailWithoutConnecting) {
    ScriptedServer server({}, {Send(Answer("200 OK", "page"))});
    HttpClient client(TestLimits());
    // Points at the running server's own port, so a client that ignored the scheme and connected
    // anyway would show up in the connection count.
    const std::string address = "ftp://127.0.0.1:" + std::to_string(server.Port()) + "/";
    EXPECT_EQ(
        MessageOf<std::runtime_error>([&] { client.FetchPage(address); }),
        "Cannot load page \"" + address + "\": only http:// and https:// addresses can be loaded");
    EXPECT_EQ(server.Connections(), 0);
}

// Checks only that a runtime_error is thrown, not its wording, which leaves the messages for these
// addresses free to change.
TEST(HttpClient, MalformedAddressesFail) {
    HttpClient client(TestLimits());
    // Three slashes leave the host empty.
    EXPECT_THROW(client.FetchPage("http:///page.html"), std::runtime_error);
    // Ports end at 65535. A number cut down to 16 bits would turn 70000 into 4464 and reach some
    // other port.
    EXPECT_THROW(client.FetchPage("http://127.0.0.1:70000/page.html"), std::runtime_error);
    // A port that is not a number must fail and not fall back to a default.
    EXPECT_THROW(client.FetchPage("http://127.0.0.1:x/page.html"), std::runtime_error);
}

}  // namespace
}  // namespace vr
