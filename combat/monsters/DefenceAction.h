#pragma once
// A guard stance: the monster faces the main hero and creeps toward him, faster the longer it guards,
// and strikes when its clip ends.

#include <string>

#include "combat/actions/LocalAction.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

/// The Defence state of a guarding kind.
class DefenceAction : public LocalAction {
public:
    /// timescale: the clip speed. The hero is the wave manager's main hero at construction.
    DefenceAction(eAction eStateID, std::string strAnimName, KrAction* krAction, float timescale);

    /// The creep factor: grows by 0.0002 x the physics step each step.
    float t = 0.0f;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnFixedUpdate(eAction m_eStateID) override;
    void OnEndAnim(eAction m_eStateID, int iFrame) override;

private:
    /// The monster's and the hero's objects (transforms are reached through them).
    engine::Ref<engine::SceneObject> tf_Mob;
    engine::Ref<engine::SceneObject> tf_Pc;
    /// Sets the monster's guard flag.
    void Guard(bool bOn);
};
