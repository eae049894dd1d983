/*
 * Checks a settings store that reads defaults from one JSON file, lays a second file over them and
 * lets values set in code win over both. Most tests write their files into a folder of their own,
 * then build a Settings object on them and compare what the getters return. The getters' fallback
 * arguments are chosen so that a refused conversion can be told from a real value. Faults show up
 * as lines in a captured log, so the number and text of those lines are checked along with the
 * values.
 */
#include "engine/core/Settings.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public testing::Test {
protected:
    // The process id and the test name keep runs that happen at the same time apart. Removing the
    // folder first clears what an interrupted run with the same id may have left. The log is set
    // to capture before a test builds its Settings, so lines from the constructor are kept as
    // well.
    SettingsTest()
        : folder(fs::temp_directory_path() / ("engine-settings-test-" + std::to_string(::getpid()) + "-" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name())),
          defaults(folder / "settings.json"), overrides(folder / "overrides.json") {
        fs::remove_all(folder);
        fs::create_directories(folder);
        log.setEchoToStderr(false);
        log.setCapture(true);
    }
    ~SettingsTest() override { fs::remove_all(folder); }

    // An existing file is replaced, not added to, which lets one test write several texts in turn.
    // Binary mode keeps the bytes as given, and the temporary stream is closed when the statement
    // ends.
    static void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

    // Has to stay declared before the two paths below, since members are initialised in this order
    // and both are built from it.
    fs::path folder;
    fs::path defaults;
    fs::path overrides;
    Log log;
};

TEST_F(SettingsTest, OverridesAndSetValuesWinOverDefaults) {
    write(defaults, R"({"address": "http://localhost:8080", "port": 8080, "ratio": 0.5, "ads": true, "title": "A"})");
    // "address" is in both files, "extra" only here and "port" only in the defaults, so the checks
    // cover a replaced, an added and an untouched value.
    write(overrides, R"({"address": "http://example.test", "extra": "x"})");
    Settings settings(defaults, overrides, log);
    EXPECT_EQ(settings.getString("address"), "http://example.test");
    EXPECT_EQ(settings.getInt("port"), 8080);
    EXPECT_EQ(settings.getDouble("ratio"), 0.5);
    EXPECT_TRUE(settings.getBool("ads"));
    EXPECT_EQ(settings.getString("extra"), "x");
    EXPECT_TRUE(settings.has("title"));
    EXPECT_FALSE(settings.has("missing"));
    EXPECT_EQ(settings.getString("missing", "def"), "def");
    settings.set("title", "B");
    EXPECT_EQ(settings.getString("title"), "B");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SettingsTest, NumbersKeepTheirTextAndConvertStrictly) {
    write(defaults, R"({"n": 5, "f": 5.0, "big": 1e12, "huge": 2147483648, "neg": "-3", "hex": "0x10", "pad": " 5",
                        "word": "five"})");
    const Settings settings(defaults, {}, log);
    // The tests ask with -1 as the fallback, so -1 in a row means that the text was refused. The
    // row for "-3" shows that negative numbers do convert.
    struct Case {
        const char* key;
        std::string text;
        int asInt;
        double asDouble;
    };
    // "5.0" and "1e12" are numbers but not written as integers, so only getDouble takes them.
    // 2147483648 is one more than a 32-bit int can hold. A hex prefix or a leading space makes
    // both getters refuse the text.
    const Case cases[] = {
        {"n", "5", 5, 5.0},           {"f", "5.0", -1, 5.0},        {"big", "1e12", -1, 1e12},
        {"huge", "2147483648", -1, 2147483648.0}, {"neg", "-3", -3, -3.0}, {"hex", "0x10", -1, -1.0},
        {"pad", " 5", -1, -1.0},      {"word", "five", -1, -1.0},   {"missing", "", -1, -1.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(settings.getString(c.key), c.text) << c.key;
        EXPECT_EQ(settings.getInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(settings.getDouble(c.key, -1.0), c.asDouble) << c.key;
    }
}

TEST_F(SettingsTest, SwitchTexts) {
    Settings settings({}, {}, log);
    struct Case {
        const char* text;
        bool whenDefaultFalse;
        bool whenDefaultTrue;
    };
    // Each text is read with both fallbacks. Equal results mean the text was understood, and
    // differing ones mean the fallback came through, as with "yes", the empty text and "2".
    const Case cases[] = {
        {"1", true, true},     {"true", true, true}, {"TRUE", true, true},    {"0", false, false},
        {"false", false, false}, {"yes", false, true}, {"", false, true},      {"2", false, true},
    };
    for (const Case& c : cases) {
        settings.set("switch", c.text);
        EXPECT_EQ(settings.getBool("switch", false), c.whenDefaultFalse) << '"' << c.text << '"';
        EXPECT_EQ(settings.getBool("switch", true), c.whenDefaultTrue) << '"' << c.text << '"';
    }
    EXPECT_TRUE(settings.getBool("missing", true));
}

TEST_F(SettingsTest, DamagedOverridesAreIgnoredWithOneErrorLine) {
    write(defaults, R"({"key": "from defaults"})");
    // Nearly all of these hold a readable "key" next to the damage. A file applied in part would
    // therefore show its value in place of the default, so the whole file has to be dropped.
    const char* const damaged[] = {
        R"({"key": "secret-value", "nested": {"a": 1}})",
        R"({"key": "secret-value", "list": [1]})",
        R"({"key": "secret-value", "nothing": null})",
        R"({"key": "secret-value", "key": "again"})",
        R"({"key": "secret-value")",
        R"(["secret-value"])",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        write(overrides, text);
        // The log is shared by all rounds; without this the second text would already find two
        // lines.
        log.clearCaptured();
        const Settings settings(defaults, overrides, log);
        EXPECT_EQ(settings.getString("key"), "from defaults");
        // Stops the test when there is no line, because the checks below read the first one.
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].kind, LogKind::Error);
        // Settings hold keys and passwords: an error names the file and key, never a value.
        EXPECT_EQ(log.lines()[0].text.find("secret-value"), std::string::npos) << log.lines()[0].text;
    }
}

TEST_F(SettingsTest, MissingFiles) {
    // No overrides file is normal; a missing defaults file is a fault worth a line.
    write(defaults, R"({"a": "1"})");
    const Settings withDefaults(defaults, overrides, log);
    EXPECT_EQ(withDefaults.getInt("a"), 1);
    EXPECT_TRUE(log.lines().empty());

    // The log was empty just above, so the single line must come from the absent defaults. The
    // overrides file is missing here too and adds none.
    const Settings withoutDefaults(folder / "absent.json", overrides, log);
    EXPECT_FALSE(withoutDefaults.has("a"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("absent.json"), std::string::npos);
}

TEST(SettingsAssetsTest, TheShippedDefaultsFileParses) {
    Log log;
    log.setEchoToStderr(false);
    log.setCapture(true);
    // Reads the real file from the source tree, whose path the build supplies as a macro. A file
    // that is missing or damaged would leave a line in the log and fail the test.
    const Settings settings(fs::path(GAME_SOURCE_DIR) / "assets" / "settings.json", {},
                            log);
    EXPECT_TRUE(log.lines().empty());
}

} // namespace
} // namespace engine
