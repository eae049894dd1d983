#pragma once
// Geometry helpers of the widget toolkit: widget bounds, keeping a rectangle inside an area, springs.

#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace engine::ui {

/// Static helpers in UI units.
struct UiMath {
    /// Bounds of the enabled widgets on active objects at and below `target`, in the local space of
    /// `relativeTo`; false in `found` (and empty bounds at the origin) when there are none.
    static Bounds RelativeWidgetBounds(const Transform& relativeTo, const Transform& target, bool* found = nullptr);
    /// The move that brings the rectangle [min, max] inside the area [areaMin, areaMax]; a rectangle larger
    /// than the area along an axis must cover it there instead.
    static Vector2 ConstrainRect(Vector2 min, Vector2 max, Vector2 areaMin, Vector2 areaMax);
    /// One step of a spring from `from` toward `to`: exponential approach at `strength` per second over
    /// `deltaTime` seconds (clamped to 1 s).
    static Vector3 SpringLerp(Vector3 from, Vector3 to, float strength, float deltaTime);
    /// Moves every transform's local position by (-dx, -dy): a laid-out block shifted to its pivot.
    static void ShiftByPivot(const std::vector<Transform*>& list, float dx, float dy);
};

}  // namespace engine::ui
