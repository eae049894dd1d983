/*
 * Holds the bounds-checked point access of a line and the conversion of its points to world space.
 */
#include "engine/fx/LineRenderer.h"

#include <algorithm>

#include "engine/core/Transform.h"

namespace engine {

void LineRenderer::setPositionCount(int count)
{
    // A negative count empties the line. Shrinking drops the tail: going from 5 to 3 loses points
    // 3 and 4.
    points_.resize(static_cast<size_t>(std::max(0, count)));
}

void LineRenderer::setPosition(int index, Vector3 position)
{
    if (index >= 0 && index < positionCount()) {
        points_[static_cast<size_t>(index)] = position;
    }
}

Vector3 LineRenderer::getPosition(int index) const
{
    if (index < 0 || index >= positionCount()) {
        return {};
    }
    return points_[static_cast<size_t>(index)];
}

std::vector<Vector3> LineRenderer::worldPositions() const
{
    if (useWorldSpace_) {
        return points_;
    }
    // Computed from the current transform, so the result is outdated once the object moves.
    std::vector<Vector3> out;
    out.reserve(points_.size());
    for (const Vector3& p : points_) {
        out.push_back(transform().transformPoint(p));
    }
    return out;
}

}  // namespace engine
