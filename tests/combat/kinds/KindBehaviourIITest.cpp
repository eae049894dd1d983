// The monster kinds played through their own graphs in a wave with a hero: hits, wakes, chases, casts,
// summons and heals.

#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MonsterTestSupport.h"
#include "combat/actions/WeaponActor.h"
#include "combat/kinds/FieldKinds.h"
#include "combat/kinds/MonsterSkills.h"
#include "combat/monsters/MonsterBehaviourTable.h"
#include "combat/monsters/IdleToWalkOrAttackAction.h"
#include "combat/monsters/MobWeaponCollision.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/nav/NavAgent.h"
#include "framework/RandomSource.h"

namespace {

using engine::Vector3;
using E = eAction;

/// Marks an instantiated template: the resource it came from.
struct Made : engine::Component {
    std::string path;
    // Instantiating a template copies its components; this copy carries the path along, so the
    // made object still tells where it came from.
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<Made>(*this); }
};

// Plays each monster kind by hand: Kind puts a monster with its state machine into the wave, Start
// enters its first state, Steps and Trail run the machine's fixed updates, and EndClip reports the
// end of a clip. No test here steps the world, so a state changes only through these calls and
// ChangeToState. Distances are set by moving the hero along +z.
class KindPlayTest : public monstertest::MonsterTest {
protected:
    void SetUp() override
    {
        LoadTables();
        LoadMonsterTables();
        // The counts the kinds read include the wave's dead: the first wave starts with none at all.
        waves = &EmptyFirstWave();
        waves->CurrentGroup()->clear();
        hero = &Hero(1, true);
        // Large enough that no hit here can kill the hero; Taken reads the loss against this
        // maximum.
        hero->Set_MaxHP(1e9);
        hero->Set_HP(1e9);
        // Without a symbol the hero neither dodges nor reduces a hit.
        hero->m_pPcSymbolData = nullptr;
        // Far outside the wake distances used below, so a monster stays asleep until a test moves
        // the hero closer.
        HeroAt(50.0f);
        Drv().mainHero[0] = hero;
        Drv().party = {hero};
        waves->pPCActor = hero;
        // A fixed seed makes the random choices of the kinds repeat from run to run.
        RandomSource::Seed(5);
        // The templates are named after the enum entries, and each made weapon keeps its kind,
        // which is how Shots tells them apart.
        for (eWeapon kind : {eWeapon::Laserbeam4, eWeapon::FireCircle, eWeapon::BulletRedOBJ}) {
            world().resources().addTemplate("Weapon/" + std::string(*EnumToName(kind)),
                                            [kind](engine::SceneObject& root) { root.addComponent<WeaponActor>().m_eWeapon = kind; });
        }
        Template("Effect/HealOnce");
        Template("Effect/FireBallTargetRing3");
        Template("Monster/Effect/ScarecrowProjectile", false, true);
    }

    /// Registers a template that marks what it makes, as a monster of table row 1 or a weapon volume.
    void Template(const std::string& path, bool monster = false, bool volume = false)
    {
        // The values are captured by copy because the builder is kept and may run after this call
        // has returned.
        world().resources().addTemplate(path, [path, monster, volume](engine::SceneObject& root) {
            root.addComponent<Made>().path = path;
            if (monster) {
                root.addComponent<MonsterActor>().MonsterTableID = 1;
            }
            if (volume) {
                root.addComponent<MobWeaponCollision>();
            }
        });
    }

    /// The hero `z` ahead of the origin on +z.
    void HeroAt(float z) { hero->transform().setPosition({0.0f, 0.0f, z}); }

    /// A monster of `kind` in the current wave at `at` facing +z with its kind's machine set up, not
    /// started. An agent of its own keeps the behaviour factory away.
    MonsterActor& Kind(eMonster kind, Vector3 at = {}, bool boss = false, int tableId = 0)
    {
        MonsterActor& monster = Monster(1, boss);
        waves->AddMonster(monster);
        monster.transform().setPosition(at);
        monster.Init(false, 0);
        if (tableId != 0) {
            // Has to come before the machine is created and initialised: the coffin boss, for one,
            // has its summon list fixed by table id before its first state is entered.
            monster.MonsterTableID = tableId;
        }
        monster.m_eMonster = kind;
        engine::NavAgent& agent = monster.gameObject().addComponent<engine::NavAgent>();
        agent.setEnabled(false);
        monster.m_pNavi = &agent;
        // Replaces the machine by hand; the type chosen here must match m_eMonster, because Start
        // looks up the first state by that field.
        monster.m_cAction = MonsterBehaviourTable::Create(kind);
        monster.m_cAction->Monsterinit(nullptr, &monster);
        return monster;
    }

    /// Enters the kind's start state as the factory does (Idle: only its entry runs).
    static void Start(MonsterActor& monster)
    {
        // The first state comes from the kind's own table row, so a kind without a row cannot be
        // started this way.
        monster.m_cAction->ChangeToState(MonsterBehaviourTable::Row(monster.m_eMonster)->first, 0.2f);
    }

    /// Gives the machine clips of 1 s played once, so a test can set the clip time.
    static engine::ClipPlayer& Clips(MonsterActor& monster, std::initializer_list<const char*> names)
    {
        // Call it after Kind, since the player is handed to the machine that Kind creates. The
        // clip names must be the ones the states under test play.
        engine::ClipPlayer& player = monster.gameObject().addComponent<engine::ClipPlayer>();
        for (const char* name : names) {
            player.addClip(engine::AnimationClip::Make(name, 1.0f, engine::WrapMode::Once));
        }
        monster.m_cAction->m_pAnimation = &player;
        return player;
    }

    static eAction Now(const MonsterActor& monster) { return monster.m_cAction->m_eStateID; }

    // Runs the state machine alone; physics, navigation and other objects do not advance with it.
    static void Steps(MonsterActor& monster, int n)
    {
        for (int i = 0; i < n; ++i) {
            monster.m_cAction->FixedUpdate();
        }
    }

    /// The states the machine moves through in `n` steps, one entry per change.
    static std::vector<eAction> Trail(MonsterActor& monster, int n)
    {
        std::vector<eAction> trail;
        for (int i = 0; i < n; ++i) {
            // The state is compared before and after a whole step, so two changes within one step
            // give one entry, and a change that returns to the same state gives none.
            const eAction before = Now(monster);
            monster.m_cAction->FixedUpdate();
            if (Now(monster) != before) {
                trail.push_back(Now(monster));
            }
        }
        return trail;
    }

    /// Steps until the machine leaves `id` (at most n steps).
    static void StepOutOf(MonsterActor& monster, eAction id, int n = 500)
    {
        // The limit stops a machine that stays in the state from hanging the test, so the caller
        // has to check for itself whether the state was left.
        for (int i = 0; i < n && Now(monster) == id; ++i) {
            monster.m_cAction->FixedUpdate();
        }
    }

    /// The end of the current state's clip.
    static void EndClip(MonsterActor& monster)
    {
        // The id is read first because the callback may change the state, and both the lookup and
        // the argument must name the state whose clip ended.
        const eAction id = Now(monster);
        monster.m_cAction->GetStateInfo(id)->OnEndAnim(id, 0);
    }

    /// Takes a monster out of the wave and out of play.
    void Remove(MonsterActor& monster)
    {
        monster.gameObject().setActive(false);
        // This empties the whole wave, not just the entry of the given monster, so call it only
        // when a case is done with all its monsters.
        waves->m_dicEnemy.clear();
    }

    int WaveSize() { return waves->Get_MonsterCount(); }

    // Leaves out objects under an inactive parent, so whatever hangs on a removed monster is not
    // counted in the next case.
    template <class T>
    std::vector<T*> Active()
    {
        std::vector<T*> out;
        for (T* found : world().findObjectsOfType<T>(false)) {
            if (found->gameObject().activeInHierarchy()) {
                out.push_back(found);
            }
        }
        return out;
    }

    // Counts the shots still in play; one that has been switched off no longer appears.
    std::vector<WeaponActor*> Shots(eWeapon kind)
    {
        std::vector<WeaponActor*> out;
        for (WeaponActor* shot : Active<WeaponActor>()) {
            if (shot->m_eWeapon == kind) {
                out.push_back(shot);
            }
        }
        return out;
    }

    // The loss since SetUp, which made HP and maximum equal, so it adds up over the cases of a
    // test.
    double Taken() const { return hero->Get_MaxHP() - hero->Get_HP(); }

    MonsterInfo* waves = nullptr;
    PCActor* hero = nullptr;
};

// ------------------------------------------------------------------------------------------- trees, field kinds

TEST_F(KindPlayTest, HitTreeWalksWithAHeroWithinTwentyElseIdles)
{
    struct Case {
        const char* name;
        float heroAt;
        bool party;
        eAction after;
    };
    for (const Case& c : {Case{"hero at 12", 12.0f, true, E::Walk}, Case{"hero at 25", 25.0f, true, E::Idle},
                          Case{"no hero", 12.0f, false, E::Idle}}) {
        SCOPED_TRACE(c.name);
        HeroAt(c.heroAt);
        // Only the party is emptied; the driver's main hero stays set, so the idle result shows
        // that the tree looks for heroes in the party.
        Drv().party = c.party ? std::vector<PCActor*>{hero} : std::vector<PCActor*>{};
        MonsterActor& tree = Kind(eMonster::Tree);
        // The tree is hit out of an attack on purpose: what follows the hit is chosen by the
        // hero's distance and not by the state that was cut short.
        tree.m_cAction->ChangeToState(E::Attck, 0.0f);
        Steps(tree, 5);
        tree.m_cAction->ChangeToState(E::Damage, 0.0f);  // a knock-back hit while throwing
        ASSERT_EQ(Now(tree), E::Damage);
        EndClip(tree);
        EXPECT_EQ(Now(tree), c.after);
        Remove(tree);
    }
}

TEST_F(KindPlayTest, ScarecrowOpensWithACastCastsAgainWhenWokenAndNeverMoves)
{
    // From the scarecrow at (2, 0, 3) this is about 17.1 away, well outside its wake distance of
    // 9.
    HeroAt(20.0f);
    const Vector3 home{2.0f, 0.0f, 3.0f};
    MonsterActor& crow = Kind(eMonster::Scarecrow, home);
    engine::ClipPlayer& player = Clips(crow, {"SpellCast", "Idle", "Damage"});
    const auto bolts = [&] { return Active<MobWeaponCollision>().size(); };
    // Puts the clip at an exact time and runs one step, so the state judges that time and no
    // other.
    const auto castAt = [&](float t) {
        player.setNormalizedTime("SpellCast", t);
        Steps(crow, 1);
    };
    Start(crow);
    ASSERT_EQ(Now(crow), E::Attck) << "it opens with a cast";
    // A step short of the release time, to show that the burst waits for the clip.
    castAt(0.5f);
    EXPECT_EQ(bolts(), 0u) << "not before 0.53 of the clip";
    castAt(0.6f);
    EXPECT_EQ(bolts(), 16u);
    EndClip(crow);
    EXPECT_EQ(Now(crow), E::Idle);
    Steps(crow, 200);
    EXPECT_EQ(Now(crow), E::Idle) << "the hero is farther than 9";
    HeroAt(11.0f);  // 8 from the scarecrow
    Steps(crow, 1);
    ASSERT_EQ(Now(crow), E::Attck) << "woken, it casts again";
    castAt(0.6f);
    // A second step past the release time in the same cast; a state that did not remember its
    // burst would bring the total to 48.
    castAt(0.7f);
    EXPECT_EQ(bolts(), 32u) << "one burst per cast";
    // A knock-back hit does not slide it either.
    crow.m_vDamageDirection = {1.0f, 0.0f, 0.0f};
    crow.m_cAction->ChangeToState(E::Damage, 0.0f);
    // Early in the hit clip, with ten steps and a sideways direction set, so a slide would show in
    // the position.
    player.setNormalizedTime("Damage", 0.1f);
    Steps(crow, 10);
    EndClip(crow);
    EXPECT_EQ(Now(crow), E::Idle);
    // An exact comparison, since not even a small drift is allowed.
    EXPECT_EQ(crow.transform().position(), home) << "it never moves";
}

TEST_F(KindPlayTest, CobraBossChasesToTwoAndLungesWithoutAStabHit)
{
    struct Case {
        eMonster kind;
        bool boss;
        bool hits;
    };
    // The plain cobra's second strike, from the same spot, shows the hero was within reach.
    for (const Case& c : {Case{eMonster::CobraBoss, true, false}, Case{eMonster::Cobra, false, true}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        HeroAt(6.0f);
        MonsterActor& cobra = Kind(c.kind, {}, c.boss);
        engine::ClipPlayer& player = Clips(cobra, {"Run", "Attack", "Attack2"});
        if (c.boss) {
            cobra.m_cAction->ChangeToState(E::Run, 0.2f);
            Steps(cobra, 10);
            ASSERT_EQ(Now(cobra), E::Run) << "chasing while the hero is farther than 2";
            // 1.5 is inside the chase's stopping distance of 2, so a single step is enough to end
            // the run.
            HeroAt(1.5f);
            Steps(cobra, 1);
            ASSERT_EQ(Now(cobra), E::Attck2) << "the lunge";
        } else {
            HeroAt(1.5f);
            cobra.m_cAction->ChangeToState(E::Attck2, 0.2f);
        }
        // Taken after the strike has been entered, so only damage from the clip times below
        // counts.
        const double before = Taken();
        // Three times around the blow; the plain cobra's hit proves that they cover it.
        for (float t : {0.4f, 0.45f, 0.5f}) {
            player.setNormalizedTime("Attack2", t);
            Steps(cobra, 1);
        }
        EXPECT_EQ(Taken() > before, c.hits);
        EndClip(cobra);
        EXPECT_EQ(Now(cobra), E::Idle);
        Remove(cobra);
    }
}

TEST_F(KindPlayTest, CoffinBossInAFilledWaveSummonsOnTheStepAfterItsRefusedEntryThenCloses)
{
    // Registers the names listed for 0 and not those for the boss's own id, so that a mage book
    // called by mistake could be made and would be caught by the last check.
    for (const std::string& entry : CoffinBossAction::SummonList(0)) {
        Template("Monster/" + entry, true);
    }
    HeroAt(5.0f);
    // With this skeleton the wave counts two when the boss enters its summon, and that is what
    // gets the entry refused.
    Kind(eMonster::Skeleton, {3.0f, 0.0f, 0.0f});  // the wave already holds another monster
    MonsterActor& boss = Kind(eMonster::CoffinBoss, {}, true, CoffinBossAction::NoBooksTableId);
    ASSERT_EQ(WaveSize(), 2);
    // The list is already there before Start, which shows that it is built with the machine and
    // not on entering the state.
    const auto& summon = dynamic_cast<const SummonsAction&>(*boss.m_cAction->GetStateInfo(E::Attck));
    ASSERT_TRUE(summon.m_arrSummonsList.has_value());
    EXPECT_EQ(summon.m_arrSummonsList->size(), 11u) << "its own table id leaves out the two mage books";
    // The summons are drawn at random, so the seed is set again right before the start.
    RandomSource::Seed(1);
    Start(boss);
    EXPECT_EQ(Now(boss), E::Attck) << "the refusal's own change is overwritten by the start";
    EXPECT_EQ(WaveSize(), 2);
    // The refused entry made nothing, and the wave stood at 2; this step adds three and brings it
    // to 5.
    Steps(boss, 1);
    EXPECT_EQ(WaveSize(), 5) << "three on the next step";
    EXPECT_EQ(Now(boss), E::Idle2) << "then the lid closes";
    // Later openings are refused (5 registered) and have no summon left to make.
    for (int round = 0; round < 5; ++round) {
        EndClip(boss);
        Steps(boss, 30);
    }
    EXPECT_EQ(WaveSize(), 5);
    for (Made* made : Active<Made>()) {
        EXPECT_EQ(made->path.find("mage_book"), std::string::npos) << "table id 2012 calls no mage book: " << made->path;
    }
}

// ------------------------------------------------------------------------------------------- bats, casters

TEST_F(KindPlayTest, BatSpawnsIdlesUntilWokenChasesToTenAndShootsOncePerAttack)
{
    HeroAt(30.0f);
    MonsterActor& bat = Kind(eMonster::OneEyedBat);
    Start(bat);
    ASSERT_EQ(Now(bat), E::Spawn);
    EndClip(bat);
    EXPECT_EQ(Now(bat), E::Idle);
    // At 30 the hero is out of reach, so idle has to last for as long as the test waits.
    Steps(bat, 100);
    EXPECT_EQ(Now(bat), E::Idle);
    HeroAt(8.5f);
    // The chase's entry, already within 10, changes to the attack, and the outer change leaves the
    // machine in the chase for that step.
    EXPECT_EQ(Trail(bat, 2), (std::vector<eAction>{E::Walk, E::Attck})) << "woken, already within 10";
    // Many steps inside a single attack, so a state that fired on each step or on a timer would
    // show more than one shot.
    Steps(bat, 60);
    EXPECT_EQ(Shots(eWeapon::Laserbeam4).size(), 1u);
    // The hero moves away before the clip ends, so the choice made at the end sees him beyond 10
    // and picks the chase.
    HeroAt(15.0f);
    EndClip(bat);
    EXPECT_EQ(Now(bat), E::Walk) << "one play, then the chase";
    Steps(bat, 50);
    EXPECT_EQ(Now(bat), E::Walk) << "chasing while the hero is farther than 10";
    // Just inside 10, so one step ends the chase; the count below then rises by exactly one for
    // the new attack.
    HeroAt(9.5f);
    Steps(bat, 1);
    EXPECT_EQ(Now(bat), E::Attck);
    Steps(bat, 60);
    EXPECT_EQ(Shots(eWeapon::Laserbeam4).size(), 2u);
}

TEST_F(KindPlayTest, BatBossLeftAloneKeepsItsSpawnPose)
{
    HeroAt(20.0f);
    MonsterActor& boss = Kind(eMonster::BatBoss, {}, true);
    Start(boss);
    // No clip end is reported here, and the hero at 20 is outside the wake distance, so nothing
    // may move the boss out of its spawn state.
    Steps(boss, 500);
    EXPECT_EQ(Now(boss), E::Spawn);
    EXPECT_FALSE(boss.m_bIsCollision) << "no knock-back in the pose";
    // One unit inside 14, which a smaller wake distance would miss.
    HeroAt(13.0f);
    Steps(boss, 1);
    EXPECT_EQ(Now(boss), E::Walk) << "a boss wakes within 14";
}

TEST_F(KindPlayTest, WizardBossSummonsWhileAtMostThreeAreRegisteredThenOnlyAttacks)
{
    Template("Monster/Kid/Kid", true);
    HeroAt(10.0f);
    MonsterActor& wizard = Kind(eMonster::OneEyedWizardBoss, {}, true);
    // The entry is written without its leading folder: Kid/Kid leads to the template registered as
    // Monster/Kid/Kid.
    wizard.m_MonsterData->Summons = "Kid/Kid";
    wizard.m_MonsterData->SummonsCount = 2;
    Start(wizard);
    std::vector<std::pair<eAction, int>> seen;
    // Ends at the first attack. The limit makes a wizard that never attacks fail in the comparison
    // below and not hang the test.
    for (int i = 0; i < 400 && Now(wizard) != E::Attck; ++i) {
        const eAction before = Now(wizard);
        wizard.m_cAction->FixedUpdate();
        if (Now(wizard) != before) {
            // The wave is counted right as the state changes, so a summon made before leaving
            // Attck2 shows up in the entry for the following Idle.
            seen.emplace_back(Now(wizard), WaveSize());
        }
    }
    // The wizard alone counts 1, which allows a summon of two and makes 3. Three is still allowed
    // and makes 5. Five is too many, so the next choice is the attack.
    const std::vector<std::pair<eAction, int>> expected = {{E::Attck2, 1}, {E::Idle, 3}, {E::Attck2, 3}, {E::Idle, 5}, {E::Attck, 5}};
    EXPECT_EQ(seen, expected);
    for (int round = 0; round < 3; ++round) {
        // Each entry into idle chooses again, so three rounds check the choice three times with
        // the wave still full.
        wizard.m_cAction->ChangeToState(E::Idle, 0.2f);
        Steps(wizard, 1);
        EXPECT_EQ(Now(wizard), E::Attck) << "4 or more registered: only the attack";
    }
    EXPECT_EQ(WaveSize(), 5);
}

TEST_F(KindPlayTest, HealerInAFullHealthWaveHealsTheWeakestWithTheEffectAndNoChange)
{
    struct Case {
        const char* name;
        double healerMax, otherMax;
        bool itself;
    };
    // Both monsters are at full health, so the share of HP left cannot separate them; the lower
    // absolute HP decides, 800 against 1000.
    for (const Case& c : {Case{"the other is weakest", 1000.0, 800.0, false}, Case{"itself is weakest", 800.0, 1000.0, true}}) {
        SCOPED_TRACE(c.name);
        HeroAt(5.0f);
        MonsterActor& healer = Kind(eMonster::Mage_Healer);
        MonsterActor& other = Monster(1);
        waves->AddMonster(other);
        other.transform().setPosition({2.0f, 0.0f, 0.0f});
        Behave(other);
        for (auto [monster, max] : {std::pair{&healer, c.healerMax}, std::pair{&other, c.otherMax}}) {
            monster->m_MonsterData->MaxHP = max;
            monster->m_MonsterData->HP = max;
        }
        healer.m_MonsterData->Attack1 = 100.0;
        Start(healer);
        EXPECT_EQ(Trail(healer, 1), std::vector<eAction>{E::Attck});
        Steps(healer, 3);
        // Picks the expected target by reference, so the same checks serve both rows.
        MonsterActor& healed = c.itself ? healer : other;
        MonsterActor& passed = c.itself ? other : healer;
        // The effect is attached under the monster that is healed, so looking among its children
        // tells who was chosen.
        EXPECT_EQ(healed.gameObject().getComponentsInChildren<Made>(false).size(), 1u) << "the heal effect, once";
        EXPECT_TRUE(passed.gameObject().getComponentsInChildren<Made>(false).empty());
        // A heal at full health must not push HP past the maximum: 800 stays 800, and the one
        // passed over keeps its 1000.
        EXPECT_EQ(healer.m_MonsterData->HP, c.healerMax);
        EXPECT_EQ(other.m_MonsterData->HP, c.otherMax);
        EndClip(healer);
        EXPECT_EQ(Now(healer), E::Walk);
        Remove(healer);
        Remove(other);
    }
}

// ------------------------------------------------------------------------------------------- melee, spiders

TEST_F(KindPlayTest, RockGolemAloneSummonsOnceLaterSummonStatesOnlyPlayTheClip)
{
    Template("Monster/Kid/Kid", true);
    HeroAt(2.0f);
    MonsterActor& golem = Kind(eMonster::RockGolemBoss, {}, true);
    golem.m_MonsterData->Summons = "Kid/Kid";
    golem.m_MonsterData->SummonsCount = 3;
    // The golem is alone and counts 1, so the first summon is allowed and gives 1 + 3 = 4. From
    // then on the wave holds more than the limit and each later round has to leave it at 4.
    ASSERT_EQ(WaveSize(), 1);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        golem.m_cAction->ChangeToState(E::Attck3, 0.2f);
        EXPECT_EQ(Now(golem), E::Attck3) << "the clip plays";
        StepOutOf(golem, E::Attck3);
        EXPECT_EQ(WaveSize(), 4) << "one summon of 3, refused from 3 registered on";
        // Back to idle, so the next round enters the summon state afresh.
        golem.m_cAction->ChangeToState(E::Idle, 0.2f);
    }
}

TEST_F(KindPlayTest, TurtleShellWalksAndComesBackWithinThreeAndStrikesOnlyWithinOneAndAHalf)
{
    struct Case {
        float heroAt;
        std::vector<eAction> trail;
    };
    // 2.0 and 2.9 are too far for the strike at 1.5 and too near for the chase, which ends within
    // 3, so walk and idle swap on each of the four steps. At 5.0 the chase goes on after its one
    // change, and at 12.0 the turtle does not wake.
    const std::vector<Case> cases = {
        {2.0f, {E::Walk, E::Idle, E::Walk, E::Idle}},  // back at once, without closing in
        {2.9f, {E::Walk, E::Idle, E::Walk, E::Idle}},
        {1.4f, {E::Attck}},
        {5.0f, {E::Walk}},  // a chase
        {12.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroAt);
        HeroAt(c.heroAt);
        MonsterActor& turtle = Kind(eMonster::TurtleShell);
        Start(turtle);
        EXPECT_EQ(Trail(turtle, 4), c.trail);
        EXPECT_EQ(turtle.transform().position(), Vector3{});
        Remove(turtle);
    }
}

TEST_F(KindPlayTest, SpiderBossJumpsAtAHeroWithinNineAndBitesWithinOneAndAHalf)
{
    struct Case {
        float heroAt;
        std::vector<eAction> trail;
    };
    // The distances sit close on either side of the two limits: 1.4 and 1.6 around the bite at
    // 1.5, and 8.9 and 9.1 around the jump at 9. One entry over three steps also shows that the
    // chosen attack is not left again at once.
    for (const Case& c : {Case{1.4f, {E::Attck}}, Case{1.6f, {E::JumpAttack}}, Case{5.0f, {E::JumpAttack}},
                          Case{8.9f, {E::JumpAttack}}, Case{9.1f, {}}}) {
        SCOPED_TRACE(c.heroAt);
        HeroAt(c.heroAt);
        MonsterActor& boss = Kind(eMonster::Spider_Boss, {}, true);
        Start(boss);
        EXPECT_EQ(Trail(boss, 3), c.trail);
        Remove(boss);
    }
}

TEST_F(KindPlayTest, IronGolemIdleDrawsAttckTwiceAsOftenAsWalkOrTheJump)
{
    MonsterActor& golem = Kind(eMonster::IronGolemBoss, {}, true);
    Start(golem);
    // A cast to a reference throws if the idle state has another type, so the test stops here and
    // does not read a wrong object.
    auto& idle = dynamic_cast<IdleToWalkOrAttackAction&>(*golem.m_cAction->GetStateInfo(E::Idle));
    RandomSource::Seed(7);
    // With 4000 draws the expected counts are 2000, 1000 and 1000. The spread of the largest share
    // is about 0.008, so a margin of 0.03 is wide enough for chance and still tells 0.5 from an
    // even third.
    constexpr int draws = 4000;
    std::map<eAction, int> drawn;
    for (int i = 0; i < draws; ++i) {
        golem.m_cAction->ChangeToState(E::Idle, 0.2f);  // each entry draws again
        // The action is drawn on entry and kept as an index, so it can be read without running a
        // step.
        ++drawn[(*idle.m_arrAction)[static_cast<size_t>(idle.m_iIndex)]];
    }
    // Has to come before the lookups below, because indexing a map adds a missing key and would
    // hide an action that was never drawn.
    EXPECT_EQ(drawn.size(), 3u);
    EXPECT_NEAR(drawn[E::Attck] / double(draws), 0.5, 0.03);
    EXPECT_NEAR(drawn[E::Walk] / double(draws), 0.25, 0.03);
    EXPECT_NEAR(drawn[E::Attck2] / double(draws), 0.25, 0.03);
    // Waking takes the entry drawn on entry.
    const eAction next = (*idle.m_arrAction)[static_cast<size_t>(idle.m_iIndex)];
    // Within the 14 at which a boss wakes; until now the hero stood at 50, so the drawn action was
    // not used.
    HeroAt(13.0f);
    Steps(golem, 1);
    EXPECT_EQ(Now(golem), next);
}

}  // namespace
