// The hero skill states and their scripts against a wave: launches, area hits, effects and the rain
// contacts.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "MonsterTestSupport.h"
#include "combat/actions/PCAttckAction.h"
#include "combat/actions/SkillParticleDamage.h"
#include "combat/actions/WeaponActor.h"
#include "combat/monsters/BowAttackAction.h"
#include "combat/monsters/IdleToAttck.h"
#include "framework/EnumNames.h"
#include "engine/fx/ParticleSystem.h"
#include "framework/ObjectPoolMgr.h"
#include "framework/RandomSource.h"

namespace {

using engine::Vector3;

/// A monster that records the hits it takes instead of taking them.
class RecordingMonster : public MonsterActor {
public:
    // One recorded call of SetDamege: the amount, the critical flag and the attacker as they were
    // passed in. The remaining arguments are dropped.
    struct Taken {
        double damage;
        bool critical;
        Actor* attacker;
    };
    std::vector<Taken> hits;
    // The base class is not called, so a hit costs no HP and cannot kill. A test can therefore
    // count every hit of a long skill on the same monster.
    void SetDamege(double iDamege, bool bCritical, double, Actor* pAttacker, const std::string&, bool, bool, eMonsterType) override
    {
        hits.push_back({iDamege, bCritical, pAttacker});
    }
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<RecordingMonster>(*this); }
};

/// The name every effect template carries, to tell pooled effects apart.
class EffectMark : public engine::Component {
public:
    // Cloning copies the path along with the component, so an effect made from a template still
    // tells which template it came from. ActiveEffect relies on this.
    std::string path;
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<EffectMark>(*this); }
};

// SetUp turns each of these names into one row of the skill table. A skill state that a test casts
// needs its name here, or its damage has no row to come from.
const char* const SkillNames[] = {
    "Aggro", "DaggerRain", "RevolvingShot", "DipShot", "FlyingSword", "IceDipShot", "ContinuitySword", "FirePillar",
    "Ekard_Evolution", "FireDragon", "WaterDragon", "FireTornado", "GolemAttack", "IceAwl", "SwordWave", "RotatingSheath",
    "LightningRain", "LanceHomming", "LanceShot", "AllHeal", "CrossSwordDance", "PhoneixSword", "LightningPunch", "IceSpike",
    "CatSwordsmanship", "SwordRain", "TearGround", "LightningSword", "MultiShot", "GroundHit", "SwordDanceExplosion",
    "MultiSwordSlash", "HommingShot", "LightiningMissile", "BlackFlower"};

class SkillScriptTest : public monstertest::MonsterTest {
protected:
    void SetUp() override
    {
        // The rows are joined with commas into one table text; the empty check keeps a comma from
        // standing before the first row. All skills share the same numbers, so differences between
        // tests come from the scripts and not from the table.
        std::string rows;
        for (const char* name : SkillNames) {
            rows += std::string(rows.empty() ? "" : ",") + combattest::SkillRow(name, 5.0f, 10.0f, 2.0f, 0.0f, false, false);
        }
        LoadTables(rows);
        LoadMonsterTables();
        waves = &EmptyFirstWave();
        hero = &Hero(1, true);
        Drv().mainHero[0] = hero;
        Drv().party = {hero};
        RandomSource::Seed(3);
        // Each enum value from 0 to 78 that has a name gets its own projectile template, holding
        // just a WeaponActor of that kind. Values without a name are skipped. A weapon kind
        // numbered above 78 would need a larger bound before its skill could launch here.
        for (int k = 0; k < 79; ++k) {
            const eWeapon kind = static_cast<eWeapon>(k);
            if (const auto name = EnumToName(kind); name) {
                world().resources().addTemplate("Weapon/" + std::string(*name), [kind](engine::SceneObject& root) {
                    root.addComponent<WeaponActor>().m_eWeapon = kind;
                });
            }
        }
        for (const char* path : {"Effect/MagicAuraYellow", "Effect/SwordWave", "Effect/PhoneixSword", "Effect/Hit1",
                                 "Effect/DaggerRain", "Effect/Skill 2", "Effect/SwordRain"}) {
            world().resources().addTemplate(path, [path](engine::SceneObject& root) {
                root.addComponent<EffectMark>().path = path;
                // Paths containing "Rain", and "Effect/Skill 2", also get the contact-damage
                // component. The rain tests fetch it from the spawned effect with getComponent, so
                // it has to be part of the template.
                if (std::string(path).find("Rain") != std::string::npos || std::string(path) == "Effect/Skill 2") {
                    root.addComponent<SkillParticleDamage>();
                }
            });
        }
    }

    /// A recording monster of the current wave at `at`.
    RecordingMonster& Foe(Vector3 at)
    {
        // The object stays inactive until MonsterTableID is set, so whatever runs on activation
        // already finds the id. The monster joins the wave before Init, and its HP is raised after
        // Init so that the large value is the one that stands.
        engine::SceneObject& object = world().createObject("Foe");
        object.setActive(false);
        RecordingMonster& monster = object.addComponent<RecordingMonster>();
        monster.MonsterTableID = 1;
        object.setActive(true);
        waves->AddMonster(monster);
        monster.transform().setPosition(at);
        monster.Init(false, 0);
        Behave(monster);
        monster.m_MonsterData->HP = 1e6;
        monster.m_MonsterData->MaxHP = 1e6;
        // m_dicEnemy is emptied whenever a test changes who is in the wave, here and in Remove, so
        // no entry from the earlier membership stays in it.
        waves->m_dicEnemy.clear();
        return monster;
    }

    /// Takes a monster out of the wave.
    void Remove(MonsterActor& monster)
    {
        // Deactivating alone would leave the monster in the wave's group; it is also erased there
        // under its m_iSeqID. Its object lives on, and the contact test switches it back on as
        // something that is no longer an enemy.
        monster.gameObject().setActive(false);
        waves->CurrentGroup()->erase(monster.m_iSeqID);
        waves->m_dicEnemy.clear();
    }

    /// Enters the skill state and runs `seconds` of play.
    void Cast(eAction skill, double seconds)
    {
        // The time runs through Play and not stepSeconds, so launches during the cast are noted
        // frame by frame. Several calls add up: a cast of 0.1 s followed by 3.0 s more stands at
        // 3.1 s after entry.
        hero->m_cAction->ChangeToState(skill, 0.0f);
        Play(seconds);
    }

    /// A firing of a pooled projectile as it stood before its first flight step.
    struct Fired {
        WeaponActor* shot;
        Vector3 position;
        Vector3 direction;
        engine::Quaternion rotation;
        double attack;
        float speed;
    };

    /// Runs `seconds` of play a frame at a time and notes every firing (a raised firing generation) at the
    /// end of its frame: flight, landing and pool reuse cannot hide a launch or change what it was given.
    void Play(double seconds)
    {
        // Part of a frame counts as a whole one. The 1e-9 absorbs division noise: a quotient of
        // 30.0000000001 gives 30 frames, where a bare ceil would give 31 and shift the time
        // windows of the tests.
        const int frames = static_cast<int>(std::ceil(seconds / world().clock().frameLength() - 1e-9));
        for (int f = 0; f < frames; ++f) {
            stepFrames(1);
            NoteFirings();
        }
    }

    void NoteFirings()
    {
        for (WeaponActor* w : world().findObjectsOfType<WeaponActor>(true)) {
            // A projectile seen for the first time starts at generation 0 in the map, so one that
            // has already been fired differs at once and is noted. The test compares for
            // inequality, so two firings of one object within a single frame would be noted as
            // one.
            int& seen = generations[w];
            if (w->m_iFireGeneration != seen) {
                seen = w->m_iFireGeneration;
                fired.push_back({w, w->transform().position(), w->m_vDirection, w->transform().rotation(), w->m_iAttack,
                                 w->m_fSpeed});
            }
        }
    }

    /// The firings of a kind so far, in launch order.
    std::vector<Fired> FiredOf(eWeapon kind) const
    {
        // Filtering keeps the order in which Play noted the firings. Unlike Shots, the result
        // still holds projectiles that have landed since, and lists an object once for each time
        // it was fired.
        std::vector<Fired> out;
        for (const Fired& f : fired) {
            if (f.shot->m_eWeapon == kind) {
                out.push_back(f);
            }
        }
        return out;
    }

    /// The active projectiles of a kind, in launch order (pool order: each launch makes a new one here).
    std::vector<WeaponActor*> Shots(eWeapon kind)
    {
        std::vector<WeaponActor*> out;
        for (WeaponActor* w : world().findObjectsOfType<WeaponActor>(true)) {
            if (w->m_eWeapon == kind && w->gameObject().activeSelf()) {
                out.push_back(w);
            }
        }
        return out;
    }

    // Searches inactive objects too and then asks for activeSelf, so a pooled effect that has been
    // switched off counts as gone. Returns null when no active effect carries the path, which the
    // tests use to check that an effect has ended.
    engine::SceneObject* ActiveEffect(const std::string& path)
    {
        for (EffectMark* mark : world().findObjectsOfType<EffectMark>(true)) {
            if (mark->path == path && mark->gameObject().activeSelf()) {
                return &mark->gameObject();
            }
        }
        return nullptr;
    }

    // Both vectors are flattened first, so a difference in height, such as a launch bone above the
    // ground, does not enter the angle. The sign tells the two sides apart, which the fan and
    // lance tests need.
    static float GroundAngle(Vector3 a, Vector3 b)
    {
        a.y = 0.0f;
        b.y = 0.0f;
        return Vector3::SignedAngle(a, b, Vector3::up());
    }

    MonsterInfo* waves = nullptr;
    PCActor* hero = nullptr;
    // The last generation noted for each projectile. It outlives fired.clear(), so emptying the
    // list between casts does not make earlier firings show up again as new ones.
    std::map<const WeaponActor*, int> generations;
    std::vector<Fired> fired;
};

TEST_F(SkillScriptTest, TheThirtyFiveStatesCarryTheirKindClipLockAndSpeed)
{
    // The kind decides which class the state must be and what `lock` is compared with:
    // m_iMaxDelayTic for Script, m_iAttackTic for Shot. For Swing only the class is checked, so
    // the 0 in that row is a filler.
    enum Kind { Script, Shot, Swing };
    struct Row {
        eAction id;
        Kind kind;
        const char* clip;
        int lock;
        float speed;
    };
    const Row rows[] = {
        {eAction::Agro, Script, "LSword_F_Debuff_01", 45, 1}, {eAction::DaggerRain, Script, "Priest_F_Buff_01", 45, 1},
        {eAction::RevolvingShot, Script, "Priest_F_Skill_01", 47, 1}, {eAction::DipShot, Script, "DipShot", 53, 1},
        {eAction::FlyingSword, Shot, "FlyingSword", 61, 1.7f}, {eAction::IceDipShot, Script, "LSword_F_Skill_01", 53, 1},
        {eAction::ContinuitySword, Script, "FlyingSword", 52, 1.7f}, {eAction::FirePillar, Script, "LSword_F_Debuff_01", 45, 1},
        {eAction::Ekard_Evolution, Script, "LSword_F_Debuff_01", 45, 1}, {eAction::FireDragon, Script, "LSword_F_Debuff_01", 45, 1},
        {eAction::WaterDragon, Script, "Dagger_Buff", 45, 1}, {eAction::FireTornado, Shot, "Rienna_Skill_01", 30, 1},
        {eAction::GolemAttack, Script, "LSword_F_Debuff_01", 30, 1.5f}, {eAction::IceAwl, Script, "LSword_F_Debuff_01", 45, 1},
        {eAction::SwordWave, Script, "Scythe_M_Skill04", 100, 1}, {eAction::RotatingSheath, Script, "Zamiel_Skill_04", 59, 1},
        {eAction::LightningRain, Script, "Zamiel_Skill_02", 70, 1}, {eAction::LanceHomming, Script, "Lance_M_DeBuff", 48, 1},
        {eAction::LanceShot, Swing, "Stark_Skill_01", 0, 1}, {eAction::AllHeal, Script, "Priest_F_DeBuff_01", 40, 1},
        {eAction::CrossSwordDance, Script, "Mira_Skill_01", 90, 1}, {eAction::PhoneixSword, Script, "FlyingSword", 90, 1},
        {eAction::LightningPunch, Script, "Sword_U_Skill_01", 52, 1}, {eAction::IceSpike, Script, "DipShot", 53, 1},
        {eAction::CatSwordsmanship, Script, "GNoll_Skill_01", 46, 1}, {eAction::SwordRain, Script, "Ekard_Skill_01", 68, 1.5f},
        {eAction::TearGround, Script, "Anselmo_Skill_01", 119, 1}, {eAction::LightningSword, Script, "Siena_Skill_01", 64, 1},
        {eAction::MultiShot, Script, "Gun_Skill02", 49, 1}, {eAction::GroundHit, Script, "Juliet_Skill_01", 107, 1},
        {eAction::SwordDanceExplosion, Script, "LSword_Skill", 44, 1}, {eAction::MultiSwordSlash, Script, "Sword_F_Skill_01", 95, 1},
        {eAction::HommingShot, Script, "Philipe_Skill_01", 126, 1}, {eAction::LightiningMissile, Script, "Gaysha_Skill_01", 109, 1},
        {eAction::BlackFlower, Script, "Hero_Skill03", 26, 1},
    };
    // Guards the table itself: a row lost in an edit would otherwise go unnoticed, since the loop
    // checks just the rows that are there.
    ASSERT_EQ(std::size(rows), 35u);
    for (const Row& r : rows) {
        SCOPED_TRACE(static_cast<int>(r.id));
        auto* state = dynamic_cast<LocalAction*>(hero->m_cAction->GetStateInfo(r.id));
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->m_strAnimClip, r.clip);
        EXPECT_FLOAT_EQ(state->m_fTimeScale, r.speed);
        if (r.kind == Script) {
            auto* script = dynamic_cast<IdleToAttck*>(state);
            ASSERT_NE(script, nullptr);
            EXPECT_EQ(script->m_iMaxDelayTic, r.lock);
            EXPECT_TRUE(static_cast<bool>(script->m_pEffectAction)) << "every script state runs a script";
        } else if (r.kind == Shot) {
            auto* shot = dynamic_cast<BowAttackAction*>(state);
            ASSERT_NE(shot, nullptr);
            EXPECT_EQ(shot->m_iAttackTic, r.lock);
            EXPECT_TRUE(static_cast<bool>(shot->m_actionCrate)) << "the skill replaces the weapon's shot";
        } else {
            EXPECT_NE(dynamic_cast<PCAttckAction*>(state), nullptr);
        }
    }
}

TEST_F(SkillScriptTest, VolleysShareTheirDamageOrComputeItPerLaunch)
{
    // `firstAt` and `allDoneAt` are seconds after the state is entered. `shared` says whether the
    // volley computes its damage once for all launches or again for each one.
    struct Case {
        eAction skill;
        eWeapon kind;
        double firstAt;
        size_t count;
        double allDoneAt;
        bool shared;
    };
    const Case cases[] = {
        {eAction::RevolvingShot, eWeapon::Wand, 0.36, 7, 1.2, true},
        {eAction::IceSpike, eWeapon::Spike2, 0.66, 10, 1.8, true},
        {eAction::DipShot, eWeapon::AirAttack, 0.8, 4, 1.4, false},
        {eAction::MultiShot, eWeapon::Gun, 0.23, 10, 1.2, false},
        {eAction::GroundHit, eWeapon::GroundHit, 2.0, 10, 3.2, false},
    };
    Foe({0.0f, 0.0f, 30.0f});
    const double attack = hero->Get_Attack();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.skill));
        // Undoes the tripling of the previous case. Without it the first launch would already
        // carry three times the damage, and the expectation of first * 3.0 for the last one could
        // not hold.
        hero->Set_Attack(attack);
        // Leaves the previous skill state before the next one is entered.
        hero->m_cAction->ChangeToState(eAction::UIIdle, 0.0f);
        fired.clear();
        // Brackets the first launch between two checks. For RevolvingShot nothing may have flown
        // by about 0.31 s, and the further 0.08 s ends near 0.39 s, just past the launch expected
        // at 0.36 s.
        Cast(c.skill, c.firstAt - 0.05);
        EXPECT_TRUE(FiredOf(c.kind).empty()) << "nothing before the first launch";
        Play(0.08);
        ASSERT_FALSE(FiredOf(c.kind).empty());
        const double first = FiredOf(c.kind).front().attack;
        // The cast through int works because the action and the skill of the same name are taken
        // to have the same number. Reordering either enum would break this comparison.
        EXPECT_NEAR(first, hero->GetSkillAttack(static_cast<eSkill>(static_cast<int>(c.skill))), 1e-6);
        hero->Set_Attack(attack * 3.0);  // later launches that compute anew carry three times as much
        Play(c.allDoneAt - c.firstAt);
        std::vector<Fired> shots = FiredOf(c.kind);
        EXPECT_EQ(shots.size(), c.count);
        // The tripled attack was set after the first launch, so the last one reveals when its
        // damage was computed: an unchanged value means it was stored at the start, three times
        // the value means it was read again at that launch.
        EXPECT_NEAR(shots.back().attack, c.shared ? first : first * 3.0, 1e-6);
        EXPECT_EQ(shots.back().shot->m_pCrateOwner.get(), hero);
        Play(5.0);  // every volley off before the next case
        for (WeaponActor* w : Shots(c.kind)) {
            w->gameObject().setActive(false);
        }
    }
}

TEST_F(SkillScriptTest, LanceAttemptsWithoutAnEnemyUseNoAngle)
{
    hero->transform().setRotation(engine::Quaternion::identity());
    Cast(eAction::LanceHomming, 0.66 + 0.25);  // three attempts went by without an enemy
    EXPECT_TRUE(FiredOf(eWeapon::Lance).empty());
    RecordingMonster& foe = Foe({0.0f, 0.0f, 20.0f});
    Play(1.0);
    std::vector<Fired> lances = FiredOf(eWeapon::Lance);
    ASSERT_EQ(lances.size(), 7u);
    // The angles repeat in a cycle of four. The first lance starts the cycle at -140 although
    // three attempts had passed, so the cycle advances with launches. Counted by attempts, the
    // first lance would have left at 140.
    const float expected[] = {-140.0f, -100.0f, 100.0f, 140.0f, -140.0f, -100.0f, 100.0f};
    for (size_t k = 0; k < lances.size(); ++k) {
        EXPECT_NEAR(GroundAngle(Vector3::forward(), lances[k].direction), expected[k], 0.1f) << k;
        const WeaponActor& lance = *lances[k].shot;
        EXPECT_EQ(lance.m_pTargetEnemy.get(), &foe);
        EXPECT_TRUE(lance.m_bHommingAdd);
        EXPECT_FLOAT_EQ(lance.m_fHomming, 12.0f);
        EXPECT_EQ(lance.m_iPassThroughShot, 0);
    }
    const Vector3 start = lances[0].position - hero->GetPosition(false);
    EXPECT_NEAR(start.y, 1.0f, 1e-4f);
    EXPECT_NEAR(start.z, -1.2f, 1e-4f) << "1.2 behind the hero";
    // Compares the live projectile with its recorded launch point. The lance starts behind the
    // hero and is thrown backwards, at 140 degrees from the forward, so a larger z can only come
    // from turning towards the target.
    EXPECT_GT(lances[0].shot->transform().position().z, lances[0].position.z) << "homing on the monster ahead";
}

TEST_F(SkillScriptTest, TheFireDragonsDamageIsTheAreaAroundTheHero)
{
    RecordingMonster& far = Foe({0.0f, 0.0f, 8.0f});
    Cast(eAction::FireDragon, 0.55);
    std::vector<WeaponActor*> dragons = Shots(eWeapon::FireDragon);
    ASSERT_EQ(dragons.size(), 1u);
    EXPECT_NEAR(dragons[0]->transform().position().z, 8.0f, 1e-4f) << "placed at the nearest monster";
    // The projectile itself carries no damage; it marks the place. The hurt comes from separate
    // area hits around the hero, so a monster standing right at the dragon, 8 away from the hero,
    // is untouched.
    EXPECT_EQ(dragons[0]->m_iAttack, 0.0);
    EXPECT_TRUE(far.hits.empty()) << "no monster within 5 of the hero";

    far.transform().setPosition({0.0f, 0.0f, 3.0f});
    // Ends at about 5.05 s after the cast, just past the area hit at 4.95. The earlier hit found
    // the monster out of reach, so exactly one is recorded.
    stepSeconds(4.5);
    ASSERT_EQ(far.hits.size(), 1u) << "the second area hit at 4.95 reaches 3.5";
    EXPECT_NEAR(far.hits[0].damage, hero->GetSkillAttack(eSkill::FireDragon), 1e-6);
    stepSeconds(3.0);
    EXPECT_TRUE(Shots(eWeapon::FireDragon).empty()) << "off after 7.5";
}

TEST_F(SkillScriptTest, TornadoesAimAtTheNearestEnemyOrKeepTheLastPoint)
{
    RecordingMonster& east = Foe({10.0f, 0.0f, 0.0f});
    hero->m_cAction->ChangeToState(eAction::FireTornado, 0.0f);
    auto* shot = dynamic_cast<BowAttackAction*>(hero->m_cAction->GetStateInfo(eAction::FireTornado));
    // The state is stepped by hand, without moving the world clock. The first tornado is therefore
    // launched at time 0, and the later times in this test can be counted from there. As Play did
    // not run, NoteFirings has to be called directly.
    for (int step = 0; step < 30; ++step) {
        shot->OnFixedUpdate(eAction::FireTornado);  // the shot falls at step 30
    }
    NoteFirings();
    ASSERT_EQ(FiredOf(eWeapon::FireTornado).size(), 1u);
    // With no enemy left, the launches of the next 0.65 s must keep aiming at the last point in
    // the east. Those are indices 1 and 2; from index 3 on, the new monster in the west is the
    // target.
    Remove(east);
    Play(0.65);
    RecordingMonster& west = Foe({-10.0f, 0.0f, 0.0f});
    Play(1.3);
    std::vector<Fired> tornadoes = FiredOf(eWeapon::FireTornado);
    ASSERT_EQ(tornadoes.size(), 7u);
    for (size_t k = 0; k < tornadoes.size(); ++k) {
        const Vector3 aim = k < 3 ? Vector3::right() : Vector3::left();
        // The directions scatter by up to 45 degrees to either side of the aim, so the test checks
        // a range. East and west lie 180 degrees apart, so the two ranges cannot overlap.
        EXPECT_LE(std::fabs(GroundAngle(aim, tornadoes[k].direction)), 45.01f) << k;
        EXPECT_FLOAT_EQ(tornadoes[k].speed, 5.0f);
        EXPECT_EQ(tornadoes[k].rotation, engine::Quaternion::Euler(-90.0f, 0.0f, 0.0f));
    }
    // Launched at the hero's height, the tornadoes land and go back to the pool; the first one's
    // object flies again, and a shrink acts only on the firing that set it.
    const WeaponActor* first = tornadoes[0].shot;
    const WeaponActor* last = tornadoes[6].shot;
    const bool refired = std::any_of(tornadoes.begin() + 1, tornadoes.end(), [first](const Fired& f) { return f.shot == first; });
    EXPECT_TRUE(refired) << "the pool reuses the landed tornado";
    Play(10.2 - 1.95);  // the first launch fell at the entry
    // A shrink that belonged to the first flight must not touch the second one. Should the pool
    // not have reused the object, the shrink would be due by 10.2 s, and the expectation turns
    // round accordingly.
    EXPECT_EQ(first->m_bScale, !refired) << "its first firing's shrink is dropped";
    EXPECT_FALSE(last->m_bScale);
    Play(11.85 - 10.2);
    EXPECT_TRUE(last->m_bScale) << "shrinks 10 s after its launch";
    (void)west;
}

TEST_F(SkillScriptTest, FansAreSymmetricAboutTheBoneNotTheForward)
{
    Foe({0.0f, 0.0f, 30.0f});
    hero->transform().setRotation(engine::Quaternion::identity());
    engine::SceneObject& bone = world().createObject("ArrowCrateBoneR", &hero->gameObject());
    // Places the launch bone diagonally, 45 degrees off the hero's forward on the ground. A fan
    // centred on the forward would then miss every expected angle by 45 degrees, while one centred
    // on the bone meets them.
    bone.transform().setPosition(hero->GetPosition(false) + Vector3(1.0f, 1.0f, 1.0f));
    hero->m_trArrowCrateBoneR = &bone;
    // Stops after the first five shots; the skill fires ten in all, and the second half would
    // upset the count.
    Cast(eAction::MultiShot, 0.35);
    std::vector<WeaponActor*> fan = Shots(eWeapon::Gun);
    ASSERT_EQ(fan.size(), 5u);
    const float expected[] = {-45.0f, -22.5f, 0.0f, 22.5f, 45.0f};
    const Vector3 toBone(1.0f, 0.0f, 1.0f);
    for (size_t k = 0; k < fan.size(); ++k) {
        EXPECT_NEAR(GroundAngle(toBone, fan[k]->m_vDirection), expected[k], 0.1f) << k;
        EXPECT_FLOAT_EQ(fan[k]->m_fSpeed, 20.0f);
    }
}

TEST_F(SkillScriptTest, GroundBlastsStandOneToTenAheadAndGrow)
{
    // No monster: the hero stays where it cast once its lock is over.
    hero->transform().setRotation(engine::Quaternion::identity());
    Cast(eAction::GroundHit, 3.2);
    std::vector<WeaponActor*> blasts = Shots(eWeapon::GroundHit);
    ASSERT_EQ(blasts.size(), 10u);
    for (size_t k = 0; k < blasts.size(); ++k) {
        // Measured from where the hero stands now, not from where it cast, so the result depends
        // on the hero not having moved.
        const Vector3 offset = blasts[k]->transform().position() - hero->GetPosition(false);
        const float ahead = std::sqrt(offset.x * offset.x + offset.z * offset.z);
        EXPECT_NEAR(ahead, static_cast<float>(k + 1), 1e-3f) << k;
        EXPECT_LE(std::fabs(GroundAngle(Vector3::forward(), offset)), 5.01f) << k;
        // The scale grows by 0.1 with each blast: 1.7 for the first, at distance 1, up to 2.6 for
        // the tenth, at distance 10.
        EXPECT_NEAR(blasts[k]->transform().localScale().x, 1.7f + 0.1f * static_cast<float>(k), 1e-4f) << k;
        EXPECT_EQ(blasts[k]->m_vDirection, Vector3::forward());
    }
}

TEST_F(SkillScriptTest, AModeChangeDropsTheLaterHitButTheHerosDeathDoesNot)
{
    RecordingMonster& foe = Foe({0.0f, 0.0f, 3.0f});
    hero->transform().setRotation(engine::Quaternion::identity());
    Cast(eAction::TearGround, 1.0);
    // The change falls between the cast and its hit. The script is still pending at 1.0 s, and the
    // hit that would land within the next 1.5 s must not come.
    Drv().m_eGameMode = eGameMode::TimeAttak;
    stepSeconds(1.5);
    EXPECT_TRUE(foe.hits.empty());

    Drv().m_eGameMode = eGameMode::Main;
    hero->m_cAction->ChangeToState(eAction::UIIdle, 0.0f);
    Cast(eAction::TearGround, 1.0);
    hero->m_bDie = true;
    hero->m_cAction->ChangeToState(eAction::Die, 0.0f);
    stepSeconds(1.5);
    // Exactly one hit also shows that the one dropped in the first half did not arrive late, after
    // the mode was set back to Main.
    EXPECT_EQ(foe.hits.size(), 1u);
}

TEST_F(SkillScriptTest, AnEmptyPoolSkipsOnlyThatLaunch)
{
    // The pool hands out no SwordWave projectile; the wave's effect still shows.
    world().resources().addTemplate("Weapon/SwordWave", [](engine::SceneObject&) {});
    Foe({0.0f, 0.0f, 30.0f});
    Cast(eAction::SwordWave, 2.5);
    EXPECT_TRUE(Shots(eWeapon::SwordWave).empty());
    engine::SceneObject* effect = ActiveEffect("Effect/SwordWave");
    ASSERT_NE(effect, nullptr);
    EXPECT_LT((effect->transform().position() - hero->GetCrateBone(false).position()).magnitude(), 1e-3f);
    stepSeconds(7.1);
    EXPECT_EQ(ActiveEffect("Effect/SwordWave"), nullptr) << "off after 7";
}

TEST_F(SkillScriptTest, RainsCarryTheCastsDamageForTheirTime)
{
    Foe({0.0f, 0.0f, 30.0f});
    hero->transform().setPosition({2.0f, 0.0f, 3.0f});
    Cast(eAction::DaggerRain, 0.1);
    engine::SceneObject* rain = ActiveEffect("Effect/DaggerRain");
    ASSERT_NE(rain, nullptr);
    // The hero stands at height 0, so the rain starts 40.1 above it, with the same x and z. The
    // hero was moved off the origin to make a rain fixed at the world's centre fail.
    EXPECT_EQ(rain->transform().position(), Vector3(2.0f, 40.1f, 3.0f));
    EXPECT_EQ(rain->transform().localScale(), Vector3(1.2f, 1.2f, 1.2f));
    auto* contact = rain->getComponent<SkillParticleDamage>();
    EXPECT_NEAR(contact->m_dDamage, hero->GetSkillAttack(eSkill::DaggerRain), 1e-6);
    EXPECT_EQ(contact->m_pAttacker.get(), hero);
    EXPECT_FALSE(contact->m_bHeight);
    stepSeconds(3.0);
    EXPECT_EQ(ActiveEffect("Effect/DaggerRain"), nullptr);

    Cast(eAction::SwordRain, 1.6);
    rain = ActiveEffect("Effect/SwordRain");
    ASSERT_NE(rain, nullptr);
    EXPECT_TRUE(rain->getComponent<SkillParticleDamage>()->m_bHeight);
}

TEST_F(SkillScriptTest, TheAuraStandsUnderTheCasterForItsTime)
{
    // The aura has to appear between 0.2 and 0.3 s. It lasts 1.2 s, so it ends by 1.5 s at the
    // latest, and the final check at about 1.55 s finds it gone.
    Cast(eAction::Agro, 0.2);
    EXPECT_EQ(ActiveEffect("Effect/MagicAuraYellow"), nullptr);
    stepSeconds(0.1);
    engine::SceneObject* aura = ActiveEffect("Effect/MagicAuraYellow");
    ASSERT_NE(aura, nullptr);
    EXPECT_EQ(aura->transform().parent(), &hero->transform());
    EXPECT_EQ(aura->transform().localPosition(), Vector3(0.0f, 0.1f, 0.0f));
    EXPECT_EQ(aura->transform().localScale(), Vector3(0.5f, 0.5f, -1.0f));
    stepSeconds(1.25);
    EXPECT_EQ(ActiveEffect("Effect/MagicAuraYellow"), nullptr) << "off 1.2 s after it showed";
}

/// A rain effect whose particles fall on a recording monster.
class RainContactTest : public SkillScriptTest {
protected:
    // Builds the rain while its object is inactive, so the spark and the collision settings are in
    // place when it is switched on. The caller still has to call Set, which supplies the damage,
    // the attacker and the height rule.
    SkillParticleDamage& Rain(Vector3 at)
    {
        engine::SceneObject& rain = world().createObject("Rain");
        rain.setActive(false);
        rain.transform().setPosition(at);
        rain.transform().setRotation(engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));  // falling straight down
        engine::ParticleSystem& particles = rain.addComponent<engine::ParticleSystem>();
        // At speed 20 from a height of 5, a particle needs about 0.2 s to reach the top of a box
        // at height 1. With 20 particles a second, a run of one second gives plenty of contacts.
        particles.main().startSpeed = 20.0f;
        particles.main().emissionRate = 20.0f;
        particles.collision().enabled = true;
        // A particle loses its whole lifetime at its first contact, so it does not bounce on and
        // hit again.
        particles.collision().lifetimeLoss = 1.0f;
        SkillParticleDamage& contact = rain.addComponent<SkillParticleDamage>();
        engine::SceneObject& spark = world().createObject("Spark");
        spark.setActive(false);
        contact.goSpark = &spark;
        rain.setActive(true);
        return contact;
    }
};

TEST_F(RainContactTest, ContactsHurtEnemiesFromTheCasterWithSparksAtItsHeight)
{
    RecordingMonster& foe = Foe({0.0f, 0.0f, 0.0f});
    foe.gameObject().addComponent<engine::BoxCollider>(Vector3(2.0f, 2.0f, 2.0f));
    // The hero stands 5 to the side, out of the rain, at a height of 0.7. That differs from the
    // box top near 1, so the height of a spark shows which of the two rules placed it.
    hero->transform().setPosition({5.0f, 0.7f, 0.0f});
    for (bool height : {false, true}) {
        SCOPED_TRACE(height);
        foe.hits.clear();
        SkillParticleDamage& rain = Rain({0.0f, 5.0f, 0.0f});
        rain.Set(42.0, hero, height);
        stepSeconds(1.0);
        ASSERT_FALSE(foe.hits.empty());
        for (const RecordingMonster::Taken& hit : foe.hits) {
            EXPECT_EQ(hit.damage, 42.0);
            EXPECT_FALSE(hit.critical);
            EXPECT_EQ(hit.attacker, hero);
        }
        auto& sparks = MonoSingleton<ObjectPoolMgr>::Instance()->m_dicImpactEffect["SkillParticleSpark"];
        ASSERT_FALSE(sparks.empty());
        const float y = sparks.back()->transform().position().y;
        if (height) {
            EXPECT_NEAR(y, 0.75f, 1e-3f) << "the caster's height + 0.05";
        } else {
            EXPECT_GT(y, 0.9f) << "the contact: the top of the box";
        }
        // Stops this rain before the next pass, whose hits and sparks would otherwise be mixed
        // with those of the old one.
        rain.gameObject().setActive(false);
    }
    // Particles touching something that is not an enemy hurt nothing.
    Remove(foe);
    // Remove switched the object off; it is switched on again so that its collider stands in the
    // rain. The particles still touch it, but it is no longer in the wave.
    foe.gameObject().setActive(true);
    foe.hits.clear();
    Rain({0.0f, 5.0f, 0.0f}).Set(42.0, hero, false);
    stepSeconds(1.0);
    EXPECT_TRUE(foe.hits.empty());
}

}  // namespace
