#pragma once
// A folder a test fills and then makes read-only, and later writable again. Permission bits do
// not stop root, so for root the folder is a small tmpfs of its own that is remounted
// read-only instead; without one the test cannot be made (Possible() is false).

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <utility>

#include "support/TmpfsMount.h"

namespace vr::test {

class ReadOnlyFolder {
  public:
    // For root the tmpfs is mounted here and now; the folder is made read-only only by
    // SetReadOnly.
    explicit ReadOnlyFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
        if (::geteuid() == 0) {
            mount_ = std::make_unique<TmpfsMount>(folder_, "size=64k");
        }
    }

    bool Possible() const { return !mount_ || mount_->Mounted(); }
    // Why it is not possible.
    std::string Error() const { return mount_ ? mount_->Error() : std::string(); }
    // A write then fails as on a read-only file system, not for want of permission.
    bool OnTmpfs() const { return mount_ != nullptr; }

    // False when that fails.
    bool SetReadOnly(bool readOnly) {
        if (mount_) {
            return mount_->SetReadOnly(readOnly);
        }
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::permissions(
            folder_,
            readOnly ? fs::perms::owner_read | fs::perms::owner_exec : fs::perms::owner_all, ec);
        return !ec;
    }

  private:
    std::filesystem::path folder_;
    std::unique_ptr<TmpfsMount> mount_;
};

}  // namespace vr::test
