#pragma once
// Conversions between the engine's maths types and Bullet's, and the tests a collider's sync makes; used
// only inside the physics area.

#include <btBulletCollisionCommon.h>

#include <cmath>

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

/// Per-axis absolute value (a shape is made for the size of its scale).
inline Vector3 absolute(Vector3 v)
{
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

/// Exact equality, so that a sync skips only what did not change at all.
inline bool same(Vector3 a, Vector3 b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

inline bool same(Quaternion a, Quaternion b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

inline btTransform pose(Vector3 position, Quaternion rotation)
{
    return btTransform(toBt(rotation.normalized()), toBt(position));
}

}  // namespace engine::bullet
