#pragma once
// The flight state of the thrown kinds: ramps of speed and homing, a start delay, and the three hit
// callbacks the projectile's hit test calls.

#include <string>

#include "combat/actions/LocalAction.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/MonsterCollsionInfo.h"

class PCActor;
class WeaponActor;

/// ArrowAttck of the line-throw machine. Construction installs the callbacks on the projectile.
class CollsionLineThrowAction : public LocalAction {
public:
    /// fAcceleratio: seconds to full speed (0: full at once); fTrunTime: seconds until the homing turn is
    /// full (0: full at once); fDelay: seconds the projectile waits where it was launched.
    CollsionLineThrowAction(eAction eStateID, std::string strAnimName, KrAction* krAction, float fAcceleratio,
                            float fTrunTime, float fDelay);

    float m_fAcceleratio = 0.0f;
    float m_fAccumAcceleratio = 0.0f;
    float m_fTrunTime = 0.0f;
    float m_fAccumTrunTime = 0.0f;
    float m_fDelay = 0.0f;
    float m_fAccumDelay = 0.0f;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnFixedUpdate(eAction m_eStateID) override;

    /// A wall, the ground or a blocking object: the kinds that end at once (or any shot at a
    /// "MoveObejct") end with the impact effect; the sticking kinds linger 0.5 s without one.
    void CheckCollision(const engine::PhysicsHit& pHit);
    /// A hero's shot met a target: a chance to flinch it, the damage, the effect, and the end of the
    /// shot unless it flies on.
    void CheckMonsterCollision(MonsterCollsionInfo& pInfo);
    /// A monster's shot met a hero: the damage, the effect with bEffect, and visibility by bVisible.
    void CheckPcCollision(double iDamege, bool bEffect, bool bVisible, PCActor* pPCActor);
    /// The projectile's impact effect at vPos, looking along its forward; nothing without a template.
    void EffectShow(engine::Vector3 vPos);

private:
    WeaponActor* Shot() const;
    engine::Ref<WeaponActor> m_shot;
    /// Disables the projectile's spin tween, when it has one.
    void StopSpin(WeaponActor& shot);
};
