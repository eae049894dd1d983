#pragma once
// A 3D affine map p -> c0 * p.x + c1 * p.y + c2 * p.z + t, composed the way Transform places points,
// so a whole tree can be placed in one walk.

#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace engine::ui {

/// An affine map of points (identity by default).
struct Affine {
    Vector3 c0{1.0f, 0.0f, 0.0f};
    Vector3 c1{0.0f, 1.0f, 0.0f};
    Vector3 c2{0.0f, 0.0f, 1.0f};
    Vector3 t;

    /// A transform's local placement (parent space from local space). Inline, as are then() and point(): a
    /// layout pass composes one per object and keeps them in registers.
    static Affine Local(const Transform& transform)
    {
        const Quaternion q = transform.localRotation();
        const Vector3 s = transform.localScale();
        Affine a;
        a.t = transform.localPosition();
        if (q.x == 0.0f && q.y == 0.0f && q.z == 0.0f) {
            a.c0 = {s.x, 0.0f, 0.0f};
            a.c1 = {0.0f, s.y, 0.0f};
            a.c2 = {0.0f, 0.0f, s.z};
            return a;
        }
        a.c0 = q * Vector3(s.x, 0.0f, 0.0f);
        a.c1 = q * Vector3(0.0f, s.y, 0.0f);
        a.c2 = q * Vector3(0.0f, 0.0f, s.z);
        return a;
    }
    /// A transform's world placement.
    static Affine World(const Transform& transform);
    /// Maps a vector (no translation).
    Vector3 vector(Vector3 v) const { return c0 * v.x + c1 * v.y + c2 * v.z; }
    /// Maps a point.
    Vector3 point(Vector3 p) const { return vector(p) + t; }
    /// This map after `child`: first child, then this.
    Affine then(const Affine& child) const
    {
        Affine a;
        a.c0 = vector(child.c0);
        a.c1 = vector(child.c1);
        a.c2 = vector(child.c2);
        a.t = point(child.t);
        return a;
    }
    /// The inverse map (zero for a singular one).
    Affine inverse() const;
};

}  // namespace engine::ui
