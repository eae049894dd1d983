// The local string cipher: AES-256-CBC with a zero vector and PKCS#7 over UTF-8, as Base64.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/testing/WorldTest.h"
#include "framework/AesOperation.h"

namespace {

class AesOperationTest : public engine::testing::WorldTest {};

TEST_F(AesOperationTest, TheKeyComesFromTheSettings)
{
    EXPECT_EQ(AesOperation::key().size(), 32u);
    // Vectors made with a standard tool under the shipped key (AES-256-CBC, IV of zeros).
    EXPECT_EQ(AesOperation::EncryptString(""), "gwYy/rHvvIkOytgtS6IioA==");
    EXPECT_EQ(AesOperation::EncryptString("0123456789abcdef"), "knyFPVddL33oifp+krK9Gpu7JrNJA51e6SwoiXFIDBY=");
    // Another key gives another text.
    world().settings().set("aes_operation_key", "0123456789ABCDEF0123456789ABCDEF");
    EXPECT_EQ(AesOperation::EncryptString("{\"list\":[]}"), "3tsIy7UowATTVCHA+2OBGA==");
}

TEST_F(AesOperationTest, OutputLengthsAndRoundTrips)
{
    const std::string empty = AesOperation::EncryptString("");
    EXPECT_EQ(empty.size(), 24u);  // one block of padding
    EXPECT_EQ(AesOperation::DecryptString(empty), "");
    EXPECT_EQ(AesOperation::EncryptString("abcdefghijklmnop").size(), 44u);  // 16 characters: 32 bytes
    EXPECT_EQ(AesOperation::EncryptString("same text"), AesOperation::EncryptString("same text"));

    const std::string korean = "차단 목록: 홍길동, 김철수 🙂";
    const std::string cipher = AesOperation::EncryptString(korean);
    EXPECT_EQ(cipher.find('\n'), std::string::npos);
    EXPECT_EQ(AesOperation::DecryptString(cipher), korean);
    // Line breaks and blanks inside the Base64 text are skipped.
    EXPECT_EQ(AesOperation::DecryptString(cipher.substr(0, 8) + "\r\n " + cipher.substr(8)), korean);
}

TEST_F(AesOperationTest, DamagedInputReportsFailure)
{
    const std::string good = AesOperation::EncryptString("{\"list\":[\"someone\"]}");
    const char* notBase64[] = {"abc", "ab=c", "!!!!", "a===", "YWJj\x01"};
    for (const char* text : notBase64) {
        EXPECT_THROW(AesOperation::DecryptString(text), std::invalid_argument) << text;
    }
    // Valid Base64 of 15 bytes: not a whole block.
    EXPECT_THROW(AesOperation::DecryptString("AAAAAAAAAAAAAAAAAAAA"), std::invalid_argument);
    EXPECT_THROW(AesOperation::DecryptString(""), std::invalid_argument);
    // Another key does not give correctly padded bytes.
    world().settings().set("aes_operation_key", "0123456789ABCDEF0123456789ABCDEF");
    EXPECT_THROW(AesOperation::DecryptString(good), std::invalid_argument);
}

TEST_F(AesOperationTest, AMissingOrShortKeySettingIsAnErrorThatDoesNotShowTheKey)
{
    world().settings().set("aes_operation_key", "short-key");
    EXPECT_THROW(AesOperation::EncryptString("x"), std::runtime_error);
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_EQ(errorLines()[0].find("short-key"), std::string::npos);
}

}  // namespace
