#include "combat/actions/WeaponActor.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/Single.h"
#include "framework/VoCoroutineSGT.h"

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
    m_bOneCollsionCheck = true;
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

void WeaponActor::SetFlyTime(float fFlyTime, float fStartYPos, float fMaxY)
{
    m_fFlyTime = fFlyTime;
    m_fStartYPos = fStartYPos;
    m_fMaxY = fMaxY;
    m_fAccumFlyTime = 0.0f;
}

void WeaponActor::WaitTimeOff(float fTime, float fNotCollsion)
{
    const engine::Ref<WeaponActor> self(this);
    Single::Coroutine()->WaitTime(engine::Action<>([self] {
                                      if (WeaponActor* shot = self.get()) {
                                          shot->gameObject().setActive(false);
                                      }
                                  }),
                                  fTime);
    if (fNotCollsion != -1.0f) {
        Single::Coroutine()->WaitTime(engine::Action<>([self] {
                                          if (WeaponActor* shot = self.get()) {
                                              shot->m_bOneCollsionCheck = false;
                                          }
                                      }),
                                      fNotCollsion);
    }
}

void WeaponActor::SetDirctionMovePosition(float fSpeedRatio, float /*fHommingRatio*/)
{
    const float step = world().clock().fixedDeltaTime();
    transform().setPosition(transform().position() + m_vDirection * (m_fSpeed * fSpeedRatio * step));
}

void WeaponActor::FixedUpdate()
{
    if (m_cAction) {
        m_cAction->FixedUpdate();
    }
    if (!m_bScale) {
        return;
    }
    transform().setLocalScale(transform().localScale() * 0.8f);
    if (transform().localScale().x <= 0.02f) {
        transform().setLocalScale(engine::Vector3(0.5f, 0.5f, 0.5f));
        gameObject().setActive(false);
        m_bScale = false;
    }
}
