#pragma once
// The space of one UI root: UI units centred on the root, mapped onto the screen by the root's design height.

#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace engine::ui {

/// How one UI root maps screen pixels to UI units. Root space is the local space of the root's object:
/// the screen's centre is the origin, x grows to the right, y upward.
struct RootSpace {
    /// The object whose local space is root space; null means world space.
    const Transform* frame = nullptr;
    /// Height of the screen in UI units. [Limit: > 0]
    float designHeight = 1280.0f;
    /// Screen size in pixels. [Limit: > 0]
    float screenWidth = 1080.0f;
    float screenHeight = 2340.0f;
    /// Safe area in pixels, y from the bottom edge.
    Rect safeArea{0.0f, 0.0f, 1080.0f, 2340.0f};

    bool operator==(const RootSpace&) const = default;

    /// UI units per screen pixel.
    float unitsPerPixel() const { return designHeight / screenHeight; }
    /// Screen height in UI units (the design height).
    float activeHeight() const { return designHeight; }
    /// Screen width in UI units: follows the screen's aspect.
    float activeWidth() const { return designHeight / screenHeight * screenWidth; }
    /// A screen point (pixels, origin bottom-left) in root space.
    Vector2 screenToRoot(Vector2 pixels) const;
    /// A root-space point on the screen (pixels, origin bottom-left).
    Vector2 rootToScreen(Vector2 point) const;
    /// A viewport point (0..1 across the screen) in root space.
    Vector2 viewportToRoot(Vector2 viewport) const;
    /// World point to root space.
    Vector3 worldToRoot(Vector3 world) const;
    /// Root-space point to world.
    Vector3 rootToWorld(Vector3 point) const;
    /// The whole screen in root space.
    Rect rootRect() const;
    /// The safe area in root space.
    Rect safeRect() const;
};

}  // namespace engine::ui
