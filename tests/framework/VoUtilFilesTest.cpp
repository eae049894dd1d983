/*
 * Exercises VoUtil's file access, which is confined to the world's data folder, and its AES text
 * encryption. Relative paths are resolved against that folder; a path that leads out of it yields
 * an empty result or no write, plus one logged error. The file tests use the fixture for the
 * folder and the captured errors, which add up within a test. The cipher test needs neither and so
 * runs without a world.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/testing/WorldTest.h"
#include "framework/VoUtil.h"

namespace {

namespace fs = std::filesystem;

class VoUtilFilesTest : public engine::testing::WorldTest {
protected:
    fs::path data() { return world().dataFolder(); }
    void writeFile(const fs::path& path, const std::string& text)
    {
        // An ofstream does not create missing folders, so the parents have to exist first.
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
};

TEST_F(VoUtilFilesTest, BytesAndTextRoundTripInsideTheDataFolder)
{
    const std::vector<std::uint8_t> bytes{0, 1, 2, 250, 255};
    VoUtil::SaveBytesToDB("db/save.db", bytes);
    EXPECT_EQ(VoUtil::GetBytesToDB("db/save.db"), bytes);

    // Two bytes over the earlier five: reading back just "hi" shows that a save replaces the whole
    // file.
    VoUtil::SaveBytesToDB("db/save.db", {'h', 'i'});
    EXPECT_EQ(VoUtil::ReadString("db/save.db"), "hi");

    // Saving no bytes creates no file and is not an error.
    VoUtil::SaveBytesToDB("db/empty.db", {});
    EXPECT_FALSE(fs::exists(data() / "db/empty.db"));
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(VoUtilFilesTest, PathsThatLeaveTheDataFolderAreRefused)
{
    const engine::testing::TempFolder outside;
    writeFile(outside.path() / "secret.txt", "secret");
    // This link's path looks inside the folder by its text alone; only resolving it shows that it
    // leads out.
    fs::create_directory_symlink(outside.path(), data() / "link");

    const std::string refused[] = {
        (outside.path() / "secret.txt").string(),
        "../" + outside.path().filename().string() + "/secret.txt",
        "sub/../../secret.txt",
        "link/secret.txt",
        "file:///etc/hostname",
        "",
    };
    for (const std::string& path : refused) {
        EXPECT_FALSE(VoUtil::ReadString(path).has_value()) << path;
        EXPECT_FALSE(VoUtil::GetBytesToDB(path).has_value()) << path;
        VoUtil::SaveBytesToDB(path, {'x'});
    }
    // Three calls per path log one error each, in the order read, bytes, save. So entry 0 comes
    // from ReadString and entry 2 from the first save.
    EXPECT_EQ(errorLines().size(), 3 * std::size(refused));
    EXPECT_EQ(errorLines()[0].rfind("SQLite(*.db)파일을 읽는 중 오류발생!!(Path:" + refused[0] + ", Error:", 0), 0u);
    EXPECT_EQ(errorLines()[2].rfind("SQLite Write Fail : ", 0), 0u);
    // The refused saves carried 'x', so the original text proves that none of them got through.
    std::ifstream in(outside.path() / "secret.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "secret");
}

TEST_F(VoUtilFilesTest, AMissingFileReportsAndGivesNothing)
{
    EXPECT_FALSE(VoUtil::ReadString("missing.db").has_value());
    ASSERT_EQ(errorLines().size(), 1u);
    EXPECT_EQ(errorLines()[0], "SQLite(*.db)파일을 읽는 중 오류발생!!(Path:missing.db, Error:no such file)");
}

TEST_F(VoUtilFilesTest, SearchListsAFoldersFilesBeforeItsSubfolders)
{
    writeFile(data() / "tree/a.txt", "a");
    writeFile(data() / "tree/sub/b.txt", "b");
    writeFile(data() / "tree/sub/deeper/c.txt", "c");
    writeFile(data() / "tree/z.txt", "z");

    std::vector<std::string> found;
    VoUtil::Search("tree", [&](const fs::path& file) { found.push_back(fs::relative(file, data() / "tree").string()); });

    ASSERT_EQ(found.size(), 4u);
    // Directory iteration has no fixed order, so the two files may come either way round, but both
    // must precede anything in sub.
    EXPECT_EQ(std::vector<std::string>(found.begin(), found.begin() + 2) == (std::vector<std::string>{"a.txt", "z.txt"}) ||
                  std::vector<std::string>(found.begin(), found.begin() + 2) == (std::vector<std::string>{"z.txt", "a.txt"}),
              true);
    EXPECT_EQ(found[2], "sub/b.txt");
    EXPECT_EQ(found[3], "sub/deeper/c.txt");

    VoUtil::Search("/etc", [&](const fs::path&) { FAIL() << "searched outside the data folder"; });
    EXPECT_EQ(errorLines().size(), 1u);
}

TEST(VoUtilCipherTest, AesEcbWithTheCallersKey)
{
    // ECB takes no initialisation vector, so the same text and key always give the same output and
    // literals can be compared. Five bytes are padded to one 16-byte block, which is 24 Base64
    // characters.
    EXPECT_EQ(VoUtil::Encrypt("hello", "0123456789abcdef"), "Z0x+8454yr2c7JwSWCOmOQ==");
    EXPECT_EQ(VoUtil::Encrypt("", "0123456789abcdef"), "N3Ii4GGpJMWRzZwn6hY+1A==");
    // The text is 21 bytes in UTF-8, so it takes two blocks; the 32-byte key selects AES-256.
    EXPECT_EQ(VoUtil::Encrypt("안녕하세요 world", "0123456789abcdef0123456789abcdef"),
              "kk+YPf1Zj5r3CF160HpPMW456drcLIe44zNR0fhWol0=");
    EXPECT_EQ(VoUtil::Decrypt("Z0x+8454yr2c7JwSWCOmOQ==", "0123456789abcdef"), "hello");
    const std::string key24 = "0123456789abcdef01234567";
    EXPECT_EQ(VoUtil::Decrypt(VoUtil::Encrypt("twenty-four", key24), key24), "twenty-four");

    EXPECT_THROW(VoUtil::Encrypt("x", "short"), std::invalid_argument);
    EXPECT_THROW(VoUtil::Decrypt("Z0x+8454yr2c7JwSWCOmOQ==", "short"), std::invalid_argument);
    EXPECT_THROW(VoUtil::Decrypt("not base64!", "0123456789abcdef"), std::invalid_argument);
    // The same ciphertext without its "==" is refused, so the Base64 padding is required.
    EXPECT_THROW(VoUtil::Decrypt("Z0x+8454yr2c7JwSWCOmOQ", "0123456789abcdef"), std::invalid_argument);
    EXPECT_THROW(VoUtil::Decrypt("Z0x+8454yr2c7JwSWCOmOQ==", "fedcba9876543210"), std::invalid_argument);
}

}  // namespace
