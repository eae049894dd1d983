/*
 * Drives a monster in a straight line and picks a new direction when SetPosition reports a wall.
 * Entry refills the bounce counter and fixes the hero and the first direction. Each physics step
 * moves along that direction and, on contact, either bounces or leaves for the next state.
 */
#include "combat/monsters/ReflectionMoveAction.h"

#include "combat/actions/KrAction.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/actions/PCActor.h"
#include "combat/monsters/MonsterActor.h"
#include "engine/core/Clock.h"
#include "framework/Single.h"
#include "framework/VoMath.h"
#include "framework/VoPhysicsSGT.h"

ReflectionMoveAction::ReflectionMoveAction(eAction eStateID, std::string strAnimName, KrAction* krAction, float fRatio,
                                           eAction eNext, int iCount)
    : LocalAction(eStateID, std::move(strAnimName), krAction), m_fRatio(fRatio), m_eNext(eNext), m_iMaxCount(iCount),
      m_iCount(iCount)
{
}

MonsterActor* ReflectionMoveAction::Monster() const
{
    return m_KrAction != nullptr ? m_KrAction->GetActor<MonsterActor>() : nullptr;
}

void ReflectionMoveAction::OnEnter(eAction m_eStateID, int iFrame)
{
    MonsterActor* monster = Monster();
    if (monster != nullptr) {
        monster->m_bIsCollision = true;
    }
    LocalAction::OnEnter(m_eStateID, iFrame);
    m_iCount = m_iMaxCount;
    if (monster == nullptr) {
        return;
    }
    const engine::Vector3 at = monster->transform().position();
    MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    pPCActor = driver != nullptr ? driver->GetTargetPc(at) : nullptr;
    const PCActor* hero = pPCActor.get();
    // Without a hero the monster runs the way it faces, and its later bounces are plain
    // reflections.
    m_vDirection = hero != nullptr ? VoMath::GetDirection(at, hero->transform().position(), true) : monster->transform().forward();
}

void ReflectionMoveAction::OnFixedUpdate(eAction m_eStateID)
{
    LocalAction::OnFixedUpdate(m_eStateID);
    MonsterActor* monster = Monster();
    if (monster == nullptr || !monster->m_MonsterData) {
        return;
    }
    const float step = static_cast<float>(engine::Clock::FixedDeltaTime);
    const float speed = monster->m_MonsterData->MoveSpeed;
    const engine::Vector3 normal = monster->SetPosition(m_vDirection * (speed * m_fRatio * step), true, true, 0.1f);
    // A zero normal means nothing was touched, so the step ends without spending a bounce.
    if (normal == engine::Vector3::zero()) {
        return;
    }
    // The counter is tested before it is lowered: with a count of 3, contacts one to three bounce
    // and the fourth changes state. With None it runs on below zero and the bouncing goes on.
    if (m_iCount <= 0 && m_eNext != eAction::None) {
        m_KrAction->ChangeToState(m_eNext, 0.2f);
    } else {
        const engine::Vector3 at = monster->transform().position();
        const PCActor* hero = pPCActor.get();
        if (hero != nullptr) {
            const engine::Vector3 target = hero->transform().position();
            if (!Single::Physics()->CheckRayAllInCollision(at, target).empty()) {
                m_vDirection = engine::Vector3::Reflect(m_vDirection, normal);
            } else {
                // The hero's present position is used, not the one from entry, so each clear
                // bounce aims afresh.
                m_vDirection = VoMath::GetDirection(at, target, true);
            }
        } else {
            m_vDirection = engine::Vector3::Reflect(m_vDirection, normal);
        }
        // A second move in the same step takes the monster off the wall, at full MoveSpeed without
        // m_fRatio. Its returned normal is dropped, so a new contact here costs no bounce.
        monster->SetPosition(m_vDirection * (speed * step), true, true, 0.1f);
    }
    m_iCount -= 1;
}
