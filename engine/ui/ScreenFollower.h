#pragma once
// Keeps a widget over a 3D point: through the world camera to the screen, then into the widget's root.

#include <cstdint>
#include <memory>

#include "engine/camera/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RootSpace.h"

namespace engine::ui {

/// Each frame before LateUpdate (the UI system's step) puts its object at the screen point of its target.
class ScreenFollower : public Component {
public:
    ScreenFollower() = default;
    std::unique_ptr<Component> cloneComponent() const override
    {
        auto copy = std::make_unique<ScreenFollower>(*this);
        copy->placed_ = {};
        copy->number_ = 0;
        return copy;
    }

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
    /// The UI system's step: places the object unless nothing it depends on changed since its last
    /// placement. `stamp` is a transform change stamp taken at the start of the step, `mainCamera` the
    /// world's main camera, looked up once for the step.
    void followIfMoved(Camera* mainCamera, std::uint64_t stamp);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class UiSystem;

    /// What the last placement was made from: when all of it still holds, the placement would repeat.
    struct Placed {
        bool valid = false;
        std::uint64_t stamp = 0;  // transform changes after it are newer than the placement
        const SceneObject* target = nullptr;
        const Camera* camera = nullptr;
        const Transform* parent = nullptr;
        Vector3 offset;
        bool orthographic = false;
        float fieldOfView = 0.0f;
        float orthographicSize = 0.0f;
        float aspect = 0.0f;
        Rect pixels;
        RootSpace space;
        Vector3 local;
    };

    void place(Camera& camera, const RootSpace& space, std::uint64_t stamp);
    bool unchanged(const Camera& camera, const RootSpace& space) const;

    Ref<SceneObject> target_;
    Ref<Camera> camera_;
    Vector3 offset_;
    bool disableIfInvisible_ = false;
    bool visible_ = true;
    Placed placed_;
    std::uint64_t number_ = 0;  // the UI system's registration number; 0: not registered yet
};

}  // namespace engine::ui
