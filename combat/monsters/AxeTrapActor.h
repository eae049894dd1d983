#pragma once
// A swinging axe trap: its blade box hurts the main hero whenever any hero body touches it.

#include <string>

#include "combat/actions/Actor.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider.h"

class PCActor;

/// Scene block "AxeTrapActor": { "m_iDamage": 100, "m_fSpeed": 1, "m_szAniName": "Anim_AxeTrap_Play",
/// "m_goRotate": path of the swinging part, "m_pBox": path of the object with the blade's BoxCollider }.
class AxeTrapActor : public Actor {
public:
    int m_iDamage = 0;
    engine::Ref<PCActor> m_pPCActor;
    /// The swinging part; its rotation turns the blade box.
    engine::Ref<engine::SceneObject> m_goRotate;
    engine::Ref<engine::ClipPlayer> m_ani;
    float m_fSpeed = 1.0f;
    engine::Ref<engine::BoxCollider> m_pBox;
    std::string m_szAniName = "Anim_AxeTrap_Play";

    /// Plays the swing clip at m_fSpeed and takes the wave manager's main hero.
    void Start() override;
    /// A hero body ("PcCollider") in the blade box: the main hero takes the trap hit.
    void FixedUpdate() override;
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<AxeTrapActor>(*this); }
};
