/*
 * Converts points between screen pixels, root units centred on the screen, and world space. One
 * scale, designHeight / screenHeight, serves both axes, so shapes keep their proportions.
 */
#include "engine/ui/RootSpace.h"

#include "engine/core/Transform.h"

namespace engine::ui {

Vector2 RootSpace::screenToRoot(Vector2 pixels) const
{
    // Design height 1280 on a 1080 by 2340 screen: pixel (540, 2340) becomes (0, 640).
    const float k = unitsPerPixel();
    return {(pixels.x - screenWidth * 0.5f) * k, (pixels.y - screenHeight * 0.5f) * k};
}

Vector2 RootSpace::rootToScreen(Vector2 point) const
{
    const float k = unitsPerPixel();
    return {point.x / k + screenWidth * 0.5f, point.y / k + screenHeight * 0.5f};
}

Vector2 RootSpace::viewportToRoot(Vector2 viewport) const
{
    return screenToRoot({viewport.x * screenWidth, viewport.y * screenHeight});
}

Vector3 RootSpace::worldToRoot(Vector3 world) const
{
    return frame == nullptr ? world : frame->inverseTransformPoint(world);
}

Vector3 RootSpace::rootToWorld(Vector3 point) const
{
    return frame == nullptr ? point : frame->transformPoint(point);
}

Rect RootSpace::rootRect() const
{
    const float w = activeWidth();
    const float h = activeHeight();
    return {-w * 0.5f, -h * 0.5f, w, h};
}

Rect RootSpace::safeRect() const
{
    // Converting both corners lets the centring shift cancel out of the size.
    const Vector2 lo = screenToRoot({safeArea.x, safeArea.y});
    const Vector2 hi = screenToRoot({safeArea.x + safeArea.width, safeArea.y + safeArea.height});
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine::ui
