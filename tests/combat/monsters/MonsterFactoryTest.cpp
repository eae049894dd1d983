// The behaviour table and the factory's timeline.

#include <gtest/gtest.h>

#include "engine/anim/ClipPlayer.h"

#include "MonsterTestSupport.h"
#include "combat/monsters/MonsterBehaviourTable.h"

namespace {

// Keeps the arguments it was created with, so a test can check what the table handed to the
// creator.
class MadeAction : public MonsterAction {
public:
    std::vector<MonsterArg> args;
};

std::unique_ptr<MonsterAction> MakeWarrior(const std::vector<MonsterArg>& args)
{
    auto action = std::make_unique<MadeAction>();
    action->args = args;
    return action;
}

TEST(MonsterBehaviourTableTest, RowsByKind)
{
    ASSERT_EQ(MonsterBehaviourTable::Count(), 129);
    for (int i = 0; i < 129; ++i) {
        // Each row must sit at the index of its own kind. A kind inserted in the enum without a
        // row at the same place would shift the later ones onto a wrong behaviour.
        ASSERT_EQ(static_cast<int>(MonsterBehaviourTable::Row(static_cast<eMonster>(i))->kind), i);
    }
    // Dog, badger and deer share one class and these arguments, compared by type as well as by
    // value.
    const std::vector<MonsterArg> dog{MonsterArg{0.3f}, MonsterArg{0.4f}, MonsterArg{std::string("Attack02")}};
    for (eMonster kind : {eMonster::Dog, eMonster::Badger, eMonster::Deer}) {
        const MonsterBehaviourRow& row = *MonsterBehaviourTable::Row(kind);
        EXPECT_EQ(row.className, "SkeletonWarriorAction");
        EXPECT_EQ(row.args, dog);
        EXPECT_EQ(row.first, eAction::Idle);
    }
    const MonsterBehaviourRow& thoth = *MonsterBehaviourTable::Row(eMonster::Thoth);
    ASSERT_EQ(thoth.args.size(), 5u);
    EXPECT_EQ(thoth.args[2], MonsterArg{MonsterWeapon{"Projectile3"}});
    EXPECT_EQ(thoth.args[4], MonsterArg{(std::vector<int>{42, 15, 15})});
    // The argument is there but empty; it still takes up its place in the list.
    EXPECT_EQ(MonsterBehaviourTable::Row(eMonster::SkeletonArcher)->args[4], MonsterArg{std::vector<int>{}});
    EXPECT_EQ(MonsterBehaviourTable::Row(eMonster::Griffin)->className, MonsterBehaviourTable::Row(eMonster::Archer)->className);
    EXPECT_EQ(MonsterBehaviourTable::Row(eMonster::CoffinBoss)->first, eAction::Attck);
    EXPECT_EQ(MonsterBehaviourTable::Row(eMonster::Chapter3DragonBoss)->first, eAction::DragonSleep);
    EXPECT_EQ(MonsterBehaviourTable::Row(eMonster::Chapter3SkeletonBoss)->first, eAction::Roar);
    EXPECT_EQ(MonsterBehaviourTable::Row(eMonster::ZombieSnapper)->first, eAction::Spawn);
    EXPECT_TRUE(MonsterBehaviourTable::Row(eMonster::Spider_Shot)->className.empty());
    // A row with no class name yields no behaviour at all. That differs from a class nobody has
    // registered, which falls back to the plain behaviour as for the Lich below.
    EXPECT_EQ(MonsterBehaviourTable::Create(eMonster::Spider_Shot), nullptr);
    EXPECT_NE(dynamic_cast<PlainMonsterAction*>(MonsterBehaviourTable::Create(eMonster::Lich).get()), nullptr);

    // Constructing this object enters the creator under the class name, so from here on the deer
    // gets the registered class with its row's arguments.
    const MonsterBehaviourRegistration registration("SkeletonWarriorAction", &MakeWarrior);
    auto made = MonsterBehaviourTable::Create(eMonster::Deer);
    ASSERT_NE(dynamic_cast<MadeAction*>(made.get()), nullptr);
    EXPECT_EQ(static_cast<MadeAction&>(*made).args, dog);
    // Takes the creator out again, because the registry is shared and later tests would otherwise
    // get MadeAction for these kinds.
    MonsterBehaviourTable::Register("SkeletonWarriorAction", nullptr);
}

// Loads the monster tables for the factory tests. Each of them calls CrateNavMesh, or lets a wave
// do so, and then steps through the delay: agent and behaviour appear at 1.05 s, and the behaviour
// is bound to its monster at 1.10 s.
class MonsterFactoryTest : public monstertest::MonsterTest {
protected:
    void SetUp() override { LoadMonsterTables(); }
};

TEST_F(MonsterFactoryTest, AgentAndBehaviourArriveOnTime)
{
    MonsterActor& monster = Monster(1);
    // The agent's size is divided by the scale so that it keeps its size in the world: 0.5 / 0.02
    // = 25 for the radius and 1 / 0.02 = 50 for the height.
    monster.transform().setLocalScale({0.02f, 0.02f, 0.02f});
    monster.CrateNavMesh();
    // A second call while the first is pending must not start a second timeline.
    monster.CrateNavMesh();
    stepSeconds(1.0);
    EXPECT_EQ(monster.m_pNavi.get(), nullptr);
    EXPECT_FALSE(monster.m_cAction);
    // The clock is now at 1.07 s, between the arrival of the behaviour and its binding.
    stepSeconds(0.07);
    ASSERT_NE(monster.m_pNavi.get(), nullptr);
    EXPECT_FLOAT_EQ(monster.m_pNavi->radius(), 25.0f);
    EXPECT_FLOAT_EQ(monster.m_pNavi->height(), 50.0f);
    ASSERT_TRUE(monster.m_cAction);
    EXPECT_EQ(monster.m_cAction->m_pActor.get(), nullptr) << "bound only at 1.10 s";
    stepSeconds(0.05);
    EXPECT_EQ(monster.m_cAction->m_pActor.get(), &monster);
    EXPECT_TRUE(monster.m_cAction->IsState(eAction::Idle));
    EXPECT_EQ(monster.gameObject().getComponents<engine::NavAgent>().size(), 1u) << "two calls, one agent";
    EXPECT_NE(monster.m_cAction->GetStateInfo(eAction::Spawn), nullptr);
    EXPECT_NE(monster.m_cAction->GetStateInfo(eAction::Damage), nullptr);
}

TEST_F(MonsterFactoryTest, AModeChangeDropsThePendingFactory)
{
    MonsterActor& monster = Monster(1);
    monster.CrateNavMesh();
    // The mode changes halfway through the delay. At 1.5 s, well past the usual 1.05 s, there is
    // still no agent.
    stepSeconds(0.5);
    Drv().m_eGameMode = eGameMode::PvP;
    stepSeconds(1.0);
    EXPECT_EQ(monster.m_pNavi.get(), nullptr);
    // The dropped run must not block a new one: a call made in the new mode goes through the whole
    // timeline.
    monster.CrateNavMesh();
    stepSeconds(1.2);
    EXPECT_NE(monster.m_pNavi.get(), nullptr);
    EXPECT_TRUE(monster.m_cAction);
}

TEST_F(MonsterFactoryTest, SpiderBossIsFlaggedAndSpiderShotGetsNothing)
{
    MonsterActor& boss = Monster(1);
    boss.m_eMonster = eMonster::Spider_Boss;
    MonsterActor& shot = Monster(1);
    shot.m_eMonster = eMonster::Spider_Shot;
    boss.CrateNavMesh();
    shot.CrateNavMesh();
    stepSeconds(1.2);
    // This monster was not made as a boss; the factory sets the flag from its kind.
    EXPECT_TRUE(boss.m_bBoss);
    EXPECT_TRUE(boss.m_cAction);
    // The agent comes for every kind tried here, even for the shot, whose table row names no
    // class.
    EXPECT_NE(shot.m_pNavi.get(), nullptr);
    EXPECT_FALSE(shot.m_cAction);
}

TEST_F(MonsterFactoryTest, APlainBehaviourDiesIntoTheWave)
{
    MonsterInfo& waves = Map(2);
    for (auto& [id, monster] : waves.list_NextMonster[0]) {
        engine::ClipPlayer& player = monster->gameObject().addComponent<engine::ClipPlayer>();
        // The death clip is added before the behaviours arrive. Its 0.5 s are part of the timing
        // checked below.
        player.addClip(engine::AnimationClip::Make("Die", 0.5f, engine::WrapMode::Once));
    }
    stepSeconds(1.2);
    for (auto& [id, monster] : waves.list_NextMonster[0]) {
        ASSERT_TRUE(monster->m_cAction);
        monster->SetDamege(1e9, false, 0, nullptr, "", true, true, eMonsterType::None);
    }
    // The wave ends 0.5 s of clip + 1 s of sinking = 1.5 s after the kill, so 1.4 s is just too
    // early and 1.7 s is enough.
    stepSeconds(1.4);
    EXPECT_EQ(waves.m_iCurrentWave, 0) << "the bodies sink first";
    stepSeconds(0.3);
    EXPECT_EQ(waves.m_iCurrentWave, 1) << "1 s after the death clip";
}

}  // namespace

namespace {

// A copy taken from a finished monster must not share its agent or behaviour, or both would steer
// the same body. It starts with neither and goes through the factory by itself.
TEST_F(MonsterFactoryTest, ACopyOfAStartedMonsterGetsItsOwnAgentAndBehaviour)
{
    MonsterActor& original = Monster(1);
    original.CrateNavMesh();
    stepSeconds(1.2);
    ASSERT_TRUE(original.m_cAction);
    MonsterActor& copy = *world().clone(original.gameObject())->getComponent<MonsterActor>();
    EXPECT_FALSE(copy.m_cAction);
    EXPECT_EQ(copy.m_pNavi.get(), nullptr);
    copy.CrateNavMesh();
    stepSeconds(1.2);
    ASSERT_TRUE(copy.m_cAction);
    EXPECT_EQ(&copy.m_pNavi->gameObject(), &copy.gameObject());
    // The copied object held an agent when it was cloned, so this makes sure the factory does not
    // leave it with two.
    EXPECT_EQ(copy.gameObject().getComponents<engine::NavAgent>().size(), 1u);
    EXPECT_EQ(copy.m_cAction->m_pActor.get(), &copy);
}

}  // namespace
