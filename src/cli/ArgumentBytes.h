#pragma once
// The program's arguments as the bytes the shell gave. Qt decodes arguments as UTF-8 and turns
// any other byte into U+FFFD, which would make a file named in Windows-1251 bytes unreachable
// (or, for --output-dir, a different, newly made folder). Here a byte that is no part of valid
// UTF-8 is kept as a lone surrogate, U+DC80..U+DCFF, and comes back as that byte when the
// argument is used as a path.

#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>
#include <string>

namespace vr {

// The arguments of main(), each decoded as UTF-8 with the bytes kept as above.
QStringList ArgumentsFromArgv(int argc, const char* const* argv);

// The path an argument names: its bytes as the shell gave them. Nothing for text that no
// argument can hold (a NUL, a lone surrogate that is no kept byte).
std::optional<std::filesystem::path> ArgumentPath(const QString& argument);

// An argument as UTF-8 text: kept bytes and lone surrogates become U+FFFD.
std::string ArgumentText(const QString& argument);

}  // namespace vr
