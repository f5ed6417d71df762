#pragma once
// TLS and proxies for wire tests, all on 127.0.0.1: a certificate authority and server
// certificates made afresh by the test (valid, expired, for another name), a TLS front that
// decrypts and passes each connection on to a ScriptedServer (which records the exact
// request), and a proxy that answers CONNECT by relaying to a port of this machine, records
// each request head it receives, and can refuse.

#include <openssl/ssl.h>

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vr::test {

// PEM files in one folder. Every server certificate names 127.0.0.1 and "localhost", except
// the wrong-name one, which names "other.example" only.
struct TestCertificates {
    std::filesystem::path authority;          // the test's own certificate authority
    std::filesystem::path strangerAuthority;  // another authority, trusted by nobody
    std::filesystem::path key;                // the one key of every server certificate
    std::filesystem::path valid;
    std::filesystem::path expired;
    std::filesystem::path wrongName;
    std::filesystem::path unknownIssuer;  // valid, but signed by the stranger
};

// Makes the files in `folder` (P-256 keys; a few milliseconds).
TestCertificates MakeTestCertificates(const std::filesystem::path& folder);

// Accepts connections, does the TLS handshake with `certificate` and `key`, and relays the
// plain bytes to and from 127.0.0.1:<backendPort>, one backend connection per client one.
class TlsFront {
  public:
    TlsFront(std::uint16_t backendPort, const std::filesystem::path& certificate,
             const std::filesystem::path& key);
    ~TlsFront();
    TlsFront(const TlsFront&) = delete;
    TlsFront& operator=(const TlsFront&) = delete;

    std::uint16_t Port() const { return port_; }
    std::string Root() const;                       // "https://127.0.0.1:<port>"
    int Handshakes() const { return handshakes_; }  // completed ones

  private:
    void AcceptLoop();
    void Serve(int fd);

    SSL_CTX* context_ = nullptr;
    std::uint16_t backendPort_;
    int listenFd_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> handshakes_{0};
    std::mutex mutex_;
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};

// A proxy for https through CONNECT. "CONNECT 127.0.0.1:<port> HTTP/1.1" is answered with
// 200 and relayed to that port of this machine; any other request head, and every one when
// `refuse` is set, is answered "403 Forbidden" and the connection closed.
class ConnectProxy {
  public:
    explicit ConnectProxy(bool refuse = false);
    ~ConnectProxy();
    ConnectProxy(const ConnectProxy&) = delete;
    ConnectProxy& operator=(const ConnectProxy&) = delete;

    std::uint16_t Port() const { return port_; }
    std::string Url() const;                 // "http://127.0.0.1:<port>"
    std::vector<std::string> Heads() const;  // request heads received, each to its empty line

  private:
    void AcceptLoop();
    void Serve(int fd);

    bool refuse_;
    int listenFd_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> heads_;
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};

// A port of 127.0.0.1 on which nothing listens (it was free a moment ago).
std::uint16_t ClosedPort();

// Clears the proxy variables of the environment for its lifetime and puts them back after:
// a test that checks exact request bytes must not depend on the machine's proxy settings.
class NoProxyEnvironment {
  public:
    NoProxyEnvironment();
    ~NoProxyEnvironment();
    NoProxyEnvironment(const NoProxyEnvironment&) = delete;
    NoProxyEnvironment& operator=(const NoProxyEnvironment&) = delete;

    static const std::vector<std::string>& Names();

  private:
    std::vector<std::pair<std::string, std::string>> saved_;
};

}  // namespace vr::test
