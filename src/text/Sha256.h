#pragma once
// SHA-256 of a page's bytes, by libcrypto's EVP interface: it uses the processor's SHA
// instructions where there are some, which an unchanged 60 MB page needs to stay cheap. A page
// that downloads is hashed piece by piece as it arrives, so that recording it needs no second
// pass over its bytes.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vr {

using Sha256Digest = std::array<unsigned char, 32>;

Sha256Digest Sha256(std::string_view bytes);
// 64 lower-case hexadecimal digits.
std::string HexOf(const Sha256Digest& digest);
std::string HexOf(std::string_view digestBytes);

// The digest of bytes given in pieces. Never throws: it is fed from libcurl's callbacks, and
// a hash that could not be worked out is none, which its user works out again in one pass.
class Sha256Stream {
  public:
    Sha256Stream() noexcept;
    ~Sha256Stream();
    Sha256Stream(Sha256Stream&&) noexcept;
    Sha256Stream& operator=(Sha256Stream&&) noexcept;

    void Add(std::string_view bytes) noexcept;
    // The digest of everything added since the start; none when libcrypto failed. The stream
    // then starts again, empty.
    std::optional<Sha256Digest> Finish() noexcept;

  private:
    struct Context;
    struct Free {
        void operator()(Context* context) const noexcept;
    };
    std::unique_ptr<Context, Free> context_;
    bool failed_ = false;
};

}  // namespace vr
