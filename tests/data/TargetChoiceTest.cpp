// Target choice: the nearest live hero of the other party in the duel, the wave manager's choice in
// every other mode.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <vector>

#include "DataTestSupport.h"
#include "combat/monsters/MonsterInfo.h"
#include "data/TargetChoiceHooks.h"
#include "engine/core/SceneObject.h"
#include "framework/MainToIngameBase.h"
#include "framework/VoUtil.h"

namespace {

class TargetChoiceTest : public datatest::DataTest {
protected:
    TargetChoiceTest()
    {
        driver_ = &world().createObject("Driver").addComponent<MainToIngameBase>();
        driver_->m_eGameMode = eGameMode::PvP;
        TargetChoiceHooks& hooks = TargetChoiceHooks::Current();
        hooks.heroList = [this](bool bOpponent) {
            const std::vector<engine::Ref<PCActor>>& list = bOpponent ? opponents_ : own_;
            return TargetChoiceHooks::HeroList(list);
        };
        hooks.heroState = [this](const PCActor& hero) -> std::optional<eAction> {
            const auto it = states_.find(&hero);
            return it == states_.end() ? std::nullopt : it->second;
        };
    }

    /// A hero at `pos` in a party, alive unless a state is given.
    PCActor& Hero(bool opponent, engine::Vector3 pos, std::optional<eAction> state = eAction::Idle)
    {
        engine::SceneObject& object = world().createObject(opponent ? "Opponent" : "Own");
        object.transform().setPosition(pos);
        PCActor& hero = object.addComponent<PCActor>();
        states_[&hero] = state;
        (opponent ? opponents_ : own_).emplace_back(&hero);
        return hero;
    }

    MainToIngameBase* driver_ = nullptr;
    std::vector<engine::Ref<PCActor>> own_;
    std::vector<engine::Ref<PCActor>> opponents_;
    std::map<const PCActor*, std::optional<eAction>> states_;
    const VoUtil::ActorDictionary noneSkipped_;
};

TEST_F(TargetChoiceTest, DuelPicksTheNearestLiveHeroOfTheOtherParty)
{
    Hero(true, {0, 0, 1}, eAction::Die);                        // nearest, but dead
    PCActor& hidden = Hero(true, {0, 0, 1.5f});                  // hidden below
    Hero(true, {0, 0, 1.8f}, std::nullopt);                      // no action machine yet
    PCActor& first = Hero(true, {3, 0, 0});
    PCActor& tie = Hero(true, {0, 0, -3});                       // same distance, later in the list
    PCActor& high = Hero(true, {0, 50, 2.5f});                   // near on the ground plane only
    PCActor& ownHero = Hero(false, {0, 0, 10});
    hidden.gameObject().setActive(false);

    const engine::Vector3 origin{0, 0, 0};
    EXPECT_EQ(VoUtil::GetEnemyActor(false, origin, noneSkipped_, 0.1f, false), &first) << "ties go to the earlier";
    EXPECT_EQ(VoUtil::GetEnemyActor(false, origin, noneSkipped_, -1, true), &high) << "heights ignored";
    EXPECT_EQ(VoUtil::GetEnemyActor(true, origin, noneSkipped_, -1, false), &ownHero) << "the opponent hunts our party";

    world().destroyImmediate(first.gameObject());
    EXPECT_EQ(VoUtil::GetEnemyActor(false, origin, noneSkipped_, -1, false), &tie) << "a destroyed hero is skipped";
    states_[&tie] = eAction::Die;
    states_[&high] = eAction::Die;
    EXPECT_EQ(VoUtil::GetEnemyActor(false, origin, noneSkipped_, -1, false), nullptr);
    EXPECT_TRUE(VoUtil::IsAttack(false)) << "the duel asks only whether the list holds an actor";

    own_.clear();
    EXPECT_FALSE(VoUtil::IsAttack(true));
    EXPECT_EQ(VoUtil::GetEnemyActor(true, origin, noneSkipped_, -1, false), nullptr);
}

TEST_F(TargetChoiceTest, DuelTargetLists)
{
    VoUtil::ActorDictionary ownList;
    VoUtil::ActorDictionary opponentList;
    TargetChoiceHooks::Current().heroDictionary = [&](bool bOpponent) { return bOpponent ? &opponentList : &ownList; };
    EXPECT_EQ(VoUtil::GetDicEnemyActor(false), &opponentList);
    EXPECT_EQ(VoUtil::GetDicEnemyActor(true), &ownList);
    TargetChoiceHooks::Current().heroDictionary = nullptr;
    EXPECT_EQ(VoUtil::GetDicEnemyActor(false), nullptr);
}

TEST_F(TargetChoiceTest, OutsideTheDuelTheWaveChooses)
{
    driver_->m_eGameMode = eGameMode::Main;
    Hero(true, {0, 0, 1});  // opponents are never looked at outside the duel

    int asked = 0;
    VoUtil::ActorDictionary wave;
    bool waveHoldsMonsters = true;
    Actor* monster = &world().createObject("Monster").addComponent<Actor>();
    TargetChoiceHooks& hooks = TargetChoiceHooks::Current();
    hooks.selectMonster = [&](engine::Vector3 pos, const VoUtil::ActorDictionary& skip, float fLen, bool bYZero) {
        ++asked;
        EXPECT_EQ(pos, (engine::Vector3{1, 2, 3}));
        EXPECT_EQ(skip.size(), 1u);
        EXPECT_EQ(fLen, 7.5f);
        EXPECT_TRUE(bYZero);
        return monster;
    };
    hooks.monsterList = [&]() { return &wave; };
    hooks.isAttackMonster = [&]() { return waveHoldsMonsters; };

    VoUtil::ActorDictionary skip;
    skip[4] = engine::Ref<Actor>(monster);
    // No map scene: no wave manager, nothing to choose from.
    EXPECT_EQ(VoUtil::GetEnemyActor(false, {1, 2, 3}, skip, 7.5f, true), nullptr);
    EXPECT_EQ(VoUtil::GetDicEnemyActor(false), nullptr);
    EXPECT_FALSE(VoUtil::IsAttack(false));
    EXPECT_EQ(asked, 0);

    world().createObject("Waves").addComponent<MonsterInfo>();
    EXPECT_EQ(VoUtil::GetEnemyActor(false, {1, 2, 3}, skip, 7.5f, true), monster);
    EXPECT_EQ(VoUtil::GetEnemyActor(true, {1, 2, 3}, skip, 7.5f, true), monster) << "both sides fight the wave";
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(VoUtil::GetDicEnemyActor(true), &wave);
    EXPECT_TRUE(VoUtil::IsAttack(false));
    waveHoldsMonsters = false;
    EXPECT_FALSE(VoUtil::IsAttack(false));
}

TEST_F(TargetChoiceTest, WithoutADriverTheWaveChooses)
{
    world().destroyImmediate(driver_->gameObject());
    Hero(true, {0, 0, 1});
    EXPECT_EQ(VoUtil::GetEnemyActor(false, {}, noneSkipped_, -1, false), nullptr);
    EXPECT_FALSE(VoUtil::IsAttack(false));
}

}  // namespace
