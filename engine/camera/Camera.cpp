/*
 * Maps points between world, viewport and screen space for one camera, and finds a world's main
 * camera. The screen functions chain through the viewport ones, which convert to and from view
 * space using only the object's position and rotation. The lens setters clamp their input because
 * the mappings divide by those values without checking. pixelRect() reads the device size on each
 * call, so results follow a resized screen. Awake() has to run before main() can find the camera.
 */
#include "engine/camera/Camera.h"

#include <cmath>

#include "engine/camera/CameraSystem.h"
#include "engine/core/World.h"

namespace engine {

// registered_ is not copied, so it starts false and the copy adds its own entry in Awake(). A new
// setting must be added to this list by hand or copies lose it.
Camera::Camera(const Camera& other)
    : Component(other),
      orthographic_(other.orthographic_),
      fieldOfView_(other.fieldOfView_),
      orthographicSize_(other.orthographicSize_),
      near_(other.near_),
      far_(other.far_),
      rect_(other.rect_),
      aspect_(other.aspect_),
      depth_(other.depth_),
      cullingMask_(other.cullingMask_),
      background_(other.background_)
{
}

void Camera::Awake()
{
    // Guards against a second entry in the camera list if Awake() runs again.
    if (!registered_) {
        registered_ = true;
        world().system<CameraSystem>().add(*this);
    }
}

Camera* Camera::main()
{
    World* world = World::currentOrNull();
    return world != nullptr ? main(*world) : nullptr;
}

Camera* Camera::main(World& world)
{
    CameraSystem* cameras = world.findSystem<CameraSystem>();
    return cameras != nullptr ? cameras->mainCamera() : nullptr;
}

void Camera::setFieldOfView(float degrees)
{
    // Half the angle goes through tan(), which is 0 at 0 degrees and grows without bound towards
    // 180, so both ends are kept out.
    fieldOfView_ = Mathf::Clamp(degrees, 1e-4f, 179.0f);
}

void Camera::setOrthographicSize(float size)
{
    orthographicSize_ = size > 0.0f ? size : 1e-4f;
}

void Camera::setClipPlanes(float nearPlane, float farPlane)
{
    // The near plane is settled first because the far plane is checked against the stored value:
    // (5, 2) gives near 5 and far 5.001.
    near_ = nearPlane > 0.0f ? nearPlane : 1e-4f;
    far_ = farPlane > near_ ? farPlane : near_ + 1e-3f;
}

Rect Camera::pixelRect() const
{
    const Device& device = world().device();
    const auto w = static_cast<float>(device.screenWidth());
    const auto h = static_cast<float>(device.screenHeight());
    return {rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

float Camera::aspect() const
{
    // Zero or a negative value means no override. An empty pixel rectangle gives 1, so callers
    // never divide by a zero aspect.
    if (aspect_ > 0.0f) {
        return aspect_;
    }
    const Rect px = pixelRect();
    return px.height > 0.0f && px.width > 0.0f ? px.width / px.height : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const
{
    // Unit scale keeps view depth in world units, matching WorldToViewportPoint().
    return Matrix4x4::TRS(transform().position(), transform().rotation(), Vector3::one()).inverse();
}

Matrix4x4 Camera::projectionMatrix() const
{
    if (orthographic_) {
        const float h = orthographicSize_;
        const float w = h * aspect();
        return Matrix4x4::Ortho(-w, w, -h, h, near_, far_);
    }
    return Matrix4x4::Perspective(fieldOfView_, aspect(), near_, far_);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const
{
    // The inverse rotation turns the offset from the camera into view space, where z is the depth.
    const Vector3 view = Quaternion::Inverse(transform().rotation()) * (world - transform().position());
    if (orthographic_) {
        const float h = orthographicSize_;
        const float w = h * aspect();
        return {view.x / w * 0.5f + 0.5f, view.y / h * 0.5f + 0.5f, view.z};
    }
    const float tanHalf = std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
    // Behind the camera the division mirrors x and y; the negative depth tells.
    const float depth = std::fabs(view.z) > 1e-7f ? view.z : (view.z < 0.0f ? -1e-7f : 1e-7f);
    // With a 90 degree field of view and aspect 1, tanHalf is 1, so view point (1, 0, 2) gives
    // ndcX 0.5 and the viewport point (0.75, 0.5, 2).
    const float ndcX = view.x / (depth * tanHalf * aspect());
    const float ndcY = view.y / (depth * tanHalf);
    // Returns the raw view.z, not the adjusted divisor, so a point in the camera's own plane keeps
    // depth 0 and fails IsInViewport().
    return {ndcX * 0.5f + 0.5f, ndcY * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const
{
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const
{
    const float ndcX = viewport.x * 2.0f - 1.0f;
    const float ndcY = viewport.y * 2.0f - 1.0f;
    Vector3 view;
    if (orthographic_) {
        view = {ndcX * orthographicSize_ * aspect(), ndcY * orthographicSize_, viewport.z};
    } else {
        const float tanHalf = std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
        // The view widens with depth, so x and y scale with z. At depth 0 every viewport point
        // lands on the camera's position.
        view = {ndcX * viewport.z * tanHalf * aspect(), ndcY * viewport.z * tanHalf, viewport.z};
    }
    return transform().position() + transform().rotation() * view;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const
{
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const
{
    const Rect px = pixelRect();
    // An empty rectangle divides by 1 instead of 0, which keeps the result finite.
    const float w = px.width > 0.0f ? px.width : 1.0f;
    const float h = px.height > 0.0f ? px.height : 1.0f;
    return {(screen.x - px.x) / w, (screen.y - px.y) / h, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const
{
    const Rect px = pixelRect();
    return {px.x + viewport.x * px.width, px.y + viewport.y * px.height, viewport.z};
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const
{
    const Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, near_});
    if (orthographic_) {
        return Ray(nearPoint, transform().forward());
    }
    // The direction runs from the camera through the near point. It cannot be zero because near_
    // stays above 0.
    return Ray(nearPoint, nearPoint - transform().position());
}

Ray Camera::ScreenPointToRay(Vector3 screen) const
{
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

bool Camera::IsInViewport(Vector3 world) const
{
    const Vector3 v = WorldToViewportPoint(world);
    // The clip planes are not consulted: a point beyond the far plane still passes.
    return v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f && v.z > 0.0f;
}

}  // namespace engine
