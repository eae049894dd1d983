#include "engine/ui/ScreenFollower.h"

#include "engine/camera/Camera.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void ScreenFollower::follow()
{
    SceneObject* target = target_.get();
    if (target == nullptr) {
        return;
    }
    Camera* camera = camera_ ? camera_.get() : Camera::main(world());
    if (camera == nullptr) {
        return;
    }
    const Vector3 screen = camera->WorldToScreenPoint(target->transform().position() + offset_);
    const Rect pixels = camera->pixelRect();
    const bool visible = screen.z > 0.0f && screen.x > pixels.xMin() && screen.x < pixels.xMax() &&
                         screen.y > pixels.yMin() && screen.y < pixels.yMax();
    const RootSpace space = world().system<UiSystem>().rootSpaceOf(gameObject());
    const Vector2 p = space.screenToRoot({screen.x, screen.y});
    const Vector3 worldPoint = space.rootToWorld({p.x, p.y, 0.0f});
    const Transform* parent = transform().parent();
    Vector3 local = parent != nullptr ? parent->inverseTransformPoint(worldPoint) : worldPoint;
    local.z = 0.0f;
    transform().setLocalPosition(local);
    if (disableIfInvisible_ && visible != visible_) {
        for (Transform* child : transform().children()) {
            child->gameObject().setActive(visible);
        }
    }
    visible_ = visible;
}

void ScreenFollower::OnEnable()
{
    world().system<UiSystem>().addFollower(*this);
}

}  // namespace engine::ui
