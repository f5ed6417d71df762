/*
 * Provides the pieces for testing HTTPS on the loopback address: certificates written as PEM
 * files, a front that ends TLS and passes plain bytes to a backend port, a CONNECT proxy that
 * opens tunnels, and a guard that clears the proxy variables. The front and the proxy share one
 * design: a thread accepts connections and starts a worker for each, and the destructor sets
 * stop_, joins the acceptor, then the workers. Their waits are ticks or calls with a timeout, so
 * that these joins end. Certificates must be made before a front that uses them, which loads the
 * files in its constructor.
 */
#include "support/TlsTestKit.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace vr::test {

namespace {

constexpr int kTickMs = 20;  // how often a blocked thread looks at stop
// Checked before each read, so a head can pass it by a little: 65535 bytes plus one 4096-byte read
// make 69631 at most.
constexpr std::size_t kMaxHeadBytes = 64 * 1024;

// The free function is a template argument, so the deleter holds no state and the pointers need no
// deleter passed to them.
template <typename T, void (*Free)(T*)>
struct Freer {
    void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Freer<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Freer<X509, X509_free>>;

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error("TLS test kit: " + what);
}

// The context names both certificates because some values are computed from them: "hash" from the
// subject's public key, "keyid:always" from the issuer's key identifier. The subject's key must
// therefore be set, and the issuer finished, before this is called.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (extension == nullptr || X509_add_ext(cert, extension, -1) != 1) {
        Fail("extension");
    }
    // X509_add_ext stored a copy, so this one is still ours to free.
    X509_EXTENSION_free(extension);
}

// Negative values lie in the past: from -86400 to 2592000 means valid since yesterday and for 30
// more days.
struct Validity {
    long fromSeconds;  // relative to now
    long toSeconds;
};

// A certificate for `subjectKey`, signed by `issuerKey` (self-signed without `issuer`).
CertPtr MakeCertificate(const char* commonName, EVP_PKEY* subjectKey, X509* issuer,
                        EVP_PKEY* issuerKey, bool authority, const char* altNames,
                        Validity validity, long serial) {
    CertPtr cert(X509_new());
    // The field counts from zero, so 2 means X.509 version 3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), validity.fromSeconds);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), validity.toSeconds);
    X509_set_pubkey(cert.get(), subjectKey);
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // A self-signed certificate is its own signer, and its subject is copied as the issuer name
    // below; the subject must be filled in before that.
    X509* signer = issuer != nullptr ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));
    AddExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    // `altNames` is read in the other branch alone, so authorities may pass null.
    if (authority) {
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
        AddExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth");
        AddExtension(cert.get(), signer, NID_subject_alt_name, altNames);
    }
    // Signing comes last because the signature covers all fields and extensions; a later change
    // would break it. X509_sign returns the signature's size, and 0 on failure.
    if (X509_sign(cert.get(), issuerKey, EVP_sha256()) == 0) {
        Fail("signing");
    }
    return cert;
}

KeyPtr MakeKey() {
    KeyPtr key(EVP_EC_gen("P-256"));
    if (!key) {
        Fail("key");
    }
    return key;
}

// Writes the certificate if there is one, otherwise the key, which goes out unencrypted so that
// loading it needs no passphrase. The folder must exist, as fopen does not create it.
void WritePem(const std::filesystem::path& path, X509* cert, EVP_PKEY* key) {
    FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) {
        Fail("cannot write " + path.string());
    }
    const bool ok = cert != nullptr ? PEM_write_X509(file, cert) == 1
                                    : PEM_write_PrivateKey(file, key, nullptr, nullptr, 0, nullptr,
                                                           nullptr) == 1;
    // Closed before the check, because Fail throws.
    std::fclose(file);
    if (!ok) {
        Fail("PEM");
    }
}

// The address is zeroed, so the port asked for is 0 and the kernel picks a free one, stored in
// `port` on success. The caller owns the returned descriptor; a failure throws.
int ListenOnLoopback(std::uint16_t& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 16) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (fd >= 0) {
            ::close(fd);
        }
        Fail("cannot listen on 127.0.0.1");
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Returns -1 instead of throwing, as it is called on worker threads, where an uncaught exception
// would end the whole program. The caller closes the descriptor.
int ConnectToLoopback(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    if (fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        return fd;
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return -1;
}

// 1 when `fd` is readable within a tick, 0 when not yet, -1 on error or hang-up alone.
int Readable(int fd) {
    // poll also returns 1 for a hang-up or an error, so callers learn of those from the recv that
    // follows.
    pollfd entry{fd, POLLIN, 0};
    const int ready = ::poll(&entry, 1, kTickMs);
    if (ready < 0) {
        return errno == EINTR ? 0 : -1;
    }
    return ready;
}

bool SendAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t put = ::send(fd, data, size, MSG_NOSIGNAL);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        // Running into the send timeout lands here too: a peer that stops reading makes the send
        // fail, and the caller gives the connection up.
        if (put <= 0) {
            return false;
        }
        data += put;
        size -= static_cast<std::size_t>(put);
    }
    return true;
}

// Bounded blocking reads and writes for the handshake and the relay; every piece relayed goes
// out at once (Nagle's wait for an acknowledgement the peer delays would add 40 ms a page).
void SetTimeouts(int fd) {
    // Five seconds for each call. Calls such as SSL_accept do not look at stop_, so without this
    // limit a silent client could hold up a destructor's join for good.
    const timeval limit{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    const int yes = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
}

// Relays between two plain sockets until either side closes or `stop` is set.
void RelayPlain(int a, int b, const std::atomic<bool>& stop) {
    char buffer[16 * 1024];
    while (!stop) {
        pollfd entries[2] = {{a, POLLIN, 0}, {b, POLLIN, 0}};
        const int ready = ::poll(entries, 2, kTickMs);
        if (ready < 0 && errno != EINTR) {
            return;
        }
        // After a tick without events, or a poll cut short by a signal, `ready` is not positive
        // and the sockets are left alone.
        for (int i = 0; i < 2 && ready > 0; ++i) {
            if ((entries[i].revents & (POLLIN | POLLHUP | POLLERR)) == 0) {
                continue;
            }
            const int from = i == 0 ? a : b;
            const int to = i == 0 ? b : a;
            const ssize_t got = ::recv(from, buffer, sizeof buffer, 0);
            // The end of either direction ends the whole relay; a side that has closed its sending
            // half gets no further data.
            if (got <= 0 || !SendAll(to, buffer, static_cast<std::size_t>(got))) {
                return;
            }
        }
    }
}

}  // namespace

TestCertificates MakeTestCertificates(const std::filesystem::path& folder) {
    constexpr long kDay = 24 * 3600;
    const KeyPtr authorityKey = MakeKey();
    const KeyPtr strangerKey = MakeKey();
    // All four server certificates share this key, so one key file goes with whichever of them a
    // test picks.
    const KeyPtr serverKey = MakeKey();
    const CertPtr authority =
        MakeCertificate("Test authority", authorityKey.get(), nullptr, authorityKey.get(), true,
                        nullptr, {-kDay, 30 * kDay}, 1);
    const CertPtr stranger =
        MakeCertificate("Stranger authority", strangerKey.get(), nullptr, strangerKey.get(), true,
                        nullptr, {-kDay, 30 * kDay}, 2);
    // Covers clients that connect by address and by name; an address is matched against the IP
    // entry, not the DNS one.
    const char* here = "IP:127.0.0.1,DNS:localhost";
    const CertPtr valid = MakeCertificate("127.0.0.1", serverKey.get(), authority.get(),
                                          authorityKey.get(), false, here, {-kDay, 30 * kDay}, 3);
    // Differs from `valid` in its dates, which ended yesterday, while name and issuer hold. The
    // next two likewise change just the name or just the issuer, so each has a single reason to be
    // rejected.
    const CertPtr expired =
        MakeCertificate("127.0.0.1", serverKey.get(), authority.get(), authorityKey.get(), false,
                        here, {-30 * kDay, -kDay}, 4);
    const CertPtr wrongName =
        MakeCertificate("other.example", serverKey.get(), authority.get(), authorityKey.get(),
                        false, "DNS:other.example", {-kDay, 30 * kDay}, 5);
    const CertPtr unknownIssuer =
        MakeCertificate("127.0.0.1", serverKey.get(), stranger.get(), strangerKey.get(), false,
                        here, {-kDay, 30 * kDay}, 6);

    TestCertificates files{.authority = folder / "authority.pem",
                           .strangerAuthority = folder / "stranger.pem",
                           .key = folder / "server-key.pem",
                           .valid = folder / "valid.pem",
                           .expired = folder / "expired.pem",
                           .wrongName = folder / "wrong-name.pem",
                           .unknownIssuer = folder / "unknown-issuer.pem"};
    WritePem(files.authority, authority.get(), nullptr);
    WritePem(files.strangerAuthority, stranger.get(), nullptr);
    WritePem(files.key, nullptr, serverKey.get());
    WritePem(files.valid, valid.get(), nullptr);
    WritePem(files.expired, expired.get(), nullptr);
    WritePem(files.wrongName, wrongName.get(), nullptr);
    WritePem(files.unknownIssuer, unknownIssuer.get(), nullptr);
    return files;
}

// --- TlsFront ---

TlsFront::TlsFront(std::uint16_t backendPort, const std::filesystem::path& certificate,
                   const std::filesystem::path& key)
    : backendPort_(backendPort) {
    // OpenSSL writes with write(), not send(MSG_NOSIGNAL): a client that hangs up during the
    // handshake must not end the test program.
    ::signal(SIGPIPE, SIG_IGN);
    context_ = SSL_CTX_new(TLS_server_method());
    if (context_ == nullptr ||
        SSL_CTX_use_certificate_file(context_, certificate.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_use_PrivateKey_file(context_, key.c_str(), SSL_FILETYPE_PEM) != 1) {
        // SSL_CTX_free accepts null, so this branch also serves a context that was never made.
        SSL_CTX_free(context_);
        Fail("server context");
    }
    listenFd_ = ListenOnLoopback(port_);
    acceptor_ = std::thread(&TlsFront::AcceptLoop, this);
}

TlsFront::~TlsFront() {
    stop_ = true;
    acceptor_.join();
    // With the acceptor gone, no worker can be added during this walk. The context is freed after
    // the joins because a worker calls SSL_new on it.
    for (std::thread& worker : workers_) {
        worker.join();
    }
    ::close(listenFd_);
    SSL_CTX_free(context_);
}

std::string TlsFront::Root() const {
    return "https://127.0.0.1:" + std::to_string(port_);
}

void TlsFront::AcceptLoop() {
    while (!stop_) {
        // Waits one tick at most, so a stop is noticed without a connection having to arrive.
        if (Readable(listenFd_) <= 0) {
            continue;
        }
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            std::lock_guard lock(mutex_);
            workers_.emplace_back(&TlsFront::Serve, this, fd);
        }
    }
}

void TlsFront::Serve(int fd) {
    SetTimeouts(fd);
    SSL* ssl = SSL_new(context_);
    SSL_set_fd(ssl, fd);
    // The backend is contacted after a completed handshake, so a client that refuses the
    // certificate never reaches it.
    const int backend = SSL_accept(ssl) == 1 ? ConnectToLoopback(backendPort_) : -1;
    if (backend >= 0) {
        SetTimeouts(backend);
        // Counts connections whose handshake succeeded and whose backend could be reached.
        ++handshakes_;
        char buffer[16 * 1024];
        bool open = true;
        while (open && !stop_) {
            // Bytes OpenSSL has already decrypted wait in its buffer, not in the socket.
            const bool pending = SSL_pending(ssl) > 0;
            pollfd entries[2] = {{fd, POLLIN, 0}, {backend, POLLIN, 0}};
            // With decrypted bytes waiting, poll is skipped, since it could sit out its tick on a
            // quiet socket. The entries then keep revents 0, and the backend gets its turn in a
            // later round.
            const int ready = pending ? 1 : ::poll(entries, 2, kTickMs);
            if (ready < 0 && errno != EINTR) {
                break;
            }
            if (pending || (entries[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                const int got = SSL_read(ssl, buffer, sizeof buffer);
                if (got > 0) {
                    open = SendAll(backend, buffer, static_cast<std::size_t>(got));
                } else {
                    // WANT_READ means that no application data is complete yet, for instance after
                    // part of a record, so the relay goes on. Any other result, such as the
                    // client's closing, ends it.
                    open = SSL_get_error(ssl, got) == SSL_ERROR_WANT_READ;
                }
            }
            if (open && (entries[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
                const ssize_t got = ::recv(backend, buffer, sizeof buffer, 0);
                // The backend's close gives 0 and ends the loop, which passes the end of an answer
                // without a length on to the client.
                open = got > 0 && SSL_write(ssl, buffer, static_cast<int>(got)) == got;
            }
        }
        ::close(backend);
        // Sends the close notice by which a client tells a proper end from a connection that was
        // cut.
        SSL_shutdown(ssl);
    }
    ERR_clear_error();
    // SSL_set_fd leaves the descriptor with the caller, so SSL_free does not close it and the next
    // line must.
    SSL_free(ssl);
    ::close(fd);
}

// --- ConnectProxy ---

ConnectProxy::ConnectProxy(bool refuse) : refuse_(refuse) {
    listenFd_ = ListenOnLoopback(port_);
    acceptor_ = std::thread(&ConnectProxy::AcceptLoop, this);
}

ConnectProxy::~ConnectProxy() {
    stop_ = true;
    acceptor_.join();
    for (std::thread& worker : workers_) {
        worker.join();
    }
    ::close(listenFd_);
}

std::string ConnectProxy::Url() const {
    // The scheme is http because the client speaks plainly to the proxy, even when the tunnel then
    // carries TLS.
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::vector<std::string> ConnectProxy::Heads() const {
    std::lock_guard lock(mutex_);
    return heads_;
}

void ConnectProxy::AcceptLoop() {
    while (!stop_) {
        if (Readable(listenFd_) <= 0) {
            continue;
        }
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0) {
            std::lock_guard lock(mutex_);
            workers_.emplace_back(&ConnectProxy::Serve, this, fd);
        }
    }
}

void ConnectProxy::Serve(int fd) {
    SetTimeouts(fd);
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < kMaxHeadBytes && !stop_) {
        const int ready = Readable(fd);
        if (ready < 0) {
            break;
        }
        if (ready == 0) {
            continue;
        }
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got <= 0) {
            break;
        }
        head.append(buffer, static_cast<std::size_t>(got));
    }
    const std::size_t end = head.find("\r\n\r\n");
    // A client that left early, a stop or an endless head ends here without an answer and without
    // an entry in heads_.
    if (end == std::string::npos) {
        ::close(fd);
        return;
    }
    {
        // Recorded before the decision, so refused requests show up in Heads as well.
        std::lock_guard lock(mutex_);
        heads_.push_back(head.substr(0, end + 4));
    }
    // Tunnels lead to the loopback address alone; a head naming another host gets the 403.
    const std::string prefix = "CONNECT 127.0.0.1:";
    int backend = -1;
    if (!refuse_ && head.starts_with(prefix)) {
        const long port = std::strtol(head.c_str() + prefix.size(), nullptr, 10);
        if (port > 0 && port < 65536) {
            backend = ConnectToLoopback(static_cast<std::uint16_t>(port));
        }
        if (backend >= 0) {
            SetTimeouts(backend);
        }
    }
    // Refusal by setting, a foreign target, a bad port and a backend that does not answer all end
    // in the same reply.
    if (backend < 0) {
        const std::string answer =
            "HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
        SendAll(fd, answer.data(), answer.size());
        ::close(fd);
        return;
    }
    // Must go out before any relayed byte, since the client waits for this answer before it uses
    // the tunnel.
    const std::string established = "HTTP/1.1 200 Connection established\r\n\r\n";
    if (SendAll(fd, established.data(), established.size())) {
        // Whatever the client sent after its head already belongs to the tunnel.
        const std::string early = head.substr(end + 4);
        if (early.empty() || SendAll(backend, early.data(), early.size())) {
            RelayPlain(fd, backend, stop_);
        }
    }
    ::close(backend);
    ::close(fd);
}

// Takes a free port and gives it up again, so connecting to it is normally refused. Nothing
// reserves it afterwards: use it soon, before another listener is given the same number.
std::uint16_t ClosedPort() {
    std::uint16_t port = 0;
    ::close(ListenOnLoopback(port));
    return port;
}

// --- NoProxyEnvironment ---

const std::vector<std::string>& NoProxyEnvironment::Names() {
    static const std::vector<std::string> names = {"http_proxy",  "HTTP_PROXY", "https_proxy",
                                                   "HTTPS_PROXY", "all_proxy",  "ALL_PROXY",
                                                   "no_proxy",    "NO_PROXY"};
    return names;
}

// The environment belongs to the whole process, so create and destroy this object while no other
// thread reads it. Variables that were not set are not saved.
NoProxyEnvironment::NoProxyEnvironment() {
    for (const std::string& name : Names()) {
        if (const char* value = std::getenv(name.c_str())) {
            // The value is copied before unsetenv, after which the pointer from getenv may no
            // longer be used.
            saved_.emplace_back(name, value);
            ::unsetenv(name.c_str());
        }
    }
}

NoProxyEnvironment::~NoProxyEnvironment() {
    // Clears every name first, so that a variable a test set in the meantime does not outlive the
    // object if it was unset before; then the saved ones come back.
    for (const std::string& name : Names()) {
        ::unsetenv(name.c_str());
    }
    for (const auto& [name, value] : saved_) {
        ::setenv(name.c_str(), value.c_str(), 1);
    }
}

}  // namespace vr::test
