/*
 * Builds a Bullet capsule from a radius, a height and an axis; each setter calls shapeChanged,
 * which marks the shape for rebuilding.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/physics/BulletMath.h"

namespace engine {

void CapsuleCollider::setRadius(float radius)
{
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height)
{
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(Axis axis)
{
    direction_ = axis;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(Vector3 scale)
{
    float along = scale.y;
    float across = std::max(scale.x, scale.z);
    if (direction_ == Axis::X) {
        along = scale.x;
        across = std::max(scale.y, scale.z);
    } else if (direction_ == Axis::Z) {
        along = scale.z;
        across = std::max(scale.x, scale.y);
    }
    // The floor keeps the radius above zero when the radius or the scale is zero. With the
    // defaults and scale (1, 2, 3), r is 0.5 * 3 = 1.5 and between is 2 * 2 - 3 = 1.
    const float r = std::max(radius_ * across, 1e-4f);
    // Bullet's height is the distance between the cap centres.
    const float between = std::max(height_ * along - 2.0f * r, 0.0f);
    if (direction_ == Axis::X) {
        return std::make_unique<btCapsuleShapeX>(r, between);
    }
    if (direction_ == Axis::Z) {
        return std::make_unique<btCapsuleShapeZ>(r, between);
    }
    return std::make_unique<btCapsuleShape>(r, between);
}

}  // namespace engine
