#pragma once
// Tweens the local scale of any object.

#include <memory>

#include "engine/core/Math.h"
#include "engine/ui/Tweener.h"

namespace engine::ui {

/// A scale tween.
class TweenScale : public Tweener {
public:
    TweenScale() = default;
    std::unique_ptr<Component> cloneComponent() const override { return std::make_unique<TweenScale>(*this); }

    /// Starts a tween from the current scale to `scale` over `duration` seconds.
    static TweenScale& Begin(SceneObject& object, float duration, Vector3 scale);

    Vector3 from = Vector3::one();
    Vector3 to = Vector3::one();
    /// The local scale now.
    Vector3 value() const { return transform().localScale(); }
    void setValue(Vector3 scale) { transform().setLocalScale(scale); }

protected:
    void OnUpdate(float eased, bool isFinished) override;
};

}  // namespace engine::ui
