#pragma once
// The siege engines: two mobile, two stationary and two bosses. The plain engines' and the chapter-3
// boss's shots are the shared ranged state's by kind; the siege boss throws its own volleys.

#include "combat/kinds/KindAction.h"
#include "engine/core/Math.h"

class BossSiegeEngineAction : public KindAction {
public:
    using KindAction::KindAction;

    /// Fifteen arcing nukes over a half circle toward the target.
    void GetThrowInfo1(engine::Vector3 vTarget);
    /// One straight grenade within 70 degrees of the target.
    void GetThrowInfo2(engine::Vector3 vTarget);

protected:
    void BindCallback(std::string_view callback, ActionState& state) override;
};
