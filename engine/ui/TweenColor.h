#pragma once
// Tweens the colour of the widget or world sprite on its object.

#include <memory>

#include "engine/core/Math.h"
#include "engine/ui/Tweener.h"

namespace engine::ui {

/// A colour tween (alpha included). Its target is the object's Widget, else its SpriteRenderer2D.
class TweenColor : public Tweener {
public:
    TweenColor() = default;
    std::unique_ptr<Component> cloneComponent() const override { return std::make_unique<TweenColor>(*this); }

    /// Starts a tween from the current colour to `color` over `duration` seconds.
    static TweenColor& Begin(SceneObject& object, float duration, Color color);

    Color from = Color::white();
    Color to = Color::white();
    /// The target's colour now (white without a target).
    Color value() const;
    void setValue(Color color);

protected:
    void OnUpdate(float eased, bool isFinished) override;
};

}  // namespace engine::ui
