/*
 * Computes rectangles and movements for widgets, keeping no state between calls. Widget bounds
 * come from a recursive walk that carries one combined transform down the tree and grows a box in
 * the target space. The other helpers are plain arithmetic on their arguments, except the pivot
 * shift, which writes to the transforms it is given.
 */
#include "engine/ui/UiMath.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Affine.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

namespace {

// A destroyed or inactive object ends the walk for its whole subtree, while a disabled widget
// leaves out just its own rectangle and its children are still visited.
void collect(const Transform& t, const Affine& toSpace, Bounds& bounds, bool& found)
{
    const SceneObject& o = t.gameObject();
    if (o.isDestroyed() || !o.activeInHierarchy()) {
        return;
    }
    if (const Widget* w = o.getComponent<Widget>(); w != nullptr && w->enabled()) {
        const Rect r = w->localRect();
        const Vector3 corners[4] = {{r.xMin(), r.yMin(), 0.0f}, {r.xMin(), r.yMax(), 0.0f},
                                    {r.xMax(), r.yMax(), 0.0f}, {r.xMax(), r.yMin(), 0.0f}};
        for (const Vector3& c : corners) {
            const Vector3 p = toSpace.point(c);
            if (!found) {
                // The first corner starts the box, because growing the default bounds would pull
                // the origin in.
                bounds = Bounds{p, Vector3()};
                found = true;
            } else {
                bounds.Encapsulate(p);
            }
        }
    }
    for (const Transform* child : t.children()) {
        collect(*child, toSpace.then(Affine::Local(*child)), bounds, found);
    }
}

}  // namespace

Bounds UiMath::RelativeWidgetBounds(const Transform& relativeTo, const Transform& target, bool* found)
{
    const Affine start = &relativeTo == &target ? Affine() : Affine::World(relativeTo).inverse().then(Affine::World(target));
    Bounds bounds;
    bool any = false;
    collect(target, start, bounds, any);
    if (found != nullptr) {
        *found = any;
    }
    return bounds;
}

// For content 10..160 in an area 0..100, diff is 50 and the area widens to -50..150, so the offset
// is -10 and the content ends at 0..150, still covering the area.
Vector2 UiMath::ConstrainRect(Vector2 min, Vector2 max, Vector2 areaMin, Vector2 areaMax)
{
    const float contentX = max.x - min.x;
    const float contentY = max.y - min.y;
    const float areaX = areaMax.x - areaMin.x;
    const float areaY = areaMax.y - areaMin.y;
    // Larger content may slide until its edge meets the area's edge.
    if (contentX > areaX) {
        const float diff = contentX - areaX;
        areaMin.x -= diff;
        areaMax.x += diff;
    }
    if (contentY > areaY) {
        const float diff = contentY - areaY;
        areaMin.y -= diff;
        areaMax.y += diff;
    }
    Vector2 offset;
    if (min.x < areaMin.x) {
        offset.x += areaMin.x - min.x;
    }
    if (max.x > areaMax.x) {
        offset.x -= max.x - areaMax.x;
    }
    if (min.y < areaMin.y) {
        offset.y += areaMin.y - min.y;
    }
    if (max.y > areaMax.y) {
        offset.y -= max.y - areaMax.y;
    }
    return offset;
}

Vector3 UiMath::SpringLerp(Vector3 from, Vector3 to, float strength, float deltaTime)
{
    const float dt = std::min(deltaTime, 1.0f);
    // The exponential makes the result independent of the frame rate: two steps of 0.05 s get as
    // far as one of 0.1 s, about 0.63 of the way at strength 10.
    const float k = 1.0f - std::exp(-strength * dt);
    return from + (to - from) * k;
}

void UiMath::ShiftByPivot(const std::vector<Transform*>& list, float dx, float dy)
{
    for (Transform* t : list) {
        Vector3 pos = t->localPosition();
        pos.x -= dx;
        pos.y -= dy;
        t->setLocalPosition(pos);
    }
}

}  // namespace engine::ui
