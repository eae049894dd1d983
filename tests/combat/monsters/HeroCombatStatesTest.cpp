// The hero's state set, its decision, swing, shot and chase against a wave; the monster idles; the
// approach points.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "MonsterTestSupport.h"
#include "combat/actions/PCAttckAction.h"
#include "combat/monsters/BowAttackAction.h"
#include "combat/monsters/IdleToAttck.h"
#include "combat/monsters/IdleToWalkOrAttackAction.h"
#include "combat/monsters/MonsterTargetRunAction.h"
#include "combat/monsters/MoveObjectInfo.h"
#include "account/SC_Shop.h"
#include "combat/actions/WeaponActor.h"
#include "data/PcWeaponData.h"
#include "data/Table_PcWeapon.h"
#include "data/PlayerData.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/RecordingMixer.h"
#include "engine/nav/NavMeshGeometry.h"
#include "engine/nav/NavigationWorld.h"
#include "framework/RandomSource.h"

namespace {

using engine::Vector3;

// Tests how heroes and monsters choose and carry out their combat states, by placing them at
// chosen distances and stepping their state machines by hand. SetUp builds a world with one wave,
// a main sword hero and a bow companion; Foe adds monsters with so much HP that a hit shows only
// as lost HP. The usual path is to place the actors, enter a state through ChangeToState, run
// fixed steps, then read the state id, HP or target. Later fixtures derive from this one and add a
// driven swing clip, a monster idle, a navigation mesh or effect and projectile templates.
// Positions must be set before the state is entered or stepped, since the choices are made from
// them.
class HeroCombatTest : public monstertest::MonsterTest {
protected:
    void SetUp() override
    {
        // The data tables are loaded before the heroes and monsters are made, and the heroes
        // before they are entered as main hero and party.
        LoadTables();
        LoadMonsterTables();
        waves = &EmptyFirstWave();
        main = &Hero(1, true);
        companion = &Hero(2, false);
        Drv().mainHero[0] = main;
        Drv().party = {main, companion};
        // A fixed seed makes the random draws the same on each run, so a failure can be repeated.
        RandomSource::Seed(3);
    }

    /// A living monster of the current wave at `at` with a plain machine in `state`.
    MonsterActor& Foe(Vector3 at, bool boss = false, eAction state = eAction::Idle)
    {
        // The monster joins the wave before it is placed and initialised, and Behave then sets up
        // its machine, so the caller gets one that is ready to be stepped.
        MonsterActor& monster = Monster(1, boss);
        waves->AddMonster(monster);
        monster.transform().setPosition(at);
        monster.Init(false, 0);
        Behave(monster, state);
        // HP and MaxHP are set equal, so Hit starts out false, and high enough that the blows in
        // these tests do not kill.
        monster.m_MonsterData->HP = 1e6;
        monster.m_MonsterData->MaxHP = 1e6;
        // Emptied whenever a foe is added, as the tests also do after switching one off, so no
        // entry gathered for the earlier set of foes is left.
        waves->m_dicEnemy.clear();
        return monster;
    }

    /// Hits taken so far, by HP below full.
    static bool Hit(const MonsterActor& monster) { return monster.m_MonsterData->HP < monster.m_MonsterData->MaxHP; }

    // None of these pointers is owned here. SetUp fills them before each test body runs.
    MonsterInfo* waves = nullptr;
    PCActor* main = nullptr;
    PCActor* companion = nullptr;
};

// Collecting into a sorted set lets two machines be compared by their ids alone, whatever order
// forEach visits the states in.
std::set<eAction> Ids(const PCAction& machine)
{
    std::set<eAction> ids;
    machine.m_dicState.forEach([&ids](eAction id, const ActionState&) { ids.insert(id); });
    return ids;
}

// The two heroes differ in clip names but must offer the same ids, so that code can ask either of
// them for any state without checking the weapon.
TEST_F(HeroCombatTest, EveryHeroGetsTheSameStateIdsWithItsOwnClips)
{
    PCAction& sword = *main->m_cAction;
    PCAction& bow = *companion->m_cAction;
    EXPECT_EQ(sword.GetStateInfo(eAction::Idle)->m_strAnimClip, "LSword_BattleIdle");
    EXPECT_EQ(bow.GetStateInfo(eAction::Idle)->m_strAnimClip, "Bow_BattleIdle");
    EXPECT_EQ(Ids(sword), Ids(bow));
    EXPECT_EQ(Ids(sword).size(), 12u + 35u);
    // These are the 35 ids of the sum above: 135 - 101 + 1. The other 12 are the ids outside this
    // range.
    for (int id = 101; id <= 135; ++id) {
        EXPECT_NE(sword.GetStateInfo(static_cast<eAction>(id)), nullptr) << id;
    }
    EXPECT_NE(dynamic_cast<IdleToAttck*>(sword.GetStateInfo(eAction::Idle)), nullptr);
    EXPECT_NE(dynamic_cast<BowAttackAction*>(sword.GetStateInfo(eAction::ArrowAttck)), nullptr);
    EXPECT_NE(dynamic_cast<MonsterTargetRunAction*>(sword.GetStateInfo(eAction::Assemble)), nullptr);
    EXPECT_NE(dynamic_cast<PCAttckAction*>(sword.GetStateInfo(eAction::LanceShot)), nullptr);

    // The machine is moved off Idle first, so finding Idle after the second init proves that init
    // set the id itself.
    sword.ChangeToState(eAction::Attck2, 0.0f);
    sword.init(nullptr, main);
    EXPECT_EQ(Ids(sword).size(), 47u) << "a second init replaces the set";
    EXPECT_EQ(sword.m_eStateID, eAction::Idle) << "preset, not entered";
    // m_bRealStart still being false shows that the id was written without the state's entry
    // having run. Whoever calls init must still change state to start the idle.
    EXPECT_FALSE(dynamic_cast<LocalAction*>(sword.GetStateInfo(eAction::Idle))->m_bRealStart);
}

// Each case puts the hero at the origin with a single foe and allows one fixed step, so the state
// reached is the direct result of one decision.
TEST_F(HeroCombatTest, TheDecisionPicksByReachHeightAndTarget)
{
    struct Case {
        const char* name;
        bool ranged;
        Vector3 foe;
        bool boss;
        eAction expected;
    };
    // The melee pairs bracket the limit: 2.7 swings and 2.9 runs. A boss adds 2 to the reach, so
    // 4.7 still swings. Height counts separately: 1.0 away but 0.6 up gives a run, while 0.5 up is
    // still accepted.
    const Case cases[] = {
        {"melee in reach", false, {2.7f, 0, 0}, false, eAction::Attck},
        {"melee out of reach", false, {2.9f, 0, 0}, false, eAction::MonsterTargetRun},
        {"boss widens melee to 4.8, still a swing", false, {4.7f, 0, 0}, true, eAction::Attck},
        {"ranged", true, {7.0f, 0, 0}, false, eAction::ArrowAttck},
        {"on a ledge", false, {1.0f, 0.6f, 0}, false, eAction::MonsterTargetRun},
        {"a ledge of 0.5 is in reach", false, {1.0f, 0.5f, 0}, false, eAction::Attck},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PCActor& hero = c.ranged ? *companion : *main;
        MonsterActor& foe = Foe(c.foe, c.boss);
        hero.transform().setPosition(Vector3{});
        // A leftover wait would use up the single step below before any decision is made.
        hero.WaitTic = 0;
        PCAction& machine = *hero.m_cAction;
        // The detour through UIIdle makes the next call a change from a different state. After
        // init the machine already reports Idle without having entered it.
        machine.ChangeToState(eAction::UIIdle, 0.0f);
        machine.ChangeToState(eAction::Idle, 0.0f);
        machine.FixedUpdate();
        EXPECT_EQ(machine.m_eStateID, c.expected);
        // The foe is switched off and the enemy list emptied, so the next case decides on its own
        // foe alone.
        foe.gameObject().setActive(false);
        waves->m_dicEnemy.clear();
    }
}

// Covers the reasons for a hero to stay idle although an enemy stands in reach at 2.0: a running
// wait, no HP, and a state built not to attack.
TEST_F(HeroCombatTest, TheDecisionWaitsAndRefusesWithoutHpOrTargets)
{
    PCAction& machine = *main->m_cAction;
    machine.ChangeToState(eAction::UIIdle, 0.0f);
    machine.ChangeToState(eAction::Idle2, 0.0f);
    main->WaitTic = 60;
    Foe({2.0f, 0, 0});
    int steps = 0;
    // The cap of 200 lets the test fail on the step count instead of looping forever if the
    // decision never comes.
    while (machine.m_eStateID == eAction::Idle2 && steps < 200) {
        machine.FixedUpdate();
        ++steps;
    }
    // The two waits run one after the other: 60 steps bring WaitTic to 0, then the delay goes from
    // 4 to 1 in 3 more, so the swing starts on step 63.
    EXPECT_EQ(steps, 60 + 3) << "the wait counter first, then iDelayTic 4 (counted to 1)";
    EXPECT_EQ(machine.m_eStateID, eAction::Attck);

    // WaitTic is cleared as well, so that the lack of HP is the only thing left that can hold the
    // hero back.
    main->Set_HP(0.0);
    main->WaitTic = 0;
    machine.ChangeToState(eAction::Idle, 0.0f);
    machine.FixedUpdate();
    EXPECT_EQ(machine.m_eStateID, eAction::Idle) << "no HP: nothing";

    // This state is built on the stack and never added to the machine, so its entry and step are
    // called directly. HP is back at 10 and the foe is still in reach, which leaves the last
    // constructor flag as the reason nothing happens.
    IdleToAttck still(eAction::Idle, "", &machine, 0, {}, 1.0f, true);
    main->Set_HP(10.0);
    main->WaitTic = 5;
    still.OnEnter(eAction::Idle, 0);
    still.OnFixedUpdate(eAction::Idle);
    // The counter keeps its 5, so such a state does not even count the wait down.
    EXPECT_EQ(main->WaitTic, 5) << "bNotAttack never decides";
}

// The companion's count follows its job, the main hero's the grade of the weapon. Values outside
// the known ones fall back to 1 target and are logged.
TEST_F(HeroCombatTest, TargetsPerSwingByJobAndGradeWithUnknownValuesAsOne)
{
    // The heroes point at const rows, so the test edits copies and swaps the pointers. The table's
    // own rows stay as loaded.
    PlayerData row = *companion->m_pPlayerData;
    PcWeaponData weapon = *main->m_pPcWeaponData;
    const PlayerData* ownRow = companion->m_pPlayerData;
    const PcWeaponData* ownWeapon = main->m_pPcWeaponData;
    companion->m_pPlayerData = &row;
    main->m_pPcWeaponData = &weapon;
    struct Case {
        int job;
        eWeaponGrade grade;
        int companionTargets;
        int mainTargets;
    };
    // Jobs 1, 3 and 4 give 2, 4 and 6 targets; grades F, S and R give 1, 6 and 7. The last two
    // rows hold the values on either side of the known ranges.
    const Case cases[] = {
        {1, eWeaponGrade::F, 2, 1}, {4, eWeaponGrade::R, 6, 7}, {3, eWeaponGrade::S, 4, 6},
        {0, eWeaponGrade::None, 1, 1}, {5, eWeaponGrade::Max, 1, 1},
    };
    clearLog();
    // The second pass meets each unknown value again, which is what shows that a value is reported
    // once and not on each swing.
    for (int pass = 0; pass < 2; ++pass) {
        for (const Case& c : cases) {
            row.Job = c.job;
            weapon.Grade = c.grade;
            EXPECT_EQ(PCAttckAction::TargetsPerSwing(*companion), c.companionTargets) << c.job;
            EXPECT_EQ(PCAttckAction::TargetsPerSwing(*main), c.mainTargets) << static_cast<int>(c.grade);
        }
    }
    // Jobs 0 and 5 (the main hero's job is read too), grades None and Max: one line each, however often.
    EXPECT_EQ(errorLines().size(), 4u);
    // The own rows go back before row and weapon leave scope, or the heroes would be left pointing
    // at dead locals.
    companion->m_pPlayerData = ownRow;
    main->m_pPcWeaponData = ownWeapon;
}

/// A swing driven through its window by a clip of 1 s at speed 1.
class SwingTest : public HeroCombatTest {
protected:
    // Gives the hero a clip player with a clip under the swing's own clip name, then enters Attck.
    // It must run before At, which uses the player and clip name stored here.
    PCAttckAction& Swing(PCActor& hero)
    {
        auto& swing = *dynamic_cast<PCAttckAction*>(hero.m_cAction->GetStateInfo(eAction::Attck));
        clip = swing.m_strAnimClip;
        player = &hero.gameObject().addComponent<engine::ClipPlayer>();
        player->addClip(engine::AnimationClip::Make(clip, 1.0f, engine::WrapMode::Once));
        hero.m_cAction->m_pAnimation = player;
        // Set ahead of the entry to replace the construction speed of 1.25, so normalized time and
        // seconds agree for the 1 s clip.
        swing.m_fTimeScale = 1.0f;
        hero.m_cAction->ChangeToState(eAction::UIIdle, 0.0f);
        hero.m_cAction->ChangeToState(eAction::Attck, 0.0f);
        return swing;
    }
    // Moves the clip straight to t and runs one step of the swing state alone, not of the whole
    // machine. Two calls in a row therefore act like one long step from the first time to the
    // second.
    void At(PCActor& hero, float t)
    {
        player->setNormalizedTime(clip, t);
        hero.m_cAction->GetStateInfo(eAction::Attck)->OnFixedUpdate(eAction::Attck);
    }
    // Both are filled by Swing and describe the hero passed to it last.
    engine::ClipPlayer* player = nullptr;
    std::string clip;
};

// Seven foes stand in reach for a limit of six, so the count of targets is what stops the blows,
// not the distance.
TEST_F(SwingTest, AJobFourCompanionStrikesSixWithinThree)
{
    PlayerData row = *companion->m_pPlayerData;
    row.Job = 4;
    companion->m_pPlayerData = &row;
    std::vector<MonsterActor*> foes;
    for (int i = 0; i < 7; ++i) {
        // The feet spread from z 0 to 0.6, so the farthest is about 2.09 away, well inside the
        // reach of 3.
        foes.push_back(&Foe({2.0f, 0.0f, 0.1f * static_cast<float>(i)}));
    }
    PCAttckAction& swing = Swing(*companion);
    At(*companion, 0.5f);
    int struck = 0;
    for (MonsterActor* foe : foes) {
        struck += Hit(*foe) ? 1 : 0;
    }
    EXPECT_EQ(struck, 6);
    // The flag marks a blow still to be dealt and is cleared by a swing that has struck. With
    // nobody in reach it stays set, as the next test shows.
    EXPECT_FALSE(swing.bOneAttack);
}

// Checks that the blow falls by clip time and by horizontal distance, and that it is neither lost
// in a long step nor given up while the window is still open.
TEST_F(SwingTest, ReachWindowJumpAndLateEntry)
{
    MonsterActor& boss = Foe({4.5f, 3.0f, 0.0f}, true);
    MonsterActor& far = Foe({-3.5f, 0.0f, 0.0f});
    Swing(*main);
    // Just short of the window's start at 0.46, and it also leaves 0.4 as the earlier time for the
    // next step.
    At(*main, 0.4f);
    EXPECT_FALSE(Hit(boss)) << "before the window";
    // Neither 0.4 nor 0.9 lies inside the window, so the swing has to compare the span between two
    // steps with it. Testing only the current time would drop the blow at low frame rates.
    At(*main, 0.9f);  // one step jumping over 0.46 to 0.8
    EXPECT_TRUE(Hit(boss)) << "a boss at 4.5 is in reach 5, heights ignored";
    // A plain monster at 3.5 is beyond the reach of 3; the 2 extra are for bosses only.
    EXPECT_FALSE(Hit(far));

    // Nobody in reach when the window opens: the first one entering it before it closes is struck.
    MonsterActor& late = Foe({10.0f, 0.0f, 0.0f});
    // With the boss at 40, the other one at 3.5 and the newcomer at 10, no enemy is in reach when
    // the window opens.
    boss.transform().setPosition({40.0f, 0.0f, 0.0f});
    auto& swing = *dynamic_cast<PCAttckAction*>(main->m_cAction->GetStateInfo(eAction::Attck));
    // The first swing has used up its blow, so a new entry is needed to arm the next.
    main->m_cAction->ChangeToState(eAction::Attck, 0.0f);
    At(*main, 0.5f);
    EXPECT_TRUE(swing.bOneAttack);
    late.transform().setPosition({2.0f, 0.0f, 0.0f});
    At(*main, 0.6f);
    EXPECT_TRUE(Hit(late));
}

// OnEndAnim is called directly in place of the clip running out. A foe at 2.5 leads on to Attck2,
// one at 3.5 is past the limit of 3 and sends the hero back to Idle.
TEST_F(SwingTest, TheComboNeedsAnEnemyWithinThreeAndLaterEntriesTakeTheAttackSpeed)
{
    MonsterActor& foe = Foe({2.5f, 0.0f, 0.0f});
    PCAttckAction& swing = Swing(*main);
    swing.OnEndAnim(eAction::Attck, 0);
    EXPECT_EQ(main->m_cAction->m_eStateID, eAction::Attck2);
    EXPECT_FLOAT_EQ(swing.m_fTimeScale, 1.25f * 1.0f) << "construction speed x the main weapon's attack speed 1";

    main->m_cAction->ChangeToState(eAction::Attck, 0.0f);
    foe.transform().setPosition({3.5f, 0.0f, 0.0f});
    swing.OnEndAnim(eAction::Attck, 0);
    EXPECT_EQ(main->m_cAction->m_eStateID, eAction::Idle);
}

// Calls the machine's area attack without a swing state, first as a plain blow and then as a
// skill, against a boss, a plain monster and one marked dead.
TEST_F(HeroCombatTest, AreaAttackReachesBossesAndSkipsTheDead)
{
    MonsterActor& boss = Foe({-4.5f, 0.0f, 0.0f}, true);  // behind the hero
    MonsterActor& plain = Foe({4.5f, 0.0f, 0.0f});
    MonsterActor& dead = Foe({1.0f, 0.0f, 0.0f});
    // The dead one stands closest, at 1.0, and still has full HP, so only this flag can keep it
    // out of the attack.
    dead.m_bDie = true;
    // The plain monster and the boss are both 4.5 away: beyond 3 for the one, within 3 + 2 = 5 for
    // the other.
    main->m_cAction->Attack(false, 180.0f, eSkill::None, 15.0f, 3.0f);
    EXPECT_TRUE(Hit(boss)) << "reach 3 + 2 for a boss, behind the hero";
    EXPECT_FALSE(Hit(plain));
    main->m_cAction->Attack(false, -1.0f, eSkill::IceDipShot, 15.0f, 3.0f);
    EXPECT_EQ(boss.m_cAction->m_eStateID, eAction::Damage) << "a skill always knocks back";
    // The fourth argument of Attack, 15, arrives at the victim as its knock-back speed.
    EXPECT_FLOAT_EQ(boss.m_cAction->m_fDamageMoveSpeed, 15.0f);
    EXPECT_FALSE(Hit(dead));
    EXPECT_NE(dead.m_cAction->m_eStateID, eAction::Damage);
}

// The shot is timed by counted steps but the end of the state by clip time, so the two are driven
// separately here.
TEST_F(HeroCombatTest, TheRangedShotFallsAtItsStepAndEndsAtHalfTheClip)
{
    engine::ClipPlayer& player = companion->gameObject().addComponent<engine::ClipPlayer>();
    player.addClip(engine::AnimationClip::Make("Bow_Attack", 1.0f, engine::WrapMode::Once));
    PCAction& machine = *companion->m_cAction;
    machine.m_pAnimation = &player;
    auto& shot = *dynamic_cast<BowAttackAction*>(machine.GetStateInfo(eAction::ArrowAttck));
    int shots = 0;
    // Replaces the action that would create the projectile by a counter, so the test sees when the
    // shot falls without needing a weapon template.
    shot.m_actionCrate = engine::Action<Vector3>([&](Vector3) { ++shots; });
    Foe({5.0f, 0.0f, 0.0f});
    machine.ChangeToState(eAction::UIIdle, 0.0f);
    machine.ChangeToState(eAction::ArrowAttck, 0.0f);
    EXPECT_NEAR(companion->transform().forward().x, 1.0f, 1e-4f) << "turned to the target";
    // The clip time is not set in this loop; the count of steps alone brings the shot, on step 8
    // and not before.
    for (int step = 1; step <= 8; ++step) {
        shot.OnFixedUpdate(eAction::ArrowAttck);
        EXPECT_EQ(shots, step >= 8 ? 1 : 0) << "int(10 / 1.25) = 8, step " << step;
    }
    // Moving the clip to its half is enough to end the state on the very next step.
    player.setNormalizedTime("Bow_Attack", 0.5f);
    shot.OnFixedUpdate(eAction::ArrowAttck);
    EXPECT_EQ(machine.m_eStateID, eAction::Idle);
}

/// A monster with the usual idle of `fMaxCheckLen`.
class MonsterIdleTest : public HeroCombatTest {
protected:
    // Puts the tested idle in place of the plain one, adds a Walk state for it to go to, and
    // enters it. A test may call it again on the same monster and should then use the newly
    // returned reference.
    IdleToWalkOrAttackAction& Idle(MonsterActor& monster, float fMaxCheckLen = -1.0f,
                                   std::optional<std::vector<eAction>> list = std::nullopt)
    {
        monster.m_cAction->CreateState(std::make_unique<IdleToWalkOrAttackAction>(
            eAction::Idle, "", monster.m_cAction.get(), 0.0f, 0.0f, eAction::Run, fMaxCheckLen, false, 1.0f, true, list,
            0.1f, false, true));
        monster.m_cAction->CreateState(std::make_unique<ActionState>(eAction::Walk, "", monster.m_cAction.get()));
        // Spawn comes in between so that Idle is entered afresh, even if the monster was already
        // idling.
        monster.m_cAction->ChangeToState(eAction::Spawn, 0.0f);
        monster.m_cAction->ChangeToState(eAction::Idle, 0.0f);
        return *dynamic_cast<IdleToWalkOrAttackAction*>(monster.m_cAction->GetStateInfo(eAction::Idle));
    }
};

// The same hero distance is judged differently: a plain monster at 10 sleeps on, while the boss at
// about 10.4 starts to run and takes its neighbours along.
TEST_F(MonsterIdleTest, ABossWakesAndAlarmsWhereAMonsterIdles)
{
    main->transform().setPosition(Vector3{});
    // Kept far off so that the main hero at the origin is the nearest one to both monsters.
    companion->transform().setPosition({-50.0f, 0.0f, 0.0f});
    MonsterActor& plain = Foe({10.0f, 0.0f, 0.0f});
    Idle(plain);
    plain.m_cAction->FixedUpdate();
    EXPECT_EQ(plain.m_cAction->m_eStateID, eAction::Idle) << "10 from a hero: idle";

    MonsterActor& boss = Foe({10.0f, 0.0f, 3.0f}, true);
    Idle(boss);
    boss.m_cAction->FixedUpdate();
    EXPECT_EQ(boss.m_cAction->m_eStateID, eAction::Run);
    // The plain monster is 3 from the boss and has not been stepped again, so its change of state
    // comes from the boss's step.
    EXPECT_EQ(plain.m_cAction->m_eStateID, eAction::Run) << "alarmed within 10";

    // A hero 1.0 away would be close enough to act on, so the stop flag of the wave is what holds
    // this monster.
    waves->m_bStop = true;
    MonsterActor& frozen = Foe({1.0f, 0.0f, 0.0f});
    Idle(frozen);
    frozen.m_cAction->FixedUpdate();
    EXPECT_EQ(frozen.m_cAction->m_eStateID, eAction::Idle) << "stopped";
}

// Both heroes are 50 away, which leaves the running monster 3 away as the only cause. Neighbours
// are not looked at on each step: steps 1 to 14 leave it idle and step 15 wakes it.
TEST_F(MonsterIdleTest, ARunningNeighbourWakesItOnTheFifteenthStep)
{
    main->transform().setPosition({-50.0f, 0.0f, 0.0f});
    companion->transform().setPosition({-50.0f, 0.0f, 0.0f});
    Foe({3.0f, 0.0f, 0.0f}, false, eAction::Run);
    MonsterActor& sleeper = Foe({0.0f, 0.0f, 0.0f});
    Idle(sleeper);
    for (int step = 1; step <= 15; ++step) {
        sleeper.m_cAction->FixedUpdate();
        EXPECT_EQ(sleeper.m_cAction->m_eStateID, step < 15 ? eAction::Idle : eAction::Run) << step;
    }
}

// Calls GoRunAction directly with a check length of 2: a hero at 5 gives Walk, one at 1.5 gives
// Run, and one at 1.5 without HP gives Walk again.
TEST_F(MonsterIdleTest, WakeUpDecisionByReachListAndTarget)
{
    companion->transform().setPosition({-50.0f, 0.0f, 0.0f});
    MonsterActor& monster = Foe({0.0f, 0.0f, 0.0f});
    auto& idle = Idle(monster, 2.0f);
    main->transform().setPosition({5.0f, 0.0f, 0.0f});
    idle.GoRunAction();
    EXPECT_EQ(monster.m_cAction->m_eStateID, eAction::Walk);
    monster.m_cAction->ChangeToState(eAction::Idle, 0.0f);
    main->transform().setPosition({1.5f, 0.0f, 0.0f});
    // The target is set by hand after Idle is entered again, since no machine step runs here
    // before the decision.
    idle.pPCActor = main;
    idle.GoRunAction();
    EXPECT_EQ(monster.m_cAction->m_eStateID, eAction::Run);

    monster.m_cAction->ChangeToState(eAction::Idle, 0.0f);
    main->Set_HP(0.0);
    idle.pPCActor = main;
    idle.GoRunAction();
    EXPECT_EQ(monster.m_cAction->m_eStateID, eAction::Walk) << "a dead target";
    main->Set_HP(10.0);

}

// The sound belongs to the state: it starts on entry, repeats at its interval and must not go on
// after the monster has left Idle.
TEST_F(MonsterIdleTest, ARepeatingSoundStopsWhenTheStateIsLeft)
{
    world().resources().addRecord<engine::AudioClip>("Sound/Monster/BoneDragon_Whoosh_1",
                                                     engine::AudioClip::Make("BoneDragon_Whoosh_1", 0.1f));
    main->transform().setPosition({-50.0f, 0.0f, 0.0f});
    companion->transform().setPosition({-50.0f, 0.0f, 0.0f});
    MonsterActor& monster = Foe({0.0f, 0.0f, 0.0f});
    auto& idle = Idle(monster);
    // Idle has already been entered at this point, so the test goes to Walk and back to have an
    // entry that knows the sound. The interval is 0.5 s, the pitch 1.2.
    idle.SetSound("Sound/Monster/BoneDragon_Whoosh_1", 0.5f, 1.2f);
    engine::RecordingMixer& mixer = *world().system<engine::AudioSystem>().recording();
    // Cleared so that the counts below hold only what is played from here on.
    mixer.clear();
    monster.m_cAction->ChangeToState(eAction::Walk, 0.0f);
    monster.m_cAction->ChangeToState(eAction::Idle, 0.0f);
    ASSERT_EQ(mixer.records().size(), 1u);
    EXPECT_FLOAT_EQ(mixer.last()->pitch, 1.2f);
    // One play on entry and repeats at 0.5 s and 1.0 s make three. The extra 0.05 s keeps the last
    // repeat clear of the edge.
    stepSeconds(1.05);
    EXPECT_EQ(mixer.records().size(), 3u) << "every 0.5 s while idling";
    monster.m_cAction->ChangeToState(eAction::Walk, 0.0f);
    // Two seconds would have room for four more plays if the repeat were still running.
    stepSeconds(2.0);
    EXPECT_EQ(mixer.records().size(), 3u);
}

// The list has three entries, so index 2 is the last. Which one is taken depends on the kind of
// monster and on how many share the wave, so the group is resized for each case.
TEST_F(MonsterIdleTest, BossListsPickTheirEntryByWaveSize)
{
    struct Case {
        eMonster kind;
        int waveSize;
        int index;  // -1: any but the last
    };
    const Case cases[] = {
        {eMonster::SkeletonKing, 2, 2},      {eMonster::SkeletonGruntBoss6, 1, 2}, {eMonster::SkeletonKing, 3, -1},
        {eMonster::WraithMageRedBoss, 3, 1}, {eMonster::OneEyedWizardBoss, 4, 0},
    };
    MonsterActor& monster = Foe({0.0f, 0.0f, 0.0f});
    MonsterInfo::WaveGroup& group = *waves->CurrentGroup();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(*EnumToName(c.kind)) + " in a wave of " + std::to_string(c.waveSize));
        // Removes others until the size fits. If the tested monster comes first, the next one goes
        // instead; there is always a next one, as the group is larger than a wave size of at least
        // 1.
        while (static_cast<int>(group.size()) > c.waveSize) {
            auto it = group.begin();
            it = it->second.get() == &monster ? std::next(it) : it;
            group.erase(it);
        }
        while (static_cast<int>(group.size()) < c.waveSize) {
            Foe({30.0f, 0.0f, 30.0f});
        }
        ASSERT_EQ(waves->Get_MonsterCount(), c.waveSize);
        monster.m_eMonster = c.kind;
        // For the rows with -1 the entry is drawn at random, so several draws are needed to catch
        // a wrong one. The fixed rows must give the same index each time.
        for (int draw = 0; draw < 5; ++draw) {
            auto& idle = Idle(monster, -1.0f, std::vector<eAction>{eAction::Attck, eAction::Walk, eAction::Run});
            if (c.index < 0) {
                EXPECT_LT(idle.m_iIndex, 2);
            } else {
                EXPECT_EQ(idle.m_iIndex, c.index);
            }
        }
    }
}

// Alone in the wave, the monster waits 24 steps and takes the first attack, running the callback
// once. With others counted, a rate of 0 leads to the second one, here Run.
TEST_F(HeroCombatTest, TheTwoAttackChooserFiresOnItsDelay)
{
    MonsterActor& monster = Foe({0.0f, 0.0f, 0.0f});
    for (auto& [id, other] : *waves->CurrentGroup()) {
        if (other.get() != &monster) {
            other->transform().setParent(nullptr);
        }
    }
    int runs = 0;
    monster.m_cAction->CreateState(std::make_unique<IdleToMonsterAttck>(eAction::Idle2, "", monster.m_cAction.get(), 24, 5,
                                                                        eAction::Attck, eAction::Run, 0,
                                                                        engine::Action<>([&] { ++runs; })));
    monster.m_cAction->ChangeToState(eAction::Idle2, 0.0f);
    // Read after the others have been detached, because it decides which of the two outcomes is
    // expected.
    const bool alone = waves->Get_MonsterCount() == 1;
    // The loop ends as soon as the state is left, so the attack state itself is not stepped.
    for (int step = 1; step <= 24 && monster.m_cAction->m_eStateID == eAction::Idle2; ++step) {
        monster.m_cAction->FixedUpdate();
        if (alone) {
            EXPECT_EQ(monster.m_cAction->m_eStateID, step < 24 ? eAction::Idle2 : eAction::Attck) << step;
        }
    }
    if (alone) {
        EXPECT_EQ(runs, 1);
    } else {
        EXPECT_EQ(monster.m_cAction->m_eStateID, eAction::Run) << "rate 0 takes the second attack in a crowd";
    }
}

// Two separate ways of bringing a hero back: walking to the main hero until close enough, and the
// jump that frees a hero who has no enemy to jump to.
TEST_F(HeroCombatTest, AssembleStopsNearTheMainHeroAndTheUnstickJumpFallsBackToTheWaveStage)
{
    main->transform().setPosition(Vector3{});
    companion->transform().setPosition({3.0f, 0.0f, 0.0f});
    PCAction& machine = *companion->m_cAction;
    machine.ChangeToState(eAction::UIIdle, 0.0f);
    machine.ChangeToState(eAction::Assemble, 0.0f);
    machine.FixedUpdate();
    EXPECT_EQ(machine.m_eStateID, eAction::Assemble);
    // At 3.0 the companion keeps going and at 2.5 it stops, so the limit lies between the two.
    companion->transform().setPosition({2.5f, 0.0f, 0.0f});
    machine.FixedUpdate();
    EXPECT_EQ(machine.m_eStateID, eAction::Idle);

    // No enemy left and an account stage beyond the map's start points: the wave manager's stage.
    auto& map = world().createObject("Map").addComponent<combattest::MapStandIn>();
    engine::SceneObject& start = world().createObject("Start0");
    start.transform().setPosition({7.0f, 0.0f, 7.0f});
    // With a single start point only index 0 is valid. The account's stage 9 is out of range, so
    // the wave's stage 0 is used and the hero lands at (7, 0, 7).
    map.m_arrStartPoint = {&start};
    ServerInfo::Instance()->m_UserInfo->Common->Stage = 9;
    waves->m_iNextStage = 0;
    // As long as an enemy is active the jump could pick it, so all are switched off before ExitPos
    // is called.
    for (auto& [id, monster] : *waves->CurrentGroup()) {
        monster->gameObject().setActive(false);
    }
    waves->m_dicEnemy.clear();
    machine.ChangeToState(eAction::MonsterTargetRun, 0.0f);
    dynamic_cast<MonsterTargetRunAction*>(machine.GetStateInfo(eAction::MonsterTargetRun))->ExitPos();
    EXPECT_NEAR(companion->transform().position().x, 7.0f, 1e-4f);
}

// A move point is only of use if it can be seen. With the sight blocked the mover's own position
// comes back and no path is left in the list.
TEST_F(HeroCombatTest, ApproachPointsWithoutSightGiveTheMoversPoint)
{
    engine::SceneObject& root = world().createObject("MoveObjectInfo");
    // The component is added while the root is inactive and its child already exists, so the point
    // is there to be collected when the root is switched on.
    root.setActive(false);
    world().createObject("P0", &root).transform().setPosition({0.0f, 1.0f, 10.0f});
    MoveObjectInfo& info = root.addComponent<MoveObjectInfo>();
    root.setActive(true);
    EXPECT_EQ(MoveObjectInfo::Instance(), &info);
    ASSERT_EQ(info.list_MovePoint.size(), 1u);
    const Vector3 me(0.0f, 1.0f, 25.0f);
    const Vector3 target(0.0f, 1.0f, 30.0f);
    EXPECT_EQ(info.GetPCNearPoint(me, target, false), Vector3(0.0f, 1.0f, 10.0f)) << "in plain sight of both";

    // The wall at z 15 stands between the point at z 10 and both the mover at 25 and the target at
    // 30.
    Wall({0.0f, 1.0f, 15.0f}, GameLayers::InCollider);
    // One physics step lets the new wall take part in the sight checks that follow.
    stepPhysics();
    EXPECT_EQ(info.GetPCNearPoint(me, target, false), me);
    EXPECT_EQ(info.GetPCNearPoint(me, target, true), me);
    EXPECT_TRUE(info.list_Path.empty());
}

}  // namespace

namespace {

/// Heroes on a navigation mesh 40 by 40.
class ChaseTest : public HeroCombatTest {
protected:
    // The mesh is built before the base SetUp, so the heroes are created in a world that already
    // has ground to walk on. A failed build ends here, and the test body is not run.
    void SetUp() override
    {
        engine::NavMeshGeometry ground;
        // The half extents of 20 reach from -20 to 20, and the box is sunk by 0.5 so that its top
        // lies at height 0.
        ground.addBox({0, -0.5f, 0}, {20, 0.5f, 20}, engine::Quaternion::identity(), engine::NavGeometryKind::Ground);
        ASSERT_TRUE(world().system<engine::NavigationWorld>().buildNavMesh(ground));
        HeroCombatTest::SetUp();
    }
    // Enters the chase afresh and returns its state object, so tests can read the target and set
    // the movement counters directly.
    MonsterTargetRunAction& Run(PCActor& hero)
    {
        hero.m_cAction->ChangeToState(eAction::UIIdle, 0.0f);
        hero.m_cAction->ChangeToState(eAction::MonsterTargetRun, 0.0f);
        return *dynamic_cast<MonsterTargetRunAction*>(hero.m_cAction->GetStateInfo(eAction::MonsterTargetRun));
    }
};

// The chase keeps its target for a while and looks for a nearer one only on step 15, but replaces
// a dead one on the next step.
TEST_F(ChaseTest, TargetsArePickedAroundTheMainHero)
{
    main->transform().setPosition(Vector3{});
    companion->transform().setPosition({-15.0f, 0.0f, 0.0f});
    MonsterActor& far = Foe({0.0f, 0.0f, 15.0f});
    MonsterTargetRunAction& run = Run(*main);
    EXPECT_EQ(run.m_pTargetActor.get(), &far);
    // Added after the chase has begun, so the hero already holds the farther target.
    MonsterActor& near = Foe({0.0f, 0.0f, 8.0f});
    for (int step = 1; step <= 15; ++step) {
        main->m_cAction->FixedUpdate();
        // The cast gives both branches of the condition the common type Actor*.
        EXPECT_EQ(run.m_pTargetActor.get(), step < 15 ? static_cast<Actor*>(&far) : &near) << step;
    }
    EXPECT_EQ(main->m_cAction->m_eStateID, eAction::MonsterTargetRun);
    near.m_cAction->ChangeToState(eAction::Die, 0.0f);
    main->m_cAction->FixedUpdate();
    EXPECT_EQ(run.m_pTargetActor.get(), &far) << "a dead target: the nearest to the main hero";
}

// The foe is 5 away and would be shot at once; a wall halfway decides. A solid collider keeps the
// hero in the chase, while the pass tag or layer 9 lets the shot through.
TEST_F(ChaseTest, ARangedLineThroughASolidColliderHolds)
{
    struct Case {
        const char* name;
        int layer;
        const char* tag;
        eAction expected;
    };
    const Case cases[] = {
        {"solid", GameLayers::Collider, "Untagged", eAction::MonsterTargetRun},
        {"pass tag", GameLayers::Collider, "ThrowObjectPass", eAction::ArrowAttck},
        {"wall layer 9", 9, "Untagged", eAction::ArrowAttck},
    };
    main->transform().setPosition({0.0f, 0.0f, -10.0f});
    Foe({0.0f, 0.0f, 5.0f});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        companion->transform().setPosition(Vector3{});
        engine::SceneObject& wall =
            Wall({0.0f, 1.0f, 2.5f}, c.layer, c.tag);
        stepPhysics();
        // Placed again after the physics step, so that the line to the foe starts exactly at the
        // origin.
        companion->transform().setPosition(Vector3{});
        MonsterTargetRunAction& run = Run(*companion);
        const Vector3 before = run.vBeforePos;
        companion->m_cAction->FixedUpdate();
        EXPECT_EQ(companion->m_cAction->m_eStateID, c.expected);
        if (c.expected == eAction::MonsterTargetRun) {
            // While holding, the step does not touch the stored position either.
            EXPECT_EQ(run.vBeforePos, before);
        }
        // Removed and followed by a physics step, so the next case meets only its own wall.
        world().destroyImmediate(wall);
        stepPhysics();
    }
}

// Two pairs of counters watch for a hero who hardly moves: one lowers the avoidance priority, the
// other ends in a jump to an enemy. The test fills them by hand instead of letting time pass.
TEST_F(ChaseTest, SlowWindowsLowerThePriorityAndAStuckHeroJumpsOntoTheNearestEnemy)
{
    main->transform().setPosition(Vector3{});
    MonsterActor& foe = Foe({0.0f, 0.0f, 15.0f});
    stepFrames(1);  // the hero's first frame
    MonsterTargetRunAction& run = Run(*main);
    engine::NavAgent& agent = *main->m_pNavi;
    EXPECT_EQ(agent.avoidancePriority(), 49);
    for (int window = 0; window < 30; ++window) {
        // Pretends that a window of 1 s has passed without any way covered. Setting vBeforePos to
        // the present position keeps the call itself from adding length.
        run.m_fAccumMoveTime2 = 1.0f;
        run.m_fAccumMoveLen2 = 0.0f;
        run.vBeforePos = main->GetPosition(false);
        run.LateUpdate(eAction::MonsterTargetRun);
    }
    EXPECT_EQ(agent.avoidancePriority(), 1);
    EXPECT_TRUE(agent.enabled());

    // The other pair: 2 s without progress. The hero is then set onto the foe's place, 0.1 above
    // the ground.
    run.m_fAccumMoveTime = 2.0f;
    run.m_fAccumMoveLen = 0.0f;
    run.vBeforePos = main->GetPosition(false);
    run.LateUpdate(eAction::MonsterTargetRun);
    EXPECT_NEAR(main->GetPosition(false).z, foe.GetPosition(false).z, 1e-3f);
    EXPECT_NEAR(main->GetPosition(false).y, 0.1f, 1e-3f);

    // Leaving the chase gives the agent its normal priority back, so the lowered value does not
    // carry over into other states.
    main->m_cAction->ChangeToState(eAction::Idle, 0.0f);
    EXPECT_EQ(agent.avoidancePriority(), 49);
}

// Uses the base fixture on purpose, as it builds no navigation mesh. One step of the chase then
// moves the companion from x -30 to the main hero's place.
TEST_F(HeroCombatTest, ARefusedPathPutsTheHeroAtTheMainHero)
{
    main->transform().setPosition({3.0f, 0.0f, 3.0f});
    companion->transform().setPosition({-30.0f, 0.0f, 0.0f});
    Foe({40.0f, 0.0f, 40.0f});
    companion->m_cAction->ChangeToState(eAction::UIIdle, 0.0f);
    companion->m_cAction->ChangeToState(eAction::MonsterTargetRun, 0.0f);
    companion->m_cAction->FixedUpdate();
    EXPECT_NEAR(companion->GetPosition(false).x, 3.0f, 1e-4f) << "no mesh: every path is refused";
    EXPECT_NEAR(companion->GetPosition(false).z, 3.0f, 1e-4f);
}

}  // namespace

namespace {

/// Marks the objects made from an effect template.
class EffectMark : public engine::Component {
public:
    std::string path;
    // The copy takes the path along, so an object made from a template can still be traced to it.
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<EffectMark>(*this); }
};

// Registers templates for effects and projectiles, so that tests can find the objects which a blow
// or shot really creates.
class PooledTest : public HeroCombatTest {
protected:
    void SetUp() override
    {
        HeroCombatTest::SetUp();
        for (const char* path : {"Effect/Hit1", "Effect/GreenBloodSplatDirectional"}) {
            world().resources().addTemplate(path, [path](engine::SceneObject& root) { root.addComponent<EffectMark>().path = path; });
        }
        for (eWeapon kind : {eWeapon::Arrow, eWeapon::EpicWeaponMissile}) {
            world().resources().addTemplate("Weapon/" + std::string(*EnumToName(kind)),
                                            [kind](engine::SceneObject& root) { root.addComponent<WeaponActor>().m_eWeapon = kind; });
        }
    }
    // Callers check activeSelf themselves, since a search may also return objects that are
    // switched off.
    template <class T>
    std::vector<T*> All()
    {
        return world().findObjectsOfType<T>(true);
    }
};

// The weapon row alone decides what is launched: speed and projectile kind come from it, while the
// number of enemies passed through comes from the hero's job.
TEST_F(PooledTest, TheRangedShotLaunchesTheWeaponsProjectile)
{
    struct Case {
        ePcWeapon weapon;
        eWeapon kind;
        bool turned;
    };
    const Case cases[] = {{ePcWeapon::Bow_Wooden, eWeapon::Arrow, true}, {ePcWeapon::JulietBook, eWeapon::EpicWeaponMissile, false}};
    Foe({0.0f, 0.0f, 5.0f});
    PCAction& machine = *companion->m_cAction;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(*EnumToName(c.weapon)));
        companion->m_pPcWeaponData = Table_PcWeapon::Instance()->GetPcWeaponData(c.weapon);
        ASSERT_NE(companion->m_pPcWeaponData, nullptr);
        machine.ChangeToState(eAction::UIIdle, 0.0f);
        machine.ChangeToState(eAction::ArrowAttck, 0.0f);
        auto& shot = *dynamic_cast<BowAttackAction*>(machine.GetStateInfo(eAction::ArrowAttck));
        // Eight steps bring the shot, from int(10 / 1.25).
        for (int step = 0; step < 8; ++step) {
            shot.OnFixedUpdate(eAction::ArrowAttck);
        }
        WeaponActor* launched = nullptr;
        for (WeaponActor* weapon : All<WeaponActor>()) {
            if (weapon->m_eWeapon == c.kind && weapon->gameObject().activeSelf()) {
                launched = weapon;
            }
        }
        ASSERT_NE(launched, nullptr);
        EXPECT_FLOAT_EQ(launched->m_fSpeed, companion->m_pPcWeaponData->ThrowSpeed);
        EXPECT_EQ(launched->m_iPassThroughShot, companion->m_pPlayerData->Job);
        EXPECT_FALSE(launched->m_bHomming);
        EXPECT_EQ(launched->m_pCrateOwner.get(), companion);
        // Turning by 90 degrees about x carries the up vector (0, 1, 0) to (0, 0, 1), so z is 1
        // for the arrow and 0 for the unturned missile.
        const Vector3 up = launched->transform().rotation() * Vector3::up();
        EXPECT_NEAR(up.z, c.turned ? 1.0f : 0.0f, 1e-4f) << "a bow's arrow lies turned 90 degrees about x";
    }
}

// The kind of victim selects both the effect and its height: 0.5 above a slime, 1.0 above a dog.
TEST_F(PooledTest, TheSwingsHitEffectStandsOverTheVictimForOneSecond)
{
    struct Case {
        eMonster kind;
        const char* path;
        float up;
    };
    for (const Case& c : {Case{eMonster::Slime, "Effect/GreenBloodSplatDirectional", 0.5f}, Case{eMonster::Dog, "Effect/Hit1", 1.0f}}) {
        SCOPED_TRACE(c.path);
        MonsterActor& foe = Foe({1.0f, 0.0f, 0.0f});
        foe.m_eMonster = c.kind;
        main->m_cAction->ChangeToState(eAction::UIIdle, 0.0f);
        main->m_cAction->ChangeToState(eAction::Attck, 0.0f);
        auto& swing = *dynamic_cast<PCAttckAction*>(main->m_cAction->GetStateInfo(eAction::Attck));
        swing.fAniBeforeNormalTime = 0.0f;
        // No clip runs in this test, so the start of the window is moved below 0 to let the blow
        // fall on the first step.
        swing.fStartMoveTime = -1.0f;  // the window is open at clip time 0
        swing.OnFixedUpdate(eAction::Attck);
        // The state object is used again in the next case, so the normal start of the window is
        // put back.
        swing.fStartMoveTime = 0.46f;
        EffectMark* effect = nullptr;
        for (EffectMark* mark : All<EffectMark>()) {
            if (mark->path == c.path && mark->gameObject().activeSelf()) {
                effect = mark;
            }
        }
        ASSERT_NE(effect, nullptr);
        EXPECT_NEAR(effect->transform().position().y, foe.GetPosition(false).y + c.up, 1e-4f);
        // Checked at 0.9 s and again at 1.1 s, either side of the 1 s lifetime.
        stepSeconds(0.9);
        EXPECT_TRUE(effect->gameObject().activeSelf());
        stepSeconds(0.2);
        EXPECT_FALSE(effect->gameObject().activeSelf());
        // Moved out of reach, or the next case could strike this one instead of its own foe.
        foe.transform().setPosition({60.0f, 0.0f, 60.0f});
    }
}

// The buff does not change a swing already set up; the new speed is found in the state after it
// has been entered and left once.
TEST_F(HeroCombatTest, LaterEntriesTakeTheAttackSpeedBuff)
{
    ServerInfo::Instance()->m_UserInfo->Shop = std::make_shared<SC_Shop>();
    auto& swing = *dynamic_cast<PCAttckAction*>(main->m_cAction->GetStateInfo(eAction::Attck));
    EXPECT_FLOAT_EQ(swing.m_fTimeScale, 1.25f) << "construction speed on the first entry";
    // Taken before the buff is switched on, so the factor of 1.5 can be checked whatever the
    // weapon's own speed is.
    const float plain = PCAttckAction::SideAttackSpeed(*main);
    ServerInfo::Instance()->m_UserInfo->Shop->BuffTime3 = 100.0;
    EXPECT_FLOAT_EQ(PCAttckAction::SideAttackSpeed(*main), plain * 1.5f);
    engine::ClipPlayer& player = main->gameObject().addComponent<engine::ClipPlayer>();
    for (const char* clip : {"LSword_Attack", "LSword_BattleIdle"}) {
        player.addClip(engine::AnimationClip::Make(clip, 1.0f, engine::WrapMode::Once));
    }
    main->m_cAction->m_pAnimation = &player;
    main->m_cAction->ChangeToState(eAction::UIIdle, 0.0f);
    main->m_cAction->ChangeToState(eAction::Attck, 0.0f);
    main->m_cAction->ChangeToState(eAction::Idle, 0.0f);
    // The construction speed remains a factor: 1.25 x 1.5 gives 1.875 times the plain speed.
    EXPECT_FLOAT_EQ(swing.m_fTimeScale, 1.25f * plain * 1.5f);
}

}  // namespace

namespace {

// One projectile is launched twice, first by a monster and then by a hero, to show that nothing
// from an earlier flight affects the next.
TEST_F(HeroCombatTest, ALaunchStoresItsValuesAndClearsTheHitsOfTheLastOne)
{
    MonsterActor& thrower = Foe({0.0f, 0.0f, 0.0f});
    thrower.ThorwBuffSpeed = 2.0f;
    MonsterActor& target = Foe({5.0f, 0.0f, 0.0f});
    engine::SceneObject& body = world().createObject("Shot");
    WeaponActor& shot = body.addComponent<WeaponActor>();
    // Leftovers of an earlier flight. A target still listed here could not be told from one
    // already hit in the new flight.
    shot.m_dicCollsionMob[target.m_iSeqID] = &target;
    shot.m_bScale = true;
    const engine::Quaternion turn = engine::Quaternion::Euler(0.0f, 90.0f, 0.0f);
    // Homing is off although a target is given, so the target must not be stored. The speed is 10
    // x the thrower's factor 2 = 20.
    shot.SetStartPosition({1.0f, 2.0f, 3.0f}, turn, {1.0f, 0.0f, 0.0f}, *thrower.m_cAction, 10.0f, nullptr, false, &target, 1, 2, 3,
                          55.0, 12.0f, true, true);
    EXPECT_FLOAT_EQ(shot.m_fSpeed, 20.0f) << "a monster's throw buff";
    EXPECT_TRUE(shot.m_dicCollsionMob.empty());
    EXPECT_FALSE(shot.m_bScale);
    EXPECT_EQ(shot.m_pTargetEnemy.get(), nullptr) << "the target only with homing";
    EXPECT_EQ(shot.GetMobActor(), &thrower);
    EXPECT_EQ(shot.m_iPassThroughShot, 3);
    EXPECT_DOUBLE_EQ(shot.m_iAttack, 55.0);
    EXPECT_EQ(body.transform().position(), Vector3(1.0f, 2.0f, 3.0f));

    // The same object again, now from a hero and with homing on: the target and the homing value
    // 12 are kept, and the monster of the first launch is no longer returned.
    shot.SetStartPosition({}, turn, {1.0f, 0.0f, 0.0f}, *main->m_cAction, 10.0f, nullptr, true, &target, 0, 0, 0, 1.0, 12.0f,
                          false, true);
    EXPECT_FLOAT_EQ(shot.m_fSpeed, 10.0f) << "a hero's speed unchanged";
    EXPECT_EQ(shot.m_pTargetEnemy.get(), &target);
    EXPECT_FLOAT_EQ(shot.m_fHomming, 12.0f);
    EXPECT_EQ(shot.GetMobActor(), nullptr);
}

}  // namespace
