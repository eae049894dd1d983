/*
 * Computes scalar, vector, rotation, colour and box operations on plain values; no state is
 * shared, and Bounds::Encapsulate alone changes its object. Clamping and wrapping helpers sit at
 * the bottom, and the interpolations and step-limited moves build on them. Directions too short to
 * normalise get a fallback such as zero, identity or a linear blend, which keeps divisions away
 * from zero. Rotations are built from angles, axes or basis vectors, and eulerAngles turns them
 * back into angles.
 */
#include "engine/core/Math.h"

#include <algorithm>

namespace engine {

float Mathf::MoveTowards(float current, float target, float maxDelta)
{
    if (std::fabs(target - current) <= maxDelta) {
        return target;
    }
    // Sign picks the direction: from 10 toward 4 by 2 gives 8. A negative maxDelta never passes
    // the test above, so it moves away from the target.
    return current + Sign(target - current) * maxDelta;
}

float Mathf::Repeat(float t, float length)
{
    // Using floor, not truncation, wraps negatives upward: -30 with length 360 gives -30 + 360 =
    // 330. The clamp catches rounding just outside the range.
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float Mathf::PingPong(float t, float length)
{
    t = Repeat(t, length * 2.0f);
    // With length 3, t = 4 stays 4 in the doubled period and gives 3 - |4 - 3| = 2, on the way
    // back down.
    return length - std::fabs(t - length);
}

float Mathf::DeltaAngle(float current, float target)
{
    float delta = Repeat(target - current, 360.0f);
    // From 10 to 350 the wrapped difference is 340, which becomes -20; exactly 180 stays positive.
    if (delta > 180.0f) {
        delta -= 360.0f;
    }
    return delta;
}

float Mathf::LerpAngle(float a, float b, float t)
{
    // The result is not wrapped: halfway from 350 to 10 is 360, not 0.
    return a + DeltaAngle(a, b) * Clamp01(t);
}

bool Mathf::Approximately(float a, float b)
{
    // The tolerance scales with the larger value; the tiny floor lets two zeros pass the strict
    // comparison.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

Vector2 Vector2::normalized() const
{
    const float m = magnitude();
    return m > 1e-5f ? Vector2(x / m, y / m) : Vector2();
}

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t)
{
    t = Mathf::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t)
{
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDistance)
{
    const Vector3 d = target - current;
    const float sq = d.sqrMagnitude();
    // The zero test prevents a division by zero below. The sign test is needed because squaring
    // would make a negative maxDistance look like a positive reach.
    if (sq == 0.0f || (maxDistance >= 0.0f && sq <= maxDistance * maxDistance)) {
        return target;
    }
    return current + d / std::sqrt(sq) * maxDistance;
}

float Vector3::Angle(Vector3 from, Vector3 to)
{
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) {
        return 0.0f;
    }
    // Rounding can push the cosine slightly past 1, where acos would return NaN.
    const float dot = Mathf::Clamp(Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(dot) * Mathf::Rad2Deg;
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis)
{
    const float unsignedAngle = Angle(from, to);
    const Vector3 c = Cross(from, to);
    return Dot(axis, c) < 0.0f ? -unsignedAngle : unsignedAngle;
}

Vector3 Vector3::Project(Vector3 v, Vector3 onNormal)
{
    const float sq = onNormal.sqrMagnitude();
    if (sq < Mathf::Epsilon) {
        return {};
    }
    // Dividing by the squared length means onNormal need not be a unit vector.
    return onNormal * (Dot(v, onNormal) / sq);
}

Vector3 Vector3::ProjectOnPlane(Vector3 v, Vector3 planeNormal)
{
    return v - Project(v, planeNormal);
}

Vector3 Vector3::Reflect(Vector3 direction, Vector3 normal)
{
    // The normal must have unit length, as nothing here divides its length out.
    return direction - normal * (2.0f * Dot(normal, direction));
}

Vector3 Vector3::ClampMagnitude(Vector3 v, float maxLength)
{
    if (v.sqrMagnitude() > maxLength * maxLength) {
        return v.normalized() * maxLength;
    }
    return v;
}

Vector3 Vector3::Slerp(Vector3 a, Vector3 b, float t)
{
    t = Mathf::Clamp01(t);
    const float lenA = a.magnitude();
    const float lenB = b.magnitude();
    if (lenA < 1e-6f || lenB < 1e-6f) {
        return Lerp(a, b, t);
    }
    const Vector3 na = a / lenA;
    const Vector3 nb = b / lenB;
    const float dot = Mathf::Clamp(Dot(na, nb), -1.0f, 1.0f);
    const float theta = std::acos(dot) * t;
    // Removing the part of nb along na leaves the perpendicular direction in which the arc turns.
    Vector3 relative = (nb - na * dot);
    // Parallel or opposite directions define no plane to turn in, so they blend linearly; opposite
    // vectors of equal length meet at zero halfway.
    if (relative.sqrMagnitude() < 1e-12f) {
        return Lerp(a, b, t);
    }
    relative = relative.normalized();
    const Vector3 dir = na * std::cos(theta) + relative * std::sin(theta);
    return dir * (lenA + (lenB - lenA) * t);
}

Vector3 Vector3::RotateTowards(Vector3 current, Vector3 target, float maxRadiansDelta, float maxMagnitudeDelta)
{
    const float lenC = current.magnitude();
    const float lenT = target.magnitude();
    if (lenC < 1e-6f || lenT < 1e-6f) {
        return MoveTowards(current, target, maxMagnitudeDelta);
    }
    const float angle = Angle(current, target) * Mathf::Deg2Rad;
    const float newLen = Mathf::MoveTowards(lenC, lenT, maxMagnitudeDelta);
    if (angle < 1e-6f) {
        return target.normalized() * newLen;
    }
    // A limit of 0.5 radians over an angle of 2 gives t = 0.25. Slerp clamps a negative t to 0, so
    // a negative limit does not turn.
    const float t = std::min(1.0f, maxRadiansDelta / angle);
    return Slerp(current.normalized(), target.normalized(), t).normalized() * newLen;
}

Quaternion Quaternion::Euler(float x, float y, float z)
{
    const float hx = x * Mathf::Deg2Rad * 0.5f;
    const float hy = y * Mathf::Deg2Rad * 0.5f;
    const float hz = z * Mathf::Deg2Rad * 0.5f;
    const Quaternion qx(std::sin(hx), 0, 0, std::cos(hx));
    const Quaternion qy(0, std::sin(hy), 0, std::cos(hy));
    const Quaternion qz(0, 0, std::sin(hz), std::cos(hz));
    // The rightmost factor acts first. eulerAngles inverts exactly this order, so both must change
    // together.
    return qy * qx * qz;
}

Quaternion Quaternion::AngleAxis(float angle, Vector3 axis)
{
    const Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) {
        return identity();
    }
    const float half = angle * Mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

namespace {

// Expects perpendicular unit vectors. Each branch makes s four times one quaternion component,
// chosen large enough to divide by: the identity has trace 3, so s = 4 and w = 1.
Quaternion fromBasis(Vector3 right, Vector3 up, Vector3 forward)
{
    // Columns of the rotation matrix are right, up and forward.
    const float m00 = right.x, m01 = up.x, m02 = forward.x;
    const float m10 = right.y, m11 = up.y, m12 = forward.y;
    const float m20 = right.z, m21 = up.z, m22 = forward.z;
    const float trace = m00 + m11 + m22;
    Quaternion q;
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f) * 2.0f;
        q.w = 0.25f * s;
        q.x = (m21 - m12) / s;
        q.y = (m02 - m20) / s;
        q.z = (m10 - m01) / s;
    } else if (m00 > m11 && m00 > m22) {
        const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q.w = (m21 - m12) / s;
        q.x = 0.25f * s;
        q.y = (m01 + m10) / s;
        q.z = (m02 + m20) / s;
    } else if (m11 > m22) {
        const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q.w = (m02 - m20) / s;
        q.x = (m01 + m10) / s;
        q.y = 0.25f * s;
        q.z = (m12 + m21) / s;
    } else {
        const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q.w = (m10 - m01) / s;
        q.x = (m02 + m20) / s;
        q.y = (m12 + m21) / s;
        q.z = 0.25f * s;
    }
    return Quaternion::Normalize(q);
}

}  // namespace

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up)
{
    const Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) {
        return identity();
    }
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-12f) {
        // Forward is parallel to up: turn from the plain forward instead.
        return FromToRotation(Vector3::forward(), f);
    }
    r = r.normalized();
    // Recomputing up makes the basis perpendicular even when the given up was tilted toward
    // forward.
    const Vector3 u = Vector3::Cross(f, r);
    return fromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to)
{
    const Vector3 a = from.normalized();
    const Vector3 b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) {
        return identity();
    }
    const float dot = Vector3::Dot(a, b);
    // For opposite directions both the cross product and 1 + dot vanish, so a half turn about some
    // perpendicular axis is used; up replaces right when a lies along right.
    if (dot < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-12f) {
            axis = Vector3::Cross(Vector3::up(), a);
        }
        return AngleAxis(180.0f, axis);
    }
    const Vector3 c = Vector3::Cross(a, b);
    // Sine and 1 + cosine of the full angle are proportional to sine and cosine of half of it, so
    // normalising suffices without trigonometry.
    return Normalize({c.x, c.y, c.z, 1.0f + dot});
}

float Quaternion::Angle(Quaternion a, Quaternion b)
{
    const float dot = std::min(std::fabs(Dot(a, b)), 1.0f);
    // Angles under about 0.16 degrees read as 0, which makes RotateTowards finish on its target.
    return dot > 0.999999f ? 0.0f : std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t)
{
    t = Mathf::Clamp01(t);
    float dot = Dot(a, b);
    if (dot < 0.0f) {
        // A negated quaternion is the same rotation; flipping it takes the shorter arc.
        b = {-b.x, -b.y, -b.z, -b.w};
        dot = -dot;
    }
    // Near-equal rotations have a sine close to zero, which would spoil the divisions below.
    if (dot > 0.9995f) {
        return Lerp(a, b, t);
    }
    const float theta = std::acos(dot);
    const float s = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / s;
    const float wb = std::sin(t * theta) / s;
    return Normalize({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t)
{
    t = Mathf::Clamp01(t);
    if (Dot(a, b) < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
    }
    return Normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t});
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegreesDelta)
{
    const float angle = Angle(from, to);
    if (angle == 0.0f) {
        return to;
    }
    return Slerp(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

namespace {

float wrapDegrees(float a)
{
    a = std::fmod(a, 360.0f);
    if (a < 0.0f) {
        a += 360.0f;
    }
    // Adding 360 to a tiny negative value can round to exactly 360, which must read as 0.
    if (a >= 360.0f) {
        a -= 360.0f;
    }
    return a;
}

}  // namespace

Vector3 Quaternion::eulerAngles() const
{
    // Inverse of Euler(): q = qy * qx * qz.
    const float sinX = 2.0f * (w * x - y * z);
    float ex;
    float ey;
    float ez;
    // With x near 90 or -90 degrees, y and z turn about the same axis, so y takes the whole turn:
    // Euler(90, 30, 10) reads back as (90, 20, 0).
    if (std::fabs(sinX) >= 0.99999f) {
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * Mathf::Rad2Deg;
        ez = 0.0f;
    } else {
        ex = std::asin(sinX) * Mathf::Rad2Deg;
        ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y)) * Mathf::Rad2Deg;
        ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z)) * Mathf::Rad2Deg;
    }
    return {wrapDegrees(ex), wrapDegrees(ey), wrapDegrees(ez)};
}

Color Color::FromBytes(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a)
{
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

Color Color::Lerp(Color a, Color b, float t)
{
    t = Mathf::Clamp01(t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

bool Rect::Overlaps(const Rect& o) const
{
    // Strict comparisons mean rectangles that merely share an edge do not overlap.
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
}

bool Bounds::Contains(Vector3 p) const
{
    const Vector3 lo = min();
    const Vector3 hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

void Bounds::Encapsulate(Vector3 p)
{
    const Vector3 lo = Vector3::Min(min(), p);
    const Vector3 hi = Vector3::Max(max(), p);
    // The box never shrinks: x from -1 to 1 with a point at 5 becomes centre 2, extent 3.
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

}  // namespace engine
