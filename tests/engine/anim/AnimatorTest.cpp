// The parameter-driven animator: transitions on conditions and exit times, triggers consumed.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/testing/WorldTest.h"

namespace {

using engine::AnimationClip;
using engine::Animator;
using engine::AnimatorGraph;
using engine::WrapMode;

// Drives an Animator through a small chest graph and checks the state it reaches after a number of
// stepped frames. The graph names its clips, and the fixture registers clips of those names on a
// ClipPlayer of the same object, which the Animator then plays. Parameters set by a test take
// effect when frames are stepped, so each check of a state follows a step. The last test feeds
// malformed graphs straight to the parser and needs no world.
const char* const ChestGraph = R"({
    "parameters": [{"name": "Open", "type": "Bool"}, {"name": "Shake", "type": "Trigger"},
                   {"name": "Level", "type": "Int", "default": 1}],
    "default": "Closed",
    "states": [{"name": "Closed", "clip": "Closed"}, {"name": "Opening", "clip": "Opening"},
               {"name": "Opened", "clip": "Opened"}, {"name": "Shaking", "clip": "Shake", "speed": 2}],
    "transitions": [
        {"from": "Closed", "to": "Opening", "duration": 0.1, "conditions": [{"parameter": "Open", "mode": "If"},
                                                                           {"parameter": "Level", "mode": "Greater", "threshold": 2}]},
        {"from": "Opening", "to": "Opened", "exitTime": 1.0},
        {"from": "*", "to": "Shaking", "conditions": [{"parameter": "Shake", "mode": "If"}]},
        {"from": "Shaking", "to": "Closed", "exitTime": 1.0}
    ]})";

class AnimatorTest : public engine::testing::WorldTest {
protected:
    // Clip lengths set the timing in the tests: Opening and Shake play once and have an end for
    // the exit-time transitions to wait for, while Closed and Opened loop.
    AnimatorTest() : object(world().createObject("Chest"))
    {
        auto& player = object.addComponent<engine::ClipPlayer>();
        player.addClip(AnimationClip::Make("Closed", 1.0f, WrapMode::Loop));
        player.addClip(AnimationClip::Make("Opening", 0.5f, WrapMode::Once));
        player.addClip(AnimationClip::Make("Opened", 1.0f, WrapMode::Loop));
        player.addClip(AnimationClip::Make("Shake", 0.2f, WrapMode::Once));
        animator = &object.addComponent<Animator>();
        auto graph = AnimatorGraph::FromJson(nlohmann::json::parse(ChestGraph));
        EXPECT_TRUE(graph);
        // The animator shares an immutable copy, so the parsed local graph may go out of scope.
        animator->setGraph(std::make_shared<const AnimatorGraph>(*graph));
    }

    engine::SceneObject& object;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, EntersTheDefaultStateAndFollowsConditionsAndExitTimes)
{
    // The first frame enters the default state.
    stepFrames(1);
    EXPECT_EQ(animator->currentState(), "Closed");

    // Closed to Opening needs both conditions. Level starts at 1 and Greater is strict, so it
    // takes a 3 to pass the threshold of 2.
    animator->setBool("Open", true);
    stepFrames(2);
    EXPECT_EQ(animator->currentState(), "Closed");  // Level 1 is not above 2
    animator->setInteger("Level", 3);
    stepFrames(1);
    EXPECT_EQ(animator->currentState(), "Opening");
    EXPECT_EQ(object.getComponent<engine::ClipPlayer>()->currentClip(), "Opening");

    // At 1/60 s per frame 0.5 s is 30 frames; one more leaves room for the transition.
    stepFrames(31);  // the 0.5 s clip reaches its end, then the exit-time transition
    EXPECT_EQ(animator->currentState(), "Opened");
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatUsesIt)
{
    stepFrames(1);
    // The transition from "*" applies in any state and has no exit time, so one frame is enough to
    // take it.
    animator->setTrigger("Shake");
    stepFrames(1);
    EXPECT_EQ(animator->currentState(), "Shaking");
    // Taking the transition resets the trigger. If it stayed set, Shaking could be entered again
    // without a new call.
    EXPECT_FALSE(animator->getBool("Shake"));
    // The state's speed is applied to the clip, which is looked up by its own name, Shake, and not
    // by the state's name, Shaking.
    EXPECT_FLOAT_EQ(object.getComponent<engine::ClipPlayer>()->speed("Shake"), 2.0f);
    // 0.1 s is six frames, and the seventh covers the transition.
    stepFrames(7);  // 0.2 s at speed 2 ends after 0.1 s
    EXPECT_EQ(animator->currentState(), "Closed");
}

TEST_F(AnimatorTest, UnknownOrMistypedParameterIsIgnoredAndWarnedOnce)
{
    animator->setBool("Missing", true);
    animator->setBool("Missing", true);
    animator->setFloat("Open", 2.0f);  // Open is a bool
    EXPECT_FALSE(animator->getBool("Open"));
    // Three bad calls give two warnings: one for Missing, whose repeat is silent, and one for the
    // wrong type on Open.
    EXPECT_EQ(logLines(engine::LogKind::Warning).size(), 2u);
}

TEST(AnimatorGraph, RejectsTransitionsToUnknownStatesOrParameters)
{
    std::string why;
    EXPECT_FALSE(AnimatorGraph::FromJson(
        nlohmann::json::parse(R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B"}]})"), &why));
    EXPECT_NE(why.find("unknown states"), std::string::npos);
    // The "*" source is accepted, but P is not declared among the parameters. A graph with an
    // empty state list is rejected as well.
    EXPECT_FALSE(AnimatorGraph::FromJson(nlohmann::json::parse(
        R"({"states": [{"name": "A"}], "transitions": [{"from": "*", "to": "A", "conditions": [{"parameter": "P", "mode": "If"}]}]})")));
    EXPECT_FALSE(AnimatorGraph::FromJson(nlohmann::json::parse(R"({"states": []})")));
}

}  // namespace
