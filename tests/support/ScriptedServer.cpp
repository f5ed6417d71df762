/*
 * Accepts loopback connections and plays prepared replies to them while recording what the clients
 * send. AcceptLoop runs on one thread and starts a Serve thread per connection; Serve plays the
 * connection's greeting, cuts the incoming bytes into requests, picks a reply for each and hands
 * it to Run, which sends, sleeps or closes. The state these threads share with the test sits
 * behind mutex_, and changed_ wakes whoever waits for a change. No thread holds mutex_ while it
 * plays steps, because Stopping and Sleep lock it themselves.
 */
#include "support/ScriptedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace vr::test {

namespace {

constexpr std::chrono::milliseconds kTick{20};  // how often a blocked thread looks at stop
// Limit on the bytes one connection may have waiting, 1048576; Serve drops a client that would
// pass it.
constexpr std::size_t kMaxRequestBytes = std::size_t{1} << 20;
constexpr std::size_t kSendBlock = 64 * 1024;

// Waits up to one tick for `events` on `fd`: 1 ready, 0 not yet, -1 error.
int WaitFor(int fd, short events) {
    // poll reports hang-ups and errors unasked, so a dead connection also counts as ready here,
    // and the recv or send that follows finds out.
    pollfd entry{fd, events, 0};
    const int ready = ::poll(&entry, 1, static_cast<int>(kTick.count()));
    if (ready < 0) {
        // A signal merely cut the wait short, so it counts as a tick without news.
        return errno == EINTR ? 0 : -1;
    }
    return ready;
}

}  // namespace

Step Send(std::string bytes, std::size_t times) {
    Step step;
    step.kind = Step::Kind::Send;
    step.bytes = std::move(bytes);
    step.times = times;
    return step;
}

Step Pause(std::chrono::milliseconds span) {
    Step step;
    step.kind = Step::Kind::Pause;
    step.pause = span;
    return step;
}

Step Close() {
    Step step;
    step.kind = Step::Kind::Close;
    return step;
}

Step Reset() {
    Step step;
    step.kind = Step::Kind::Reset;
    return step;
}

// Five bytes with a piece of 2 give Send 2, Pause, Send 2, Pause, Send 1. `piece` must be at least
// 1, since the loop advances by it. Empty `bytes` give an empty reply, which Serve turns into a
// close.
Reply InPieces(const std::string& bytes, std::size_t piece, std::chrono::milliseconds gap) {
    Reply reply;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        if (at > 0) {
            reply.push_back(Pause(gap));
        }
        reply.push_back(Send(bytes.substr(at, piece)));
    }
    return reply;
}

// Header lines are passed without their line ends, which are added here. Status "200 OK" with body
// "hi" gives "HTTP/1.1 200 OK", "Content-Length: 2", an empty line and "hi".
std::string Answer(const std::string& status, const std::string& body,
                   const std::vector<std::string>& headerLines) {
    std::string answer = "HTTP/1.1 " + status + "\r\n";
    for (const std::string& line : headerLines) {
        answer += line + "\r\n";
    }
    answer += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    return answer + body;
}

ScriptedServer::ScriptedServer(std::vector<Reply> replies, Reply afterwards)
    : replies_(std::move(replies)), afterwards_(std::move(afterwards)) {
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listenFd_ < 0) {
        throw std::runtime_error("scripted server: no socket");
    }
    const int yes = 1;
    ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname below reads back which one it was.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    // The destructor does not run when a constructor throws, so the socket is closed here first.
    if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listenFd_, 16) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(listenFd_);
        throw std::runtime_error("scripted server: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(address.sin_port);
    // Started last, as the thread uses the listening socket at once.
    acceptor_ = std::thread(&ScriptedServer::AcceptLoop, this);
}

ScriptedServer::~ScriptedServer() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    // The acceptor goes first: once it has ended, workers_ can no longer grow and may be walked
    // without the lock.
    acceptor_.join();
    for (std::thread& worker : workers_) {
        worker.join();
    }
    ::close(listenFd_);
}

void ScriptedServer::OnConnect(int connection, Reply steps) {
    std::lock_guard lock(mutex_);
    onConnect_[connection] = std::move(steps);
}

std::string ScriptedServer::Root() const {
    return "http://127.0.0.1:" + std::to_string(port_);
}

std::vector<ReceivedRequest> ScriptedServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

int ScriptedServer::Connections() const {
    std::lock_guard lock(mutex_);
    return connections_;
}

bool ScriptedServer::WaitUntilClientClosed(int connection, std::chrono::milliseconds limit) const {
    std::unique_lock lock(mutex_);
    // A connection not accepted yet has no entry in clientClosed_, so the size is checked first
    // and the wait goes on. The result is false when `limit` runs out.
    return changed_.wait_for(lock, limit, [&] {
        return connection < static_cast<int>(clientClosed_.size()) && clientClosed_[connection];
    });
}

bool ScriptedServer::Stopping() const {
    std::lock_guard lock(mutex_);
    return stop_;
}

bool ScriptedServer::Sleep(std::chrono::milliseconds span) {
    std::unique_lock lock(mutex_);
    // changed_ is also notified for new connections and requests; the predicate sends the thread
    // back to sleep for the rest of `span` unless stop_ is set.
    return !changed_.wait_for(lock, span, [this] { return stop_; });
}

void ScriptedServer::AcceptLoop() {
    while (!Stopping()) {
        if (WaitFor(listenFd_, POLLIN) <= 0) {
            continue;
        }
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) {
            continue;
        }
        // The entry in clientClosed_ and the worker are made under one lock. Serve locks mutex_
        // before anything else, so it starts its work with its entry in place.
        std::lock_guard lock(mutex_);
        const int connection = connections_++;
        clientClosed_.push_back(false);
        workers_.emplace_back(&ScriptedServer::Serve, this, fd, connection);
        changed_.notify_all();
    }
}

void ScriptedServer::Serve(int fd, int connection) {
    Reply greeting;
    {
        std::lock_guard lock(mutex_);
        const auto found = onConnect_.find(connection);
        if (found != onConnect_.end()) {
            greeting = found->second;
        }
    }
    // An empty greeting runs no steps and leaves the connection open. On false, Run has already
    // closed `fd`, so closing it again here could hit a descriptor reused by another thread.
    if (!Run(fd, greeting)) {
        return;
    }
    std::string pending;
    char buffer[64 * 1024];
    for (;;) {
        size_t end = pending.find("\r\n\r\n");
        while (end == std::string::npos) {
            const int ready = Stopping() ? -1 : WaitFor(fd, POLLIN);
            if (ready < 0) {
                ::close(fd);
                return;
            }
            if (ready == 0) {
                continue;
            }
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
            // recv gives 0 when the client has closed and -1 on an error; both mark the connection
            // as closed by the client. An oversized request is closed from this side and leaves
            // the mark false.
            if (got <= 0 || pending.size() + static_cast<size_t>(got) > kMaxRequestBytes) {
                ::close(fd);
                std::lock_guard lock(mutex_);
                clientClosed_[connection] = got <= 0;
                changed_.notify_all();
                return;
            }
            pending.append(buffer, static_cast<size_t>(got));
            end = pending.find("\r\n\r\n");
        }
        Reply reply;
        {
            // Recording the request and taking its reply under one lock keeps them paired across
            // connections: request number i gets replies_[i] while there are replies left.
            std::lock_guard lock(mutex_);
            requests_.push_back({connection, pending.substr(0, end + 4)});
            reply = nextReply_ < replies_.size() ? replies_[nextReply_++] : afterwards_;
            changed_.notify_all();
        }
        // Bytes after the empty line stay in `pending` as the beginning of the next request, which
        // may then be found without another recv.
        pending.erase(0, end + 4);
        if (reply.empty()) {
            reply.push_back(Close());
        }
        if (!Run(fd, reply)) {
            return;
        }
    }
}

bool ScriptedServer::Run(int fd, const Reply& steps) {
    for (const Step& step : steps) {
        switch (step.kind) {
            case Step::Kind::Send: {
                // Repeated bytes go out in blocks, not one call per copy.
                std::string block;
                // Ten-byte copies fit 6553 to a block, so 10000 of them go out as 6553 and then
                // 3447. Bytes longer than a block go one copy at a time, and empty bytes keep the
                // 1, which avoids a division by zero.
                std::size_t copiesPerBlock = 1;
                if (!step.bytes.empty()) {
                    copiesPerBlock = std::max<std::size_t>(1, kSendBlock / step.bytes.size());
                }
                for (std::size_t sent = 0; sent < step.times; sent += copiesPerBlock) {
                    const std::size_t copies = std::min(copiesPerBlock, step.times - sent);
                    block.clear();
                    for (std::size_t i = 0; i < copies; ++i) {
                        block += step.bytes;
                    }
                    if (!SendAll(fd, block)) {
                        ::close(fd);
                        return false;
                    }
                }
                break;
            }
            case Step::Kind::Pause:
                if (!Sleep(step.pause)) {
                    ::close(fd);
                    return false;
                }
                break;
            case Step::Kind::Close:
                ::close(fd);
                return false;
            case Step::Kind::Reset: {
                // Lingering switched on with a time of 0 makes close discard unsent data and send
                // a reset instead of an orderly end.
                const linger hardClose{1, 0};
                ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hardClose, sizeof hardClose);
                ::close(fd);
                return false;
            }
        }
    }
    return true;
}

bool ScriptedServer::SendAll(int fd, const std::string& bytes) {
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        if (Stopping()) {
            return false;
        }
        const int ready = WaitFor(fd, POLLOUT);
        if (ready < 0) {
            return false;
        }
        if (ready == 0) {
            continue;
        }
        // MSG_DONTWAIT keeps a full socket buffer from blocking the thread past a stop, and
        // MSG_NOSIGNAL turns a vanished client into an error instead of SIGPIPE. Part of the bytes
        // may be taken, hence the loop.
        const ssize_t put =
            ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (put < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
                continue;
            }
            return false;
        }
        sent += static_cast<std::size_t>(put);
    }
    return true;
}

}  // namespace vr::test
