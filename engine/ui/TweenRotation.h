#pragma once
// Tweens the local rotation of any object between two sets of Euler angles.

#include <memory>

#include "engine/core/Math.h"
#include "engine/ui/Tweener.h"

namespace engine::ui {

/// A rotation tween: the Euler angles (degrees) are interpolated, so (0, 0, 0) to (0, 0, 720) turns twice.
class TweenRotation : public Tweener {
public:
    TweenRotation() = default;
    std::unique_ptr<Component> cloneComponent() const override { return std::make_unique<TweenRotation>(*this); }

    /// Starts a tween from the current rotation to `rotation` over `duration` seconds.
    static TweenRotation& Begin(SceneObject& object, float duration, Quaternion rotation);

    /// Euler angles in degrees.
    Vector3 from;
    Vector3 to;
    /// Interpolate the rotations the short way instead of the angles. [Default: off]
    bool quaternionLerp = false;
    /// The local rotation now.
    Quaternion value() const { return transform().localRotation(); }
    void setValue(Quaternion rotation) { transform().setLocalRotation(rotation); }

protected:
    void OnUpdate(float eased, bool isFinished) override;
};

}  // namespace engine::ui
