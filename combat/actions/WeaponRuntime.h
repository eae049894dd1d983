#pragma once
// The projectile's machines by kind, the guide lasers of monster owners and their attack live a layer above the
// projectile. That layer registers them here when the program starts; the projectile asks
// through these records.

#include <memory>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/eWeapon.h"

class Actor;
class WeaponAction;

/// The registered parts of the projectile runtime.
class WeaponRuntime {
public:
    /// The machine a projectile of the kind builds at its first start.
    using MachineMaker = std::shared_ptr<WeaponAction> (*)(eWeapon kind);
    /// A monster owner's guide line `index` for a guided wall rebound: its last wall hit and its forward;
    /// false when the owner has no guide lines (then the shot reflects on the wall it met).
    using GuideLine = bool (*)(Actor& owner, int index, engine::PhysicsHit& hit, engine::Vector3& forward);

    /// A monster's Attack1 of its current row.
    using AttackOf = double (*)(Actor& monster);

    static void Register(MachineMaker makeMachine, GuideLine guideLine, AttackOf attackOf);
    /// The kind's machine; null while nothing is registered.
    static std::shared_ptr<WeaponAction> MakeMachine(eWeapon kind);
    static bool FindGuideLine(Actor& owner, int index, engine::PhysicsHit& hit, engine::Vector3& forward);
    /// 0 while nothing is registered.
    static double MonsterAttack(Actor& monster);
};
