#pragma once
// A monster's weapon hit volume: hurts the heroes it touches, can fly from its launcher to where the
// hero stood, publishes its movement for the heroes' dodge test and ends after a contact or a map change.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "framework/MobWeaponCollisionBase.h"

class MonsterActor;

/// A trigger volume of a monster's weapon, thrown object or area effect.
class MobWeaponCollision : public engine::Component, public MobWeaponCollisionBase {
public:
    std::unique_ptr<engine::Component> cloneComponent() const override
    {
        return std::make_unique<MobWeaponCollision>(*this);
    }

    /// The owning monster; null for a volume without owner (it takes 5 % of the hero's current HP).
    engine::Ref<MonsterActor> m_MonsterActor;
    /// 1: casts, then runs at the hero; 2: leaves its parent and flies at the hero; other: stays.
    unsigned char MobWeaponType = 0;
    /// The end step destroys the volume; without it the end step does nothing.
    bool Destroy_AfterCollision = false;
    /// The owner's attack dealt: Attack2 when set, else Attack3 when set, else Attack1.
    bool Attack1 = true;
    bool Attack2 = false;
    bool Attack3 = false;
    /// Shown where the volume touches a hero; with it a hero contact leaves the volume alive.
    engine::Ref<engine::SceneObject> go_CollisionEffect;
    engine::Vector3 v3_CollisionEffectScale = engine::Vector3::one();
    /// Shown when the volume is destroyed.
    engine::Ref<engine::SceneObject> go_DestoryEffect;
    engine::Vector3 v3_DestoryEffectScale = engine::Vector3::one();
    /// Published speed: distance moved in the last physics step x 50.
    float fSpeed = 1.0f;
    /// Position at the end of the last physics step.
    engine::Vector3 vBeforePos;
    /// Published unit direction of the last physics step's movement.
    engine::Vector3 m_vDirection;
    /// Flight progress, 0..1, in seconds of flight.
    float t = 0.0f;
    /// Flight start and end points.
    engine::Vector3 m_Pos;
    engine::Vector3 m_Target;
    /// Flying from m_Pos to m_Target (1 s whatever the length).
    bool MoveToTarget = false;
    /// The map number when the volume started; another map ends it.
    int iCrateStage = 0;

    /// Type, start point (the volume moves there), end point and the flight flag.
    void Set(unsigned char _MobWType, engine::Vector3 _startPos, engine::Vector3 _targetPos, bool _nowMove);
    void Set(bool _nowMove) { MoveToTarget = _nowMove; }
    /// The end step: destroys the volume (and shows the destroy effect) when Destroy_AfterCollision is set.
    void Destroy_Obj();

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;

    float GetSpeed() const override { return fSpeed; }
    engine::Vector3 GetDirection() const override { return m_vDirection; }

private:
    engine::Routine StartRoutine();
    /// The wave manager's hero position, or the volume's own when there is none.
    engine::Vector3 HeroPosition() const;
    /// A copy of `effect` at the scene root at `at`, scaled, shown and destroyed 2 s later.
    void ShowEffect(const engine::SceneObject& effect, engine::Vector3 at, engine::Vector3 scale);
};
