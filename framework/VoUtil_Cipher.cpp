// VoUtil: the AES text cipher with a caller-given key.

#include <memory>

#include <openssl/evp.h>

#include "framework/VoUtil.h"

namespace {

// Encrypts text with AES in ECB mode and carries the result as Base64. Encrypt runs the cipher and
// then encodes; Decrypt decodes and then runs the same cipher routine the other way. The key's
// length selects the AES variant, and bad keys, bad Base64 and cipher failures all leave as
// exceptions, so a returned string is always a complete result.
const char* const kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Turns each three bytes into four characters, filling a short last group with zero bits and '='.
// The single byte 0x4D gives the indexes 19 and 16, so the text is "TQ==".
std::string toBase64(const unsigned char* data, std::size_t size)
{
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    for (std::size_t i = 0; i < size; i += 3) {
        const std::uint32_t b0 = data[i];
        const std::uint32_t b1 = i + 1 < size ? data[i + 1] : 0;
        const std::uint32_t b2 = i + 2 < size ? data[i + 2] : 0;
        const std::uint32_t triple = (b0 << 16) | (b1 << 8) | b2;
        out += kBase64[(triple >> 18) & 63];
        out += kBase64[(triple >> 12) & 63];
        out += i + 1 < size ? kBase64[(triple >> 6) & 63] : '=';
        out += i + 2 < size ? kBase64[triple & 63] : '=';
    }
    return out;
}

int base64Value(char c)
{
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    if (c >= 'a' && c <= 'z') {
        return c - 'a' + 26;
    }
    if (c >= '0' && c <= '9') {
        return c - '0' + 52;
    }
    if (c == '+') {
        return 62;
    }
    if (c == '/') {
        return 63;
    }
    return -1;
}

// Strict Base64: white space is skipped, the length must be a multiple of 4, '=' only at the end.
std::string fromBase64(const std::string& text)
{
    std::string compact;
    for (const char c : text) {
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') {
            compact += c;
        }
    }
    if (compact.size() % 4 != 0) {
        throw std::invalid_argument("The input is not a valid Base-64 string");
    }
    std::string out;
    for (std::size_t i = 0; i < compact.size(); i += 4) {
        int values[4];
        int padding = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = compact[i + static_cast<std::size_t>(k)];
            // Padding counts only in the last two places of the last group; any other '=' falls
            // through to base64Value, which returns -1 for it.
            if (c == '=' && i + 4 == compact.size() && k >= 2) {
                values[k] = 0;
                ++padding;
                continue;
            }
            // Once padding has begun, only more '=' may follow, so "TQ=A" is rejected.
            if (padding > 0 || (values[k] = base64Value(c)) < 0) {
                throw std::invalid_argument("The input is not a valid Base-64 string");
            }
        }
        const std::uint32_t triple = (static_cast<std::uint32_t>(values[0]) << 18) | (static_cast<std::uint32_t>(values[1]) << 12) |
                                     (static_cast<std::uint32_t>(values[2]) << 6) | static_cast<std::uint32_t>(values[3]);
        out += static_cast<char>((triple >> 16) & 0xFF);
        // Each '=' drops one output byte: "TQ==" has two and yields only 0x4D.
        if (padding < 2) {
            out += static_cast<char>((triple >> 8) & 0xFF);
        }
        if (padding < 1) {
            out += static_cast<char>(triple & 0xFF);
        }
    }
    return out;
}

// Counts bytes, not characters, so a key with non-ASCII letters reaches a size sooner than its
// visible length suggests.
const EVP_CIPHER* cipherFor(const std::string& key)
{
    switch (key.size()) {
    case 16:
        return EVP_aes_128_ecb();
    case 24:
        return EVP_aes_192_ecb();
    case 32:
        return EVP_aes_256_ecb();
    default:
        throw std::invalid_argument("Specified key is not a valid size for this algorithm");
    }
}

std::string runCipher(const std::string& input, const std::string& key, bool encrypt)
{
    const EVP_CIPHER* cipher = cipherFor(key);
    const std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    if (!context) {
        throw std::runtime_error("cipher context not available");
    }
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    // ECB takes no initialisation vector, hence the last null pointer.
    if (EVP_CipherInit_ex(context.get(), cipher, nullptr, keyBytes, nullptr, encrypt ? 1 : 0) != 1) {
        throw std::runtime_error("cipher set-up failed");
    }
    // The spare 32 bytes leave room for the padding block: 16 bytes of input encrypt to 32, and
    // empty input to 16.
    std::string out(input.size() + 32, '\0');
    int written = 0;
    int total = 0;
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    if (EVP_CipherUpdate(context.get(), outBytes, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1) {
        throw std::invalid_argument("cipher failed");
    }
    total = written;
    // Writes the final block behind what the update produced, so the offset matters. When
    // decrypting, the padding is checked here, which is where a wrong key usually shows.
    if (EVP_CipherFinal_ex(context.get(), outBytes + total, &written) != 1) {
        throw std::invalid_argument(encrypt ? "cipher failed" : "Padding is invalid and cannot be removed");
    }
    total += written;
    // Cuts off the unused spare bytes, which would otherwise end up in the text as zeros.
    out.resize(static_cast<std::size_t>(total));
    return out;
}

}  // namespace

std::string VoUtil::Encrypt(const std::string& toEncrypt, const std::string& key)
{
    const std::string cipherText = runCipher(toEncrypt, key, true);
    return toBase64(reinterpret_cast<const unsigned char*>(cipherText.data()), cipherText.size());
}

std::string VoUtil::Decrypt(const std::string& toDecrypt, const std::string& key)
{
    // The result is dropped: the call only makes a wrong key size throw before any Base64 error
    // can.
    cipherFor(key);
    return runCipher(fromBase64(toDecrypt), key, false);
}
