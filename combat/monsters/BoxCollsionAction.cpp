/*
 * Tests party heroes against a flat box stretching ahead of a projectile and damages those inside.
 * The constructor picks the box size from the projectile's kind, and each physics step turns hero
 * offsets into the projectile's frame to compare them with it. The projectile's
 * m_bOneCollsionCheck flag arms the test, and the first step that hits someone clears it.
 */
#include "combat/monsters/BoxCollsionAction.h"

#include <cmath>

#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/actions/PCActor.h"
#include "combat/actions/WeaponActor.h"
#include "framework/Single.h"
#include "framework/VoPhysicsSGT.h"

BoxCollsionAction::BoxCollsionAction(eAction eStateID, std::string strAnimName, KrAction* krAction)
    : LocalAction(eStateID, std::move(strAnimName), krAction)
{
    // Other kinds keep a zero-sized box, which no hero can be inside, since z cannot be both at
    // least 0 and below 0.
    if (const WeaponActor* shot = krAction != nullptr ? krAction->GetActor<WeaponActor>() : nullptr) {
        pCollider = shot->gameObject().getComponent<engine::BoxCollider>();
        switch (shot->m_eWeapon) {
        case eWeapon::FlamethrowerPointyRed: fX = 0.5f; fZ = 4.5f; break;
        case eWeapon::Laserbeam4: fX = 0.25f; fZ = 50.0f; break;
        case eWeapon::FlamethrowerPointyRed2: fX = 0.8f; fZ = 50.0f; break;
        default: break;
        }
    }
    Init();
}

void BoxCollsionAction::OnFixedUpdate(eAction eStateID)
{
    LocalAction::OnFixedUpdate(eStateID);
    WeaponActor* shot = m_KrAction != nullptr ? m_KrAction->GetActor<WeaponActor>() : nullptr;
    MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    if (shot == nullptr || driver == nullptr || !shot->m_bOneCollsionCheck || shot->GetMobActor() == nullptr) {
        return;
    }
    // This yaw brings the shot's forward onto world forward, so turned offsets read as sideways x
    // and ahead z. For a shot facing +x, a hero 3 units along +x becomes z = 3, inside a length of
    // 4.5. Height is not compared.
    const float yaw = Single::Physics()->GetAngleToPosition(shot->transform().forward(), engine::Vector3::forward(), true);
    const engine::Quaternion turn = engine::Quaternion::AngleAxis(yaw, engine::Vector3::up());
    const engine::Vector3 from = shot->GetPosition(false);
    for (PCActor* hero : driver->HeroBodies(false)) {
        if (!hero->gameObject().activeInHierarchy()) {
            continue;
        }
        const engine::Vector3 local = turn * (hero->GetPosition(false) - from);
        if (local.z >= 0.0f && local.z < fZ * fScale && std::fabs(local.x) < fX * fScale) {
            // The loop goes on after the flag is cleared, so other heroes in the box are hurt in
            // the same step.
            shot->m_bOneCollsionCheck = false;
            hero->SetDamege(shot->GetMobAttack(), false, 0.0, shot->GetMobActor(), "", true, true, eMonsterType::None);
        }
    }
}
