/*
 * Gives heroes, monsters and projectiles one shared numbering of states, so a machine, a state
 * table row and a transition can all name a state by the same id. Ids 0 to 46 are general states,
 * and 101 to 135 mirror the hero skills, which the compile-time checks below the enum hold equal
 * to eSkill. The name table at the end pairs each id with its spelling. A new state therefore
 * needs an enumerator and a table line, and a new hero skill state needs an assertion as well.
 */
#pragma once
// The state ids of every action machine (heroes, monsters, projectiles).

#include "data/eSkill.h"
#include "framework/EnumNames.h"

/// A state id; the hero skill states 101-135 carry the numbers of the hero skills.
enum class eAction : int {
    // Zero, so a value-initialised eAction is None. State rows also pass it in the place of a next
    // state, as the last climb of the walking dragons does.
    None = 0,
    UIIdle = 1,
    Idle = 2,
    Run = 3,
    Walk = 4,
    Attck = 5,
    Attck2 = 6,
    // The flight state of a projectile: its machine enters it at the first start and again at each
    // firing.
    ArrowAttck = 7,
    StabAttck = 8,
    JumpAttack = 9,
    Damage = 10,
    Damage1 = 11,
    Damage2 = 12,
    Damage3 = 13,
    Die = 14,
    // A projectile whose machine is in this state no longer counts as a hostile shot, even if a
    // monster fired it (see WeaponActor::IsHostileShot).
    ActiveOff = 15,
    Idle2 = 16,
    Attck3 = 17,
    // The arrival state in the dragon tables, played with a Reassemble or Land clip and followed
    // by Idle. One dragon also ends its return flight here.
    Spawn = 18,
    AttackStart = 19,
    AttackEnd = 20,
    Roar = 21,
    AttackAfterJump = 22,
    Attck4 = 23,
    ShootSlow = 24,
    // Opens the chain DragonSleep, Roar, AfterRoar, Idle of the first chapter-3 dragon. The sleep
    // state leaves by its own timer, the two after it when their clips end.
    DragonSleep = 25,
    AfterRoar = 26,
    // Take-off. In the walking dragons' tables it runs on to FlyUp and then FlyAttack, while the
    // bone dragon boss picks among several climbs from here.
    FlyStart = 27,
    Fly = 28,
    FlyUp = 29,
    FlyAttack = 30,
    FlyToDowm = 31,
    // The flight back after an air attack. The row carries a start and a stop position and the
    // state that follows, FlyToDowm for one dragon and Spawn for another.
    ComeBackFly = 32,
    ComeBackFly1 = 33,
    ComeBackFly2 = 34,
    ComeBackFly3 = 35,
    ComeBackFly4 = 36,
    Defence = 37,
    // The numbered variants from here to FlyUp3 are separate ids, not stages of one state, so a
    // single machine can hold several climbs with different followers. In the bone dragon boss's
    // table, for example, FlyUp leads to Attck3 and FlyUp3 to Fly.
    FlyStart2 = 38,
    FlyUp2 = 39,
    FlyUp3 = 40,
    // Leads to Reassemble in both bone dragon tables, and Reassemble leads back to Idle.
    Collapse = 41,
    Reassemble = 42,
    MonsterTargetRun = 43,
    Walk2 = 44,
    Walk3 = 45,
    Assemble = 46,
    // First of the skill range. General ids stop at 46, which leaves 47 to 100 free for more of
    // them before they would meet a skill number.
    Agro = 101,
    DaggerRain = 102,
    RevolvingShot = 103,
    DipShot = 104,
    FlyingSword = 105,
    IceDipShot = 106,
    ContinuitySword = 107,
    FirePillar = 108,
    Ekard_Evolution = 109,
    FireDragon = 110,
    WaterDragon = 111,
    FireTornado = 112,
    GolemAttack = 113,
    IceAwl = 114,
    SwordWave = 115,
    RotatingSheath = 116,
    LightningRain = 117,
    LanceHomming = 118,
    LanceShot = 119,
    AllHeal = 120,
    CrossSwordDance = 121,
    PhoneixSword = 122,
    LightningPunch = 123,
    IceSpike = 124,
    CatSwordsmanship = 125,
    SwordRain = 126,
    TearGround = 127,
    LightningSword = 128,
    MultiShot = 129,
    GroundHit = 130,
    SwordDanceExplosion = 131,
    MultiSwordSlash = 132,
    HommingShot = 133,
    LightiningMissile = 134,
    // Last of the skill range: 101 to 135 makes 35 ids without a gap, each with its own assertion
    // below.
    BlackFlower = 135,
};

// The hero skill states carry the numbers of the hero skills (the machine enters the state of the
// skill it casts by number).
static_assert(static_cast<int>(eAction::Agro) == static_cast<int>(eSkill::Aggro));
// Two scoped enums do not compare directly, so both sides are cast to int. If a number moves in
// one enum alone, the build stops here instead of the machine entering the state of a different
// skill; with DaggerRain at 102 here and 103 there, this line would fail.
static_assert(static_cast<int>(eAction::DaggerRain) == static_cast<int>(eSkill::DaggerRain));
static_assert(static_cast<int>(eAction::RevolvingShot) == static_cast<int>(eSkill::RevolvingShot));
static_assert(static_cast<int>(eAction::DipShot) == static_cast<int>(eSkill::DipShot));
static_assert(static_cast<int>(eAction::FlyingSword) == static_cast<int>(eSkill::FlyingSword));
static_assert(static_cast<int>(eAction::IceDipShot) == static_cast<int>(eSkill::IceDipShot));
static_assert(static_cast<int>(eAction::ContinuitySword) == static_cast<int>(eSkill::ContinuitySword));
static_assert(static_cast<int>(eAction::FirePillar) == static_cast<int>(eSkill::FirePillar));
static_assert(static_cast<int>(eAction::Ekard_Evolution) == static_cast<int>(eSkill::Ekard_Evolution));
static_assert(static_cast<int>(eAction::FireDragon) == static_cast<int>(eSkill::FireDragon));
static_assert(static_cast<int>(eAction::WaterDragon) == static_cast<int>(eSkill::WaterDragon));
static_assert(static_cast<int>(eAction::FireTornado) == static_cast<int>(eSkill::FireTornado));
static_assert(static_cast<int>(eAction::GolemAttack) == static_cast<int>(eSkill::GolemAttack));
static_assert(static_cast<int>(eAction::IceAwl) == static_cast<int>(eSkill::IceAwl));
static_assert(static_cast<int>(eAction::SwordWave) == static_cast<int>(eSkill::SwordWave));
static_assert(static_cast<int>(eAction::RotatingSheath) == static_cast<int>(eSkill::RotatingSheath));
static_assert(static_cast<int>(eAction::LightningRain) == static_cast<int>(eSkill::LightningRain));
static_assert(static_cast<int>(eAction::LanceHomming) == static_cast<int>(eSkill::LanceHomming));
static_assert(static_cast<int>(eAction::LanceShot) == static_cast<int>(eSkill::LanceShot));
static_assert(static_cast<int>(eAction::AllHeal) == static_cast<int>(eSkill::AllHeal));
static_assert(static_cast<int>(eAction::CrossSwordDance) == static_cast<int>(eSkill::CrossSwordDance));
static_assert(static_cast<int>(eAction::PhoneixSword) == static_cast<int>(eSkill::PhoneixSword));
static_assert(static_cast<int>(eAction::LightningPunch) == static_cast<int>(eSkill::LightningPunch));
static_assert(static_cast<int>(eAction::IceSpike) == static_cast<int>(eSkill::IceSpike));
static_assert(static_cast<int>(eAction::CatSwordsmanship) == static_cast<int>(eSkill::CatSwordsmanship));
static_assert(static_cast<int>(eAction::SwordRain) == static_cast<int>(eSkill::SwordRain));
static_assert(static_cast<int>(eAction::TearGround) == static_cast<int>(eSkill::TearGround));
static_assert(static_cast<int>(eAction::LightningSword) == static_cast<int>(eSkill::LightningSword));
static_assert(static_cast<int>(eAction::MultiShot) == static_cast<int>(eSkill::MultiShot));
static_assert(static_cast<int>(eAction::GroundHit) == static_cast<int>(eSkill::GroundHit));
static_assert(static_cast<int>(eAction::SwordDanceExplosion) == static_cast<int>(eSkill::SwordDanceExplosion));
static_assert(static_cast<int>(eAction::MultiSwordSlash) == static_cast<int>(eSkill::MultiSwordSlash));
static_assert(static_cast<int>(eAction::HommingShot) == static_cast<int>(eSkill::HommingShot));
static_assert(static_cast<int>(eAction::LightiningMissile) == static_cast<int>(eSkill::LightiningMissile));
// Closes the checked range. A skill state added after this one compiles without a check until it
// gets a line of its own, so the assertion has to be added together with the enumerator.
static_assert(static_cast<int>(eAction::BlackFlower) == static_cast<int>(eSkill::BlackFlower));

// Specialises the name lookup for eAction. The compiler does not compare this table with the enum,
// so an enumerator left out still builds and merely has no name here.
template <>
struct EnumNames<eAction> {
    // Each text repeats its enumerator letter for letter, including spellings such as Attck and
    // FlyToDowm, so a rename has to touch both columns. The lines follow the enum's order, which
    // makes a missing one easy to spot. As a static constexpr member the array is implicitly
    // inline, and including this header in many sources creates no duplicate definition.
    static constexpr EnumName<eAction> values[] = {
        {"None", eAction::None},
        {"UIIdle", eAction::UIIdle},
        {"Idle", eAction::Idle},
        {"Run", eAction::Run},
        {"Walk", eAction::Walk},
        {"Attck", eAction::Attck},
        {"Attck2", eAction::Attck2},
        {"ArrowAttck", eAction::ArrowAttck},
        {"StabAttck", eAction::StabAttck},
        {"JumpAttack", eAction::JumpAttack},
        {"Damage", eAction::Damage},
        {"Damage1", eAction::Damage1},
        {"Damage2", eAction::Damage2},
        {"Damage3", eAction::Damage3},
        {"Die", eAction::Die},
        {"ActiveOff", eAction::ActiveOff},
        {"Idle2", eAction::Idle2},
        {"Attck3", eAction::Attck3},
        {"Spawn", eAction::Spawn},
        {"AttackStart", eAction::AttackStart},
        {"AttackEnd", eAction::AttackEnd},
        {"Roar", eAction::Roar},
        {"AttackAfterJump", eAction::AttackAfterJump},
        {"Attck4", eAction::Attck4},
        {"ShootSlow", eAction::ShootSlow},
        {"DragonSleep", eAction::DragonSleep},
        {"AfterRoar", eAction::AfterRoar},
        {"FlyStart", eAction::FlyStart},
        {"Fly", eAction::Fly},
        {"FlyUp", eAction::FlyUp},
        {"FlyAttack", eAction::FlyAttack},
        {"FlyToDowm", eAction::FlyToDowm},
        {"ComeBackFly", eAction::ComeBackFly},
        {"ComeBackFly1", eAction::ComeBackFly1},
        {"ComeBackFly2", eAction::ComeBackFly2},
        {"ComeBackFly3", eAction::ComeBackFly3},
        {"ComeBackFly4", eAction::ComeBackFly4},
        {"Defence", eAction::Defence},
        {"FlyStart2", eAction::FlyStart2},
        {"FlyUp2", eAction::FlyUp2},
        {"FlyUp3", eAction::FlyUp3},
        {"Collapse", eAction::Collapse},
        {"Reassemble", eAction::Reassemble},
        {"MonsterTargetRun", eAction::MonsterTargetRun},
        {"Walk2", eAction::Walk2},
        {"Walk3", eAction::Walk3},
        {"Assemble", eAction::Assemble},
        {"Agro", eAction::Agro},
        {"DaggerRain", eAction::DaggerRain},
        {"RevolvingShot", eAction::RevolvingShot},
        {"DipShot", eAction::DipShot},
        {"FlyingSword", eAction::FlyingSword},
        {"IceDipShot", eAction::IceDipShot},
        {"ContinuitySword", eAction::ContinuitySword},
        {"FirePillar", eAction::FirePillar},
        {"Ekard_Evolution", eAction::Ekard_Evolution},
        {"FireDragon", eAction::FireDragon},
        {"WaterDragon", eAction::WaterDragon},
        {"FireTornado", eAction::FireTornado},
        {"GolemAttack", eAction::GolemAttack},
        {"IceAwl", eAction::IceAwl},
        {"SwordWave", eAction::SwordWave},
        {"RotatingSheath", eAction::RotatingSheath},
        {"LightningRain", eAction::LightningRain},
        {"LanceHomming", eAction::LanceHomming},
        {"LanceShot", eAction::LanceShot},
        {"AllHeal", eAction::AllHeal},
        {"CrossSwordDance", eAction::CrossSwordDance},
        {"PhoneixSword", eAction::PhoneixSword},
        {"LightningPunch", eAction::LightningPunch},
        {"IceSpike", eAction::IceSpike},
        {"CatSwordsmanship", eAction::CatSwordsmanship},
        {"SwordRain", eAction::SwordRain},
        {"TearGround", eAction::TearGround},
        {"LightningSword", eAction::LightningSword},
        {"MultiShot", eAction::MultiShot},
        {"GroundHit", eAction::GroundHit},
        {"SwordDanceExplosion", eAction::SwordDanceExplosion},
        {"MultiSwordSlash", eAction::MultiSwordSlash},
        {"HommingShot", eAction::HommingShot},
        {"LightiningMissile", eAction::LightiningMissile},
        {"BlackFlower", eAction::BlackFlower},
    };
};
