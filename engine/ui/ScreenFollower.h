#pragma once
// Keeps a widget over a 3D point: through the world camera to the screen, then into the widget's root.

#include <memory>

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine::ui {

/// Each frame before LateUpdate (the UI system's step) puts its object at the screen point of its target.
class ScreenFollower : public Component {
public:
    ScreenFollower() = default;
    std::unique_ptr<Component> cloneComponent() const override { return std::make_unique<ScreenFollower>(*this); }

    /// The followed object, or null.
    SceneObject* target() const { return target_.get(); }
    void setTarget(SceneObject* target) { target_ = target; }
    /// World offset added to the target's position.
    Vector3 offset() const { return offset_; }
    void setOffset(Vector3 offset) { offset_ = offset; }
    /// The camera that sees the target; null (the default) means the main camera.
    void setWorldCamera(Camera* camera) { camera_ = camera; }
    /// Hide the children while the target is off screen or behind the camera. [Default: off]
    bool disableIfInvisible() const { return disableIfInvisible_; }
    void setDisableIfInvisible(bool on) { disableIfInvisible_ = on; }
    /// Whether the target was on screen at the last step.
    bool isVisible() const { return visible_; }

    /// Places the object now.
    void follow();

    void OnEnable() override;

private:
    Ref<SceneObject> target_;
    Ref<Camera> camera_;
    Vector3 offset_;
    bool disableIfInvisible_ = false;
    bool visible_ = true;
};

}  // namespace engine::ui
