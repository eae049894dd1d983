/*
 * Keeps an object over the screen position of a target seen by a camera. place projects the
 * target, converts pixels to root units, then to world and to the parent's local space, and
 * records its inputs in placed_. followIfMoved compares against that record and skips the work
 * when nothing changed, while follow places at once without the check. Enabling and disabling turn
 * the follower on and off in the UI system.
 */
#include "engine/ui/ScreenFollower.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void ScreenFollower::follow()
{
    // A camera set on the follower wins over the main one.
    Camera* camera = camera_ ? camera_.get() : Camera::main(world());
    if (target_.get() == nullptr || camera == nullptr) {
        return;
    }
    place(*camera, world().system<UiSystem>().rootSpaceOf(gameObject()), Transform::takeChangeStamp());
}

void ScreenFollower::followIfMoved(Camera* mainCamera, std::uint64_t stamp)
{
    Camera* camera = camera_ ? camera_.get() : mainCamera;
    if (target_.get() == nullptr || camera == nullptr) {
        return;
    }
    const RootSpace space = world().system<UiSystem>().rootSpaceOf(gameObject());
    if (!unchanged(*camera, space)) {
        place(*camera, space, stamp);
    }
}

namespace {

// Exact: a placement repeats only from the very same inputs.
bool same(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

// The placement is a function of the target's and the camera's world placement, the camera's view, the
// root space and the parent's placement; a local position someone else set is placed again.
bool ScreenFollower::unchanged(const Camera& camera, const RootSpace& space) const
{
    // followIfMoved has already ruled out a null target, which the last checks dereference.
    const Placed& p = placed_;
    const SceneObject* target = target_.get();
    const Transform* parent = transform().parent();
    return p.valid && p.target == target && p.camera == &camera && p.parent == parent && same(p.offset, offset_) &&
           p.orthographic == camera.orthographic() && p.fieldOfView == camera.fieldOfView() &&
           p.orthographicSize == camera.orthographicSize() && p.aspect == camera.aspect() &&
           p.pixels == camera.pixelRect() && p.space == space && same(p.local, transform().localPosition()) &&
           !target->transform().placementChangedSince(p.stamp) && !camera.transform().placementChangedSince(p.stamp) &&
           (parent == nullptr || !parent->placementChangedSince(p.stamp));
}

void ScreenFollower::place(Camera& camera, const RootSpace& space, std::uint64_t stamp)
{
    SceneObject* target = target_.get();
    const Vector3 screen = camera.WorldToScreenPoint(target->transform().position() + offset_);
    const Rect pixels = camera.pixelRect();
    // The point must lie in front of the camera; one exactly on an edge of the pixel rectangle
    // counts as invisible.
    const bool visible = screen.z > 0.0f && screen.x > pixels.xMin() && screen.x < pixels.xMax() &&
                         screen.y > pixels.yMin() && screen.y < pixels.yMax();
    const Vector2 p = space.screenToRoot({screen.x, screen.y});
    const Vector3 worldPoint = space.rootToWorld({p.x, p.y, 0.0f});
    const Transform* parent = transform().parent();
    Vector3 local = parent != nullptr ? parent->inverseTransformPoint(worldPoint) : worldPoint;
    // The depth is dropped so that the object stays in its parent's plane.
    local.z = 0.0f;
    transform().setLocalPosition(local);
    // Acts only on a change of visibility. The children are switched, not this object, since its
    // OnDisable would stop the following that has to bring them back.
    if (disableIfInvisible_ && visible != visible_) {
        for (Transform* child : transform().children()) {
            child->gameObject().setActive(visible);
        }
    }
    visible_ = visible;
    // Recorded last: the local position is read back after the move, so the exact comparison in
    // unchanged holds until someone else moves the object.
    placed_ = Placed{true,
                     stamp,
                     target,
                     &camera,
                     parent,
                     offset_,
                     camera.orthographic(),
                     camera.fieldOfView(),
                     camera.orthographicSize(),
                     camera.aspect(),
                     pixels,
                     space,
                     transform().localPosition()};
}

void ScreenFollower::OnEnable()
{
    world().system<UiSystem>().setFollowerOn(*this, true);
}

void ScreenFollower::OnDisable()
{
    // The UI system may be absent here, and then there is nothing to turn off.
    if (UiSystem* ui = world().findSystem<UiSystem>(); ui != nullptr) {
        ui->setFollowerOn(*this, false);
    }
}

void ScreenFollower::OnDestroy()
{
    OnDisable();
}

}  // namespace engine::ui
