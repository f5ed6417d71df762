/*
 * Collects one answer while libcurl runs the transfer. OnHeader counts the bytes and hands each
 * line to TakeHeaderLine, which fills the status fields until the empty line of a final block sets
 * `complete`. OnBody depends on that state, since it keeps bytes only once Succeeded() holds.
 * OnProgress runs beside both and compares the time of the last arrival with the stall limit. A
 * callback that stops the transfer on a limit first sets a flag, so the cause can be told
 * afterwards.
 */
#include "site/HttpExchange.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <algorithm>
#include <optional>

#include "site/HttpText.h"
#include "text/Cp1251.h"

namespace vr {

namespace {

constexpr std::string_view kBlanks = " \t\r\n";

// Walks a comma-separated value token by token: "keep-alive, Close" gives "keep-alive", then
// "Close", which matches without case. A longer word such as "closed" does not match, because
// whole tokens are compared.
bool HasCloseToken(std::string_view value) {
    while (!value.empty()) {
        const size_t comma = value.find(',');
        if (EqualsNoCase(Trim(value.substr(0, comma), kBlanks), "close")) {
            return true;
        }
        value = comma == std::string_view::npos ? std::string_view{} : value.substr(comma + 1);
    }
    return false;
}

// Server texts quoted in a message: bounded, and Windows-1251 like everything the site sends.
std::string Quote(std::string_view text) {
    // Counted in bytes before the conversion. Windows-1251 has one byte per character, so the cut
    // cannot split a character, though the UTF-8 result may be longer than 200 bytes.
    constexpr size_t kMaxQuoted = 200;
    std::string quoted = Cp1251ToUtf8(text.substr(0, kMaxQuoted));
    if (text.size() > kMaxQuoted) {
        quoted += "...";
    }
    return quoted;
}

// When the last byte arrived on any of the sockets, as the kernel saw it.
std::optional<HttpExchange::Clock::time_point> LastByteReceived(
    const std::vector<curl_socket_t>& sockets, HttpExchange::Clock::time_point now) {
    // Stays empty when no socket could be asked, and the caller then keeps the time it already
    // has.
    std::optional<HttpExchange::Clock::time_point> last;
    for (const curl_socket_t fd : sockets) {
        tcp_info info{};
        socklen_t length = sizeof info;
        if (::getsockopt(fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) {
            continue;
        }
        // The kernel reports an age in milliseconds, not a moment: an age of 1500 means the data
        // came 1.5 s before `now`. With several sockets the latest arrival counts.
        const auto at = now - std::chrono::milliseconds(info.tcpi_last_data_recv);
        last = last ? std::max(*last, at) : at;
    }
    return last;
}

}  // namespace

// The stall clock starts at construction, so waiting for the first byte counts towards the limit
// as well.
HttpExchange::HttpExchange(std::chrono::milliseconds stallLimit)
    : stallLimit(stallLimit), lastActivity(Clock::now()) {}

bool HttpExchange::Succeeded() const {
    return complete && code >= 200 && code <= 299 && location.empty();
}

std::string HttpExchange::FailureReason() const {
    // Appended, not "literal" + string: GCC 12 at -O3 misreports that as an overlap.
    std::string reason;
    // Tested before the code, so a 302 with a target is reported by its target. A 302 without
    // "Location" falls through to the code and its phrase.
    if (!location.empty()) {
        reason = "redirect to ";
        reason += Quote(location);
        reason += " not followed";
        return reason;
    }
    reason = "the server answered ";
    reason += std::to_string(code);
    if (!reasonPhrase.empty()) {
        reason += ' ';
        reason += Quote(reasonPhrase);
    }
    return reason;
}

std::size_t HttpExchange::OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& exchange = *static_cast<HttpExchange*>(user);
    const std::size_t length = size * count;
    exchange.lastActivity = Clock::now();
    exchange.anyHeader = true;
    exchange.headerBytes += length;
    if (exchange.headerBytes > kMaxHeaderBytes) {
        exchange.headerTooLarge = true;
        // libcurl takes any count other than the one it offered as a failure.
        return 0;  // ends the transfer
    }
    exchange.TakeHeaderLine(std::string_view(data, length));
    return length;
}

void HttpExchange::TakeHeaderLine(std::string_view line) {
    if (complete) {
        return;  // trailers after a chunked body change nothing
    }
    if (line.starts_with("HTTP/")) {
        // A new block: after a 1xx answer the real one follows in its place.
        code = 0;
        // The fields of the earlier block must go, or a "Location" from it would make the final
        // answer fail. Cookies are kept, as they are gathered over every block.
        reasonPhrase.clear();
        location.clear();
        contentEncoding.clear();
        closeAsked = false;
        const size_t space = line.find(' ');
        if (space != std::string_view::npos) {
            std::string_view rest = line.substr(space + 1);
            // Reads at most three digits. "HTTP/1.1 404 Not Found" gives code 404 and the phrase
            // "Not Found"; a status line without digits leaves the code at 0.
            for (size_t i = 0; i < rest.size() && i < 3 && rest[i] >= '0' && rest[i] <= '9'; ++i) {
                code = code * 10 + (rest[i] - '0');
            }
            reasonPhrase =
                std::string(Trim(rest.substr(std::min<size_t>(3, rest.size())), kBlanks));
        }
        return;
    }
    const std::string_view trimmed = Trim(line, kBlanks);
    if (trimmed.empty()) {
        // The empty line after a 1xx block does not complete the answer. A code below 100 does,
        // and Succeeded() then refuses it.
        if (code >= 200 || code < 100) {
            complete = true;
        }
        return;
    }
    const size_t colon = trimmed.find(':');
    if (colon == std::string_view::npos) {
        return;
    }
    const std::string_view name = Trim(trimmed.substr(0, colon), kBlanks);
    const std::string_view value = Trim(trimmed.substr(colon + 1), kBlanks);
    if (EqualsNoCase(name, "Set-Cookie")) {
        cookies.push_back({std::string(value), false});
    } else if (EqualsNoCase(name, "Set-Cookie2")) {
        cookies.push_back({std::string(value), true});
    } else if (EqualsNoCase(name, "Location")) {
        // A repeated line overwrites the earlier one, and an empty value counts as no redirect.
        location = std::string(value);
    } else if (EqualsNoCase(name, "Content-Encoding")) {
        contentEncoding = std::string(value);
    } else if (EqualsNoCase(name, "Connection") || EqualsNoCase(name, "Proxy-Connection")) {
        closeAsked = closeAsked || HasCloseToken(value);
    }
}

std::size_t HttpExchange::OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& exchange = *static_cast<HttpExchange*>(user);
    const std::size_t length = size * count;
    exchange.lastActivity = Clock::now();
    if (!exchange.Succeeded()) {
        // A failing answer's body is never part of a page, and the connection is closed
        // after a failed attempt anyway: stop reading it at once.
        return 0;
    }
    // Checked before appending, so `body` never grows past the limit; a body of exactly the limit
    // is still accepted.
    if (exchange.body.size() + length > exchange.maxBodyBytes) {
        exchange.bodyTooLarge = true;
        return 0;
    }
    exchange.body.append(data, length);
    // Fed the same bytes in the same order as `body`, so the two stay in step.
    exchange.bodyHash.Add(std::string_view(data, length));
    return length;
}

int HttpExchange::OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto& exchange = *static_cast<HttpExchange*>(user);
    const Clock::time_point now = Clock::now();
    // The sockets are asked only once the callbacks alone would report a stall, which spares the
    // system calls on ordinary progress calls.
    if (now - exchange.lastActivity >= exchange.stallLimit && exchange.sockets != nullptr) {
        // A header line trickling in byte by byte is no stall.
        if (const auto last = LastByteReceived(*exchange.sockets, now)) {
            exchange.lastActivity = std::max(exchange.lastActivity, *last);
        }
    }
    // Tested again because the kernel's time may have moved lastActivity forward. With a 20 s
    // limit, a byte that came 3 s ago lets the transfer go on.
    if (now - exchange.lastActivity >= exchange.stallLimit) {
        exchange.stalled = true;
        return 1;  // aborts the transfer
    }
    return 0;
}

}  // namespace vr
