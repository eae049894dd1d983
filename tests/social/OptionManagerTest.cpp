/*
 * Checks how the device options are read from the preferences and applied to sound, resolution and
 * frame rate when the keeper component is created. Tests that need stored values or another screen
 * size put them in place before they create the keeper, since the effects are expected right after
 * creation. Results are read back from the keeper's fields, the listener volume, the last
 * resolution request and the target frame rate. The screen size is shared state in VoUtil, so the
 * fixture sets it again for each test.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingMixer.h"
#include "engine/testing/WorldTest.h"
#include "engine/ui/UiSystem.h"
#include "framework/VoUtil.h"
#include "social/OptionManager.h"

namespace {

class OptionManagerTest : public engine::testing::WorldTest {
protected:
    OptionManagerTest()
    {
        VoUtil::Width() = 1080;
        VoUtil::Height() = 2340;
    }

    OptionManager& make() { return world().createObject("OptionManager").addComponent<OptionManager>(); }
    float listener() { return world().system<engine::AudioSystem>().listenerVolume(); }
    engine::ResolutionRequest lastResolution() { return world().device().resolutionRequests().back(); }
};

TEST_F(OptionManagerTest, NoStoredOptionsMeanSoundOnMoneyEffectOnFullResolutionAndSixtyFrames)
{
    OptionManager& options = make();

    EXPECT_EQ(OptionManager::Instance(), &options);
    EXPECT_TRUE(options.m_Sound);
    EXPECT_TRUE(options.m_MoneyEffect);
    EXPECT_FLOAT_EQ(options.m_Resolution, 1.0f);
    EXPECT_EQ(options.m_Framelimit, 60);
    EXPECT_FLOAT_EQ(listener(), 1.0f);
    EXPECT_EQ(lastResolution().width, 1080);
    EXPECT_EQ(lastResolution().height, 2340);
    EXPECT_TRUE(lastResolution().fullScreen);
    EXPECT_EQ(world().device().targetFrameRate(), 60);
}

TEST_F(OptionManagerTest, AStoredSwitchIsOnOnlyWhenItIsExactlyOne)
{
    struct Case {
        int stored;
        bool on;
    };
    // The stored number is compared with 1, not tested for non-zero: 2 and -1 leave both flags
    // false and the listener at volume 0.
    for (const Case c : {Case{1, true}, Case{0, false}, Case{2, false}, Case{-1, false}}) {
        world().prefs().setInt("Option_Sound", c.stored);
        world().prefs().setInt("Option_MoneyEffect", c.stored);
        OptionManager& options = make();
        EXPECT_EQ(options.m_Sound, c.on) << c.stored;
        EXPECT_EQ(options.m_MoneyEffect, c.on) << c.stored;
        EXPECT_FLOAT_EQ(listener(), c.on ? 1.0f : 0.0f) << c.stored;
        // The keeper has to go at once, so that the next case creates a new one that reads the
        // newly stored value.
        world().destroyImmediate(options.gameObject());
    }
}

TEST_F(OptionManagerTest, StoredResolutionAndFrameLimitAreApplied)
{
    world().prefs().setFloat("Option_Resolution", 0.75f);
    world().prefs().setInt("Option_Framelimit", 30);

    const OptionManager& options = make();

    EXPECT_FLOAT_EQ(options.m_Resolution, 0.75f);
    // The factor applies to the stored screen size: 1080 * 0.75 = 810 and 2340 * 0.75 = 1755.
    EXPECT_EQ(lastResolution().width, 810);
    EXPECT_EQ(lastResolution().height, 1755);
    EXPECT_EQ(world().device().targetFrameRate(), 30);
}

TEST_F(OptionManagerTest, ResolutionIsLeftAloneBeforeTheScreenSizeIsStored)
{
    VoUtil::Width() = 0;
    VoUtil::Height() = 0;
    make();
    EXPECT_TRUE(world().device().resolutionRequests().empty());
    // A zero size skips the resolution request alone; the frame rate is still applied.
    EXPECT_EQ(world().device().targetFrameRate(), 60);
}

TEST_F(OptionManagerTest, SoundOffSilencesTheInterfaceOneShot)
{
    world().prefs().setInt("Option_Sound", 0);
    make();
    auto clip = engine::AudioClip::Make("Click", 0.2f);
    engine::RecordingMixer& mixer = *world().system<engine::AudioSystem>().recording();

    EXPECT_EQ(world().system<engine::ui::UiSystem>().sound().play(clip), 0);
    EXPECT_TRUE(mixer.records().empty());

    // Changing the field is enough, with no stored preference and no new keeper: the interface
    // sound looks at the live flag on each play.
    OptionManager::Instance()->m_Sound = true;
    EXPECT_NE(world().system<engine::ui::UiSystem>().sound().play(clip), 0);
}

TEST_F(OptionManagerTest, StartUpHookMakesTheKeeperAndKeepsIt)
{
    world().registerScene("First", [](engine::Scene&) {});
    world().registerScene("Second", [](engine::Scene&) {});
    OptionManager::InstallStartupHook(world());
    // Installing the hook creates nothing yet; the keeper appears with the first scene load.
    EXPECT_EQ(OptionManager::Instance(), nullptr);

    world().loadScene("First");
    OptionManager* made = OptionManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject().name(), "OptionManager");

    world().loadScene("Second");
    EXPECT_EQ(OptionManager::Instance(), made);
}

}  // namespace
