#pragma once
// How a page and its lines are kept in the file. A campaign fetches the same lists daily and
// most of them change a little each time; stored raw, a few changes a list would pass ten
// days' worth of pages. zstd at its fastest level packs list pages several times over at
// hundreds of MB/s, so recording a large page stays well under a second.
// The lines are kept as one blob: each line's length (LEB128) followed by its bytes, so any
// byte may be in a line and a million lines cost one row, not a million.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vr {

// The values of content.packing.
enum class Packing : std::int64_t { Raw = 0, Zstd = 1 };

std::string Pack(std::string_view bytes);
// Pack(JoinLines(lines)) without the joined copy: the lines go through the packer in small
// pieces, so a 60 MB list costs only its packed size in extra memory.
std::string PackLines(const std::vector<std::string_view>& lines);
// Throws std::runtime_error when the bytes are not what Pack made.
std::string Unpack(Packing packing, std::string_view packed);

std::string JoinLines(const std::vector<std::string_view>& lines);
// Throws std::runtime_error when the blob is cut short.
std::vector<std::string> SplitLines(std::string_view joined);
// The same as views into `joined`.
std::vector<std::string_view> LineViews(std::string_view joined);

}  // namespace vr
