// The monster kinds: every kind's graph as its rows build it, and the behaviours the kinds add.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include "MonsterTestSupport.h"
#include "combat/actions/DamageAction.h"
#include "combat/actions/WeaponActor.h"
#include "combat/kinds/FieldKinds.h"
#include "combat/kinds/FlyerKinds.h"
#include "combat/kinds/IronGolemBoss.h"
#include "combat/kinds/SpiderKinds.h"
#include "combat/kinds/TreeKinds.h"
#include "combat/kinds/KindAction.h"
#include "combat/kinds/DragonKinds.h"
#include "combat/kinds/MageBookBoss.h"
#include "combat/kinds/OwlBoss.h"
#include "combat/kinds/MonsterSkills.h"
#include "combat/kinds/SkeletonBosses.h"
#include "combat/kinds/SkeletonKinds.h"
#include "combat/kinds/ZombieKinds.h"
#include "combat/monsters/BowAttackAction.h"
#include "combat/monsters/ColliderContorlbyAnimationEvent.h"
#include "combat/monsters/MobWeaponCollision.h"
#include "combat/monsters/IdleToWalkOrAttackAction.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/SceneFile.h"
#include "engine/core/World.h"
#include "framework/VoUtil.h"
#include "framework/MonoSingleton.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/RandomSource.h"
#include "combat/monsters/ColliderContorlbyAnimationEvent.h"
#include "combat/monsters/ComBackFlyAction.h"
#include "combat/monsters/FlameLength.h"
#include "combat/monsters/FlightStates.h"
#include "combat/monsters/MobWeaponCollision.h"

using engine::Vector3;
using E = eAction;

namespace {

/// The clip names of the monsters' shared clip set, read from the shipped clip file.
std::set<std::string> MonsterClips(const std::filesystem::path& assets)
{
    // Reads the whole file into one string. A path that does not open leaves the text empty, so
    // the function returns an empty set instead of failing. The graph suite guards against that by
    // asking for more than 20 names before it compares any row.
    std::ifstream file(assets / "clips" / "Monster_Common.json");
    std::stringstream text;
    text << file.rdbuf();
    const std::string all = text.str();
    std::set<std::string> names;
    // This is a text search, not a JSON parse. The key holds one space after the colon, so a file
    // written without that space would give no names. A "name" field of any object in the file
    // counts as a clip name.
    const std::string key = "\"name\": \"";
    for (size_t at = all.find(key); at != std::string::npos; at = all.find(key, at + 1)) {
        const size_t start = at + key.size();
        // The value runs from behind the key to the next quote, so for "name": "Spawn" the set
        // gets Spawn. A name with an escaped quote in it would be cut at that quote. Names that
        // occur twice collapse in the set.
        names.insert(all.substr(start, all.find('"', start) - start));
    }
    return names;
}

// Resolves the clip of a state row to the text that the built state should carry. A row holds
// either the clip name itself or a KindArg, which points into the argument list of the behaviour
// row, so that kinds sharing one class can differ in their clips.
std::string ClipOf(const MonsterArg& clip, const std::vector<MonsterArg>& args)
{
    if (const KindArg* ref = std::get_if<KindArg>(&clip)) {
        // A KindArg with index 0 takes args[0], index 1 takes args[1]. An index past the list
        // throws from at(), and an argument that is not a string throws from std::get, so a badly
        // matched row ends the test instead of passing unseen.
        return std::get<std::string>(args.at(static_cast<size_t>(ref->index)));
    }
    return std::get<std::string>(clip);
}

// Base of the suites below. It gives a monster the machine of its kind without the usual start-up,
// so a test can enter a state by hand and count the machine's steps exactly.
class KindTest : public monstertest::MonsterTest {
protected:
    // The tables must be loaded before the first monster is made, because Monster(1) takes its
    // stats from row 1. Derived fixtures call this SetUp before adding their own templates.
    void SetUp() override { LoadMonsterTables(); }

    /// A monster of `kind` (table row 1's stats) with its kind's machine set up, not started.
    MonsterActor& Kind(eMonster kind, bool boss = false, engine::SceneObject* parent = nullptr)
    {
        MonsterActor& monster = Monster(1, boss, parent);
        // The kind is put on the actor before Monsterinit receives it, so set-up code that looks
        // at the actor sees the right one. Tests that need child objects or changed stats during
        // set-up do these same steps themselves, with their additions placed before Monsterinit.
        monster.m_eMonster = kind;
        monster.m_cAction = MonsterBehaviourTable::Create(kind);
        // Create gives null for a kind without a machine, as Spider_Shot shows further down. The
        // actor then comes back without behaviour, so a caller that goes through m_cAction has to
        // pick a kind that has one.
        if (monster.m_cAction) {
            monster.m_cAction->Monsterinit(nullptr, &monster);
        }
        return monster;
    }

    /// n physics steps of the monster's machine alone.
    void Steps(MonsterActor& monster, int n)
    {
        // Calls the machine directly, so the world's clock, its physics and delayed effects stand
        // still. Checks on effects that are timed outside the state, such as flames or
        // switch-offs, use stepSeconds instead.
        for (int i = 0; i < n; ++i) {
            monster.m_cAction->FixedUpdate();
        }
    }
};

/// The state classes other parts of the runtime bring; until they are there the rows naming them
/// are left out of the built graph.
bool Pending(std::string_view stateClass) { return MonsterStateTable::StateMaker(stateClass) == nullptr; }

// ------------------------------------------------------------------------------------------- the suite

TEST_F(KindTest, EveryKindBuildsTheEffectiveStatesOfItsRows)
{
    // The log has to be empty from here on, since the test ends by demanding that building the
    // graphs wrote no error line.
    clearLog();  // the small test tables' missing columns
    // An empty template stands under this path, so a kind that asks for the effect while it is
    // built finds something and adds no error line to the log checked at the end.
    world().resources().addTemplate("Monster/Effect/ScarecrowProjectile", [](engine::SceneObject&) {});
    const std::set<std::string> clips = MonsterClips(world().resources().assetsFolder());
    // Stops here when the clip file was not read. Otherwise each row with a clip would be reported
    // as naming an unknown one, which would hide the real cause.
    ASSERT_GT(clips.size(), 20u);
    int kinds = 0;
    // The enum values serve as row numbers from 0 to Count() - 1. The row is dereferenced without
    // a check, so the behaviour table must have a row for each value in that range.
    for (int value = 0; value < MonsterBehaviourTable::Count(); ++value) {
        const eMonster kind = static_cast<eMonster>(value);
        const MonsterBehaviourRow& row = *MonsterBehaviourTable::Row(kind);
        const std::vector<MonsterStateRow>* states = MonsterStateTable::Rows(row.className);
        // A class without state rows is not built from the state table and has no graph to
        // compare. Such kinds are not counted either; the minimum of 60 at the end keeps this skip
        // from swallowing the suite.
        if (states == nullptr) {
            continue;
        }
        ++kinds;
        SCOPED_TRACE(std::string(row.className) + " for kind " + std::to_string(value));
        MonsterActor& monster = Kind(kind);
        auto* machine = dynamic_cast<KindAction*>(monster.m_cAction.get());
        ASSERT_NE(machine, nullptr);
        EXPECT_EQ(machine->ClassName(), row.className);
        // The last row of an id is the effective one.
        std::map<eAction, const MonsterStateRow*> effective;
        // Assigning through the map index overwrites, so of two rows with the same id the later
        // one stays. With Idle leading to Run followed by Idle leading to Walk, the map holds the
        // second, and the built machine has to agree.
        for (const MonsterStateRow& state : *states) {
            effective[state.id] = &state;
        }
        // Remembers that the class of the start state has no maker. The machine may then lack its
        // start state without failing the check below the loop; with a maker present, a missing
        // start state is an error.
        bool startPending = false;
        for (const auto& [id, state] : effective) {
            const std::string clip = ClipOf(state->clip, row.args);
            // An empty name plays nothing.
            EXPECT_TRUE(clip.empty() || clips.count(clip)) << "clip " << clip << " is not in the monsters' clip set";
            ActionState* built = machine->GetStateInfo(id);
            // A row whose class has no maker must be left out entirely, so the lookup has to give
            // null. The remaining checks read the built state and would dereference that null,
            // hence the continue.
            if (Pending(state->stateClass)) {
                EXPECT_EQ(built, nullptr);
                startPending = startPending || id == row.first;
                continue;
            }
            ASSERT_NE(built, nullptr) << static_cast<int>(id);
            EXPECT_EQ(built->m_strAnimClip, clip);
            EXPECT_EQ(built->m_eStateID, id);
        }
        // The first check reads the rows and the second the built machine. Together they catch
        // both a start id that no row mentions and one whose row did not turn into a state.
        EXPECT_TRUE(effective.count(row.first)) << "the start state has a row";
        EXPECT_TRUE(startPending || machine->GetStateInfo(row.first) != nullptr);
        // Die is demanded of each kind that reaches this point, whatever its rows otherwise hold,
        // because a monster without it could not follow a deadly hit into a death state.
        EXPECT_NE(machine->GetStateInfo(E::Die), nullptr);
    }
    // Guards the loop itself. If the state table registered too few classes, the kinds would be
    // skipped one after another and the checks above would pass without having looked at anything.
    EXPECT_GE(kinds, 60);
    EXPECT_EQ(errorLines(), std::vector<std::string>{}) << "every row fits its state class";
}

// Two machine classes serve many kinds, and the kinds differ just in the arguments of their rows.
// The lists below repeat those arguments, and the test compares them with what the machines and
// their attack states hold after set-up.
TEST_F(KindTest, WarriorAndArcherFormsServeTheirKinds)
{
    struct Warrior {
        eMonster kind;
        const char* clip;
        float start, end;
    };
    // Each line gives the attack clip, then the two numbers that the machine must keep as m_fStart
    // and m_fEnd. In each line the start is below the end and both lie between 0 and 1.
    const std::vector<Warrior> warriors = {
        {eMonster::Stone, "Attack", 0.568f, 0.83f}, {eMonster::SkeletonWarrior, "Attack", 0.2f, 0.3f},
        {eMonster::WraithSpearman, "Attack", 0.478f, 0.68f}, {eMonster::DryadBoss, "Attack", 0.61f, 0.73f},
        {eMonster::TreeBoss, "Attack", 0.51f, 0.76f}, {eMonster::Slime, "Attack", 0.1666f, 0.4f},
        {eMonster::Orc, "Attack", 0.233f, 0.433f}, {eMonster::Rat, "Attack01", 0.3f, 0.4f},
        {eMonster::Goblin1, "Attack02", 0.23f, 0.36f}, {eMonster::Dog, "Attack02", 0.3f, 0.4f},
        {eMonster::Rabit, "Attack03", 0.3f, 0.4f}, {eMonster::Badger, "Attack02", 0.3f, 0.4f},
        {eMonster::Deer, "Attack02", 0.3f, 0.4f}, {eMonster::Lizard, "Attack03", 0.3f, 0.4f},
        {eMonster::Lion, "Attack01", 0.3f, 0.4f}, {eMonster::Goblin_Axe, "Attack01", 0.43f, 0.57f},
        {eMonster::Spiderling, "Attack", 0.51f, 0.75f}, {eMonster::Scorpion, "Attack2", 0.65f, 0.85f},
        {eMonster::MummyWarrior, "Attack02", 0.43f, 0.57f}, {eMonster::DemonHunter, "Attack", 0.499f, 0.82f},
        {eMonster::MummyBase, "Attack02", 0.442f, 0.58f}, {eMonster::MummyBig1, "Attack01", 0.352f, 0.493f},
        {eMonster::MummyBig2, "Skill02", 0.2f, 0.355f}, {eMonster::MummyBig3, "Skill01", 0.168f, 0.77f},
        {eMonster::Beetle_Elite, "Attack", 0.329f, 0.73f}, {eMonster::Beetle_Boss, "Attack", 0.343f, 0.577f},
        {eMonster::Spider_Flower, "Attack", 0.448f, 0.677f}, {eMonster::Mimic, "Attack", 0.417f, 0.59f},
        {eMonster::Magma, "Attack2", 0.222f, 0.626f}, {eMonster::Tentacles, "Attack", 0.293f, 0.515f}};
    struct Archer {
        eMonster kind;
        int tic;
        const char* clip;
        eWeapon weapon;
        float speed;
        std::vector<int> timing;
    };
    // The second number is the tick of the shot, and the float is the time scale of the attack
    // clip. The last list holds the timing of several shots in one attack; Thoth is the one entry
    // that fills it.
    const std::vector<Archer> archers = {
        {eMonster::SkeletonArcher, 35, "Attack", eWeapon::Arrow_Lit, 1.5f, {}},
        {eMonster::SkeletonMage, 16, "Attack2", eWeapon::FireBall, 1.5f, {}},
        {eMonster::TreasureChestRanger, 20, "Attack", eWeapon::head_statue_gold, 1.5f, {}},
        {eMonster::ElfRanger, 26, "Attack", eWeapon::Arrow_Lit, 1.5f, {}},
        {eMonster::Druid, 23, "Attack", eWeapon::Bomb01Blue, 1.5f, {}},
        {eMonster::Goblin_Bow, 17, "BowAttack", eWeapon::Arrow_Lit, 1.5f, {}},
        {eMonster::Owl, 10, "Attack03", eWeapon::IceMissileOBJ, 1.5f, {}},
        {eMonster::Flower, 10, "Attack", eWeapon::PoisonBall01, 0.8f, {}},
        {eMonster::MummyArcher, 17, "BowAttack", eWeapon::Arrow_Lit, 1.5f, {}},
        {eMonster::MummyWizard, 9, "Attack", eWeapon::BasicTornado, 0.8f, {}},
        {eMonster::WinterFlower, 10, "Attack", eWeapon::WinterPoisonBall01, 0.8f, {}},
        {eMonster::Thoth, 42, "Attack", eWeapon::Projectile3, 1.5f, {42, 15, 15}},
        {eMonster::TentacleMonster, 12, "Attack", eWeapon::Bomb01Red, 1.0f, {}}};

    std::set<int> warriorKinds, archerKinds;
    for (int value = 0; value < MonsterBehaviourTable::Count(); ++value) {
        const std::string_view name = MonsterBehaviourTable::Row(static_cast<eMonster>(value))->className;
        (name == "SkeletonWarriorAction" ? warriorKinds : name == "SkeletonArcherAction" ? archerKinds : warriorKinds).insert(value);
        // The line above puts any kind that is not an archer among the warriors, also those of
        // other classes, and this takes the others out again. For an archer the erase finds
        // nothing, as its value went into the other set. Each value is visited once, so a true
        // warrior is not lost.
        if (name != "SkeletonWarriorAction") {
            warriorKinds.erase(value);
        }
    }
    // Comparing the sizes makes the lists complete as well as right. A kind newly given one of
    // these classes fails here until it has a line of its own above, even when the listed kinds
    // still match.
    EXPECT_EQ(warriorKinds.size(), warriors.size());
    EXPECT_EQ(archerKinds.size(), archers.size());
    for (const Warrior& w : warriors) {
        SCOPED_TRACE(static_cast<int>(w.kind));
        // The pointer stays usable after this statement because Kind returns a reference to an
        // actor that lives on in the world, and that actor owns the machine.
        auto* made = dynamic_cast<SkeletonWarriorAction*>(Kind(w.kind).m_cAction.get());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->m_szAttack, w.clip);
        EXPECT_FLOAT_EQ(made->m_fStart, w.start);
        EXPECT_FLOAT_EQ(made->m_fEnd, w.end);
    }
    for (const Archer& a : archers) {
        SCOPED_TRACE(static_cast<int>(a.kind));
        auto* made = dynamic_cast<SkeletonArcherAction*>(Kind(a.kind).m_cAction.get());
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->m_eWeapon, a.weapon);
        // The weapon is kept by the machine, while clip, speed and timing sit in its attack state.
        // Both are checked, since the row's arguments have to reach two different objects.
        auto* shot = dynamic_cast<BowAttackAction*>(made->GetStateInfo(E::Attck));
        ASSERT_NE(shot, nullptr);
        EXPECT_EQ(shot->m_strAnimClip, a.clip);
        EXPECT_FLOAT_EQ(shot->m_fAttackAniTimeScale, a.speed);
        EXPECT_EQ(shot->m_iAttackTic, a.tic);
        EXPECT_EQ(shot->m_arrCrateTiming, a.timing);
        EXPECT_EQ(shot->m_iMaxCount, 1);
        EXPECT_TRUE(shot->m_bMob);
        // The state does not create the projectile itself but calls this function, so an unbound
        // one would mean an attack that plays its clip and fires nothing.
        EXPECT_TRUE(static_cast<bool>(shot->m_actionCrate)) << "the kind's own shot is bound";
    }
}

TEST_F(KindTest, LaterRowOfAnIdReplacesTheEarlierAndAnUnknownIdIsRefused)
{
    // Registers rows under a class name made up for this test. The registration comes before the
    // machine, which is given just the name and finds its rows by it. The two Idle rows differ in
    // their next state, which shows which of them was used.
    const KindRegistration<"TwoIdlesTestAction"> reg({kindrow::Idle(E::Run), kindrow::Idle(E::Walk), kindrow::Die()});
    KindAction machine("TwoIdlesTestAction", {});
    MonsterActor& monster = Monster(1);
    machine.Monsterinit(nullptr, &monster);
    auto* idle = dynamic_cast<IdleToWalkOrAttackAction*>(machine.GetStateInfo(E::Idle));
    ASSERT_NE(idle, nullptr);
    // Walk comes from the second row. Had the first one stayed in force, the next state would be
    // Run.
    EXPECT_EQ(idle->m_eNextAction, E::Walk);
    // There is no row for Attck. The change reports false and the machine keeps the state it had,
    // so callers may try a state without first checking that the kind owns it.
    EXPECT_FALSE(machine.ChangeToState(E::Attck, 0.2f));
    EXPECT_TRUE(machine.IsState(E::Idle));
}

TEST_F(KindTest, StartStateIdleEntersWithoutAFadeOthersCrossFade)
{
    // Through the factory with the shipped models: a warrior starts in Idle, a snapper in Spawn.
    engine::SceneFile::RegisterAssets(world());
    // The third value is the fade expected from the start: 0 for Idle and 0.2 for Spawn. One kind
    // is taken for each of the two ways to start.
    for (const auto& [path, first, fade] : {std::tuple{"Monster/Dog/Dog", E::Idle, 0.0f},
                                            std::tuple{"Monster/ZombieSnapper/ZombieSnapper", E::Spawn, 0.2f}}) {
        engine::SceneObject* object = world().instantiate(path);
        ASSERT_NE(object, nullptr) << path;
        MonsterActor& monster = *object->getComponent<MonsterActor>();
        // The kind's name is the last part of the path: Monster/Dog/Dog gives Dog, which is then
        // turned into the enum value. It has to be on the actor before the next steps let it
        // create its behaviour.
        monster.m_eMonster = VoUtil::StringToEnum<eMonster>(std::string(path).substr(std::string(path).rfind('/') + 1));
        const engine::ClipPlayer& player = *object->getComponentInChildren<engine::ClipPlayer>(true);
        // Read before the behaviour exists, so that it is the clip the model shows by itself. For
        // a start in Idle the same clip must still be current afterwards.
        const std::string before = player.currentClip();
        monster.CrateNavMesh();
        // The behaviour is not made at once but while the world runs, so 1.2 s pass before it is
        // looked at. The assertion that follows stops the test if it has not been made by then.
        stepSeconds(1.2);
        ASSERT_TRUE(monster.m_cAction);
        EXPECT_TRUE(monster.m_cAction->IsState(first));
        EXPECT_FLOAT_EQ(monster.m_cAction->m_fFadeValue, fade);
        EXPECT_EQ(player.currentClip(), first == E::Idle ? before : "Spawn") << "Idle: no clip change by the machine";
    }
}

TEST_F(KindTest, SnapperDivisionKnockedBackWithNoHeroNearStaysIdle)
{
    MonsterActor& monster = Kind(eMonster::ZombieSnapperDivision);
    monster.m_cAction->ChangeToState(E::Damage, 0.0f);
    // There is no clip player here to report the end of the clip, so the test reports it by
    // calling OnEndAnim itself. The same trick is used throughout this file to leave states that
    // wait for their clip.
    monster.m_cAction->GetStateInfo(E::Damage)->OnEndAnim(E::Damage, 0);
    EXPECT_TRUE(monster.m_cAction->IsState(E::Idle));
    EXPECT_FALSE(monster.m_cAction->ChangeToState(E::Attck, 0.2f)) << "its Idle's next state is not registered";
    EXPECT_TRUE(monster.m_cAction->IsState(E::Idle));
}

TEST_F(KindTest, DamageWithoutNextKeepsTheFiveKindsInDamage)
{
    // These kinds name no state to follow a hit, so the end of the damage clip gives the machine
    // nothing to change to.
    for (eMonster kind : {eMonster::SkeletonFireMage, eMonster::SkeletonProArcher, eMonster::SkeletonProArcher2,
                          eMonster::SkeletonProArcher3, eMonster::SkeletonSwordsMan}) {
        auto* damage = dynamic_cast<DamageAction*>(Kind(kind).m_cAction->GetStateInfo(E::Damage));
        ASSERT_NE(damage, nullptr);
        EXPECT_EQ(damage->m_eNextAction, E::None);
    }
}

// ------------------------------------------------------------------------------------------- skills

TEST(SummonsRuleTest, RefusalByKindAndCount)
{
    struct Case {
        eMonster kind;
        int tableId;
        int count;
        bool refused;
    };
    // The lines come in pairs around a limit, the last count allowed and the first refused.
    // CoffinBoss is refused from 2 with table id 1 but from 3 with id 3006, so the table id
    // matters as well as the kind. SkeletonKing shows a kind that is not refused even at 100.
    for (const Case& c : std::vector<Case>{{eMonster::CoffinBoss, 1, 1, false},     {eMonster::CoffinBoss, 1, 2, true},
                                           {eMonster::CoffinBoss, 3006, 2, false},  {eMonster::CoffinBoss, 3006, 3, true},
                                           {eMonster::Chapter3SkeletonKingBoss, 1, 1, false},
                                           {eMonster::Chapter3SkeletonKingBoss, 1, 2, true},
                                           {eMonster::RockGolemBoss, 1, 2, false},  {eMonster::RockGolemBoss, 1, 3, true},
                                           {eMonster::Spider_Boss_7, 1, 10, false}, {eMonster::Spider_Boss_7, 1, 11, true},
                                           {eMonster::SkeletonKing, 1, 100, false}}) {
        EXPECT_EQ(SummonsAction::Refused(c.kind, c.tableId, c.count), c.refused)
            << static_cast<int>(c.kind) << " " << c.tableId << " " << c.count;
    }
    // A summon gets less than the HP passed in, and the result is a whole number: 1000 gives 699,
    // not 700. Tests that need this value take it from the function instead of working it out
    // again.
    EXPECT_EQ(SummonsAction::SummonedMaxHP(1000.0), 699.0);
    // The result is capped at the largest 32-bit signed integer, so a very high HP does not run
    // past what such a number can hold.
    EXPECT_EQ(SummonsAction::SummonedMaxHP(1e12), 2147483647.0);
    // The bonus is a tenth without its fraction: 9 would give 0.9 and becomes 0, 1005 would give
    // 100.5 and becomes 100. An attack value below 10 therefore gains nothing from a roar.
    EXPECT_EQ(RoarAction::Bonus(9.0), 0);
    EXPECT_EQ(RoarAction::Bonus(1005.0), 100);
}

// Adds a small monster that can be summoned, and a caster whose skill state takes its times and
// its count from the test.
class SummonTest : public KindTest {
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        // Summon lists name monsters without the leading folder, so the entry Kid/Kid is found
        // under Monster/Kid/Kid. The table id on the template gives each copy the stats of row 1.
        world().resources().addTemplate("Monster/Kid/Kid", [](engine::SceneObject& root) {
            root.addComponent<MonsterActor>().MonsterTableID = 1;
        });
    }

    /// A one-monster wave whose caster summons through a skill state of the given values.
    SummonsAction& Caster(MonsterInfo& waves, MonsterActor*& caster, float fSummonTime, float fMin, int count,
                          std::vector<std::string> list = {"Kid/Kid"})
    {
        // Takes the monster with the lowest id of the current group and hands it back through the
        // reference parameter. Being a member of the wave matters, because the skill adds its
        // summons to that group and counts it.
        caster = waves.CurrentGroup()->begin()->second.get();
        Behave(*caster);
        // The stay in the state is normally drawn between two limits. Passing fMin for both makes
        // it exact, so the tests can say when the state ends. The state goes under Attck2 and
        // leads back to Idle.
        caster->m_cAction->CreateState(std::make_unique<SummonsAction>(E::Attck2, "", caster->m_cAction.get(), fSummonTime, fMin, fMin,
                                                                       E::Idle, std::move(list), count));
        return static_cast<SummonsAction&>(*caster->m_cAction->GetStateInfo(E::Attck2));
    }
};

TEST_F(SummonTest, SummonsAlternateBehindAndAheadWithCutHPAndNoSpoil)
{
    MonsterInfo& waves = Map(3, true);
    MonsterActor* caster = nullptr;
    Caster(waves, caster, 0.1f, 1.0f, 2);
    // The height of 2 and the uneven x and z are chosen so that the checks can tell the caster's
    // own coordinates from those the summons are given.
    caster->transform().setPosition({3.0f, 2.0f, 5.0f});
    const size_t before = waves.CurrentGroup()->size();
    caster->m_cAction->ChangeToState(E::Attck2, 0.0f);
    // Four steps leave the delay of 0.1 s running, and the fifth, taken after the check, completes
    // it. Both summons then come in that one step.
    for (int i = 0; i < 4; ++i) {
        caster->m_cAction->FixedUpdate();
    }
    EXPECT_EQ(waves.CurrentGroup()->size(), before) << "not before 0.1 s";
    caster->m_cAction->FixedUpdate();
    ASSERT_EQ(waves.CurrentGroup()->size(), before + 2);
    // The group is ordered by id and the new monsters have the highest ids, so walking from the
    // end gives the second summon first and the first one after it.
    auto last = waves.CurrentGroup()->rbegin();
    MonsterActor& second = *last->second;
    MonsterActor& first = *std::next(last)->second;
    // The caster stands at z 5. The first summon goes 0.8 back to 4.2 and the second 0.8 ahead to
    // 5.8. They keep its x of 3, but their height is 0.25 and not the caster's 2.
    EXPECT_NEAR(first.transform().position().z, 4.2f, 1e-4f);
    EXPECT_NEAR(second.transform().position().z, 5.8f, 1e-4f);
    EXPECT_NEAR(first.transform().position().y, 0.25f, 1e-4f);
    EXPECT_NEAR(first.transform().position().x, 3.0f, 1e-4f);
    // A summon must not give spoils. Its HP is cut by the same function the rule test checks, and
    // it starts with its HP at that reduced maximum.
    EXPECT_FALSE(first.Spoil);
    EXPECT_EQ(first.m_MonsterData->MaxHP, SummonsAction::SummonedMaxHP(1000.0));
    EXPECT_EQ(first.m_MonsterData->HP, first.m_MonsterData->MaxHP);
    // Runs past the stay of 1 s. The machine has to be back in Idle, and the group must not have
    // grown again, which shows that the skill fires once for each entry.
    for (int i = 0; i < 60; ++i) {
        caster->m_cAction->FixedUpdate();
    }
    EXPECT_TRUE(caster->m_cAction->IsState(E::Idle)) << "left after its 1 s stay";
    EXPECT_EQ(waves.CurrentGroup()->size(), before + 2) << "once per entry";
}

TEST_F(SummonTest, NothingComesWithCountZeroOrAStayShorterThanTheDelay)
{
    // The first case reaches its delay but has a count of 0. The second has a count of 2 but
    // leaves after 0.2 s, before its delay of 0.5 s is over. The group must stay as it was in
    // both.
    for (const auto& [delay, stay, count] : {std::tuple{0.1f, 1.0f, 0}, std::tuple{0.5f, 0.2f, 2}}) {
        MonsterInfo& waves = Map(3, true);
        MonsterActor* caster = nullptr;
        Caster(waves, caster, delay, stay, count);
        const size_t before = waves.CurrentGroup()->size();
        caster->m_cAction->ChangeToState(E::Attck2, 0.0f);
        for (int i = 0; i < 60; ++i) {
            caster->m_cAction->FixedUpdate();
        }
        EXPECT_TRUE(caster->m_cAction->IsState(E::Idle));
        EXPECT_EQ(waves.CurrentGroup()->size(), before);
        // The next case builds a map of its own, so this one is switched off and destroyed first.
        // The single frame lets the destruction take effect before the new map is made.
        waves.gameObject().setActive(false);
        world().destroy(waves.gameObject());
        stepFrames(1);
    }
}

TEST_F(SummonTest, RefusedEntryKeepsItsCountdownsSoAStepInTheStateSummons)
{
    MonsterInfo& waves = Map(3, true);
    MonsterActor* caster = nullptr;
    // Delay and stay are both 5 s. If the refused entry had set them, a single step could not
    // summon anything, so the summon at the end proves that the countdown was left at its old 0.
    SummonsAction& skill = Caster(waves, caster, 5.0f, 5.0f, 1);
    caster->m_eMonster = eMonster::Chapter3SkeletonKingBoss;  // the first group holds 2: refused
    const size_t before = waves.CurrentGroup()->size();
    // Calls the state directly, so what the refused entry does is seen by itself. It sends the
    // machine to Idle and returns before resetting its own fields: m_bOne stays true and the
    // summon time stays 0.
    skill.OnEnter(E::Attck2, 0);
    EXPECT_TRUE(caster->m_cAction->IsState(E::Idle));
    EXPECT_TRUE(skill.m_bOne);
    EXPECT_EQ(skill.m_fAccumSummonTime, 0.0f);
    // The state is stepped by hand although the machine is already in Idle. With the flag still
    // set and the countdown at 0, this one step adds the single monster of this skill.
    skill.OnFixedUpdate(E::Attck2);
    EXPECT_EQ(waves.CurrentGroup()->size(), before + 1) << "the kept countdown of 0 summons at once";
}

// Follows summons through their whole life in the wave: they enter its group, get a behaviour from
// the factory, take damage, die, and count when the wave decides whether it is over.
TEST_F(SummonTest, SummonedMonstersFightAndDieAndTheSummonersWaveEnds)
{
    MonsterInfo& waves = Map(3, true);
    MonsterActor* caster = nullptr;
    // A delay of 0 makes the first step summon, so one FixedUpdate is enough to bring the group
    // from 2 monsters to 4.
    Caster(waves, caster, 0.0f, 0.1f, 2);
    const int wave = waves.m_iWaveCount;
    caster->m_cAction->ChangeToState(E::Attck2, 0.0f);
    caster->m_cAction->FixedUpdate();
    std::vector<MonsterActor*> all;
    for (auto& [id, monster] : *waves.CurrentGroup()) {
        all.push_back(monster.get());
    }
    ASSERT_EQ(all.size(), 4u);
    // Summons get their behaviour while the world runs, not at the moment they are created. Any
    // monster still without one after that is given a plain one below, so that the deadly hit can
    // be taken by each of the four.
    stepSeconds(1.2);
    for (MonsterActor* monster : all) {
        if (!monster->m_cAction) {
            Behave(*monster);
        }
    }
    // The pointers were collected in id order, so the last belongs to a summon. It is the one to
    // look at, because the map's own monsters may owe their behaviour to this test.
    MonsterActor& summon = *all.back();
    ASSERT_TRUE(summon.m_cAction) << "the factory made the summon's behaviour";
    for (MonsterActor* monster : all) {
        monster->SetDamege(monster->m_MonsterData->HP + 1.0, false, 0.0, nullptr, "", false, false, eMonsterType::None);
    }
    EXPECT_TRUE(summon.m_cAction->IsState(E::Die)) << "a summon takes damage and dies";
    for (auto& [id, monster] : *waves.CurrentGroup()) {
        (void)monster;
    }
    // The ids are copied first because DieMonster works on the group, and taking entries out of a
    // map while walking it could leave the loop with an iterator that no longer exists.
    std::vector<int> ids;
    for (auto& [id, monster] : *waves.CurrentGroup()) {
        ids.push_back(id);
    }
    for (int id : ids) {
        waves.DieMonster(id);
    }
    // The wave counter moves just when the whole group has been reported dead. Had the summons
    // been missing from the group or from the count, it would not stand exactly one higher.
    EXPECT_EQ(waves.m_iWaveCount, wave + 1) << "the wave with the summons is over";
}

TEST_F(KindTest, HealerHealsTheWeakestOncePerEntryThenWalks)
{
    MonsterInfo& waves = Map(3, true);
    auto it = waves.CurrentGroup()->begin();
    MonsterActor& healer = *it->second;
    MonsterActor& other = *std::next(it)->second;
    for (MonsterActor* m : {&healer, &other}) {
        Behave(*m);
        m->m_MonsterData->MaxHP = 1000.0;
    }
    // Both stand at 500 of 1000, so neither is weaker than the other and the rule for ties
    // decides. The healer is the first in the group and therefore heals itself.
    healer.m_MonsterData->HP = 500.0;
    other.m_MonsterData->HP = 500.0;
    // The heal is worth the healer's first attack value: 500 becomes 600 here.
    healer.m_MonsterData->Attack1 = 100.0;
    // The state left after a heal is Walk, although Idle is what the healing state is given as its
    // argument. A bare state is registered under Walk so that this change has somewhere to go.
    healer.m_cAction->CreateState(std::make_unique<ActionState>(E::Walk, "", healer.m_cAction.get()));
    healer.m_cAction->CreateState(std::make_unique<HealerAction>(E::Attck, "", healer.m_cAction.get(), E::Idle));
    healer.m_cAction->ChangeToState(E::Attck, 0.0f);
    // Two steps in one entry. The first heals, and the second would bring the other monster to 600
    // if the state healed on each step.
    healer.m_cAction->FixedUpdate();
    healer.m_cAction->FixedUpdate();
    EXPECT_EQ(healer.m_MonsterData->HP, 600.0) << "ties: the first registered";
    EXPECT_EQ(other.m_MonsterData->HP, 500.0) << "once per entry";
    healer.m_cAction->GetStateInfo(E::Attck)->OnEndAnim(E::Attck, 0);
    EXPECT_TRUE(healer.m_cAction->IsState(E::Walk));
    // A new entry arms the heal again. The healer now has 600 and the other 500, so this time the
    // other one is the weakest and is chosen.
    healer.m_cAction->ChangeToState(E::Attck, 0.0f);
    healer.m_cAction->FixedUpdate();
    EXPECT_EQ(other.m_MonsterData->HP, 600.0) << "the next entry heals again";
}

TEST_F(KindTest, RoarBuffsATenthForTwentySecondsFromTheLatestEntryAtAnyTimeScale)
{
    MonsterActor& monster = Kind(eMonster::Chapter3SkeletonBoss);
    // The aura is a child that the roar finds by its tag, not by its name. It starts hidden, so
    // that its showing can be put down to the entry.
    engine::SceneObject& aura = world().createObject("Aura", &monster.gameObject());
    aura.setTag("Roar");
    aura.setActive(false);
    // The three values cover the cases of the bonus: 1005 gains 100, 9 gains 0, and 200 gains 20.
    // They are set before the entry, since the bonus is taken from the values of that moment.
    monster.m_MonsterData->Attack1 = 1005.0;
    monster.m_MonsterData->Attack2 = 9.0;
    monster.m_MonsterData->Attack3 = 200.0;
    monster.m_cAction->ChangeToState(E::Roar, 0.0f);
    EXPECT_EQ(monster.m_MonsterData->Attack1, 1105.0);
    EXPECT_EQ(monster.m_MonsterData->Attack2, 9.0);
    EXPECT_EQ(monster.m_MonsterData->Attack3, 220.0);
    EXPECT_TRUE(aura.activeSelf());
    EXPECT_FALSE(monster.m_bIsCollision);
    // With the time scale at 0 the game stands still, yet the 20 s of the buff must keep running.
    // The second roar comes 10 s in, which moves the end from 20 s to 30 s.
    setTimeScale(0.0f);
    stepSeconds(10.0);
    monster.m_cAction->ChangeToState(E::Idle, 0.0f);
    monster.m_cAction->ChangeToState(E::Roar, 0.0f);
    // The second entry lengthens the buff but does not add to it. Stacking would have given 1205,
    // or more if the tenth were taken from the raised value.
    EXPECT_EQ(monster.m_MonsterData->Attack1, 1105.0) << "added once";
    // This reaches 29.5 s from the first roar, long past the 20 s of the first entry alone, so an
    // aura that still shows proves the new end. One second more passes 30 s.
    stepSeconds(19.5);
    EXPECT_TRUE(aura.activeSelf());
    stepSeconds(1.0);
    EXPECT_FALSE(aura.activeSelf()) << "30 s from the first roar";
    EXPECT_EQ(monster.m_MonsterData->Attack1, 1005.0);
    EXPECT_EQ(monster.m_MonsterData->Attack3, 200.0);
    // Covers the time in which a second removal could come. If each entry took its own bonus away,
    // the attack would end 100 below where it began.
    stepSeconds(25.0);
    EXPECT_EQ(monster.m_MonsterData->Attack1, 1005.0) << "removed once";
}

// ------------------------------------------------------------------------------------------- bosses

TEST_F(KindTest, ChapterThreeKingInAWaveOfTwoLeavesItsRoarAtOnce)
{
    MonsterInfo& waves = Map(3, true);
    // The king has to be a member of the wave, because the refusal depends on how many monsters
    // the group holds. With the 2 of this map its summon is refused.
    MonsterActor& king = *waves.CurrentGroup()->begin()->second;
    king.m_eMonster = eMonster::Chapter3SkeletonKingBoss;
    king.m_cAction = MonsterBehaviourTable::Create(king.m_eMonster);
    king.m_cAction->Monsterinit(nullptr, &king);
    king.m_cAction->ChangeToState(E::Roar, 0.0f);
    king.m_cAction->FixedUpdate();
    // Either state is accepted after the single step. The group size on the next line is what pins
    // down that nothing was summoned.
    EXPECT_TRUE(king.m_cAction->IsState(E::Idle) || king.m_cAction->IsState(E::Roar));
    EXPECT_EQ(waves.CurrentGroup()->size(), 2u) << "no summon in a wave of 2";
}

TEST_F(KindTest, MageBookBossTeleportsToTheMarkerNearerTheHeroAndSplashesWhereItStood)
{
    // The markers are found as children of an object with this name. The hero at (3, 0, 1) is
    // about 1.4 from Near and about 7.1 from Far, so Near is the one to be chosen.
    engine::SceneObject& markers = world().createObject("TeleportPos");
    world().createObject("Near", &markers).transform().setPosition({4.0f, 0.0f, 0.0f});
    world().createObject("Far", &markers).transform().setPosition({-4.0f, 0.0f, 0.0f});
    MonsterInfo& waves = Map(3, true);
    PCActor& hero = Hero(1, true);
    hero.transform().setPosition({3.0f, 0.0f, 1.0f});
    waves.pPCActor = engine::Ref<PCActor>(&hero);
    MonsterActor& boss = Monster(1, true);
    // The effect is a child of the boss and is made before Monsterinit, so that set-up can find
    // it. It starts hidden, so the test sees the teleport switch it on.
    engine::SceneObject& effect = world().createObject("Teleport_Effect", &boss.gameObject());
    effect.setActive(false);
    boss.m_eMonster = eMonster::Chapter3SkeletonMageBookBoss;
    boss.m_cAction = MonsterBehaviourTable::Create(boss.m_eMonster);
    boss.m_cAction->Monsterinit(nullptr, &boss);
    boss.transform().setPosition({0.0f, 1.0f, 9.0f});
    auto& kind = static_cast<Chapter3SkeletonMageBookBossAction&>(*boss.m_cAction);

    // The target is fixed on entering the first half of the teleport, while the boss moves at the
    // end of that half's clip. The position stored in between is checked before the move.
    boss.m_cAction->ChangeToState(E::Attck, 0.0f);
    EXPECT_EQ(kind.v_TeleportPos, Vector3(4.0f, 0.0f, 0.0f));
    boss.m_cAction->GetStateInfo(E::Attck)->OnEndAnim(E::Attck, 0);
    EXPECT_TRUE(boss.m_cAction->IsState(E::Attck2));
    // From (0, 1, 9) the boss goes to the marker's x and z but keeps its own y of 1; the marker
    // itself lies at 0.
    EXPECT_EQ(boss.transform().position(), Vector3(4.0f, 1.0f, 0.0f)) << "its height kept";
    stepSeconds(0.1);
    EXPECT_TRUE(effect.activeSelf());
    // The boss is killed while the effect shows. Hiding it must not depend on the machine still
    // being in the teleport, or the effect would stay behind on the dead boss.
    boss.SetDamege(boss.m_MonsterData->HP + 1.0, false, 0.0, nullptr, "", false, false, eMonsterType::None);
    stepSeconds(3.0);
    EXPECT_FALSE(effect.activeSelf()) << "hidden 3 s after the first half, dead or not";

    // A second boss is used for the splash, because the first one is dead by now.
    MonsterActor& caster = Monster(1, true);
    caster.m_eMonster = eMonster::Chapter3SkeletonMageBookBoss;
    caster.m_cAction = MonsterBehaviourTable::Create(caster.m_eMonster);
    caster.m_cAction->Monsterinit(nullptr, &caster);
    caster.m_cAction->ChangeToState(E::Attck3, 0.0f);
    // The hero walks off after the cast has begun. The stored position must be the one from the
    // entry, (3, 0, 1), so that a hero who keeps moving can leave the spot.
    hero.transform().setPosition({8.0f, 0.0f, 8.0f});
    auto& splash = static_cast<Chapter3SkeletonMageBookBossAttackAction&>(*caster.m_cAction->GetStateInfo(E::Attck3));
    EXPECT_EQ(splash.pcpos, Vector3(3.0f, 0.0f, 1.0f)) << "where the hero stood at the cast's start";
}

TEST_F(KindTest, MageBookBossWithoutMarkersTeleportsInPlace)
{
    MonsterActor& boss = Kind(eMonster::Chapter3SkeletonMageBookBoss, true);
    boss.transform().setPosition({2.0f, 0.0f, 2.0f});
    boss.m_cAction->ChangeToState(E::Attck, 0.0f);
    // Without a marker object the boss's own position becomes the target, so the teleport still
    // plays but does not carry the boss anywhere.
    EXPECT_EQ(static_cast<Chapter3SkeletonMageBookBossAction&>(*boss.m_cAction).v_TeleportPos, Vector3(2.0f, 0.0f, 2.0f));
}

TEST_F(KindTest, ZombieKingFifthAttackVolumeHiddenForThreeQuartersOfASecond)
{
    MonsterActor& king = Kind(eMonster::Chapter3ZombieKingBoss, true);
    engine::SceneObject& volume = world().createObject("Volume", &king.gameObject());
    auto& attack = dynamic_cast<Chapter3ZombieKingAttak5Action&>(*king.m_cAction->GetStateInfo(E::Attck4));
    // The volume is given to the state by hand, as a monster built by the fixture has no model
    // that would bring one.
    attack.m_Attack = engine::Ref<engine::SceneObject>(&volume);
    king.m_cAction->ChangeToState(E::Attck4, 0.0f);
    EXPECT_FALSE(volume.activeSelf());
    // The state is left at once. The volume must still come back later, so its return has to be
    // timed outside the state; otherwise an early exit would leave it hidden for good.
    king.m_cAction->ChangeToState(E::Idle, 0.0f);
    // The checks at 0.6 s and 0.9 s lie on either side of the 0.75 s for which the volume is
    // hidden.
    stepSeconds(0.6);
    EXPECT_FALSE(volume.activeSelf());
    stepSeconds(0.3);
    EXPECT_TRUE(volume.activeSelf()) << "shown again, also after the state ended";
}

// ------------------------------------------------------------------------------------------- shots

class ShotTest : public KindTest {
protected:
    void SetUp() override
    {
        KindTest::SetUp();
        // The path is built from the name of the enum value. The builder takes the kind by value
        // because it runs later, whenever a shot is created, and by then the loop variable is
        // gone.
        for (eWeapon kind : {eWeapon::Arrow_Lit, eWeapon::PoisonBall01, eWeapon::AirAttack, eWeapon::Projectile3}) {
            world().resources().addTemplate("Weapon/" + std::string(*EnumToName(kind)),
                                            [kind](engine::SceneObject& root) { root.addComponent<WeaponActor>().m_eWeapon = kind; });
        }
    }

    /// A monster of `kind` at the origin facing +z, its shot bone at (0, 1, 0.5).
    MonsterActor& Shooter(eMonster kind, bool boss)
    {
        MonsterActor& monster = Kind(kind, boss);
        engine::SceneObject& bone = world().createObject("Bone", &monster.gameObject());
        bone.transform().setLocalPosition({0.0f, 1.0f, 0.5f});
        // The bone is set after the machine was built, and shots read it when they are fired. Its
        // offset of 1 up and 0.5 ahead appears in the start points checked by the tests below.
        monster.m_trArrowCrateBone = engine::Ref<engine::SceneObject>(&bone);
        monster.m_MonsterData->AttackSpeed = 10.0f;
        return monster;
    }

    std::vector<WeaponActor*> Flying()
    {
        std::vector<WeaponActor*> shots;
        // Shots return to a pool by being switched off, so a finished shot may still exist as an
        // object. The check through the hierarchy leaves those out, and also shots whose parent is
        // off. The list shows one moment and has to be taken again after each step.
        for (WeaponActor* shot : world().findObjectsOfType<WeaponActor>(false)) {
            if (shot->gameObject().activeInHierarchy()) {
                shots.push_back(shot);
            }
        }
        return shots;
    }
};

TEST_F(ShotTest, ArcherBossFiresFiveSpreadShotsOthersOneFromTheBone)
{
    // The boss flag alone changes the volley, as both shooters are of the same kind. Five shots
    // spread from -45 to 45 degrees in steps of 22.5, start at a height of 0.7 and pass through 3
    // targets.
    auto& boss = static_cast<SkeletonArcherAction&>(*Shooter(eMonster::SkeletonArcher, true).m_cAction);
    boss.GetThrowInfo({0.0f, 0.0f, 10.0f});
    std::vector<WeaponActor*> shots = Flying();
    ASSERT_EQ(shots.size(), 5u);
    std::set<int> angles;
    for (WeaponActor* shot : shots) {
        EXPECT_NEAR(shot->transform().position().y, 0.7f, 1e-4f);
        EXPECT_EQ(shot->m_iPassThroughShot, 3);
        // Headings are taken from +z towards +x and stored as whole tenths of a degree, so 22.5
        // becomes 225 and can be compared exactly. Using a set also makes two shots on one heading
        // fail the comparison.
        angles.insert(static_cast<int>(std::lround(std::atan2(shot->m_vDirection.x, shot->m_vDirection.z) * 180.0 / 3.14159265 * 10.0)));
    }
    EXPECT_EQ(angles, (std::set<int>{-450, -225, 0, 225, 450}));

    auto& archer = static_cast<SkeletonArcherAction&>(*Shooter(eMonster::SkeletonArcher, false).m_cAction);
    // The five shots of the boss are still in the world, so the single shot of the ordinary archer
    // is found by comparing with the count before it. The test takes the last one in the list as
    // the new one.
    const size_t before = Flying().size();
    archer.GetThrowInfo({0.0f, 0.0f, 10.0f});
    shots = Flying();
    ASSERT_EQ(shots.size(), before + 1);
    WeaponActor* one = shots.back();
    EXPECT_EQ(one->m_iPassThroughShot, 0);
    EXPECT_NEAR(one->transform().position().y, 1.0f, 1e-4f) << "from the shot bone";
    EXPECT_NEAR(one->transform().position().z, 0.5f, 1e-4f);
}

TEST_F(ShotTest, FlowerOnItsTargetPointFiresNothing)
{
    MonsterActor& flower = Shooter(eMonster::Flower, false);
    const Vector3 bone = flower.m_trArrowCrateBone->transform().position();
    // Aiming at the bone itself gives a direction of length zero, which has no heading. The shot
    // is left out in that case, and the next call with a proper target shows that the flower can
    // fire.
    static_cast<SkeletonArcherAction&>(*flower.m_cAction).GetThrowInfo(bone);
    EXPECT_TRUE(Flying().empty());
    static_cast<SkeletonArcherAction&>(*flower.m_cAction).GetThrowInfo({0.0f, 0.0f, 5.0f});
    EXPECT_EQ(Flying().size(), 1u);
}

TEST_F(ShotTest, ThothShootsAtStepsTwentyEightThirtyEightAndFortyEight)
{
    MonsterActor& thoth = Shooter(eMonster::Thoth, false);
    // The timing list of this kind is 42, 15, 15 and its clip runs at 1.5 times the speed. 42 /
    // 1.5 is step 28, and 15 / 1.5 is 10 more for each of the others, which gives 28, 38 and 48.
    thoth.m_cAction->ChangeToState(E::Attck, 0.0f);
    std::vector<int> steps;
    size_t seen = 0;
    for (int step = 1; step <= 60; ++step) {
        thoth.m_cAction->FixedUpdate();
        // A shot is noticed by a growing count. This works because just the machine is stepped:
        // the shots already out neither fly nor end, so the count cannot fall while another is
        // added.
        if (Flying().size() > seen) {
            seen = Flying().size();
            steps.push_back(step);
        }
    }
    EXPECT_EQ(steps, (std::vector<int>{28, 38, 48}));
}

TEST_F(ShotTest, KingsShockwaveLinesUpFiveBlastsAlongItsFacingOfEachMoment)
{
    MonsterActor& king = Shooter(eMonster::SkeletonKing, true);
    static_cast<SkeletonKingAction&>(*king.m_cAction).GetThrowInfo({});
    // The blasts come one by one on the world's clock. Nothing is out at 0.09 s, and exactly one
    // is at 0.14 s. The bone is at z 0.5, so the first blast lies at 3.5.
    stepSeconds(0.09);
    EXPECT_TRUE(Flying().empty()) << "the first 0.1 s later";
    stepSeconds(0.05);
    ASSERT_EQ(Flying().size(), 1u);
    EXPECT_NEAR(Flying()[0]->transform().position().z, 3.5f, 1e-3f) << "3 ahead of the bone";
    // The king turns while the line is still being laid. With a yaw of 90 degrees the bone itself
    // moves to x 0.5, and each blast still to come is placed along +x from there.
    king.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    stepSeconds(0.5);
    std::vector<float> xs;
    for (WeaponActor* blast : Flying()) {
        xs.push_back(blast->transform().position().x);
    }
    // After sorting, the first blast comes first with x near 0. The others stand 6, 9, 12 and 15
    // ahead of the bone, so xs[1] is 0.5 + 6 = 6.5 and xs[4] is 0.5 + 15 = 15.5.
    std::sort(xs.begin(), xs.end());
    ASSERT_EQ(xs.size(), 5u);
    EXPECT_NEAR(xs[1], 6.5f, 1e-3f) << "the later blasts along the new facing";
    EXPECT_NEAR(xs[4], 15.5f, 1e-3f);
}

// ------------------------------------------------------------------------------------- boss summons

class BossSummonTest : public SummonTest {
protected:
    void SetUp() override
    {
        // Loads further tables before the base fixture does its own set-up, as the bosses need
        // more than the monster tables.
        LoadTables();
        SummonTest::SetUp();
        // These are the monsters that the bosses of this group may call. Which one is drawn is
        // left to chance, so templates stand ready under several paths, each with the stats of row
        // 1.
        for (const char* path : {"FootMan/FootmanHP", "Healer/Mage_Healer", "HoresMan/Horseman_Lit",
                                 "skeleton_swordsman/skeleton_swordsJumpman", "SkeletonGrunt/skeleton_grunt",
                                 "SkeletonGrunt/skeleton_grunt2", "SkeletonGrunt/skeleton_grunt3", "SkeletonProArcher/skeleton_archer"}) {
            world().resources().addTemplate(std::string("Monster/") + path, [](engine::SceneObject& root) {
                root.addComponent<MonsterActor>().MonsterTableID = 1;
            });
        }
    }

    /// The first monster of a 3-group map made a boss of `kind`, a main hero 3 in front of it.
    MonsterActor& Boss(MonsterInfo& waves, eMonster kind)
    {
        MonsterActor& boss = *waves.CurrentGroup()->begin()->second;
        // The boss flag, like the kind, is set before the machine is made and set up, so that both
        // can be taken into account there.
        boss.m_bBoss = true;
        boss.m_eMonster = kind;
        boss.m_cAction = MonsterBehaviourTable::Create(kind);
        boss.m_cAction->Monsterinit(nullptr, &boss);
        // The hero is registered in three places: the party, the main hero slot and the wave. At a
        // distance of 3 it is close enough to wake the boss at once, which the step counts in the
        // tests rely on.
        PCActor& hero = Hero(1, true);
        hero.transform().setPosition(boss.transform().position() + Vector3{0.0f, 0.0f, 3.0f});
        Drv().party = {&hero};
        Drv().mainHero[0] = &hero;
        waves.pPCActor = engine::Ref<PCActor>(&hero);
        // The other members of the wave get a plain behaviour, so that the group is made up of
        // working monsters while the boss summons.
        for (auto& [id, other] : *waves.CurrentGroup()) {
            if (!other->m_cAction) {
                Behave(*other);
            }
        }
        return boss;
    }

    void Steps(MonsterActor& monster, int n)
    {
        for (int i = 0; i < n; ++i) {
            monster.m_cAction->FixedUpdate();
        }
    }
};

TEST_F(BossSummonTest, SkeletonKingSummonsOnWakingAndNotAgainInThatWave)
{
    MonsterInfo& waves = Map(3, true);
    MonsterActor& king = Boss(waves, eMonster::SkeletonKing);
    const size_t before = waves.CurrentGroup()->size();
    king.m_cAction->ChangeToState(E::Spawn, 0.0f);
    // One step wakes the king out of Spawn and the next out of the state after it, which is why
    // two steps lead to the summon.
    Steps(king, 2);
    ASSERT_TRUE(king.m_cAction->IsState(E::Attck)) << static_cast<int>(king.m_cAction->m_eStateID) << "Spawn wakes into AttackStart, which wakes into the summon";
    // Long enough for the delay of the summon. The group grows by 2, and the 4 monsters then rule
    // out another summon.
    Steps(king, 55);
    EXPECT_EQ(waves.CurrentGroup()->size(), before + 2);
    for (int entry = 0; entry < 20; ++entry) {
        // Going through Walk makes each Idle a fresh entry, and it is the entry that draws
        // m_iIndex. Index 7 is the place of the summon in the list of next states, so 20 draws
        // without it show that it is held back.
        king.m_cAction->ChangeToState(E::Walk, 0.0f);
        king.m_cAction->ChangeToState(E::Idle, 0.0f);
        auto& idle = static_cast<IdleToWalkOrAttackAction&>(*king.m_cAction->GetStateInfo(E::Idle));
        EXPECT_NE(idle.m_iIndex, 7) << "with 4 registered the summon is never drawn";
    }
}

TEST_F(BossSummonTest, GruntBoss6SummonsOnceWhileTheWaveHoldsFewerThanThree)
{
    MonsterInfo& waves = Map(3, true);
    MonsterActor& boss = Boss(waves, eMonster::SkeletonGruntBoss6);
    boss.m_cAction->ChangeToState(E::Walk, 0.0f);
    boss.m_cAction->ChangeToState(E::Idle, 0.0f);
    // With 2 monsters in the wave the summon is not left to chance: this single step has to lead
    // to it.
    Steps(boss, 1);
    ASSERT_TRUE(boss.m_cAction->IsState(E::Attck2)) << "the last entry while 2 are registered: " << static_cast<int>(boss.m_cAction->m_eStateID) << " " << static_cast<int>(boss.m_cAction->m_eBeforeStateID);
    Steps(boss, 70);
    // The 2 monsters of the map and 2 summons. From now on the wave holds more than the limit, so
    // the entries below must not draw index 7 again.
    EXPECT_EQ(waves.CurrentGroup()->size(), 4u);
    // This holds in any state other than Attck2; the point is that the boss has left its summon.
    EXPECT_TRUE(boss.m_cAction->IsState(E::Idle) || !boss.m_cAction->IsState(E::Attck2));
    for (int entry = 0; entry < 20; ++entry) {
        boss.m_cAction->ChangeToState(E::Walk, 0.0f);
        boss.m_cAction->ChangeToState(E::Idle, 0.0f);
        EXPECT_NE(static_cast<IdleToWalkOrAttackAction&>(*boss.m_cAction->GetStateInfo(E::Idle)).m_iIndex, 7);
    }
}

TEST_F(KindTest, CommonerAndMurdererPlayTheirSpawnToTheEndOthersHoldIt)
{
    // For these two the end of the spawn clip leads to Idle, whether or not a hero is near. The
    // kinds in the second loop get the same call and must stay in Spawn, since they wait to be
    // woken.
    for (eMonster kind : {eMonster::ZombieCommoner, eMonster::ZombieMurderer}) {
        MonsterActor& zombie = Kind(kind);
        zombie.m_cAction->ChangeToState(E::Spawn, 0.0f);
        zombie.m_cAction->GetStateInfo(E::Spawn)->OnEndAnim(E::Spawn, 0);
        EXPECT_TRUE(zombie.m_cAction->IsState(E::Idle)) << static_cast<int>(kind);
    }
    for (eMonster kind : {eMonster::ZombieFatty, eMonster::ZombieSnapper, eMonster::ZombieKing, eMonster::ZombieMurderer2}) {
        MonsterActor& zombie = Kind(kind);
        zombie.m_cAction->ChangeToState(E::Spawn, 0.0f);
        zombie.m_cAction->GetStateInfo(E::Spawn)->OnEndAnim(E::Spawn, 0);
        EXPECT_TRUE(zombie.m_cAction->IsState(E::Spawn)) << static_cast<int>(kind) << ": held until it wakes";
    }
}

// ------------------------------------------------------------------------------------------- owl boss

class OwlBossTest : public KindTest {
protected:
    /// The owl at the origin with its model's take-off effect and bomb template, the main hero at `len`.
    MonsterActor& Owl(float len)
    {
        // The map and the hero have to exist before the owl enters Idle, because that state
        // measures the distance to the hero of the wave. The hero gets some HP, as a dead one
        // sends the owl wandering instead.
        waves = &Map(3, true);
        hero = &Hero(1, true);
        hero->Set_HP(100.0);
        hero->transform().setPosition({len, 0.0f, 0.0f});
        waves->pPCActor = engine::Ref<PCActor>(hero);
        MonsterActor& owl = Monster(1, true);
        // Effect and bomb template are children made before Monsterinit, so that the flight states
        // can find them by name. Both start hidden: one is shown at take-off, the other is there
        // to be copied.
        effect = &world().createObject("TeleportEffect", &owl.gameObject());
        effect->setActive(false);
        world().createObject("OwlBossBomb", &owl.gameObject()).setActive(false);
        owl.m_eMonster = eMonster::OwlBoss;
        owl.m_cAction = MonsterBehaviourTable::Create(owl.m_eMonster);
        owl.m_cAction->Monsterinit(nullptr, &owl);
        owl.m_cAction->ChangeToState(E::Idle, 0.0f);
        return owl;
    }

    // Each dropped bomb hangs under a holder with this component, so the number of holders tells
    // how many bombs have not yet come free. Inactive holders are counted too.
    int Holders() { return static_cast<int>(world().findObjectsOfType<EmptyHolderCleanup>(true).size()); }

    MonsterInfo* waves = nullptr;
    PCActor* hero = nullptr;
    engine::SceneObject* effect = nullptr;
};

TEST_F(OwlBossTest, IdleWakesAtNineAndDrawsTheShotTwiceAsOftenAsTheFlight)
{
    // A set seed makes the draws the same in each run, so the check of the ratio cannot fail by
    // chance.
    RandomSource::Seed(39);
    MonsterActor& owl = Owl(10.0f);
    // Puts the hero at the given distance, enters Idle n times and takes one step each time, then
    // counts the states this led to. An owl that is not woken is counted under Idle.
    const auto draws = [&](float len, int n) {
        hero->transform().setPosition({len, 0.0f, 0.0f});
        std::map<eAction, int> seen;
        for (int i = 0; i < n; ++i) {
            owl.m_cAction->ChangeToState(E::Idle, 0.0f);
            owl.m_cAction->FixedUpdate();
            ++seen[owl.m_cAction->m_eStateID];
        }
        return seen;
    };
    // At 10 the owl does not wake, and at 1.2 it attacks in each of the 50 entries. The mixed draw
    // is therefore tested at 8, inside its reach of 9 but not close.
    EXPECT_EQ(draws(10.0f, 50), (std::map<eAction, int>{{E::Idle, 50}}));
    EXPECT_EQ(draws(1.2f, 50), (std::map<eAction, int>{{E::Attck, 50}}));
    std::map<eAction, int> at8 = draws(8.0f, 600);
    EXPECT_EQ(at8[E::Attck] + at8[E::FlyUp], 600);
    // Two to one over 600 draws means about 400 shots and 200 flights. The tolerance of 0.35
    // allows for the spread of a random draw.
    EXPECT_NEAR(static_cast<double>(at8[E::Attck]) / at8[E::FlyUp], 2.0, 0.35);
    hero->Set_HP(0.0);
    EXPECT_EQ(draws(8.0f, 5), (std::map<eAction, int>{{E::Walk, 5}})) << "with the hero dead";
    // The wander lasts 2 s at most, which is turned into steps and rounded up. The loop may take
    // one step more than that, to cover the step in which the countdown passes its end.
    const int wander = static_cast<int>(std::ceil(2.0 / world().clock().fixedDeltaTime()));
    int steps = 0;
    for (; steps <= wander && owl.m_cAction->IsState(E::Walk); ++steps) {
        owl.m_cAction->FixedUpdate();
    }
    EXPECT_TRUE(owl.m_cAction->IsState(E::Idle)) << "back from its wander of 1 to 2 s, after " << steps << " steps";
}

TEST_F(OwlBossTest, AFlightDropsThirteenBombsOnceEachAndLeavesNoHolder)
{
    MonsterActor& owl = Owl(20.0f);
    owl.m_cAction->ChangeToState(E::FlyUp, 0.0f);
    EXPECT_TRUE(effect->activeSelf());
    owl.m_cAction->GetStateInfo(E::FlyUp)->OnEndAnim(E::FlyUp, 0);
    EXPECT_FALSE(effect->activeSelf());
    // The take-off hides its effect and moves the owl to the start of its first run, 30 out along
    // z. The move happens at the end of the clip and not on entry.
    EXPECT_EQ(owl.transform().position(), Vector3(0.0f, 0.0f, 30.0f));
    ASSERT_TRUE(owl.m_cAction->IsState(E::FlyAttack));
    auto& fly = static_cast<OwlBossFlyAction&>(*owl.m_cAction->GetStateInfo(E::FlyAttack));

    const float step = world().clock().fixedDeltaTime();
    std::vector<std::pair<int, float>> drops;  // run, seconds into it
    int steps = 0;
    int run = 0;
    // The flight ends by itself. The bound of 20000 steps is there so that a flight that does not
    // end fails the check below instead of hanging the test.
    for (int i = 0; i < 20000 && owl.m_cAction->IsState(E::FlyAttack); ++i) {
        // Holders, run and t are read before the step, so that a change can be put down to exactly
        // this step.
        const int before = Holders();
        const int runBefore = fly.Count;
        const float tBefore = fly.t;
        owl.m_cAction->FixedUpdate();
        ++steps;
        // The step that ends a run raises Count or leaves the state, and no bomb may fall in it.
        // The step counter starts again there, because the drop times are measured from the start
        // of each run.
        if (fly.Count != runBefore || !owl.m_cAction->IsState(E::FlyAttack)) {
            EXPECT_EQ(Holders(), before) << "none in the step where t reaches 1 (t was " << tBefore << ")";
            run = fly.Count;
            steps = 0;
            continue;
        }
        EXPECT_LE(Holders() - before, 1);
        if (Holders() > before) {
            // Stores the run together with the seconds into it. The time is worked out from the
            // steps taken, not read from the state, so it checks the state's own timing from
            // outside.
            drops.emplace_back(run, static_cast<float>(steps) * step);
        }
    }
    EXPECT_TRUE(owl.m_cAction->IsState(E::Idle));
    EXPECT_LT((owl.transform().position() - Vector3(0.0f, 0.0f, 6.0f)).magnitude(), 1e-3f);
    ASSERT_EQ(drops.size(), 13u);
    // The first two runs drop 4 bombs each, half a second apart, from 4.25 s and from 4.0 s. The
    // third drops 5, a sixth of a second apart, from 2.33 s: 4 + 4 + 5 = 13. The tolerance of 0.03
    // s covers the step in which a drop is noticed.
    const std::vector<std::pair<int, float>> expected{{0, 4.25f}, {0, 4.75f}, {0, 5.25f}, {0, 5.75f},  {1, 4.0f},
                                                      {1, 4.5f},  {1, 5.0f},  {1, 5.5f},  {2, 2.33f}, {2, 2.5f},
                                                      {2, 2.67f}, {2, 2.83f}, {2, 3.0f}};
    for (size_t i = 0; i < drops.size(); ++i) {
        EXPECT_EQ(drops[i].first, expected[i].first) << i;
        EXPECT_NEAR(drops[i].second, expected[i].second, 0.03f) << i;
    }
    // The holders are cleaned up by the world and not by the owl's machine, so the world has to
    // run for a moment before they can be gone.
    stepSeconds(0.2);
    EXPECT_EQ(Holders(), 0) << "each holder goes once its bomb has left it";
    EXPECT_EQ(world().find("Temp"), nullptr);
}

// ---------------------------------------------------------------------------------------------- dragons

class DragonTest : public KindTest {
protected:
    // Called before Dragon, since the machines look for the wave and its hero. It stays apart from
    // SetUp so that each test decides when the wave and the hero come into the world.
    void Place()
    {
        waves = &Map(3, true);
        hero = &Hero(1, true);
        hero->Set_HP(100.0);
        waves->pPCActor = engine::Ref<PCActor>(hero);
    }

    /// A monster of `kind` with the named children, set up through the factory.
    MonsterActor& Dragon(eMonster kind, std::vector<std::string> children = {})
    {
        MonsterActor& dragon = Monster(1, true);
        // The named children are made before Monsterinit, because the machine takes its effects
        // from the model while it is set up. They start hidden, as such templates do not show by
        // themselves.
        for (const std::string& name : children) {
            world().createObject(name, &dragon.gameObject()).setActive(false);
        }
        dragon.m_eMonster = kind;
        dragon.m_cAction = MonsterBehaviourTable::Create(kind);
        dragon.m_cAction->Monsterinit(nullptr, &dragon);
        return dragon;
    }

    MonsterInfo* waves = nullptr;
    PCActor* hero = nullptr;
};

TEST_F(DragonTest, BoneDragonBossTakeOffDrawsItsClimbsOneTwoThreeAndTheDiveComesAfterThreeSeconds)
{
    Place();
    // The breath is an object of the scene and not a child of the boss. It has to be there before
    // the boss is set up, since that is when it is found and hidden.
    engine::SceneObject& breath = world().createObject("MagicIceBreath2");
    MonsterActor& boss = Dragon(eMonster::BoneDragonBoss);
    EXPECT_FALSE(breath.activeSelf()) << "hidden at set-up";

    RandomSource::Seed(39);
    auto& takeOff = static_cast<IdleToWalkOrAttackAction&>(*boss.m_cAction->GetStateInfo(E::FlyStart));
    std::map<eAction, int> drawn;
    for (int i = 0; i < 600; ++i) {
        // Idle lies between two take-offs so that each FlyStart is a new entry with a new draw.
        // The drawn state is read from the list at m_iIndex without taking a step. Odds of 1, 2
        // and 3 over 600 draws give about 100, 200 and 300.
        boss.m_cAction->ChangeToState(E::Idle, 0.0f);
        boss.m_cAction->ChangeToState(E::FlyStart, 0.0f);
        ++drawn[(*takeOff.m_arrAction)[static_cast<size_t>(takeOff.m_iIndex)]];
    }
    EXPECT_NEAR(drawn[E::FlyUp], 100, 30);
    EXPECT_NEAR(drawn[E::FlyUp2], 200, 40);
    EXPECT_NEAR(drawn[E::FlyUp3], 300, 40);

    boss.m_cAction->ChangeToState(E::FlyUp2, 0.0f);
    // 3 s turned into steps. One step short of it the climb still runs, and one step past it the
    // dive has begun, which leaves room for rounding in the countdown.
    const int steps = static_cast<int>(std::lround(3.0 / world().clock().fixedDeltaTime()));
    Steps(boss, steps - 1);
    EXPECT_TRUE(boss.m_cAction->IsState(E::FlyUp2));
    Steps(boss, 2);
    EXPECT_TRUE(boss.m_cAction->IsState(E::FlyAttack)) << "the second FlyUp2 row is the effective one";
    auto& dive = static_cast<FlyDiveAttackAction&>(*boss.m_cAction->GetStateInfo(E::FlyAttack));
    EXPECT_FLOAT_EQ(dive.m_fLen, 4.0f);
    EXPECT_FLOAT_EQ(dive.m_fMoveSpeed, 120.0f);

    auto& strafe = static_cast<FlyAttackAction&>(*boss.m_cAction->GetStateInfo(E::Attck3));
    // The strafe and the way back are checked through their fields, as their flights would take
    // long to play. The values come from the rows of this kind.
    EXPECT_EQ(strafe.iMaxCount, 4);
    EXPECT_FLOAT_EQ(strafe.fY, 0.0f);
    auto& back = static_cast<ComBackFlyAction&>(*boss.m_cAction->GetStateInfo(E::ComeBackFly));
    EXPECT_EQ(back.listStartPoint, (std::vector<Vector3>{{0.0f, 0.3f, 30.0f}}));
    EXPECT_EQ(back.vStopPos, Vector3(0.0f, 0.5f, 10.0f));
    EXPECT_EQ(back.eNextAction, E::FlyToDowm);

    boss.m_cAction->ChangeToState(E::Walk, 0.0f);
    // The boss has no state under Attck2, so the change is refused and it goes on walking.
    EXPECT_FALSE(boss.m_cAction->ChangeToState(E::Attck2, 0.2f));
    EXPECT_TRUE(boss.m_cAction->IsState(E::Walk));
}

TEST_F(DragonTest, BoneDragonLeavingCollapseIsTakenOutOfTheArena)
{
    Place();
    MonsterActor& dragon = Dragon(eMonster::BoneDragon);
    // The dragon is put close to the middle of the arena, so a distance above 9000 after the
    // change can only come from leaving Collapse.
    dragon.transform().setPosition({1.0f, 0.0f, 2.0f});
    dragon.m_cAction->ChangeToState(E::Collapse, 0.0f);
    dragon.m_cAction->ChangeToState(E::Reassemble, 0.0f);
    EXPECT_GT(dragon.transform().position().magnitude(), 9000.0f);
    // The long run shows that nothing in the following state brings the dragon back by itself.
    Steps(dragon, 500);
    EXPECT_GT(dragon.transform().position().magnitude(), 9000.0f) << "it idles out of reach until launched";
}

TEST_F(DragonTest, FirstChapterThreeDragonSleepsScreamsAndBreathesWhereTheHeroStood)
{
    Place();
    RandomSource::Seed(7);
    MonsterActor& dragon = Dragon(eMonster::Chapter3DragonBoss, {"SleepEffect", "DragonAttackEffect"});
    // A flame of this model burns 1.5 s.
    auto& breath = static_cast<Chapter3DragonBossAfterScreemAction&>(*dragon.m_cAction->GetStateInfo(E::AfterRoar));
    ASSERT_NE(breath.go_attack.get(), nullptr);
    // Without a FlameLength on the template the life of a flame falls back to the constant of the
    // state. Adding the component to the template afterwards changes the answer, and the copies
    // made from it burn for 1.5 s.
    EXPECT_EQ(breath.FlameLife(), Chapter3DragonBossAfterScreemAction::FlameSeconds) << "a template that does not say";
    breath.go_attack->addComponent<FlameLength>().seconds = 1.5f;
    auto& sleep = static_cast<Chapter3DragonBossSleepAction&>(*dragon.m_cAction->GetStateInfo(E::DragonSleep));
    // The length of the sleep is already drawn when the machine is set up, so it can be turned
    // into a number of steps before the state is entered.
    EXPECT_GE(sleep.SleepTime, 3.0f);
    EXPECT_LE(sleep.SleepTime, 7.0f);
    const int sleepSteps = static_cast<int>(std::ceil(sleep.SleepTime / world().clock().fixedDeltaTime()));
    dragon.m_cAction->ChangeToState(E::DragonSleep, 0.0f);
    engine::SceneObject* sleepEffect = world().find("SleepEffect");
    ASSERT_NE(sleepEffect, nullptr);
    EXPECT_TRUE(sleepEffect->activeSelf());
    // One step short of the drawn time the dragon still sleeps. Two more steps go past it,
    // whichever way the countdown was rounded.
    Steps(dragon, sleepSteps - 1);
    EXPECT_TRUE(dragon.m_cAction->IsState(E::DragonSleep));
    Steps(dragon, 2);
    EXPECT_TRUE(dragon.m_cAction->IsState(E::Roar));
    EXPECT_FALSE(sleepEffect->activeSelf());
    dragon.m_cAction->GetStateInfo(E::Roar)->OnEndAnim(E::Roar, 0);
    ASSERT_TRUE(dragon.m_cAction->IsState(E::AfterRoar));
    // The state is over before the first flame falls. The flames run on the world's clock, so
    // leaving the state early does not cancel them.
    dragon.m_cAction->GetStateInfo(E::AfterRoar)->OnEndAnim(E::AfterRoar, 0);
    EXPECT_TRUE(dragon.m_cAction->IsState(E::Idle)) << "the flames still come after the state";

    const auto flames = [&] {
        std::vector<engine::SceneObject*> shown;
        // The template has the same name but hangs under the dragon, so looking at objects without
        // a parent leaves it out. Only active objects are listed, so the result is what burns at
        // this moment.
        for (engine::SceneObject* object : world().allObjects(false)) {
            if (object->name() == "DragonAttackEffect" && object->transform().parent() == nullptr) {
                shown.push_back(object);
            }
        }
        return shown;
    };
    for (int second = 1; second <= 4; ++second) {
        // The hero moves a little before each flame falls; the flame takes the place of that moment.
        const Vector3 stand(static_cast<float>(second), 0.0f, -static_cast<float>(second));
        hero->transform().setPosition(stand);
        // The first wait is 0.95 s and the later ones 0.9 s, as 0.1 s of each round was spent
        // after the flame. The two looks thus come 0.05 s before and after each full second.
        stepSeconds(second == 1 ? 0.95 : 0.9);
        // A flame lasts 1.5 s. At 2.95 s the one from second 1 has ended at 2.5 s, and the one
        // from second 2 still burns, so one is left. At 3.05 s the third has joined it, which
        // makes two.
        EXPECT_EQ(flames().size(), static_cast<size_t>(std::min(second - 1, 1)))
            << "not before second " << second << ", the one before it gone after 1.5 s";
        stepSeconds(0.1);
        const std::vector<engine::SceneObject*> shown = flames();
        ASSERT_EQ(shown.size(), static_cast<size_t>(std::min(second, 2))) << "one more at second " << second;
        const auto newest = std::find_if(shown.begin(), shown.end(), [&](engine::SceneObject* flame) {
            // The flame takes the hero's x and z of that moment but a fixed height of 1. Since the
            // hero stands elsewhere each second, the position also tells the newest flame from the
            // one before it.
            return flame->transform().position() == Vector3(stand.x, 1.0f, stand.z);
        });
        ASSERT_NE(newest, shown.end()) << second;
        EXPECT_EQ((*newest)->transform().localScale(), Vector3(2.5f, 2.5f, 2.5f));
        EXPECT_TRUE((*newest)->activeSelf());
    }
    // The last flame falls at 4 s and ends at 5.5 s, and this step reaches 5.65 s. Inactive
    // objects are searched as well, so a copy that was merely hidden would be found.
    stepSeconds(1.6);
    for (engine::SceneObject* object : world().allObjects(true)) {
        EXPECT_FALSE(object->name() == "DragonAttackEffect" && object->transform().parent() == nullptr)
            << "each flame clone goes when it ends";
    }
}

TEST_F(DragonTest, FirstChapterThreeDragonAloneBitesAndCallsAZombieIntoItsWave)
{
    Place();
    // The zombie to be called is an object of the scene. It must exist before the dragon is set
    // up, which finds it by this name and hides it.
    engine::SceneObject& zombieTemplate = world().createObject("zombie_fatty_jump");
    MonsterActor& mob = zombieTemplate.addComponent<MonsterActor>();
    mob.MonsterTableID = 1;
    mob.m_eMonster = eMonster::ZombieFattyJump;
    MonsterActor& dragon = Dragon(eMonster::Chapter3DragonBoss);
    EXPECT_FALSE(zombieTemplate.activeSelf());
    waves->m_dicEnemy.clear();
    KillWave(*waves);  // the next wave holds one monster, as a wave with the dragon alone does
    // The reference is taken after the first wave has ended, so that it belongs to the wave the
    // zombies will join. The single monster in it makes the dragon count as alone.
    MonsterInfo::WaveGroup& wave = *waves->CurrentGroup();
    ASSERT_EQ(wave.size(), 1u);
    const auto zombies = [&] {
        std::vector<std::pair<int, MonsterActor*>> found;
        for (auto& [id, monster] : wave) {
            if (monster->gameObject().name() == "zombie_fatty_jump") {
                found.emplace_back(id, monster.get());
            }
        }
        return found;
    };

    RandomSource::Seed(5);
    for (int pass = 0; pass < 20; ++pass) {
        dragon.m_cAction->ChangeToState(E::Idle, 0.0f);
        // The idle lasts 24 steps. It still holds after 23, and the next one leads to the bite.
        // The zombie is in the wave by then.
        Steps(dragon, 23);
        ASSERT_TRUE(dragon.m_cAction->IsState(E::Idle)) << pass;
        Steps(dragon, 1);
        ASSERT_TRUE(dragon.m_cAction->IsState(E::Attck)) << "alone it always bites, pass " << pass;
        ASSERT_EQ(zombies().size(), 1u) << pass;
        MonsterActor* zombie = zombies().front().second;
        EXPECT_FALSE(zombie->Spoil);
        EXPECT_TRUE(zombie->gameObject().activeSelf());
        EXPECT_EQ(zombie->transform().parent(), &waves->transform());
        // The zombie is placed relative to the object of the wave, not to the dragon, so it
        // appears in the same spot of the arena wherever the dragon stands.
        EXPECT_EQ(zombie->transform().localPosition(), Vector3(0.5f, 0.0f, -5.5f));
        if (pass < 19) {
            // The entry is taken out of the group before the object is destroyed, so that the
            // group does not keep a zombie that is gone. The last pass leaves its zombie for the
            // checks below.
            wave.erase(zombies().front().first);  // alone again for the next pass
            world().destroy(zombie->gameObject());
        }
    }

    MonsterActor& zombie = *zombies().front().second;
    // The called zombie gets its behaviour from the factory while the world runs, just as other
    // summons do.
    stepSeconds(1.2);
    ASSERT_TRUE(zombie.m_cAction) << "the called zombie gets its kind's behaviour";
    EXPECT_NE(zombie.m_cAction->GetStateInfo(E::Attck), nullptr);
    zombie.SetDamege(zombie.m_MonsterData->HP + 1.0, false, 0.0, nullptr, "", false, false, eMonsterType::None);
    EXPECT_TRUE(zombie.m_cAction->IsState(E::Die)) << "and can be killed";

    // With the zombie in the wave: bite or claw at even odds, a zombie with every bite.
    std::map<eAction, int> drawn;
    auto& idle = static_cast<IdleToMonsterAttck&>(*dragon.m_cAction->GetStateInfo(E::Idle));
    for (int i = 0; i < 600; ++i) {
        // The step to Attck2 makes each Idle a new entry. The next attack is drawn on entry and no
        // step is taken, so the zombies counted afterwards come from the draw itself.
        dragon.m_cAction->ChangeToState(E::Attck2, 0.0f);
        dragon.m_cAction->ChangeToState(E::Idle, 0.0f);
        ++drawn[idle.nextAction];
    }
    EXPECT_NEAR(drawn[E::Attck], 300, 45);
    EXPECT_EQ(drawn[E::Attck] + drawn[E::Attck2], 600);
    // One zombie is left from the passes above, and each drawn bite adds another. An equal count
    // means that claws call none and that no bite goes without one.
    EXPECT_EQ(static_cast<int>(zombies().size()), 1 + drawn[E::Attck]);

    // With the template gone the following entries cannot add to the wave. They are only about the
    // idle chosen after an attack.
    world().destroy(zombieTemplate);  // no more zombies for the many entries below
    stepFrames(1);
    int idles = 0;
    for (int i = 0; i < 495; ++i) {
        for (eAction attack : {E::Attck, E::Attck2}) {
            dragon.m_cAction->ChangeToState(attack, 0.0f);
            dragon.m_cAction->GetStateInfo(attack)->OnEndAnim(attack, 0);
            idles += dragon.m_cAction->IsState(E::Idle) ? 1 : 0;
            EXPECT_TRUE(dragon.m_cAction->IsState(E::Idle) || dragon.m_cAction->IsState(E::Idle2));
        }
    }
    // 495 rounds with two attacks each make 990 ends. At 50 in 99 that gives 500 changes to Idle,
    // and the rest go to Idle2.
    EXPECT_NEAR(idles, 500, 60) << "idles 50 times in 99 after either";
}

TEST_F(DragonTest, SecondChapterThreeDragonChasesClawsInEitherWindowAndBreathesAfterAWander)
{
    Place();
    Drv().party = {hero};
    stepFrames(1);
    RandomSource::Seed(21);
    MonsterActor& dragon = Dragon(eMonster::Chapter3DragonBoss2);
    std::map<eAction, int> drawn;
    auto& idle = static_cast<IdleToWalkOrAttackAction&>(*dragon.m_cAction->GetStateInfo(E::Idle));
    // Three next states at even odds over 600 draws give about 200 each. Walk comes before Idle so
    // that each entry draws again.
    for (int i = 0; i < 600; ++i) {
        dragon.m_cAction->ChangeToState(E::Walk, 0.0f);
        dragon.m_cAction->ChangeToState(E::Idle, 0.0f);
        ++drawn[(*idle.m_arrAction)[static_cast<size_t>(idle.m_iIndex)]];
    }
    for (eAction next : {E::Run, E::FlyStart, E::Walk}) {
        EXPECT_NEAR(drawn[next], 200, 40) << static_cast<int>(next);
    }

    // The chase ends in the claw once the hero is within 3.5 (here the hero closes in; the walk is the agent's).
    float len = 12.0f;
    hero->transform().setPosition({0.0f, 0.0f, len});
    dragon.m_cAction->ChangeToState(E::Run, 0.0f);
    // The hero starts 12 away and comes 0.05 closer with each step, so the claw is due after about
    // 170 steps. The bound of 1000 ends the loop if it does not come.
    for (int i = 0; i < 1000 && dragon.m_cAction->IsState(E::Run); ++i) {
        len -= 0.05f;
        hero->transform().setPosition({0.0f, 0.0f, len});
        Steps(dragon, 1);
    }
    ASSERT_TRUE(dragon.m_cAction->IsState(E::Attck));
    EXPECT_LT(len, 3.5f);
    // Since the distance shrinks by 0.05 at a time, a change at the first step below 3.5 leaves it
    // above 3.4. A claw that came later would fail here.
    EXPECT_GT(len, 3.4f);

    // One claw per play, in either of its two windows: the hero steps into reach at one moment only.
    engine::ClipPlayer& player = dragon.gameObject().addComponent<engine::ClipPlayer>();
    // The clip lasts 1 s and is moved by hand, so the test can put the state at any point of its
    // play. The player is given to the machine just for this part.
    player.addClip(engine::AnimationClip::Make("Claw Attack", 1.0f, engine::WrapMode::Once));
    dragon.m_cAction->m_pAnimation = engine::Ref<engine::ClipPlayer>(&player);
    // The pairs say at which point of the clip the hero is in reach, and whether that must hurt.
    // 0.38 and 0.7 lie in the two windows; 0.3, 0.5 and 0.8 lie before, between and after them.
    for (const auto& [at, hit] : {std::pair{0.3f, false}, std::pair{0.38f, true}, std::pair{0.5f, false},
                                  std::pair{0.7f, true}, std::pair{0.8f, false}}) {
        // Each case starts from the same place and facing, with the HP filled up again. The hero
        // stands 2 ahead while the attack begins, so the dragon has something in front of it to
        // aim at.
        dragon.transform().setPosition(Vector3::zero());
        dragon.transform().setRotation(engine::Quaternion::identity());
        hero->Set_MaxHP(1e9);
        hero->Set_HP(1e9);
        hero->transform().setPosition({0.0f, 0.0f, 2.0f});
        dragon.m_cAction->ChangeToState(E::Idle, 0.0f);
        dragon.m_cAction->ChangeToState(E::Attck, 0.0f);
        hero->transform().setPosition({0.0f, 0.0f, 60.0f});  // out of reach but at that moment
        auto* claw = dragon.m_cAction->GetStateInfo(E::Attck);
        for (float t : {0.3f, 0.38f, 0.5f, 0.7f, 0.8f}) {
            player.setNormalizedTime("Claw Attack", t);
            // The state sees the same five moments in each case, and the hero is near at just one.
            // Comparing floats with == is sound here, because both sides come from the same
            // literals.
            hero->transform().setPosition({0.0f, 0.0f, t == at ? 2.0f : 60.0f});
            claw->OnFixedUpdate(E::Attck);
        }
        EXPECT_EQ(hero->Get_HP() < 1e9, hit) << at;
    }
    // The player goes away and the machine's reference to it is emptied, so the steps that follow
    // do not touch a destroyed clip player.
    world().destroy(player);
    dragon.m_cAction->m_pAnimation = engine::Ref<engine::ClipPlayer>();

    // The wander leads to the second idle and the flame breath.
    hero->transform().setPosition({0.0f, 0.0f, 30.0f});
    dragon.m_cAction->ChangeToState(E::Walk, 0.0f);
    for (int i = 0; i < 300 && dragon.m_cAction->IsState(E::Walk); ++i) {
        Steps(dragon, 1);
    }
    EXPECT_TRUE(dragon.m_cAction->IsState(E::Idle2));
    // The hero had been 30 away, out of reach of the second idle. At 8 a single step is enough for
    // the dragon to begin its breath.
    hero->transform().setPosition(dragon.transform().position() + Vector3(0.0f, 0.0f, 8.0f));
    Steps(dragon, 1);
    ASSERT_TRUE(dragon.m_cAction->IsState(E::Attck2)) << "the hero within the boss's reach wakes it";
    EXPECT_NE(dynamic_cast<BowAttackAction*>(dragon.m_cAction->GetStateInfo(E::Attck2)), nullptr);
}

TEST_F(DragonTest, SecondChapterThreeDragonClimbsStrafesFourTimesLowAndComesBackToLand)
{
    Place();
    Drv().party = {hero};
    hero->transform().setPosition({0.0f, 0.0f, -3.0f});  // within the boss's waking reach of the landing point
    stepFrames(1);
    RandomSource::Seed(4);
    // An empty effect stands under the path of the beam, so the strafe can ask for it without a
    // model.
    world().resources().addTemplate("Effect/EffectLaserbeam", [](engine::SceneObject&) {});
    MonsterActor& dragon = Dragon(eMonster::Chapter3DragonBoss2);
    const float step = world().clock().fixedDeltaTime();
    dragon.m_cAction->ChangeToState(E::FlyUp, 0.0f);
    int climb = 0;
    for (; climb < 1000 && dragon.m_cAction->IsState(E::FlyUp); ++climb) {
        Steps(dragon, 1);
    }
    // The climb has to take 3 s. It is counted in steps, so it may be off by one and a half of
    // them.
    EXPECT_NEAR(climb * step, 3.0f, 1.5f * step);
    ASSERT_TRUE(dragon.m_cAction->IsState(E::FlyAttack));

    auto& fly = static_cast<FlyAttackAction&>(*dragon.m_cAction->GetStateInfo(E::FlyAttack));
    const std::set<float> layout{-50.0f, 20.0f, 14.59f, -48.59f};  // the z of the start points for a low flight
    // The first pass begins with the state and is counted beforehand. Each later one is noticed
    // when iCount changes, at which point the dragon has just been put at a new start.
    int passes = 1;
    int left = fly.iCount;
    EXPECT_EQ(layout.count(dragon.transform().position().z), 1u);
    for (int i = 0; i < 2000 && dragon.m_cAction->IsState(E::FlyAttack); ++i) {
        Steps(dragon, 1);
        // The step that ends the strafe has already moved the dragon to the start of its way back.
        // Breaking off here keeps that position out of the checks for a pass.
        if (!dragon.m_cAction->IsState(E::FlyAttack)) {
            break;
        }
        const Vector3 at = dragon.transform().position();
        if (fly.iCount != left) {
            left = fly.iCount;
            ++passes;
            EXPECT_EQ(layout.count(at.z), 1u) << "pass " << passes << " starts at z " << at.z;
            // A pass starts at a height of 0.3. Once its delay has run below 0 the dragon flies at
            // -4, which the branch below checks for the rest of the pass.
            EXPECT_FLOAT_EQ(at.y, 0.3f);
        } else if (fly.fMoveDelayTime < 0.0f) {
            EXPECT_FLOAT_EQ(at.y, -4.0f);
        }
    }
    EXPECT_EQ(passes, 4);
    ASSERT_TRUE(dragon.m_cAction->IsState(E::ComeBackFly));
    EXPECT_EQ(dragon.transform().position(), Vector3(0.0f, 0.3f, 17.0f));
    int back = 0;
    for (; back < 2000 && dragon.m_cAction->IsState(E::ComeBackFly); ++back) {
        Steps(dragon, 1);
    }
    EXPECT_TRUE(dragon.m_cAction->IsState(E::Spawn)) << "lands";
    const Vector3 end = dragon.transform().position();
    // The landing point is (0, 0, -5), so adding 5 to z gives the offset from it. The flight
    // counts as finished within 1 unit, and the height is left out.
    EXPECT_LE(Vector3(end.x, 0.0f, end.z + 5.0f).magnitude(), 1.0f);
    // The way leads from z 17 to -5 and ends 1 unit early: 17 + 5 - 1 = 21 units, which at 7 a
    // second takes 3 s.
    EXPECT_NEAR(back * step, (17.0f + 5.0f - 1.0f) / 7.0f, 2.0f * step) << "at 7 units a second";
    // The hero at z -3 is only about 2 from the landing point, so one step is enough to wake the
    // dragon out of Spawn.
    Steps(dragon, 1);
    EXPECT_TRUE(dragon.m_cAction->IsState(E::Idle)) << "and takes up the ground fight";
}

TEST_F(KindTest, FlameLengthBlockGivesItsSecondsAndRefusesNoneAbove0)
{
    // The cases are a given value, a missing one that takes the default, and a value of 0 that is
    // refused. The -1 is not a length but marks the case in which no component may be built.
    for (const auto& [block, seconds] : {std::pair{std::string(R"({"seconds": 1.25})"), 1.25f},
                                         std::pair{std::string(R"({})"), FlameLength::DefaultSeconds},
                                         std::pair{std::string(R"({"seconds": 0})"), -1.0f}}) {
        SCOPED_TRACE(block);
        clearLog();
        // The block is set into a whole model file, so the component goes through the same parsing
        // and building as a shipped model.
        const auto file = engine::SceneFile::Parse(R"({"version": 1, "model": {"components": {"FlameLength": )" + block + "}}}",
                                                   "flame.json");
        ASSERT_NE(file, nullptr);
        engine::SceneObject& flame = world().createObject("Flame");
        file->buildInto(flame);
        const FlameLength* length = flame.getComponent<FlameLength>();
        if (seconds < 0.0f) {
            // A refused block leaves the object without the component and writes exactly one error
            // line. The log is cleared for each case, so the count belongs to this one.
            EXPECT_EQ(length, nullptr);
            EXPECT_EQ(errorLines().size(), 1u);
        } else {
            ASSERT_NE(length, nullptr);
            EXPECT_EQ(length->seconds, seconds);
            EXPECT_TRUE(errorLines().empty());
        }
    }
}

TEST_F(DragonTest, ShippedModelsCarryTheBombFlameAndJawVolumes)
{
    engine::SceneFile::RegisterAssets(world());
    Place();
    // Builds a shipped model and sets up its machine. The check on the object is an EXPECT,
    // because gtest's ASSERT macros need a function that returns nothing and this one returns the
    // actor.
    const auto machine = [&](const char* path, eMonster kind) -> MonsterActor& {
        engine::SceneObject* object = world().instantiate(path);
        EXPECT_NE(object, nullptr) << path;
        MonsterActor& monster = *object->getComponent<MonsterActor>();
        monster.m_eMonster = kind;
        monster.m_cAction = MonsterBehaviourTable::Create(kind);
        monster.m_cAction->Monsterinit(nullptr, &monster);
        return monster;
    };
    MonsterActor& owl = machine("Monster/OwlBoss/OwlBoss", eMonster::OwlBoss);
    auto& fly = static_cast<OwlBossFlyAction&>(*owl.m_cAction->GetStateInfo(E::FlyAttack));
    // The bomb is found among the children of the model during set-up. A model without it would
    // leave the flight with nothing to drop, so the reference is checked before the bomb's own
    // settings.
    ASSERT_NE(fly.go_Attack.get(), nullptr);
    const auto* bomb = fly.go_Attack->getComponent<MobWeaponCollision>();
    ASSERT_NE(bomb, nullptr);
    EXPECT_EQ(bomb->MobWeaponType, 2);
    EXPECT_TRUE(bomb->Destroy_AfterCollision);
    EXPECT_NE(static_cast<OwlBossTeleportAction&>(*owl.m_cAction->GetStateInfo(E::FlyUp)).go_Effect.get(), nullptr);

    MonsterActor& dragon = machine("Monster/Chapter3DragonBoss/Chapter3DragonBoss", eMonster::Chapter3DragonBoss);
    auto& breath = static_cast<Chapter3DragonBossAfterScreemAction&>(*dragon.m_cAction->GetStateInfo(E::AfterRoar));
    ASSERT_NE(breath.go_attack.get(), nullptr);
    const auto* flame = breath.go_attack->getComponent<MobWeaponCollision>();
    ASSERT_NE(flame, nullptr);
    // The flame carries a reference to the dragon that breathes it, so its hits can be traced back
    // to that actor.
    EXPECT_EQ(flame->m_MonsterActor.get(), &dragon);
    ASSERT_NE(breath.go_attack->getComponent<FlameLength>(), nullptr) << "the model says how long a flame burns";
    // The machine must take the flame's life from the model and not from its own fallback. Both
    // sides read the value from the component, so the model can be changed without touching the
    // test.
    EXPECT_EQ(breath.FlameLife(), breath.go_attack->getComponent<FlameLength>()->seconds);
    auto* events = dragon.gameObject().getComponent<ColliderContorlbyAnimationEvent>();
    ASSERT_NE(events, nullptr);
    ASSERT_NE(events->m_Collider.get(), nullptr);
    EXPECT_EQ(events->m_Collider->gameObject().name(), "BiteVolume");
    // The jaw hurts just while a clip event holds it open. It therefore starts switched off, and
    // the call below does what the event in the bite clip does.
    EXPECT_FALSE(events->m_Collider->enabled());
    events->enabled_Collider();
    EXPECT_TRUE(events->m_Collider->enabled()) << "the bite's clip event opens the jaw";
}

// ------------------------------------------------------------------------------------------ siege engines

class SiegeTest : public ShotTest {
protected:
    void SetUp() override
    {
        ShotTest::SetUp();
        // Further templates for the shells of the siege engines, built in the same way as those of
        // the base fixture.
        for (eWeapon kind : {eWeapon::ParabolaNukeBlueOBJ, eWeapon::ParabolaGrenadeBlueOBJ, eWeapon::GrenadeBlueOBJ,
                             eWeapon::ProtonExplosionPinkOBJ, eWeapon::BlackHoleBlue}) {
            world().resources().addTemplate("Weapon/" + std::string(*EnumToName(kind)),
                                            [kind](engine::SceneObject& root) { root.addComponent<WeaponActor>().m_eWeapon = kind; });
        }
    }

    /// The physics steps (from entry) in which `state` fired, and how many each time.
    std::vector<std::pair<int, int>> Volleys(MonsterActor& engine, eAction state, int steps)
    {
        engine.m_cAction->ChangeToState(state, 0.0f);
        std::vector<std::pair<int, int>> volleys;
        // Counting starts from what is already in the air, so shots of earlier engines or attacks
        // do not appear as a volley. Several shots in one step become one entry, such as {30, 15}
        // for fifteen shots at step 30.
        size_t seen = Flying().size();
        for (int step = 1; step <= steps; ++step) {
            engine.m_cAction->FixedUpdate();
            if (Flying().size() > seen) {
                volleys.emplace_back(step, static_cast<int>(Flying().size() - seen));
                seen = Flying().size();
            }
        }
        return volleys;
    }

    // Gives the angle on the ground in degrees, 0 along +z and 90 along +x, in the range from -180
    // to 180. Differences of two headings therefore have to be wrapped before they are compared.
    static float Heading(Vector3 v) { return std::atan2(v.x, v.z) * 180.0f / 3.14159265f; }
};

TEST_F(SiegeTest, VolleysComeAtTheirStepsInTheirNumbers)
{
    // Writes out a burst with one volley in each step: (1, 23, 1) becomes {1, 1}, {2, 1} and so on
    // to {23, 1}.
    const auto consecutive = [](int first, int count, int each) {
        std::vector<std::pair<int, int>> v;
        for (int i = 0; i < count; ++i) {
            v.emplace_back(first + i, each);
        }
        return v;
    };
    struct Case {
        eMonster kind;
        eAction state;
        std::vector<std::pair<int, int>> volleys;
    };
    for (const Case& c : std::vector<Case>{
             {eMonster::SiegeEngineOneShot, E::Attck, {{30, 1}}},
             {eMonster::SiegeEngineMultiShot, E::Attck, {{20, 1}, {40, 1}, {60, 1}, {80, 1}}},
             {eMonster::SiegeEngineBoss, E::Attck, {{30, 15}}},
             {eMonster::SiegeEngineBoss, E::Attck2, consecutive(1, 23, 1)},
             {eMonster::Chapter3SiegeBoss, E::Attck2, consecutive(1, 31, 1)},
         }) {
        MonsterActor& engine = Shooter(c.kind, false);
        // The 90 steps go well past the last volley of each case, so the comparison also shows
        // that nothing more is fired after it.
        EXPECT_EQ(Volleys(engine, c.state, 90), c.volleys) << static_cast<int>(c.kind) << " " << static_cast<int>(c.state);
    }
}

TEST_F(SiegeTest, GrenadesKeepToTenDegreesAndTheChapterThreeBoltsHaveOneOnTheAim)
{
    MonsterActor& multi = Shooter(eMonster::SiegeEngineMultiShot, false);
    Volleys(multi, E::Attck, 90);
    const float aim = Heading(multi.vThrowDirection);
    ASSERT_EQ(Flying().size(), 4u);
    for (WeaponActor* shot : Flying()) {
        // The remainder wraps the difference into -180 to 180. A heading of 179 against an aim of
        // -179 gives 358, which becomes -2 and counts as close.
        const float off = std::remainder(Heading(shot->m_vDirection) - aim, 360.0f);
        EXPECT_LE(std::abs(off), 10.0f + 1e-3f);
    }

    MonsterActor& boss = Shooter(eMonster::Chapter3SiegeBoss, false);
    const size_t before = Flying().size();
    EXPECT_EQ(Volleys(boss, E::Attck, 40), (std::vector<std::pair<int, int>>{{24, 20}}));
    std::vector<WeaponActor*> bolts = Flying();
    // Drops the four grenades that were flying before, so that just the boss's bolts are left.
    // This relies on newer shots standing at the end of the list.
    bolts.erase(bolts.begin(), bolts.begin() + static_cast<long>(before));
    const Vector3 along = boss.vThrowDirection;
    int onAim = 0;
    for (WeaponActor* bolt : bolts) {
        // A bolt counts as on the aim when its direction is all but equal to the throw direction.
        // The other bolts of the 20 may scatter freely, so one hit is all that is asked for.
        onAim += (bolt->m_vDirection - along).magnitude() < 1e-4f ? 1 : 0;
    }
    EXPECT_GE(onAim, 1);
}

TEST_F(SiegeTest, AOneShotNukeHurtsOnlyWhereItLandsEveryHeroWithinHalfAUnit)
{
    // Puts a nuke with a flight curve in place of the plain template from the set-up. The curve
    // rises to 1 half way and ends at -0.6, below where it began, so the shell comes down lower
    // than it left.
    world().resources().addTemplate("Weapon/ParabolaNukeBlueOBJ", [](engine::SceneObject& root) {
        WeaponActor& nuke = root.addComponent<WeaponActor>();
        nuke.m_eWeapon = eWeapon::ParabolaNukeBlueOBJ;
        nuke.m_AniCurve = engine::AnimationCurve({{0.0f, 0.0f}, {0.5f, 1.0f}, {1.0f, -0.6f}});
    });
    // The target stands beyond the engine's wake reach, so one nuke flies.
    const Vector3 target(0.0f, 0.0f, 12.0f);
    std::vector<PCActor*> heroes;
    for (int h = 1; h <= 5; ++h) {
        // Hero 1 is the target. The others wait at x -100 to -250, far from the first throw. The
        // huge HP keeps them alive, so each hit shows as a loss and changes nothing else.
        PCActor& hero = Hero(h, h == 1);
        hero.Set_MaxHP(1e9);
        hero.Set_HP(1e9);
        hero.transform().setPosition(h == 1 ? target : Vector3(-50.0f * static_cast<float>(h), 0.0f, 0.0f));
        heroes.push_back(&hero);
    }
    Drv().party = heroes;
    Drv().mainHero[0] = heroes[0];
    stepFrames(1);
    MonsterActor& engine = Shooter(eMonster::SiegeEngineOneShot, false);

    // A throw with the others away finds the landing point: one step of flight past the last place seen.
    const auto Throw = [&](const std::function<void()>& afterAim) {
        engine.transform().setPosition(Vector3::zero());
        engine.transform().setRotation(engine::Quaternion::identity());
        engine.m_cAction->ChangeToState(E::Attck, 0.0f);
        afterAim();
        WeaponActor* nuke = nullptr;
        Vector3 last;
        Vector3 before;
        // Runs until the nuke has been seen and has ended, or for 400 steps at most. The last two
        // positions are kept, because a nuke that has landed is switched off and no longer read.
        for (int step = 0; step < 400 && (nuke == nullptr || nuke->gameObject().activeInHierarchy()); ++step) {
            stepPhysics(1);
            if (nuke == nullptr && !Flying().empty()) {
                nuke = Flying().front();
                EXPECT_EQ(nuke->m_eWeapon, eWeapon::ParabolaNukeBlueOBJ);
            }
            if (nuke != nullptr && nuke->gameObject().activeInHierarchy()) {
                before = last;
                last = nuke->transform().position();
            }
        }
        EXPECT_NE(nuke, nullptr);
        EXPECT_FALSE(nuke != nullptr && nuke->gameObject().activeInHierarchy()) << "it ends where it lands";
        // The landing itself falls between two looks, so the last move is added once more to the
        // last place seen. The height is dropped, as the heroes stand on the ground.
        const Vector3 landing = last + (last - before);
        return Vector3(landing.x, 0.0f, landing.z);
    };
    const Vector3 landing = Throw([] {});
    EXPECT_LT((landing - target).magnitude(), 3.0f) << "it falls near the target";
    // Taken after the first throw, so that just the second one shows in the comparison at the end.
    const double full = heroes[0]->Get_HP();

    // Again with heroes placed about the landing point once the engine has aimed.
    const Vector3 along = GroundDirection(Vector3::zero(), target);
    const Vector3 side = Vector3::Cross(Vector3::up(), along);
    // Two places lie 0.3 from the landing point, within the half unit that hurts. One lies 0.75 to
    // the side, and one lies half way along the flight path, where a nuke that hurt while passing
    // over would be caught.
    const std::vector<std::pair<Vector3, bool>> places{
        {landing + side * 0.3f, true},     {landing - along * 0.3f, true},
        {landing + side * 0.75f, false},   {landing * 0.5f, false},  // beside it; under the flight
    };
    std::vector<double> hp;
    Throw([&] {
        for (size_t i = 0; i < places.size(); ++i) {
            heroes[i + 1]->transform().setPosition(places[i].first);
            // The HP is noted in the order of the places, so hp[i] belongs to heroes[i + 1]. Hero
            // 1 stays on the target and is judged separately.
            hp.push_back(heroes[i + 1]->Get_HP());
        }
    });
    for (size_t i = 0; i < places.size(); ++i) {
        EXPECT_EQ(heroes[i + 1]->Get_HP() < hp[i], places[i].second) << "hero at " << i;
    }
    // The nuke need not land exactly on its target. The hero there must be hurt just when the
    // landing came within half a unit of it, so this holds for either outcome.
    EXPECT_EQ(heroes[0]->Get_HP() < full, (landing - target).magnitude() <= 0.5f);
}

TEST_F(SiegeTest, StationaryMultiShotWokenByARunnerAttacksOnlyWithinEighteen)
{
    MonsterInfo& waves = Map(3, true);
    Behave(*waves.CurrentGroup()->begin()->second, E::Run);  // a running monster of its wave beside it
    PCActor& hero = Hero(1, true);
    hero.Set_HP(100.0);
    Drv().party = {&hero};
    stepFrames(1);
    MonsterActor& engine = Shooter(eMonster::StopSiegeEngineMultiShot, false);
    engine.m_cAction->ChangeToState(E::Idle, 0.0f);
    // The crowd look comes every 15 steps; the hero, beyond 9, never wakes it by itself.
    const auto wake = [&](float len, eAction from, eAction to) {
        hero.transform().setPosition({0.0f, 0.0f, len});
        // The look at the crowd comes on step 15, so 14 steps must change nothing. A new entry
        // starts the count again, which is why the calls below can follow each other.
        Steps(engine, 14);
        EXPECT_TRUE(engine.m_cAction->IsState(from)) << len;
        // From Walk to Walk the id tells nothing, so the state object is compared as well. For a
        // real change the current state must be the one registered under the new id.
        const auto* before = engine.m_cAction->GetStateInfo();
        Steps(engine, 1);
        EXPECT_TRUE(engine.m_cAction->IsState(to)) << len;
        EXPECT_EQ(engine.m_cAction->GetStateInfo(), to == from ? before : engine.m_cAction->GetStateInfo(to));
    };
    wake(18.5f, E::Idle, E::Walk);
    wake(18.5f, E::Walk, E::Walk);  // its second idle wakes the same way
    wake(17.5f, E::Walk, E::Attck);
}

TEST_F(SiegeTest, AHitPushesAMobileEngineAndNeverAStationaryOne)
{
    const std::pair<eMonster, bool> cases[] = {
        {eMonster::StopSiegeEngine, false},   {eMonster::StopSiegeEngineMultiShot, false}, {eMonster::SiegeEngineOneShot, true},
        {eMonster::SiegeEngineMultiShot, true}, {eMonster::SiegeEngineBoss, true},          {eMonster::Chapter3SiegeBoss, true},
    };
    float x = 0.0f;
    for (const auto& [kind, pushed] : cases) {
        SCOPED_TRACE(static_cast<int>(kind));
        MonsterActor& engine = Kind(kind);
        // Each engine gets a place of its own, 20 apart, so that they do not touch while the
        // physics runs.
        x += 20.0f;
        engine.transform().setPosition({x, 0.0f, 0.0f});
        // The damage state moves the engine while its clip plays, so it needs a player with a clip
        // under that name.
        engine::ClipPlayer& player = engine.gameObject().addComponent<engine::ClipPlayer>();
        player.addClip(engine::AnimationClip::Make("Damage", 1.0f, engine::WrapMode::Once));
        engine.m_cAction->m_pAnimation = engine::Ref<engine::ClipPlayer>(&player);
        // The direction points along +z, so a push shows in z alone and x must stay exactly where
        // it was. Direction and speed are set before the entry that uses them.
        engine.m_vDamageDirection = Vector3(0.0f, 0.0f, 1.0f);
        engine.m_cAction->m_fDamageMoveSpeed = 10.0f;
        ASSERT_TRUE(engine.m_cAction->ChangeToState(E::Damage, 0.0f));
        // The whole world is stepped here and not just the machine, so the slide is seen in the
        // position the engine really reaches.
        stepPhysics(40);
        const Vector3 at = engine.transform().position();
        EXPECT_EQ(at.x, x);
        if (pushed) {
            EXPECT_GT(at.z, 1.0f) << "slid back along the hit";
        } else {
            EXPECT_EQ(at.z, 0.0f);
        }
        EXPECT_TRUE(engine.m_cAction->IsState(E::Damage)) << "held: no next state";
    }
}

}  // namespace

// ------------------------------------------------------------------------------------------- iron golem

namespace {
// Holds nothing. It marks the target rings, so that they can be found by type among the other
// objects.
struct RingMark : engine::Component {};
}  // namespace

class GolemTest : public ShotTest {
protected:
    void SetUp() override
    {
        ShotTest::SetUp();
        for (eWeapon kind : {eWeapon::IronSkill, eWeapon::BlueStone, eWeapon::NukeBlueOBJ, eWeapon::FireCircle, eWeapon::IceMissileOBJ,
                             eWeapon::Laserbeam4, eWeapon::BulletRedOBJ}) {
            world().resources().addTemplate("Weapon/" + std::string(*EnumToName(kind)),
                                            [kind](engine::SceneObject& root) { root.addComponent<WeaponActor>().m_eWeapon = kind; });
        }
        world().resources().addTemplate("Effect/FireBallTargetRing3", [](engine::SceneObject& root) { root.addComponent<RingMark>(); });
        // Shots fly only while the wave has its main hero.
        waves = &EmptyFirstWave();
        hero = &Hero(1, true);
        waves->pPCActor = hero;
        Drv().mainHero[0] = hero;
        Drv().party = {hero};
    }
    MonsterInfo* waves = nullptr;
    PCActor* hero = nullptr;
    /// Scripts the safe-cell draws: each cell a column then a row of the 4 x 6 grid.
    static void DrawCells(const std::vector<std::pair<int, int>>& cells)
    {
        std::vector<double> positions;
        for (const auto& [i, j] : cells) {
            // The code under test is expected to scale a draw from 0 to 1 by the size of the grid.
            // Column 1 becomes 1.5 / 4 = 0.375 and row 0 becomes 0.5 / 6, the middle of each cell,
            // so rounding cannot push a draw into its neighbour.
            positions.push_back((i + 0.5) / 4.0);
            positions.push_back((j + 0.5) / 6.0);
        }
        // Scripted values replace the random ones in the order they are asked for: column before
        // row, one cell after the other. They have to be set before the state is entered.
        RandomSource::Script(positions);
    }
    std::vector<Vector3> Rings()
    {
        std::vector<Vector3> out;
        for (RingMark* ring : world().findObjectsOfType<RingMark>(false)) {
            out.push_back(ring->transform().position());
        }
        return out;
    }
};

TEST_F(GolemTest, CellAttackStrikesEveryCellButTheDrawnSafeOnesAlongTheFacingOfStrikeTime)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> draws;
        std::set<std::pair<int, int>> safe;
    };
    const std::vector<Case> cases = {
        {"four distinct cells", {{1, 0}, {2, 1}, {3, 5}, {0, 2}}, {{1, 0}, {2, 1}, {3, 5}, {0, 2}}},
        {"a first draw of (0, 0) makes it safe too", {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {0, 4}}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {0, 4}}},
        {"a repeated cell", {{1, 1}, {1, 1}, {2, 2}, {3, 3}}, {{1, 1}, {2, 2}, {3, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MonsterActor& golem = Kind(eMonster::IronGolemBoss, true);
        DrawCells(c.draws);
        golem.m_cAction->ChangeToState(E::Attck, 0.0f);
        std::set<std::pair<int, int>> struck;
        for (const Vector3& at : Rings()) {
            EXPECT_FLOAT_EQ(at.y, 0.5f);
            // Turns a ring's place back into its cell: columns lie at x -4, -1, 2 and 5, rows at z
            // 77 down to 62. A ring at (2, 74) is column 2, row 1. The two checks below confirm
            // that it lies on the grid and not between cells.
            const int i = static_cast<int>(std::lround((at.x + 4.0f) / 3.0f));
            const int j = static_cast<int>(std::lround((77.0f - at.z) / 3.0f));
            EXPECT_NEAR(at.x, -4.0f + 3.0f * i, 1e-4f);
            EXPECT_NEAR(at.z, 77.0f - 3.0f * j, 1e-4f);
            EXPECT_TRUE(i >= 0 && i < 4 && j >= 0 && j < 6);
            EXPECT_EQ(c.safe.count({i, j}), 0u);
            struck.insert({i, j});
        }
        EXPECT_EQ(struck.size(), 24 - c.safe.size());
        // The set swallows a cell that was marked twice, so equal sizes show that each struck cell
        // has exactly one ring.
        EXPECT_EQ(Rings().size(), struck.size());
        stepSeconds(1.6);
        EXPECT_TRUE(Flying().empty()) << "the strikes wait 1.7 s";
        // The golem turns after the rings are laid and before the strikes at 1.7 s. The strikes
        // must follow the new facing, so the direction is read when they fire and not on entry.
        golem.transform().setRotation(engine::Quaternion::LookRotation({1.0f, 0.0f, 0.0f}));
        stepSeconds(0.2);
        const std::vector<WeaponActor*> strikes = Flying();
        ASSERT_EQ(strikes.size(), struck.size());
        for (WeaponActor* strike : strikes) {
            EXPECT_NEAR(strike->transform().position().y, 0.5f, 1e-4f);
            EXPECT_NEAR(strike->transform().forward().x, 1.0f, 1e-4f) << "the facing at strike time";
            EXPECT_TRUE(strike->m_bOneCollsionCheck);
        }
        // This reaches 2.1 s, which is 0.4 s after the strikes. They are still in the world but
        // may no longer hit, and the flag is what tells the two apart.
        stepSeconds(0.3);
        for (WeaponActor* strike : strikes) {
            EXPECT_FALSE(strike->m_bOneCollsionCheck) << "no hits after 0.3 s";
        }
        stepSeconds(2.0);
        EXPECT_TRUE(Flying().empty());
        EXPECT_TRUE(Rings().empty()) << "rings go after 2.5 s";
        // The golem goes before the next case, so that its pending work and its strikes do not mix
        // with those of the next one.
        world().destroy(golem.gameObject());
        stepSeconds(0.1);
    }
}

TEST_F(GolemTest, ReEntryBeforeTheStrikesAddsASecondSetAndTheFirstStillFires)
{
    MonsterActor& golem = Kind(eMonster::IronGolemBoss, true);
    DrawCells({{1, 0}, {2, 1}, {3, 5}, {0, 2}});
    golem.m_cAction->ChangeToState(E::Attck, 0.0f);
    stepSeconds(1.0);
    // The state is left and entered again 0.7 s before the first strikes are due. The first set
    // has to go on by itself, so leaving the state must not cancel it.
    golem.m_cAction->ChangeToState(E::Idle, 0.0f);
    DrawCells({{1, 0}, {2, 1}, {3, 5}, {0, 2}});
    golem.m_cAction->ChangeToState(E::Attck, 0.0f);
    EXPECT_EQ(Rings().size(), 40u);
    // At 1.8 s the first set has fired its 20 strikes and the second has not. At 2.8 s the second
    // has fired too, and the first strikes are still there, which makes 40.
    stepSeconds(0.8);
    EXPECT_EQ(Flying().size(), 20u);
    stepSeconds(1.0);
    EXPECT_EQ(Flying().size(), 40u);
}

TEST_F(KindTest, BoxHasNoDamageStateAndAHitLeavesItIdle)
{
    MonsterActor& box = Kind(eMonster::Box);
    EXPECT_EQ(box.m_cAction->GetStateInfo(E::Damage), nullptr);
    box.m_cAction->ChangeToState(E::Idle, 0.0f);
    // The kind has no row for Damage, so the change is refused and the box stays as it is when it
    // is hit.
    box.m_cAction->ChangeToState(E::Damage, 0.0f);
    EXPECT_TRUE(box.m_cAction->IsState(E::Idle));
}

TEST_F(KindTest, GraphsTheRowsLeaveEffective)
{
    MonsterActor& golem = Kind(eMonster::IronGolemBoss, true);
    // Two rows share the id Attck2 and the later one wins, so the type of the built state tells
    // which of them is in force.
    EXPECT_NE(dynamic_cast<AttackJumpAction*>(golem.m_cAction->GetStateInfo(E::Attck2)), nullptr) << "the jump replaces the melee";
    EXPECT_NE(dynamic_cast<BoxAttackAction*>(golem.m_cAction->GetStateInfo(E::Attck)), nullptr);
    struct Start {
        eMonster kind;
        eAction first;
    };
    // The start states are read from the rows, without building the machines. Some kinds begin
    // with their attack or with Spawn and not with Idle.
    for (const Start& c : std::vector<Start>{{eMonster::Scarecrow, E::Attck}, {eMonster::CoffinBoss, E::Attck},
                                             {eMonster::OneEyedBat, E::Spawn}, {eMonster::BatBoss, E::Spawn},
                                             {eMonster::Tree, E::Idle}, {eMonster::Spider_Green, E::Idle}}) {
        EXPECT_EQ(MonsterBehaviourTable::Row(c.kind)->first, c.first) << static_cast<int>(c.kind);
    }
    // Graphs that never reach a state their rows hold.
    MonsterActor& jumper = Kind(eMonster::TreeJump);
    auto* idle = dynamic_cast<IdleToWalkOrAttackAction*>(jumper.m_cAction->GetStateInfo(E::Idle));
    ASSERT_NE(idle, nullptr);
    // The attack is registered for this kind but does not occur in the list of states that Idle
    // draws from.
    EXPECT_EQ(std::count(idle->m_arrAction->begin(), idle->m_arrAction->end(), E::Attck), 0);
    EXPECT_EQ(MonsterBehaviourTable::Create(eMonster::Spider_Shot), nullptr) << "no machine";
}

TEST_F(GolemTest, TreeStonesLeaveAtOneAndAHalfWithinFortyFiveDegreesAtTheVolleySteps)
{
    MonsterActor& tree = Shooter(eMonster::Tree, false);
    tree.m_MonsterData->AttackSpeed = 10.0f;
    tree.m_cAction->ChangeToState(E::Attck, 0.0f);
    std::vector<int> steps;
    size_t seen = 0;
    // Five stones come 4 steps apart, from step 23 on. The 40 steps end one after the last of
    // them.
    for (int step = 1; step <= 40; ++step) {
        tree.m_cAction->FixedUpdate();
        if (Flying().size() > seen) {
            seen = Flying().size();
            steps.push_back(step);
        }
    }
    EXPECT_EQ(steps, (std::vector<int>{23, 27, 31, 35, 39}));
    RandomSource::Seed(3);
    for (int i = 0; i < 40; ++i) {
        // The target lies behind and to the right, at a heading of 135 degrees. Stones that still
        // leave within 45 degrees of straight ahead show that the target does not steer them.
        static_cast<TreeAction&>(*tree.m_cAction).GetThrowInfo({100.0f, 0.0f, -100.0f});
    }
    for (WeaponActor* stone : Flying()) {
        // The world is not stepped, so the stones are still where they were created. The bone is
        // at (0, 1, 0.5), and a stone starts half a unit above it and one ahead, at y 1.5 and z
        // 1.5.
        EXPECT_NEAR(stone->transform().position().y, 1.5f, 1e-4f);
        EXPECT_NEAR(stone->transform().position().z, 1.5f, 1e-4f) << "a metre ahead of the bone";
        const double angle = std::atan2(stone->m_vDirection.x, stone->m_vDirection.z) * 180.0 / 3.14159265;
        EXPECT_LE(std::abs(angle), 45.0 + 1e-3) << "whatever the target";
        EXPECT_NEAR(stone->m_fSpeed, 8.0f, 1e-4f);
    }
}

TEST_F(GolemTest, GriffinFiresAlongTheLineArcherLevel)
{
    MonsterActor& griffin = Shooter(eMonster::Griffin, false);
    // From the bone at (0, 1, 0.5) the target is 9 down and 12 ahead, a distance of 15. The
    // direction is therefore -9 / 15 = -0.6 and 12 / 15 = 0.8.
    static_cast<ArcherAction&>(*griffin.m_cAction).GetThrowInfo({0.0f, -8.0f, 12.5f});
    ASSERT_EQ(Flying().size(), 1u);
    const Vector3 down = Flying()[0]->m_vDirection;
    EXPECT_EQ(Flying()[0]->m_eWeapon, eWeapon::NukeBlueOBJ);
    EXPECT_NEAR(down.y, -0.6f, 1e-4f);
    EXPECT_NEAR(down.z, 0.8f, 1e-4f);
    MonsterActor& archer = Shooter(eMonster::Archer, false);
    // The archer's target is lower still, but its arrow must leave level. The fall is dropped
    // before the direction gets its length of 1, which leaves 1 along z.
    static_cast<ArcherAction&>(*archer.m_cAction).GetThrowInfo({0.0f, -9.0f, 12.5f});
    ASSERT_EQ(Flying().size(), 2u);
    for (WeaponActor* shot : Flying()) {
        if (shot->m_eWeapon == eWeapon::Arrow_Lit) {
            EXPECT_NEAR(shot->m_vDirection.y, 0.0f, 1e-5f);
            EXPECT_NEAR(shot->m_vDirection.z, 1.0f, 1e-5f);
        }
    }
}

TEST_F(GolemTest, WizardCirclesLieThreeOrFourFromTheMainHeroAndGoAfterSixPointOneSeconds)
{
    hero->transform().setPosition({5.0f, 0.0f, 5.0f});
    MonsterActor& wizard = Shooter(eMonster::OneEyedWizardBoss, true);
    RandomSource::Seed(11);
    std::set<int> distances;
    for (int i = 0; i < 20; ++i) {
        static_cast<OneEyedWizardBossAction&>(*wizard.m_cAction).GetThrowInfo({});
        const std::vector<WeaponActor*> circles = Flying();
        ASSERT_FALSE(circles.empty());
        for (WeaponActor* circle : circles) {
            Vector3 d = circle->transform().position() - Vector3(5.0f, 0.0f, 5.0f);
            // The distances are stored as whole hundredths, so 3 and 4 units become 300 and 400.
            // The set then shows that both occur in the 20 drops and nothing between them.
            distances.insert(static_cast<int>(std::lround(std::sqrt(d.x * d.x + d.z * d.z) * 100.0)));
        }
        // Each circle goes 6.1 s after its drop: the next drop may take it from the pool again.
        stepSeconds(6.0);
        EXPECT_FALSE(Flying().empty());
        stepSeconds(0.2);
        EXPECT_TRUE(Flying().empty());
    }
    EXPECT_EQ(distances, (std::set<int>{300, 400}));
}

TEST_F(GolemTest, PooledCircleDroppedAgainIsNotSwitchedOffByTheEarlierDrop)
{
    auto& wizard = static_cast<OneEyedWizardBossAction&>(*Shooter(eMonster::OneEyedWizardBoss, true).m_cAction);
    wizard.GetThrowInfo({});
    WeaponActor* first = Flying().at(0);
    stepSeconds(3.0);
    // Switches the circle off by hand after 3 s, so that the next drop can take the same object
    // from the pool while the first drop's switch-off is still to come.
    first->gameObject().setActive(false);  // back in the pool early
    wizard.GetThrowInfo({});
    ASSERT_EQ(Flying().size(), 1u);
    // This is 6.5 s after the first drop and 3.5 s after the second. The first switch-off was due
    // at 6.1 s and must have left the circle alone, as it belongs to the second drop by now. That
    // one ends at 9.1 s.
    stepSeconds(3.5);
    EXPECT_EQ(Flying().size(), 1u) << "the first drop's switch-off leaves the second firing alone";
    stepSeconds(3.0);
    EXPECT_TRUE(Flying().empty());
}

TEST_F(GolemTest, SpiderRingsAreEvenlySpacedAndTheChapterThreeBossAlwaysFiresSixBeams)
{
    struct Case {
        eMonster kind;
        size_t shots;
        eWeapon weapon;
        eAction jump;
    };
    for (const Case& c : std::vector<Case>{{eMonster::JumpSpider, 4, eWeapon::BulletRedOBJ, E::Attck},
                                           {eMonster::JumpSpider2, 6, eWeapon::BulletRedOBJ, E::Attck},
                                           {eMonster::Chapter3SpiderBoss, 6, eWeapon::Laserbeam4, E::JumpAttack}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        MonsterActor& spider = Shooter(c.kind, false);
        engine::ClipPlayer& player = spider.gameObject().addComponent<engine::ClipPlayer>();
        player.addClip(engine::AnimationClip::Make("JumpAttack2", 1.0f, engine::WrapMode::Once));
        // The clip is put to 0.65 by hand and the state is stepped once. That single step has to
        // fire the whole ring.
        spider.m_cAction->m_pAnimation = &player;
        spider.m_cAction->ChangeToState(c.jump, 0.0f);
        player.setNormalizedTime("JumpAttack2", 0.65f);
        spider.m_cAction->GetStateInfo(c.jump)->OnFixedUpdate(c.jump);
        std::set<int> headings;
        for (WeaponActor* shot : Flying()) {
            EXPECT_EQ(shot->m_eWeapon, c.weapon);
            const int heading = static_cast<int>(std::lround(std::atan2(shot->m_vDirection.x, shot->m_vDirection.z) * 180.0 / 3.14159265));
            // Straight back can come out as -180 or as 180, depending on rounding. Both become
            // 180, as in the expected set.
            headings.insert(heading == -180 ? 180 : heading);
        }
        std::set<int> expected;
        for (size_t i = 0; i < c.shots; ++i) {
            // The full circle is divided by the number of shots, and angles above 180 are written
            // as negative ones. Four shots give 0, 90, 180 and -90; six give 0, 60, 120, 180, -120
            // and -60.
            int a = static_cast<int>(360 / c.shots * i);
            expected.insert(a > 180 ? a - 360 : a);
        }
        EXPECT_EQ(headings, expected);
        world().destroy(spider.gameObject());
        // Switches off what is still flying, so that the next spider's ring is counted alone.
        for (WeaponActor* shot : Flying()) {
            shot->gameObject().setActive(false);
        }
    }
    // Built without a machine, since just what the constructor stores is of interest. The 2 passed
    // as a number of shots is replaced by 6.
    Chapter3SpiderBossJumpAttackAction built(E::JumpAttack, "", nullptr, 0.5f, 0.0f, 0.5f, 0.7f, 2, true, 1.7f);
    EXPECT_EQ(built.iCrateNum, 6) << "whatever iNum";
}

TEST(CoffinBossListTest, TableId2012LeavesOutTheMageBooks)
{
    const std::vector<std::string> plain = CoffinBossAction::SummonList(3006);
    const std::vector<std::string> no = CoffinBossAction::SummonList(2012);
    // The two lists differ by two names. As no name left in the shorter one contains mage_book,
    // the ones taken out are found by what they are and not by their place.
    EXPECT_EQ(plain.size(), 13u);
    EXPECT_EQ(no.size(), 11u);
    for (const std::string& name : no) {
        EXPECT_EQ(name.find("mage_book"), std::string::npos) << name;
    }
}

TEST_F(KindTest, CoffinAndGreenSpiderSummonStayComesFromTheirRow)
{
    struct Case {
        eMonster kind;
        float summonTime, max;
    };
    for (const Case& c : std::vector<Case>{{eMonster::Coffin, 0.05f, 7.0f}, {eMonster::Spider_Green, 0.9f, 4.0f},
                                           {eMonster::Spider_Boss_7, 0.9f, 4.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        MonsterActor& caller = Monster(1, false);
        caller.m_eMonster = c.kind;
        // The delay is changed before Monsterinit, because the summon state takes its stay from
        // the stats while it is built. That is why the monster is put together here and not by
        // Kind, which sets it up at once.
        caller.m_MonsterData->SummonsDalyTime = 4.0f;
        caller.m_cAction = MonsterBehaviourTable::Create(c.kind);
        caller.m_cAction->Monsterinit(nullptr, &caller);
        auto& summon = dynamic_cast<SummonsAction&>(*caller.m_cAction->GetStateInfo(E::Attck));
        // The shortest stay comes from the monster's stats and the longest from the row. For
        // Coffin the stay is drawn between 4 and 7, while for the two spiders both limits are 4.
        EXPECT_EQ(summon.m_fMin, 4.0f);
        EXPECT_EQ(summon.m_fMax, c.max);
        EXPECT_EQ(summon.m_fSummonTime, c.summonTime);
        EXPECT_FALSE(summon.m_arrSummonsList.has_value()) << "the row names the monster and the count";
    }
}

TEST_F(KindTest, HorsemanAndFootSoldierStrikeTwiceInARow)
{
    for (eMonster kind : {eMonster::HoresMan, eMonster::FootMan}) {
        SCOPED_TRACE(static_cast<int>(kind));
        MonsterActor& fighter = Kind(kind);
        fighter.m_cAction->ChangeToState(E::Attck, 0.0f);
        // The end of the first strike leads straight into the second without a pause in Idle. The
        // end of the second goes back to Idle, so the pair does not repeat by itself.
        fighter.m_cAction->GetStateInfo(E::Attck)->OnEndAnim(E::Attck, 0);
        EXPECT_TRUE(fighter.m_cAction->IsState(E::Attck2));
        fighter.m_cAction->GetStateInfo(E::Attck2)->OnEndAnim(E::Attck2, 0);
        EXPECT_TRUE(fighter.m_cAction->IsState(E::Idle));
    }
}

TEST_F(KindTest, ClipOnlyAttackersCarryAWeaponVolumeTheirClipEventsSwitch)
{
    // The layers are registered before the model files, so that they are known by the time a model
    // is built.
    GameLayers::Register(world());
    EXPECT_EQ(engine::SceneFile::RegisterAssets(world()), 0);
    for (const std::string kind : {"OwlBattleWhite", "RockGolemBoss", "OrcSlingerBoss"}) {
        SCOPED_TRACE(kind);
        engine::SceneObject* model = world().instantiate("Monster/" + kind + "/" + kind);
        ASSERT_NE(model, nullptr);
        auto* events = model->getComponent<ColliderContorlbyAnimationEvent>();
        ASSERT_NE(events, nullptr);
        engine::Collider* collider = events->m_Collider.get();
        ASSERT_NE(collider, nullptr);
        EXPECT_FALSE(collider->enabled()) << "off until the attack clip";
        // These calls stand for the events in the attack clip. The volume has to follow them in
        // both directions, because one left on after the clip would go on hurting whoever touches
        // the monster.
        events->enabled_Collider();
        EXPECT_TRUE(collider->enabled());
        events->disabled_Collider();
        EXPECT_FALSE(collider->enabled());
        const auto* volume = collider->gameObject().getComponent<MobWeaponCollision>();
        ASSERT_NE(volume, nullptr);
        // The volume must belong to the monster of the same model, as this is how its hits find
        // their attacker.
        EXPECT_EQ(volume->m_MonsterActor.get(), model->getComponent<MonsterActor>());
    }
}
