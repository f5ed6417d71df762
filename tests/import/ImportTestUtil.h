#pragma once
// Small helpers of the import tests: file writing, the current directory's text and
// Windows-1251 fixtures from readable UTF-8.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "text/Cp1251.h"
#include "text/ListPane.h"

namespace vr::test {

// Windows-1251 bytes of a readable UTF-8 text.
inline std::string W(std::string_view utf8) {
    return Utf8ToCp1251(utf8);
}

inline std::vector<std::string> WLines(const std::vector<std::string>& utf8Lines) {
    std::vector<std::string> out;
    for (const std::string& line : utf8Lines) {
        out.push_back(W(line));
    }
    return out;
}

inline std::vector<std::string> PaneLines(const ListPane& pane) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < pane.LineCount(); ++i) {
        out.emplace_back(pane.Line(i));
    }
    return out;
}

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
