/*
 * Builds placement and projection matrices and applies them to points and directions. Each new
 * matrix starts as the identity, so the builders write only the entries that differ. A world point
 * reaches clip space through the projection times the inverse of a TRS placement, and
 * MultiplyPoint() then does the division by w.
 */
#include "engine/camera/Matrix4x4.h"

#include <cmath>
#include <utility>

namespace engine {

// The columns are the rotated axes, each scaled by its own factor, with the position in the
// fourth. Scale therefore acts along the object's own axes, before rotation.
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale)
{
    Matrix4x4 r;
    const Vector3 x = rotation * Vector3::right();
    const Vector3 y = rotation * Vector3::up();
    const Vector3 z = rotation * Vector3::forward();
    const Vector3 axes[3] = {x * scale.x, y * scale.y, z * scale.z};
    for (int c = 0; c < 3; ++c) {
        r.m[0][c] = axes[c].x;
        r.m[1][c] = axes[c].y;
        r.m[2][c] = axes[c].z;
        r.m[3][c] = 0.0f;
    }
    r.m[0][3] = position.x;
    r.m[1][3] = position.y;
    r.m[2][3] = position.z;
    r.m[3][3] = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::Perspective(float fovDegrees, float aspect, float nearPlane, float farPlane)
{
    Matrix4x4 r;
    const float f = 1.0f / std::tan(fovDegrees * Mathf::Deg2Rad * 0.5f);
    const float depth = farPlane - nearPlane;
    r.m[0][0] = f / aspect;
    r.m[1][1] = f;
    // With near 1 and far 3 these two entries are 2 and -3: depth 1 gives -1 / 1 = -1, and depth 3
    // gives 3 / 3 = 1.
    r.m[2][2] = (farPlane + nearPlane) / depth;
    r.m[2][3] = -2.0f * farPlane * nearPlane / depth;
    // Copies view depth into w, so dividing by w shrinks distant points. The default 1 in the
    // corner must be cleared, or w would be depth + 1.
    r.m[3][2] = 1.0f;
    r.m[3][3] = 0.0f;
    return r;
}

// The bottom row stays 0, 0, 0, 1, so w remains 1 and depth maps linearly. Near 1 and far 3 give z
// - 2, taking 1 to -1 and 3 to 1.
Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float nearPlane, float farPlane)
{
    Matrix4x4 r;
    r.m[0][0] = 2.0f / (right - left);
    r.m[1][1] = 2.0f / (top - bottom);
    r.m[2][2] = 2.0f / (farPlane - nearPlane);
    r.m[0][3] = -(right + left) / (right - left);
    r.m[1][3] = -(top + bottom) / (top - bottom);
    r.m[2][3] = -(farPlane + nearPlane) / (farPlane - nearPlane);
    return r;
}

Matrix4x4 Matrix4x4::inverse() const
{
    // Gauss-Jordan elimination with partial pivoting, in double for stability.
    double a[4][8];
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            a[r][c] = m[r][c];
            // The right half starts as the identity. Row steps that turn the left half into the
            // identity turn this half into the inverse.
            a[r][c + 4] = r == c ? 1.0 : 0.0;
        }
    }
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r) {
            if (std::fabs(a[r][col]) > std::fabs(a[pivot][col])) {
                pivot = r;
            }
        }
        // No usable pivot is left in this column, so dividing by it would blow up. The limit is
        // absolute, so a matrix with extremely small entries also counts as singular.
        if (std::fabs(a[pivot][col]) < 1e-12) {
            return identity();
        }
        if (pivot != col) {
            std::swap(a[pivot], a[col]);
        }
        const double inv = 1.0 / a[col][col];
        for (double& v : a[col]) {
            v *= inv;
        }
        for (int r = 0; r < 4; ++r) {
            if (r == col) {
                continue;
            }
            // Saved before the loop, which overwrites a[r][col] with 0 on the way and would leave
            // the later columns unreduced.
            const double factor = a[r][col];
            for (int c = 0; c < 8; ++c) {
                a[r][c] -= factor * a[col][c];
            }
        }
    }
    Matrix4x4 out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out.m[r][c] = static_cast<float>(a[r][c + 4]);
        }
    }
    return out;
}

Matrix4x4 Matrix4x4::transpose() const
{
    Matrix4x4 out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            out.m[r][c] = m[c][r];
        }
    }
    return out;
}

// With column vectors the right-hand matrix acts first: projection * view applies the view.
Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const
{
    Matrix4x4 out;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += m[r][k] * o.m[k][c];
            }
            out.m[r][c] = sum;
        }
    }
    return out;
}

Vector4 Matrix4x4::operator*(Vector4 v) const
{
    const float in[4] = {v.x, v.y, v.z, v.w};
    float out[4];
    for (int r = 0; r < 4; ++r) {
        out[r] = m[r][0] * in[0] + m[r][1] * in[1] + m[r][2] * in[2] + m[r][3] * in[3];
    }
    return {out[0], out[1], out[2], out[3]};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const
{
    const Vector4 h = *this * Vector4{p.x, p.y, p.z, 1.0f};
    // Under a perspective matrix, w is 0 for points in the camera's plane.
    if (h.w == 0.0f) {
        return {h.x, h.y, h.z};
    }
    return {h.x / h.w, h.y / h.w, h.z / h.w};
}

// Skips the bottom row, so it agrees with MultiplyPoint() only when that row is 0, 0, 0, 1, as
// TRS() and Ortho() leave it.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const
{
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

// Leaves out the fourth column, so translation does not affect directions.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const
{
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z,
            m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

}  // namespace engine
