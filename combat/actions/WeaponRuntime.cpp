/*
 * Keeps three function pointers that a higher layer hands in through Register, and forwards each
 * query of the projectile to its pointer. Before registration nothing is called: the machine comes
 * back null, the guide line false and the attack 0.
 */
#include "combat/actions/WeaponRuntime.h"

#include "combat/actions/WeaponAction.h"

namespace {

WeaponRuntime::MachineMaker g_makeMachine = nullptr;
WeaponRuntime::GuideLine g_guideLine = nullptr;
WeaponRuntime::AttackOf g_attackOf = nullptr;

}  // namespace

void WeaponRuntime::Register(MachineMaker makeMachine, GuideLine guideLine, AttackOf attackOf)
{
    g_attackOf = attackOf;
    g_makeMachine = makeMachine;
    g_guideLine = guideLine;
}

std::shared_ptr<WeaponAction> WeaponRuntime::MakeMachine(eWeapon kind)
{
    return g_makeMachine != nullptr ? g_makeMachine(kind) : nullptr;
}

bool WeaponRuntime::FindGuideLine(Actor& owner, int index, engine::PhysicsHit& hit, engine::Vector3& forward)
{
    return g_guideLine != nullptr && g_guideLine(owner, index, hit, forward);
}

double WeaponRuntime::MonsterAttack(Actor& monster)
{
    return g_attackOf != nullptr ? g_attackOf(monster) : 0.0;
}
