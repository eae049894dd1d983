#pragma once
// A camera on a scene object: perspective or orthographic view, screen and viewport mapping.

#include <memory>

#include "engine/camera/Matrix4x4.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class World;

/// A camera looking along its object's +z axis (y up). Viewport coordinates run 0..1 over the camera's
/// rectangle, x to the right and y up; screen coordinates are pixels of the device screen with the
/// origin at the bottom-left corner. The depth of a viewport or screen point is its distance in front
/// of the camera along the view axis (negative behind it).
class Camera : public Component {
public:
    /// The tag that marks the main camera.
    static constexpr const char* MainCameraTag = "MainCamera";

    Camera() = default;
    /// A copy has the settings and registers itself when it wakes.
    Camera(const Camera& other);
    std::unique_ptr<Component> cloneComponent() const override { return std::make_unique<Camera>(*this); }

    /// The first enabled camera on an active object tagged "MainCamera" in the current world, or null.
    static Camera* main();
    static Camera* main(World& world);

    /// Orthographic (parallel) instead of perspective projection. [Default: perspective]
    bool orthographic() const { return orthographic_; }
    void setOrthographic(bool on) { orthographic_ = on; }
    /// Vertical field of view in degrees (perspective). [Limit: 0 < fov < 180; default 60]
    float fieldOfView() const { return fieldOfView_; }
    void setFieldOfView(float degrees);
    /// Half the view's height in world units (orthographic). [Limit: > 0; default 5]
    float orthographicSize() const { return orthographicSize_; }
    void setOrthographicSize(float size);
    /// Near and far clip distances in world units. [Limit: 0 < near < far; defaults 0.3, 1000]
    float nearClipPlane() const { return near_; }
    float farClipPlane() const { return far_; }
    void setClipPlanes(float nearPlane, float farPlane);
    /// The camera's part of the screen, in 0..1 of the screen. [Default: the whole screen]
    Rect rect() const { return rect_; }
    void setRect(Rect normalized) { rect_ = normalized; }
    /// The camera's part of the screen in pixels.
    Rect pixelRect() const;
    /// Width / height of the view: the pixel rectangle's unless set. [Limit: > 0]
    float aspect() const;
    void setAspect(float aspect) { aspect_ = aspect; }
    /// Back to the pixel rectangle's aspect.
    void resetAspect() { aspect_ = 0.0f; }
    /// Drawing order among cameras (lower first). [Default: 0]
    float depth() const { return depth_; }
    void setDepth(float depth) { depth_ = depth; }
    /// Layers the camera draws (bit per layer). [Default: all]
    int cullingMask() const { return cullingMask_; }
    void setCullingMask(int mask) { cullingMask_ = mask; }
    /// Colour the renderer clears the view with.
    Color backgroundColor() const { return background_; }
    void setBackgroundColor(Color c) { background_ = c; }

    /// World space to the camera's view space (+z forward, ignores the object's scale).
    Matrix4x4 worldToCameraMatrix() const;
    /// View space to clip space.
    Matrix4x4 projectionMatrix() const;

    /// A world point in viewport coordinates (x, y) with its depth in z.
    Vector3 WorldToViewportPoint(Vector3 world) const;
    /// A world point in screen pixels (x, y) with its depth in z.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    /// A viewport point (x, y) at depth z to a world point.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    /// A screen point (x, y pixels) at depth z to a world point.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    /// The ray from the near plane through a viewport point (orthographic: along the view axis).
    Ray ViewportPointToRay(Vector3 viewport) const;
    /// The ray from the near plane through a screen point.
    Ray ScreenPointToRay(Vector3 screen) const;
    /// True when a world point maps to x and y strictly inside 0..1 of the viewport with a depth above 0.
    bool IsInViewport(Vector3 world) const;

    void Awake() override;

private:
    bool orthographic_ = false;
    float fieldOfView_ = 60.0f;
    float orthographicSize_ = 5.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
    float aspect_ = 0.0f;  // 0: from the pixel rectangle
    float depth_ = 0.0f;
    int cullingMask_ = -1;
    Color background_{0.19f, 0.3f, 0.47f, 1.0f};
    bool registered_ = false;
};

}  // namespace engine
