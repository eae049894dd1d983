// The questions heroes and monsters put to the current wave.

#include <gtest/gtest.h>

#include "MonsterTestSupport.h"

namespace {

using engine::Vector3;

// Places the two monsters of a single wave group by hand and checks whom the wave's queries pick,
// count or turn. The target query ranks monsters by distance and line of sight, skips those that
// are dying or already hit, and notes on each whether a wall stands in between. Other tests cover
// the healer's choice, the alarm and the aggro cast. Positions are chosen so that a wrong rule
// would name the other monster or none, which makes each answer tell the rules apart.
class MonsterQueryTest : public monstertest::MonsterTest {
protected:
    /// One wave group of monsters at the given positions, each with a plain machine in Run.
    void SetUp() override
    {
        LoadMonsterTables();
        waves = &Map(1);
        group = &waves->list_NextMonster[0];
    }

    // Looks the monster up by its sequence id, so the id must be 0 or 1 here. Each call builds a
    // new machine, which throws away any state the monster had before.
    MonsterActor& At(int seq, Vector3 position, eAction state = eAction::Run)
    {
        MonsterActor& monster = *group->at(seq);
        monster.transform().setPosition(position);
        Behave(monster, state);
        return monster;
    }

    MonsterInfo* waves = nullptr;
    // Points into the manager's own list, so a change made through it is seen by the next query.
    MonsterInfo::WaveGroup* group = nullptr;
};

TEST_F(MonsterQueryTest, APassThroughWallRanksBehindPlainSight)
{
    MonsterActor& near = At(0, {0, 0, 3});
    MonsterActor& far = At(1, {5, 0, 0});
    // The wall crosses the line to the nearer monster at distance 3 but not the line along x to
    // the other at distance 5, so the farther one wins.
    Wall({0, 0, 1.5f}, GameLayers::InCollider, "ThrowObjectPass");
    stepPhysics();
    EXPECT_EQ(waves->GetSelectMobAttckPositon({}, {}, -1, true), &far);
    EXPECT_TRUE(near.m_bWallBack);
    EXPECT_FALSE(far.m_bWallBack);
    EXPECT_EQ(waves->iSelectIndex, 1);

    // Only walled monsters left in reach: the nearest of them.
    far.transform().setPosition({0, 0, 8});
    // Both monsters now stand behind the wall, at 3 and 8, and distance decides again.
    EXPECT_EQ(waves->GetSelectMobAttckPositon({}, {}, -1, true), &near);
}

TEST_F(MonsterQueryTest, NearestTiesReachAndExclusions)
{
    MonsterActor& first = At(0, {3, 0, 0});
    MonsterActor& second = At(1, {-3, 0, 0});
    // 7 belongs to no monster here, so any write to the index would show.
    waves->iSelectIndex = 7;
    EXPECT_EQ(waves->GetSelectMobAttckPositon({}, {}, 10, true), &first) << "ties keep the first";
    EXPECT_EQ(waves->iSelectIndex, 7) << "only fLen -1 records the pick";

    first.transform().setPosition({0, 0, 5});
    second.transform().setPosition({0, 0, 50});
    // The distance is 5 and the reach 4. With the body size the reach becomes 4 + 1.5 = 5.5 and
    // the monster counts; without it 5 is too far.
    first.m_MonsterData->CollsionSize = 1.5f;
    EXPECT_EQ(waves->GetSelectMobAttckPositon({}, {}, 4, true), &first) << "reach grows by the body size";
    EXPECT_EQ(waves->GetSelectMobAttckPositon({}, {}, 4, false), nullptr);

    MonsterInfoBase::ActorDictionary hit{{0, engine::Ref<Actor>(&first)}};
    EXPECT_EQ(waves->GetSelectMobAttckPositon({}, hit, -1, true), &second) << "already hit";
    first.m_cAction->ChangeToState(eAction::Die, 0.0f);
    EXPECT_EQ(waves->GetSelectMobAttckPositon({}, {}, -1, true), &second) << "dying";

    // A running query would clear this flag, as no wall stands in the way, so its staying true
    // shows that the stopped wave returns early.
    second.m_bWallBack = true;
    waves->m_bStop = true;
    EXPECT_EQ(waves->GetSelectMobAttckPositon({}, {}, -1, true), nullptr);
    EXPECT_TRUE(second.m_bWallBack) << "a stopped wave touches no flag";
}

TEST_F(MonsterQueryTest, EveryMoveBetweenTwoQuestionsShowsInTheNextAnswer)
{
    // The query keeps what it read of each monster between questions; none of these changes may be missed.
    MonsterActor& first = At(0, {0, 0, 3});
    MonsterActor& second = At(1, {0, 0, 20});
    // Taken while the monster still hangs under its group, because the test detaches it later.
    engine::Transform& wave = *first.transform().parent();
    // A reach of 1 plus the body size of 1.5 covers 2.5, so a position left over from before a
    // move gives the wrong answer.
    const auto nearAt = [&](Vector3 at) { return waves->GetSelectMobAttckPositon(at, {}, 1, true); };
    EXPECT_EQ(nearAt({0, 0, 3}), &first);

    first.transform().setPosition({0, 0, 10});
    EXPECT_EQ(nearAt({0, 0, 3}), nullptr) << "its own move";
    EXPECT_EQ(nearAt({0, 0, 10}), &first);

    // The group stood at the origin, so the monsters shift from 10 and 20 to 15 and 25.
    wave.setPosition({0, 0, 5});
    EXPECT_EQ(nearAt({0, 0, 15}), &first) << "its wave group's move";
    EXPECT_EQ(nearAt({0, 0, 25}), &second);
    // Half a turn about the group's place at z = 5 puts them at 5 - 10 = -5 and 5 - 20 = -15.
    wave.setRotation(engine::Quaternion::Euler(0, 180, 0));
    EXPECT_EQ(nearAt({0, 0, -5}), &first) << "its wave group's turn";

    // The local position (0, 0, 10) is kept, and without a parent it becomes the world position.
    first.transform().setParent(nullptr, false);
    EXPECT_EQ(nearAt({0, 0, 10}), &first) << "a new parent";

    // The two entries swap monsters: the answer follows the monster, and the pick its new sequence id.
    std::swap((*group)[0], (*group)[1]);
    EXPECT_EQ(waves->GetSelectMobAttckPositon({0, 0, 10}, {}, -1, true), &first);
    EXPECT_EQ(waves->iSelectIndex, 1);
    EXPECT_EQ(nearAt({0, 0, -15}), &second);
}

TEST_F(MonsterQueryTest, TheWaveCountsItsDeadUntilItMovesOn)
{
    At(0, {});
    At(1, {});
    waves->DieMonster(0);
    EXPECT_TRUE(waves->IsAttackMonster());
    // The dead monster stays in the group's list, so both the count and the list still report two.
    EXPECT_EQ(waves->Get_MonsterCount(), 2);
    EXPECT_EQ(waves->Get_MonsterList()->size(), 2u);
}

TEST_F(MonsterQueryTest, HealerPicksTheMostWounded)
{
    MonsterActor& first = At(0, {});
    MonsterActor& second = At(1, {});
    EXPECT_EQ(waves->GetHealMob(), &first) << "all at full HP: the first";
    second.m_MonsterData->HP = 10;
    EXPECT_EQ(waves->GetHealMob(), &second);
    second.m_cAction->ChangeToState(eAction::Die, 0.0f);
    EXPECT_EQ(waves->GetHealMob(), &first);
}

TEST_F(MonsterQueryTest, AlarmAndAggroTurnTheRightMonsters)
{
    MonsterActor& idle = At(0, {0, 0, 2}, eAction::Idle);
    MonsterActor& engaged = At(1, {0, 0, 30}, eAction::Attck);
    waves->AgroSkill();
    EXPECT_TRUE(idle.m_cAction->IsState(eAction::Idle)) << "aggro leaves the idle alone";
    EXPECT_TRUE(engaged.m_cAction->IsState(eAction::Run));
    // The only running monster stands 30 away, and the one within 5 is idle, so the answer is no
    // until the alarm wakes it.
    EXPECT_FALSE(waves->isAroundMobRun({}, 5));
    waves->MobAttckAlarm({}, 5);
    EXPECT_TRUE(idle.m_cAction->IsState(eAction::Run));
    EXPECT_TRUE(waves->isAroundMobRun({}, 5));
}

TEST_F(MonsterQueryTest, AHerosAggroCastTurnsTheEngagedMonsters)
{
    // The skill name has to be set before the tables are loaded.
    companionSkill1 = "Aggro";
    LoadTables(combattest::SkillRow("Aggro", 5, 1, 0, 0, false, false));
    MonsterActor& idle = At(0, {0, 0, 2}, eAction::Idle);
    MonsterActor& engaged = At(1, {0, 0, 30}, eAction::Attck);
    PCActor& hero = Hero(2, false);
    hero.transform().setPosition({0, 0, -1});
    stepFrames(1);
    hero.GetAction()->CreateState(std::make_unique<ActionState>(eAction::Agro, "", hero.GetAction()));
    stepPhysics(50);
    EXPECT_TRUE(hero.GetAction()->IsState(eAction::Agro)) << "cast at the idle monster within reach";
    EXPECT_EQ(hero.m_iAgro, 100);
    EXPECT_TRUE(engaged.m_cAction->IsState(eAction::Run));
    EXPECT_TRUE(idle.m_cAction->IsState(eAction::Idle));
}

}  // namespace
