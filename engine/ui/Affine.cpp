#include "engine/ui/Affine.h"

#include "engine/core/Transform.h"

namespace engine::ui {

Affine Affine::World(const Transform& transform)
{
    const Affine local = Local(transform);
    return transform.parent() != nullptr ? World(*transform.parent()).then(local) : local;
}

Affine Affine::inverse() const
{
    const Vector3 x = Vector3::Cross(c1, c2);
    const float det = Vector3::Dot(c0, x);
    Affine a;
    if (det == 0.0f) {
        a.c0 = a.c1 = a.c2 = Vector3();
        return a;
    }
    // Rows of the inverse matrix are the cross products of the columns over the determinant.
    const Vector3 r0 = x / det;
    const Vector3 r1 = Vector3::Cross(c2, c0) / det;
    const Vector3 r2 = Vector3::Cross(c0, c1) / det;
    a.c0 = {r0.x, r1.x, r2.x};
    a.c1 = {r0.y, r1.y, r2.y};
    a.c2 = {r0.z, r1.z, r2.z};
    a.t = -a.vector(t);
    return a;
}

}  // namespace engine::ui
