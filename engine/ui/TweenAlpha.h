#pragma once
// Tweens the alpha of the widget, panel or world sprite on its object.

#include <memory>

#include "engine/ui/Tweener.h"

namespace engine::ui {

/// An alpha tween. Its target is the object's Widget, else its Panel, else its SpriteRenderer2D.
class TweenAlpha : public Tweener {
public:
    TweenAlpha() = default;
    std::unique_ptr<Component> cloneComponent() const override { return std::make_unique<TweenAlpha>(*this); }

    /// Starts a tween from the current alpha to `alpha` over `duration` seconds.
    static TweenAlpha& Begin(SceneObject& object, float duration, float alpha);

    float from = 1.0f;
    float to = 1.0f;
    /// The target's alpha now (1 without a target).
    float value() const;
    void setValue(float alpha);

protected:
    void OnUpdate(float eased, bool isFinished) override;
};

}  // namespace engine::ui
