// Preferences across restarts, device facts and the data folder of a world.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/testing/WorldTest.h"

namespace {

class WorldServicesTest : public engine::testing::WorldTest {};

TEST_F(WorldServicesTest, PreferencesSurviveARestartAndDeleteAllEmptiesThem)
{
    world().prefs().setInt("Option_Sound", 1);
    world().prefs().setString("Money_Gold", "12.5");
    // Nothing was saved by hand, so closing the world has to write the preferences out.
    restartWorld();
    EXPECT_EQ(world().prefs().getInt("Option_Sound"), 1);
    EXPECT_EQ(world().prefs().getString("Money_Gold"), "12.5");
    world().prefs().deleteAll();
    restartWorld();
    EXPECT_FALSE(world().prefs().hasKey("Option_Sound"));
}

TEST_F(WorldServicesTest, TruncatedPreferencesAreSetAsideAndTheStoreStartsEmpty)
{
    world().prefs().setInt("Option_Sound", 1);
    // Saved by hand so that the file exists to be cut. The test also relies on the closing world
    // not writing the intact value back over the cut file.
    world().prefs().save();
    const auto file = world().dataFolder() / "prefs.json";
    const auto size = std::filesystem::file_size(file);
    // Half of the file leaves its JSON without an end, so it cannot be parsed.
    std::filesystem::resize_file(file, size / 2);
    restartWorld();
    EXPECT_FALSE(world().prefs().hasKey("Option_Sound"));
    EXPECT_EQ(errorLines().size(), 1u);
    int asideFiles = 0;
    for (const auto& entry : std::filesystem::directory_iterator(world().dataFolder())) {
        // Matches on the start of the name, so whatever follows "damaged" is accepted and
        // prefs.json itself is not counted.
        asideFiles += entry.path().filename().string().find("prefs.json.damaged") == 0 ? 1 : 0;
    }
    EXPECT_EQ(asideFiles, 1);
}

TEST_F(WorldServicesTest, DeviceFacts)
{
    const std::string id = world().device().deviceId();
    EXPECT_EQ(id.size(), 32u);
    // The id has to be stored, not made anew for each world.
    restartWorld();
    EXPECT_EQ(world().device().deviceId(), id);
    EXPECT_EQ(world().device().screenWidth(), 1080);
    EXPECT_EQ(world().device().screenHeight(), 2340);
    EXPECT_FALSE(world().device().appVersion().empty());
    EXPECT_EQ(engine::Device::languageFromLocale("ko_KR.UTF-8"), engine::SystemLanguage::Korean);
    EXPECT_EQ(engine::Device::languageFromLocale("en_US.UTF-8"), engine::SystemLanguage::English);
    // Three quarters of 1080 by 2340. The request is both applied to the reported size and
    // recorded.
    world().device().setResolution(810, 1755, true);
    EXPECT_EQ(world().device().screenWidth(), 810);
    EXPECT_EQ(world().device().resolutionRequests().size(), 1u);
}

TEST_F(WorldServicesTest, QuitEndsTheLoopAfterTheCurrentFrame)
{
    class Quitter : public engine::Component {
    public:
        // Asks to quit in the first frame. That frame is still completed, and the other four of
        // the five requested below do not run.
        void Update() override { world().quit(); }
        void OnApplicationQuit() override { ++quits; }
        int quits = 0;
    };
    auto& q = world().createObject("q").addComponent<Quitter>();
    stepFrames(5);
    EXPECT_EQ(world().clock().frameCount(), 1);
    EXPECT_EQ(q.quits, 1);
}

TEST_F(WorldServicesTest, WallClockIsDrivenByHand)
{
    const engine::DateTime start = world().clock().now();
    stepFrames(60);
    // Sixty frames move both clocks by 1 s; this call moves the wall clock alone. Hence 3601 s on
    // one and still 1 s on the other.
    advanceWallClock(3600);
    const double elapsed = (world().clock().now() - start).TotalSeconds();
    EXPECT_NEAR(elapsed, 3601.0, 0.01);
    EXPECT_NEAR(world().clock().monotonicSeconds(), 1.0, 1e-9);
}

}  // namespace
