// Hands the projectile its machines by kind, the guide lasers of its monster owners and their attack.

#include <iterator>

#include "combat/actions/WeaponRuntime.h"
#include "combat/monsters/AngleNowAttackAction.h"
#include "combat/monsters/EGA_Laser.h"
#include "combat/monsters/FlameThrowerAction.h"
#include "combat/monsters/LineThrowAction.h"
#include "combat/monsters/MonsterActor.h"
#include "combat/monsters/NowAttackAction.h"

namespace {

// Builds a new machine on every call, so projectiles of the same kind do not share one. Kinds
// grouped under one return get the same class and numbers. A kind without a case of its own gets a
// LineThrowAction built with its default arguments, so the result is not null.
std::shared_ptr<WeaponAction> MakeMachine(eWeapon kind)
{
    switch (kind) {
    case eWeapon::FlamethrowerPointyRed:
    case eWeapon::Laserbeam4:
    case eWeapon::FlamethrowerPointyRed2: return std::make_shared<FlameThrowerAction>();
    case eWeapon::FireNovaRed: return std::make_shared<NowAttackAction>();
    case eWeapon::FireBall: return std::make_shared<LineThrowAction>(0.0f, 0.0f, 1.0f);
    case eWeapon::FireBallBoss: return std::make_shared<LineThrowAction>(0.0f, 0.0f, 0.7f);
    case eWeapon::IceAttackSkill: return std::make_shared<AngleNowAttackAction>(22.5f, 9.0f);
    case eWeapon::AirAttack: return std::make_shared<NowAttackAction>(0.06f, 1, 5.0f, 0.0f);
    case eWeapon::AirAttack2:
    case eWeapon::IceAwl: return std::make_shared<NowAttackAction>(0.06f, 1, 15.0f, 0.0f);
    case eWeapon::FireCircle: return std::make_shared<TicAttackAction>();
    case eWeapon::ScytheOfDeath: return std::make_shared<NowAttackAction>(0.5f, 1, 0.0f, 0.0f);
    case eWeapon::PushAttack: return std::make_shared<PushAttackAction>();
    case eWeapon::ContinuitySword:
    case eWeapon::RotatingSheath: return std::make_shared<NowAttackAction>(0.06f, 60, 0.0f, 0.05f);
    case eWeapon::FireDragon:
    case eWeapon::WaterDragon: return std::make_shared<NowAttackAction>(1.0f, 2, 5.0f, 2.0f);
    case eWeapon::GolemAttack: return std::make_shared<NowAttackAction>(1.25f, 1, 15.0f, 0.0f);
    case eWeapon::Spike2: return std::make_shared<NowAttackAction>(0.05f, 1, 10.0f, 0.0f);
    case eWeapon::ULTSword: return std::make_shared<NowAttackAction>(0.05f, 1, 15.0f, 0.0f);
    case eWeapon::GroundHit: return std::make_shared<NowAttackAction>(0.06f, 1, 0.0f, 10.0f);
    default: return std::make_shared<LineThrowAction>();
    }
}

// Copies out the hit and direction of the owner's guide laser number `index`. On every false
// return `hit` and `forward` are left as the caller passed them, so they may be used only after
// true.
bool GuideLine(Actor& owner, int index, engine::PhysicsHit& hit, engine::Vector3& forward)
{
    const MonsterActor* monster = dynamic_cast<const MonsterActor*>(&owner);
    // The range check must come before the std::next below, since stepping past the end of the
    // list is undefined. Index 2 needs at least three entries.
    if (monster == nullptr || monster->GetThrowLineAngle(eAction::None, true).arr.empty() || index < 0 ||
        index >= static_cast<int>(monster->m_listGuidEffect.size())) {
        return false;
    }
    const engine::SceneObject* line = std::next(monster->m_listGuidEffect.begin(), index)->get();
    const EGA_Laser* laser = line != nullptr ? line->getComponent<EGA_Laser>() : nullptr;
    if (laser == nullptr) {
        return false;
    }
    hit = laser->HitInfo;
    forward = line->transform().forward();
    return true;
}

// An owner that is not a monster, or a monster without its data row, counts as 0 attack.
double AttackOf(Actor& owner)
{
    const MonsterActor* monster = dynamic_cast<const MonsterActor*>(&owner);
    return monster != nullptr && monster->m_MonsterData ? monster->m_MonsterData->Attack1 : 0.0;
}

// The variable exists so that its initialiser runs the registration during static initialisation;
// the three functions are reached through the pointers handed over here, not by name.
const bool registered = [] {
    WeaponRuntime::Register(&MakeMachine, &GuideLine, &AttackOf);
    return true;
}();

}  // namespace
