#include "engine/core/Preferences.h"

#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PreferencesTest : public testing::Test {
protected:
    PreferencesTest()
        : folder(fs::temp_directory_path() / ("engine-prefs-test-" + std::to_string(::getpid()) + "-" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name())),
          file(folder / "prefs.json") {
        fs::remove_all(folder);
        fs::create_directories(folder);
        log.setEchoToStderr(false);
        log.setCapture(true);
    }
    ~PreferencesTest() override { fs::remove_all(folder); }

    /// A fresh store on the same file, as after a restart.
    std::unique_ptr<Preferences> reopen() const { return std::make_unique<Preferences>(file, log); }

    fs::path folder;
    fs::path file;
    mutable Log log;
};

TEST_F(PreferencesTest, ValuesReadBackOnlyAsTheTypeTheyWereStoredWith) {
    Preferences prefs(file, log);
    prefs.SetInt("gold", 5);
    prefs.SetFloat("volume", 0.75f);
    prefs.SetString("name", "player");
    EXPECT_EQ(prefs.GetInt("gold"), 5);
    EXPECT_EQ(prefs.GetFloat("volume"), 0.75f);
    EXPECT_EQ(prefs.GetString("name"), "player");

    EXPECT_EQ(prefs.GetInt("volume", -1), -1);
    EXPECT_EQ(prefs.GetInt("name"), 0);
    EXPECT_EQ(prefs.GetFloat("gold", 2.5f), 2.5f);
    EXPECT_EQ(prefs.GetString("gold", "none"), "none");
    EXPECT_EQ(prefs.GetString("missing", "none"), "none");
    EXPECT_TRUE(prefs.HasKey("volume"));
    EXPECT_FALSE(prefs.HasKey("missing"));

    // Setting another type replaces the value.
    prefs.SetString("gold", "lots");
    EXPECT_EQ(prefs.GetInt("gold", -1), -1);
    EXPECT_EQ(prefs.GetString("gold"), "lots");
}

TEST_F(PreferencesTest, ValuesSurviveARestart) {
    {
        Preferences prefs(file, log);
        prefs.SetInt("max", INT_MAX);
        prefs.SetInt("min", INT_MIN);
        prefs.SetString("korean", "\xec\x98\x81\xec\x9b\x85");
        prefs.SetString("quotes", "a\"b\\c\n");
        prefs.SetFloat("f", -12.5f);
        prefs.SetString("ticks", "638515503102500000");
        ASSERT_TRUE(prefs.isDirty());
        ASSERT_TRUE(prefs.Save());
        EXPECT_FALSE(prefs.isDirty());
    }
    const auto prefs = reopen();
    EXPECT_EQ(prefs->GetInt("max"), INT_MAX);
    EXPECT_EQ(prefs->GetInt("min"), INT_MIN);
    EXPECT_EQ(prefs->GetString("korean"), "\xec\x98\x81\xec\x9b\x85");
    EXPECT_EQ(prefs->GetString("quotes"), "a\"b\\c\n");
    EXPECT_EQ(prefs->GetFloat("f"), -12.5f);
    EXPECT_EQ(prefs->GetString("ticks"), "638515503102500000");
    EXPECT_FALSE(prefs->isDirty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PreferencesTest, FileKeepsInsertionOrder) {
    Preferences prefs(file, log);
    prefs.SetInt("zeta", 1);
    prefs.SetInt("alpha", 2);
    prefs.SetInt("mid", 3);
    prefs.DeleteKey("alpha");
    prefs.SetInt("alpha", 4);
    prefs.SetInt("zeta", 5);
    ASSERT_TRUE(prefs.Save());
    const std::string text = Files::readAll(file).value_or("");
    const std::size_t zeta = text.find("\"zeta\"");
    const std::size_t mid = text.find("\"mid\"");
    const std::size_t alpha = text.find("\"alpha\"");
    EXPECT_LT(zeta, mid);
    EXPECT_LT(mid, alpha);
    EXPECT_NE(alpha, std::string::npos);
    EXPECT_EQ(reopen()->GetInt("zeta"), 5);
}

TEST_F(PreferencesTest, FloatsRoundTripBitForBit) {
    const float values[] = {
        0.1f, 1.0f / 3.0f, -0.0f, 16777217.0f, std::numeric_limits<float>::min(),
        std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
        -std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(), 123456.789f,
    };
    {
        Preferences prefs(file, log);
        for (std::size_t i = 0; i < std::size(values); ++i) {
            prefs.SetFloat("f" + std::to_string(i), values[i]);
        }
        prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        ASSERT_TRUE(prefs.Save());
    }
    const auto prefs = reopen();
    for (std::size_t i = 0; i < std::size(values); ++i) {
        const float read = prefs->GetFloat("f" + std::to_string(i), 42.0f);
        EXPECT_EQ(std::memcmp(&read, &values[i], sizeof read), 0) << values[i] << " read as " << read;
    }
    EXPECT_TRUE(std::isnan(prefs->GetFloat("nan")));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PreferencesTest, SaveWritesOnlyWhenSomethingChanged) {
    Preferences prefs(file, log);
    EXPECT_TRUE(prefs.Save());
    EXPECT_FALSE(fs::exists(file));
    prefs.SetInt("a", 1);
    ASSERT_TRUE(prefs.Save());
    fs::remove(file);
    prefs.SetInt("a", 1); // the same value is no change
    prefs.DeleteKey("missing");
    EXPECT_FALSE(prefs.isDirty());
    EXPECT_TRUE(prefs.Save());
    EXPECT_FALSE(fs::exists(file));
    prefs.SetFloat("a", 1.0f); // the same number with another type is
    EXPECT_TRUE(prefs.isDirty());
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAll) {
    {
        Preferences prefs(file, log);
        prefs.SetInt("a", 1);
        prefs.SetInt("b", 2);
        prefs.SetInt("c", 3);
        prefs.DeleteKey("b");
        EXPECT_FALSE(prefs.HasKey("b"));
        EXPECT_EQ(prefs.GetInt("c"), 3);
        ASSERT_TRUE(prefs.Save());
    }
    {
        const auto prefs = reopen();
        EXPECT_EQ(prefs->GetInt("a"), 1);
        EXPECT_FALSE(prefs->HasKey("b"));
        EXPECT_EQ(prefs->GetInt("c"), 3);
        prefs->DeleteAll();
        EXPECT_FALSE(prefs->HasKey("a"));
        EXPECT_TRUE(prefs->isDirty());
        ASSERT_TRUE(prefs->Save());
    }
    EXPECT_FALSE(reopen()->HasKey("a"));
    EXPECT_EQ(Files::readAll(file), "{}\n");
}

TEST_F(PreferencesTest, MissingFileIsAnEmptyStoreWithoutError) {
    const auto prefs = reopen();
    EXPECT_FALSE(prefs->HasKey("a"));
    EXPECT_FALSE(prefs->isDirty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PreferencesTest, DamagedFileIsMovedAsideWithOneErrorLine) {
    std::string valid;
    {
        Preferences prefs(file, log);
        prefs.SetInt("gold", 100);
        prefs.SetString("name", "player");
        ASSERT_TRUE(prefs.Save());
        valid = Files::readAll(file).value_or("");
    }
    const std::string damaged[] = {
        valid.substr(0, valid.size() / 2), // truncated by a crash of an older writer
        "",
        "not json",
        "[]",
        R"({"a": 5})",
        R"({"a": {"t": "i"}})",
        R"({"a": {"t": "i", "v": "5"}})",
        R"({"a": {"t": "i", "v": 5.0}})",
        R"({"a": {"t": "i", "v": 2147483648}})",
        R"({"a": {"t": "f", "v": 1e39}})",
        R"({"a": {"t": "f", "v": "x"}})",
        R"({"a": {"t": "s", "v": 5}})",
        R"({"a": {"t": "x", "v": 1}})",
        R"({"a": {"t": "i", "v": 1}, "a": {"t": "i", "v": 2}})",
    };
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(file, std::ios::binary) << text;
        log.clearCaptured();

        const auto prefs = reopen();
        EXPECT_FALSE(prefs->HasKey("gold"));
        EXPECT_FALSE(prefs->HasKey("a"));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].kind, LogKind::Error);
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(Files::readAll(folder / "prefs.json.damaged-1"), text);
    }
}

TEST_F(PreferencesTest, EachDamagedFileGetsItsOwnName) {
    std::ofstream(file) << "{";
    reopen();
    std::ofstream(file) << "[";
    const auto prefs = reopen();
    EXPECT_EQ(Files::readAll(folder / "prefs.json.damaged-1"), "{");
    EXPECT_EQ(Files::readAll(folder / "prefs.json.damaged-2"), "[");
    // The fresh store saves normally afterwards.
    prefs->SetInt("a", 1);
    ASSERT_TRUE(prefs->Save());
    EXPECT_EQ(reopen()->GetInt("a"), 1);
}

TEST_F(PreferencesTest, AFailedSaveIsLoggedAndStaysDirty) {
    std::ofstream(folder / "blocker") << "a file where a folder should be";
    Preferences prefs(folder / "blocker" / "prefs.json", log);
    prefs.SetInt("a", 1);
    EXPECT_FALSE(prefs.Save());
    EXPECT_TRUE(prefs.isDirty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].kind, LogKind::Error);
}

} // namespace
} // namespace engine
