#include "combat/monsters/BowAttackAction.h"

#include <algorithm>

#include "combat/actions/KrAction.h"
#include "combat/actions/PCActor.h"
#include "combat/actions/PCAttckAction.h"
#include "combat/actions/WeaponActor.h"
#include "data/PcWeaponData.h"
#include "data/PlayerData.h"
#include "data/VoUtil_Data.h"
#include "framework/MonoSingleton.h"
#include "framework/ObjectPoolMgr.h"
#include "framework/VoMath.h"
#include "framework/VoUtil.h"

BowAttackAction::BowAttackAction(eAction eStateID, std::string strAnimName, KrAction* krAction, float fScale, int iAttackTic,
                                 bool bMob, int iCount, std::vector<int> arrCrateTiming, float fForceEndAni, bool bTarget)
    : LocalAction(eStateID, std::move(strAnimName), krAction),
      m_fScale(fScale),
      m_iAttackTic(iAttackTic),
      m_bMob(bMob),
      m_iCount(iCount),
      m_arrCrateTiming(std::move(arrCrateTiming)),
      m_fForceEndAni(fForceEndAni),
      m_bTarget(bTarget)
{
    m_fTimeScale = fScale;
}

eWeapon BowAttackAction::ShotKind(ePcWeapon weapon)
{
    switch (weapon) {
    case ePcWeapon::Dagger_Iron: return eWeapon::Dagger;
    case ePcWeapon::Metal_Gun:
    case ePcWeapon::PhilipeGun: return eWeapon::Gun;
    case ePcWeapon::Wand_Wing:
    case ePcWeapon::RiennaWand:
    case ePcWeapon::SienaWand: return eWeapon::Wand;
    case ePcWeapon::JulietBook: return eWeapon::EpicWeaponMissile;
    default: return eWeapon::Arrow;
    }
}

void BowAttackAction::OnEnter(eAction m_eStateID, int iFrame)
{
    LocalAction::OnEnter(m_eStateID, iFrame);
    m_iTic = 0;
    PCActor* hero = m_KrAction->m_PCActor.get();
    if (m_bMob || hero == nullptr) {
        return;
    }
    hero->StopNavi();
    if (const Actor* target = VoUtil::GetEnemyActor(hero->m_bEnemy, hero->GetPosition(false), {}, -1.0f, false)) {
        m_vTargetPos = target->GetPosition(false);
        if (m_bTarget) {
            hero->Rotate(VoMath::GetDirection(hero->GetPosition(false), m_vTargetPos, true));
        }
    }
}

void BowAttackAction::OnFixedUpdate(eAction m_eStateID)
{
    LocalAction::OnFixedUpdate(m_eStateID);
    ++m_iTic;
    PCActor* hero = m_KrAction->m_PCActor.get();
    if (!m_bMob && hero != nullptr) {
        const bool due = m_arrCrateTiming.empty()
                             ? m_iTic == static_cast<int>(static_cast<float>(m_iAttackTic) / m_fTimeScale)
                             : std::find(m_arrCrateTiming.begin(), m_arrCrateTiming.end(), m_iTic) != m_arrCrateTiming.end();
        if (due) {
            Shot(*hero);
        }
    }
    if (m_fForceEndAni != -1.0f && m_KrAction->GetAniNow() >= m_fForceEndAni) {
        m_KrAction->ChangeToState(eAction::Idle, 0.2f);
    }
}

void BowAttackAction::Shot(PCActor& hero)
{
    if (m_actionCrate) {
        m_actionCrate(m_vTargetPos);
        return;
    }
    const ePcWeapon weapon = hero.m_pPcWeaponData != nullptr ? hero.m_pPcWeaponData->PCWeapon : ePcWeapon::None;
    const eWeapon kind = ShotKind(weapon);
    ObjectPoolMgr* pool = MonoSingleton<ObjectPoolMgr>::Instance();
    engine::SceneObject* object = pool != nullptr ? pool->CrateLineObject(kind, true) : nullptr;
    WeaponActor* shot = object != nullptr ? object->getComponent<WeaponActor>() : nullptr;
    if (shot == nullptr) {
        return;
    }
    engine::Quaternion rotation = hero.transform().rotation();
    if (weapon == ePcWeapon::Bow_Wooden) {
        rotation = rotation * engine::Quaternion::Euler(90.0f, 0.0f, 0.0f);
    }
    bool critical = false;
    const double attack = hero.GetAttack(critical, nullptr, true);
    const float speed = hero.m_pPcWeaponData != nullptr ? hero.m_pPcWeaponData->ThrowSpeed : 0.0f;
    const int passThrough = hero.m_pPlayerData != nullptr ? hero.m_pPlayerData->Job : 0;
    shot->SetStartPosition(hero.GetCrateBone(false).position(), rotation, hero.transform().forward(), *m_KrAction, speed,
                           nullptr, false, nullptr, 0, 0, passThrough, attack, 0.0f, false, false);
}

void BowAttackAction::OnEndAnim(eAction m_eStateID, int iFrame)
{
    LocalAction::OnEndAnim(m_eStateID, iFrame);
    if (!m_bMob && m_KrAction->m_PCActor) {
        m_KrAction->ChangeToState(eAction::Idle, 0.2f);
    }
}

void BowAttackAction::OnChangeAnim(eAction /*m_eStateID*/, int /*iFrame*/)
{
    if (const PCActor* hero = m_KrAction->m_PCActor.get(); hero != nullptr && !m_bMob) {
        m_fTimeScale = m_fScale * PCAttckAction::SideAttackSpeed(*hero);
    }
}
