// The coin burst: launch groups and their timing, the arrival and end callbacks, coins that keep their
// own values, arrival within the first step and the fade near the target.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/testing/WorldTest.h"
#include "play/MoneyController.h"
#include "play/MoneyEffect.h"
#include "play/SO_MoneyEffect.h"

namespace {

using engine::Vector3;

// Sends bursts of coins from a MoneyController to a target and counts the two callbacks that come
// back. The constructor makes the motion predictable: no random start, a straight path along x and
// a constant curve. A test changes `settings` first and then calls Burst, which passes them on as
// they stand.
class MoneyEffectTest : public engine::testing::WorldTest {
protected:
    MoneyEffectTest()
    {
        controller = world().instantiate(MoneyController::Path)->getComponent<MoneyController>();
        target = &world().createObject("Target");
        target->transform().setPosition(Vector3(10.0f, 0.0f, 0.0f));
        settings.m_bRandomStartPoint = false;
        settings.m_vDirection = Vector3(1.0f, 0.0f, 0.0f);
        settings.m_fSpeed = 25.0f;  // 0.5 per frame
        settings.m_animCurve = engine::AnimationCurve::Constant(1.0f);
        settings.m_fCurveTime = 1.0f;
        settings.m_fAlphaLen = 2.0f;
        // Short frames: the launch clock restarts its gap on the frame it falls due.
        world().clock().setFrameLength(0.01);
    }

    void Burst()
    {
        // The first callback is the end of the burst, the second a single arrival. The end notes
        // how many coins had arrived by then, so a test can tell an end after the fifth coin from
        // an early one.
        controller->StartEffect(settings, Vector3::zero(), target, [this] {
            ++ends;
            endsAfterArrivals = arrivals;
        }, [this] { ++arrivals; });
    }

    MoneyController* controller = nullptr;
    engine::SceneObject* target = nullptr;
    SO_MoneyEffect settings;
    int arrivals = 0;
    int ends = 0;
    int endsAfterArrivals = -1;
};

TEST_F(MoneyEffectTest, LaunchGroupsAndCallbacks)
{
    // Groups leave 0.1 s apart and are sampled halfway between launches, away from the frame on
    // which one falls due. With five coins and two per launch the index runs 2, 4, 6: it moves by
    // whole groups and so passes the coin count.
    struct Case {
        int perLaunch;
        std::vector<int> launchedAt;  // m_iIndex at 0.05, 0.15, 0.25, 0.35, 0.45 s
    };
    for (const Case& c : {Case{1, {1, 2, 3, 4, 5}}, Case{2, {2, 4, 6, 6, 6}}}) {
        SCOPED_TRACE(c.perLaunch);
        arrivals = ends = 0;
        settings.m_iOneCrateCount = c.perLaunch;
        Burst();
        for (const int expected : c.launchedAt) {
            stepSeconds(0.05);
            EXPECT_EQ(controller->m_iIndex, expected);
            stepSeconds(0.05);
        }
        if (c.perLaunch == 2) {
            EXPECT_TRUE(controller->m_bMakeEnd || ends == 1);  // the last, partial group also ended the burst
        }
        stepSeconds(2.0);
        EXPECT_EQ(arrivals, 5);
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(endsAfterArrivals, 5);
        // The burst also changes the target: once it is over the target's scale is 0.8 on each
        // axis.
        EXPECT_EQ(target->transform().localScale(), Vector3(0.8f, 0.8f, 0.8f));
    }
}

TEST_F(MoneyEffectTest, WithoutCopyValueCoinsKeepTheirOwnMotion)
{
    settings.m_bCopyValue = false;
    controller->Click();  // finds the coins
    // m_arrEffect may be read only once the coins have been found, hence the click before it.
    // Speed 7 and the upward direction differ from the settings' 25 and x axis, so a copied value
    // would show; the target is handed over all the same.
    MoneyEffect* coin = controller->m_arrEffect[0].get();
    coin->m_fSpeed = 7.0f;
    coin->m_vDirection = Vector3(0.0f, 1.0f, 0.0f);
    Burst();
    EXPECT_EQ(coin->m_fSpeed, 7.0f);
    EXPECT_EQ(coin->m_vDirection, Vector3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(coin->m_goTarget.get(), target);
}

TEST_F(MoneyEffectTest, ArrivalInTheFirstStepAndTheFadeNearTheTarget)
{
    settings.m_iCrateCount = 1;
    // 0.3 is less than the 0.5 a coin moves in a step, so it would overshoot; it has to count as
    // arrived instead of flying past.
    target->transform().setPosition(Vector3(0.3f, 0.0f, 0.0f));
    Burst();
    stepFrames(1);
    EXPECT_EQ(arrivals, 1);

    // One step takes the coin from 1.55 to 1.05 away. That is inside the fade length of 2, so it
    // is still flying but already half transparent.
    target->transform().setPosition(Vector3(1.55f, 0.0f, 0.0f));
    Burst();
    MoneyEffect* coin = controller->m_arrEffect[0].get();
    stepFrames(1);
    ASSERT_TRUE(coin->m_bStart);
    EXPECT_NEAR((target->transform().position() - coin->transform().position()).magnitude(), 1.05f, 1e-4f);
    EXPECT_NEAR(coin->m_sprite->color().a, 0.5f, 1e-4f);
}

TEST_F(MoneyEffectTest, RecordsAreReadFromTheDataAsset)
{
    const std::vector<SO_MoneyEffect> records = SO_MoneyEffect::LoadAll(world());
    ASSERT_FALSE(records.empty());
    EXPECT_GT(records[0].m_fSpeed, 0.0f);
    std::string why;
    // A wrong type is refused and the message names the field, whereas a missing field is no
    // error: the empty object below yields the defaults.
    EXPECT_FALSE(SO_MoneyEffect::FromJson(nlohmann::json{{"m_iCrateCount", "five"}}, &why));
    EXPECT_NE(why.find("m_iCrateCount"), std::string::npos);
    const auto defaults = SO_MoneyEffect::FromJson(nlohmann::json::object(), &why);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->m_iCrateCount, 5);
    EXPECT_EQ(defaults->m_IconName, "status_icon_coin");
}

}  // namespace
