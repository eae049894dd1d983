// VoPhysicsSGT: angles, fixed-step integration, homing, move estimates and the ballistic solver.

#include <climits>
#include <cmath>
#include <string>

#include "engine/core/World.h"
#include "framework/VoMath.h"
#include "framework/VoPhysicsSGT.h"
#include "framework/VoUtil.h"

namespace {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 0.017453292f;
// Below this dot product the step reached, passed or ran at right angles past its target.
constexpr float kSnapDot = 3.1391647e-7f;

// Single-precision maths through double, as the game's float helpers compute it.
float acosF(float c)
{
    // A cosine even slightly past 1 or -1 yields NaN here; GetAngleToPosition turns that into 0,
    // while GetAngleVectorToVector passes it on.
    return static_cast<float>(std::acos(static_cast<double>(c)));
}

float sqrtF(float v)
{
    return static_cast<float>(std::sqrt(static_cast<double>(v)));
}

Vector3 flat(Vector3 v)
{
    return {v.x, 0.0f, v.z};
}

Vector3 rotate(Vector3 v, float degrees, Vector3 axis)
{
    return Quaternion::AngleAxis(degrees, axis) * v;
}

// The axis of a half turn when no cross product gives one: up, or x for a vertical direction.
Vector3 halfTurnAxis(Vector3 v)
{
    // The cross product with up vanishes for a vertical vector, and turning such a vector about up
    // would leave it where it is.
    if (Vector3::Cross(v, Vector3::up()).normalized() == Vector3::zero()) {
        return Vector3::right();
    }
    return Vector3::up();
}

// A truncated step count that stays inside the range of int (NaN gives 0).
int truncateSteps(float steps)
{
    if (!(steps == steps)) {
        return 0;
    }
    // As a float this limit is 2147483648, so whatever int cannot hold is caught before the cast,
    // which is undefined out of range.
    if (steps >= 2147483647.0f) {
        return INT_MAX;
    }
    if (steps <= -2147483648.0f) {
        return INT_MIN;
    }
    return static_cast<int>(steps);
}

}  // namespace

float VoPhysicsSGT::GetAngleToPosition(Vector3 vPosition1, Vector3 vPosition2, bool bPlan) const
{
    if (bPlan) {
        vPosition1.y = 0.0f;
        vPosition2.y = 0.0f;
    }
    const Vector3 p = vPosition1.normalized();
    const Vector3 q = vPosition2.normalized();
    float angle = acosF(Vector3::Dot(p, q)) * kRadToDeg;
    // acos gives 0 to 180 without a side; the cross product's y supplies it. From (0, 0, 1) to
    // (-1, 0, 0) that y is -1, so 90 becomes -90. Exactly opposite vectors keep +180.
    if (Vector3::Cross(p, q).y < 0.0f) {
        angle = -angle;
    }
    return std::isnan(angle) ? 0.0f : angle;
}

float VoPhysicsSGT::GetAngleToPosition(Vector3 vPosition) const
{
    return GetAngleToPosition(Vector3::forward(), vPosition, false);
}

float VoPhysicsSGT::GetRadianToPositon(Vector3 vPosition) const
{
    return GetAngleToPosition(vPosition) * kDegToRad;
}

float VoPhysicsSGT::GetRadianToPositon(Vector3 vPosition1, Vector3 vPosition2) const
{
    return GetAngleToPosition(vPosition1, vPosition2, false) * kDegToRad;
}

float VoPhysicsSGT::GetAngleVectorToVector(Vector3 vPosition1, Vector3 vPosition2, bool bFullAngle) const
{
    const float c = Vector3::Dot(vPosition1, vPosition2) / (vPosition1.magnitude() * vPosition2.magnitude());
    const float angle = acosF(c) * kRadToDeg;
    if (bFullAngle) {
        return angle;
    }
    return Vector3::Cross(vPosition1, vPosition2).z < 0.0f ? -angle : angle;
}

float VoPhysicsSGT::GetAxisAngle(Vector3 vMainPos, Vector3 vMainDirection, Vector3 vTargetPos) const
{
    return GetAngleToPosition(vMainDirection, VoMath::GetDirection(vMainPos, vTargetPos, false), false);
}

void VoPhysicsSGT::CalculationEuler(Vector3 vForce, Vector3& vPoint, Vector3& vSpeed, Vector3 vTarget, bool bRevision) const
{
    const float step = dt();
    // The speed is updated first and the point moves with the new speed. From rest, a force of 10
    // over 0.02 s gives speed 0.2 and a move of 0.004.
    vSpeed = vSpeed + vForce * step;
    Vector3 p = vPoint + vSpeed * step;
    // A zero vTarget means no target, so the world origin itself cannot be snapped to.
    if (vTarget != Vector3::zero() && bRevision) {
        // Both unit vectors point away from the target, so their dot product is near 1 while
        // approaching and -1 after flying straight through. A point on the target normalises to
        // zero and gives 0, which also snaps.
        const float along = Vector3::Dot((vPoint - vTarget).normalized(), (p - vTarget).normalized());
        if (along < kSnapDot) {
            p = vTarget;
        }
    }
    vPoint = p;
}

void VoPhysicsSGT::CalculationEuler(Vector3 vForce, Vector3& vPoint, Vector3& vSpeed, float fMass, bool /*bSimul*/) const
{
    const float step = dt();
    vSpeed = vSpeed + vForce * fMass * step;
    vPoint = vPoint + vSpeed * step;
}

Vector3 VoPhysicsSGT::CalculationSpring(Vector3 vCenter, Vector3 vPoint, Vector3& vSpeed, float fSpringPower,
                                        float fSpringDamping) const
{
    // The pull grows with the distance from the centre and the damping opposes the speed. With
    // offset 1, power 10, damping 1 and no speed, the force is -10 and one 0.02 s step moves the
    // point to 0.996.
    const Vector3 force = -((vPoint - vCenter) * fSpringPower) - vSpeed * fSpringDamping;
    Vector3 moved = vPoint;
    CalculationEuler(force, moved, vSpeed, Vector3::zero(), false);
    return moved;
}

void VoPhysicsSGT::GuidedMissile(Vector3& vPos, Vector3& vDirection, Vector3 vTarget, float fHomingAngle, float fSpeed,
                                 Vector3 vTargetDirection, bool bDirect, bool bRevision) const
{
    const float h = fHomingAngle == 0.0f ? 4.0f : fHomingAngle;
    // CalculationEuler reads a zero target as none, so a target at the origin is shifted to keep
    // the snap working.
    if (vTarget.magnitude() < 0.1f) {
        vTarget.z = -0.1f;
    }
    const Vector3 d = VoMath::GetDirection(vPos, vTarget, false);
    // Already on the target: position and direction both stay as they are.
    if (d == Vector3::zero()) {
        return;
    }

    // Side approach: come in mirrored across the line from the target along its heading.
    float a = 0.0f;
    const bool hasHeading = vTargetDirection != Vector3::zero();
    if (hasHeading) {
        const Vector3 u = flat(vPos - vTarget).normalized();
        const Vector3 w = flat(vTargetDirection).normalized();
        a = GetAngleToPosition(u, w, false);
        // The angle runs from the target-to-missile line to the target's heading. With the heading
        // at 0 degrees and the missile at -30, a is 30, doubled to 60, and the reversed heading of
        // 180 turns back to 120; the straight line would be 150.
        if (10.0f < std::fabs(a) && std::fabs(a) <= 90.0f) {
            a = a * 2.0f;
            vDirection = rotate(-w, -a, Vector3::up());
        }
    }

    // By now a may be doubled: 30 has become 60 and skips the homing turn, while 50 has become 100
    // and turns on from the mirrored direction.
    if (!hasHeading || std::fabs(a) <= 10.0f || std::fabs(a) > 90.0f) {
        // The components before the turn are kept so that the clamp below can tell whether the
        // turn passed the target direction.
        const float ox = vDirection.x;
        const float oy = vDirection.y;
        bool clamp = true;
        if (bDirect) {
            vDirection = d;
        } else if (vDirection == Vector3::zero()) {
            // No heading to turn from: face the target.
            vDirection = d;
        } else {
            const Vector3 axis = Vector3::Cross(vDirection, d).normalized();
            const float theta = GetAngleVectorToVector(vDirection, d, true);
            // The turn stops at the remaining angle: 2.5 degrees left with a limit of 4 turns 2.5.
            // A NaN theta fails the comparison and leaves the limit.
            const float turn = h > theta ? theta : h;
            if (axis == Vector3::zero() && Vector3::Dot(vDirection, d) < 0.0f) {
                // Exactly away from the target there is no turning axis; turn about the vertical. Nothing
                // can be overshot in this step, and the clamp would undo the turn.
                vDirection = rotate(vDirection, h, halfTurnAxis(vDirection)).normalized();
                clamp = false;
            } else {
                vDirection = rotate(vDirection, turn, axis).normalized();
            }
        }
        if (clamp) {
            // Differing signs mean x passed its goal: with d.x 0.5, going from 0.4 to 0.6 is
            // pulled back to 0.5. The direction is not normalised again afterwards.
            if ((d.x - ox > 0.0f) != (d.x - vDirection.x > 0.0f)) {
                vDirection.x = d.x;
            }
            if ((d.y - oy > 0.0f) != (d.y - vDirection.y > 0.0f)) {
                vDirection.y = d.y;
            }
        }
    }

    // The velocity is rebuilt from direction and speed on each call, so no momentum carries over
    // between steps.
    Vector3 velocity = vDirection * fSpeed;
    CalculationEuler(Vector3::zero(), vPos, velocity, vTarget, bRevision);
}

Vector3 VoPhysicsSGT::AxisActorRotation(Vector3 vPos, Vector3 vDirection, Vector3 vTarget, float fHomingAngle) const
{
    const float h = fHomingAngle == 0.0f ? 4.0f : fHomingAngle;
    if (vTarget.magnitude() < 0.1f) {
        vTarget.z = -0.1f;
    }
    const Vector3 d = VoMath::GetDirection(vPos, vTarget, false);
    const Vector3 fd = flat(d);
    if (fd == Vector3::zero()) {
        return fd;
    }
    const Vector3 f = flat(vDirection);
    if (f == Vector3::zero()) {
        // No heading to turn from: face the target.
        return fd.normalized();
    }
    // Both vectors are flat, so the axis points straight up or down, and that sign picks the
    // shorter way round.
    Vector3 axis = Vector3::Cross(f, fd).normalized();
    const bool away = axis == Vector3::zero() && Vector3::Dot(f, fd) < 0.0f;
    if (away) {
        axis = Vector3::up();
    }
    const Vector3 r = rotate(f, h, axis).normalized();
    // The full turn can overshoot; when x passes the target's x it takes that value, while z stays
    // as turned, so the result need not have unit length.
    const bool crossed = (d.x - vDirection.x > 0.0f) != (d.x - r.x > 0.0f);
    const float x = crossed && !away ? d.x : r.x;
    const float y = r.y < 0.0f ? 0.0f : r.y;
    return {x, y, r.z};
}

int VoPhysicsSGT::GetTicToMove(Vector3 vPos, Vector3 vDest, Vector3 vDirection, float fSpeed) const
{
    const Vector3 f = flat(vDirection);
    if (f != Vector3::zero()) {
        // A flat direction of (3, 0, 4) has length 5, so a speed of 2 counts as 10.
        fSpeed = fSpeed * f.magnitude();
    }
    return GetTicToMove(vPos, vDest, fSpeed);
}

int VoPhysicsSGT::GetTicToMove(Vector3 vPos, Vector3 vDest, float fSpeed) const
{
    const float g = VoMath::VectorLen(vPos, vDest, true);
    const float perStep = dt() * fSpeed;
    // Both zero cases leave before the division. Otherwise a distance of 1 at speed 3 gives 1 /
    // 0.06 = 16.67, cut to 16 steps.
    if (perStep == 0.0f || g == 0.0f) {
        return 0;
    }
    return truncateSteps(g / perStep);
}

float VoPhysicsSGT::GetTimeToMove(Vector3 vPos, Vector3 vDest, float fSpeed) const
{
    return VoMath::VectorLen(vPos, vDest, true) / fSpeed;
}

float VoPhysicsSGT::GetLenVetor(Vector3 vPos1, Vector3 vPos2, bool bYZero) const
{
    return VoMath::VectorLen(vPos1, vPos2, bYZero);
}

std::optional<float> VoPhysicsSGT::FindAngle(float source_y, Vector2 target, float velocity, float gravity) const
{
    if (velocity <= 0.0f) {
        return std::nullopt;
    }
    const float x = target.x;
    const float dy = target.y - source_y;
    const float v = velocity;
    // Putting the flight time into the height equation and squaring leaves b*u*u + a*u + k*k = 0
    // for u, the squared cosine. For x 10, dy 0, speed 10 and gravity 10: k = 5, a = -100, b =
    // 100, disc = 0 and u = 0.5, a 45 degree launch.
    const float k = x * (x * gravity) / ((v + v) * v);
    const float a = 2.0f * dy * k - x * x;
    const float b = x * x + dy * dy;
    const float disc = a * a - 4.0f * b * k * k;
    // No real root: the target is out of range at this speed.
    if (disc < 0.0f) {
        return std::nullopt;
    }
    // The larger root is the larger cosine, hence the flatter of the two launches.
    const float u = (sqrtF(disc) - a) / (2.0f * b);
    // A target on the source itself (b = 0) gives no number: no solution either.
    if (!(u >= 0.0f)) {
        return std::nullopt;
    }
    const float c = sqrtF(u);
    if (c < 0.0f || c > 1.0f) {
        return std::nullopt;
    }
    // A target straight above or below gives cosine 0, by which the callers divide; the square of
    // 1e-15 still fits a float.
    return c == 0.0f ? 1e-15f : c;
}

std::optional<std::pair<float, float>> VoPhysicsSGT::FindAngle(Vector3 source, Vector3 target, float velocity,
                                                               float gravity) const
{
    const float x = Vector2(target.x - source.x, target.z - source.z).magnitude();
    const std::optional<float> c = FindAngle(source.y, Vector2(x, target.y), velocity, gravity);
    if (!c) {
        return std::nullopt;
    }
    // Gravity leaves the horizontal speed unchanged, so time is ground distance over that speed:
    // 30 at speed 10 and cosine 0.6 takes 5 s.
    return std::make_pair(*c, x / (*c * velocity));
}

Vector3 VoPhysicsSGT::FindSpeedWithAngle(Vector3 source, Vector3 target, float velocity, float cos) const
{
    const float dx = target.x - source.x;
    const float dz = target.z - source.z;
    // 1 / cos² - 1 is the squared tangent, so h is the rise over the ground distance. The cosine
    // must be above 0 and at most 1, as FindAngle returns it.
    const float h = sqrtF((dx * dx + dz * dz) * (1.0f / (cos * cos) - 1.0f));
    return Vector3(dx, h, dz).normalized() * velocity;
}

std::optional<std::pair<Vector3, float>> VoPhysicsSGT::FindSpeed(Vector3 vSource, Vector3 vTarget, float fVelocity,
                                                                 Vector3 vGravity, float fMass) const
{
    const float g = std::fabs((vGravity * fMass).y);
    const auto angle = FindAngle(vSource, vTarget, fVelocity, g);
    if (!angle) {
        return std::nullopt;
    }
    return std::make_pair(FindSpeedWithAngle(vSource, vTarget, fVelocity, angle->first), angle->second);
}

Vector3 VoPhysicsSGT::GetPosToZeroHeight(Vector3 vPos, Vector3 vSpeed, Vector3 vGravity, float fMass) const
{
    const float gy = (vGravity * fMass).y;
    // With gy negative this root is the later crossing of height 0: from height 5 at rest with gy
    // -10 it gives 1 s. Unlike in FindSpeed the sign of gravity is kept, and gy must not be 0.
    const float t = (-sqrtF(vSpeed.y * vSpeed.y - 2.0f * gy * vPos.y) - vSpeed.y) / gy;
    return {vPos.x + vSpeed.x * t, 0.0f, vPos.z + vSpeed.z * t};
}

void VoPhysicsSGT::test_FindSpeed() const
{
    const Vector3 source(1234.0f, 2.0f, 5678.0f);
    const Vector3 target = source + Vector3(56.0f, -2.0f, 78.0f);
    // This mass makes the effective gravity -10. The target lies at height 0, so target2 should
    // match target1 to within rounding.
    const float fMass = -10.0f / Gravity.y;
    const auto shot = FindSpeed(source, target, 67.0f, Gravity, fMass);
    if (!shot) {
        VoUtil::LogError("invalid computation");
        return;
    }
    engine::Log& log = world().log();
    log.info("speed   : " + VoUtil::Format("{0}", shot->first));
    log.info("velocity: " + VoUtil::Format("{0}", shot->first.magnitude()));
    log.info("time: " + VoUtil::Format("{0}", shot->second));
    log.info("target1 : " + VoUtil::Format("{0}", target));
    log.info("target2 : " + VoUtil::Format("{0}", GetPosToZeroHeight(source, shot->first, Gravity, fMass)));
}
