#pragma once
// A saw trap: hurts each hero whose body overlaps the inner part of its blade box, once a second per hero.

#include <memory>
#include <string>

#include "combat/actions/Actor.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider.h"

class PCActor;

/// A map hazard without a machine.
class SawTrapActor : public Actor {
public:
    /// Damage per trap hit.
    int m_iDamage = 0;
    /// The wave manager's hero, taken at start.
    engine::Ref<PCActor> m_pPCActor;
    engine::Ref<engine::ClipPlayer> m_ani;
    float m_fSpeed = 1.0f;
    /// The blade's box (centre and size in the trap's own frame).
    engine::Ref<engine::BoxCollider> m_pBox;
    std::string m_szAniName = "Anim_SawTrap01_Play";

    void Start() override;
    /// Tests a box 40 % of the blade box's size against the hero bodies ("PcCollider").
    void FixedUpdate() override;
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<SawTrapActor>(*this); }
};
