#pragma once
// A small tmpfs mounted on a folder for one test: a full file system of a known size, or a
// read-only one, that binds root too. The mount is made in a mount namespace of this process
// alone, so nothing outside sees it and it goes when the process ends, even by a crash. It
// needs root (CAP_SYS_ADMIN); otherwise Error() says why there is none.

#include <sched.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace vr::test {

class TmpfsMount {
  public:
    // `options` as for mount -o, e.g. "size=64k".
    TmpfsMount(const std::filesystem::path& at, std::string options)
        : at_(at), options_(std::move(options)) {
        if (const int err = PrivateNamespace(); err != 0) {
            error_ = std::string("no mount namespace of our own: ") + std::strerror(err);
            return;
        }
        std::error_code ignored;
        std::filesystem::create_directories(at_, ignored);
        if (::mount("tmpfs", at_.c_str(), "tmpfs", 0, options_.c_str()) != 0) {
            error_ = std::string("mounting a tmpfs failed: ") + std::strerror(errno);
            return;
        }
        mounted_ = true;
    }
    ~TmpfsMount() {
        if (mounted_) {
            ::umount2(at_.c_str(), MNT_DETACH);
        }
    }
    TmpfsMount(const TmpfsMount&) = delete;
    TmpfsMount& operator=(const TmpfsMount&) = delete;

    bool Mounted() const { return mounted_; }
    const std::string& Error() const { return error_; }

    // Makes the file system read-only, or writable again; false when that fails.
    bool SetReadOnly(bool readOnly) {
        const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
        return mounted_ && ::mount("tmpfs", at_.c_str(), "tmpfs", flags, options_.c_str()) == 0;
    }

  private:
    // Once per process: later mounts stay inside it and never reach the rest of the machine.
    static int PrivateNamespace() {
        static const int err = [] {
            if (::unshare(CLONE_NEWNS) != 0) {
                return errno;
            }
            if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
                return errno;
            }
            return 0;
        }();
        return err;
    }

    std::filesystem::path at_;
    std::string options_;
    bool mounted_ = false;
    std::string error_;
};

}  // namespace vr::test
