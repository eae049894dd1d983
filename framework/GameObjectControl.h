#pragma once
// The floating damage and information numbers above heroes and monsters.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/TweenAlpha.h"

/// A damage label: starts large and shrinks to its size (scale tween) while it fades (alpha tween) and
/// rises up to 150 UI units above the anchor its screen follower puts it on each frame; the end of the fade
/// hides it, so a pool takes it again.
class GameObjectControl : public engine::Component {
public:
    /// Scale a critical hit's label starts at.
    static constexpr float CriticalStartScale = 1.8f;
    /// Scale a normal label starts at.
    static constexpr float NormalStartScale = 1.6f;

    /// The object takes part in the back-key stack while it is shown.
    bool UseBackKey = false;
    /// The label's fade, taken from the object when the label starts.
    engine::Ref<engine::ui::TweenAlpha> tweenAlpha;
    /// The rise at full fade; (0, 150, 0) once the label starts.
    engine::Vector3 vRandomPos;

    GameObjectControl();
    std::unique_ptr<engine::Component> cloneComponent() const override
    {
        return std::make_unique<GameObjectControl>(*this);
    }

    /// Starts (or restarts) the label; `fTime` has no effect, the tweens set its life.
    void Active_GameObject(float fTime, bool bCritical);
    /// Hides the label (taking its back-key entry away when it uses the back key).
    void InActive_GameObject();
    /// The same as InActive_GameObject: the object stays.
    void Destroy_GameObject();

    void OnEnable() override;
    /// Raises the label above the anchor the follower placed it at this frame; hides it once its fade
    /// has ended.
    void LateUpdate() override;
};
