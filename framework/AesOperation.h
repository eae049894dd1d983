#pragma once
// The local string cipher: text to printable enciphered text and back, for files kept on the device.

#include <string>
#include <string_view>

/// AES-256 in CBC mode with PKCS#7 padding and an all-zero initialisation vector (not stored with the
/// output), over the UTF-8 bytes of the text; the result is standard Base64 ("=" padding, no line
/// breaks). The key is the setting "aes_operation_key": 32 ASCII characters, fixed for the life of an
/// install (files written with one key read back only with it). Static; main thread.
class AesOperation {
public:
    AesOperation() = delete;

    /// Name of the key setting.
    static constexpr std::string_view kKeySetting = "aes_operation_key";

    /// The cipher key from the current world's settings. Throws std::runtime_error (after one error line
    /// that does not show the key) when the setting is missing or is not 32 bytes.
    static std::string key();
    /// The Base64 text of the enciphered UTF-8 bytes; deterministic for a key. The empty text gives 24
    /// characters (one block of padding).
    static std::string EncryptString(std::string_view plainText);
    /// The reverse of EncryptString. Throws std::invalid_argument for a text that is not Base64 or does
    /// not decipher to correctly padded bytes (another key, a damaged file); bytes that are not UTF-8
    /// read as U+FFFD.
    static std::string DecryptString(std::string_view cipherText);
};
