#pragma once
// A scripted HTTP server for wire tests, in the manner of curl's test server: it listens on
// 127.0.0.1 on a free port, replays the raw answers a test states (bytes, pauses, closes,
// resets), and records the exact bytes of every request it receives. Every connection is
// served on its own thread; every wait is bounded and ends when the server is destroyed.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vr::test {

struct Step {
    enum class Kind { Send, Pause, Close, Reset };
    Kind kind = Kind::Send;
    std::string bytes;                   // Send: these bytes ...
    std::size_t times = 1;               // ... this many times
    std::chrono::milliseconds pause{0};  // Pause
};

// Steps run in order on one connection. A reply that ends without Close or Reset leaves the
// connection open for the next request.
using Reply = std::vector<Step>;

Step Send(std::string bytes, std::size_t times = 1);
Step Pause(std::chrono::milliseconds span);
Step Close();
Step Reset();  // SO_LINGER 0, then close: the peer sees a reset

// `bytes` in pieces of `piece` bytes with `gap` between them.
Reply InPieces(const std::string& bytes, std::size_t piece, std::chrono::milliseconds gap);

// A complete answer "HTTP/1.1 <status>" with the header lines and a Content-Length body.
std::string Answer(const std::string& status, const std::string& body,
                   const std::vector<std::string>& headerLines = {});

struct ReceivedRequest {
    int connection = 0;  // counted from 0 in the order of accepting
    std::string bytes;   // up to and including the empty line
};

class ScriptedServer {
  public:
    // The replies answer the requests in the order they arrive, over all connections; when
    // they run out, `afterwards` answers every further request (empty: close at once).
    explicit ScriptedServer(std::vector<Reply> replies, Reply afterwards = {});
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    // Steps for connection `connection` right after it is accepted, before its first request
    // is read. Call before the client connects.
    void OnConnect(int connection, Reply steps);

    std::uint16_t Port() const { return port_; }
    std::string Root() const;  // "http://127.0.0.1:<port>"

    std::vector<ReceivedRequest> Requests() const;
    int Connections() const;
    // Waits (bounded) until the client has closed connection `connection`.
    bool WaitUntilClientClosed(int connection, std::chrono::milliseconds limit) const;

  private:
    void AcceptLoop();
    void Serve(int fd, int connection);
    // Runs the steps; false when the connection is gone afterwards.
    bool Run(int fd, const Reply& steps);
    bool SendAll(int fd, const std::string& bytes);
    bool Sleep(std::chrono::milliseconds span);
    bool Stopping() const;

    int listenFd_ = -1;
    std::uint16_t port_ = 0;
    std::vector<Reply> replies_;
    Reply afterwards_;
    std::map<int, Reply> onConnect_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stop_ = false;
    std::size_t nextReply_ = 0;
    int connections_ = 0;
    std::vector<bool> clientClosed_;
    std::vector<ReceivedRequest> requests_;
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};

}  // namespace vr::test
