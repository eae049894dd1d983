#pragma once
// 4x4 matrices for placement and projection (column vectors: p' = M * p).

#include "engine/core/Math.h"

namespace engine {

/// A 4x4 matrix, m[row][column], acting on column vectors.
struct Matrix4x4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4x4 identity() { return {}; }
    /// Translation, then rotation, then scale applied to a point (as a transform places its children).
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    /// Perspective projection of a left-handed view space (+z forward): view depth near..far maps to
    /// clip depth -1..1 and w = view depth. [Limit: 0 < fovDegrees < 180, aspect > 0, 0 < near < far]
    static Matrix4x4 Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane);
    /// Orthographic projection of the box left..right, bottom..top, near..far onto -1..1 on every axis.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane);

    /// The inverse; the identity for a singular matrix.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;

    Matrix4x4 operator*(const Matrix4x4& o) const;
    /// M * (v, 1) with all four rows (the caller divides by w).
    Vector4 operator*(Vector4 v) const;
    /// A point through the full matrix, divided by the resulting w (w 0 leaves it undivided).
    Vector3 MultiplyPoint(Vector3 p) const;
    /// A point through the upper 3x4 part (placement only, no projection).
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    /// A direction through the upper 3x3 part.
    Vector3 MultiplyVector(Vector3 v) const;
};

}  // namespace engine
