#include "text/FileIO.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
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

// --- temporaries that a terminating signal removes ---

// The temporaries being written right now, where a signal handler can read them: fixed slots
// of fixed size, claimed and released with atomics, no allocation.
struct TempSlot {
    std::atomic<bool> used{false};
    std::atomic<bool> ready{false};  // `path` is complete
    char path[PATH_MAX];
};
constexpr std::size_t kTempSlots = 16;  // more writes at once than the program ever makes
std::array<TempSlot, kTempSlots> tempSlots;

constexpr std::array<int, 3> kCleanedSignals = {SIGTERM, SIGINT, SIGHUP};
struct sigaction previousActions[kCleanedSignals.size()];

void RemoveTemporaries(int signal, siginfo_t* info, void* context) {
    const int saved = errno;
    for (TempSlot& slot : tempSlots) {
        if (slot.ready.load()) {
            ::unlink(slot.path);
        }
    }
    errno = saved;
    for (std::size_t i = 0; i < kCleanedSignals.size(); ++i) {
        if (kCleanedSignals[i] != signal) {
            continue;
        }
        const struct sigaction& previous = previousActions[i];
        if ((previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
            previous.sa_sigaction(signal, info, context);
        } else if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN &&
                   previous.sa_handler != nullptr) {
            previous.sa_handler(signal);
        } else {
            // The usual course: the default action, with the signal that caused it.
            ::signal(signal, SIG_DFL);
            ::raise(signal);
        }
    }
}

// Once per process, and only for signals that are not ignored (nohup keeps SIGHUP off).
void InstallTemporaryRemoval() {
    static std::once_flag once;
    std::call_once(once, [] {
        struct sigaction action {};
        action.sa_sigaction = &RemoveTemporaries;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        for (const int signal : kCleanedSignals) {
            sigaddset(&action.sa_mask, signal);
        }
        for (std::size_t i = 0; i < kCleanedSignals.size(); ++i) {
            struct sigaction current {};
            if (::sigaction(kCleanedSignals[i], nullptr, &current) != 0 ||
                current.sa_handler == SIG_IGN) {
                continue;
            }
            previousActions[i] = current;
            ::sigaction(kCleanedSignals[i], &action, nullptr);
        }
    });
}

// Holds the three signals off this thread for its lifetime: a temporary's creation and its
// registration, or its rename and its release, happen with no signal in between.
class SignalsHeld {
  public:
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : kCleanedSignals) {
            sigaddset(&held, signal);
        }
        ::pthread_sigmask(SIG_BLOCK, &held, &before_);
    }
    ~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t before_;
};

// The slot now holding `path`, or nullptr when every slot is taken or the path too long (the
// temporary then goes without the signal's clean-up).
TempSlot* Register(const std::string& path) {
    if (path.size() >= PATH_MAX) {
        return nullptr;
    }
    for (TempSlot& slot : tempSlots) {
        bool expected = false;
        if (slot.used.compare_exchange_strong(expected, true)) {
            std::memcpy(slot.path, path.c_str(), path.size() + 1);
            slot.ready.store(true);
            return &slot;
        }
    }
    return nullptr;
}

void Release(TempSlot* slot) {
    if (slot != nullptr) {
        slot->ready.store(false);
        slot->used.store(false);
    }
}

// How long a temporary must be left unchanged before it counts as a crash's leftover: far
// longer than any write of ours takes between two of its writes.
constexpr std::time_t kStaleTempSeconds = 60;

// ".vr-" six characters ".tmp": the names mkostemps gives our temporaries.
bool IsTempName(std::string_view name) {
    return name.size() == 14 && name.starts_with(".vr-") && name.ends_with(".tmp");
}

// Removes the temporaries a killed or crashed run left in `folder` (never a link or folder).
void RemoveStaleTemporaries(const std::filesystem::path& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTempName(entry->d_name)) {
            continue;
        }
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(st.st_mode) && now - st.st_mtime > kStaleTempSeconds) {
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
        }
    }
    ::closedir(dir);
}

// Owns the temporary until it has been renamed; removes it on every other way out, a
// terminating signal included.
class TempFile {
  public:
    // Creates a temporary from the mkostemps pattern `name`; fd() < 0 (errno set) on failure.
    explicit TempFile(std::string name) : name_(std::move(name)) {
        InstallTemporaryRemoval();
        const SignalsHeld held;
        fd_ = ::mkostemps(name_.data(), 4, O_CLOEXEC);
        if (fd_ < 0) {
            const int err = errno;
            name_.clear();
            errno = err;
            return;
        }
        slot_ = Register(name_);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        if (fd_ >= 0)
            ::close(fd_);
        const SignalsHeld held;
        if (!name_.empty())
            ::unlink(name_.c_str());
        Release(slot_);
    }
    int fd() const { return fd_; }
    // Closes the descriptor; false (errno set) when the close reports a failed write.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }
    // Renames the temporary to `target`; false (errno set) when that fails.
    bool RenameTo(const std::filesystem::path& target) {
        const SignalsHeld held;
        if (::rename(name_.c_str(), target.c_str()) != 0) {
            return false;
        }
        name_.clear();
        Release(slot_);
        slot_ = nullptr;
        return true;
    }

  private:
    std::string name_;
    int fd_ = -1;
    TempSlot* slot_ = nullptr;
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
    const std::filesystem::path parent = target.parent_path();
    const std::filesystem::path folder = parent.empty() ? std::filesystem::path(".") : parent;
    RemoveStaleTemporaries(folder);
    TempFile temp((folder / ".vr-XXXXXX.tmp").string());
    if (temp.fd() < 0)
        ThrowCreateError(path, errno);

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
    if (!temp.RenameTo(target))
        ThrowCreateError(path, errno);
}

}  // namespace vr
