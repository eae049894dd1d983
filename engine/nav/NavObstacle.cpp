/*
 * Registers a standing body with NavigationWorld while enabled and describes it to the crowd as an
 * agent that does not move. nav_ and crowdIndex_ are set by NavigationWorld; the index is -1 while
 * the obstacle has no crowd slot.
 */
#include "engine/nav/NavObstacle.h"

#include <DetourCrowd.h>

#include <algorithm>

#include "engine/core/World.h"
#include "engine/nav/NavigationWorld.h"
#include "engine/nav/NavigationWorldImpl.h"

namespace engine {

// nav_ and crowdIndex_ keep their defaults: the copy is not registered, and must not give up the
// original's slot when destroyed.
NavObstacle::NavObstacle(const NavObstacle& other) : Component(other), radius_(other.radius_), height_(other.height_)
{
}

NavObstacle::~NavObstacle()
{
    // NavigationWorld keeps raw pointers, so the obstacle has to leave its list before it dies. If
    // the world went first, it has set nav_ to null.
    if (nav_ != nullptr) {
        nav_->removeObstacle(*this);
    }
}

void NavObstacle::OnEnable()
{
    world().system<NavigationWorld>().addObstacle(*this);
}

void NavObstacle::OnDisable()
{
    if (nav_ != nullptr) {
        nav_->removeObstacle(*this);
    }
}

void NavObstacle::setRadius(float radius)
{
    radius_ = std::max(radius, 0.01f);
    pushParams();
}

void NavObstacle::setHeight(float height)
{
    height_ = std::max(height, 0.01f);
    pushParams();
}

void NavObstacle::fillParams(dtCrowdAgentParams& params) const
{
    // A crowd agent that never wants to move: others see it as a standing neighbour.
    params = dtCrowdAgentParams{};
    // Zeroed parameters leave top speed, acceleration and update flags at 0. The ranges grow with
    // the radius: 0.5 gives a query range of 6 and an optimization range of 15.
    params.radius = radius_;
    params.height = height_;
    params.collisionQueryRange = radius_ * 12.0f;
    params.pathOptimizationRange = radius_ * 30.0f;
    params.userData = const_cast<NavObstacle*>(this);
}

void NavObstacle::pushParams()
{
    // Without a slot nothing is lost: the next attach reads the new size through fillParams.
    if (nav_ == nullptr || nav_->impl().crowd == nullptr || crowdIndex_ < 0) {
        return;
    }
    dtCrowdAgentParams params;
    fillParams(params);
    nav_->impl().crowd->updateAgentParameters(crowdIndex_, &params);
}

}  // namespace engine
