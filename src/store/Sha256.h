#pragma once
// SHA-256 of a page's bytes, by libcrypto's EVP interface: it uses the processor's SHA
// instructions where there are some, which an unchanged 60 MB page needs to stay cheap.

#include <array>
#include <string>
#include <string_view>

namespace vr {

using Sha256Digest = std::array<unsigned char, 32>;

Sha256Digest Sha256(std::string_view bytes);
// 64 lower-case hexadecimal digits.
std::string HexOf(const Sha256Digest& digest);
std::string HexOf(std::string_view digestBytes);

}  // namespace vr
