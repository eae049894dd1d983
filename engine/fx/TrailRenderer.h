#pragma once
// A trail of the positions an object moved through, each fading after a time.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/fx/Renderer.h"

namespace engine {

/// Records the object's world position once per frame (after LateUpdate) while emitting; points older than
/// time() seconds of game time drop off. The renderer draws the points from the newest to the oldest.
class TrailRenderer : public Renderer {
public:
    /// One recorded point.
    struct Point {
        Vector3 position;
        double birthTime = 0.0;  ///< game time when recorded, seconds
    };

    TrailRenderer() = default;
    /// A copy has the settings and materials, no points, and registers itself when it wakes.
    TrailRenderer(const TrailRenderer& other);
    std::unique_ptr<Component> cloneComponent() const override
    {
        auto copy = std::make_unique<TrailRenderer>(*this);
        copy->number_ = 0;  // a copy registers on its own when it wakes
        return copy;
    }

    /// Seconds a point lives. [Limit: >= 0; default 5]
    float time() const { return time_; }
    void setTime(float seconds) { time_ = seconds; }
    /// Smallest move that adds a point, world units. [Default: 0.1]
    float minVertexDistance() const { return minVertexDistance_; }
    void setMinVertexDistance(float distance) { minVertexDistance_ = distance; }
    /// Whether new points are recorded. [Default: on]
    bool emitting() const { return emitting_; }
    void setEmitting(bool on) { emitting_ = on; }
    float startWidth() const { return startWidth_; }
    float endWidth() const { return endWidth_; }
    void setStartWidth(float width) { startWidth_ = width; }
    void setEndWidth(float width) { endWidth_ = width; }

    /// Removes every point (a trail starts afresh, e.g. when a pooled projectile is fired again).
    void clear() { points_.clear(); }
    int positionCount() const { return static_cast<int>(points_.size()); }
    /// Points from the oldest to the newest.
    const std::vector<Point>& points() const { return points_; }

    /// Drops old points and records the current position (the effects system calls this once per frame).
    void record(double now);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class FxSystem;

    /// Lists or unlists the trail with the effects system.
    void switchOn(bool on);

    std::vector<Point> points_;
    float time_ = 5.0f;
    float minVertexDistance_ = 0.1f;
    float startWidth_ = 1.0f;
    float endWidth_ = 0.0f;
    bool emitting_ = true;
    bool registered_ = false;
    std::uint64_t number_ = 0;  // the effects system's registration number; 0: not registered
};

}  // namespace engine
