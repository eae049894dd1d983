/*
 * Works out a panel's clipping rectangle, relates it to world space, and registers the panel with
 * the UI system while it is enabled. The geometry starts from finalClipRegion, whose x and y are
 * the centre, so half the size is taken off to reach the lower-left corner.
 */
#include "engine/ui/Panel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

Vector4 Panel::finalClipRegion() const
{
    return {baseClipRegion_.x + clipOffset_.x, baseClipRegion_.y + clipOffset_.y, baseClipRegion_.z,
            baseClipRegion_.w};
}

Rect Panel::viewRect() const
{
    // Region (0, 0, 300, 200) with softness (10, 5) gives the rectangle (-140, -95, 280, 190).
    const Vector4 r = finalClipRegion();
    return {r.x - r.z * 0.5f + clipSoftness_.x, r.y - r.w * 0.5f + clipSoftness_.y, r.z - 2.0f * clipSoftness_.x,
            r.w - 2.0f * clipSoftness_.y};
}

std::array<Vector3, 4> Panel::worldCorners() const
{
    const Vector4 r = finalClipRegion();
    const float x0 = r.x - r.z * 0.5f;
    const float x1 = r.x + r.z * 0.5f;
    const float y0 = r.y - r.w * 0.5f;
    const float y1 = r.y + r.w * 0.5f;
    const Transform& t = transform();
    return {t.transformPoint({x0, y0, 0.0f}), t.transformPoint({x0, y1, 0.0f}), t.transformPoint({x1, y1, 0.0f}),
            t.transformPoint({x1, y0, 0.0f})};
}

bool Panel::containsWorldPoint(Vector3 world) const
{
    if (!hasClipping()) {
        return true;
    }
    // Testing in local space lets the panel be moved, turned or scaled; edges count as inside and
    // softness is ignored.
    const Vector3 p = transform().inverseTransformPoint(world);
    const Vector4 r = finalClipRegion();
    return p.x >= r.x - r.z * 0.5f && p.x <= r.x + r.z * 0.5f && p.y >= r.y - r.w * 0.5f && p.y <= r.y + r.w * 0.5f;
}

Panel* Panel::parentPanel() const
{
    for (const Transform* t = transform().parent(); t != nullptr; t = t->parent()) {
        // A disabled panel is passed over and the climb goes on.
        if (Panel* p = t->gameObject().getComponent<Panel>(); p != nullptr && p->enabled()) {
            return p;
        }
    }
    return nullptr;
}

void Panel::OnEnable()
{
    world().system<UiSystem>().addPanel(*this);
}

void Panel::OnDisable()
{
    world().system<UiSystem>().removePanel(*this);
}

}  // namespace engine::ui
