/*
 * Feeds bytes to one libcrypto digest context, in pieces or in a single call, and spells digests
 * in hexadecimal. The constructor starts the context, Add extends it, and Finish reads it and
 * starts it again, so one stream can hash several inputs in turn. A failed step is remembered in
 * failed_ until Finish, which then gives no digest; Sha256 turns that into an exception.
 */
#include "text/Sha256.h"

#include <openssl/evp.h>

#include <new>
#include <stdexcept>

namespace vr {

// The EVP context under a name of our own, so that the header needs no OpenSSL.
struct Sha256Stream::Context {
    EVP_MD_CTX* evp = nullptr;
};

void Sha256Stream::Free::operator()(Context* context) const noexcept {
    EVP_MD_CTX_free(context->evp);
    delete context;
}

namespace {

bool Start(EVP_MD_CTX* evp) {
    return evp != nullptr && EVP_DigestInit_ex(evp, EVP_sha256(), nullptr) == 1;
}

}  // namespace

Sha256Stream::Sha256Stream() noexcept
    : context_(new (std::nothrow) Context{.evp = EVP_MD_CTX_new()}) {
    // Two allocations may have failed: the Context, tested here, and the EVP context inside it,
    // which Start tests for null.
    failed_ = !context_ || !Start(context_->evp);
}

Sha256Stream::~Sha256Stream() = default;
Sha256Stream::Sha256Stream(Sha256Stream&&) noexcept = default;
Sha256Stream& Sha256Stream::operator=(Sha256Stream&&) noexcept = default;

void Sha256Stream::Add(std::string_view bytes) noexcept {
    // A moved-from stream has a null context_ while failed_ may still be false, so both are
    // tested.
    if (!failed_ && context_ && !bytes.empty()) {
        failed_ = EVP_DigestUpdate(context_->evp, bytes.data(), bytes.size()) != 1;
    }
}

std::optional<Sha256Digest> Sha256Stream::Finish() noexcept {
    std::optional<Sha256Digest> digest;
    if (!failed_ && context_) {
        Sha256Digest done{};
        unsigned int size = 0;
        if (EVP_DigestFinal_ex(context_->evp, done.data(), &size) == 1 && size == done.size()) {
            digest = done;
        }
    }
    failed_ = !context_ || !Start(context_->evp);
    return digest;
}

Sha256Digest Sha256(std::string_view bytes) {
    Sha256Stream stream;
    stream.Add(bytes);
    const std::optional<Sha256Digest> digest = stream.Finish();
    if (!digest) {
        throw std::runtime_error("SHA-256 is not available from libcrypto");
    }
    return *digest;
}

std::string HexOf(std::string_view digestBytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(digestBytes.size() * 2);
    for (const char c : digestBytes) {
        // Plain char may be signed, and a negative value shifted right would index before kDigits.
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
