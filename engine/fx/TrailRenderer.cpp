/*
 * Keeps the positions an object passed through, pruned by age and spaced by distance. Waking
 * registers the trail with the effects system once, enabling and disabling switch it there, and
 * record() updates the points.
 */
#include "engine/fx/TrailRenderer.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/fx/FxSystem.h"

namespace engine {

TrailRenderer::TrailRenderer(const TrailRenderer& other)
    : Renderer(other),
      time_(other.time_),
      minVertexDistance_(other.minVertexDistance_),
      startWidth_(other.startWidth_),
      endWidth_(other.endWidth_),
      emitting_(other.emitting_)
{
}

void TrailRenderer::Awake()
{
    if (!registered_) {
        registered_ = true;
        world().system<FxSystem>().add(*this);
    }
}

void TrailRenderer::OnEnable()
{
    switchOn(true);
}

void TrailRenderer::OnDisable()
{
    switchOn(false);
}

void TrailRenderer::OnDestroy()
{
    switchOn(false);
}

void TrailRenderer::switchOn(bool on)
{
    if (FxSystem* fx = world().findSystem<FxSystem>(); fx != nullptr) {
        fx->setOn(*this, on);
    }
}

void TrailRenderer::record(double now)
{
    // Points are kept in the order they were recorded, so the ones too old are a prefix.
    const auto kept = std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.birthTime <= time_; });
    points_.erase(points_.begin(), kept);
    // Expiry has already run, so a trail that stopped emitting still shrinks away.
    if (!emitting_) {
        return;
    }
    const Vector3 here = transform().position();
    // Distance is measured from the last stored point, so slow moves add up: straight steps of
    // 0.04 against a minimum of 0.1 store every third position.
    if (!points_.empty() && Vector3::Distance(points_.back().position, here) < minVertexDistance_) {
        return;
    }
    points_.push_back({here, now});
}

}  // namespace engine
