// The monster's per-wave stats, its anchors, healing and the fall guard.

#include <gtest/gtest.h>

#include "MonsterTestSupport.h"

namespace {

// Loads the monster tables before each test. The expectations rest on how those rows are numbered:
// row n carries 1000 + n health, 100 + n for each of the three attacks and 10 + n gold, so a wrong
// row shows up in every stat.
class MonsterActorTest : public monstertest::MonsterTest {
protected:
    void SetUp() override { LoadMonsterTables(); }
};

TEST_F(MonsterActorTest, WaveRowsAndFactors)
{
    struct Case {
        const char* what;
        eGameMode mode;
        int map, repeat, stage, group;
        int table;  // 1 melee, 2 ranged
        bool boss;
        int row;
        double hpFactor, attackFactor;
    };
    // The rows fit 225 per repeat after the first, 45 per map after the first, plus the group: map
    // 3, repeat 2, group 7 gives 225 + 90 + 7 = 322. The raid stays on row 500 whatever the group
    // or repeat. A ranged boss has 2 more on both factors than a melee one, and the raid doubles
    // the result, 30 and 16 becoming 60 and 32.
    const Case cases[] = {
        {"map 1 repeat 1 group 0", eGameMode::Main, 1, 1, 1, 0, 1, false, 0, 1, 1},
        {"map 3 repeat 2 group 7", eGameMode::Main, 3, 2, 1, 7, 1, false, 322, 1, 1},
        {"raid ignores the group", eGameMode::GoldAttack, 1, 1, 1, 9, 1, false, 500, 2, 2},
        {"boss repeat 1", eGameMode::Main, 1, 1, 3, 0, 1, true, 0, 16, 9},
        {"boss repeat 1 stage 15", eGameMode::Main, 1, 1, 15, 0, 1, true, 0, 28, 14},
        {"ranged boss", eGameMode::Main, 1, 1, 3, 0, 2, true, 0, 18, 11},
        {"ranged boss stage 15", eGameMode::Main, 1, 1, 15, 0, 2, true, 0, 30, 16},
        {"boss repeat 3 stage 15", eGameMode::Main, 1, 3, 15, 0, 1, true, 450, 30, 16},
        {"raid boss repeat 3 stage 15", eGameMode::GoldAttack, 1, 3, 15, 0, 1, true, 500, 60, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Drv().m_eGameMode = c.mode;
        Drv().curMap = c.map;
        ServerInfo::Instance()->m_UserInfo->Common->Repeat = c.repeat;
        ServerInfo::Instance()->m_UserInfo->Common->Stage = c.stage;
        MonsterActor& monster = Monster(c.table, c.boss);
        // Waking has already set the monster up for group 0, so this call must start again from
        // the table row. Scaling the earlier result would compound the factors.
        monster.Init(false, c.group);
        ASSERT_TRUE(monster.m_MonsterData);
        const MonsterData& row = *monster.m_MonsterData;
        EXPECT_EQ(monster.m_iWaveIndex, c.row);
        EXPECT_DOUBLE_EQ(row.MaxHP, (1000 + c.row) * c.hpFactor);
        EXPECT_DOUBLE_EQ(row.HP, row.MaxHP);
        for (double attack : {row.Attack1, row.Attack2, row.Attack3}) {
            EXPECT_DOUBLE_EQ(attack, (100 + c.row) * c.attackFactor);
        }
        EXPECT_DOUBLE_EQ(row.Gold, 10 + c.row) << "the raid doubles no gold";
    }
}

TEST_F(MonsterActorTest, WakingReadsTheRowAndKeepsAnEarlierSetUp)
{
    // The map has to be set before the monster is made, because waking reads it at once.
    Drv().curMap = 2;
    MonsterActor& fresh = Monster(1);
    EXPECT_EQ(fresh.m_eMonster, eMonster::Dog);
    EXPECT_EQ(fresh.m_iWaveIndex, 45) << "waking sets up wave group 0 of the map";

    // Set up by the wave manager while hidden; waking later keeps the wave's stats.
    MonsterActor& later = Monster(2, false, nullptr, false);
    // Group 7 of map 2 is row 45 + 7 = 52. If waking ran the set-up again, the row would fall back
    // to 45.
    later.Init(false, 7);
    later.gameObject().setActive(true);
    EXPECT_EQ(later.m_eMonster, eMonster::Griffin);
    EXPECT_EQ(later.m_iWaveIndex, 52);
    EXPECT_DOUBLE_EQ(later.m_MonsterData->MaxHP, 1052);
}

TEST_F(MonsterActorTest, AnchorsByKind)
{
    MonsterActor& monster = Monster(1);
    const std::pair<int, engine::Vector3> cases[] = {
        {4, {0, 5.5f, 0}}, {2, {-0.1f, 2.5f, 0}}, {99, {0, 120, 0}}, {5, {}}, {128, {0, 2, 0}}};
    for (const auto& [kind, anchor] : cases) {
        // The same live monster is relabelled for each case, so the anchor must be looked up from
        // the kind on every call and not kept from waking.
        monster.m_eMonster = static_cast<eMonster>(kind);
        EXPECT_EQ(monster.Get_HPUIPosition(), anchor) << kind;
    }
}

TEST_F(MonsterActorTest, HealStopsAtTheBoundsAndNeverKills)
{
    MonsterActor& monster = Monster(1);
    MonsterData& row = *monster.m_MonsterData;
    row.HP = 900;
    // SetHP adds its argument to the current health; an assignment would leave 500 here instead of
    // the maximum.
    monster.SetHP(500);
    EXPECT_DOUBLE_EQ(row.HP, row.MaxHP);
    monster.SetHP(-5000);
    EXPECT_DOUBLE_EQ(row.HP, 0);
    // Reaching 0 this way is not a death: that goes through SetDamege.
    EXPECT_FALSE(monster.m_bDie);
}

TEST_F(MonsterActorTest, HomeOnlyOnceStartedAndNavigated)
{
    MonsterActor& monster = Monster(1);
    monster.transform().setPosition({3, 0, 4});
    // A zero vector stands for a start that was not recorded yet, so even a reset with true must
    // leave the monster where it is.
    monster.m_vFristPosition = {};
    monster.ResetStartPosition(true);
    EXPECT_EQ(monster.transform().position(), (engine::Vector3{3, 0, 4})) << "no first position yet";
    monster.m_vFristPosition = {1, 0, 1};
    monster.ResetStartPosition(false);
    EXPECT_EQ(monster.transform().position(), (engine::Vector3{3, 0, 4}));
    monster.ResetStartPosition(true);
    // The monster is put back 0.05 above its recorded height.
    EXPECT_EQ(monster.transform().position(), (engine::Vector3{1, 0.05f, 1}));
}

TEST_F(MonsterActorTest, TimersRunOnlyWithABehaviourHeightAlways)
{
    MonsterActor& monster = Monster(1);
    monster.transform().setPosition({0, 2, 0});
    monster.BindTime = 0.01f;
    monster.BuffSpeed = 0.5f;
    monster.FixedUpdate();
    EXPECT_FLOAT_EQ(monster.BindTime, 0.01f);
    EXPECT_FLOAT_EQ(monster.m_fBeforeY, 2.0f);
    // Until now FixedUpdate stored the height but left the timers alone. With a behaviour in place
    // the next step runs the 0.01 s bind out.
    monster.m_cAction = std::make_unique<MonsterAction>();
    monster.m_cAction->Monsterinit(nullptr, &monster);
    monster.FixedUpdate();
    // An expired bind is parked at a huge value rather than 0, and the speed factor returns to 1
    // in the same step.
    EXPECT_FLOAT_EQ(monster.BindTime, 1e10f);
    EXPECT_FLOAT_EQ(monster.BuffSpeed, 1.0f);
}

}  // namespace
