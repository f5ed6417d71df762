// The real HttpClient against answers made of the fuzzer's bytes, replayed by the scripted
// server on 127.0.0.1 with one attempt per fetch. A fetch ends within its budget (a few
// seconds at most), returns a page that is not empty or fails with an exception, and every
// request on the wire is exactly the request line, Host, Accept, User-Agent and maybe
// Cookie, with no stray CR, LF or NUL in any line (a cookie value must not inject lines).
//
// The first byte chooses the mode:
// - raw: the rest is sent as it is, in pieces of a size given by one byte, ended by a
//   close, a reset or nothing (the client then stalls: a 200 ms stall limit, a 1 s budget). With
//   bit 2 set the bytes hold two answers for two fetches on the same client (cookies and the open
//   connection carry over), parted at an offset given by two bytes.
// - built (bit 4): a well-formed answer of a chosen code, header lines and framing around
//   the fuzzer's body; the client must then return exactly that body, or fail exactly when
//   the answer is no page.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "site/HttpClient.h"
#include "support/ScriptedServer.h"

namespace {

using std::chrono::milliseconds;
using vr::test::Reply;

const std::string kFirstPath = "/2010/i2010i134.html";
const std::string kSecondPath = "/2010/p101.html";

vr::HttpLimits ShortLimits() {
    vr::HttpLimits limits;
    limits.connectTimeout = milliseconds(500);
    limits.stallTimeout = milliseconds(200);
    limits.maxAttempts = 1;
    limits.firstPause = milliseconds(0);
    limits.maxPause = milliseconds(0);
    limits.totalBudget = milliseconds(1000);
    return limits;
}

// A well-formed answer never makes the client wait for a limit; generous limits keep a busy
// machine from failing a fetch that must succeed.
vr::HttpLimits BuiltLimits() {
    vr::HttpLimits limits = ShortLimits();
    limits.connectTimeout = milliseconds(5000);
    limits.stallTimeout = milliseconds(5000);
    limits.totalBudget = milliseconds(10000);
    return limits;
}

// The request must be exactly what the site is used to.
void CheckRequest(const std::string& request, const std::string& path, std::uint16_t port) {
    const std::string head = "GET " + path +
                             " HTTP/1.1\r\n"
                             "Host: 127.0.0.1:" +
                             std::to_string(port) +
                             "\r\n"
                             "Accept: text/html, */*\r\n"
                             "User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n";
    VR_FUZZ_CHECK(request.starts_with(head));
    std::string_view rest = std::string_view(request).substr(head.size());
    if (rest.starts_with("Cookie: ")) {
        const std::size_t end = rest.find("\r\n");
        VR_FUZZ_CHECK(end != std::string_view::npos);
        const std::string_view value = rest.substr(8, end - 8);
        VR_FUZZ_CHECK(value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos);
        rest.remove_prefix(end + 2);
    }
    VR_FUZZ_CHECK(rest == "\r\n");
}

// One fetch: the page, or nothing when the client gave up. Never takes long.
// The requests are compared byte for byte: no proxy of the machine may change them.
const vr::SiteAccess kDirect{.caFile = {},
                             .proxy = {.mode = vr::ProxyChoice::Mode::Direct, .url = {}}};

std::string Fetch(vr::HttpClient& client, const vr::HttpLimits& limits, const std::string& address,
                  bool& failed) {
    const auto start = std::chrono::steady_clock::now();
    std::string page;
    failed = false;
    try {
        page = client.FetchPage(address);
        VR_FUZZ_CHECK(!page.empty());
    } catch (const std::runtime_error& e) {
        failed = true;
        VR_FUZZ_CHECK(std::string_view(e.what()).starts_with("Cannot load page \""));
    }
    VR_FUZZ_CHECK(std::chrono::steady_clock::now() - start <
                  limits.totalBudget + std::chrono::seconds(4));
    return page;
}

Reply Ending(Reply reply, std::uint8_t how) {
    switch (how % 4) {
        case 1:
            reply.push_back(vr::test::Reset());
            break;
        case 2:
            break;  // left open
        default:
            reply.push_back(vr::test::Close());
            break;
    }
    return reply;
}

Reply Pieces(std::string_view bytes, std::uint8_t piece) {
    if (piece == 0)
        return {vr::test::Send(std::string(bytes))};
    return vr::test::InPieces(std::string(bytes), piece, milliseconds(0));
}

void RawMode(std::uint8_t mode, vr::fuzz::Bytes& in) {
    const std::uint8_t piece = in.Byte();
    const std::uint8_t ending = in.Byte();
    const bool two = mode & 4;
    const std::size_t cut = in.Word();
    const std::string_view bytes = in.Rest();
    const std::size_t at = two ? cut % (bytes.size() + 1) : bytes.size();

    std::vector<Reply> replies{Ending(Pieces(bytes.substr(0, at), piece), ending)};
    if (two)
        replies.push_back(Ending(Pieces(bytes.substr(at), piece), ending >> 2));
    vr::test::ScriptedServer server(replies);
    {
        const vr::HttpLimits limits = ShortLimits();
        vr::HttpClient client(limits, kDirect);
        bool failed = false;
        Fetch(client, limits, server.Root() + kFirstPath, failed);
        if (two)
            Fetch(client, limits, kSecondPath, failed);  // relative: the previous host and port
    }
    const std::vector<vr::test::ReceivedRequest> requests = server.Requests();
    // libcurl sends a request again, once, when a reused connection turns out dead.
    VR_FUZZ_CHECK(requests.size() <= (two ? 3u : 1u));
    for (std::size_t k = 0; k < requests.size(); ++k)
        CheckRequest(requests[k].bytes, k == 0 ? kFirstPath : kSecondPath, server.Port());
}

void BuiltMode(vr::fuzz::Bytes& in) {
    static const int kCodes[] = {200, 201, 203, 204, 206, 299, 100, 301, 302, 304, 404, 500};
    const int code = kCodes[in.Byte() % (sizeof kCodes / sizeof kCodes[0])];
    const std::uint8_t framing = in.Byte() % 3;  // length, chunked, close
    const std::uint8_t headers = in.Byte();
    const std::uint8_t piece = in.Byte();
    const std::uint8_t chunk = in.Byte();
    const std::string body(in.Rest());

    std::string answer;
    if (code == 100)
        answer += "HTTP/1.1 100 Continue\r\n\r\n";
    const int finalCode = code == 100 ? 200 : code;
    answer += "HTTP/1.1 " + std::to_string(finalCode) + " Fuzz\r\n";
    if (headers & 1)
        answer += "Set-Cookie: session=a1b2; Path=/2010\r\n";
    if (headers & 2)
        answer += "Connection: close\r\n";
    if (headers & 4)
        answer += "Content-Type: text/html\r\n";
    const bool location = headers & 8;
    if (location)
        answer += "Location: /2010/other.html\r\n";
    const bool bodyless = finalCode == 204 || finalCode == 304;
    if (!bodyless && framing == 0)
        answer += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    if (!bodyless && framing == 1)
        answer += "Transfer-Encoding: chunked\r\n";
    answer += "\r\n";
    if (!bodyless && framing == 1) {
        const std::size_t size = chunk % 64 + 1;
        for (std::size_t at = 0; at < body.size(); at += size) {
            const std::string part = body.substr(at, size);
            char length[16];
            std::snprintf(length, sizeof length, "%zx\r\n", part.size());
            answer += length + part + "\r\n";
        }
        answer += "0\r\n\r\n";
    } else if (!bodyless) {
        answer += body;
    }

    Reply reply = Pieces(answer, piece);
    if (framing == 2 || (headers & 2))
        reply.push_back(vr::test::Close());
    vr::test::ScriptedServer server({reply});
    std::string page;
    bool failed = false;
    {
        const vr::HttpLimits limits = BuiltLimits();
        vr::HttpClient client(limits, kDirect);
        page = Fetch(client, limits, server.Root() + kFirstPath, failed);
    }
    const bool isPage =
        finalCode >= 200 && finalCode <= 299 && finalCode != 204 && !location && !body.empty();
    VR_FUZZ_CHECK(failed == !isPage);
    if (isPage)
        VR_FUZZ_CHECK(page == body);
    const std::vector<vr::test::ReceivedRequest> requests = server.Requests();
    VR_FUZZ_CHECK(requests.size() == 1);
    CheckRequest(requests[0].bytes, kFirstPath, server.Port());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vr::fuzz::Bytes in(data, size);
    const std::uint8_t mode = in.Byte();
    if (mode & 16)
        BuiltMode(in);
    else
        RawMode(mode, in);
    return 0;
}
