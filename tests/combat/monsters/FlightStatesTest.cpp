// The flying boss states: the climb with its whoosh and child launches, the strafing passes and the dive.

#include <gtest/gtest.h>

#include <cmath>

#include "AttackStateTestSupport.h"
#include "combat/monsters/FlightStates.h"
#include "combat/monsters/MonsterStateKit.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingMixer.h"
#include "framework/VoMath.h"

namespace {

using attacktest::AttackStateTest;
using engine::Vector3;

/// Marks the target ring.
class RingMark : public engine::Component {
public:
    // Copies keep the type, so a ring cloned from a template can still be found by
    // findObjectOfType<RingMark>.
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<RingMark>(*this); }
};

/// A state that counts its entries.
class Counted : public ActionState {
public:
    using ActionState::ActionState;
    int entries = 0;
    // The base entry is not called, so entering has no effect beyond the count.
    void OnEnter(eAction, int) override { ++entries; }
};

// Tests here drive states in two ways. stepPhysics and stepSeconds advance the whole world,
// including delayed sounds and launches; Steps calls one state's fixed update directly and leaves
// world time where it is.
class FlightTest : public AttackStateTest {
protected:
    void SetUp() override
    {
        AttackStateTest::SetUp();
        world().resources().addTemplate("Effect/FireBallTargetRing3",
                                        [](engine::SceneObject& root) { root.addComponent<RingMark>(); });
        world().resources().addTemplate("Effect/EffectLaserbeam", [](engine::SceneObject&) {});
    }
    /// Two child dragons under "DragonChilden" whose FlyAttack counts its entries.
    std::vector<Counted*> Children()
    {
        engine::SceneObject& root = world().createObject("DragonChilden");
        std::vector<Counted*> out;
        for (int i = 0; i < 2; ++i) {
            MonsterActor& child = Monster(1, false, &root);
            child.Init(false, 0);
            Behave(child);
            // The raw pointer is taken before ownership moves to the child's machine, so it is
            // valid only as long as that machine keeps the state.
            auto dive = std::make_unique<Counted>(eAction::FlyAttack, "", child.m_cAction.get());
            out.push_back(dive.get());
            child.m_cAction->CreateState(std::move(dive));
        }
        return out;
    }
    static void Steps(ActionState& state, int n)
    {
        // n is an upper limit: the loop ends once the machine has left the state, so a finished
        // state is not updated again.
        for (int i = 0; i < n && state.m_KrAction->m_eStateID == state.m_eStateID; ++i) {
            state.OnFixedUpdate(state.m_eStateID);
        }
    }
};

TEST_F(FlightTest, TheClimbCirclesRightForItsTimeWithAWhooshEveryOnePointEightSeconds)
{
    world().resources().addRecord<engine::AudioClip>("Sound/Monster/BoneDragon_Whoosh_1",
                                                     engine::AudioClip::Make("BoneDragon_Whoosh_1", 0.1f));
    MonsterActor& monster = Mob({0.0f, 3.0f, 0.0f});
    monster.m_cAction->CreateState(std::make_unique<ActionState>(eAction::Walk, "", monster.m_cAction.get()));
    Install<UpMoveAction>(monster, eAction::FlyAttack, eAction::Walk, 3.0f, 1.0f);
    engine::RecordingMixer& mixer = *world().system<engine::AudioSystem>().recording();
    // Drops anything recorded during set-up, so the counts below are whooshes alone.
    mixer.clear();
    monster.m_cAction->ChangeToState(eAction::FlyAttack, 0.0f);
    EXPECT_EQ(mixer.records().size(), 1u) << "at entry";
    // Ten steps of 0.02 s at 10 units a second make 2 units. The tolerance leaves room for the
    // straight distance being slightly shorter than the curved path.
    stepPhysics(10);
    EXPECT_NEAR(VoMath::VectorLen(monster.GetPosition(false), {0.0f, 3.0f, 0.0f}, false), 2.0f, 0.01f) << "10 a second";
    EXPECT_FLOAT_EQ(monster.GetPosition(false).y, 3.0f);
    EXPECT_GT(monster.transform().forward().x, 0.1f) << "turning right";
    stepPhysics(139);
    EXPECT_EQ(monster.m_cAction->m_eStateID, eAction::FlyAttack) << "2.98 s";
    EXPECT_EQ(mixer.records().size(), 2u) << "again at 1.8 s";
    // 151 steps make 3.02 s, just past the climb's 3 s.
    stepPhysics(2);
    EXPECT_EQ(monster.m_cAction->m_eStateID, eAction::Walk);
    // Whooshes fall at 0, 1.8 and 3.6 s. The clock now reaches 4.02 s, so the third one plays
    // although the state was left at about 3 s; nothing follows at 5.4 s.
    stepSeconds(1.0);
    EXPECT_EQ(mixer.records().size(), 3u) << "the repeat scheduled before leaving still plays";
    stepSeconds(3.0);
    EXPECT_EQ(mixer.records().size(), 3u);
}

TEST_F(FlightTest, TheBoneDragonBossSendsItsChildrenOneAfterAnother)
{
    MonsterActor& boss = Mob({});
    boss.m_eMonster = eMonster::BoneDragonBoss;
    boss.m_cAction->CreateState(std::make_unique<ActionState>(eAction::Walk, "", boss.m_cAction.get()));
    // The climb lasts 10 s here, so it ends only through the explicit changes to Walk.
    Install<UpMoveAction>(boss, eAction::Attck2, eAction::Walk, 10.0f, 1.0f);
    auto& climb = *dynamic_cast<UpMoveAction*>(boss.m_cAction->GetStateInfo(eAction::Attck2));
    boss.m_cAction->ChangeToState(eAction::Attck2, 0.0f);
    boss.m_cAction->ChangeToState(eAction::Walk, 0.0f);
    EXPECT_TRUE(climb.children.listmob.empty()) << "without DragonChilden nothing is sent";

    // The children appear after the state was installed and already used once, so the state has to
    // look for them on a later run, not just at creation.
    const std::vector<Counted*> dives = Children();
    boss.m_cAction->ChangeToState(eAction::Attck2, 0.0f);
    boss.m_cAction->ChangeToState(eAction::Walk, 0.0f);
    // Entry and exit happen without time passing, so the delays count from here: child 0 at 1.0 s,
    // child 1 at 1.2 s. 1.05 s falls between them, and 1.25 s lies past both.
    stepSeconds(1.05);
    EXPECT_EQ(dives[0]->entries, 1) << "child 0 after 1 s";
    EXPECT_EQ(dives[1]->entries, 0);
    stepSeconds(0.2);
    EXPECT_EQ(dives[1]->entries, 1) << "child 1 after 1.2 s";
}

TEST_F(FlightTest, PassesFlyTheLayoutOfTheirHeightAndHitOncePerPass)
{
    struct Case {
        float y;
        float startZs[2];  // the two z values of indexes 0-2 and 3-5 of the layout
    };
    for (const Case c : {Case{-4.0f, {-50.0f, 20.0f}}, Case{0.0f, {-25.13f, 32.01f}}}) {
        SCOPED_TRACE(c.y);
        MonsterActor& monster = Mob({});
        monster.m_cAction->CreateState(std::make_unique<ActionState>(eAction::ComeBackFly, "", monster.m_cAction.get()));
        auto& fly = Install<FlyAttackAction>(monster, eAction::FlyAttack, eAction::Walk, 0.5f, 1.0f, 1, c.y);
        EXPECT_FLOAT_EQ(fly.listStartPoint[0].z, c.startZs[0]);
        EXPECT_FLOAT_EQ(fly.listStartPoint[3].z, c.startZs[1]);
        monster.m_cAction->ChangeToState(eAction::FlyAttack, 0.0f);
        // The start is read through the index the state chose, so the checks hold whichever point
        // of the layout was picked.
        const Vector3 start = fly.listStartPoint[static_cast<size_t>(fly.iIndex)];
        EXPECT_EQ(monster.GetPosition(false), start);
        const Vector3 heading = monsterstate::Turn(Vector3::forward(), fly.llistStartAngle[static_cast<size_t>(fly.iIndex)]);
        // Ten units ahead on the flight line, so the pass must go through the hero.
        main->transform().setPosition(start + heading * 10.0f);
        const double before = Taken(*main);
        // 24 steps are 0.48 s, still inside the 0.5 s warning; the next three reach 0.54 s, when
        // the pass has begun.
        Steps(fly, 24);
        EXPECT_EQ(monster.GetPosition(false), start) << "waits under the warning for 0.5 s";
        Steps(fly, 3);
        EXPECT_FLOAT_EQ(monster.GetPosition(false).y, c.y);
        Steps(fly, 100);
        EXPECT_EQ(monster.m_cAction->m_eStateID, eAction::ComeBackFly) << "one pass, whatever eNextAction says";
        EXPECT_DOUBLE_EQ(Taken(*main) - before, monster.m_MonsterData->Attack1) << "crossed twice, hit once";
        EXPECT_FALSE(fly.goEffect->activeSelf());
        // Switched off so this monster takes no part in the next case.
        monster.gameObject().setActive(false);
    }
}

TEST_F(FlightTest, FourPassesOfTheBossLaunchTheChildrenOnce)
{
    const std::vector<Counted*> dives = Children();
    MonsterActor& boss = Mob({});
    boss.m_eMonster = eMonster::BoneDragonBoss;
    boss.m_cAction->CreateState(std::make_unique<ActionState>(eAction::ComeBackFly, "", boss.m_cAction.get()));
    auto& fly = Install<FlyAttackAction>(boss, eAction::FlyAttack, eAction::Walk, 0.2f, 1.0f, 4, -4.0f);
    boss.m_cAction->ChangeToState(eAction::FlyAttack, 0.0f);
    // Up to 20 s of updates for four passes, ending early when the state is left. World time
    // stands still meanwhile, so the delayed launches run only in the 1.5 s that follow, which
    // covers both 1.0 and 1.2 s. One entry per child shows that the launch is not repeated with
    // each pass.
    Steps(fly, 1000);
    EXPECT_EQ(boss.m_cAction->m_eStateID, eAction::ComeBackFly);
    stepSeconds(1.5);
    EXPECT_EQ(dives[0]->entries, 1);
    EXPECT_EQ(dives[1]->entries, 1);
}

TEST_F(FlightTest, ADiveStartsFortyFromItsAimAtFortyFiveDegreesAndHitsOnlyWithinItsReach)
{
    // The second case moves the hero 7 away after the dive has begun, beyond the reach of 4. The
    // miss shows that the aim is fixed at entry and does not follow the hero.
    for (const auto& [heroMoves, hits] : {std::pair{0.0f, 1}, std::pair{7.0f, 0}}) {
        SCOPED_TRACE(heroMoves);
        MonsterActor& monster = Mob({});
        monster.m_cAction->CreateState(std::make_unique<ActionState>(eAction::Collapse, "", monster.m_cAction.get()));
        auto& dive = Install<FlyDiveAttackAction>(monster, eAction::FlyAttack, eAction::Walk, 1.0f, 1.0f, 4.0f, 40.0f);
        main->transform().setPosition({3.0f, 0.0f, 4.0f});
        monster.m_cAction->ChangeToState(eAction::FlyAttack, 0.0f);
        const Vector3 at = monster.GetPosition(false);
        EXPECT_NEAR(VoMath::VectorLen(at, {3.0f, 0.0f, 4.0f}, false), 40.0f, 1e-3f);
        // 40 x 0.7071 is about 28.28 units of height.
        EXPECT_NEAR(at.y, 40.0f * std::sqrt(0.5f), 1e-3f) << "lifted 45 degrees";
        RingMark* mark = world().findObjectOfType<RingMark>();
        ASSERT_NE(mark, nullptr);
        engine::SceneObject* ring = &mark->gameObject();
        EXPECT_NEAR(ring->transform().localScale().x, 2.3f, 1e-5f) << "m_fLen 4: 2.3 times the template";
        EXPECT_NEAR(ring->transform().position().x, 3.0f, 1e-4f);
        // Hidden so that the search in the next case finds the new ring and not this one.
        ring->setActive(false);
        main->transform().setPosition({3.0f + heroMoves, 0.0f, 4.0f});
        const double before = Taken(*main);
        // At most 4 s of updates; the landing in Collapse ends them sooner.
        Steps(dive, 200);
        EXPECT_EQ(monster.m_cAction->m_eStateID, eAction::Collapse);
        EXPECT_FLOAT_EQ(monster.GetPosition(false).y, 0.25f);
        EXPECT_DOUBLE_EQ(Taken(*main) - before, hits * monster.m_MonsterData->Attack1);
        monster.gameObject().setActive(false);
    }
}

}  // namespace
