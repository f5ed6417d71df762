#pragma once
// Reading and writing whole files, with the program's failure messages. A name given as
// Windows-1251 text is turned into a path with PathFrom1251 (UTF-8 on disk).

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vr {

// The most a list file or a page body may hold: 256 MiB.
inline constexpr std::size_t kMaxContentBytes = std::size_t{256} << 20;

class FileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A Windows-1251 name as a file-system path (UTF-8 bytes).
std::filesystem::path PathFrom1251(std::string_view name);

// The full path of a name taken against the current directory.
std::filesystem::path FullPath(const std::filesystem::path& path);

// The system's text for an errno value, without trailing blanks, line breaks and full stops.
std::string SystemErrorText(int errorNumber);

// Reads the whole file. Throws FileError
// "Cannot open file "<full path>". <system text>" when it cannot be opened or read
// (missing, a folder, unreadable; "File too large" for a file, device or pipe of more than
// `limit` bytes, a file refused before it is read). A named pipe without a writer reads as
// empty.
std::string ReadWholeFile(const std::filesystem::path& path, std::size_t limit = kMaxContentBytes);

// Where the bytes go; tests put a failing writer here to exercise the write error path.
class ByteSink {
  public:
    virtual ~ByteSink() = default;
    // Writes all bytes or returns false.
    virtual bool Write(int fd, std::string_view bytes) = 0;
};

// Creates or replaces the file with exactly `bytes`, atomically: the bytes go to a temporary
// file beside the target, which is renamed over the target only once complete, so a failed
// write never destroys the previous file and leaves no temporary behind. Throws FileError
// "Cannot create file "<full path>". <system text>" when the file cannot be created, and
// "Stream write error" when it cannot be written in full.
// A target that is a device or a pipe (also through a link) is written in place instead.
// SIGTERM, SIGINT or SIGHUP during the write remove the temporary file before the signal
// takes its usual course (a disposition of SIG_IGN is left alone), so a killed program leaves
// the previous file and no temporary. Temporaries of an earlier crash in the same folder
// (".vr-XXXXXX.tmp", unchanged for a minute) are removed first.
void WriteWholeFileAtomic(const std::filesystem::path& path, std::string_view bytes,
                          ByteSink* sink = nullptr);

}  // namespace vr
