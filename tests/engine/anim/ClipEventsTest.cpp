// Clip events: the named method is called once per pass of its time, also across jumped frames.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/ClipPlayer.h"
#include "engine/testing/WorldTest.h"

namespace {

using engine::AnimationClip;
using engine::ClipEvent;
using engine::ClipPlayer;
using engine::WrapMode;

// What a receiver saw; kept outside the component so a test can read it after the object is destroyed.
struct Received {
    int hits = 0;
    int restarts = 0;
    std::vector<int> attacks;
};

class Receiver : public engine::Component {
public:
    explicit Receiver(Received& seen) : seen(seen)
    {
        addMethod("Hit", &Receiver::Hit);
        addMethod("Set_MobAttack", &Receiver::SetMobAttack);
        addMethod("Restart", &Receiver::Restart);
    }
    void Hit() { ++seen.hits; }
    void SetMobAttack(int attack) { seen.attacks.push_back(attack); }
    void Restart()
    {
        ++seen.restarts;
        getComponent<ClipPlayer>()->play("Swing");
    }
    Received& seen;
};

class ClipEventsTest : public engine::testing::WorldTest {
protected:
    ClipEventsTest()
        : object(world().createObject("Monster")),
          player(object.addComponent<ClipPlayer>())
    {
        object.addComponent<Receiver>(received);
    }

    Received received;
    engine::SceneObject& object;
    ClipPlayer& player;
};

struct PassCase {
    const char* what;
    float length;
    WrapMode wrap;
    float eventTime;
    float speed;
    int frames;  // of 1/60 s
    int calls;
};

void PrintTo(const PassCase& c, std::ostream* os)
{
    *os << c.what;
}

class ClipEventPasses : public ClipEventsTest, public ::testing::WithParamInterface<PassCase> {};

TEST_P(ClipEventPasses, CallsTheMethodOncePerPass)
{
    const PassCase& c = GetParam();
    player.addClip(AnimationClip::Make("Swing", c.length, c.wrap, {{c.eventTime, "Hit", {}}}));
    player.play("Swing");
    player.setSpeed("Swing", c.speed);
    stepFrames(c.frames);
    EXPECT_EQ(received.hits, c.calls) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ClipEventPasses,
    ::testing::Values(PassCase{"once, mid-clip", 1.0f, WrapMode::Once, 0.5f, 1.0f, 90, 1},
                      PassCase{"once, one frame jumps past event and end", 1.0f, WrapMode::Once, 0.5f, 100.0f, 1, 1},
                      PassCase{"once, event at the start", 1.0f, WrapMode::Once, 0.0f, 1.0f, 5, 1},
                      PassCase{"once, event at the end", 1.0f, WrapMode::Once, 1.0f, 1.0f, 61, 1},
                      PassCase{"once, not reached yet", 1.0f, WrapMode::Once, 0.5f, 1.0f, 29, 0},
                      PassCase{"loop, ten passes in a second", 0.1f, WrapMode::Loop, 0.05f, 1.0f, 60, 10},
                      PassCase{"loop, two passes inside one frame", 0.01f, WrapMode::Loop, 0.005f, 1.0f, 1, 2},
                      PassCase{"loop, event at 0 each start", 1.0f, WrapMode::Loop, 0.0f, 1.0f, 121, 3},
                      PassCase{"held at the event's time", 1.0f, WrapMode::Once, 0.0f, 0.0f, 30, 1}));

TEST_F(ClipEventsTest, ArgumentReachesTheMethod)
{
    player.addClip(AnimationClip::Make("Swing", 1.0f, WrapMode::Once,
                                       {{0.2f, "Set_MobAttack", 2}, {0.4f, "Set_MobAttack", 7}}));
    player.play("Swing");
    stepFrames(30);
    EXPECT_EQ(received.attacks, (std::vector<int>{2, 7}));
}

TEST_F(ClipEventsTest, HandlerThatRestartsTheClipDoesNotGetTheRestOfThatPass)
{
    // Both events fall into the first frame; the first restarts the clip, so the second is not called
    // until play passes it again.
    player.addClip(AnimationClip::Make("Swing", 1.0f, WrapMode::Once, {{0.0f, "Restart", {}}, {0.01f, "Hit", {}}}));
    player.play("Swing");
    stepFrames(1);
    EXPECT_EQ(received.restarts, 1);
    EXPECT_EQ(received.hits, 0);
    stepFrames(1);  // the restarted pass begins with the restart again
    EXPECT_EQ(received.restarts, 2);
    EXPECT_EQ(received.hits, 0);
}

TEST_F(ClipEventsTest, SettingTheTimeBackReplaysTheEvent)
{
    player.addClip(AnimationClip::Make("Swing", 1.0f, WrapMode::Once, {{0.1f, "Hit", {}}}));
    player.play("Swing");
    stepFrames(12);
    ASSERT_EQ(received.hits, 1);
    player.setTime("Swing", 0.0f);
    stepFrames(12);
    EXPECT_EQ(received.hits, 2);
}

TEST_F(ClipEventsTest, EventWithoutReceiverWarnsOnce)
{
    player.addClip(AnimationClip::Make("Swing", 0.1f, WrapMode::Loop, {{0.05f, "Nobody", {}}}));
    player.play("Swing");
    stepFrames(30);
    EXPECT_EQ(logLines(engine::LogKind::Warning).size(), 1u);
}

TEST_F(ClipEventsTest, DestroyingTheObjectInAHandlerStopsTheRest)
{
    class Destroyer : public engine::Component {
    public:
        Destroyer() { addMethod("Die", &Destroyer::Die); }
        void Die() { world().destroy(gameObject()); }
    };
    object.addComponent<Destroyer>();
    player.addClip(AnimationClip::Make("Swing", 1.0f, WrapMode::Once, {{0.0f, "Die", {}}, {0.0f, "Hit", {}}}));
    player.play("Swing");
    stepFrames(2);
    EXPECT_EQ(received.hits, 0);
}

}  // namespace

namespace {

// Switches other objects on and off from a clip event.
class Switcher : public engine::Component {
public:
    Switcher()
    {
        addMethod("Show", &Switcher::Show);
        addMethod("Hide", &Switcher::Hide);
    }
    void Show() { later->setActive(true); }
    void Hide() { later->setActive(false); }
    engine::SceneObject* later = nullptr;
};

// A clip event that switches a player registered after its own on or off takes effect in the same
// frame's advance; one switched off stays where it was until it is switched on again.
TEST_F(ClipEventsTest, EventSwitchingALaterPlayerTakesEffectInTheSameFrame)
{
    auto& sw = object.addComponent<Switcher>();
    engine::SceneObject& other = world().createObject("Other");
    auto& later = other.addComponent<ClipPlayer>();
    later.addClip(AnimationClip::Make("Idle", 10.0f, WrapMode::Loop));
    later.play("Idle");
    sw.later = &other;
    stepFrames(1);  // both woke and registered: the player first
    other.setActive(false);
    const float dt = 1.0f / 60.0f;

    player.addClip(AnimationClip::Make("Swing", 1.0f, WrapMode::Once, {{dt * 1.5f, "Show", {}}, {dt * 4.5f, "Hide", {}}}));
    player.play("Swing");
    stepFrames(1);
    EXPECT_FLOAT_EQ(later.time("Idle"), dt);  // only the frame before it was switched off
    stepFrames(1);  // Show: the later player advances in this frame too
    EXPECT_NEAR(later.time("Idle"), 2 * dt, 1e-5f);
    stepFrames(3);  // Hide in the third: no advance in that frame
    EXPECT_NEAR(later.time("Idle"), 4 * dt, 1e-5f);
    stepFrames(5);
    EXPECT_NEAR(later.time("Idle"), 4 * dt, 1e-5f);
    other.setActive(true);
    stepFrames(2);
    EXPECT_NEAR(later.time("Idle"), 6 * dt, 1e-5f);
}

}  // namespace
