#pragma once
// What the projectile motion states share: the targets of a shot's side and one hit on a target.

#include "combat/actions/Actor.h"
#include "data/VoUtil_Data.h"

class WeaponActor;
class KrAction;

namespace ProjectileHits {

/// The possible targets of the shot's side (its m_bEnemy): the current wave, or in the duel the other
/// side's heroes; null without them.
const VoUtil::ActorDictionary* Targets(const WeaponActor& shot);
/// A target that exists, is not dead, has a machine and whose machine is not in Die.
bool Qualifies(Actor* target);
/// The body that launched the shot (the attacker of its hits); null without one.
Actor* Launcher(const WeaponActor& shot);
/// One hit: SetDamege(damage, critical, 0, attacker, "", effect and camera move on, type None).
void Hit(Actor& target, double damage, bool critical, Actor* attacker);
/// Knocks the target back: its damage direction along the ground from `from`, its machine's slide speed
/// and Damage with fade 0.2. A negative speed keeps the machine's own.
void KnockBack(Actor& target, engine::Vector3 from, float fDamageMoveSpeed);

}  // namespace ProjectileHits
