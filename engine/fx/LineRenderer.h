#pragma once
// A line through points, drawn with a width that runs from its start to its end.

#include <memory>
#include <vector>

#include "engine/fx/Renderer.h"

namespace engine {

/// Line data for the renderer: points, widths and colours at both ends, and the material's properties.
class LineRenderer : public Renderer {
public:
    LineRenderer() = default;
    std::unique_ptr<Component> cloneComponent() const override { return std::make_unique<LineRenderer>(*this); }

    /// Number of points; growing adds points at the origin.
    int positionCount() const { return static_cast<int>(points_.size()); }
    void setPositionCount(int count);
    /// A point; out-of-range indices are ignored (set) or read as zero (get).
    void setPosition(int index, Vector3 position);
    Vector3 getPosition(int index) const;
    void setPositions(std::vector<Vector3> points) { points_ = std::move(points); }
    const std::vector<Vector3>& positions() const { return points_; }
    /// Points are world positions (true) or local to the object (false). [Default: true]
    bool useWorldSpace() const { return useWorldSpace_; }
    void setUseWorldSpace(bool on) { useWorldSpace_ = on; }
    /// The points in world space.
    std::vector<Vector3> worldPositions() const;

    /// Width in world units at the first and the last point. [Default: 1, 1]
    float startWidth() const { return startWidth_; }
    float endWidth() const { return endWidth_; }
    void setStartWidth(float width) { startWidth_ = width; }
    void setEndWidth(float width) { endWidth_ = width; }
    /// Colour at the first and the last point. [Default: white]
    Color startColor() const { return startColor_; }
    Color endColor() const { return endColor_; }
    void setStartColor(Color c) { startColor_ = c; }
    void setEndColor(Color c) { endColor_ = c; }

private:
    std::vector<Vector3> points_;
    bool useWorldSpace_ = true;
    float startWidth_ = 1.0f;
    float endWidth_ = 1.0f;
    Color startColor_;
    Color endColor_;
};

}  // namespace engine
