#pragma once

#include <string>
#include <string_view>

struct evp_mac_ctx_st;

namespace server {

/// Random secrets and their one-way forms, all from OpenSSL. Nothing here logs or keeps a value.
class Secrets {
public:
    /// Iterations of the credential hash (PBKDF2-HMAC-SHA256).
    static constexpr int CredentialIterations = 10'000;

    /// `bytes` random bytes from the system's secure generator as lower-case hex. Throws when the
    /// generator fails. [Limit: 1 to 1024 bytes]
    static std::string randomHex(int bytes);
    /// SHA-256 of `data` as lower-case hex.
    static std::string sha256Hex(std::string_view data);
    /// HMAC-SHA256 of `data` under `key` as lower-case hex.
    static std::string hmacHex(std::string_view key, std::string_view data);
    /// PBKDF2-HMAC-SHA256 of `secret` with `salt`, 32 bytes as lower-case hex.
    static std::string credentialHash(std::string_view secret, std::string_view salt);
    /// Compares two texts in time that depends only on their lengths.
    static bool sameText(std::string_view a, std::string_view b);
};

/// An HMAC-SHA256 key set up once for many messages: the one-shot hmacHex looks up the algorithm and
/// hashes the key's pads at every call. Use from one thread at a time.
class HmacKey {
public:
    /// Throws when the library cannot set the key up.
    explicit HmacKey(std::string_view key);
    ~HmacKey();
    HmacKey(const HmacKey&) = delete;
    HmacKey& operator=(const HmacKey&) = delete;

    /// HMAC-SHA256 of `data` as lower-case hex, the same as Secrets::hmacHex under this key.
    std::string hex(std::string_view data) const;

private:
    ::evp_mac_ctx_st* context_ = nullptr;
};

}  // namespace server
