/*
 * Looks for one monster close to this object on each physics step and applies the effects chosen
 * by its flags. Nothing is remembered between steps, so a monster that stays in reach gets the
 * effect calls again every step.
 */
#include "combat/monsters/CircleMoveAttackAction.h"

#include "combat/actions/KrAction.h"
#include "combat/actions/PCActor.h"
#include "combat/monsters/MonsterActor.h"
#include "combat/monsters/MonsterInfo.h"
#include "data/VoUtil_Data.h"
#include "framework/Single.h"
#include "framework/VoPhysicsSGT.h"

namespace {

constexpr float Reach = 0.3f;

}  // namespace

void CircleMoveAttackAction::FixedUpdate()
{
    const MonsterInfo* waves = MonsterInfo::Instance();
    const PCActor* hero = waves != nullptr ? waves->pPCActor.get() : nullptr;
    if (hero == nullptr || !hero->m_bTatget) {
        return;
    }
    const engine::Vector3 at = transform().position();
    // The cast yields null both when nobody is in reach and when the actor found is not a monster.
    MonsterActor* monster = dynamic_cast<MonsterActor*>(VoUtil::GetEnemyActor(false, at, {}, Reach, true));
    if (monster == nullptr || !monster->m_MonsterData) {
        return;
    }
    if (!Single::Physics()->CheckRayAllInCollision(at, monster->transform().position()).empty()) {
        return;
    }
    const KrAction* machine = monster->GetAction();
    // Both checks are needed to cover a monster out of HP but not yet in its Die state, and the
    // reverse.
    if (monster->m_MonsterData->HP <= 0.0 || (machine != nullptr && machine->IsState(eAction::Die))) {
        return;
    }
    if (bFire) {
        monster->SetFire(false);
    }
    if (bPoison) {
        monster->SetPoison(false);
    }
}
