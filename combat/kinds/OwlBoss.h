#pragma once
// The owl boss: ice fans from the ground, and flights of three bombing runs along fixed world lines
// (its arena is placed to match them).

#include <array>
#include <memory>
#include <string>

#include "combat/actions/LocalAction.h"
#include "combat/kinds/KindAction.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

class OwlBossAction : public KindAction {
public:
    using KindAction::KindAction;
};

/// The take-off: the teleport effect shows for the clip, then the owl is lifted and starts its runs.
class OwlBossTeleportAction : public LocalAction {
public:
    OwlBossTeleportAction(eAction eStateID, std::string strAnimName, KrAction* krAction);

    engine::Ref<engine::SceneObject> go_Effect;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnEndAnim(eAction m_eStateID, int iFrame) override;
};

/// Three runs: t goes 0 .. 1 over each; bombs drop as t passes each run's thresholds.
class OwlBossFlyAction : public LocalAction {
public:
    OwlBossFlyAction(eAction eStateID, std::string strAnimName, KrAction* krAction);

    float t = 0.0f;
    /// The bomb template (a hit volume that flies at the hero), or null.
    engine::Ref<engine::SceneObject> go_Attack;
    std::array<bool, 5> arr_EnableAttack{};
    unsigned char Count = 0;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnFixedUpdate(eAction m_eStateID) override;

    void Initiate(int count);
    void Make_Attack(int index);
};

/// On a bomb's "Temp" holder: removes the holder once the bomb has left it or is gone.
class EmptyHolderCleanup : public engine::Component {
public:
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<EmptyHolderCleanup>(*this); }
    void FixedUpdate() override;
};
