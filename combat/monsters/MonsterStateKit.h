#pragma once
// Small pieces the shared monster attack states have in common: the owner as a monster, the heroes it
// goes for, the plain hit on a hero and the plain launch of a pooled projectile.

#include "combat/actions/KrAction.h"
#include "engine/core/Math.h"
#include "framework/eWeapon.h"

class MonsterActor;
class PCActor;
class WeaponActor;

namespace monsterstate {

/// The machine's owner as a monster, or null.
MonsterActor* Mob(const KrAction& machine);
/// The wave manager's main hero, or null.
PCActor* MainHero();
/// The hero the driver sends a monster at `from` after, or null.
PCActor* TargetPc(engine::Vector3 from);
/// The fixed physics step, seconds.
float StepTime();
/// The clip's normalised time lies strictly inside (from, to).
inline bool Inside(float t, float from, float to) { return from < t && t < to; }
/// `v` turned by `degrees` about the world up axis.
engine::Vector3 Turn(engine::Vector3 v, float degrees);

/// The monster's row Attack1 on the hero: not critical, ratio 0, the monster as attacker, no text,
/// effect and camera move on, no damage type. Nothing for a null hero or a monster without a row.
void HitHero(PCActor* hero, MonsterActor& monster);

/// How a monster's projectile is fired when nothing else is said: no parent, no homing, no target,
/// no rebounds, no pass-through, attack 0 (the hit rule decides), homing angle 20, knock-back allowed.
struct Launch {
    engine::Transform* parent = nullptr;
    bool homing = false;
    int rebounds = 0;
    int wallRebounds = 0;
    int passThrough = 0;
    float homingAngle = 20.0f;
};

/// A projectile of `kind` from the monsters' pool; null when the kind has no template.
WeaponActor* Take(eWeapon kind);
/// Fires `shot` from `pos`, turned to `rotation`, along `direction` at `speed` for `machine`.
void Fire(WeaponActor& shot, engine::Vector3 pos, engine::Quaternion rotation, engine::Vector3 direction, KrAction& machine,
          float speed, const Launch& how = {});
/// Take and Fire in one; the projectile, or null when none could be taken.
WeaponActor* Shoot(eWeapon kind, engine::Vector3 pos, engine::Quaternion rotation, engine::Vector3 direction, KrAction& machine,
                   float speed, const Launch& how = {});

/// Switches the projectile off `seconds` later (the scheduler's timer, dropped on a change of play
/// mode). The one place the states' delayed switch-offs go through.
void SwitchOffLater(WeaponActor* shot, float seconds);

/// A copy of the effect at `path` placed at `pos`, its local scale times `scale`, destroyed after
/// `seconds`; nothing without a template.
void Effect(const char* path, engine::Vector3 pos, float scale, float seconds);

}  // namespace monsterstate
