#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/BulletMath.h"

namespace engine {

void BoxCollider::setSize(Vector3 size)
{
    size_ = size;
    shapeChanged();
}

Vector3 BoxCollider::worldHalfExtents() const
{
    const Vector3 s = transform().lossyScale();
    return {std::fabs(size_.x * s.x) * 0.5f, std::fabs(size_.y * s.y) * 0.5f, std::fabs(size_.z * s.z) * 0.5f};
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeBox(Vector3 halfExtents)
{
    const Vector3 half(std::max(halfExtents.x, 0.0f), std::max(halfExtents.y, 0.0f), std::max(halfExtents.z, 0.0f));
    auto box = std::make_unique<btBoxShape>(bullet::toBt(half));
    // The default margin of 0.04 rounds edges visibly; a small one keeps corners close to the true box.
    box->setMargin(std::min({0.005f, half.x, half.y, half.z}));
    return box;
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(Vector3 scale)
{
    return MakeBox(Vector3::Scale(size_, scale) * 0.5f);
}

}  // namespace engine
