#include "combat/actions/WeaponActor.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"

void WeaponActor::SetStartPosition(engine::Vector3 vPos, engine::Quaternion qRotate, engine::Vector3 vDirection,
                                   KrAction& krAction, float fSpeed, engine::Transform* trParent, bool bHomming,
                                   Actor* pTargetEnemy, int iReboundCount, int iReboundWallCount, int iPassThroughShot,
                                   double iAttack, float fHomming, bool bNotNackBack, bool bHommingAdd)
{
    if (engine::AudioSource* sound = gameObject().getComponent<engine::AudioSource>()) {
        sound->stop();
        sound->play();
    }
    m_pCrateOwerAction.reset();
    m_pCrateOwner = krAction.m_pActor;
    const Actor* monster = krAction.m_MobActor.get();
    m_fSpeed = monster != nullptr ? fSpeed * monster->ThrowSpeedFactor() : fSpeed;
    m_vDirection = vDirection;
    m_bHomming = bHomming;
    m_pTargetEnemy = bHomming ? engine::Ref<Actor>(pTargetEnemy) : engine::Ref<Actor>();
    m_fHomming = bHomming ? fHomming : 0.0f;
    m_bHommingAdd = bHomming && bHommingAdd;
    m_iReboundCount = iReboundCount;
    m_iReboundWallCount = iReboundWallCount;
    m_iPassThroughShot = iPassThroughShot;
    m_iAttack = iAttack;
    m_bNotNackBack = bNotNackBack;
    m_bScale = false;
    m_setHit.clear();
    if (trParent != nullptr) {
        transform().setParent(trParent);
    }
    transform().setPosition(vPos);
    transform().setRotation(qRotate);
    if (m_cAction) {
        m_cAction->ChangeToState(eAction::ArrowAttck, 0.2f);
    }
}
