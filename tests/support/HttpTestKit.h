#pragma once
// What the HTTP client tests share: limits short enough for a server on this machine, the
// exact request the client sends, and the reason part of a fetch's failure message.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>

#include "site/HttpClient.h"

namespace vr::test {

// Three attempts with short pauses; the timeouts are hang guards, not performance targets.
inline HttpLimits TestLimits() {
    using namespace std::chrono_literals;
    return {.connectTimeout = 2s,
            .stallTimeout = 1s,
            .maxAttempts = 3,
            .firstPause = 5ms,
            .maxPause = 20ms,
            .totalBudget = 8s};
}

// The bytes of a GET of `target` from 127.0.0.1:<port>, with a Cookie line when `cookie`
// is not empty.
inline std::string ExpectedRequest(const std::string& target, std::uint16_t port,
                                   const std::string& cookie = "") {
    std::string request = "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                          "\r\nAccept: text/html, */*\r\n"
                          "User-Agent: Mozilla/3.0 (compatible; Indy Library)\r\n";
    if (!cookie.empty()) {
        request += "Cookie: " + cookie + "\r\n";
    }
    return request + "\r\n";
}

// What follows "Cannot load page "<address>": " in a failure's message; a message without
// that start fails the test.
inline std::string FailureReason(const std::string& message, const std::string& address) {
    const std::string prefix = "Cannot load page \"" + address + "\": ";
    EXPECT_TRUE(message.starts_with(prefix)) << message;
    return message.substr(std::min(prefix.size(), message.size()));
}

}  // namespace vr::test
