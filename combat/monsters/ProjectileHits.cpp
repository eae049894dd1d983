/*
 * Stateless helpers through which projectile states choose targets, deal a hit and push the victim
 * back. Qualifies is a separate test: Hit and KnockBack do not look at whether the target is dead.
 */
#include "combat/monsters/ProjectileHits.h"

#include "combat/actions/KrAction.h"
#include "combat/actions/WeaponActor.h"
#include "framework/VoMath.h"

namespace ProjectileHits {

const VoUtil::ActorDictionary* Targets(const WeaponActor& shot)
{
    return VoUtil::GetDicEnemyActor(shot.m_bEnemy);
}

bool Qualifies(Actor* target)
{
    if (target == nullptr || target->m_bDie) {
        return false;
    }
    const KrAction* machine = target->GetAction();
    return machine != nullptr && !machine->IsState(eAction::Die);
}

Actor* Launcher(const WeaponActor& shot)
{
    // An action on the shot decides the result even when its actor is null; the crate owner counts
    // only for shots without an action.
    if (shot.m_pCrateOwerAction) {
        return shot.m_pCrateOwerAction->m_pActor.get();
    }
    return shot.m_pCrateOwner.get();
}

void Hit(Actor& target, double damage, bool critical, Actor* attacker)
{
    target.SetDamege(damage, critical, 0.0, attacker, "", true, true, eMonsterType::None);
}

void KnockBack(Actor& target, engine::Vector3 from, float fDamageMoveSpeed)
{
    // Direction and slide speed are stored before the change of state, so both are in place when
    // Damage is entered. A speed of 0 still overwrites the machine's own.
    target.m_vDamageDirection = VoMath::GetDirection(from, target.transform().position(), true);
    KrAction* machine = target.GetAction();
    if (machine == nullptr) {
        return;
    }
    if (fDamageMoveSpeed >= 0.0f) {
        machine->m_fDamageMoveSpeed = fDamageMoveSpeed;
    }
    machine->ChangeToState(eAction::Damage, 0.2f);
}

}  // namespace ProjectileHits
