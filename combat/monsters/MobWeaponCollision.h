#pragma once
// A monster's weapon hit volume (the members the object pools read so far).

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "framework/MobWeaponCollisionBase.h"

/// A trigger volume that hurts heroes; it publishes its movement for the heroes' dodge test. Grows
/// with the monster runtime.
class MobWeaponCollision : public engine::Component, public MobWeaponCollisionBase {
public:
    std::unique_ptr<engine::Component> cloneComponent() const override
    {
        return std::make_unique<MobWeaponCollision>(*this);
    }

    /// Published speed: distance moved in the last physics step x 50.
    float fSpeed = 1.0f;
    /// Published unit direction of the last physics step's movement.
    engine::Vector3 m_vDirection;

    float GetSpeed() const override { return fSpeed; }
    engine::Vector3 GetDirection() const override { return m_vDirection; }
};
