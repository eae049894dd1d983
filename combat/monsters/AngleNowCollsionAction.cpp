/*
 * Tests on each physics step whether the hero stands in a cone that opens from the weapon along
 * its forward axis. The weapon's m_bOneCollsionCheck is the shared switch: a hit clears it here,
 * and no further hit lands until it is set again elsewhere.
 */
#include "combat/monsters/AngleNowCollsionAction.h"

#include <cmath>

#include "combat/actions/PCActor.h"
#include "combat/actions/WeaponActor.h"
#include "combat/monsters/MonsterInfo.h"
#include "framework/Single.h"
#include "framework/VoPhysicsSGT.h"

AngleNowCollsionAction::AngleNowCollsionAction(eAction eStateID, std::string strAnimName, KrAction* krAction, float fAngle,
                                               float fLen)
    : LocalAction(eStateID, std::move(strAnimName), krAction), m_fAngle(fAngle), m_fLen(fLen)
{
    Init();
}

void AngleNowCollsionAction::OnFixedUpdate(eAction eStateID)
{
    LocalAction::OnFixedUpdate(eStateID);
    WeaponActor* shot = m_KrAction != nullptr ? m_KrAction->GetActor<WeaponActor>() : nullptr;
    const MonsterInfo* waves = MonsterInfo::Instance();
    PCActor* hero = waves != nullptr ? waves->pPCActor.get() : nullptr;
    if (shot == nullptr || hero == nullptr || !shot->m_bOneCollsionCheck) {
        return;
    }
    const engine::Vector3 offset = hero->GetPosition(false) - shot->GetPosition(false);
    const float angle = Single::Physics()->GetAngleToPosition(offset.normalized(), shot->transform().forward(), true);
    // The absolute value makes both sides count alike. With an angle of 30 and a reach of 4, a
    // hero 3 ahead and 3 higher is 4.24 away and out of reach.
    if (std::fabs(angle) <= m_fAngle && offset.magnitude() <= m_fLen) {
        shot->m_bOneCollsionCheck = false;
        hero->SetDamege(shot->GetMobAttack(), false, 0.0, shot->GetMobActor(), "", true, true, eMonsterType::None);
    }
}
