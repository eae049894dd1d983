#pragma once
// The bats, the white battle owl, the archer (and griffin), and the casters: the wizard boss with its
// burning circles, the lich, the healer mage and the red wraith mage boss.

#include "combat/kinds/KindAction.h"

/// The archer and the griffin: a griffin's shot follows the 3D line to the target, an arrow flies level.
class ArcherAction : public KindAction {
public:
    using KindAction::KindAction;
    void GetThrowInfo(engine::Vector3 vTarget);

protected:
    void BindCallback(std::string_view callback, ActionState& state) override;
};

/// The one-eyed wizard boss: each shot drops a burning circle 3 or 4 from the main hero.
class OneEyedWizardBossAction : public KindAction {
public:
    using KindAction::KindAction;
    void GetThrowInfo(engine::Vector3 vTarget);

    static constexpr float CircleSeconds = 6.1f;

protected:
    void BindCallback(std::string_view callback, ActionState& state) override;
};

/// The lich: an ice missile along the ground toward the target.
class LichAction : public KindAction {
public:
    using KindAction::KindAction;
    void GetThrowInfo(engine::Vector3 vTarget);

protected:
    void BindCallback(std::string_view callback, ActionState& state) override;
};
