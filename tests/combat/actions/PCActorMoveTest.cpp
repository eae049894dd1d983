// The hero's navigation agent and orders, direct movement with wall sliding, and the fall rescue.

#include <gtest/gtest.h>

#include "CombatTestSupport.h"
#include "combat/monsters/MonsterInfo.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/physics/BoxCollider.h"
#include "framework/GameLayers.h"
#include "framework/Single.h"
#include "framework/VoPhysicsSGT.h"

namespace {

using engine::Vector3;

// Moves real heroes through the tests' world and reads the outcome from their transform or
// navigation agent. SetUp loads the tables and creates the account and driver before a hero
// exists, because a hero reads all three when it is enabled. The first tests cover speed, agent
// tuning and delayed orders, and the wall test uses direct moves. FallRescueTest builds on the
// same fixture, adding a map with start points and a wave manager, and calls LateUpdate by hand to
// play a fall.
class PCActorMoveTest : public combattest::CombatTest {
protected:
    void SetUp() override
    {
        // The two constants give round weapon bonuses: with the level step capped at 100, the
        // expected speed gains 1 from MoveUp and 100 x 0.01 = 1 from MoveUpIncrease.
        LoadTables("", "", {{"MoveUp", "1"}, {"MoveUpIncrease", "0.01"}});
        Account();
        Driver();
    }

    /// A wall on the "Collider" layer through `center`, turned by `yaw` degrees, 10 wide and 0.2 thick.
    void Wall(Vector3 center, float yaw)
    {
        Single::Physics();  // names the layers
        engine::SceneObject& wall = world().createObject("Wall");
        wall.setLayer(GameLayers::Collider);
        wall.transform().setPosition(center);
        wall.transform().setEulerAngles(Vector3(0, yaw, 0));
        // The box is thin along its own z, so at yaw 0 it stands square across a move along z.
        wall.addComponent<engine::BoxCollider>(Vector3(10.0f, 4.0f, 0.2f));
    }
};

TEST_F(PCActorMoveTest, NavigationSpeedTakesTheMainHerosWeaponAndTheMoveBuff)
{
    SC_UserInfo& account = Account();
    SC_Equipment weapon;
    weapon.EquipmentID = "LSword_Iron";
    weapon.Level = 151;  // step 150 counts as 100
    weapon.MaxLevel = 200;
    weapon.Obtained = true;
    account.Weapons->TryAdd("LSword_Iron", weapon);
    account.Shop = std::make_shared<SC_Shop>();
    PCActor& main = Hero(1, true);
    PCActor& companion = Hero(2, false);  // carries a bow: the main hero's weapon counts
    Driver().mainHero[0] = &main;  // the tables find the main hero's weapon level through the driver

    struct Case {
        const PCActor* hero;
        double buffTime;
        float speed;
    };
    // The heroes differ in base speed, 7.5 against 7.2, and share the weapon bonus of 2. A running
    // buff adds 4, which makes 13.5 and 13.2.
    const Case cases[] = {
        {&main, 0.0, 7.5f + 1.0f + 1.0f},
        {&companion, 0.0, 7.2f + 1.0f + 1.0f},
        {&main, 60.0, 7.5f + 1.0f + 1.0f + 4.0f},
        {&companion, 60.0, 7.2f + 1.0f + 1.0f + 4.0f},
    };
    for (const Case& c : cases) {
        // The heroes stay the same while the buff time changes, so GetNaviSpeed has to read the
        // account on each call and not a value stored at set-up.
        account.Shop->BuffTime1 = c.buffTime;
        EXPECT_FLOAT_EQ(c.hero->GetNaviSpeed(), c.speed) << c.hero->m_iPcIndex << " " << c.buffTime;
    }
}

TEST_F(PCActorMoveTest, TheAgentIsAddedAndTunedWhenTheHeroIsEnabled)
{
    PCActor& hero = Hero(2, false);
    const engine::NavAgent* agent = hero.m_pNavi.get();
    ASSERT_NE(agent, nullptr);
    EXPECT_FLOAT_EQ(agent->speed(), hero.GetNaviSpeed());
    EXPECT_FALSE(agent->autoBraking());
    EXPECT_FLOAT_EQ(agent->angularSpeed(), 1200.0f);
    EXPECT_FLOAT_EQ(agent->acceleration(), 1000.0f);
    EXPECT_FLOAT_EQ(agent->radius(), 0.3f);
    EXPECT_FLOAT_EQ(agent->height(), 1.5f);
    EXPECT_EQ(agent->avoidancePriority(), 49);

    // A hero on the card layer gets no agent, so m_pNavi can be null and callers have to allow for
    // it.
    EXPECT_EQ(Hero(2, false, true, GameLayers::HeroCard).m_pNavi.get(), nullptr);
    // The flag is set before the hero is created because the agent is added on enabling.
    Driver().m_NotNav = true;
    EXPECT_EQ(Hero(2, false).m_pNavi.get(), nullptr);
}

TEST_F(PCActorMoveTest, AnOrderWithTheAgentOffRunsNextFrame)
{
    engine::NavMeshGeometry ground;
    ground.addBox({0, -0.5f, 0}, {20, 0.5f, 20}, engine::Quaternion::identity(), engine::NavGeometryKind::Ground);
    ASSERT_TRUE(world().system<engine::NavigationWorld>().buildNavMesh(ground));
    PCActor& hero = Hero(2, false);
    engine::NavAgent& agent = *hero.m_pNavi;
    EXPECT_TRUE(hero.SetNaviDestiation(Vector3(5, 0, 5), false));  // on: the agent's answer
    // This point lies off the ground built above, so the enabled agent refuses it at once.
    EXPECT_FALSE(hero.SetNaviDestiation(Vector3(50, 0, 50), false));

    agent.setEnabled(false);
    // With the agent off, true means that the order was accepted for later, not that the target
    // can be reached. The next frame enables the agent and hands it the target together with the
    // force flag.
    EXPECT_TRUE(hero.SetNaviDestiation(Vector3(3, 0, 3), true));
    EXPECT_FALSE(agent.enabled());
    stepFrames(1);
    EXPECT_TRUE(agent.enabled());
    EXPECT_TRUE(hero.m_bNaviForce);
    EXPECT_NEAR(agent.destination().x, 3.0f, 1e-3f);
    EXPECT_NEAR(agent.destination().z, 3.0f, 1e-3f);

    engine::NavObstacle& obstacle = hero.gameObject().addComponent<engine::NavObstacle>();
    hero.m_pNavObstacle = &obstacle;
    agent.setEnabled(false);
    EXPECT_TRUE(hero.SetNaviDestiation(Vector3(4, 0, 4), false));
    // An order would run on the first frame. The second frame shows that it was dropped and not
    // merely delayed.
    stepFrames(2);
    EXPECT_FALSE(agent.enabled());  // dropped: the hero stands as an obstacle
}

TEST_F(PCActorMoveTest, SetPositionSlidesAlongWalls)
{
    struct Case {
        const char* name;
        // A negative yaw stands for no wall at all.
        float wallYaw;  // a wall across z = 1 (0: square to the move), turned
        bool slow;
        // The returned vector is a marker, not a position: zero for a free move, -9999 in each
        // part for a full stop and -999 for a slide.
        Vector3 result;
        Vector3 moved;  // expected displacement
    };
    const Vector3 step(0, 0, 1.0f);
    // The slanted case keeps the part of the step that runs along the wall. The wall's direction
    // is (-0.707, 0, 0.707) and its dot product with (0, 0, 1) is 0.707, which gives (-0.5, 0,
    // 0.5).
    const Case cases[] = {
        {"open", -1.0f, false, Vector3(), step},
        {"open slow", -1.0f, true, Vector3(), step * 0.5f},
        {"square", 0.0f, false, Vector3(-9999, -9999, -9999), Vector3()},
        {"slant", 45.0f, false, Vector3(-999, -999, -999), Vector3(-0.5f, 0, 0.5f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world keeps the previous case's wall and hero out of this one. SetUp has to follow
        // it, since the next hero needs tables, an account and a driver again.
        restartWorld();
        SetUp();
        if (c.wallYaw >= 0.0f) {
            Wall(Vector3(0, 0, 1.0f), c.wallYaw);
        }
        PCActor& hero = Hero(2, false);
        hero.SlowMove = c.slow;
        hero.transform().setPosition(Vector3(0, 0, 0));
        const Vector3 result = hero.SetPosition(step, true, true, 0.3f);
        EXPECT_EQ(result, c.result);
        const Vector3 moved = hero.transform().position();
        // Open and square moves involve no projection and are compared exactly. The slide goes
        // through rotated axes, so it gets a tolerance.
        if (c.wallYaw <= 0.0f) {
            EXPECT_EQ(moved, c.moved) << moved.x << "," << moved.y << "," << moved.z;
        } else {  // along the slanted wall, not turned
            EXPECT_NEAR(moved.x, c.moved.x, 1e-4f);
            EXPECT_NEAR(moved.z, c.moved.z, 1e-4f);
            EXPECT_EQ(hero.transform().forward(), Vector3(0, 0, 1));
        }
    }
}

// Sets a hero on a map with two start points and makes it fall on demand. The base SetUp runs
// first because the hero needs its tables and account.
class FallRescueTest : public PCActorMoveTest {
protected:
    void SetUp() override
    {
        PCActorMoveTest::SetUp();
        engine::SceneObject& mapObject = world().createObject("Map");
        map = &mapObject.addComponent<combattest::MapStandIn>();
        // The points differ in every coordinate, so a landing position tells which index was
        // chosen: 0 for the wave stage, 1 for account stage 2.
        for (const Vector3 p : {Vector3(0, 3, 0), Vector3(5, 4, 5)}) {
            engine::SceneObject& point = world().createObject("StartPoint", &mapObject);
            point.transform().setPosition(p);
            map->m_arrStartPoint.emplace_back(&point);
        }
        world().createObject("MonsterInfo").addComponent<MonsterInfo>();
        hero = &Hero(2, false);
        // The hero's first frame runs here, before any test calls LateUpdate directly.
        stepFrames(1);
    }

    /// One late update with the hero far below its height of the last physics step.
    void FallFrame()
    {
        // Set again on every call, because the lift raises the hero and each frame must still
        // count as a fall. The hero stays well below 10 throughout.
        hero->m_fBeforeY = 10.0f;
        hero->LateUpdate();
    }

    combattest::MapStandIn* map = nullptr;
    PCActor* hero = nullptr;
};

TEST_F(FallRescueTest, TheLiftGrowsAfterASecondAndTheHeroLandsOnTheStageStart)
{
    Account().Common->Stage = 2;
    // The x and z of 1 match neither start point. The lift leaves them alone, while the landing
    // replaces them.
    hero->transform().setLocalPosition(Vector3(1, -5, 1));
    FallFrame();
    EXPECT_EQ(hero->transform().localPosition(), Vector3(1, 3.2f, 1));  // the next stage's start + 0.2

    int frames = 1;
    // The exact comparison works because the lift keeps its starting value until the first growth.
    // The frame cap ends the loop if it does not grow.
    while (hero->m_fAddY == 0.2f && frames < 200) {
        FallFrame();
        ++frames;
    }
    EXPECT_NEAR(frames, 61, 1);  // one second of frames
    const float lift = hero->m_fAddY;  // grown after this frame's lift
    EXPECT_NEAR(lift, 0.25f, 1e-5f);
    // The height is still 3 + 0.2 although the lift is already 0.25: each update applies the lift
    // first and then grows it. The next frame shows 3.25.
    EXPECT_NEAR(hero->transform().localPosition().y, 3.2f, 1e-5f);
    FallFrame();
    EXPECT_NEAR(hero->transform().localPosition().y, 3.0f + lift, 1e-5f);
    EXPECT_NEAR(hero->m_fAddY, lift + 0.05f, 1e-5f);

    // At 0.05 a frame the lift needs about 36 growths to get from 0.2 to 2.0, so the cap of 400
    // frames leaves ample room.
    while (hero->transform().localPosition() != Vector3(5, 4, 5) && frames < 400) {
        FallFrame();
        ++frames;
    }
    EXPECT_GT(hero->m_fAddY, 2.0f);
    EXPECT_EQ(hero->transform().localPosition(), Vector3(5, 4, 5));  // the account's stage, Stage - 1
    EXPECT_TRUE(hero->m_pNavi->enabled());

    // Equal heights mean no drop, which puts both the lift and its one-second delay back to their
    // starting values for the next fall.
    hero->m_fBeforeY = hero->transform().position().y;  // no fall: the rescue resets
    hero->LateUpdate();
    EXPECT_FLOAT_EQ(hero->m_fAddY, 0.2f);
    EXPECT_FLOAT_EQ(hero->m_fAddYTime, 1.0f);
}

TEST_F(FallRescueTest, ASideModeMapWithoutTheAccountsStageLandsOnTheWaveStage)
{
    // Stage 9 would be index 8, past the map's two points, so the landing uses the wave stage's
    // point at index 0.
    Account().Common->Stage = 9;  // the map holds two start points
    hero->transform().setLocalPosition(Vector3(1, -5, 1));
    // The growth past 2.0 and the landing fall in the same update, so the position is checked
    // without a further frame.
    for (int frame = 0; frame < 400 && hero->m_fAddY <= 2.0f; ++frame) {
        FallFrame();
    }
    EXPECT_EQ(hero->transform().localPosition(), Vector3(0, 3, 0));
}

TEST_F(FallRescueTest, NoRescueWithoutAStartPointForTheWaveStage)
{
    // Index 2 is one past the last start point. Without a height to lift to, the hero stays where
    // it fell.
    MonsterInfo::Instance()->m_iNextStage = 2;
    hero->transform().setLocalPosition(Vector3(1, -5, 1));
    FallFrame();
    EXPECT_EQ(hero->transform().localPosition(), Vector3(1, -5, 1));
}

}  // namespace
