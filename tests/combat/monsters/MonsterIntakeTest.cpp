// The monster's damage intake, knock-back counter and movement step.

#include <gtest/gtest.h>

#include "MonsterTestSupport.h"
#include "data/PcSymbolData.h"
#include "engine/anim/ClipPlayer.h"

namespace {

using engine::Vector3;

// Feeds hits, collision questions and movement steps straight into single monsters and checks HP,
// state and position afterwards. A new monster has no behaviour machine, and hits are ignored
// until the test gives it one, so most tests call the Behave helper first. The machine's current
// state then decides the outcome: a spawning monster takes a reduced hit and a dying one takes
// none. Timers advance only as far as the test steps them, which keeps each knock-back window
// under its control.
class MonsterIntakeTest : public monstertest::MonsterTest {
protected:
    void SetUp() override
    {
        LoadMonsterTables();
        WHud();
    }

    // The hit is not critical and names no attacker, so the HP change depends on the damage and on
    // the monster's own state, with no life steal involved.
    void Hit(MonsterActor& monster, double damage, bool camera = true)
    {
        monster.SetDamege(damage, false, 0.0, nullptr, "", true, camera, eMonsterType::None);
    }

    /// Runs one physics step of the monster's timers.
    void Tick(MonsterActor& monster, int steps = 1)
    {
        // Calls the monster directly, so its timers advance without a step of the whole world.
        for (int i = 0; i < steps; ++i) {
            monster.FixedUpdate();
        }
    }
};

// Keeps the boss bar ratios in the order they arrive, so a test can check both the value and that
// one hit reports once.
class BossBarHud : public monstertest::WaveHud {
public:
    std::vector<float> bossBar;
    void SetBossHP(float fRatio) override { bossBar.push_back(fRatio); }
};

TEST_F(MonsterIntakeTest, HitsAreDroppedBelowOneWithoutBehaviourAndWhileDying)
{
    MonsterActor& monster = Monster(1);
    Hit(monster, 500);
    EXPECT_DOUBLE_EQ(monster.m_MonsterData->HP, 1000) << "no behaviour yet";
    Behave(monster);
    Hit(monster, 0.99);
    EXPECT_DOUBLE_EQ(monster.m_MonsterData->HP, 1000);
    EXPECT_EQ(monster.m_HPSlider.get(), nullptr) << "nothing shown either";
    // Spawning lets through 0.3 of a hit, so 100 costs 30 and leaves 970. The expected value
    // widens the float 0.3f, because the double literal 0.3 differs from it by more than the
    // comparison allows.
    monster.m_cAction->ChangeToState(eAction::Spawn, 0.0f);
    Hit(monster, 100);
    EXPECT_DOUBLE_EQ(monster.m_MonsterData->HP, 1000 - 100 * static_cast<double>(0.3f)) << "spawn protection";
    monster.m_cAction->ChangeToState(eAction::Idle, 0.0f);
    Hit(monster, 2000);
    EXPECT_TRUE(monster.m_bDie);
    EXPECT_TRUE(monster.m_cAction->IsState(eAction::Die));
    // The HP after the deadly hit is noted instead of assumed, as the check only needs it to stay
    // unchanged.
    const double hp = monster.m_MonsterData->HP;
    Hit(monster, 50);
    EXPECT_DOUBLE_EQ(monster.m_MonsterData->HP, hp) << "death once; later hits fall on Die";
}

TEST_F(MonsterIntakeTest, ABossFillsItsBar)
{
    BossBarHud& hud = world().createObject("BossHud").addComponent<BossBarHud>();
    MonsterActor& boss = Monster(1, true);
    Behave(boss);
    // A quarter of the boss's own maximum is dealt, so the expected ratio of 0.75 does not depend
    // on the levelling row.
    const double max = boss.m_MonsterData->MaxHP;
    Hit(boss, max / 4);
    ASSERT_EQ(hud.bossBar.size(), 1u);
    EXPECT_FLOAT_EQ(hud.bossBar[0], 0.75f);
}

TEST_F(MonsterIntakeTest, KnockBackCounterCountsWindows)
{
    MonsterActor& monster = Monster(1);
    Behave(monster);
    monster.m_bIsCollision = true;
    // The counter starts at 4 and falls by one per window, so three windows leave 1. The next
    // window uses it up: the answer turns false, the monster goes over to its attack and the
    // counter is set to 6. Eight steps of 0.02 s make 0.16 s, while seven would still lie inside
    // the window.
    for (int window = 1; window <= 3; ++window) {
        EXPECT_TRUE(monster.IsCollision()) << window;
        EXPECT_TRUE(monster.IsCollision()) << "same window counts once";
        Tick(monster, 8);  // past 0.15 s
    }
    EXPECT_EQ(monster.iForceAttackCount, 1);
    EXPECT_FALSE(monster.IsCollision());
    EXPECT_TRUE(monster.m_cAction->IsState(eAction::Attck));
    EXPECT_EQ(monster.iForceAttackCount, 6);

    struct Case {
        int table;
        bool boss;
        eMonster kind;
        int countAfter;
    };
    // These kinds refuse the knock-back every time. The boss still counts, from 4 down to 4 - 8 =
    // -4 over eight windows, whereas the box and the coffin keep their 4.
    for (const Case& c : {Case{1, true, eMonster::Dog, -4}, Case{1, false, eMonster::Box, 4}, Case{1, false, eMonster::Coffin, 4}}) {
        MonsterActor& other = Monster(c.table, c.boss);
        Behave(other);
        other.m_eMonster = c.kind;
        other.m_bIsCollision = true;
        for (int window = 0; window < 8; ++window) {
            EXPECT_FALSE(other.IsCollision());
            Tick(other, 8);
        }
        EXPECT_TRUE(other.m_cAction->IsState(eAction::Idle)) << "never a counter-attack";
        EXPECT_EQ(other.iForceAttackCount, c.countAfter);
    }
}

TEST_F(MonsterIntakeTest, StepsSlideAlongWallsOrStay)
{
    struct Case {
        const char* what;
        int layer;
        const char* tag;
        eMonster kind;
        bool secondWall;
        Vector3 expected;
    };
    // The near face of the wall lies at z = 0.2, so a step of (0.5, 0, 0.5) runs into it. A slide
    // keeps the x part and drops the z part; the second wall, turned across the x axis, takes that
    // away too.
    const Case cases[] = {
        {"free slide", GameLayers::Collider, "Untagged", eMonster::Dog, false, {0.5f, 0, 0}},
        {"slide blocked", GameLayers::Collider, "Untagged", eMonster::Dog, true, {0, 0, 0}},
        {"Open passes", GameLayers::Collider, "Open", eMonster::Dog, false, {0.5f, 0, 0.5f}},
        {"Close passes", GameLayers::Collider, "Close", eMonster::Dog, false, {0.5f, 0, 0.5f}},
        {"griffin passes inner", GameLayers::InCollider, "Untagged", eMonster::Griffin, false, {0.5f, 0, 0.5f}},
        {"others stop at inner", GameLayers::InCollider, "Untagged", eMonster::Dog, false, {0.5f, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<engine::SceneObject*> walls{&Wall({0, 0.5f, 0.3f}, c.layer, c.tag)};
        if (c.secondWall) {
            engine::SceneObject& side = Wall({0.3f, 0.5f, 0}, GameLayers::Collider);
            side.transform().setEulerAngles({0, 90, 0});
            walls.push_back(&side);
        }
        MonsterActor& monster = Monster(1);
        monster.m_eMonster = c.kind;
        monster.transform().setPosition({});
        // Physics has to take in the new walls and the monster's position before the step is
        // tested against them.
        stepPhysics();
        const Vector3 normal = monster.SetPosition({0.5f, 0, 0.5f}, false, true, 0);
        const Vector3 moved = monster.transform().position();
        EXPECT_NEAR(moved.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(moved.z, c.expected.z, 1e-3f);
        if (c.expected == Vector3{0.5f, 0, 0.5f}) {
            EXPECT_EQ(normal, Vector3{});
        } else {
            EXPECT_NEAR(normal.magnitude(), 1.0f, 1e-3f) << "the flattened normal of the blocking wall";
            EXPECT_EQ(normal.y, 0.0f);
        }
        // The next case builds its walls in the same place, so everything is removed and one more
        // step is run before it starts.
        for (engine::SceneObject* wall : walls) {
            world().destroy(*wall);
        }
        world().destroy(monster.gameObject());
        stepPhysics();
    }
}

TEST_F(MonsterIntakeTest, AllDieSkipsMonstersWithoutBehaviour)
{
    MonsterInfo& waves = Map(1);
    // Both monsters belong to the same group, and only this one gets a machine. The other would
    // drop the hit, so it must come out alive with its HP above zero.
    MonsterActor& ready = *waves.list_NextMonster[0].at(0);
    MonsterActor& fresh = *waves.list_NextMonster[0].at(1);
    Behave(ready);
    waves.AllDie();
    EXPECT_TRUE(ready.m_bDie);
    EXPECT_FALSE(fresh.m_bDie);
    EXPECT_GT(fresh.m_MonsterData->HP, 0.0);
}

}  // namespace

namespace {

class MonsterLifeStealTest : public monstertest::MonsterTest {
protected:
    void SetUp() override
    {
        LoadTables();
        LoadMonsterTables();
    }
};

TEST_F(MonsterLifeStealTest, AHeroAttackerStealsLifeFromTheFullHit)
{
    PCActor& hero = Hero(1, true);
    Drv().mainHero[0] = &hero;
    PcSymbolData symbol;
    // With the increase at zero, the base rate of 5 alone decides the steal. Starting at 10 of
    // 1000 HP leaves room for the gain, which the maximum could otherwise cut off.
    symbol.VampireBlood = 5.0f;
    symbol.VampireBloodIncrease = 0.0f;
    hero.m_pPcSymbolData = &symbol;
    hero.Set_MaxHP(1000);
    hero.Set_HP(10);
    MonsterActor& monster = Monster(1);
    Behave(monster, eAction::Spawn);
    monster.SetDamege(100, false, 0.0, &hero, "", true, true, eMonsterType::None);
    EXPECT_DOUBLE_EQ(monster.m_MonsterData->HP, 1000 - 100 * static_cast<double>(0.3f));
    // The gain is 1.5, which equals 5 percent of the 30 HP the spawning monster loses.
    EXPECT_NEAR(hero.Get_HP(), 11.5, 1e-5);
    // The symbol data lives on this test's stack while the hero outlives the test body, so the
    // pointer is cleared before it would dangle.
    hero.m_pPcSymbolData = nullptr;
}

TEST_F(MonsterIntakeTest, BeamWindowOpensPastItsThreshold)
{
    MonsterActor& golem = Monster(1);
    golem.m_eMonster = eMonster::IronGolemBoss;
    engine::ClipPlayer& player = golem.gameObject().addComponent<engine::ClipPlayer>();
    player.addClip(engine::AnimationClip::Make("Attack", 1.0f, engine::WrapMode::Once));
    MonsterAction& action = Behave(golem);
    action.m_pAnimation = engine::Ref<engine::ClipPlayer>(&player);
    // The plain attack state has an empty clip name. This one names the clip, so the playback time
    // set below belongs to the state the monster is in.
    action.CreateState(std::make_unique<ActionState>(eAction::Attck, "Attack", &action));
    action.ChangeToState(eAction::Attck, 0.0f);
    // The threshold itself is still closed: 0.1 answers false and 0.11 answers true. The same time
    // on another kind of monster also answers false.
    player.setNormalizedTime("Attack", 0.1f);
    EXPECT_FALSE(golem.IsLazerAttack());
    player.setNormalizedTime("Attack", 0.11f);
    EXPECT_TRUE(golem.IsLazerAttack());
    golem.m_eMonster = eMonster::Dog;
    EXPECT_FALSE(golem.IsLazerAttack());
}

}  // namespace
