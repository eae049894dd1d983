/*
 * Makes Bullet's sphere from the radius times the largest scale axis, so radius 0.5 at scale (1,
 * 2, 3) gives 1.5.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/physics/BulletMath.h"

namespace engine {

void SphereCollider::setRadius(float radius)
{
    radius_ = radius;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(Vector3 scale)
{
    const float largest = std::max({scale.x, scale.y, scale.z});
    // The floor keeps a zero or negative product from becoming the sphere's radius.
    return std::make_unique<btSphereShape>(std::max(radius_ * largest, 1e-4f));
}

}  // namespace engine
