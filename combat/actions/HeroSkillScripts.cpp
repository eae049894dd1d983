/*
 * Runs the timed entry scripts of the hero's skills and the shots that need a target point. Script
 * and Shot wrap a skill in a closure for its machine; when called, the script closure enters Run,
 * which lays out the skill as steps at fixed delays. At passes each step to After and so to the
 * coroutine scheduler, and the step looks the hero up again before it acts. Steps deal their
 * damage through Hit, through the particles of Rain, or through weapons that Fire takes from the
 * pool and launches. Positions, directions and enemies are mostly read when a step runs, so a
 * script follows a hero that moves or turns meanwhile.
 */
#include "combat/actions/HeroSkillScripts.h"

#include <memory>
#include <string_view>

#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/actions/PCAction.h"
#include "combat/actions/PCActor.h"
#include "combat/actions/PCTransformation.h"
#include "combat/actions/SkillParticleDamage.h"
#include "combat/actions/WeaponActor.h"
#include "data/VoUtil_Data.h"
#include "engine/core/SceneObject.h"
#include "framework/MonoSingleton.h"
#include "framework/ObjectPoolMgr.h"
#include "framework/Single.h"
#include "framework/SoundManager.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoMath.h"
#include "framework/VoUtil.h"

using engine::Quaternion;
using engine::Vector3;

namespace {

using Hero = engine::Ref<PCActor>;
using Launch = HeroSkillScripts::Launch;

/// The turn of `v` about the vertical by `degrees`.
Vector3 Turned(Vector3 v, float degrees)
{
    return Quaternion::AngleAxis(degrees, Vector3::up()) * v;
}

// The points and directions of the building blocks, taken when a step runs.
Vector3 P(const PCActor& h) { return h.GetPosition(false); }
Vector3 F(const PCActor& h) { return h.transform().forward(); }
Vector3 B(PCActor& h) { return h.GetCrateBone(false).position(); }
Vector3 BoneOr(const PCActor& h, const engine::Ref<engine::SceneObject>& bone)
{
    // Without the bone the point falls back to the hero's own position, so a launch still has a
    // place to start from.
    return bone ? bone->transform().position() : P(h);
}
Vector3 BR(const PCActor& h) { return BoneOr(h, h.m_trArrowCrateBoneR); }
Vector3 BL(const PCActor& h) { return BoneOr(h, h.m_trArrowCrateBone); }
/// The ground-plane direction from P to `to`; the hero's forward when `to` stands at P.
Vector3 Toward(const PCActor& h, Vector3 to)
{
    const Vector3 d = VoMath::GetDirection(P(h), to, true);
    // A zero direction would leave a shot with no course and no rotation to look along, so the
    // forward stands in for it.
    return d == Vector3() ? F(h) : d;
}
Vector3 DB(PCActor& h) { return Toward(h, B(h)); }
Actor* E(const PCActor& h) { return VoUtil::GetEnemyActor(h.m_bEnemy, P(h), {}, -1.0f, false); }
Vector3 EnemyOr(const PCActor& h, Vector3 fallback)
{
    const Actor* e = E(h);
    return e != nullptr ? e->GetPosition(false) : fallback;
}
// The cast goes through the number, so a skill must have the same value in eAction and eSkill, or
// the damage of another skill is read.
double D(const PCActor& h, eAction skill) { return h.GetSkillAttack(static_cast<eSkill>(static_cast<int>(skill))); }

/// hit(sound or silent, sector, knock speed, reach) with the skill itself.
void Hit(PCActor& h, eAction skill, bool sound, float sector, float knock, float reach)
{
    // Here the machine works out the damage from the skill, whereas launches carry an attack value
    // of their own. The scripts pass a sector of 180, or -1 for hits around the hero.
    if (PCAction* machine = h.GetAction()) {
        machine->Attack(sound, sector, static_cast<eSkill>(static_cast<int>(skill)), knock, reach);
    }
}

/// An effect of the pool at `position` looking along `forward`, switched off after `seconds`.
engine::SceneObject* Effect(std::string_view path, Vector3 position, Vector3 forward, float seconds)
{
    ObjectPoolMgr* pool = MonoSingleton<ObjectPoolMgr>::Instance();
    engine::SceneObject* effect = pool != nullptr ? pool->CreateEffect(path) : nullptr;
    if (effect == nullptr) {
        return nullptr;
    }
    effect->transform().setPosition(position);
    // A zero forward leaves the rotation as the pool delivered it; Rain relies on this.
    if (forward != Vector3()) {
        effect->transform().setRotation(Quaternion::LookRotation(forward));
    }
    // The caller may still adjust the returned effect, as DaggerRain does with its scale, while
    // the timer keeps only a weak handle and does nothing if the object is gone.
    engine::Ref<engine::SceneObject> ref(effect);
    HeroSkillScripts::After(seconds, [ref]() {
        if (engine::SceneObject* object = ref.get()) {
            object->setActive(false);
        }
    });
    return effect;
}

/// A rain effect: its particles deal `damage` from the hero to the enemies they touch.
engine::SceneObject* Rain(PCActor& h, std::string_view path, Vector3 position, double damage, bool height, float seconds)
{
    engine::SceneObject* effect = Effect(path, position, Vector3(), seconds);
    if (effect != nullptr) {
        // An effect without this component is still shown but gets no damage from here.
        if (auto* contact = effect->getComponent<SkillParticleDamage>()) {
            contact->Set(damage, &h, height);
        }
    }
    return effect;
}

void Sound(const char* name)
{
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlaySound(name);
    }
}

/// A step of the script `seconds` after the entry (0: now) with the hero, when it still exists.
template <class F>
void At(const Hero& hero, float seconds, F step)
{
    // The closure copies the weak handle and the step, so both outlive the call of Run. The hero's
    // existence is the only condition checked here when the delay is over; whether the hero is
    // still in the skill's state is not asked.
    auto run = [hero, step]() {
        if (PCActor* h = hero.get()) {
            step(*h);
        }
    };
    // A step at 0 runs inside this call, before later steps are even scheduled. The first tornado
    // of FireTornado starts this way.
    if (seconds <= 0.0f) {
        run();
    } else {
        HeroSkillScripts::After(seconds, run);
    }
}

Launch Along(eWeapon kind, Vector3 position, Vector3 direction, double attack)
{
    // Fields not set here keep the defaults of Launch; the callers change speed, homing or
    // switch-off time afterwards, before Fire reads them.
    Launch l;
    l.kind = kind;
    l.position = position;
    l.direction = direction;
    l.attack = attack;
    return l;
}

/// Stands at a point along the hero's forward and is switched off after `off`.
void Standing(eAction skill, const Hero& hero, float at, eWeapon kind, Vector3 (*where)(PCActor&), float off)
{
    // `where` is a plain function pointer, so the lambdas handed in cannot capture anything. It is
    // called when the step runs, which puts the weapon at the hero's place at that time, not at
    // the one on entry.
    At(hero, at, [skill, kind, where, off](PCActor& h) {
        Launch l = Along(kind, where(h), F(h), D(h, skill));
        l.offAfter = off;
        HeroSkillScripts::Fire(h, l);
    });
}

/// Flies from B along `direction` with `speed`, switched off after `off` (-1: never).
void Flying(eAction skill, const Hero& hero, float at, eWeapon kind, Vector3 (*direction)(PCActor&), float speed, float off)
{
    At(hero, at, [skill, kind, direction, speed, off](PCActor& h) {
        Launch l = Along(kind, B(h), direction(h), D(h, skill));
        l.speed = speed;
        l.offAfter = off;
        HeroSkillScripts::Fire(h, l);
    });
}

/// A fan of five Gun shots from `from` around the ground direction from P to `from`.
void Fan(PCActor& h, eAction skill, Vector3 from)
{
    // The centre line runs from the hero's position through the muzzle, not along the forward, so
    // a bone held to one side swings the whole fan that way. The outer shots lie 45 degrees to
    // either side of that line.
    const Vector3 centre = Toward(h, from);
    for (float angle : {-45.0f, -22.5f, 0.0f, 22.5f, 45.0f}) {
        Launch l = Along(eWeapon::Gun, from, Turned(centre, angle), D(h, skill));
        l.speed = 20.0f;
        HeroSkillScripts::Fire(h, l);
    }
}

// F takes a const hero, and a pointer to it does not convert to the pointer type that Flying
// expects; this wrapper has the matching signature.
Vector3 ForwardOf(PCActor& h) { return F(h); }
Vector3 DBOf(PCActor& h) { return DB(h); }

/// The entry script of a script state.
void Run(eAction skill, const Hero& hero)
{
    // Cases that act at once use this pointer directly. It must not be captured by a delayed step,
    // which gets a freshly checked hero from At instead.
    PCActor* caster = hero.get();
    if (caster == nullptr) {
        return;
    }
    switch (skill) {
    case eAction::Agro:
        At(hero, 0.25f, [](PCActor& h) { HeroSkillScripts::Aura(h, 0.5f); });
        break;
    case eAction::DaggerRain: {
        // The rain starts on entry and stays over the spot where the hero stood then. Its height
        // is a fixed world height, independent of the ground under the hero.
        const Vector3 p = P(*caster);
        if (engine::SceneObject* rain = Rain(*caster, "Effect/DaggerRain", {p.x, 40.1f, p.z}, D(*caster, skill), false, 3.0f)) {
            rain->transform().setLocalScale({1.2f, 1.2f, 1.2f});
        }
        break;
    }
    case eAction::RevolvingShot: {
        // The attack is read once on entry, so all seven shots, from 0.36 s to 0.96 s, carry the
        // same value even if the hero's attack changes in between.
        const double d = D(*caster, skill);
        for (int k = 0; k < 7; ++k) {
            At(hero, 0.36f + 0.1f * static_cast<float>(k), [d](PCActor& h) {
                Launch l = Along(eWeapon::Wand, B(h), F(h), d);
                l.speed = 25.0f;
                l.passThrough = 0;
                HeroSkillScripts::Fire(h, l);
            });
        }
        break;
    }
    case eAction::DipShot:
        for (int k = 0; k < 4; ++k) {
            // The strikes walk away from the hero: k = 0 lands 1.5 units ahead of the bone at 0.8
            // s, and k = 3 lands 10.5 units ahead at 1.25 s. Each one starts from the bone as it
            // is at its own time.
            At(hero, 0.8f + 0.15f * static_cast<float>(k), [skill, k](PCActor& h) {
                Launch l = Along(eWeapon::AirAttack, B(h) + F(h) * (1.5f + 3.0f * static_cast<float>(k)), F(h), D(h, skill));
                l.offAfter = 1.5f;
                HeroSkillScripts::Fire(h, l);
            });
        }
        break;
    case eAction::IceDipShot:
        At(hero, 0.8f, [skill](PCActor& h) { Hit(h, skill, true, 180.0f, 15.0f, 6.0f); });
        break;
    case eAction::ContinuitySword:
        // The delay is 2 divided by 1.7, about 1.18 s.
        Standing(skill, hero, 2.0f / 1.7f, eWeapon::ContinuitySword, [](PCActor& h) { return B(h) + Vector3(0, 0.5f, 0); }, 2.5f);
        break;
    case eAction::FirePillar:
        Standing(skill, hero, 0.45f, eWeapon::AirAttack2, [](PCActor& h) { return P(h) + Vector3(0, 0.01f, 0); }, 4.0f);
        break;
    case eAction::Ekard_Evolution:
        PCTransformation::Evolution(*caster);
        break;
    case eAction::FireDragon:
        At(hero, 0.45f, [skill](PCActor& h) {
            // The dragon carries no damage: the two area hits around the hero deal it.
            Launch l = Along(eWeapon::FireDragon, EnemyOr(h, P(h)), F(h), 0.0);
            l.offAfter = 7.5f;
            l.hitsUntil = 0.5f;
            HeroSkillScripts::Fire(h, l);
            Hit(h, skill, false, -1.0f, 0.0f, 5.0f);
        });
        // The second hit comes 4.5 s after the first, with a shorter reach but with a knock speed;
        // the first one has none. Both centre on the hero, even when the dragon stands at an
        // enemy.
        At(hero, 4.95f, [skill](PCActor& h) { Hit(h, skill, false, -1.0f, 15.0f, 3.5f); });
        break;
    case eAction::WaterDragon:
        Standing(skill, hero, 0.45f, eWeapon::WaterDragon, [](PCActor& h) { return EnemyOr(h, P(h)); }, 7.5f);
        break;
    case eAction::GolemAttack:
        Standing(skill, hero, 0.3f, eWeapon::GolemAttack, [](PCActor& h) { return P(h) - F(h) * 3.0f + Vector3(0, 0.1f, 0); },
                 7.5f);
        break;
    case eAction::IceAwl:
        Standing(skill, hero, 0.45f, eWeapon::IceAwl, [](PCActor& h) { return P(h); }, 7.5f);
        break;
    case eAction::SwordWave:
        // Each whoosh leads its hit by 0.06 s (0.6 before 0.66, 1.07 before 1.13), so the pairs
        // have to be moved together.
        At(hero, 0.6f, [](PCActor&) { Sound("Sword Whoosh"); });
        At(hero, 1.07f, [](PCActor&) { Sound("Sword Whoosh"); });
        At(hero, 0.66f, [skill](PCActor& h) { Hit(h, skill, true, 180.0f, 3.0f, 4.0f); });
        At(hero, 1.13f, [skill](PCActor& h) { Hit(h, skill, true, 180.0f, 3.0f, 4.0f); });
        // The wave that deals damage and the effect below start together but are separate objects:
        // the wave has no switch-off timer and follows the ground direction to the bone, while the
        // effect looks along the forward and goes off after 7 s.
        Flying(skill, hero, 2.36f, eWeapon::SwordWave, &DBOf, 35.0f, -1.0f);
        At(hero, 2.36f, [](PCActor& h) { Effect("Effect/SwordWave", B(h), F(h), 7.0f); });
        break;
    case eAction::RotatingSheath:
        Standing(skill, hero, 0.86f, eWeapon::RotatingSheath, [](PCActor& h) { return B(h) + Vector3(0, 0.1f, 0); }, 0.9f);
        break;
    case eAction::LightningRain:
        At(hero, 0.2f, [skill](PCActor& h) { Rain(h, "Effect/Skill 2", P(h) + Vector3(0, 1.5f, 0), D(h, skill), false, 4.0f); });
        break;
    case eAction::LanceHomming: {
        const double d = D(*caster, skill);
        // Shared by the ten closures and kept alive by them, because Run has returned long before
        // the first one fires. It counts launches, not attempts.
        auto launched = std::make_shared<int>(0);
        for (int attempt = 0; attempt < 10; ++attempt) {
            At(hero, 0.66f + 0.1f * static_cast<float>(attempt), [d, launched](PCActor& h) {
                Actor* target = E(h);
                if (target == nullptr) {
                    return;  // an attempt without an enemy uses no angle
                }
                constexpr float Angles[] = {-140.0f, -100.0f, 100.0f, 140.0f};
                // The angle follows the launch count: if the first two attempts find no enemy, the
                // third still uses -140, and the fifth launch starts over at -140.
                const float angle = Angles[(*launched)++ % 4];
                Launch l = Along(eWeapon::Lance, P(h) + Vector3(0, 1.0f, 0) - F(h) * 1.2f, Turned(F(h), angle), d);
                l.speed = 15.0f;
                l.homingTarget = target;
                l.homingAngle = 12.0f;
                l.homingAdd = true;
                l.passThrough = 0;
                HeroSkillScripts::Fire(h, l);
            });
        }
        break;
    }
    case eAction::AllHeal:
        At(hero, 0.7f, [](PCActor& h) {
            if (MainToIngameCombatBase* driver = MainToIngameCombatBase::Current()) {
                // The hero's side flag is passed along with the amount, and the buff is read at
                // 0.7 s, not on entry.
                driver->HerosHeal(h.m_bEnemy, static_cast<float>(h.GetSkillBuff(eSkill::AllHeal)));
            }
        });
        break;
    case eAction::CrossSwordDance:
        Flying(skill, hero, 2.066f, eWeapon::CrossSwordDance, &ForwardOf, 50.0f, 1.2f);
        break;
    case eAction::PhoneixSword:
        // This skill launches the CrossSwordDance weapon as well; what sets it apart is the
        // direction, the speed, the time and the effect added below.
        Flying(skill, hero, 2.066f, eWeapon::CrossSwordDance, &DBOf, 35.0f, 2.0f);
        At(hero, 2.066f, [](PCActor& h) { Effect("Effect/PhoneixSword", B(h) - F(h) * 1.26f, F(h), 7.0f); });
        break;
    case eAction::LightningPunch:
        At(hero, 0.5f, [skill](PCActor& h) { Hit(h, skill, true, -1.0f, 5.0f, 3.5f); });
        At(hero, 0.93f, [skill](PCActor& h) { Hit(h, skill, true, -1.0f, 20.0f, 3.5f); });
        break;
    case eAction::IceSpike: {
        const double d = D(*caster, skill);
        // The loop starts at 2 to leave the ground next to the hero free: the first spike rises 3
        // units ahead at 0.66 s, the last (k = 11) 16.5 units ahead at 1.56 s. Since each is
        // placed from the current position and forward, the row bends when the hero turns.
        for (int k = 2; k <= 11; ++k) {
            At(hero, 0.66f + 0.1f * static_cast<float>(k - 2), [d, k](PCActor& h) {
                Launch l = Along(eWeapon::Spike2, P(h) + Vector3(0, 0.05f, 0) + F(h) * (1.5f * static_cast<float>(k)), F(h), d);
                l.passThrough = 0;
                l.offAfter = 3.0f;
                HeroSkillScripts::Fire(h, l);
            });
        }
        break;
    }
    case eAction::CatSwordsmanship:
        for (int k = 0; k < 8; ++k) {
            // Eight hits from about 0.57 s to 1.03 s, each dealt separately, so the count of the
            // loop sets the skill's total damage.
            At(hero, 0.5666f + 0.066f * static_cast<float>(k), [skill](PCActor& h) { Hit(h, skill, true, 180.0f, 3.0f, 3.0f); });
        }
        break;
    case eAction::SwordRain:
        At(hero, 1.53f, [skill](PCActor& h) { Rain(h, "Effect/SwordRain", P(h), D(h, skill), true, 4.0f); });
        At(hero, 2.6f, [skill](PCActor& h) {
            // The sword starts at the enemy itself, or 3 units ahead when there is none, and
            // carries one and a half times the skill's attack. The rain above deals the plain
            // value.
            Launch l = Along(eWeapon::ULTSword, EnemyOr(h, P(h) + DB(h) * 3.0f), DB(h), D(h, skill) * 1.5);
            l.speed = 35.0f;
            l.offAfter = 1.2f;
            HeroSkillScripts::Fire(h, l);
        });
        break;
    case eAction::TearGround:
        At(hero, 2.33f, [skill](PCActor& h) { Hit(h, skill, true, 180.0f, 15.0f, 6.0f); });
        break;
    case eAction::LightningSword:
        Flying(skill, hero, 1.43333f, eWeapon::CrossSwordDance, &DBOf, 35.0f, 1.2f);
        break;
    case eAction::MultiShot:
        At(hero, 0.23f, [skill](PCActor& h) { Fan(h, skill, BR(h)); });
        At(hero, 1.0f, [skill](PCActor& h) { Fan(h, skill, B(h)); });
        break;
    case eAction::GroundHit:
        for (int k = 1; k <= 10; ++k) {
            // The blasts run outwards one unit per 0.1 s, from 1 unit at 2.0 s to 10 units at 2.9
            // s, each turned by its own random angle of up to 5 degrees.
            At(hero, 2.0f + 0.1f * static_cast<float>(k - 1), [skill, k](PCActor& h) {
                const Vector3 spread = Turned(F(h), static_cast<float>(VoUtil::RandomRange(-5, 5)));
                Launch l = Along(eWeapon::GroundHit, P(h) + spread * static_cast<float>(k), F(h), D(h, skill));
                l.passThrough = 0;
                if (WeaponActor* blast = HeroSkillScripts::Fire(h, l)) {
                    // The scale grows with the distance: 1.7 for k = 1 and 2.6 for k = 10. It is
                    // set on each firing, because the weapon comes from a pool and would otherwise
                    // keep an earlier size.
                    const float scale = 1.5f + 0.1f * static_cast<float>(k + 1);
                    blast->transform().setLocalScale({scale, scale, scale});
                }
            });
        }
        break;
    case eAction::SwordDanceExplosion:
        At(hero, 0.56f, [skill](PCActor& h) { Hit(h, skill, true, 180.0f, 18.0f, 6.0f); });
        break;
    case eAction::MultiSwordSlash:
        for (float t : {0.666f, 1.6f, 2.1f}) {
            At(hero, t, [skill](PCActor& h) { Hit(h, skill, true, 180.0f, 3.0f, 4.0f); });
        }
        break;
    case eAction::HommingShot: {
        struct Volley {
            float at;
            bool right;
            bool left;
        };
        // Three volleys from both hands, then one shot from the right and one from the left: eight
        // shots in all.
        constexpr Volley volleys[] = {{2.5f, true, true}, {2.733f, true, true}, {2.933f, true, true}, {3.166f, true, false},
                                      {3.233f, false, true}};
        for (const Volley& v : volleys) {
            At(hero, v.at, [skill, v](PCActor& h) {
                // The turn comes before the launches, which read the bones and the forward
                // afterwards. Without an enemy, or with one standing at the hero's position, the
                // facing is left alone.
                if (const Actor* target = E(h)) {
                    const Vector3 face = VoMath::GetDirection(P(h), target->GetPosition(false), true);
                    if (face != Vector3()) {
                        h.Rotate(face);
                    }
                }
                for (bool right : {true, false}) {
                    // Skips the hand that this volley does not use.
                    if (right ? !v.right : !v.left) {
                        continue;
                    }
                    Launch l = Along(eWeapon::Gun, right ? BR(h) : BL(h), F(h), D(h, skill));
                    l.speed = 20.0f;
                    l.passThrough = 0;
                    HeroSkillScripts::Fire(h, l);
                }
            });
        }
        break;
    }
    case eAction::LightiningMissile:
        for (float t : {2.16f, 2.33f, 2.46f, 2.63f}) {
            At(hero, t, [skill](PCActor& h) {
                Launch l = Along(eWeapon::LightiningMissile, BR(h), DB(h), D(h, skill));
                l.speed = 20.0f;
                l.passThrough = 0;
                HeroSkillScripts::Fire(h, l);
            });
        }
        break;
    case eAction::BlackFlower:
        PCTransformation::BlackFlower(*caster);
        break;
    default:
        break;
    }
}

}  // namespace

void HeroSkillScripts::After(float seconds, engine::Action<> step)
{
    // Without a scheduler the step is dropped, not run early.
    if (VoCoroutineSGT* scheduler = Single::Coroutine()) {
        scheduler->WaitTime(std::move(step), seconds, false);
    }
}

WeaponActor* HeroSkillScripts::Fire(PCActor& hero, const Launch& launch)
{
    ObjectPoolMgr* pool = MonoSingleton<ObjectPoolMgr>::Instance();
    engine::SceneObject* object = pool != nullptr ? pool->CrateLineObject(launch.kind, false) : nullptr;
    WeaponActor* shot = object != nullptr ? object->getComponent<WeaponActor>() : nullptr;
    PCAction* machine = hero.GetAction();
    if (shot == nullptr || machine == nullptr) {
        return nullptr;  // the pool is out: this launch is skipped
    }
    // A fixed rotation keeps the object's pose apart from its flight direction, as the tornadoes
    // need. A zero direction takes the same path, since there is nothing to look along.
    const Quaternion rotation = launch.fixedRotation || launch.direction == Vector3()
                                    ? launch.rotation
                                    : Quaternion::LookRotation(launch.direction);
    // Homing follows from the target alone; the homing angle and the add flag have no effect on
    // this choice.
    const bool homing = launch.homingTarget != nullptr;
    shot->SetStartPosition(launch.position, rotation, launch.direction, *machine, launch.speed, nullptr, homing,
                           launch.homingTarget, 0, 0, launch.passThrough, launch.attack, launch.homingAngle, false,
                           launch.homingAdd);
    // A negative time means that no switch-off timer is started here. The timer is set after the
    // start call, once the weapon has its new launch.
    if (launch.offAfter >= 0.0f) {
        shot->WaitTimeOff(launch.offAfter, launch.hitsUntil);
    }
    // Callers that adjust the weapon further must test the result, since a skipped launch returns
    // null.
    return shot;
}

void HeroSkillScripts::Aura(PCActor& hero, float s)
{
    ObjectPoolMgr* pool = MonoSingleton<ObjectPoolMgr>::Instance();
    engine::SceneObject* aura = pool != nullptr ? pool->CreateEffect("Effect/MagicAuraYellow") : nullptr;
    if (aura == nullptr) {
        return;
    }
    engine::Transform& t = aura->transform();
    // Parented first, because the local position, scale and rotation below are meant relative to
    // the hero; the aura then moves along with it.
    t.setParent(&hero.transform(), false);
    t.setLocalPosition({0.0f, 0.1f, 0.0f});
    t.setLocalScale({s, s, -1.0f});
    t.setLocalRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
    engine::Ref<engine::SceneObject> ref(aura);
    After(1.2f, [ref]() {
        if (engine::SceneObject* object = ref.get()) {
            object->setActive(false);
        }
    });
}

engine::Action<> HeroSkillScripts::Script(eAction skill, PCAction& machine)
{
    // These states get an empty action instead of an entry script. FlyingSword and FireTornado are
    // served by Shot, which waits for a target point.
    if (skill == eAction::LanceShot || skill == eAction::FlyingSword || skill == eAction::FireTornado) {
        return {};
    }
    // The closure keeps a plain pointer, so the machine must outlive it. The hero is looked up
    // when the closure is called, not when it is built.
    PCAction* owner = &machine;
    return engine::Action<>([skill, owner]() { Run(skill, Hero(owner->m_Actor.get())); });
}

engine::Action<Vector3> HeroSkillScripts::Shot(eAction skill, PCAction& machine)
{
    PCAction* owner = &machine;
    // Every skill but this one falls through to the tornadoes, so another aimed skill needs its
    // own branch ahead of them.
    if (skill == eAction::FlyingSword) {
        return engine::Action<Vector3>([owner](Vector3 target) {
            if (PCActor* h = owner->m_Actor.get()) {
                Launch l = Along(eWeapon::Slash, B(*h), Toward(*h, target), D(*h, eAction::FlyingSword));
                l.speed = 25.0f;
                Fire(*h, l);
            }
        });
    }
    // FireTornado: seven tornadoes 0.3 s apart, each aimed at the nearest enemy or, without one, at
    // the last point aimed at.
    return engine::Action<Vector3>([owner](Vector3 target) {
        PCActor* caster = owner->m_Actor.get();
        if (caster == nullptr) {
            return;
        }
        // The aim is shared by the seven steps: a position found by the third tornado is where the
        // fourth goes if no enemy is left by then. The given target counts only until the first
        // enemy is found.
        auto aim = std::make_shared<Vector3>(target);
        for (int k = 0; k < 7; ++k) {
            At(Hero(caster), 0.3f * static_cast<float>(k), [aim](PCActor& h) {
                if (const Actor* e = E(h)) {
                    *aim = e->GetPosition(false);
                }
                // The random turn of up to 45 degrees to either side is drawn anew for each
                // tornado, so they spread around the aim.
                const Vector3 direction = Turned(Toward(h, *aim), static_cast<float>(VoUtil::RandomRange(-45, 45)));
                Launch l = Along(eWeapon::FireTornado, P(h) + F(h) * 0.5f, direction, D(h, eAction::FireTornado));
                l.fixedRotation = true;
                l.rotation = Quaternion::Euler(-90.0f, 0.0f, 0.0f);
                l.speed = 5.0f;
                if (WeaponActor* tornado = Fire(h, l)) {
                    tornado->OnThisFiring(10.0f, [](WeaponActor& weapon) { weapon.m_bScale = true; });
                }
            });
        }
    });
}
