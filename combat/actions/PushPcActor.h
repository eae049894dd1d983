#pragma once
// Two map components that act on the heroes: a box volume that shoves the bodies ahead of its motion
// (and can hurt heroes like a trap), and a heal orb that flies to the main hero.

#include "combat/actions/Actor.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider.h"

class PCActor;

/// A moving push volume. Scene block "PushPcActor": { "iDamage": 0, "m_bMobCollsion": true }; the box
/// is the object's BoxCollider.
class PushPcActor : public engine::Component {
public:
    /// The volume's box (centre and size in local units).
    engine::Ref<engine::BoxCollider> m_pBox;
    /// The box centre's world position at the previous physics step.
    engine::Vector3 vBeforePos;
    /// Trap damage dealt to each hero it touches (0: none).
    int iDamage = 0;
    /// Push distance of this step: twice the distance the centre moved.
    float fSpeed = 0.0f;
    /// Ground direction from the centre to the last actor handled.
    engine::Vector3 vDirection;
    /// Monsters are pushed too.
    bool m_bMobCollsion = true;

    /// vDirection x fSpeed.
    engine::Vector3 GetMovePos() const { return vDirection * fSpeed; }

    void Start() override;
    /// Only while the wave manager has its hero target: pushes every hero (and monster) in the box
    /// that lies at most 90 degrees off the motion by that motion x fSpeed, walls tested.
    void FixedUpdate() override;

private:
    /// The box centre in world space (the centre offset unrotated and unscaled).
    engine::Vector3 Centre() const;
};

/// A heal orb: homes on the wave manager's hero and heals it on arrival.
class PCHommingActor : public Actor {
public:
    /// The hero it flies to.
    engine::Ref<PCActor> m_pPCActor;

    void Start() override;
    /// One homing step (40 degrees, 15 units a second); within 0.5: heals max(300, 20 % of MaxHP)
    /// and switches itself off.
    void FixedUpdate() override;
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<PCHommingActor>(*this); }
};
