#pragma once
// Conversions between the engine's maths types and Bullet's; used only inside the physics area.

#include <btBulletCollisionCommon.h>

#include "engine/core/Math.h"

namespace engine::bullet {

inline btVector3 toBt(Vector3 v)
{
    return {v.x, v.y, v.z};
}

inline btQuaternion toBt(Quaternion q)
{
    return {q.x, q.y, q.z, q.w};
}

inline Vector3 fromBt(const btVector3& v)
{
    return {v.x(), v.y(), v.z()};
}

inline Quaternion fromBt(const btQuaternion& q)
{
    return {q.x(), q.y(), q.z(), q.w()};
}

inline btTransform pose(Vector3 position, Quaternion rotation)
{
    return btTransform(toBt(rotation.normalized()), toBt(position));
}

}  // namespace engine::bullet
