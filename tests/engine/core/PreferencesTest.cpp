/*
 * Checks a typed key-value store that keeps its entries in one JSON file. Values are set in memory
 * and marked dirty, save() writes them out, and a second store opened on the same path by reopen()
 * shows what really reached the disk. Both stores report to the fixture's captured log, so tests
 * can also demand silence or exactly one error. The later tests cover the exact text of the file,
 * files that cannot be loaded and saves that cannot be made.
 */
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
#include <nlohmann/json.hpp>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class PreferencesTest : public testing::Test {
protected:
    // The folder name joins the process id and the test name, so tests running at the same time do
    // not share a file.
    PreferencesTest()
        : folder(fs::temp_directory_path() / ("engine-prefs-test-" + std::to_string(::getpid()) + "-" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name())),
          file(folder / "prefs.json") {
        // Process ids are reused, so a folder left by an earlier run may still be there.
        fs::remove_all(folder);
        fs::create_directories(folder);
        log.setEchoToStderr(false);
        log.setCapture(true);
    }
    ~PreferencesTest() override { fs::remove_all(folder); }

    /// A fresh store on the same file, as after a restart.
    std::unique_ptr<Preferences> reopen() const { return std::make_unique<Preferences>(file, log); }

    // Must stay declared before file: members are initialised in declaration order, and file is
    // built from folder.
    fs::path folder;
    fs::path file;
    // Mutable so that the const reopen() can hand it to a new store.
    mutable Log log;
};

TEST_F(PreferencesTest, ValuesReadBackOnlyAsTheTypeTheyWereStoredWith) {
    Preferences prefs(file, log);
    prefs.setInt("gold", 5);
    prefs.setFloat("volume", 0.75f);
    prefs.setString("name", "player");
    EXPECT_EQ(prefs.getInt("gold"), 5);
    EXPECT_EQ(prefs.getFloat("volume"), 0.75f);
    EXPECT_EQ(prefs.getString("name"), "player");

    // A value of another type counts as absent: the caller's fallback comes back, or the type's
    // default if none is given. Even the int 5 is not widened to a float.
    EXPECT_EQ(prefs.getInt("volume", -1), -1);
    EXPECT_EQ(prefs.getInt("name"), 0);
    EXPECT_EQ(prefs.getFloat("gold", 2.5f), 2.5f);
    EXPECT_EQ(prefs.getString("gold", "none"), "none");
    EXPECT_EQ(prefs.getString("missing", "none"), "none");
    // Asks about the key alone, whatever type its value has.
    EXPECT_TRUE(prefs.hasKey("volume"));
    EXPECT_FALSE(prefs.hasKey("missing"));

    // Setting another type replaces the value.
    prefs.setString("gold", "lots");
    EXPECT_EQ(prefs.getInt("gold", -1), -1);
    EXPECT_EQ(prefs.getString("gold"), "lots");
}

TEST_F(PreferencesTest, ValuesSurviveARestart) {
    {
        Preferences prefs(file, log);
        prefs.setInt("max", INT_MAX);
        prefs.setInt("min", INT_MIN);
        prefs.setString("korean", "\xec\x98\x81\xec\x9b\x85");
        // Quote, backslash and newline each need an escape in JSON and must come back as the
        // single characters they were.
        prefs.setString("quotes", "a\"b\\c\n");
        prefs.setFloat("f", -12.5f);
        // Eighteen digits do not fit an int; kept as a string, they are not taken for a number on
        // loading.
        prefs.setString("ticks", "638515503102500000");
        ASSERT_TRUE(prefs.isDirty());
        ASSERT_TRUE(prefs.save());
        EXPECT_FALSE(prefs.isDirty());
    }
    const auto prefs = reopen();
    EXPECT_EQ(prefs->getInt("max"), INT_MAX);
    EXPECT_EQ(prefs->getInt("min"), INT_MIN);
    EXPECT_EQ(prefs->getString("korean"), "\xec\x98\x81\xec\x9b\x85");
    EXPECT_EQ(prefs->getString("quotes"), "a\"b\\c\n");
    EXPECT_EQ(prefs->getFloat("f"), -12.5f);
    EXPECT_EQ(prefs->getString("ticks"), "638515503102500000");
    // Loading fills the store without marking it changed.
    EXPECT_FALSE(prefs->isDirty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PreferencesTest, FileKeepsInsertionOrder) {
    Preferences prefs(file, log);
    prefs.setInt("zeta", 1);
    prefs.setInt("alpha", 2);
    prefs.setInt("mid", 3);
    // Deleting gives up the key's place, so setting alpha again puts it at the end. Overwriting
    // zeta keeps its place. The file order is therefore zeta, mid, alpha.
    prefs.deleteKey("alpha");
    prefs.setInt("alpha", 4);
    prefs.setInt("zeta", 5);
    ASSERT_TRUE(prefs.save());
    const std::string text = Files::readAll(file).value_or("");
    const std::size_t zeta = text.find("\"zeta\"");
    const std::size_t mid = text.find("\"mid\"");
    const std::size_t alpha = text.find("\"alpha\"");
    EXPECT_LT(zeta, mid);
    EXPECT_LT(mid, alpha);
    // npos is the largest size_t, so a missing alpha would pass the comparison above. A missing
    // zeta or mid would already fail one of the two.
    EXPECT_NE(alpha, std::string::npos);
    EXPECT_EQ(reopen()->getInt("zeta"), 5);
}

TEST_F(PreferencesTest, FloatsRoundTripBitForBit) {
    // Chosen for the edges: a negative zero, the smallest and largest magnitudes, infinities, and
    // 16777217, which a float rounds to 16777216.
    const float values[] = {
        0.1f, 1.0f / 3.0f, -0.0f, 16777217.0f, std::numeric_limits<float>::min(),
        std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
        -std::numeric_limits<float>::max(), std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(), 123456.789f,
    };
    {
        Preferences prefs(file, log);
        for (std::size_t i = 0; i < std::size(values); ++i) {
            prefs.setFloat("f" + std::to_string(i), values[i]);
        }
        // Kept out of the array because NaN is tested by isnan, not by its bits.
        prefs.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
        ASSERT_TRUE(prefs.save());
    }
    const auto prefs = reopen();
    for (std::size_t i = 0; i < std::size(values); ++i) {
        // 42 is not among the values, so an entry lost on the way cannot pass as a good one.
        const float read = prefs->getFloat("f" + std::to_string(i), 42.0f);
        // Compares bytes because == treats -0.0 and 0.0 as equal and would miss a lost sign.
        EXPECT_EQ(std::memcmp(&read, &values[i], sizeof read), 0) << values[i] << " read as " << read;
    }
    EXPECT_TRUE(std::isnan(prefs->getFloat("nan")));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PreferencesTest, FileIsTheTabIndentedJsonDocumentOfTheEntries) {
    // Keys and texts that need escaping, multi-byte and broken UTF-8, and numbers whose shortest text
    // takes each of the fixed, exponent and integral forms.
    const std::string texts[] = {"plain", "", "quote \" and \\ slash", "tab\tline\nnul\x01\x1f\x7f",
                                 "h\xc3\xa9llo \xe2\x82\xac", "cut \xc3", "bad \xff\xfe end"};
    const float floats[] = {0.1f, -0.0f, 0.0f, 1.0f, 1e-7f, 123456.789f, 1e20f, 16777217.0f,
                            std::numeric_limits<float>::denorm_min(), -std::numeric_limits<float>::max()};
    const int ints[] = {0, -1, INT_MIN, INT_MAX};
    // An independent writer supplies the expected text. The ordered variant keeps insertion order,
    // without which the byte comparison below would fail.
    nlohmann::ordered_json expected = nlohmann::ordered_json::object();
    Preferences prefs(file, log);
    // Mirrors one entry of the file: the key maps to an object with the type letter under "t" and
    // the value under "v".
    const auto add = [&](const std::string& key, const char* type, nlohmann::ordered_json value) {
        expected[key] = {{"t", type}, {"v", std::move(value)}};
    };
    for (std::size_t i = 0; i < std::size(texts); ++i) {
        // The text is used in the key as well, so keys pass through the same escaping. The number
        // keeps keys distinct, and the empty text becomes "#1".
        prefs.setString(texts[i] + "#" + std::to_string(i), texts[i]);
        add(texts[i] + "#" + std::to_string(i), "s", texts[i]);
    }
    for (std::size_t i = 0; i < std::size(floats); ++i) {
        prefs.setFloat("f" + std::to_string(i), floats[i]);
        // Floats appear in the file as the double they widen to, so 0.1f is written as
        // 0.10000000149011612 and not as 0.1.
        add("f" + std::to_string(i), "f", static_cast<double>(floats[i]));
    }
    // JSON has no number for NaN or the infinities, so these are stored as text under the float
    // type.
    prefs.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    add("nan", "f", "nan");
    prefs.setFloat("-inf", -std::numeric_limits<float>::infinity());
    add("-inf", "f", "-inf");
    for (std::size_t i = 0; i < std::size(ints); ++i) {
        prefs.setInt("i" + std::to_string(i), ints[i]);
        add("i" + std::to_string(i), "i", ints[i]);
    }
    ASSERT_TRUE(prefs.save());
    // Compares the whole file, final newline included. The dump uses one tab per level, leaves
    // valid multi-byte text unescaped and puts the Unicode replacement character where UTF-8 is
    // broken.
    EXPECT_EQ(Files::readAll(file).value_or(""),
              expected.dump(1, '\t', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
    EXPECT_EQ(reopen()->getString("quote \" and \\ slash#2"), "quote \" and \\ slash");
}

TEST_F(PreferencesTest, SaveWritesOnlyWhenSomethingChanged) {
    Preferences prefs(file, log);
    // Nothing to write counts as success, and no file is created.
    EXPECT_TRUE(prefs.save());
    EXPECT_FALSE(fs::exists(file));
    prefs.setInt("a", 1);
    ASSERT_TRUE(prefs.save());
    // With the file gone, any write that should not happen would bring it back.
    fs::remove(file);
    prefs.setInt("a", 1); // the same value is no change
    prefs.deleteKey("missing");
    EXPECT_FALSE(prefs.isDirty());
    EXPECT_TRUE(prefs.save());
    EXPECT_FALSE(fs::exists(file));
    prefs.setFloat("a", 1.0f); // the same number with another type is
    EXPECT_TRUE(prefs.isDirty());
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAll) {
    {
        Preferences prefs(file, log);
        prefs.setInt("a", 1);
        prefs.setInt("b", 2);
        prefs.setInt("c", 3);
        prefs.deleteKey("b");
        EXPECT_FALSE(prefs.hasKey("b"));
        // c was stored after b, so it must still be found once b is taken out from before it.
        EXPECT_EQ(prefs.getInt("c"), 3);
        ASSERT_TRUE(prefs.save());
    }
    {
        const auto prefs = reopen();
        EXPECT_EQ(prefs->getInt("a"), 1);
        EXPECT_FALSE(prefs->hasKey("b"));
        EXPECT_EQ(prefs->getInt("c"), 3);
        prefs->deleteAll();
        EXPECT_FALSE(prefs->hasKey("a"));
        EXPECT_TRUE(prefs->isDirty());
        ASSERT_TRUE(prefs->save());
    }
    EXPECT_FALSE(reopen()->hasKey("a"));
    // deleteAll() changes memory until save() runs; the file then stays, holding an empty object.
    EXPECT_EQ(Files::readAll(file), "{}\n");
}

// A first start is not a fault: a missing file gives an empty store, no log line and nothing to
// save.
TEST_F(PreferencesTest, MissingFileIsAnEmptyStoreWithoutError) {
    const auto prefs = reopen();
    EXPECT_FALSE(prefs->hasKey("a"));
    EXPECT_FALSE(prefs->isDirty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PreferencesTest, DamagedFileIsMovedAsideWithOneErrorLine) {
    std::string valid;
    {
        Preferences prefs(file, log);
        prefs.setInt("gold", 100);
        prefs.setString("name", "player");
        ASSERT_TRUE(prefs.save());
        valid = Files::readAll(file).value_or("");
    }
    // Besides broken text, these are valid JSON of the wrong form: no object at the top, a missing
    // or mistyped value, an unknown type letter, a repeated key. 5.0 is not taken as an int,
    // 2147483648 is INT_MAX + 1, and 1e39 exceeds the largest float, about 3.4e38.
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
        // An empty folder for each text, so the file moved aside is number 1 every time.
        fs::remove_all(folder);
        fs::create_directories(folder);
        std::ofstream(file, std::ios::binary) << text;
        // Drops the lines of the previous round, so the count below belongs to this load.
        log.clearCaptured();

        const auto prefs = reopen();
        // Loading is all or nothing: entries before the damage are not kept, and a repeated key
        // yields neither of its values.
        EXPECT_FALSE(prefs->hasKey("gold"));
        EXPECT_FALSE(prefs->hasKey("a"));
        ASSERT_EQ(log.lines().size(), 1u);
        EXPECT_EQ(log.lines()[0].kind, LogKind::Error);
        EXPECT_FALSE(fs::exists(file));
        // The damaged text is kept unchanged under the new name, so its content is not lost.
        EXPECT_EQ(Files::readAll(folder / "prefs.json.damaged-1"), text);
    }
}

TEST_F(PreferencesTest, EachDamagedFileGetsItsOwnName) {
    std::ofstream(file) << "{";
    // Opening the store is enough to move the file; the returned store is dropped at once.
    reopen();
    std::ofstream(file) << "[";
    const auto prefs = reopen();
    EXPECT_EQ(Files::readAll(folder / "prefs.json.damaged-1"), "{");
    // The second damaged file takes the next free number instead of overwriting the first.
    EXPECT_EQ(Files::readAll(folder / "prefs.json.damaged-2"), "[");
    // The fresh store saves normally afterwards.
    prefs->setInt("a", 1);
    ASSERT_TRUE(prefs->save());
    EXPECT_EQ(reopen()->getInt("a"), 1);
}

TEST_F(PreferencesTest, AFailedSaveIsLoggedAndStaysDirty) {
    // A regular file stands where the path below needs a folder, so the preferences file cannot be
    // created there.
    std::ofstream(folder / "blocker") << "a file where a folder should be";
    Preferences prefs(folder / "blocker" / "prefs.json", log);
    prefs.setInt("a", 1);
    EXPECT_FALSE(prefs.save());
    // Staying dirty matters because save() writes only when something changed; a cleared flag
    // would make the next attempt do nothing.
    EXPECT_TRUE(prefs.isDirty());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].kind, LogKind::Error);
}

} // namespace
} // namespace engine
