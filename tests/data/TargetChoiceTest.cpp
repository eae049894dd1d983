// Target choice: the nearest live hero of the other party in the duel, the wave manager's choice in
// every other mode.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "DataTestSupport.h"
#include "combat/monsters/MonsterInfo.h"
#include "data/VoUtil_Data.h"
#include "engine/core/SceneObject.h"
#include "framework/MainToIngameBase.h"

namespace {

/// A driver holding both parties as handles, as the real one does.
class PartyDriver : public MainToIngameBase {
public:
    // The order of these lists matters, since equal distances are decided by it. The entries are
    // handles, so a hero destroyed during a test leaves an entry behind that no longer leads to an
    // actor.
    std::vector<engine::Ref<PCActor>> own;
    std::vector<engine::Ref<PCActor>> opponents;
    // Both dictionaries belong to the test that sets them and stay null otherwise.
    const VoUtil::ActorDictionary* ownList = nullptr;
    const VoUtil::ActorDictionary* opponentList = nullptr;

    // Entries are passed on unfiltered, including those of destroyed heroes, so whoever walks the
    // list has to skip null.
    std::vector<PCActorBase*> GetPcList(bool bOpponent) override
    {
        std::vector<PCActorBase*> out;
        for (const engine::Ref<PCActor>& hero : bOpponent ? opponents : own) {
            out.push_back(hero.get());
        }
        return out;
    }
    const VoUtil::ActorDictionary* GetPcDictionary(bool bOpponent) override { return bOpponent ? opponentList : ownList; }
};

/// A wave manager whose answers the test sets.
class TestWaves : public MonsterInfo {
public:
    // Must be set before a target is asked for, because calling an empty std::function throws.
    std::function<Actor*(engine::Vector3, const ActorDictionary&, float, bool)> select;
    const ActorDictionary* wave = nullptr;
    bool holdsMonsters = false;

    Actor* GetSelectMobAttckPositon(engine::Vector3 pos, const ActorDictionary& skip, float fLen, bool bYZero) override
    {
        return select(pos, skip, fLen, bYZero);
    }
    const ActorDictionary* Get_MonsterList() const override { return wave; }
    bool IsAttackMonster() const override { return holdsMonsters; }
};

class TargetChoiceTest : public datatest::DataTest {
protected:
    // PvP makes the duel the starting mode; tests of the other modes change it on the driver.
    TargetChoiceTest()
    {
        driver_ = engine::Ref<PartyDriver>(&world().createObject("Driver").addComponent<PartyDriver>());
        driver_->m_eGameMode = eGameMode::PvP;
    }

    /// A hero at `pos` in a party whose action machine is in `state` (none: no machine yet).
    PCActor& Hero(bool opponent, engine::Vector3 pos, std::optional<eAction> state = eAction::Idle)
    {
        engine::SceneObject& object = world().createObject(opponent ? "Opponent" : "Own");
        object.transform().setPosition(pos);
        PCActor& hero = object.addComponent<PCActor>();
        SetState(hero, state);
        if (driver_) {  // a test may have destroyed the driver
            (opponent ? driver_->opponents : driver_->own).emplace_back(&hero);
        }
        return hero;
    }

    // Resetting first means that no value leaves the hero without an action machine, which is a
    // different case from a machine in the Idle state.
    static void SetState(PCActor& hero, std::optional<eAction> state)
    {
        hero.m_cAction.reset();
        if (state.has_value()) {
            hero.m_cAction = std::make_unique<PCAction>();
            hero.m_cAction->m_eStateID = *state;
        }
    }

    engine::Ref<PartyDriver> driver_;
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
    // The length 0.1 is shorter than the distance to any hero, and still one at 3 is found: the
    // duel does not use it as a limit.
    EXPECT_EQ(VoUtil::GetEnemyActor(false, origin, noneSkipped_, 0.1f, false), &first) << "ties go to the earlier";
    EXPECT_EQ(VoUtil::GetEnemyActor(false, origin, noneSkipped_, -1, true), &high) << "heights ignored";
    EXPECT_EQ(VoUtil::GetEnemyActor(true, origin, noneSkipped_, -1, false), &ownHero) << "the opponent hunts our party";

    // The destroyed hero's handle stays in the list, so this also covers a null entry in front of
    // valid ones.
    world().destroyImmediate(first.gameObject());
    EXPECT_EQ(VoUtil::GetEnemyActor(false, origin, noneSkipped_, -1, false), &tie) << "a destroyed hero is skipped";
    SetState(tie, eAction::Die);
    SetState(high, eAction::Die);
    EXPECT_EQ(VoUtil::GetEnemyActor(false, origin, noneSkipped_, -1, false), nullptr);
    EXPECT_TRUE(VoUtil::IsAttack(false)) << "the duel asks only whether the list holds an actor";

    // With the list itself empty, the attack question turns false as well.
    driver_->own.clear();
    EXPECT_FALSE(VoUtil::IsAttack(true));
    EXPECT_EQ(VoUtil::GetEnemyActor(true, origin, noneSkipped_, -1, false), nullptr);
}

// The flag names the side that is asking, so the answer is the other side's dictionary. A null
// dictionary is passed on as null.
TEST_F(TargetChoiceTest, DuelTargetLists)
{
    VoUtil::ActorDictionary ownList;
    VoUtil::ActorDictionary opponentList;
    driver_->ownList = &ownList;
    driver_->opponentList = &opponentList;
    EXPECT_EQ(VoUtil::GetDicEnemyActor(false), &opponentList);
    EXPECT_EQ(VoUtil::GetDicEnemyActor(true), &ownList);
    driver_->opponentList = nullptr;
    EXPECT_EQ(VoUtil::GetDicEnemyActor(false), nullptr);
}

TEST_F(TargetChoiceTest, OutsideTheDuelTheWaveChooses)
{
    driver_->m_eGameMode = eGameMode::Main;
    Hero(true, {0, 0, 1});  // opponents are never looked at outside the duel

    int asked = 0;
    VoUtil::ActorDictionary wave;
    Actor* monster = &world().createObject("Monster").addComponent<Actor>();
    // The arguments must arrive unchanged, and the counter shows whether the wave manager was
    // asked at all.
    const auto select = [&](engine::Vector3 pos, const VoUtil::ActorDictionary& skip, float fLen, bool bYZero) {
        ++asked;
        EXPECT_EQ(pos, (engine::Vector3{1, 2, 3}));
        EXPECT_EQ(skip.size(), 1u);
        EXPECT_EQ(fLen, 7.5f);
        EXPECT_TRUE(bYZero);
        return monster;
    };

    VoUtil::ActorDictionary skip;
    // The skip list holds the very monster that `select` returns, and it is still handed back:
    // skipping is left to the wave manager, and its answer is not filtered again.
    skip[4] = engine::Ref<Actor>(monster);
    // No map scene: no wave manager, nothing to choose from.
    EXPECT_EQ(VoUtil::GetEnemyActor(false, {1, 2, 3}, skip, 7.5f, true), nullptr);
    EXPECT_EQ(VoUtil::GetDicEnemyActor(false), nullptr);
    EXPECT_FALSE(VoUtil::IsAttack(false));
    EXPECT_EQ(asked, 0);

    // Creating the component is enough for the calls below to reach it; nothing is registered on
    // the driver.
    TestWaves& waves = world().createObject("Waves").addComponent<TestWaves>();
    waves.select = select;
    waves.wave = &wave;
    waves.holdsMonsters = true;
    EXPECT_EQ(VoUtil::GetEnemyActor(false, {1, 2, 3}, skip, 7.5f, true), monster);
    EXPECT_EQ(VoUtil::GetEnemyActor(true, {1, 2, 3}, skip, 7.5f, true), monster) << "both sides fight the wave";
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(VoUtil::GetDicEnemyActor(true), &wave);
    EXPECT_TRUE(VoUtil::IsAttack(false));
    // Only the manager's own answer changes here, so outside the duel the attack question follows
    // IsAttackMonster and not the content of the list.
    waves.holdsMonsters = false;
    EXPECT_FALSE(VoUtil::IsAttack(false));
    world().destroyImmediate(waves.gameObject());
    EXPECT_EQ(VoUtil::GetEnemyActor(false, {1, 2, 3}, skip, 7.5f, true), nullptr) << "a destroyed wave manager is never called";
    EXPECT_EQ(asked, 2);
}

// Without a driver there is no duel mode to read, so the choice falls to the wave manager. None
// exists here either, which gives null and false although a live opponent stands at distance 1.
TEST_F(TargetChoiceTest, WithoutADriverTheWaveChooses)
{
    world().destroyImmediate(driver_->gameObject());
    Hero(true, {0, 0, 1});
    EXPECT_EQ(VoUtil::GetEnemyActor(false, {}, noneSkipped_, -1, false), nullptr);
    EXPECT_FALSE(VoUtil::IsAttack(false));
}

}  // namespace
