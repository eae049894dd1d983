// The wave manager: which wave is shown, the flow from wave to wave and stage to stage, restarts and
// the kill bookkeeping.

#include <gtest/gtest.h>

#include <algorithm>

#include "MonsterTestSupport.h"
#include "account/ServerSaveBase.h"

namespace {

// Plays whole waves by reporting monster deaths and stepping time, then reads back which group is
// visible, the wave and stage counters, and the hooks recorded by the driver and the HUD. The
// manager picks its starting group when it wakes, so a test that needs another stage, mode or map
// sets it before building the map. A wave's last death moves the wave index at once, while showing
// the next group and changing the stage follow on timers. The step lengths are chosen to fall just
// before and just after those delays.
class MonsterInfoTest : public monstertest::MonsterTest {
protected:
    // Loading the tables puts the account back on stage 1, so a test sets its own stage after
    // this. The party and the main hero are on the driver before any map wakes its manager.
    void SetUp() override
    {
        LoadMonsterTables();
        WHud();
        hero = &Hero(1, true);
        Drv().party = {hero};
        Drv().mainHero[0] = hero;
    }

    SC_Common& Common() { return *ServerInfo::Instance()->m_UserInfo->Common; }

    PCActor* hero = nullptr;
};

TEST_F(MonsterInfoTest, OnlyTheStagesFirstGroupIsShown)
{
    // Stage 6 has index 5, and with three groups to a stage its first group is 5 * 3 = 15. Group 0
    // holds two monsters and the other 44 hold one each, so ids 0 to 45 are taken and the next
    // free id is 46.
    Common().Stage = 6;
    MonsterInfo& waves = Map();
    EXPECT_EQ(waves.m_iNextStage, 5);
    EXPECT_EQ(waves.m_iCurrentWave, 15);
    EXPECT_EQ(waves.iMaxSeq, 46);
    for (int g = 0; g < 45; ++g) {
        EXPECT_EQ(Shown(waves, g), g == 15 ? 1 : 0) << g;
    }
    EXPECT_EQ(waves.list_NextMonster[15].begin()->second->m_iWaveIndex, 15);
    EXPECT_EQ(waves.m_iWaveMaxMonsterCount, 1);
}

TEST_F(MonsterInfoTest, ASideModeStartsAtGroupZero)
{
    Common().Stage = 6;
    // In this mode the saved stage 6 does not choose the group: the manager starts at group 0 with
    // its two monsters, not at group 15.
    Drv().m_eGameMode = eGameMode::GoldAttack;
    MonsterInfo& waves = Map();
    EXPECT_EQ(waves.m_iNextStage, 0);
    EXPECT_EQ(Shown(waves, 0), 2);
    EXPECT_EQ(Shown(waves, 15), 0);
}

// Whether a later wave's monster first wakes before or after the manager sets it up, it plays with
// its own wave's stats.
class LaterWaveStats : public MonsterInfoTest, public testing::WithParamInterface<bool> {};

TEST_P(LaterWaveStats, DoNotDependOnTheStorageOrder)
{
    // Map 2 begins 45 waves in, so its second group has wave index 45 + 1 = 46 and takes levelling
    // row 46, which gives 1000 + 46 HP.
    Drv().curMap = 2;
    MonsterInfo& waves = Map(45, GetParam());
    KillWave(waves);
    stepSeconds(1.1);
    MonsterActor& second = *waves.list_NextMonster[1].begin()->second;
    ASSERT_TRUE(second.gameObject().activeSelf());
    EXPECT_EQ(second.m_iWaveIndex, 46);
    EXPECT_DOUBLE_EQ(second.m_MonsterData->MaxHP, 1046);
}

INSTANTIATE_TEST_SUITE_P(StoredActiveOrNot, LaterWaveStats, testing::Bool());

TEST_F(MonsterInfoTest, ANormalWaveEnds)
{
    MonsterInfo& waves = Map();
    KillWave(waves);
    EXPECT_EQ(waves.m_iCurrentWave, 1);
    EXPECT_EQ(waves.m_iWaveCount, 2);
    EXPECT_EQ(hero->WaitTic, 60);
    EXPECT_TRUE(WHud().Saw("next wave"));
    // The index already stands at 1, but the group itself appears about a second after the kill:
    // still hidden at 0.9 s, shown at 1.1 s.
    stepSeconds(0.9);
    EXPECT_EQ(Shown(waves, 1), 0);
    stepSeconds(0.2);
    EXPECT_EQ(Shown(waves, 1), 1);
    EXPECT_EQ(Common().Stage, 1);
}

TEST_F(MonsterInfoTest, ABossWaveMovesToTheNextStage)
{
    // Stage 4 covers groups 9 to 11, so two ordinary waves must fall before the boss group 11 is
    // reached.
    Common().Stage = 4;
    MonsterInfo& waves = Map();
    KillWave(waves);
    stepSeconds(1.1);
    KillWave(waves);
    stepSeconds(1.1);
    ASSERT_EQ(waves.m_iCurrentWave, 11);
    ASSERT_TRUE(waves.m_bBossStage);
    ServerSaveBase::Clear_ServerSave();
    // Drops the hooks of the first two waves, so that a banner seen below belongs to the boss
    // kill.
    WHud().calls.clear();
    KillWave(waves);
    EXPECT_EQ(waves.m_iCurrentWave, 12);
    // The banner comes between 0.25 s and 0.35 s after the kill, and the stage changes between
    // 0.35 s and 0.65 s.
    stepSeconds(0.25);
    EXPECT_FALSE(WHud().Saw("banner"));
    stepSeconds(0.1);
    EXPECT_TRUE(WHud().Saw("banner"));
    EXPECT_EQ(Common().Stage, 4);
    stepSeconds(0.3);
    EXPECT_EQ(Common().Stage, 5);
    EXPECT_EQ(waves.m_iNextStage, 4);
    EXPECT_EQ(Drv().partyMoves, (std::vector<bool>{true, false}));
    EXPECT_EQ(Shown(waves, 12), 1) << "the restart shows the new stage's first group";
    stepSeconds(0.4);
    EXPECT_EQ(Shown(waves, 12), 1);
    EXPECT_EQ(waves.m_iWaveCount, 1);
}

TEST_F(MonsterInfoTest, TheStageLoopReplaysTheStage)
{
    Common().Stage = 4;
    Drv().m_bStageLoop = true;
    MonsterInfo& waves = Map();
    // Groups 9, 10 and 11 fall in turn, after which the index returns to 9 instead of staying on
    // 12.
    for (int w = 0; w < 3; ++w) {
        KillWave(waves);
        stepSeconds(1.1);
    }
    EXPECT_EQ(Common().Stage, 4);
    EXPECT_EQ(waves.m_iNextStage, 3);
    EXPECT_EQ(waves.m_iCurrentWave, 9);
    EXPECT_EQ(Shown(waves, 12), 0) << "the next stage's group stays hidden";
    EXPECT_EQ(Shown(waves, 9), 1);
    // The replayed wave is counted and ends as any other.
    KillWave(waves);
    EXPECT_EQ(waves.m_iCurrentWave, 10);
}

TEST_F(MonsterInfoTest, TheMapsLastWaveHandsOver)
{
    // Stage 15 covers groups 42 to 44, so two kills lead to the last group of the map.
    Common().Stage = 15;
    MonsterInfo& waves = Map();
    for (int w = 0; w < 2; ++w) {
        KillWave(waves);
        stepSeconds(1.1);
    }
    hero->Set_HP(1);
    KillWave(waves);
    EXPECT_EQ(Drv().nextMaps, 1);
    // The index must not run past the last group, since there is no group 45 to show.
    EXPECT_EQ(waves.m_iCurrentWave, 44);
    EXPECT_DOUBLE_EQ(hero->Get_HP(), hero->Get_MaxHP());
    EXPECT_TRUE(WHud().Saw("stage 1"));
    stepSeconds(1.1);
    EXPECT_EQ(Common().Stage, 15);
}

TEST_F(MonsterInfoTest, ASummonExtendsTheWave)
{
    MonsterInfo& waves = Map();
    MonsterActor& summon = Monster(2, false, nullptr);
    waves.AddMonster(summon);
    EXPECT_EQ(summon.m_iSeqID, 46);
    EXPECT_EQ(waves.iMaxSeq, 47);
    waves.DieMonster(0);
    waves.DieMonster(1);
    EXPECT_EQ(waves.m_iCurrentWave, 0);
    waves.DieMonster(46);
    // Three deaths against the two monsters the wave began with give 3 / 2 = 1.5, so the gauge can
    // pass 1 when a summon joins.
    EXPECT_TRUE(WHud().Saw("gauge 1 1.500000"));
    EXPECT_EQ(waves.m_iCurrentWave, 1);
}

TEST_F(MonsterInfoTest, AFallRestartsTheStageWithFreshStats)
{
    MonsterInfo& waves = Map();
    KillWave(waves);
    stepSeconds(1.1);
    MonsterActor& first = *waves.list_NextMonster[0].begin()->second;
    // The two values are told apart by the restart: HP is rebuilt from levelling row 0, while the
    // knock-back count is carried over.
    first.iForceAttackCount = 2;
    first.m_MonsterData->HP = 1;
    waves.ReSetMonster();
    EXPECT_EQ(waves.m_iCurrentWave, 0);
    EXPECT_EQ(Shown(waves, 0), 2);
    EXPECT_EQ(Shown(waves, 1), 0);
    EXPECT_DOUBLE_EQ(first.m_MonsterData->HP, 1000);
    EXPECT_EQ(first.iForceAttackCount, 2);
    EXPECT_EQ(waves.m_iWaveCount, 1);
}

TEST_F(MonsterInfoTest, KillsPayOnlyOnTheMainRoad)
{
    MonsterInfo& waves = Map();
    waves.DieMonster(99);
    EXPECT_EQ(waves.m_iDieCount, 0) << "an id outside the group is not counted";
    waves.DieMonster(0);
    EXPECT_EQ(waves.m_iDieCount, 1);
    EXPECT_DOUBLE_EQ(Common().Exp, 10.0);
    EXPECT_EQ(ServerInfo::Instance()->m_UserInfo->SeasonPass->Point, 1);
    const std::vector<eServerSave>& pending = ServerSaveBase::list_serversave();
    EXPECT_NE(std::find(pending.begin(), pending.end(), eServerSave::a6_Mission), pending.end())
        << "the kill counts of the missions are marked for the next save";
    EXPECT_FALSE(waves.list_NextMonster[0].at(0)->gameObject().activeSelf());

    // The mode is switched with the wave half dead, so the same group shows one paid kill and one
    // unpaid kill.
    Drv().m_eGameMode = eGameMode::TimeAttak;
    waves.DieMonster(1);
    EXPECT_EQ(waves.m_iCurrentWave, 1) << "the wave still ends";
    EXPECT_DOUBLE_EQ(Common().Exp, 10.0);
    EXPECT_EQ(ServerInfo::Instance()->m_UserInfo->SeasonPass->Point, 1);
}

}  // namespace
