// Sound: sources, one-shots and the listener volume, as the recording mixer sees them.

#include <gtest/gtest.h>

#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingMixer.h"
#include "engine/testing/WorldTest.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::AudioSystem;
using engine::RecordingMixer;

// Plays sounds through a source or the audio system and reads what reached the recording mixer.
// The mixer belongs to the world's own AudioSystem, so a voice started by the source appears in
// the records the test looks at. Stepping frames lets those voices run out. The last two tests
// leave the source aside, start voices on the mixer itself and pass time with its update().
class AudioTest : public engine::testing::WorldTest {
protected:
    // The mixer is reached through a pointer, so the fixture needs a world whose audio system runs
    // on the recording mixer. The source is built on the object, which therefore has to be
    // declared before it.
    AudioTest()
        : mixer(*world().system<AudioSystem>().recording()),
          object(world().createObject("Speaker")),
          source(object.addComponent<AudioSource>())
    {
    }

    RecordingMixer& mixer;
    engine::SceneObject& object;
    AudioSource& source;
    std::shared_ptr<const AudioClip> coin = AudioClip::Make("GetCoin", 0.5f);
};

TEST_F(AudioTest, VolumeIsClampedAndReadBackAsStored)
{
    const struct {
        float set;
        float read;
    } cases[] = {{1.5f, 1.0f}, {-0.2f, 0.0f}, {0.45f, 0.45f}, {0.46f, 0.46f}};
    for (const auto& c : cases) {
        source.setVolume(c.set);
        // Compared exactly, not nearly: 0.45 and 0.46 must come back as the same floats, with no
        // rounding to coarser steps.
        EXPECT_EQ(source.volume(), c.read) << c.set;
    }
}

TEST_F(AudioTest, OneShotIsRecordedWithClipVolumeAndPitch)
{
    source.setPitch(2.0f);
    source.setVolume(0.8f);
    source.playOneShot(coin, 0.5f);
    const engine::MixerRecord* r = mixer.last();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->play.clip, "GetCoin");
    // The source's volume times the shot's own, 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(r->volume, 0.4f);
    EXPECT_FLOAT_EQ(r->pitch, 2.0f);
    EXPECT_TRUE(r->play.oneShot);
    EXPECT_FALSE(source.isPlaying());  // one-shots are not the source's own clip

    // Goes past the source, so volume and pitch come from the arguments alone. The volume of 3 is
    // clamped to 1, and the returned voice number finds the record.
    const int voice = world().system<AudioSystem>().playOneShot(*coin, 3.0f, 0.5f);
    EXPECT_FLOAT_EQ(mixer.record(voice)->volume, 1.0f);
    EXPECT_FLOAT_EQ(mixer.record(voice)->pitch, 0.5f);
}

TEST_F(AudioTest, OnceClipEndsAfterItsLengthOverPitchInRealTime)
{
    source.setClip(coin);
    // Pitch 2 cuts the 0.5 s clip to 0.25 s, which is 15 frames. The checks are made at 14 and 16,
    // so rounding at the exact end does not matter.
    source.setPitch(2.0f);
    source.play();
    EXPECT_TRUE(source.isPlaying());
    setTimeScale(0.0f);  // sound does not follow the game's time scale
    stepFrames(14);      // 0.233 s
    EXPECT_TRUE(source.isPlaying());
    stepFrames(2);  // 0.267 s: past 0.5 / 2
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, LoopPlaysUntilStoppedAndVolumeChangesReachTheVoice)
{
    source.setClip(AudioClip::Make("BGM", 1.0f, "audio/bgm.ogg"));
    source.setLoop(true);
    source.setVolume(0.45f);
    source.play();
    // Five times the length of the clip, so only looping can keep it playing.
    stepSeconds(5.0);
    EXPECT_TRUE(source.isPlaying());
    // Changes the voice that is already sounding; no new play is needed.
    source.setVolume(0.25f);
    EXPECT_FLOAT_EQ(mixer.last()->volume, 0.25f);
    EXPECT_EQ(mixer.last()->play.file, "audio/bgm.ogg");

    source.play();  // restarts: a new voice
    EXPECT_EQ(mixer.records().size(), 2u);
    // The voice that was cut off keeps its record, marked as stopped.
    EXPECT_TRUE(mixer.records()[0].stopped);
    source.stop();
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioTest, HidingTheObjectStopsItsVoicesAndShowingPlaysWhenAsked)
{
    source.setClip(coin);
    source.setLoop(true);
    source.setPlayOnEnable(true);
    source.play();
    source.playOneShot(coin);
    object.setActive(false);
    // Both voices must be silent, the source's own loop and the one-shot.
    EXPECT_EQ(mixer.playingCount(), 0);
    source.play();  // inactive: nothing
    // Still the two records from before hiding: a play on a hidden object starts no voice.
    EXPECT_EQ(mixer.records().size(), 2u);
    object.setActive(true);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioTest, ListenerVolumeIsClampedAndGoesToTheMixer)
{
    auto& audio = world().system<AudioSystem>();
    audio.setListenerVolume(0.0f);
    EXPECT_EQ(mixer.masterVolume(), 0.0f);
    audio.setListenerVolume(4.0f);
    // Both ends are checked for the clamp, the system's own value and the one handed on to the
    // mixer.
    EXPECT_EQ(audio.listenerVolume(), 1.0f);
    EXPECT_EQ(mixer.masterVolume(), 1.0f);
}

TEST_F(AudioTest, ClipRecordsComeFromTheDataFile)
{
    engine::testing::TempFolder assets;
    std::filesystem::create_directories(assets.path() / "audio");
    std::ofstream(assets.path() / "audio" / "clips.json")
        << R"({"clips": [{"path": "Sound/Monster/BoneDragon_Collapse", "length": 1.25},
                         {"path": "Sound/Bad"}]})";
    world().resources().setAssetsFolder(assets.path());

    const auto clip = AudioClip::Find(world(), "Sound/Monster/BoneDragon_Collapse");
    ASSERT_NE(clip, nullptr);
    // The name is the last part of the path, after the final slash.
    EXPECT_EQ(clip->name, "BoneDragon_Collapse");
    EXPECT_FLOAT_EQ(clip->length, 1.25f);
    // One bad entry is left out and logged, while the good one beside it still loads.
    EXPECT_EQ(AudioClip::Find(world(), "Sound/Bad"), nullptr);
    EXPECT_EQ(errorLines().size(), 1u);  // the entry without a length
}

TEST_F(AudioTest, ALongRunKeepsTheNewestRecordsAndEverySoundingVoice)
{
    engine::MixerPlay loop;
    loop.loop = true;
    // Started before all the shots, so it is the oldest voice and would be the first to go if
    // records were dropped by age alone.
    const int held = mixer.start(loop);
    engine::MixerPlay shot;
    shot.length = 0.1f;
    int newest = 0;
    // Each update of 0.2 s outlasts a shot of 0.1 s, so every shot has ended before the next
    // starts. Three times the limit makes sure that records have to be dropped.
    for (std::size_t i = 0; i < 3 * RecordingMixer::RecordLimit; ++i) {
        newest = mixer.start(shot);
        mixer.update(0.2);
    }
    EXPECT_LE(mixer.records().size(), RecordingMixer::RecordLimit);
    EXPECT_TRUE(mixer.isPlaying(held)) << "a sounding voice is never dropped";
    ASSERT_NE(mixer.record(newest), nullptr);
    EXPECT_EQ(mixer.last()->voice, newest);
    // Relies on voice numbers going up by one, which makes held + 1 the first shot.
    EXPECT_EQ(mixer.record(held + 1), nullptr) << "the oldest ended voices went";
    // One update of 0.2 s for each shot, so the loop missed none of them while records around it
    // were dropped.
    EXPECT_NEAR(mixer.record(held)->elapsed, 0.2 * 3 * RecordingMixer::RecordLimit, 1e-6);

    // A stopped voice keeps its record and no longer advances; a voice never started has none.
    mixer.stop(held);
    mixer.update(1.0);
    EXPECT_FALSE(mixer.isPlaying(held));
    EXPECT_TRUE(mixer.record(held)->stopped);
    EXPECT_NEAR(mixer.record(held)->elapsed, 0.2 * 3 * RecordingMixer::RecordLimit, 1e-6);
    EXPECT_EQ(mixer.record(newest + 1), nullptr);
}

TEST_F(AudioTest, VoicesSoundingTogetherEachEndAfterTheirOwnLength)
{
    // Lengths at pitch 1, in start order; the third is stopped at once and the fifth plays at half speed.
    const float lengths[] = {0.3f, 0.1f, 0.5f, 0.2f, 0.1f};
    std::vector<int> voices;
    for (int i = 0; i < 5; ++i) {
        engine::MixerPlay play;
        play.length = lengths[i];
        // At half speed the last voice needs 0.1 / 0.5 = 0.2 s, as long as the 0.2 s voice before
        // it.
        play.pitch = i == 4 ? 0.5f : 1.0f;
        voices.push_back(mixer.start(play));
    }
    mixer.stop(voices[2]);
    // After each 0.1 s update: which voices still sound.
    const std::vector<std::vector<bool>> expected = {
        {true, false, false, true, true},
        {true, false, false, false, false},
        {false, false, false, false, false},
    };
    // The voices end in another order than they started: the second at 0.1 s, the fourth and fifth
    // together at 0.2 s, the first at 0.3 s. One that ends must not disturb those still sounding.
    for (std::size_t step = 0; step < expected.size(); ++step) {
        mixer.update(0.1 + 1e-6);  // a little over, as the lengths are single precision
        for (std::size_t v = 0; v < voices.size(); ++v) {
            EXPECT_EQ(mixer.isPlaying(voices[v]), expected[step][v]) << "step " << step << ", voice " << v;
        }
    }
    // The three small excesses add up to 3e-6 s, within the tolerance.
    EXPECT_NEAR(mixer.record(voices[0])->elapsed, 0.3, 1e-5);
    EXPECT_NEAR(mixer.record(voices[2])->elapsed, 0.0, 1e-12) << "a stopped voice does not advance";
}

}  // namespace
