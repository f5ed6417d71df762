#include "text/FileIO.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <system_error>

#include "text/Cp1251.h"

namespace vr {

namespace {

// What is read at most from a file without a size of its own (a device, a pipe).

[[noreturn]] void ThrowOpenError(const std::filesystem::path& path, int err) {
    throw FileError("Cannot open file \"" + FullPath(path).string() + "\". " +
                    SystemErrorText(err));
}

[[noreturn]] void ThrowCreateError(const std::filesystem::path& path, int err) {
    throw FileError("Cannot create file \"" + FullPath(path).string() + "\". " +
                    SystemErrorText(err));
}

// How long a reader of a pipe in a result file's place may leave it full.
constexpr int kPipeStallMs = 20'000;

bool WaitForRoom(int fd) {
    pollfd room{fd, POLLOUT, 0};
    for (;;) {
        const int ready = ::poll(&room, 1, kPipeStallMs);
        if (ready < 0 && errno == EINTR)
            continue;
        return ready > 0 && (room.revents & POLLOUT) != 0;
    }
}

class FdSink : public ByteSink {
  public:
    bool Write(int fd, std::string_view bytes) override {
        while (!bytes.empty()) {
            const ssize_t n = ::write(fd, bytes.data(), bytes.size());
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                // A pipe opened without waiting is full while its reader catches up: wait for
                // room, but not longer than a stalled network read would be waited for.
                if ((errno == EAGAIN || errno == EWOULDBLOCK) && WaitForRoom(fd))
                    continue;
                return false;
            }
            if (n == 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
        }
        return true;
    }
};

// The process umask without changing it: the kernel reports it; the set-and-restore fallback
// is only for kernels that do not.
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// Owns the temporary until it has been renamed; removes it on every other way out.
class TempFile {
  public:
    TempFile(std::string name, int fd) : name_(std::move(name)), fd_(fd) {}
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        if (fd_ >= 0)
            ::close(fd_);
        if (!name_.empty())
            ::unlink(name_.c_str());
    }
    int fd() const { return fd_; }
    const std::string& name() const { return name_; }
    // Closes the descriptor; false (errno set) when the close reports a failed write.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }
    void Keep() { name_.clear(); }

  private:
    std::string name_;
    int fd_;
};

}  // namespace

std::filesystem::path PathFrom1251(std::string_view name) {
    return std::filesystem::path(Cp1251ToUtf8(name));
}

std::filesystem::path FullPath(const std::filesystem::path& path) {
    std::error_code ec;
    auto full = std::filesystem::absolute(path, ec);
    return ec ? path : full;
}

std::string SystemErrorText(int errorNumber) {
    std::string text = std::error_code(errorNumber, std::generic_category()).message();
    while (!text.empty()) {
        const char c = text.back();
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '.')
            break;
        text.pop_back();
    }
    return text;
}

std::string ReadWholeFile(const std::filesystem::path& path, std::size_t limit) {
    // Opened without waiting: a named pipe that nobody writes to must not hold the program at
    // the open. The reads below wait as usual.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        ThrowOpenError(path, errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        const int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        ThrowOpenError(path, err);
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags != -1)
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    // A larger file is refused before it is read: a sparse or huge file must not exhaust
    // memory. A device such as /dev/zero may never end, so its reads are counted too.
    if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > limit) {
        ::close(fd);
        ThrowOpenError(path, EFBIG);
    }
    std::string data;
    if (S_ISREG(st.st_mode) && st.st_size > 0)
        data.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            ThrowOpenError(path, err);
        }
        if (n == 0)
            break;
        if (static_cast<std::size_t>(n) > limit - data.size()) {
            ::close(fd);
            ThrowOpenError(path, EFBIG);
        }
        data.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return data;
}

namespace {

void WriteInPlace(const std::filesystem::path& path, const std::filesystem::path& target,
                  std::string_view bytes, ByteSink* sink) {
    // Non-blocking, so that a pipe nobody reads fails at once instead of hanging the window.
    const int fd = ::open(target.c_str(), O_WRONLY | O_TRUNC | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        ThrowCreateError(path, errno);
    FdSink fdSink;
    ByteSink& out = sink ? *sink : fdSink;
    const bool written = out.Write(fd, bytes);
    const bool closed = ::close(fd) == 0;
    if (!written || !closed)
        throw FileError("Stream write error");
}

}  // namespace

void WriteWholeFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                          ByteSink* sink) {
    // A link is followed, as an ordinary write would: the file it names is replaced, the link
    // stays.
    std::filesystem::path target = path;
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        std::error_code ec;
        auto resolved = std::filesystem::weakly_canonical(FullPath(path), ec);
        if (!ec)
            target = resolved;
    }

    bool exists = false;
    mode_t mode = 0;
    if (::stat(target.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            ThrowCreateError(path, EISDIR);
        if (::access(target.c_str(), W_OK) != 0)
            ThrowCreateError(path, errno);
        if (!S_ISREG(st.st_mode)) {
            // A device or a pipe is written in place: renaming over it would replace the node
            // itself (through a link, even one such as /dev/null), and there is no file to keep.
            WriteInPlace(path, target, bytes, sink);
            return;
        }
        exists = true;
        mode = st.st_mode & 07777;
    } else if (errno != ENOENT) {
        ThrowCreateError(path, errno);
    }
    if (!exists)
        mode = 0666 & ~CurrentUmask();

    // A short name of our own: the target's name may already be near the limit of one name.
    const std::filesystem::path folder = target.parent_path();
    std::string tempName =
        ((folder.empty() ? std::filesystem::path(".") : folder) / ".vr-XXXXXX.tmp").string();
    const int fd = ::mkostemps(tempName.data(), 4, O_CLOEXEC);
    if (fd < 0)
        ThrowCreateError(path, errno);
    TempFile temp(tempName, fd);

    FdSink fdSink;
    ByteSink& out = sink ? *sink : fdSink;
    if (!out.Write(temp.fd(), bytes))
        throw FileError("Stream write error");
    if (::fchmod(temp.fd(), mode) != 0)
        ThrowCreateError(path, errno);
    if (::fsync(temp.fd()) != 0 && errno != EINVAL && errno != EROFS) {
        throw FileError("Stream write error");
    }
    if (!temp.Close())
        throw FileError("Stream write error");
    if (::rename(temp.name().c_str(), target.c_str()) != 0)
        ThrowCreateError(path, errno);
    temp.Keep();
}

}  // namespace vr
