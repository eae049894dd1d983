/*
 * Turns text into enciphered Base64 and back, with one cipher routine serving both directions.
 * Encrypting enciphers and then encodes; decrypting decodes, deciphers and finally replaces
 * malformed UTF-8. The key is read from the settings on each call. A bad key or failed set-up
 * throws std::runtime_error, while unusable input throws std::invalid_argument.
 */
#include "framework/AesOperation.h"

#include <array>
#include <memory>
#include <stdexcept>
#include <vector>

#include <openssl/evp.h>

#include "engine/core/World.h"
#include "engine/core/Utf8.h"

namespace {

constexpr std::size_t kKeyBytes = 32;
constexpr int kBlock = 16;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)>;

// `key` must hold 32 bytes: OpenSSL reads that many through the pointer and is not told the
// length. The check in key() guarantees it for both callers.
std::string runCipher(std::string_view input, const std::string& key, bool encrypt)
{
    const CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!context) {
        throw std::runtime_error("cipher context not available");
    }
    // Both directions must start from the same vector, or the first block would decipher to other
    // bytes.
    const std::array<unsigned char, kBlock> iv{};
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    if (EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, keyBytes, iv.data(), encrypt ? 1 : 0) != 1) {
        throw std::runtime_error("cipher set-up failed");
    }
    // Padding adds 1 to 16 bytes, so one spare block is enough: 5 bytes become 16, and 16 become
    // 32. Deciphered text is shorter than its input and is trimmed below.
    std::string out(input.size() + kBlock, '\0');
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    int written = 0;
    if (EVP_CipherUpdate(context.get(), outBytes, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1) {
        throw std::invalid_argument("The input data is not a complete block.");
    }
    // The update step writes whole blocks only, and the final step adds the rest behind them:
    // enciphering 20 bytes writes 16, then 16 more. When deciphering, the last block is held back
    // until the final step has checked and removed its padding.
    int total = written;
    if (EVP_CipherFinal_ex(context.get(), outBytes + total, &written) != 1) {
        throw std::invalid_argument(encrypt ? "cipher failed" : "Padding is invalid and cannot be removed.");
    }
    total += written;
    out.resize(static_cast<std::size_t>(total));
    return out;
}

std::string toBase64(const std::string& bytes)
{
    // Four characters for each started group of 3 bytes, plus one for the closing null
    // EVP_EncodeBlock writes. For 16 bytes that is 24 + 1; the returned count leaves the null out,
    // so the resize drops it.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

bool isBase64Letter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

// Strict standard Base64: white space is skipped, the length must be a multiple of 4 and "=" may only
// close the text (at most two).
std::string fromBase64(std::string_view text)
{
    std::string compact;
    compact.reserve(text.size());
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            compact += c;
        }
    }
    const auto invalid = [] { return std::invalid_argument("The input is not a valid Base-64 string."); };
    if (compact.size() % 4 != 0) {
        throw invalid();
    }
    std::size_t padding = 0;
    // Counting stops at two, so a third "=" reaches the letter check below and is refused.
    while (padding < compact.size() && padding < 2 && compact[compact.size() - 1 - padding] == '=') {
        ++padding;
    }
    for (std::size_t i = 0; i + padding < compact.size(); ++i) {
        if (!isBase64Letter(compact[i])) {
            throw invalid();
        }
    }
    // Empty text passes the checks as zero groups. DecryptString still throws for it, because the
    // cipher finds no padded block.
    if (compact.empty()) {
        return {};
    }
    std::string out(compact.size() / 4 * 3, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(compact.data()), static_cast<int>(compact.size()));
    if (n < 0 || static_cast<std::size_t>(n) < padding) {
        throw invalid();
    }
    // EVP_DecodeBlock counts "=" as zero bytes: "QQ==" reports 3, and taking off the 2 leaves the
    // one real byte.
    out.resize(static_cast<std::size_t>(n) - padding);
    return out;
}

}  // namespace

std::string AesOperation::key()
{
    engine::World& world = engine::World::current();
    std::string value = world.settings().getString(std::string(kKeySetting));
    if (value.size() != kKeyBytes) {
        world.log().error("AesOperation: the setting " + std::string(kKeySetting) + " must hold 32 bytes");
        throw std::runtime_error("cipher key setting missing or of the wrong length");
    }
    return value;
}

std::string AesOperation::EncryptString(std::string_view plainText)
{
    return toBase64(runCipher(plainText, key(), true));
}

std::string AesOperation::DecryptString(std::string_view cipherText)
{
    const std::string bytes = fromBase64(cipherText);
    const std::string plain = runCipher(bytes, key(), false);
    return engine::Utf8Encode(engine::Utf8Decode(plain));
}
