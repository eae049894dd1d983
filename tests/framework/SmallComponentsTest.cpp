/*
 * Exercises small scene components one at a time: the damage label, the follower, the rotation
 * lock, the circular motion, the sprite swap and the animation relay. Each test builds its own
 * objects, calls the entry method or steps frames, and reads the resulting transform, active flag
 * or list. Several of the components act only while frames run, so stepping comes between the call
 * and the check. Where an object may be destroyed, a Ref is kept, because it turns false when its
 * object is gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/testing/WorldTest.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScreenFollower.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenScale.h"
#include "framework/AnimationEvent.h"
#include "framework/BackKeyManager.h"
#include "framework/FollowObject.h"
#include "framework/GO_Control.h"
#include "framework/GameObjectControl.h"
#include "framework/NotRotate.h"
#include "framework/ObjCircleAnimation.h"
#include "framework/SpriteChange.h"

namespace {

class SmallComponentsTest : public engine::testing::WorldTest {
protected:
    // A damage label as the HUD's template has it: label, scale and alpha tweens, follower, control.
    GameObjectControl& makeLabel(bool useBackKey = false)
    {
        engine::SceneObject& object = world().createObject("Damage");
        // Inactive before the components are added, so they do not wake until Active_GameObject
        // switches the finished label on.
        object.setActive(false);
        object.addComponent<engine::ui::Label>().setText("123");
        auto& scale = object.addComponent<engine::ui::TweenScale>();
        scale.duration = 0.5f;
        auto& alpha = object.addComponent<engine::ui::TweenAlpha>();
        alpha.from = 1.0f;
        alpha.to = 0.0f;
        alpha.duration = 1.0f;
        auto& control = object.addComponent<GameObjectControl>();
        control.UseBackKey = useBackKey;
        return control;
    }
};

TEST_F(SmallComponentsTest, DamageLabelStartsLargeAndShrinksToItsSize)
{
    struct Case {
        bool critical;
        float start;
    };
    // The start scale is in place as soon as the call returns, before any frame. The scale tween
    // lasts 0.5 s, so 0.6 s is enough to bring 1.8 or 1.6 down to 1.
    for (const Case c : {Case{true, 1.8f}, Case{false, 1.6f}}) {
        GameObjectControl& label = makeLabel();
        label.Active_GameObject(0.5f, c.critical);
        EXPECT_TRUE(label.gameObject().activeSelf());
        EXPECT_NEAR(label.transform().localScale().x, c.start, 1e-4f);
        EXPECT_EQ(label.vRandomPos, engine::Vector3(0.0f, 150.0f, 0.0f));
        stepSeconds(0.6);
        EXPECT_NEAR(label.transform().localScale().x, 1.0f, 1e-4f);
        world().destroyImmediate(label.gameObject());
    }
}

TEST_F(SmallComponentsTest, AtAlphaPointFourTheLabelStandsNinetyAboveItsAnchor)
{
    engine::SceneObject& eye = world().createObject("Camera");
    eye.setTag(engine::Camera::MainCameraTag);
    eye.addComponent<engine::Camera>();
    engine::SceneObject& anchor = world().createObject("Anchor");
    // With the anchor at root point (0, 0), the follower contributes no height of its own and the
    // label's y is purely the offset of the control.
    anchor.transform().setPosition({0.0f, 0.0f, 10.0f});  // the screen's centre: root point (0, 0)

    GameObjectControl& label = makeLabel();
    label.gameObject().addComponent<engine::ui::ScreenFollower>().setTarget(&anchor);
    label.Active_GameObject(0.5f, false);
    stepFrames(1);
    // The offset grows as the alpha falls: 150 x (1 - alpha), so 0 at full alpha and 150 when the
    // label has faded out.
    EXPECT_NEAR(label.transform().localPosition().y, 150.0f * (1.0f - label.tweenAlpha->value()), 1e-3f);

    setTimeScale(0.0f);  // the tween holds; the follower and the late step go on
    // The alpha runs from 1 to 0, so factor 0.6 gives 0.4 and the height becomes 150 x 0.6 = 90.
    // Sample applies the value at once, since the tween does not advance at time scale zero.
    label.tweenAlpha->setTweenFactor(0.6f);
    label.tweenAlpha->Sample(0.6f, false);
    ASSERT_NEAR(label.tweenAlpha->value(), 0.4f, 1e-6f);
    // Several frames must give the same 90 as one would; an offset added to the previous frame's
    // position would pile up.
    stepFrames(3);
    EXPECT_NEAR(label.transform().localPosition().y, 90.0f, 1e-3f);
}

TEST_F(SmallComponentsTest, LabelOnTheBackKeyStackTakesOnlyItsOwnEntryAway)
{
    GameObjectControl& label = makeLabel(true);
    label.Active_GameObject(0.5f, false);
    BackKeyManager& backKey = *BackKeyManager::Instance();
    ASSERT_EQ(backKey.list_action.size(), 1u);
    int above = 0;
    backKey.Add_BackKeyAction([&above] { ++above; });

    // The label's entry is the lower of the two, so removing whatever is on top would be wrong.
    // The label itself is only deactivated and can be shown again; calling the remaining action
    // proves which entry was left.
    label.Destroy_GameObject();

    EXPECT_FALSE(label.gameObject().activeSelf());
    EXPECT_FALSE(label.isDestroyed());
    ASSERT_EQ(backKey.list_action.size(), 1u);
    backKey.list_action.back()();
    EXPECT_EQ(above, 1);
}

TEST_F(SmallComponentsTest, FollowerTracksItsTargetAndHidesAfterItsTime)
{
    engine::SceneObject& target = world().createObject("Boss");
    target.transform().setPosition({1.0f, 0.0f, 2.0f});
    auto& follower = world().createObject("Around").addComponent<FollowObject>();
    follower.tf_Target = engine::Ref<engine::SceneObject>(&target);
    follower.v3_Add = {0.0f, 3.0f, 0.0f};

    // Starts the countdown. One frame plus 0.9 s is still short of the default second, and a
    // further 0.1 s passes it.
    follower.Initiate_t();
    stepFrames(1);
    EXPECT_EQ(follower.transform().position(), engine::Vector3(1.0f, 3.0f, 2.0f));
    stepSeconds(0.9);
    EXPECT_TRUE(follower.gameObject().activeSelf());
    stepSeconds(0.1);
    EXPECT_FALSE(follower.gameObject().activeSelf());

    // Set before Initiate_t, which shows the hidden object again and starts a new countdown with
    // this length: visible at 17.9 s, hidden at 18.1 s.
    follower.InActive_AfterSecond = 18.0f;
    follower.Initiate_t();
    stepSeconds(17.9);
    EXPECT_TRUE(follower.gameObject().activeSelf());
    stepSeconds(0.2);
    EXPECT_FALSE(follower.gameObject().activeSelf());
}

TEST_F(SmallComponentsTest, FollowerDestroysItselfOnceItsTargetIsGone)
{
    engine::SceneObject& target = world().createObject("Boss");
    auto& follower = world().createObject("Around").addComponent<FollowObject>();
    follower.tf_Target = engine::Ref<engine::SceneObject>(&target);
    const engine::Ref<FollowObject> handle(&follower);
    stepFrames(1);
    ASSERT_TRUE(handle);

    world().destroy(target);
    stepFrames(2);
    EXPECT_FALSE(handle);

    // A follower that never had a target is treated like one whose target has gone, and is removed
    // within its first frame.
    const engine::Ref<FollowObject> orphan(&world().createObject("Orphan").addComponent<FollowObject>());
    stepFrames(1);
    EXPECT_FALSE(orphan);
}

TEST_F(SmallComponentsTest, NotRotateStaysUnrotatedUnderATurnedParent)
{
    engine::SceneObject& parent = world().createObject("Parent");
    parent.transform().setEulerAngles({0.0f, 0.0f, 90.0f});
    engine::SceneObject& child = world().createObject("Child", &parent);
    child.addComponent<NotRotate>();

    stepFrames(1);

    const engine::Quaternion q = child.transform().rotation();
    // q and -q describe the same rotation, so the sign of w is ignored. Without the component, the
    // parent's 90 degrees would give w = cos(45°), about 0.707.
    EXPECT_NEAR(std::abs(q.w), 1.0f, 1e-5f);
}

TEST_F(SmallComponentsTest, CircleAnimationRunsAroundTheOrigin)
{
    auto& circle = world().createObject("Circle").addComponent<ObjCircleAnimation>(2.0f, 3.0f);
    stepFrames(30);  // 0.5 s at 2 rad/s
    // The angle is read from the clock so that rounding in the frame steps does not matter. It is
    // about 1 rad here, which puts the object near (1.62, 2.52) on the circle of radius 3.
    const float angle = static_cast<float>(world().clock().time()) * 2.0f;
    EXPECT_NEAR(circle.transform().position().x, 3.0f * std::cos(angle), 1e-3f);
    EXPECT_NEAR(circle.transform().position().y, 3.0f * std::sin(angle), 1e-3f);
    EXPECT_FLOAT_EQ(circle.transform().position().z, 0.0f);
}

TEST_F(SmallComponentsTest, LightningSwapNeedsFourSprites)
{
    auto& change = world().createObject("Bolt").addComponent<SpriteChange>();
    for (int i = 0; i < 3; ++i) {
        auto& sprite = world().createObject("S" + std::to_string(i)).addComponent<engine::ui::Sprite>();
        sprite.setSpriteName("old");
        change.m_sprites.emplace_back(&sprite);
    }

    // With three sprites the call logs one error and changes nothing. With four it renames indices
    // 1 to 3 and leaves index 0, which Change_spritename sets instead.
    change.Change_lightning("new");
    EXPECT_EQ(errorLines().size(), 1u);
    EXPECT_EQ(change.m_sprites[1]->spriteName(), "old");

    auto& fourth = world().createObject("S3").addComponent<engine::ui::Sprite>();
    change.m_sprites.emplace_back(&fourth);
    change.Change_lightning("new");
    EXPECT_EQ(change.m_sprites[0]->spriteName(), "old");
    for (int i = 1; i < 4; ++i) {
        EXPECT_EQ(change.m_sprites[static_cast<std::size_t>(i)]->spriteName(), "new");
    }
    change.Change_spritename("first");
    EXPECT_EQ(change.m_sprites[0]->spriteName(), "first");
}

TEST_F(SmallComponentsTest, AnimationEventTargetsRunByName)
{
    engine::SceneObject& object = world().createObject("Effect");
    auto& relay = object.addComponent<AnimationEvent>();
    object.addComponent<GO_Control>();
    int ends = 0;
    // Without a stored callback the event must do nothing; the count of 1 further down comes from
    // the message alone.
    relay.AnimEnd_Event();  // nothing stored yet
    relay.Set_AniEnd([&ends] { ++ends; });

    // Messages find their method by its name, across the components of the object, so renaming a
    // method breaks its callers without a compile error.
    object.sendMessage("AnimEnd_Event");
    EXPECT_EQ(ends, 1);
    object.sendMessage("GameObject_InActive");
    EXPECT_FALSE(object.activeSelf());

    const engine::Ref<engine::SceneObject> handle(&object);
    object.getComponent<GO_Control>()->Destroy_GameObject();
    stepFrames(1);
    EXPECT_FALSE(handle);
}

}  // namespace
