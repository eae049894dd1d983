/*
 * Plays one hit reaction as a state of the action machine. The constructor binds the state to its
 * machine and hero; each entry then shows the optional spark, clears the owner's collision flag
 * and reads the knock-back speed again before handing over to the base state. While the clip runs,
 * the physics step moves the owner along its damage direction, and the end of the clip picks the
 * following state unless the owner is gone or dead.
 */
#include "combat/actions/DamageAction.h"

#include "combat/actions/KrAction.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/actions/PCActor.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "framework/MonoSingleton.h"
#include "framework/ObjectPoolMgr.h"
#include "framework/Single.h"
#include "framework/SoundManager.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoMath.h"
#include "framework/VoUtil.h"

namespace {

constexpr float ClipSpeed = 1.3f;
constexpr float SlideWindow = 0.25f;
constexpr float ReturnReach = 20.0f;

}  // namespace

DamageAction::DamageAction(eAction eStateID, std::string strAnimName, KrAction* krAction, eAction eNextAction, bool bMove,
                           bool bSound)
    : LocalAction(eStateID, std::move(strAnimName), krAction), m_eNextAction(eNextAction), m_bMove(bMove), m_bSound(bSound)
{
    m_fTimeScale = ClipSpeed;
    // A null machine is accepted here and in TakeSpeed; from the entry on, the state dereferences
    // it.
    pPcActor = krAction != nullptr ? krAction->m_PCActor : engine::Ref<PCActor>();
    TakeSpeed();
    Init();
}

void DamageAction::TakeSpeed()
{
    // 0 means the hit brought no speed of its own: after hits of 6 and then 0, the slide still
    // runs at 6.
    if (m_KrAction != nullptr && m_KrAction->m_fDamageMoveSpeed != 0.0f) {
        fMoveSpeed = m_KrAction->m_fDamageMoveSpeed;
    }
}

void DamageAction::Spark()
{
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlaySound("ArmorHit");
    }
    Actor* owner = m_KrAction->m_pActor.get();
    ObjectPoolMgr* pool = MonoSingleton<ObjectPoolMgr>::Instance();
    engine::SceneObject* effect = owner != nullptr && pool != nullptr ? pool->CreateEffect("Effect/Hit1") : nullptr;
    if (effect == nullptr) {
        return;
    }
    const engine::Transform& body = owner->transform();
    effect->transform().setLocalPosition(body.position() + engine::Vector3::up());
    // An even toss points the spark to the body's right or left; the roll then tilts it by up to
    // 45 degrees about the body's forward.
    const engine::Vector3 side = VoUtil::RandomRange(0.0f, 1.0f) < 0.5f ? body.right() : body.right() * -1.0f;
    const float roll = static_cast<float>(VoUtil::RandomRange(-45, 45));
    effect->transform().setRotation(engine::Quaternion::AngleAxis(roll, body.forward()) * engine::Quaternion::LookRotation(side));
    // The timer holds a weak handle, since the pooled effect may be gone when the second is over.
    const engine::Ref<engine::SceneObject> spark(effect);
    Single::Coroutine()->WaitTime(engine::Action<>([spark] {
                                      if (engine::SceneObject* object = spark.get()) {
                                          object->setActive(false);
                                      }
                                  }),
                                  1.0f);
}

void DamageAction::OnEnter(eAction m_eStateID, int iFrame)
{
    if (m_bSound) {
        Spark();
    }
    if (PCActor* hero = pPcActor.get()) {
        hero->OffSkillEffect();
    }
    if (Actor* owner = m_KrAction->m_pActor.get()) {
        owner->m_bIsCollision = false;
    }
    // Read on each entry, because the state outlives a single hit while the machine's speed
    // changes with the hits.
    TakeSpeed();
    LocalAction::OnEnter(m_eStateID, iFrame);
}

void DamageAction::OnFixedUpdate(eAction m_eStateID)
{
    LocalAction::OnFixedUpdate(m_eStateID);
    Actor* owner = m_KrAction->m_pActor.get();
    if (!m_bMove || owner == nullptr) {
        return;
    }
    // Both ends are open. With a speed of 10 and a physics step of 0.02 s, each step inside the
    // window asks for a move of 0.2 units.
    const float t = m_KrAction->GetAniNow();
    if (t > 0.0f && t < SlideWindow) {
        owner->SetPosition(owner->m_vDamageDirection * (fMoveSpeed * static_cast<float>(engine::Clock::FixedDeltaTime)), false, true, 0.1f);
    }
}

void DamageAction::OnEndAnim(eAction m_eStateID, int iFrame)
{
    Actor* owner = m_KrAction->m_pActor.get();
    if (owner == nullptr || owner->m_bDie) {
        return;
    }
    if (m_eNextAction == eAction::None) {
        LocalAction::OnEndAnim(m_eStateID, iFrame);
        return;
    }
    // Without a driver or a target the owner counts as not near and goes to Idle, as it does with
    // a target at exactly 20.
    MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    const PCActor* target = driver != nullptr ? driver->GetTargetPc(owner->GetPosition(false)) : nullptr;
    const bool near =
        target != nullptr && VoMath::VectorLen(target->GetPosition(false), owner->GetPosition(false), false) < ReturnReach;
    m_KrAction->ChangeToState(near ? m_eNextAction : eAction::Idle, 0.2f);
    // Cleared last, so that no pending state remains beside the one just chosen.
    m_KrAction->m_eNextStateID = eAction::None;
}
