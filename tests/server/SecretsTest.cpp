#include "server/Secrets.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <string>

namespace server {
namespace {

std::string libraryHash(const std::string& secret, const std::string& salt)
{
    unsigned char out[32];
    PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                      static_cast<int>(salt.size()), Secrets::CredentialIterations, EVP_sha256(), sizeof out, out);
    std::string hex;
    for (const unsigned char byte : out) {
        static constexpr char digits[] = "0123456789abcdef";
        hex += digits[byte >> 4];
        hex += digits[byte & 0x0f];
    }
    return hex;
}

// Stored credential hashes must keep matching: the own routine gives the library's PBKDF2 result for
// secrets around the HMAC block size (a longer key is hashed first) and for salts of any length.
TEST(SecretsTest, TheCredentialHashIsTheStandardPbkdf2)
{
    const std::string salts[] = {"", "0123456789abcdef0123456789abcdef", std::string(100, 's')};
    for (const size_t length : {16u, 63u, 64u, 65u, 512u}) {
        std::string secret;
        for (size_t i = 0; i < length; ++i) {
            secret += static_cast<char>('!' + (i * 7) % 94);
        }
        for (const std::string& salt : salts) {
            EXPECT_EQ(Secrets::credentialHash(secret, salt), libraryHash(secret, salt))
                << length << " bytes, salt of " << salt.size();
        }
    }
    EXPECT_NE(Secrets::credentialHash("credential-one-0001", "salt"), Secrets::credentialHash("credential-one-0002", "salt"));
}

// A key set up once tags as the one-shot form does, message after message (each starts from the key
// again, not from the previous message), for keys shorter and longer than the hash's block.
TEST(SecretsTest, AKeptHmacKeyGivesTheOneShotResultForEveryMessage)
{
    for (const size_t length : {0u, 32u, 64u, 65u, 200u}) {
        const std::string key(length, static_cast<char>('k' + length % 7));
        const HmacKey kept(key);
        const std::string messages[] = {"", "Money_Gold\n1234.5", std::string(300, 'm'), "Money_Gold\n1234.5"};
        for (const std::string& message : messages) {
            EXPECT_EQ(kept.hex(message), Secrets::hmacHex(key, message)) << length << " key bytes, " << message.size();
        }
    }
}

}  // namespace
}  // namespace server
