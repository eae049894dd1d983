/*
 * Checks music fades, volume control and the rules that decide whether an effect is heard. The
 * fixture clones the sound template, and a recording mixer notes the voices that start, so the
 * tests compare names and counts instead of listening. The seen index splits that record into a
 * part already examined and a part still to check; mark moves it forward. Music sits on two
 * sources that play together, with their volumes deciding which one is audible, while effects
 * appear as one-shot records.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingMixer.h"
#include "engine/testing/WorldTest.h"
#include "engine/ui/ButtonSound.h"
#include "engine/ui/UiSystem.h"
#include "framework/OptionManagerBase.h"
#include "framework/SoundManager.h"
#include "framework/VoUtil.h"

namespace {

class TestOptions : public OptionManagerBase {};

class SoundManagerTest : public engine::testing::WorldTest {
protected:
    SoundManagerTest()
    {
        engine::SceneObject* copy = VoUtil::Get_Clone(SoundManager::TemplatePath);
        // Stays null if the template cannot be cloned. The accessors below dereference player
        // without a check, so they need a successful clone.
        player = copy != nullptr ? copy->getComponent<SoundManager>() : nullptr;
    }

    engine::RecordingMixer& mixer() { return *world().system<engine::AudioSystem>().recording(); }
    engine::AudioSource& base() { return *player->aBGM_Base; }
    engine::AudioSource& boss() { return *player->aBGM_Boss; }
    // Forgets the voices started so far (they go on sounding).
    void mark() { seen = mixer().records().size(); }
    // Names of the one-shot clips started since the last mark; marks again.
    std::vector<std::string> takeOneShots()
    {
        std::vector<std::string> names;
        const auto& records = mixer().records();
        for (std::size_t i = seen; i < records.size(); ++i) {
            if (records[i].play.oneShot) {
                names.push_back(records[i].play.clip);
            }
        }
        mark();
        return names;
    }
    // Voices of a clip started since the last mark.
    int voicesOf(const std::string& clip)
    {
        // Counts looped voices too and, unlike takeOneShots, does not move the mark, so it can be
        // asked repeatedly about the same stretch.
        int n = 0;
        const auto& records = mixer().records();
        for (std::size_t i = seen; i < records.size(); ++i) {
            n += records[i].play.clip == clip ? 1 : 0;
        }
        return n;
    }

    SoundManager* player = nullptr;
    std::size_t seen = 0;
};

TEST_F(SoundManagerTest, TemplateHoldsTheClipsAndWakingStartsBothTracks)
{
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(SoundManager::Instance(), player);
    ASSERT_GE(player->arr_AudioClip.size(), 13u);
    EXPECT_EQ(player->arr_AudioClip[10]->name, "Victory");
    EXPECT_EQ(player->arr_AudioClip[11]->name, "MonsterDie");
    EXPECT_EQ(player->arr_AudioClip[12]->name, "LabelEffect");
    for (const char* asked : {"GetCoin", "GetItem", "GetScroll", "ArmorHit", "Magic Heal 05",
                              "Metal Weapon Hit Metal 1_1", "Sword Swing 1_1", "Sword Whoosh", "LanceShot", "Footstep"}) {
        // The names lead to different clips, so these calls can follow one another without a wait
        // although a repeat of one clip would be dropped.
        player->PlaySound(asked);
        EXPECT_EQ(takeOneShots().size(), 1u) << asked;
    }

    EXPECT_EQ(base().clip(), player->BGM_Base);
    EXPECT_TRUE(base().loop());
    EXPECT_FLOAT_EQ(base().volume(), 0.45f);
    EXPECT_TRUE(base().isPlaying());
    EXPECT_EQ(boss().clip(), player->BGM_Boss);
    // The boss track already plays, but at volume 0, so the switch to it is a change of volumes.
    EXPECT_FLOAT_EQ(boss().volume(), 0.0f);
    EXPECT_TRUE(boss().isPlaying());
}

// Separate from the fixture above because that one clones a SoundManager in its constructor, and
// this test needs a world that has none until the first load.
class SoundStartupTest : public engine::testing::WorldTest {};

TEST_F(SoundStartupTest, StartUpHookMakesOneCopyKeptAcrossLoads)
{
    world().registerScene("First", [](engine::Scene&) {});
    world().registerScene("Second", [](engine::Scene&) {});
    SoundManager::InstallStartupHook(world());
    EXPECT_EQ(SoundManager::Instance(), nullptr);

    world().loadScene("First");
    SoundManager* made = SoundManager::Instance();
    ASSERT_NE(made, nullptr);

    world().loadScene("Second");
    EXPECT_EQ(SoundManager::Instance(), made);
    EXPECT_EQ(world().findObjectsOfType<SoundManager>().size(), 1u);
    EXPECT_TRUE(made->aBGM_Base->isPlaying());
}

TEST_F(SoundManagerTest, BossFadeTakesFortySixTicksAndSilencesTheNormalTrack)
{
    mark();
    // Each tick adds 0.01 to the boss track and takes 0.005 from the normal one. After 45 ticks
    // the normal track is at 0.45 - 0.225 = 0.225, while the float sum of the boss track is still
    // just under 0.45. That is why the fade needs a 46th tick, which brings 0.46 and sets the
    // normal track to 0.
    for (int tick = 0; tick < 45; ++tick) {
        player->PlayBGM();
    }
    EXPECT_LT(boss().volume(), 0.45f);
    EXPECT_NEAR(base().volume(), 0.225f, 1e-5f);
    EXPECT_EQ(voicesOf("BGM_Boss"), 1);  // restarted from its start on the first tick

    player->PlayBGM();
    EXPECT_NEAR(boss().volume(), 0.46f, 1e-5f);
    EXPECT_FLOAT_EQ(base().volume(), 0.0f);
    // Silenced by volume only; the source itself keeps running.
    EXPECT_TRUE(base().isPlaying());
}

TEST_F(SoundManagerTest, BossFadeRunsOnGameTimeAndEndsItself)
{
    player->BossBGM();
    setTimeScale(0.0f);
    stepSeconds(1.0);
    EXPECT_NEAR(boss().volume(), 0.01f, 1e-6f);  // only the first tick, without delay

    setTimeScale(1.0f);
    // One second of game time is enough for the remaining 45 ticks, after which the repeating call
    // has cancelled itself.
    stepSeconds(1.0);
    EXPECT_FALSE(player->isInvoking("PlayBGM"));
    EXPECT_NEAR(boss().volume(), 0.46f, 1e-5f);
    EXPECT_FLOAT_EQ(base().volume(), 0.0f);

    player->BossBGM();  // already audible: one step and the tick cancels itself
    stepFrames(1);
    EXPECT_FALSE(player->isInvoking("PlayBGM"));
    EXPECT_NEAR(boss().volume(), 0.47f, 1e-5f);
}

TEST_F(SoundManagerTest, ReturnToNormalOrDuelMusicIsACut)
{
    player->BossBGM();
    stepSeconds(1.0);

    mark();
    // One frame completes the return: the boss track drops straight to 0 and the normal clip
    // starts anew at 0.46, with no repeating call left over.
    player->BaseBGM();
    stepFrames(1);
    EXPECT_FALSE(player->isInvoking("PlayBase"));
    EXPECT_FLOAT_EQ(boss().volume(), 0.0f);
    EXPECT_NEAR(base().volume(), 0.46f, 1e-5f);
    EXPECT_EQ(voicesOf("BGM_Base"), 1);

    player->PvPBGM();
    stepFrames(1);
    // The duel music has no source of its own; it replaces the clip on the base source.
    EXPECT_EQ(base().clip(), player->BGM_PvP);
    EXPECT_NEAR(base().volume(), 0.81f, 1e-5f);
}

TEST_F(SoundManagerTest, MenuVolumeGoesToTheAudibleTrackAndSetsTheFlag)
{
    // The value passed in decides the flag as well as the volume: 0.25 marks a menu as open and
    // 0.5 marks it as closed. Other callers of this method therefore also influence which effects
    // are heard.
    player->SetBGMVolum(0.25f);
    EXPECT_TRUE(player->bMenu);
    EXPECT_FLOAT_EQ(base().volume(), 0.25f);
    player->SetBGMVolum(0.5f);
    EXPECT_FALSE(player->bMenu);
    EXPECT_FLOAT_EQ(base().volume(), 0.5f);  // not back to 0.45

    player->BossBGM();
    stepSeconds(1.0);
    // After the fade the boss track is the audible one, so the same call now goes there and must
    // not wake the silent base track.
    player->SetBGMVolum(0.25f);
    EXPECT_FLOAT_EQ(boss().volume(), 0.25f);
    EXPECT_FLOAT_EQ(base().volume(), 0.0f);
    player->SetBGMVolum(0.5f);
    EXPECT_FLOAT_EQ(boss().volume(), 0.5f);
}

TEST_F(SoundManagerTest, MenuMutesOnlyTheInGameEffects)
{
    struct Case {
        const char* name;
        void (*play)(SoundManager&);
        bool heardWithMenu;
    };
    const Case cases[] = {
        {"PlayWin", [](SoundManager& s) { s.PlayWin(); }, true},
        {"LabelEffectSound", [](SoundManager& s) { s.LabelEffectSound(); }, true},
        {"PlayDie", [](SoundManager& s) { s.PlayDie(); }, false},
        {"PlaySound", [](SoundManager& s) { s.PlaySound("GetCoin"); }, false},
        {"InGameUISoundPlay", [](SoundManager& s) { s.InGameUISoundPlay(s.arr_AudioClip[3]); }, false},
    };
    mark();
    for (const Case& c : cases) {
        // Clears the menu flag that the previous round left set.
        player->SetBGMVolum(0.5f);
        c.play(*player);
        EXPECT_EQ(takeOneShots().size(), 1u) << c.name << " without a menu";
        // Longer than the tenth of a second in which a repeated clip is dropped; without the wait,
        // the second play could be silent for that reason instead of because of the menu.
        stepSeconds(0.2);
        player->SetBGMVolum(0.25f);
        c.play(*player);
        EXPECT_EQ(takeOneShots().size(), c.heardWithMenu ? 1u : 0u) << c.name << " with a menu";
        stepSeconds(0.2);
    }
}

TEST_F(SoundManagerTest, ButtonSoundsFollowTheirInGameFlag)
{
    auto& inGame = world().createObject("InGameButton").addComponent<engine::ui::ButtonSound>();
    inGame.setClip(player->arr_AudioClip[0]);
    inGame.bInGame = true;
    auto& menu = world().createObject("MenuButton").addComponent<engine::ui::ButtonSound>();
    menu.setClip(player->arr_AudioClip[1]);
    player->SetBGMVolum(0.25f);
    mark();

    inGame.play();
    menu.play();

    // Only the second clip is heard: the menu flag blocks the button marked bInGame and lets the
    // other through.
    EXPECT_EQ(takeOneShots(), std::vector<std::string>{"GetItem"});
}

TEST_F(SoundManagerTest, SoundOptionOffSilencesEveryEffect)
{
    auto& options = world().createObject("Options").addComponent<TestOptions>();
    options.m_Sound = false;
    mark();

    player->PlayWin();
    player->PlaySound("GetCoin");
    // Set after the first two plays, so an open menu cannot be what silenced them.
    // LabelEffectSound is normally heard with a menu, which leaves the option as the reason.
    player->SetBGMVolum(0.25f);
    player->LabelEffectSound();

    EXPECT_TRUE(takeOneShots().empty());
    EXPECT_TRUE(base().isPlaying());  // the music is not this rule's
}

TEST_F(SoundManagerTest, SameClipWithinATenthOfASecondAndQuietPlaysAreDropped)
{
    mark();
    player->PlaySound("GetCoin");
    player->PlaySound("GetCoin");
    player->PlaySound("GetItem");
    // The window is kept per clip: the second GetCoin is dropped, yet GetItem plays at the same
    // moment.
    EXPECT_EQ(takeOneShots(), (std::vector<std::string>{"GetCoin", "GetItem"}));

    setTimeScale(0.0f);  // the window is on the unscaled clock
    stepSeconds(0.05);
    player->PlaySound("GetItem");
    EXPECT_TRUE(takeOneShots().empty());
    stepSeconds(0.1);
    player->PlaySound("GetItem");
    EXPECT_EQ(takeOneShots().size(), 1u);

    engine::ui::UiSound& sound = world().system<engine::ui::UiSystem>().sound();
    // At a global volume of 0.01 the play is dropped, while 0.02 lets it through. The wait in
    // between rules out the repeat window.
    sound.setGlobalVolume(0.01f);
    player->PlayWin();
    EXPECT_TRUE(takeOneShots().empty());
    stepSeconds(0.2);
    sound.setGlobalVolume(0.02f);
    player->PlayWin();
    EXPECT_EQ(takeOneShots().size(), 1u);
}

TEST_F(SoundManagerTest, PlaySoundTakesTheFirstMatchAndIgnoresUnknownNames)
{
    mark();
    // A partial name is enough. Both Sword Swing 1_1 and Sword Whoosh would fit, and the earlier
    // one in the array wins.
    player->PlaySound("Sword");
    player->PlaySound("sword");  // case-sensitive
    player->PlaySound("Dragon Roar");

    EXPECT_EQ(takeOneShots(), std::vector<std::string>{"Sword Swing 1_1"});
    EXPECT_TRUE(errorLines().empty());
}

}  // namespace
