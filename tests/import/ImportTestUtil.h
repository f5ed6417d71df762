#pragma once
// Small helpers of the import tests: file writing and the current directory's text; the
// Windows-1251 fixtures come from support/ListLines.h.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/ListLines.h"

namespace vr::test {

inline void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    ASSERT_TRUE(out) << path;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

// The directory as getcwd spells it, which is what a full path of a bare name starts with.
inline std::string CurrentDirText() {
    std::vector<char> buffer(4096);
    if (getcwd(buffer.data(), buffer.size()) == nullptr) {
        ADD_FAILURE() << "getcwd: " << std::strerror(errno);
        return {};
    }
    return buffer.data();
}

}  // namespace vr::test
