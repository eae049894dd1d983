/*
 * Covers the VoUtil helpers that work through the running world: stored preferences, logging and
 * asserts, the delayed quit, name filters, identifiers, screen size and time measurement. The
 * tests move time on with stepFrames and advanceWallClock, and read the outcome from return
 * values, the world's log lines and its quit flag. Sixty frames count as one second of world time.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/testing/WorldTest.h"
#include "framework/MainToIngameBase.h"
#include "framework/VoUtil.h"

namespace {

class VoUtilServicesTest : public engine::testing::WorldTest {};

TEST_F(VoUtilServicesTest, PreferenceEntriesReadBackAsTextIntegerAndNumber)
{
    // Each stored text is read in three ways. The integer reader accepts spaces around the number
    // and a sign, but gives 0 for a fraction, an exponent, a comma or a value above 2147483647.
    // The number reader accepts all of these. A stored "Default" reads like an entry that was
    // never written.
    const struct {
        const char* stored;  // null: never written
        const char* text;
        int integer;
        double number;
    } cases[] = {
        {nullptr, "", 0, 0.0},
        {"Default", "", 0, 0.0},
        {"12.5", "12.5", 0, 12.5},
        {" 42 ", " 42 ", 42, 42.0},
        {"-7", "-7", -7, -7.0},
        {"+8", "+8", 8, 8.0},
        {"1,234.5", "1,234.5", 0, 1234.5},
        {"2e3", "2e3", 0, 2000.0},
        {"3000000000", "3000000000", 0, 3e9},
        {"abc", "abc", 0, 0.0},
        {"1.2.3", "1.2.3", 0, 0.0},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case has its own key, so the first one really reads an entry that doesn't exist.
        const std::string key = "Key" + std::to_string(n++);
        if (c.stored != nullptr) {
            VoUtil::Set_Encrypt(key, c.stored);
        }
        EXPECT_EQ(VoUtil::Get_Decrypt(key), c.text) << key;
        EXPECT_EQ(VoUtil::Get_Decrypt_int(key), c.integer) << key;
        EXPECT_DOUBLE_EQ(VoUtil::Get_Decrypt_double(key), c.number) << key;
    }
}

TEST_F(VoUtilServicesTest, LoggingWritesOnlyErrorsAndAssertsFailLoudly)
{
    VoUtil::LogError("gold {0:#,###}", 12000);
    // Without arguments the text is not treated as a format, so the braces of JSON come through
    // unchanged.
    VoUtil::LogError("{\"raw\": true}");
    VoUtil::LogWarning("warn {0}", 1);
    VoUtil::Log("debug {0}", 2);
    // Verify doesn't throw. It writes its message when the condition is false, and nothing when no
    // message is given.
    VoUtil::Verify(false);
    VoUtil::Verify(true, "not written");
    VoUtil::Verify(false, "verify {0}", 3);
    EXPECT_EQ(errorLines(), (std::vector<std::string>{"gold 12,000", "{\"raw\": true}", "verify 3"}));
    EXPECT_TRUE(logLines(engine::LogKind::Warning).empty());
    clearLog();

    EXPECT_NO_THROW(VoUtil::Assert(true, "fine"));
    EXPECT_THROW(VoUtil::Assert(false), std::logic_error);
    EXPECT_TRUE(world().log().lines().empty());
    // Each failed Assert throws, but the log kind differs: a plain message is written as an error,
    // one with format arguments as an ordinary log line. The bare form above writes nothing.
    EXPECT_THROW(VoUtil::Assert(false, "as error"), std::logic_error);
    EXPECT_THROW(VoUtil::Assert(false, "as info {0}", 4), std::logic_error);
    EXPECT_EQ(errorLines(), std::vector<std::string>{"as error"});
    EXPECT_EQ(logLines(engine::LogKind::Log), std::vector<std::string>{"as info 4"});

    // The exception is built and returned, not thrown; throwing is left to the caller.
    const std::invalid_argument made = VoUtil::GetExceptionMsg("bad {0}", "input");
    EXPECT_STREQ(made.what(), "bad input");
    EXPECT_FALSE(VoUtil::GetCallStack().empty());
}

TEST_F(VoUtilServicesTest, ErrorsForTheServerAreOnlyLogged)
{
    // Code 5 has a built-in text, used only when the caller passes none. Code 3 has none, so an
    // empty line is logged.
    VoUtil::LogErrorToServer(5, "");
    VoUtil::LogErrorToServer(3, "");
    VoUtil::LogErrorToServer(5, "own text");
    EXPECT_EQ(errorLines(), (std::vector<std::string>{"시간이 초과되었습니다. 다시 시도해주세요.", "", "own text"}));
}

TEST_F(VoUtilServicesTest, QuitHappensHalfASecondLaterEvenWhenThePlayModeChanges)
{
    auto& driver = world().createObject("MainToIngame").addComponent<MainToIngameBase>();
    VoUtil::Quit();
    // Half a second is 30 frames. After 2 + 28 frames the quit is still pending, and two more
    // complete it. The mode changes in between, while the wait is running, and must not cancel it.
    stepFrames(2);
    driver.m_eGameMode = eGameMode::PvP;
    stepFrames(28);
    EXPECT_FALSE(world().quitRequested());
    stepFrames(2);
    EXPECT_TRUE(world().quitRequested());
}

TEST_F(VoUtilServicesTest, NicknameCharacters)
{
    // Valid are the complete Hangul syllables from 가 to 힣 and the ASCII letters and digits. The
    // empty text passes because it holds no wrong character.
    const struct {
        const char* text;
        bool valid;
    } cases[] = {
        {"", true},
        {"Hero123", true},
        {"용사abc9", true},
        {"힣가", true},
        {"ㄱ", false},         // compatibility jamo U+3131
        {"Ａ", false},         // full-width letter
        {"my hero", false},
        {"my_hero", false},
        {"é", false},
        {"\xEA\xB0", false},  // a cut multi-byte sequence
        {"\xC0\x80", false},  // an overlong encoding
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VoUtil::IsValidString(c.text), c.valid) << c.text;
    }
    EXPECT_EQ(VoUtil::GetStringOnlyKorean("a용b사ㄱ1 !"), "용사");
    EXPECT_EQ(VoUtil::GetStringOnlyEnglish("a용B사_z9"), "aBz");
    // A cut sequence near the end takes only its own bytes with it.
    EXPECT_EQ(VoUtil::GetStringOnlyEnglish("x\xF0" "ab"), "xab");
}

TEST_F(VoUtilServicesTest, IdentifiersAndScreenSize)
{
    const std::string guid = VoUtil::GetGUID();
    ASSERT_EQ(guid.size(), 36u);
    // The form is 8-4-4-4-12 lowercase hex digits. The casts are needed because the character
    // tests are undefined for negative char values.
    for (std::size_t i = 0; i < guid.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            EXPECT_EQ(guid[i], '-');
        } else {
            EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(guid[i])) && !std::isupper(static_cast<unsigned char>(guid[i])));
        }
    }
    EXPECT_NE(VoUtil::GetGUID(), guid);
    EXPECT_EQ(VoUtil::GetUUID(), world().device().deviceId());

    EXPECT_EQ(VoUtil::Width(), 0);
    // Width and Height return references, so they are set by assignment. The restart shows that
    // the values don't survive into a new world.
    VoUtil::Width() = 1080;
    VoUtil::Height() = 2340;
    EXPECT_EQ(VoUtil::Height(), 2340);
    restartWorld();
    EXPECT_EQ(VoUtil::Width(), 0);
}

TEST_F(VoUtilServicesTest, StopwatchAndProfile)
{
    EXPECT_EQ(VoUtil::StopStopWatch(), engine::TimeSpan(0));
    VoUtil::StartStopWatch();
    stepFrames(60);
    EXPECT_EQ(VoUtil::StopStopWatch(), engine::TimeSpan::FromSeconds(1));
    // The second stop returns the same second again: time that passes after a stop isn't added.
    stepFrames(60);
    EXPECT_EQ(VoUtil::StopStopWatch(), engine::TimeSpan::FromSeconds(1));

    EXPECT_THROW(VoUtil::ProfileCurrent(), std::logic_error);
    EXPECT_EQ(errorLines(), std::vector<std::string>{"call profilestart first"});

    // The profile texts come from the wall clock, which is set and advanced here separately from
    // the frames. 65 seconds read as 00:01:05.
    world().clock().setWallClock(engine::DateTime(2024, 3, 9, 10, 0, 0));
    VoUtil::ProfileStart();
    advanceWallClock(65);
    EXPECT_EQ(VoUtil::ProfileCurrent(),
              "시작 : 2024.03.09.10.00.00\n현재 : 2024.03.09.10.01.05\n걸린시간 : 00:01:05");
    // Finishing discards the start time, so asking for the current profile fails again as it did
    // before the start.
    VoUtil::ProfileFinish();
    EXPECT_THROW(VoUtil::ProfileCurrent(), std::logic_error);
}

}  // namespace
