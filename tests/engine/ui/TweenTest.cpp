// Tweens: easing, timing on game or unscaled time, styles, directions and targets.

#include <cmath>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenColor.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/TweenScale.h"

namespace engine::ui::testing {
namespace {

// Runs tweens over exact stretches of time and compares the tweened value with the easing curve
// worked out by hand. The fixture's tween fades a sprite from 0 to 1 in half a second, easing out,
// and counts how often it finishes; tests change its settings before stepping. The style cases
// reuse the same tween with other endings. The last two tests need no such tween, so they use the
// plain UI fixture and start theirs through Begin, which takes the object's present state as the
// start.
class TweenTest : public UiFixture {
protected:
    TweenTest()
    {
        sprite = &add<Sprite>("Fade", nullptr, {0, 0}, {100, 100});
        fade = &sprite->gameObject().addComponent<TweenAlpha>();
        fade->from = 0.0f;
        fade->to = 1.0f;
        fade->duration = 0.5f;
        fade->method = TweenMethod::EaseOut;
        fade->onFinished.push_back([this] { ++finished; });
        // Applies the start value at once, so the sprite's alpha is 0 before any time has passed.
        // It has to follow the assignment of from.
        fade->ResetToBeginning();
    }

    Sprite* sprite = nullptr;
    TweenAlpha* fade = nullptr;
    int finished = 0;
};

TEST_F(TweenTest, AnEaseOutAlphaReachesTheEasedValueHalfwayAndEndsOnce)
{
    EXPECT_FLOAT_EQ(sprite->alpha(), 0.0f);
    stepSeconds(0.25);
    // Ease-out follows the first quarter of a sine wave: half the time gives sin(45 degrees) =
    // 0.7071, where a linear tween would give 0.5.
    EXPECT_NEAR(sprite->alpha(), std::sin(Mathf::PI / 4.0f), 1e-3f);
    EXPECT_EQ(finished, 0);
    stepSeconds(0.25);
    EXPECT_FLOAT_EQ(sprite->alpha(), 1.0f);
    EXPECT_EQ(finished, 1);
    // A tween that plays once switches itself off at its end, which is why another second brings
    // no second finish.
    EXPECT_FALSE(fade->enabled());
    stepSeconds(1.0);
    EXPECT_EQ(finished, 1);
}

TEST_F(TweenTest, ResetToBeginningAndPlayReplaysIt)
{
    stepSeconds(0.6);
    fade->ResetToBeginning();
    // The reset restores the value, and playing switches the finished tween back on. The 0.25 and
    // 0.3 seconds that follow add up to 0.55, past the end, for the second finish.
    fade->PlayForward();
    EXPECT_FLOAT_EQ(sprite->alpha(), 0.0f);
    stepSeconds(0.25);
    EXPECT_NEAR(sprite->alpha(), 0.7071f, 1e-3f);
    stepSeconds(0.3);
    EXPECT_EQ(finished, 2);
}

TEST_F(TweenTest, UnscaledTimeRunsAtTimeScaleZeroAndGameTimeHolds)
{
    Sprite& other = add<Sprite>("Unscaled", nullptr, {0, 0}, {10, 10});
    TweenAlpha& unscaled = other.gameObject().addComponent<TweenAlpha>();
    unscaled.from = 0.0f;
    unscaled.to = 1.0f;
    unscaled.duration = 0.5f;
    unscaled.ignoreTimeScale = true;
    unscaled.ResetToBeginning();

    setTimeScale(0.0f);
    stepSeconds(0.25);
    // Game time stood still, so the fixture's tween is still at its start, while the unscaled one
    // has covered half of its linear path.
    EXPECT_FLOAT_EQ(sprite->alpha(), 0.0f);
    EXPECT_NEAR(other.alpha(), 0.5f, 1e-3f);
    setTimeScale(1.0f);
    stepSeconds(0.25);
    // The first tween has now had 0.25 seconds of game time; the stretch at scale zero does not
    // count.
    EXPECT_NEAR(sprite->alpha(), 0.7071f, 1e-3f);
}

TEST_F(TweenTest, TheDelayHoldsTheStartAndADisabledTweenDoesNotMove)
{
    fade->delay = 0.2f;
    fade->method = TweenMethod::Linear;
    fade->ResetToBeginning();
    // The delay uses up exactly these 0.2 seconds, so the next 0.25 are half of the duration and
    // give 0.5.
    stepSeconds(0.2);
    EXPECT_FLOAT_EQ(sprite->alpha(), 0.0f);
    stepSeconds(0.25);
    EXPECT_NEAR(sprite->alpha(), 0.5f, 1e-3f);

    fade->setEnabled(false);
    stepSeconds(0.2);
    EXPECT_NEAR(sprite->alpha(), 0.5f, 1e-3f);
}

TEST_F(TweenTest, PlayingInReverseReturnsToTheStart)
{
    fade->method = TweenMethod::Linear;
    stepSeconds(0.5);
    EXPECT_EQ(finished, 1);
    // Switches the finished tween on again and runs it back from 1. Reaching the start counts as a
    // finish as well, hence the total of two.
    fade->PlayReverse();
    stepSeconds(0.25);
    EXPECT_NEAR(sprite->alpha(), 0.5f, 1e-3f);
    stepSeconds(0.25);
    EXPECT_FLOAT_EQ(sprite->alpha(), 0.0f);
    EXPECT_EQ(finished, 2);
    // The last direction was backwards, so toggling turns the tween forwards.
    fade->Toggle();
    EXPECT_TRUE(fade->forward());
}

struct StyleCase {
    const char* name;
    TweenStyle style;
    double seconds;
    float factor;
};

class TweenStyleTest : public TweenTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(TweenStyleTest, TheStyleDecidesWhatHappensAtTheEnd)
{
    const StyleCase c = GetParam();
    fade->method = TweenMethod::Linear;
    fade->style = c.style;
    // The factor follows from the time over the duration of 0.5. For 0.6 seconds that is 1.2
    // passes: a loop is 0.2 into its second pass, a ping-pong is on its way back at 1 - 0.2 = 0.8.
    // For 1.1 seconds it is 2.2 passes, and both are at 0.2 going forwards.
    stepSeconds(c.seconds);
    EXPECT_NEAR(fade->tweenFactor(), c.factor, 1e-3f);
    // Repeating styles turn round or start over without reporting a finish.
    EXPECT_EQ(finished, 0);
}

// The name in each case becomes part of the test's name, so it must be unique and made of
// characters GoogleTest accepts there, without spaces.
INSTANTIATE_TEST_SUITE_P(Cases, TweenStyleTest,
                         ::testing::Values(StyleCase{"LoopStartsOver", TweenStyle::Loop, 0.6, 0.2f},
                                           StyleCase{"LoopTwice", TweenStyle::Loop, 1.1, 0.2f},
                                           StyleCase{"PingPongTurnsBack", TweenStyle::PingPong, 0.6, 0.8f},
                                           StyleCase{"PingPongComesBack", TweenStyle::PingPong, 1.1, 0.2f}),
                         [](const ::testing::TestParamInfo<StyleCase>& info) { return info.param.name; });

TEST_F(UiFixture, TransformTweensWorkOnAny3DObject)
{
    SceneObject& model = world().createObject("Model");
    TweenPosition& move = TweenPosition::Begin(model, 1.0f, {10, 0, -4});
    TweenScale& grow = TweenScale::Begin(model, 1.0f, {3, 3, 3});
    TweenRotation& turn = TweenRotation::Begin(model, 1.0f, Quaternion::Euler(0, 0, 90));
    // Half the time on linear tweens gives the midpoints: position 5 of 10, scale 2 between 1 and
    // 3, and 45 of 90 degrees. All three run on one object without disturbing each other.
    stepSeconds(0.5);
    EXPECT_EQ(model.transform().localPosition(), Vector3(5, 0, -2));
    EXPECT_EQ(model.transform().localScale(), Vector3(2, 2, 2));
    EXPECT_NEAR(model.transform().localEulerAngles().z, 45.0f, 1e-2f);
    stepSeconds(0.5);
    EXPECT_FALSE(move.enabled());
    EXPECT_FALSE(grow.enabled());
    EXPECT_FALSE(turn.enabled());
    EXPECT_EQ(model.transform().localPosition(), Vector3(10, 0, -4));
}

TEST_F(UiFixture, ColourAndAlphaTweensFindTheirTargets)
{
    Sprite& s = add<Sprite>("Knob", nullptr, {0, 0}, {10, 10});
    s.setColor({1, 1, 1, 0.2f});
    TweenColor& tint = TweenColor::Begin(s.gameObject(), 0.1f, Color::red());
    // Easing in bends the path but not its end, so the full 0.1 seconds must still land on pure
    // red.
    tint.method = TweenMethod::EaseIn;
    stepSeconds(0.1);
    EXPECT_EQ(s.color(), Color::red());
    // Begin took the whole present colour as its start, alpha included.
    EXPECT_FLOAT_EQ(tint.from.a, 0.2f);

    Panel& panel = world().createObject("Panel", &root()).addComponent<Panel>();
    // The object has a panel and no widget, so the tween drives the panel's alpha, from 1 to 0 in
    // 0.2 seconds.
    TweenAlpha::Begin(panel.gameObject(), 0.2f, 0.0f);
    stepSeconds(0.1);
    EXPECT_NEAR(panel.alpha(), 0.5f, 1e-3f);
}

}  // namespace
}  // namespace engine::ui::testing
