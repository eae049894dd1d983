#pragma once
// Tweens the local (or world) position of any object: widgets and 3D objects alike.

#include <memory>

#include "engine/core/Math.h"
#include "engine/ui/Tweener.h"

namespace engine::ui {

/// A position tween.
class TweenPosition : public Tweener {
public:
    TweenPosition() = default;
    std::unique_ptr<Component> cloneComponent() const override { return std::make_unique<TweenPosition>(*this); }

    /// Starts a tween from the current position to `position` over `duration` seconds.
    static TweenPosition& Begin(SceneObject& object, float duration, Vector3 position, bool worldSpace = false);

    Vector3 from;
    Vector3 to;
    /// Tween the world position instead of the local one.
    bool worldSpace = false;
    /// The position now.
    Vector3 value() const;
    void setValue(Vector3 position);

protected:
    void OnUpdate(float eased, bool isFinished) override;
};

}  // namespace engine::ui
