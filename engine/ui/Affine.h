#pragma once
// A 3D affine map p -> c0 * p.x + c1 * p.y + c2 * p.z + t, composed the way Transform places points,
// so a whole tree can be placed in one walk.

#include "engine/core/Math.h"

namespace engine {
class Transform;
}

namespace engine::ui {

/// An affine map of points (identity by default).
struct Affine {
    Vector3 c0{1.0f, 0.0f, 0.0f};
    Vector3 c1{0.0f, 1.0f, 0.0f};
    Vector3 c2{0.0f, 0.0f, 1.0f};
    Vector3 t;

    /// A transform's local placement (parent space from local space).
    static Affine Local(const Transform& transform);
    /// A transform's world placement.
    static Affine World(const Transform& transform);
    /// Maps a vector (no translation).
    Vector3 vector(Vector3 v) const { return c0 * v.x + c1 * v.y + c2 * v.z; }
    /// Maps a point.
    Vector3 point(Vector3 p) const { return vector(p) + t; }
    /// This map after `child`: first child, then this.
    Affine then(const Affine& child) const;
    /// The inverse map (zero for a singular one).
    Affine inverse() const;
};

}  // namespace engine::ui
