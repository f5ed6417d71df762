#pragma once
// Temporary folders for tests: a fresh folder under the system's temporary folder, removed with
// everything in it (read-only folders a test left included); a scoped switch of the current
// folder; and the two together. Also the bytes of a file and the names in a folder.

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace vr::test {

// A file's bytes, as they are on disk.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Names of a folder's entries, sorted.
inline std::vector<std::string> Entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class TempFolder {
  public:
    TempFolder() {
        std::string name = (std::filesystem::temp_directory_path() / "vr-test-XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr)
            throw std::runtime_error(std::string("mkdtemp failed: ") + std::strerror(errno));
        path_ = name;
    }
    ~TempFolder() {
        namespace fs = std::filesystem;
        std::error_code ec;
        // Folders a test made read-only must become removable again; the walk sees a folder
        // before it goes into it.
        fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
        for (auto it = fs::recursive_directory_iterator(path_, ec);
             it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (it->is_directory(ec) && !it->is_symlink(ec))
                fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
        }
        fs::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    // Names of the entries of a folder (default: this one), sorted.
    std::vector<std::string> Entries(const std::filesystem::path& folder = {}) const {
        return test::Entries(folder.empty() ? path_ : folder);
    }

  private:
    std::filesystem::path path_;
};

// Makes a folder the current one and restores the previous current folder when it ends.
class CurrentFolder {
  public:
    explicit CurrentFolder(const std::filesystem::path& folder)
        : saved_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~CurrentFolder() {
        std::error_code ec;
        std::filesystem::current_path(saved_, ec);
    }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;

  private:
    std::filesystem::path saved_;
};

// A fresh temporary folder that is the current folder while the object lives; the previous
// current folder comes back before the folder goes.
class ScratchFolder : public TempFolder {
  public:
    ScratchFolder() : current_(path()) {}

  private:
    CurrentFolder current_;
};

}  // namespace vr::test
