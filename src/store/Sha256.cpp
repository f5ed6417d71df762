/*
 * Hashes bytes in one pass through libcrypto's digest interface and writes digests as hexadecimal
 * text.
 */
#include "store/Sha256.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace vr {

Sha256Digest Sha256(std::string_view bytes) {
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                          &EVP_MD_CTX_free);
    Sha256Digest digest{};
    unsigned int size = 0;
    // The tests run in order and stop at the first failure, so a null context never reaches the
    // digest calls, and a zeroed or partial digest is never returned.
    if (!context || EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest.data(), &size) != 1 || size != digest.size()) {
        throw std::runtime_error("SHA-256 is not available from libcrypto");
    }
    return digest;
}

std::string HexOf(std::string_view digestBytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(digestBytes.size() * 2);
    for (const char c : digestBytes) {
        // A plain char may be negative and would index before the table; as unsigned, 0xA7 gives
        // "a7".
        const auto b = static_cast<unsigned char>(c);
        hex += kDigits[b >> 4];
        hex += kDigits[b & 0x0F];
    }
    return hex;
}

std::string HexOf(const Sha256Digest& digest) {
    return HexOf(std::string_view(reinterpret_cast<const char*>(digest.data()), digest.size()));
}

}  // namespace vr
