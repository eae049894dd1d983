#pragma once
// The walking trees: both throw fans of stones from their shot bone; the jumping tree only leaps.

#include "combat/kinds/KindAction.h"

/// A tree's stone throw, shared by both trees.
class TreeAction : public KindAction {
public:
    using KindAction::KindAction;

    /// One stone from a metre ahead of the shot bone at height 1.5, within 45 degrees of the facing, at
    /// 0.8 of the attack speed; vTarget is not used.
    void GetThrowInfo(engine::Vector3 vTarget);

    static constexpr float LaunchHeight = 1.5f;
    static constexpr int SpreadDegrees = 45;
    static constexpr float SpeedRatio = 0.8f;

protected:
    void BindCallback(std::string_view callback, ActionState& state) override;
};
