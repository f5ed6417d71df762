#include "site/HttpClient.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

#include "site/CookieStore.h"
#include "site/HttpAddress.h"
#include "site/HttpExchange.h"
#include "site/HttpText.h"
#include "site/PageSource.h"
#include "text/Cp1251.h"

namespace vr {

namespace {

// A limit as people read it: "256 MiB", "1 KiB", "1000 bytes".
std::string SizeText(std::size_t bytes) {
    if (bytes >= (std::size_t{1} << 20) && bytes % (std::size_t{1} << 20) == 0) {
        return std::to_string(bytes >> 20) + " MiB";
    }
    if (bytes >= 1024 && bytes % 1024 == 0) {
        return std::to_string(bytes >> 10) + " KiB";
    }
    return std::to_string(bytes) + " bytes";
}

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Less time than this left of a fetch's budget is not worth another attempt (libcurl's own
// timer may also fire a little before the deadline).
constexpr milliseconds kLeastAttemptTime{50};

// The longest wait without asking the observer whether to go on.
constexpr milliseconds kObserverPeriod{100};

struct CurlGlobal {
    CurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
    ~CurlGlobal() { curl_global_cleanup(); }
    CurlGlobal(const CurlGlobal&) = delete;
    CurlGlobal& operator=(const CurlGlobal&) = delete;
};

void InitCurlOnce() {
    static const CurlGlobal global;
}

std::string Duration(milliseconds span) {
    if (span.count() % 1000 == 0) {
        return std::to_string(span.count() / 1000) + " s";
    }
    return std::to_string(span.count()) + " ms";
}

struct HeaderList {
    curl_slist* list = nullptr;
    std::size_t bytes = 0;  // of the lines as sent, each with its CR LF
    HeaderList() = default;
    HeaderList(const HeaderList&) = delete;
    HeaderList& operator=(const HeaderList&) = delete;
    ~HeaderList() { curl_slist_free_all(list); }
    bool Add(const std::string& line) {
        curl_slist* grown = curl_slist_append(list, line.c_str());
        if (grown == nullptr) {
            return false;
        }
        list = grown;
        bytes += line.size() + 2;
        return true;
    }
};

// Refused: no attempt could succeed, so none is made.
enum class AttemptEnd { Page, Empty, Failed, Refused, Cancelled };

// Whether to go on, given the bytes of the current answer so far.
using CarryOn = std::function<bool(std::size_t bytes)>;

struct AttemptResult {
    AttemptEnd end = AttemptEnd::Failed;
    std::string reason;
};

// OpenSSL's verification results that curl hands on (X509_V_ERR_*); the numbers are part of
// OpenSSL's stable interface.
enum VerifyResult : long {
    kVerified = 0,
    kUnspecified = 1,
    kUnableToGetIssuer = 2,
    kNotYetValid = 9,
    kExpired = 10,
    kSelfSignedLeaf = 18,
    kSelfSignedInChain = 19,
    kUnableToGetIssuerLocally = 20,
    kUnableToVerifyLeaf = 21,
    kHostNameMismatch = 62,
    kIpAddressMismatch = 64,
};

std::string CertificateReason(long verifyResult, const std::string& host) {
    switch (verifyResult) {
        case kUnableToGetIssuer:
        case kSelfSignedLeaf:
        case kSelfSignedInChain:
        case kUnableToGetIssuerLocally:
        case kUnableToVerifyLeaf:
            return "the site's certificate was issued by an unknown authority";
        case kNotYetValid:
            return "the site's certificate is not valid yet";
        case kExpired:
            return "the site's certificate has expired";
        // curl checks the name itself once the chain has verified, and then reports no
        // OpenSSL result or an unspecified one.
        case kVerified:
        case kUnspecified:
        case kHostNameMismatch:
        case kIpAddressMismatch:
            return "the site's certificate is for another host name than " + host;
        default:
            return "the site's certificate could not be verified (OpenSSL error " +
                   std::to_string(verifyResult) + ")";
    }
}

}  // namespace

struct HttpClient::Impl {
    HttpLimits limits;
    SiteAccess access;
    CURLM* multi = nullptr;  // its cache holds the one open connection
    CURL* curl = nullptr;    // the one transfer, added to `multi` while it runs
    // Scheme, host (lower case), port and proxy of the open connection.
    std::string connectedTo;
    std::optional<HttpAddress> previous;
    std::string lastContentEncoding;
    std::optional<Sha256Digest> lastBodySha256;
    CookieStore cookies;
    std::vector<curl_socket_t> sockets;  // open, for the stall check

    static int OnSocketMade(void* user, curl_socket_t fd, curlsocktype purpose) {
        if (purpose == CURLSOCKTYPE_IPCXN) {
            static_cast<Impl*>(user)->sockets.push_back(fd);
        }
        return CURL_SOCKOPT_OK;
    }
    static int OnSocketClosing(void* user, curl_socket_t fd) {
        std::erase(static_cast<Impl*>(user)->sockets, fd);
        return ::close(fd);
    }

    Impl(HttpLimits l, SiteAccess a) : limits(l), access(std::move(a)) { InitCurlOnce(); }
    ~Impl() { CloseConnection(); }

    void CloseConnection() {
        if (multi != nullptr) {
            curl_multi_cleanup(multi);
            multi = nullptr;
        }
        if (curl != nullptr) {
            curl_easy_cleanup(curl);
            curl = nullptr;
        }
    }

    bool OpenHandle();
    // The transfer's result, or none when `carryOn` said stop.
    std::optional<CURLcode> Perform(const HttpExchange& exchange, const CarryOn& carryOn);
    AttemptResult Attempt(const HttpAddress& address, Clock::time_point deadline,
                          const CarryOn& carryOn, std::string& page);
    std::string CurlFailureReason(CURLcode code, const HttpExchange& exchange,
                                  const HttpAddress& address, const ProxyRoute& route,
                                  Clock::time_point deadline) const;
};

bool HttpClient::Impl::OpenHandle() {
    // The multi interface, because an easy transfer waits up to a second between callbacks;
    // a cancel must not.
    multi = curl_multi_init();
    curl = curl_easy_init();
    if (multi == nullptr || curl == nullptr ||
        curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, 1L) != CURLM_OK) {
        CloseConnection();
        return false;
    }
    const curl_off_t maxBody = static_cast<curl_off_t>(limits.maxBodyBytes);
    // The proxy is chosen by RouteFor and set on every request; an empty NOPROXY keeps curl
    // from applying no_proxy a second time. The headers come only from our own list, so no
    // User-Agent, Accept-Encoding or cookie engine is set.
    const char* caFile = access.caFile.empty() ? nullptr : access.caFile.c_str();
    const bool ok =
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "") == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L) == CURLE_OK &&
        // The system's store stays in use through the built-in CA path; the file adds to it.
        (caFile == nullptr || (curl_easy_setopt(curl, CURLOPT_CAINFO, caFile) == CURLE_OK &&
                               curl_easy_setopt(curl, CURLOPT_PROXY_CAINFO, caFile) == CURLE_OK)) &&
        curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, long{CURL_HTTP_VERSION_1_1}) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_HTTP_CONTENT_DECODING, 0L) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_MAXCONNECTS, 1L) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, maxBody) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &HttpExchange::OnHeader) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &HttpExchange::OnBody) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &HttpExchange::OnProgress) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_SOCKOPTFUNCTION, &Impl::OnSocketMade) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_SOCKOPTDATA, this) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, &Impl::OnSocketClosing) == CURLE_OK &&
        curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, this) == CURLE_OK;
    if (!ok) {
        CloseConnection();
    }
    return ok;
}

std::optional<CURLcode> HttpClient::Impl::Perform(const HttpExchange& exchange,
                                                  const CarryOn& carryOn) {
    if (curl_multi_add_handle(multi, curl) != CURLM_OK) {
        return CURLE_FAILED_INIT;
    }
    std::optional<CURLcode> result;
    bool cancelled = false;
    while (!result) {
        int running = 0;
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
            break;
        }
        int queued = 0;
        while (const CURLMsg* message = curl_multi_info_read(multi, &queued)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == curl) {
                result = message->data.result;
            }
        }
        if (result) {
            break;
        }
        if (!carryOn(exchange.headerBytes + exchange.body.size())) {
            cancelled = true;
            break;
        }
        if (curl_multi_poll(multi, nullptr, 0, static_cast<int>(kObserverPeriod.count()),
                            nullptr) != CURLM_OK) {
            result = CURLE_FAILED_INIT;
        }
    }
    curl_multi_remove_handle(multi, curl);
    if (cancelled) {
        return std::nullopt;
    }
    return result;
}

AttemptResult HttpClient::Impl::Attempt(const HttpAddress& address, Clock::time_point deadline,
                                        const CarryOn& carryOn, std::string& page) {
    const ProxyRoute route = RouteFor(access.proxy, SchemeOf(address), address.host);
    if (!route.error.empty()) {
        return {AttemptEnd::Refused, route.error};
    }
    const std::string proxyUrl = route.proxy ? route.proxy->Url() : std::string();
    const std::string destination = std::string(SchemeOf(address)) + "://" +
                                    LowerAscii(address.host) + ":" + std::to_string(address.port) +
                                    " " + proxyUrl;
    if (curl != nullptr && destination != connectedTo) {
        CloseConnection();
    }
    if (curl == nullptr && !OpenHandle()) {
        return {AttemptEnd::Failed, "the HTTP client could not be started"};
    }
    connectedTo = destination;
    // An HTTP proxy forwarding plain http needs the whole address in the request line;
    // CURLOPT_REQUEST_TARGET goes out as given, so the client writes it.
    const std::string absoluteTarget =
        route.proxy && route.proxy->SpeaksHttp() && !address.secure
            ? std::string("http://") + HostHeaderValue(address) + address.target
            : std::string();
    const std::string& target = absoluteTarget.empty() ? address.target : absoluteTarget;

    const std::string_view path = TargetPath(address.target);
    const std::string cookie = cookies.HeaderFor(address.host, path, std::time(nullptr));
    HeaderList headers;
    bool ok = headers.Add("Host: " + HostHeaderValue(address)) &&
              headers.Add("Accept: text/html, */*") &&
              headers.Add("User-Agent: Mozilla/3.0 (compatible; Indy Library)") &&
              (cookie.empty() || headers.Add("Cookie: " + cookie));
    // "GET <target> HTTP/1.1", the header lines and the empty line: checked here, because
    // libcurl's own refusal of a large request reads like a failure of the answer.
    const std::size_t requestBytes = 4 + target.size() + 11 + headers.bytes + 2;
    if (ok && requestBytes > HttpExchange::kMaxRequestBytes) {
        return {AttemptEnd::Refused, "the request is larger than 512 KiB"};
    }

    // libcurl would escape and normalise a path in the URL; the target goes out as written.
    const std::string url = std::string(SchemeOf(address)) + "://" + address.host + ":" +
                            std::to_string(address.port) + "/";
    const auto remaining = std::max<long long>(
        1, std::chrono::duration_cast<milliseconds>(deadline - Clock::now()).count());
    const long long connectLimit = std::min<long long>(remaining, limits.connectTimeout.count());
    HttpExchange exchange(limits.stallTimeout);
    exchange.sockets = &sockets;
    exchange.maxBodyBytes = limits.maxBodyBytes;
    ok = ok && curl_easy_setopt(curl, CURLOPT_URL, url.c_str()) == CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_PROXY, proxyUrl.c_str()) == CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_REQUEST_TARGET, target.c_str()) == CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list) == CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(remaining)) == CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectLimit)) ==
             CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_HEADERDATA, &exchange) == CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_WRITEDATA, &exchange) == CURLE_OK &&
         curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &exchange) == CURLE_OK;
    if (!ok) {
        return {AttemptEnd::Failed, "the request could not be prepared"};
    }
    const std::optional<CURLcode> performed = Perform(exchange, carryOn);
    // The list and the exchange die with this call; the handle must not point at them.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    if (!performed) {
        CloseConnection();  // a transfer cut off midway leaves the connection unusable
        return {AttemptEnd::Cancelled, "cancelled"};
    }
    const CURLcode code = *performed;

    for (const HttpExchange::SetCookie& set : exchange.cookies) {
        cookies.Store(set.value, set.version2, address.host, path, std::time(nullptr));
    }
    if (exchange.Answered() && !exchange.Succeeded()) {
        // Through an HTTP proxy a 407 is the proxy's own answer, not the site's.
        if (exchange.code == 407 && !absoluteTarget.empty()) {
            return {AttemptEnd::Failed, "the proxy " + route.proxy->Shown() +
                                            " asks for a user name and password (407)"};
        }
        return {AttemptEnd::Failed, exchange.FailureReason()};
    }
    if (exchange.bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        return {AttemptEnd::Failed, "the page is larger than " + SizeText(limits.maxBodyBytes)};
    }
    // A body cut short by the server's close is a body; what arrived of a body before any
    // other failure is still the page.
    if (code == CURLE_OK || code == CURLE_PARTIAL_FILE || !exchange.body.empty()) {
        if (!exchange.Answered()) {
            return {AttemptEnd::Failed, "the answer could not be read"};
        }
        page = std::move(exchange.body);
        lastContentEncoding = exchange.contentEncoding;
        lastBodySha256 = exchange.bodyHash.Finish();
        // libcurl itself honours "Connection: close", but not "Proxy-Connection: close"
        // from a server that is no proxy.
        if (exchange.closeAsked || (code != CURLE_OK && code != CURLE_PARTIAL_FILE)) {
            CloseConnection();
        }
        return {page.empty() ? AttemptEnd::Empty : AttemptEnd::Page, "the page is empty"};
    }
    return {AttemptEnd::Failed, CurlFailureReason(code, exchange, address, route, deadline)};
}

std::string HttpClient::Impl::CurlFailureReason(CURLcode code, const HttpExchange& exchange,
                                                const HttpAddress& address, const ProxyRoute& route,
                                                Clock::time_point deadline) const {
    if (exchange.stalled) {
        return (exchange.anyHeader ? "the server stopped sending for " : "no answer within ") +
               Duration(limits.stallTimeout);
    }
    if (exchange.headerTooLarge) {
        return "the header of the answer is larger than " +
               std::to_string(HttpExchange::kMaxHeaderBytes >> 10) + " KiB";
    }
    long osError = 0;
    curl_easy_getinfo(curl, CURLINFO_OS_ERRNO, &osError);
    if (route.proxy) {
        const std::string proxy = "the proxy " + route.proxy->Shown();
        long connectCode = 0;
        curl_easy_getinfo(curl, CURLINFO_HTTP_CONNECTCODE, &connectCode);
        if (connectCode != 0 && (connectCode < 200 || connectCode > 299)) {
            return proxy + " refused to connect to " + HostHeaderValue(address) + " (" +
                   std::to_string(connectCode) + ")";
        }
        switch (code) {
            case CURLE_COULDNT_RESOLVE_PROXY:
                return proxy + " could not be found (its host name could not be resolved)";
            case CURLE_COULDNT_CONNECT:
                return proxy + (osError == ECONNREFUSED ? " refused the connection"
                                                        : " could not be reached");
            case CURLE_PROXY:
                return proxy + " failed to make the connection";
            default:
                break;
        }
    }
    switch (code) {
        case CURLE_PEER_FAILED_VERIFICATION: {
            long verifyResult = 0;
            curl_easy_getinfo(curl, CURLINFO_SSL_VERIFYRESULT, &verifyResult);
            return CertificateReason(verifyResult, address.host);
        }
        case CURLE_SSL_CACERT_BADFILE:
            return "the certificate authority file \"" + access.caFile + "\" could not be read";
        case CURLE_SSL_CONNECT_ERROR:
            return "the secure connection (TLS) could not be made";
        case CURLE_COULDNT_RESOLVE_HOST:
            return "the host name could not be resolved";
        case CURLE_COULDNT_CONNECT:
            return osError == ECONNREFUSED ? "connection refused" : "could not connect";
        case CURLE_OPERATION_TIMEDOUT: {
            curl_off_t connected = 0;
            curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connected);
            if (Clock::now() + kLeastAttemptTime >= deadline) {
                return "the time limit of " + Duration(limits.totalBudget) + " ran out";
            }
            if (connected == 0) {
                return "no connection within " + Duration(limits.connectTimeout);
            }
            return "no answer in time";
        }
        case CURLE_GOT_NOTHING:
            return "the server closed the connection without answering";
        case CURLE_RECV_ERROR:
            // Without an error of the system it is libcurl refusing what it read.
            if (osError == ECONNRESET) {
                return "the connection was reset";
            }
            if (osError != 0) {
                return "the connection broke while receiving";
            }
            return exchange.Answered() ? "the body of the answer is malformed"
                                       : "the header of the answer is malformed or too large";
        case CURLE_OUT_OF_MEMORY: {
            // Also libcurl's word for a header line over its limit, once the request is out.
            long sent = 0;
            curl_easy_getinfo(curl, CURLINFO_REQUEST_SIZE, &sent);
            return exchange.Answered() || sent == 0
                       ? "out of memory"
                       : "a header line of the answer is 100 KiB or longer";
        }
        case CURLE_SEND_ERROR:
            return osError == ECONNRESET ? "the connection was reset"
                                         : "the request could not be sent";
        case CURLE_WEIRD_SERVER_REPLY:
            return "the answer is not valid HTTP";
        case CURLE_UNSUPPORTED_PROTOCOL:  // what libcurl says to an HTTP/0.9 answer
            return "the answer is not HTTP";
        default: {
            std::string text = curl_easy_strerror(code);
            if (!text.empty() && text.front() >= 'A' && text.front() <= 'Z') {
                text.front() = static_cast<char>(text.front() - 'A' + 'a');
            }
            return text;
        }
    }
}

HttpClient::HttpClient(HttpLimits limits, SiteAccess access)
    : impl_(std::make_unique<Impl>(limits, std::move(access))) {}

void HttpClient::SetAccess(SiteAccess access) {
    impl_->CloseConnection();
    impl_->access = std::move(access);
}

const std::string& HttpClient::LastContentEncoding() const {
    return impl_->lastContentEncoding;
}

const std::optional<Sha256Digest>& HttpClient::LastBodySha256() const {
    return impl_->lastBodySha256;
}

const SiteAccess& HttpClient::Access() const {
    return impl_->access;
}

HttpClient::~HttpClient() = default;

std::string HttpClient::FetchPage(const std::string& address, const FetchObserver& observer) {
    const Clock::time_point deadline = Clock::now() + impl_->limits.totalBudget;
    // A NUL would cut the message short wherever it is shown.
    std::string shown = Cp1251ToUtf8(address);
    std::replace(shown.begin(), shown.end(), '\0', '?');
    auto fail = [&shown](const std::string& reason) {
        return std::runtime_error("Cannot load page \"" + shown + "\": " + reason);
    };
    const int attempts = std::max(1, impl_->limits.maxAttempts);
    FetchProgress progress{.attempt = 1, .maxAttempts = attempts, .bytes = 0};
    const CarryOn carryOn = [&](std::size_t bytes) {
        progress.bytes = bytes;
        return !observer || observer(progress);
    };

    // Resolved once, so that a relative address means the same page on every attempt.
    ResolvedAddress resolved =
        ResolveHttpAddress(address, impl_->previous ? &*impl_->previous : nullptr);
    if (!resolved.ok) {
        // No attempt could ever succeed: the address itself is at fault.
        throw fail(resolved.error);
    }
    impl_->previous = resolved.address;
    impl_->lastContentEncoding.clear();
    impl_->lastBodySha256.reset();

    std::string reason = "the time limit of " + Duration(impl_->limits.totalBudget) + " ran out";
    milliseconds pause = impl_->limits.firstPause;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        progress.attempt = attempt;
        if (!carryOn(0)) {
            throw FetchCancelled(shown);
        }
        if (Clock::now() + kLeastAttemptTime >= deadline) {
            break;
        }
        std::string page;
        const AttemptResult result = impl_->Attempt(resolved.address, deadline, carryOn, page);
        if (!page.empty()) {
            return page;
        }
        if (result.end == AttemptEnd::Cancelled) {
            throw FetchCancelled(shown);
        }
        reason = result.reason;
        if (result.end == AttemptEnd::Refused) {
            break;
        }
        if (result.end == AttemptEnd::Failed) {
            impl_->CloseConnection();
        }
        if (attempt < attempts) {
            const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
            const Clock::time_point resume =
                Clock::now() + std::min(pause, std::max(left, milliseconds(0)));
            // The pause in short slices: a cancel need not wait for it.
            for (Clock::time_point now = Clock::now(); now < resume; now = Clock::now()) {
                if (!carryOn(progress.bytes)) {
                    throw FetchCancelled(shown);
                }
                std::this_thread::sleep_for(
                    std::min<Clock::duration>(resume - now, kObserverPeriod));
            }
            pause = std::min(pause * 2, impl_->limits.maxPause);
        }
    }
    throw fail(reason);
}

}  // namespace vr
