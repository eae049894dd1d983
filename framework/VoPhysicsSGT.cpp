// VoPhysicsSGT: the sweeps, segment queries and geometric tests.

#include "framework/VoPhysicsSGT.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/World.h"
#include "framework/GameLayers.h"
#include "framework/VoMath.h"

namespace {

using engine::Vector3;

/// Bit n set for layer n. The service names the game's layers on their fixed numbers when it starts, so
/// a query needs no look-up by name.
constexpr int maskOf(int layer)
{
    return 1 << layer;
}

Vector3 direction(Vector3 from, Vector3 to)
{
    return VoMath::GetDirection(from, to, false);
}

// The pushed-on sweep of the bodies: `push` is the share of the offset added past the end.
void bodyEnds(Vector3 vPos0, Vector3 vPos1, float fOffset, float push, Vector3& a, Vector3& b)
{
    // Starts half a unit behind vPos0 and ends past vPos1 on the same line. Moving from x = 0 to 4
    // with offset 1 and push 0.5 sweeps from -0.5 to 4.5. Equal positions leave both ends equal,
    // which sweep answers with false.
    a = vPos0 + direction(vPos1, vPos0) * 0.5f;
    b = vPos1 + direction(a, vPos1) * (fOffset * push);
    // Both ends rise by the same amount, so the path stays parallel to the move.
    a.y += 0.1f;
    b.y += 0.1f;
}

}  // namespace

void VoPhysicsSGT::OnInitialize()
{
    GameLayers::Register(world());
}

float VoPhysicsSGT::dt() const
{
    return static_cast<float>(world().clock().fixedDeltaTime());
}

engine::PhysicsWorld& VoPhysicsSGT::physics() const
{
    return world().system<engine::PhysicsWorld>();
}

bool VoPhysicsSGT::sweep(Vector3 a, Vector3 b, float radius, float fOffset, int mask, engine::PhysicsHit& hit) const
{
    const Vector3 dir = direction(a, b);
    const float length = (b - a).magnitude();
    // A path shorter than the offset is still swept over the full offset: length 0.2 with offset
    // 0.5 casts 0.5.
    const float distance = std::max(length, fOffset);  // Clamp(length, fOffset, length)
    // The engine casts nothing along no direction or over no length; neither can be hit.
    if (dir == Vector3::zero() || !(distance > 0.0f)) {
        return false;
    }
    engine::QueryFilter filter;
    filter.layerMask = mask;
    if (!physics().sphereCast(a, radius, dir, distance, hit, filter)) {
        return false;
    }
    // Callers get a point held off the surface, not the contact itself: on a floor at y = 0 with
    // an upward normal, offset 0.5 gives y = 0.50001.
    hit.point = hit.point + hit.normal * (fOffset + 0.00001f);
    return true;
}

bool VoPhysicsSGT::CheckPlayerCollision(Vector3 vPos0, Vector3 vPos1, float fOffset, engine::PhysicsHit& pHitInfo,
                                        bool bPassInCollider) const
{
    Vector3 a;
    Vector3 b;
    // Reaches half the offset past vPos1, where the monster and damage checks reach a tenth of it.
    bodyEnds(vPos0, vPos1, fOffset, 0.5f, a, b);
    int mask = maskOf(GameLayers::Collider);
    // Passing means the InCollider layer is left out of the mask; the Collider layer blocks either
    // way.
    if (!bPassInCollider) {
        mask |= maskOf(GameLayers::InCollider);
    }
    return sweep(a, b, 0.1f, fOffset, mask, pHitInfo);
}

bool VoPhysicsSGT::CheckMonsterCollision(Vector3 vPos0, Vector3 vPos1, float fOffset, engine::PhysicsHit& pHitInfo) const
{
    Vector3 a;
    Vector3 b;
    bodyEnds(vPos0, vPos1, fOffset, 0.1f, a, b);
    return sweep(a, b, 0.1f, fOffset, maskOf(GameLayers::MonsterCollider), pHitInfo);
}

bool VoPhysicsSGT::CheckDamageCollision(Vector3 vPos0, Vector3 vPos1, float fOffset, engine::PhysicsHit& pHitInfo) const
{
    Vector3 a;
    Vector3 b;
    bodyEnds(vPos0, vPos1, fOffset, 0.1f, a, b);
    // The sphere is 1.1 in radius against 0.1 for the other body checks, so it also hits colliders
    // well beside the path.
    return sweep(a, b, 1.1f, fOffset, maskOf(GameLayers::DamageCollider), pHitInfo);
}

bool VoPhysicsSGT::groundSweep(Vector3 vPos0, Vector3 vPos1, float fOffset, int mask, engine::PhysicsHit& hit) const
{
    // Stretches the path vertically at both ends: heights 2 and 0 with offset 1 become 2.5 and
    // -0.5. Equal heights count as descending because Sign(0) is 1, so 2 and 2 become 2.5 and 1.5
    // and the ground below is still probed.
    const float y0 = vPos0.y + fOffset * 0.5f * VoMath::Sign(vPos0.y - vPos1.y);
    // Compares with the moved y0, not vPos0.y; for equal heights the original would give Sign(0) =
    // 1 and move both ends up together.
    const float y1 = vPos1.y + fOffset * 0.5f * VoMath::Sign(vPos1.y - y0);
    // The offset is also the radius here, so the point sweep returns lies about where the sphere's
    // centre is when it touches.
    return sweep({vPos0.x, y0, vPos0.z}, {vPos1.x, y1, vPos1.z}, fOffset, fOffset, mask, hit);
}

bool VoPhysicsSGT::CheckGroundCollision(Vector3 vPos0, Vector3 vPos1, float fOffset, engine::PhysicsHit& pHitInfo) const
{
    return groundSweep(vPos0, vPos1, fOffset, maskOf(GameLayers::GoundCollider), pHitInfo);
}

bool VoPhysicsSGT::CameraCheckGroundCollision(Vector3 vPos0, Vector3 vPos1, float fOffset,
                                              engine::PhysicsHit& pHitInfo) const
{
    // Differs from CheckGroundCollision in the layer alone; a surface must be on CameraCollider to
    // be found here.
    return groundSweep(vPos0, vPos1, fOffset, maskOf(GameLayers::CameraCollider), pHitInfo);
}

std::vector<engine::PhysicsHit> VoPhysicsSGT::rayAll(Vector3 vPos0, Vector3 vPos1, int mask) const
{
    const Vector3 dir = direction(vPos0, vPos1);
    const float length = (vPos0 - vPos1).magnitude();
    // Without a direction there is nothing to cast, so equal ends give an empty list. The ray
    // stops at vPos1, and its hit points are not pushed off the surface as in sweep.
    if (dir == Vector3::zero() || !(length > 0.0f)) {
        return {};
    }
    engine::QueryFilter filter;
    filter.layerMask = mask;
    return physics().raycastAll(vPos0, dir, length, filter);
}

std::vector<engine::PhysicsHit> VoPhysicsSGT::CheckRayCollision(Vector3 vPos0, Vector3 vPos1) const
{
    return rayAll(vPos0, vPos1, maskOf(GameLayers::InCollider));
}

std::vector<engine::PhysicsHit> VoPhysicsSGT::CheckRayAllInCollision(Vector3 vPos0, Vector3 vPos1) const
{
    return rayAll(vPos0, vPos1, maskOf(GameLayers::InCollider));
}

std::vector<engine::PhysicsHit> VoPhysicsSGT::CheckRayAllCollision(Vector3 vPos0, Vector3 vPos1, bool bInColliderPass,
                                                                   bool bColliderPass) const
{
    int mask = 0;
    // bColliderPass counts only when bInColliderPass is true: false searches both layers, true
    // with false searches Collider, and true with true searches InCollider.
    if (!bInColliderPass) {
        mask = maskOf(GameLayers::Collider) | maskOf(GameLayers::InCollider);
    } else if (bColliderPass) {
        mask = maskOf(GameLayers::InCollider);
    } else {
        mask = maskOf(GameLayers::Collider);
    }
    return rayAll(vPos0, vPos1, mask);
}

std::vector<engine::PhysicsHit> VoPhysicsSGT::CheckSphereCastCollision(Vector3 vPos0, Vector3 vPos1) const
{
    // Starts half a unit back but keeps the original length, so the centre stops half a unit short
    // and the sphere's front just reaches vPos1: from x = 0 to 4 the centre runs from -0.5 to 3.5.
    const Vector3 origin = vPos0 + (vPos0 - vPos1).normalized() * 0.5f;
    const Vector3 dir = direction(origin, vPos1);
    const float length = (vPos0 - vPos1).magnitude();
    if (dir == Vector3::zero() || !(length > 0.0f)) {
        return {};
    }
    engine::QueryFilter filter;
    filter.layerMask = maskOf(GameLayers::InCollider);
    return physics().sphereCastAll(origin, 0.5f, dir, length, filter);
}

bool VoPhysicsSGT::IsInBoundToPoint(const engine::Bounds& bounds, Vector3 vPoint) const
{
    const Vector3 lo = bounds.min();
    const Vector3 hi = bounds.max();
    // Points on a face count as inside.
    return lo.x <= vPoint.x && vPoint.x <= hi.x && lo.y <= vPoint.y && vPoint.y <= hi.y && lo.z <= vPoint.z &&
           vPoint.z <= hi.z;
}

Vector3 VoPhysicsSGT::IncludePointInRect(engine::Vector4 vRect, Vector3 vPos) const
{
    // vRect holds the minimum corner in x and y and the maximum in z and w: (12, -1, 3) in (0, 0,
    // 10, 5) becomes (10, 0, 3), with depth kept.
    const float x = std::min(std::max(vPos.x, vRect.x), vRect.z);
    const float y = std::min(std::max(vPos.y, vRect.y), vRect.w);
    return {x, y, vPos.z};
}

bool VoPhysicsSGT::LineCrossPlane(Vector3 vSLIne, Vector3 vELIne, Vector3 vNormal, Vector3 vPoint) const
{
    const float d = Vector3::Dot(vNormal, vPoint);
    const float product = (Vector3::Dot(vNormal, vSLIne) - d) * (Vector3::Dot(vNormal, vELIne) - d);
    // The factors have opposite signs only when the ends lie on different sides; an end on the
    // plane gives 0 and is no crossing. Only the sign matters, so vNormal need not be unit length.
    return product < 0.0f;
}

bool VoPhysicsSGT::CollisionToBox(const engine::Bounds& pAreaBound, Vector3 vOrigin, Vector3 vDirection,
                                  float fDistance) const
{
    // Slabs of the box along the unit ray; the entry distance is negative for an origin inside.
    const engine::Ray ray(vOrigin, vDirection);
    const Vector3 lo = pAreaBound.min();
    const Vector3 hi = pAreaBound.max();
    const float origin[3] = {ray.origin.x, ray.origin.y, ray.origin.z};
    const float dir[3] = {ray.direction.x, ray.direction.y, ray.direction.z};
    const float mins[3] = {lo.x, lo.y, lo.z};
    const float maxs[3] = {hi.x, hi.y, hi.z};
    float entry = -std::numeric_limits<float>::infinity();
    float exit = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        // A ray parallel to this pair of faces never crosses them, so it must already lie between
        // them; skipping the axis also avoids dividing by zero.
        if (dir[axis] == 0.0f) {
            if (origin[axis] < mins[axis] || origin[axis] > maxs[axis]) {
                return false;
            }
            continue;
        }
        float t0 = (mins[axis] - origin[axis]) / dir[axis];
        float t1 = (maxs[axis] - origin[axis]) / dir[axis];
        // With a negative direction the far face comes out first, and the entry and exit limits
        // below need the nearer one in t0.
        if (t0 > t1) {
            std::swap(t0, t1);
        }
        // The ray is inside the box only while it is within all slabs, hence the latest entry and
        // the earliest exit.
        entry = std::max(entry, t0);
        exit = std::min(exit, t1);
    }
    // A negative exit puts the box behind the origin; an entry after the exit means the slabs are
    // never shared.
    if (exit < 0.0f || entry > exit) {
        return false;
    }
    // The limit is strict: a box entered at 2 is hit with fDistance 3 but not with 2. From inside,
    // the distance back to the entry face is compared.
    return std::fabs(entry) < fDistance;
}

bool VoPhysicsSGT::RayCollisionToSphere(Vector3 vPos, Vector3 vDirection, float fRadius) const
{
    return Vector3::Dot(vPos, vDirection.normalized()) <= fRadius;
}
