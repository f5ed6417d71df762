#pragma once
// The window's one HTTP client. HTTP/1.1 GET, plain or over TLS, over one reused connection
// (libcurl), with the exact request lines the admissions site is used to, an in-memory cookie
// store, addresses relative to the previous request, redirects treated as failures, and a
// bounded retry loop. Certificates are always verified (the system's store, and a site's own
// authority when SiteAccess names one); proxies are chosen as curl chooses them.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "site/SiteAccess.h"
#include "text/FileIO.h"
#include "text/Sha256.h"

namespace vr {

struct HttpLimits {
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds stallTimeout{20'000};  // no byte for this long fails the attempt
    int maxAttempts = 5;
    std::chrono::milliseconds firstPause{250};  // pause before the 2nd attempt, growing
    std::chrono::milliseconds maxPause{2'000};
    std::chrono::milliseconds totalBudget{30'000};  // one fetch in all
    std::size_t maxBodyBytes = kMaxContentBytes;    // a larger page fails the attempt
};

// Where a fetch stands, as its observer hears it.
struct FetchProgress {
    int attempt = 1;  // counted from 1
    int maxAttempts = 1;
    std::size_t bytes = 0;  // of the current attempt's answer so far, header included
};

// Called on the fetching thread at least every 100 ms while a fetch runs (also during a stall
// and in the pause between attempts); false cancels the fetch.
using FetchObserver = std::function<bool(const FetchProgress& progress)>;

class HttpClient {
  public:
    explicit HttpClient(HttpLimits limits = {}, SiteAccess access = {});
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The body of the page, never empty. Repeats the request until it has a body; when the
    // bound is reached throws std::runtime_error "Cannot load page "<address>": <reason>".
    // The Cookie line stays within CookieStore::kMaxLineBytes; a request over
    // HttpExchange::kMaxRequestBytes is never sent ("the request is larger than 512 KiB").
    // An answer fails its attempt when its header passes HttpExchange::kMaxHeaderBytes
    // ("the header of the answer is larger than 300 KiB") or has a line of 100 KiB ("a header
    // line of the answer is 100 KiB or longer"), or when its body passes 256 MiB.
    // With an observer, a fetch it cancels throws FetchCancelled (site/PageSource.h) within
    // about 100 ms. One fetch at a time; successive fetches may run on different threads.
    //
    // A direct http request is "GET <target> HTTP/1.1" and the lines Host, Accept, User-Agent
    // and Cookie, nothing else. Through an HTTP proxy an http request names the whole address
    // ("GET http://host:port/target HTTP/1.1"), an https one goes through CONNECT. The reasons
    // a certificate fails: "the site's certificate was issued by an unknown authority", "...
    // has expired", "... is not valid yet", "... is for another host name than <host>"; a
    // proxy that cannot be used: "the proxy <scheme://host:port> refused the connection",
    // "could not be reached", "could not be found", "refused to connect to <host:port>
    // (<code>)", "asks for a user name and password (407)".
    std::string FetchPage(const std::string& address, const FetchObserver& observer = {});

    // The Content-Encoding the last page's answer carried (empty: none). The client asks for
    // no encoding and decodes none, so any value means the page's bytes are not its text.
    const std::string& LastContentEncoding() const;
    // The SHA-256 of the last page's bytes, worked out while they arrived; none when the last
    // fetch gave no page (or libcrypto could not hash).
    const std::optional<Sha256Digest>& LastBodySha256() const;

    // Takes effect from the next fetch; the open connection is closed.
    void SetAccess(SiteAccess access);
    const SiteAccess& Access() const;

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace vr
