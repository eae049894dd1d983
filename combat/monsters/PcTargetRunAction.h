#pragma once
// How a monster goes after a hero: the chase over the navigation mesh that switches to an attack once
// close, the leap at the main hero with one landing hit, and the eyes that follow the hero.

#include <optional>
#include <string>
#include <vector>

#include "combat/actions/LocalAction.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class PCActor;

class PcTargetRunAction : public LocalAction {
public:
    PcTargetRunAction(eAction eStateID, std::string strAnimName, KrAction* krAction, eAction eNextAction,
                      std::optional<std::vector<eAction>> arrAction, float fCheckLen, float fMoveRatio, float fAniSpeed,
                      bool bCollsion);

    /// The hero chased, taken at entry.
    engine::Ref<PCActor> pPCActor;
    /// A run timer nothing depends on.
    float m_fRunActionTime = 0.0f;
    eAction m_eNextAction = eAction::None;
    /// The attacks drawn from when close, or none (then m_eNextAction).
    std::optional<std::vector<eAction>> m_arrAction;
    float m_fCheckLen = 0.0f;
    /// Kept; not read.
    float m_fMoveRatio = 1.0f;
    bool m_bCollsion = false;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnExit(eAction m_eStateID, int iFrame) override;
    void OnEndAnim(eAction m_eStateID, int iFrame) override;
    void OnFixedUpdate(eAction m_eStateID) override;

private:
    /// The attack to switch to: a uniform draw of the list, else m_eNextAction.
    eAction Next() const;
    /// Points the monster's enabled agent at where the hero is or stands in front of.
    void Steer(PCActor& hero);
    /// Holds the enabled agent at the monster's own place; stops it when that is accepted.
    void Halt(bool bStopAlways);
};

class PcTargetJumpAttackAction : public LocalAction {
public:
    PcTargetJumpAttackAction(eAction eStateID, std::string strAnimName, KrAction* krAction, eAction eNextAction,
                             float fMoveStart, float fMoveEnd);

    /// The landing hit is still to come.
    bool m_bOneCheck = true;
    eAction m_eNextAction = eAction::None;
    float m_fMoveStart = 0.0f;
    float m_fMoveEnd = 0.0f;
    /// Ground direction of the leap, taken at entry.
    engine::Vector3 m_vDirection;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnEndAnim(eAction m_eStateID, int iFrame) override;
    void OnFixedUpdate(eAction m_eStateID) override;
};

/// Shifts two eye objects so that they follow the hero. Scene block "PcTargetEyeMoveController":
/// { "m_arrEye": ["<object path>", "<object path>"] }.
class PcTargetEyeMoveController : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> m_arrEye;
    engine::Ref<PCActor> m_PCActor;

    std::unique_ptr<engine::Component> cloneComponent() const override
    {
        return std::make_unique<PcTargetEyeMoveController>(*this);
    }
    void Start() override;
    void Update() override;
};
