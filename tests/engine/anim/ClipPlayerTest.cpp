// The clip player: play, end of once clips, loops, cross-fades, sampling and run-time clips.

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/testing/WorldTest.h"

namespace {

using engine::AnimationClip;
using engine::ClipPlayer;
using engine::WrapMode;

// Records what the player reports in LateUpdate, which runs after the clip advance of the same frame.
class LateProbe : public engine::Component {
public:
    // Adds one entry a frame, so entry n belongs to frame n + 1.
    void LateUpdate() override { playing.push_back(player->isPlaying()); }
    ClipPlayer* player = nullptr;
    std::vector<bool> playing;
};

// Builds a clip with a single straight curve on local x, so a test can read the sampled time off
// the position. From 0 to 10 over 1 s, x = 3 means 0.3 s. With v0 equal to v1 the pose is
// constant, and in a cross-fade x then depends on the weights alone.
std::shared_ptr<const AnimationClip> withCurve(std::string name, float length, WrapMode mode, float v0, float v1)
{
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->length = length;
    clip->wrapMode = mode;
    clip->curves.push_back({"", engine::ClipProperty::PositionX, engine::AnimationCurve::Linear(0, v0, length, v1)});
    return clip;
}

class ClipPlayerTest : public engine::testing::WorldTest {
protected:
    // The player is made from the object, so the object must stay the first of the two members:
    // members are initialised in the order of their declaration.
    ClipPlayerTest() : object(world().createObject("Model")), player(object.addComponent<ClipPlayer>()) {}

    engine::SceneObject& object;
    ClipPlayer& player;
};

TEST_F(ClipPlayerTest, OnceClipAtSpeedTwoEndsAfterHalfASecondInThatFrame)
{
    player.addClip(AnimationClip::Make("Attck", 1.0f, WrapMode::Once));
    auto& probe = object.addComponent<LateProbe>();
    probe.player = &player;
    ASSERT_TRUE(player.play("Attck"));
    player.setSpeed("Attck", 2.0f);

    stepFrames(15);  // 0.25 s
    // 0.25 s at speed 2 covers 0.5 s of the 1 s clip.
    EXPECT_NEAR(player.normalizedTime("Attck"), 0.5f, 1e-4f);
    EXPECT_TRUE(player.isPlaying("Attck"));

    stepFrames(15);  // 0.5 s: the clip reaches its end in this frame
    ASSERT_EQ(probe.playing.size(), 30u);
    // Entry 28 is frame 29, where the clip stands at 29 / 60 * 2 = 0.967 s. Entry 29 is frame 30,
    // where it reaches 1 s, so the end shows in that same frame and not one later.
    EXPECT_TRUE(probe.playing[28]);
    EXPECT_FALSE(probe.playing[29]);
    EXPECT_FALSE(player.isPlaying());
    // An ended clip keeps reporting its full length, although it is no longer the current clip.
    EXPECT_FLOAT_EQ(player.normalizedTime("Attck"), 1.0f);
    EXPECT_EQ(player.currentClip(), "");

    // Played again it starts over.
    ASSERT_TRUE(player.play("Attck"));
    stepFrames(3);
    // 3 frames are 0.05 s, and 0.1 is reached only because the speed of 2 outlives the end and the
    // new play.
    EXPECT_NEAR(player.normalizedTime("Attck"), 0.1f, 1e-4f);
}

// A state machine ticks in the physics step and takes "no clip plays" as the end of its clip.
class EndWatcher : public engine::Component {
public:
    // The step that starts the clips returns early, so it is never taken for an end. Each later
    // step with nothing playing adds its time, so the list may hold several entries and the first
    // is the one that counts.
    void FixedUpdate() override
    {
        if (!started) {
            started = true;
            player->play("Idle");
            // The fade of 0.2 s is shorter than the clip of 0.5 s. The looping "Idle" is therefore
            // gone before "Attck" ends and cannot keep isPlaying() true.
            player->crossFade("Attck", 0.2f);
            return;
        }
        if (!player->isPlaying()) {
            ends.push_back(world().clock().fixedTime());
        }
    }
    ClipPlayer* player = nullptr;
    bool started = false;
    std::vector<double> ends;
};

TEST_F(ClipPlayerTest, EndOfAOnceClipIsSeenAtTheFirstPhysicsStepAfterIt)
{
    player.addClip(AnimationClip::Make("Idle", 1.0f, WrapMode::Loop));
    player.addClip(AnimationClip::Make("Attck", 0.5f, WrapMode::Once));
    auto& watcher = object.addComponent<EndWatcher>();
    watcher.player = &player;
    stepFrames(40);
    ASSERT_FALSE(watcher.ends.empty());
    // Started by the step of 0.02 s (run in the frame at 0.033 s), it plays 30 frames and ends in the frame
    // at 0.517 s; the next step due (0.52 s, run in the frame at 0.533 s) sees it.
    EXPECT_NEAR(watcher.ends.front(), 0.52, 1e-9);
}

TEST_F(ClipPlayerTest, LoopingClipNeverStopsAndItsNormalisedTimeGrows)
{
    player.addClip(AnimationClip::Make("Run", 0.5f, WrapMode::Loop));
    player.play("Run");
    stepFrames(120);
    EXPECT_TRUE(player.isPlaying("Run"));
    // 120 frames are 2 s, four rounds of 0.5 s. The count of rounds is kept and not wrapped back
    // into 0 to 1.
    EXPECT_NEAR(player.normalizedTime("Run"), 4.0f, 1e-3f);
    EXPECT_EQ(player.currentClip(), "Run");
}

TEST_F(ClipPlayerTest, SpeedZeroWithSetTimeSamplesAtOnceAndHolds)
{
    player.addClip(withCurve("Walk", 1.0f, WrapMode::Once, 0.0f, 10.0f));
    player.play("Walk");
    // Speed zero leaves the clip playing but stops its own advance, so only setTime moves it.
    player.setSpeed("Walk", 0.0f);
    player.setTime("Walk", 0.3f);
    // Poses the object without a frame being stepped. The curve runs from 0 to 10 over 1 s, so 0.3
    // s gives x = 3.
    player.sample();
    EXPECT_NEAR(object.transform().localPosition().x, 3.0f, 1e-5f);

    stepFrames(30);
    // Half a second passes, yet the once clip never comes nearer to its end and so does not stop.
    EXPECT_TRUE(player.isPlaying("Walk"));
    EXPECT_FLOAT_EQ(player.time("Walk"), 0.3f);
    EXPECT_NEAR(object.transform().localPosition().x, 3.0f, 1e-5f);
}

TEST_F(ClipPlayerTest, ResumeKeepsTheTimeThatWasSet)
{
    player.addClip(AnimationClip::Make("Fly", 2.0f, WrapMode::Once));
    // The time is set while the clip is not playing. Resume goes on from there, and 6 frames later
    // it stands at 1.5 + 0.1 = 1.6 s.
    player.setTime("Fly", 1.5f);
    ASSERT_TRUE(player.resume("Fly"));
    stepFrames(6);
    EXPECT_NEAR(player.time("Fly"), 1.6f, 1e-4f);

    // An ended clip resumes from its start.
    stepFrames(30);
    // 30 more frames would bring the time to 2.1 s, past the length of 2 s, so the clip has ended.
    ASSERT_FALSE(player.isPlaying());
    player.resume("Fly");
    EXPECT_FLOAT_EQ(player.time("Fly"), 0.0f);
}

TEST_F(ClipPlayerTest, CrossFadeSwitchesTheCurrentClipAndBlendsThePose)
{
    // Both clips hold a constant x, 0 and 10, so the position during the fade is ten times the
    // weight of "Run".
    player.addClip(withCurve("Idle", 1.0f, WrapMode::Loop, 0.0f, 0.0f));
    player.addClip(withCurve("Run", 1.0f, WrapMode::Loop, 10.0f, 10.0f));
    player.play("Idle");
    stepFrames(1);

    ASSERT_TRUE(player.crossFade("Run", 0.2f));
    // The new clip counts as current from the call on, before its weight has grown.
    EXPECT_EQ(player.currentClip(), "Run");
    stepFrames(6);  // 0.1 s: halfway
    EXPECT_TRUE(player.isPlaying("Idle"));
    // 0.1 s of the 0.2 s fade gives a weight of 0.5, and the pose is 0.5 * 0 + 0.5 * 10 = 5.
    EXPECT_NEAR(player.weight("Run"), 0.5f, 1e-3f);
    EXPECT_NEAR(object.transform().localPosition().x, 5.0f, 1e-2f);

    // 13 frames in all, 0.217 s, are one frame more than the fade needs, so rounding cannot leave
    // it unfinished.
    stepFrames(7);
    EXPECT_FALSE(player.isPlaying("Idle"));
    EXPECT_FLOAT_EQ(player.weight("Run"), 1.0f);
    EXPECT_FLOAT_EQ(object.transform().localPosition().x, 10.0f);

    // Cross-fading to the playing clip does not restart it.
    const float before = player.time("Run");
    // The time is compared with no frame stepped in between, so a restart would show at once as 0.
    player.crossFade("Run", 0.2f);
    EXPECT_FLOAT_EQ(player.time("Run"), before);
}

TEST_F(ClipPlayerTest, OnceClipShorterThanTheFadeEndsWhileTheOldClipFadesOut)
{
    player.addClip(AnimationClip::Make("Idle", 1.0f, WrapMode::Loop));
    player.addClip(AnimationClip::Make("Hit", 0.1f, WrapMode::Once));
    player.play("Idle");
    // "Hit" is over after 0.1 s, while "Idle" goes on fading until 0.3 s. At 0.15 s the player as
    // a whole is still playing, though the clip it was asked for is not.
    player.crossFade("Hit", 0.3f);
    stepFrames(9);  // 0.15 s
    EXPECT_FALSE(player.isPlaying("Hit"));
    EXPECT_TRUE(player.isPlaying());
    // 19 frames in all are 0.317 s, past the fade. "Idle" loops, but a clip that has faded out
    // stops.
    stepFrames(10);
    EXPECT_FALSE(player.isPlaying());
}

TEST_F(ClipPlayerTest, MissingClipIsTakenFromTheRuntimeFamilyAndAdded)
{
    world().resources().addRecord<AnimationClip>("PC/Animation/LanceShot",
                                                 AnimationClip::Make("LanceShot", 0.6f, WrapMode::Once));
    ASSERT_FALSE(player.hasClip("LanceShot"));
    // Nothing was playing before, so this also covers a cross-fade with no clip to fade from. The
    // name is looked up among the world's records as "PC/Animation/" plus "LanceShot".
    EXPECT_TRUE(player.crossFade("LanceShot", 0.2f));
    EXPECT_TRUE(player.hasClip("LanceShot"));
    EXPECT_FLOAT_EQ(player.length("LanceShot"), 0.6f);
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(ClipPlayerTest, RuntimeFamilyIsReadFromItsClipFile)
{
    engine::testing::TempFolder assets;
    std::filesystem::create_directories(assets.path() / "clips");
    std::ofstream(assets.path() / "clips" / "PC_Animation.json")
        << R"({"clips": [{"name": "SwordRain", "length": 1.5, "wrap": "Once"}]})";
    // Set before play() is called, since that call is what looks up the clip.
    world().resources().setAssetsFolder(assets.path());

    EXPECT_TRUE(player.play("SwordRain"));
    EXPECT_FLOAT_EQ(player.length("SwordRain"), 1.5f);
}

TEST_F(ClipPlayerTest, UnknownClipPlaysNothingAndIsLoggedOncePerWorld)
{
    player.addClip(AnimationClip::Make("Idle", 1.0f, WrapMode::Loop));
    player.play("Idle");
    auto& other = world().createObject("Other").addComponent<ClipPlayer>();

    EXPECT_FALSE(player.play("Nope"));
    EXPECT_FALSE(player.crossFade("Nope", 0.2f));
    EXPECT_FALSE(other.play("Nope"));
    stepFrames(2);

    // Two players make three failed requests and leave one line, so the names already reported
    // cannot be remembered by each player for itself.
    EXPECT_EQ(logLines(engine::LogKind::Warning).size(), 1u);
    // A failed request leaves the running clip as it was.
    EXPECT_EQ(player.currentClip(), "Idle");
    EXPECT_FALSE(player.hasClip("Nope"));
}

TEST_F(ClipPlayerTest, DisabledOrInactivePlayerDoesNotAdvance)
{
    player.addClip(AnimationClip::Make("Idle", 1.0f, WrapMode::Loop));
    player.play("Idle");
    player.setEnabled(false);
    stepFrames(10);
    // play() sets the time to 0 and no frame has run since, so any advance while disabled would
    // show.
    EXPECT_FLOAT_EQ(player.time("Idle"), 0.0f);

    player.setEnabled(true);
    object.setActive(false);
    stepFrames(10);
    EXPECT_FLOAT_EQ(player.time("Idle"), 0.0f);
    // A hidden player is held, not stopped: its clip still counts as playing.
    EXPECT_TRUE(player.isPlaying("Idle"));
}

TEST_F(ClipPlayerTest, PlayAutomaticallyStartsTheDefaultClipWhenShown)
{
    auto& effect = world().createObject("Effect");
    // Hidden before the player is added, so that the clip, the default and the flag are all in
    // place when the object is first shown. That moment is what starts the clip.
    effect.setActive(false);
    auto& p = effect.addComponent<ClipPlayer>();
    p.addClip(AnimationClip::Make("Pop", 1.0f, WrapMode::Once));
    p.setDefaultClip("Pop");
    p.setPlayAutomatically(true);
    EXPECT_FALSE(p.isPlaying());
    effect.setActive(true);
    EXPECT_TRUE(p.isPlaying("Pop"));
}

TEST_F(ClipPlayerTest, ClonedObjectGetsAPlayerWithTheSameClips)
{
    player.addClip(AnimationClip::Make("Idle", 1.0f, WrapMode::Loop));
    player.setDefaultClip("Idle");
    engine::SceneObject* copy = world().clone(object);
    ASSERT_NE(copy, nullptr);
    auto* p = copy->getComponent<ClipPlayer>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->hasClip("Idle"));
    // Called without a name, it plays the default clip, so the clone must have taken over that
    // setting as well as the clips.
    ASSERT_TRUE(p->play());
    stepFrames(6);
    EXPECT_NEAR(p->time("Idle"), 0.1f, 1e-4f);
}

// Which clips a frame advances and poses is kept apart from the clips held: the cases put the played
// clips at either end of a small and of a large set, across a removal that moves them down.
TEST_F(ClipPlayerTest, PlayedClipsAdvanceAndPoseWhereverTheyLieAmongTheHeldOnes)
{
    struct Case {
        int held;
        int from;
        int to;
    };
    // Read as clips held, clip played first, clip faded to. The last case fades from a high place
    // to a low one, the others upwards.
    const Case cases[] = {{3, 0, 2}, {64, 1, 63}, {65, 63, 64}, {70, 69, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.held << " clips, " << c.from << " to " << c.to);
        engine::SceneObject& model = world().createObject("Many");
        auto& many = model.addComponent<ClipPlayer>();
        for (int i = 0; i < c.held; ++i) {
            // Each clip holds its own number as a constant x, so the position tells which clips
            // posed the model.
            const auto v = static_cast<float>(i);
            many.addClip(withCurve("Clip" + std::to_string(i), 1.0f, WrapMode::Loop, v, v));
        }
        const std::string from = "Clip" + std::to_string(c.from);
        const std::string to = "Clip" + std::to_string(c.to);
        ASSERT_TRUE(many.play(from));
        stepFrames(1);
        EXPECT_FLOAT_EQ(model.transform().localPosition().x, static_cast<float>(c.from));

        ASSERT_TRUE(many.crossFade(to, 0.2f));
        stepFrames(6);  // halfway
        // At equal weights x is the mean of the two numbers: for 1 and 63 it is 32.
        EXPECT_NEAR(model.transform().localPosition().x, 0.5f * static_cast<float>(c.from + c.to), 1e-2f);

        // A removal before both moves them down a place; both go on fading.
        const std::string removed = c.from == 0 || c.to == 0 ? "Clip1" : "Clip0";
        // "Clip0" goes unless it is one of the played clips. From 63 and 64 the places become 62
        // and 63. In the first case "Clip1" goes instead: clip 0 stays in place and only clip 2
        // moves.
        many.removeClip(removed);
        stepFrames(7);
        EXPECT_FALSE(many.isPlaying(from));
        EXPECT_TRUE(many.isPlaying(to));
        EXPECT_FLOAT_EQ(model.transform().localPosition().x, static_cast<float>(c.to));
        // 6 + 7 frames since the cross-fade began, so the removal has neither restarted the clip
        // nor lost a frame.
        EXPECT_NEAR(many.time(to), 13.0f / 60.0f, 1e-4f);

        many.stop(to);
        EXPECT_FALSE(many.isPlaying());
        stepFrames(1);
        // Stopping rewinds the clip, and the frame after it must not advance it.
        EXPECT_FLOAT_EQ(many.time(to), 0.0f);
    }
}

}  // namespace
