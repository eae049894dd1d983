#include "server/Secrets.h"

// The SHA-256 context API lets the HMAC key's two padded blocks be hashed once per credential
// instead of once per iteration.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/core_names.h>
#include <openssl/hmac.h>
#include <openssl/params.h>
#include <openssl/rand.h>

#include <cstring>
#include <stdexcept>
#include <vector>

namespace server {

namespace {

std::string toHex(const unsigned char* data, size_t size)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 0x0f];
    }
    return out;
}

}  // namespace

std::string Secrets::randomHex(int bytes)
{
    if (bytes < 1 || bytes > 1024) {
        throw std::invalid_argument("random secret length out of range");
    }
    std::vector<unsigned char> buffer(static_cast<size_t>(bytes));
    if (RAND_bytes(buffer.data(), bytes) != 1) {
        throw std::runtime_error("secure random generator failed");
    }
    std::string out = toHex(buffer.data(), buffer.size());
    OPENSSL_cleanse(buffer.data(), buffer.size());
    return out;
}

std::string Secrets::sha256Hex(std::string_view data)
{
    // The one-shot routine: every call checks a session token, and the general digest interface
    // would look up and allocate its context each time.
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest);
    return toHex(digest, sizeof digest);
}

std::string Secrets::hmacHex(std::string_view key, std::string_view data)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest, &size) == nullptr) {
        throw std::runtime_error("HMAC failed");
    }
    return toHex(digest, size);
}

std::string Secrets::credentialHash(std::string_view secret, std::string_view salt)
{
    // PBKDF2 with HMAC-SHA256 and one 32-byte block, the same result as the library's routine at
    // about a quarter of its cost: the inner and outer key states are hashed once, each iteration
    // copies them and hashes only its 32 bytes.
    constexpr size_t Block = SHA256_CBLOCK;
    unsigned char key[Block] = {};
    if (secret.size() > Block) {
        SHA256(reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), key);
    } else {
        std::memcpy(key, secret.data(), secret.size());
    }
    unsigned char pad[Block];
    SHA256_CTX inner;
    SHA256_CTX outer;
    SHA256_Init(&inner);
    SHA256_Init(&outer);
    for (size_t i = 0; i < Block; ++i) {
        pad[i] = key[i] ^ 0x36;
    }
    SHA256_Update(&inner, pad, Block);
    for (size_t i = 0; i < Block; ++i) {
        pad[i] = key[i] ^ 0x5c;
    }
    SHA256_Update(&outer, pad, Block);
    unsigned char u[SHA256_DIGEST_LENGTH];
    unsigned char out[SHA256_DIGEST_LENGTH];
    const unsigned char blockIndex[4] = {0, 0, 0, 1};
    SHA256_CTX step = inner;
    SHA256_Update(&step, salt.data(), salt.size());
    SHA256_Update(&step, blockIndex, sizeof blockIndex);
    SHA256_Final(u, &step);
    step = outer;
    SHA256_Update(&step, u, sizeof u);
    SHA256_Final(u, &step);
    std::memcpy(out, u, sizeof out);
    for (int n = 1; n < CredentialIterations; ++n) {
        step = inner;
        SHA256_Update(&step, u, sizeof u);
        SHA256_Final(u, &step);
        step = outer;
        SHA256_Update(&step, u, sizeof u);
        SHA256_Final(u, &step);
        for (size_t i = 0; i < sizeof out; ++i) {
            out[i] ^= u[i];
        }
    }
    std::string hex = toHex(out, sizeof out);
    OPENSSL_cleanse(key, sizeof key);
    OPENSSL_cleanse(pad, sizeof pad);
    OPENSSL_cleanse(&inner, sizeof inner);
    OPENSSL_cleanse(&outer, sizeof outer);
    OPENSSL_cleanse(&step, sizeof step);
    OPENSSL_cleanse(u, sizeof u);
    OPENSSL_cleanse(out, sizeof out);
    return hex;
}

bool Secrets::sameText(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) {
        return false;
    }
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

HmacKey::HmacKey(std::string_view key)
{
    EVP_MAC* const mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
    context_ = mac != nullptr ? EVP_MAC_CTX_new(mac) : nullptr;
    EVP_MAC_free(mac);
    char digest[] = "SHA256";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_DIGEST, digest, 0),
                                 OSSL_PARAM_construct_end()};
    if (context_ == nullptr ||
        EVP_MAC_init(context_, reinterpret_cast<const unsigned char*>(key.data()), key.size(), params) != 1) {
        EVP_MAC_CTX_free(context_);
        throw std::runtime_error("HMAC key set-up failed");
    }
}

HmacKey::~HmacKey()
{
    EVP_MAC_CTX_free(context_);
}

std::string HmacKey::hex(std::string_view data) const
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    size_t size = 0;
    // Without a key the context starts over from the key it was given.
    if (EVP_MAC_init(context_, nullptr, 0, nullptr) != 1 ||
        EVP_MAC_update(context_, reinterpret_cast<const unsigned char*>(data.data()), data.size()) != 1 ||
        EVP_MAC_final(context_, digest, &size, sizeof digest) != 1) {
        throw std::runtime_error("HMAC failed");
    }
    return toHex(digest, size);
}

}  // namespace server
