#pragma once
// A blade trap that runs all the time or in bursts after a swelling warning.

#include <string>

#include "combat/actions/Actor.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider.h"

class PCActor;

/// Scene block "BladeTrapActor": { "m_iDamage": 100, "m_fSpeed": 1, "m_szAniName": "Anim_BladeTrap01_Play",
/// "m_fTime": -1, "m_goMove": path, "m_pBox": path, "m_goEffect": path }.
class BladeTrapActor : public Actor {
public:
    int m_iDamage = 0;
    engine::Ref<PCActor> m_pPCActor;
    /// The moving blade part (may be absent); its local position moves the box.
    engine::Ref<engine::SceneObject> m_goMove;
    /// The clip player (may be absent).
    engine::Ref<engine::ClipPlayer> m_ani;
    float m_fSpeed = 1.0f;
    /// Seconds left before the blade runs (burst mode).
    float m_fAccumTime = 0.0f;
    engine::Ref<engine::BoxCollider> m_pBox;
    std::string m_szAniName = "Anim_BladeTrap01_Play";
    /// -1: the blade runs all the time; any other value: bursts with a warning effect.
    float m_fTime = -1.0f;
    /// The warning effect (may be absent).
    engine::Ref<engine::SceneObject> m_goEffect;

    bool IsBurst() const { return m_fTime != -1.0f; }

    void Start() override;
    /// The wait, the warning's scale, a new wait after each run, then the box test.
    void FixedUpdate() override;
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<BladeTrapActor>(*this); }
};
