#pragma once
// One request and its answer as libcurl's callbacks see them: the header blocks (a 1xx
// block is passed over, the last block is the answer), the cookies, the body of a
// successful answer, and the moments data arrived, so that a stalled read can be cut off.

#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "text/FileIO.h"
#include "text/Sha256.h"

namespace vr {

struct HttpExchange {
    using Clock = std::chrono::steady_clock;

    static constexpr std::size_t kMaxBodyBytes = kMaxContentBytes;
    // Our own request, request line to the empty line. libcurl refuses one of 1 MiB or more
    // before a byte goes out; ours stays well below (only a huge target could reach this: the
    // Cookie line is bounded by the cookie store).
    static constexpr std::size_t kMaxRequestBytes = std::size_t{512} << 10;
    // The header of an answer, every byte of every block (1xx ones included) as libcurl counts
    // them. libcurl 7.88 refuses more than 300 KiB and offers no way to raise that; the
    // exchange stops at the same count, so that the reason names the size.
    static constexpr std::size_t kMaxHeaderBytes = std::size_t{300} << 10;
    // libcurl refuses a header line (its CR LF included) of CURL_MAX_HTTP_HEADER bytes, 100 KiB,
    // before the exchange sees it; nothing can be done about that but to name it.
    static constexpr std::size_t kMaxHeaderLineBytes = CURL_MAX_HTTP_HEADER - 1;

    explicit HttpExchange(std::chrono::milliseconds stallLimit);

    // libcurl's CURLOPT_HEADERFUNCTION, CURLOPT_WRITEFUNCTION and CURLOPT_XFERINFOFUNCTION;
    // the user pointer is the exchange.
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);
    static int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t);

    // The final header block has arrived.
    bool Answered() const { return complete; }
    // A 2xx answer without "Location": its body is the page.
    bool Succeeded() const;
    // Why an answered exchange that did not succeed fails, in a few English words.
    std::string FailureReason() const;

    struct SetCookie {
        std::string value;
        bool version2 = false;
    };

    std::chrono::milliseconds stallLimit;
    std::size_t maxBodyBytes = kMaxBodyBytes;
    Clock::time_point lastActivity;
    // The sockets of the connection, when known: the callbacks see whole header lines only,
    // the sockets also the bytes of a line still coming in.
    const std::vector<curl_socket_t>* sockets = nullptr;
    bool stalled = false;
    bool anyHeader = false;
    std::size_t headerBytes = 0;
    bool headerTooLarge = false;
    bool bodyTooLarge = false;

    // The current header block.
    int code = 0;
    std::string reasonPhrase;
    std::string location;
    std::string contentEncoding;  // as the answer names it; empty: none
    bool closeAsked = false;      // "Connection: close" or "Proxy-Connection: close"
    bool complete = false;

    std::vector<SetCookie> cookies;  // of every block
    std::string body;
    Sha256Stream bodyHash;  // of `body`, fed as it arrives

  private:
    void TakeHeaderLine(std::string_view line);
};

}  // namespace vr
