/*
 * Ties a scene object to one slot of a Detour crowd and keeps the two in step. Settings live in
 * the fields and are pushed to the slot when they change, while a destination is checked against
 * the mesh and then handed to the crowd, which finds the path during its own updates. Around each
 * update, beforeCrowdUpdate carries hand moves of the object into the crowd and afterCrowdUpdate
 * carries the crowd's result back. placed_ links these two halves: a difference between it and the
 * object's position means something else moved the object.
 */
#include "engine/nav/NavAgent.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/nav/NavigationWorldImpl.h"

namespace engine {

namespace {

// A hand move longer than this re-places the agent instead of walking it over.
constexpr float JumpDistance = 1.0f;
// Without braking, the speed on the last stretch is kept up by at most this factor.
constexpr float MaxBoost = 8.0f;
// remainingDistance sums at most this many path points, so a path with more bends is measured only
// up to the last point that fits.
constexpr int MaxStraightPath = 256;

bool walking(const dtCrowdAgent* ag)
{
    return ag != nullptr && ag->active && ag->state == DT_CROWDAGENT_STATE_WALKING;
}

float groundDistance(const float* a, const float* b)
{
    const float dx = a[0] - b[0];
    const float dz = a[2] - b[2];
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

// Copies settings only. The crowd slot, destination and walk keep their defaults, because a copy
// that shared nav_ and crowdIndex_ would steer the original's slot and take it away when
// destroyed.
NavAgent::NavAgent(const NavAgent& other)
    : Component(other),
      speed_(other.speed_),
      acceleration_(other.acceleration_),
      angularSpeed_(other.angularSpeed_),
      radius_(other.radius_),
      height_(other.height_),
      autoBraking_(other.autoBraking_),
      avoidance_(other.avoidance_),
      priority_(other.priority_),
      stopped_(other.stopped_)
{
}

NavAgent::~NavAgent()
{
    if (nav_ != nullptr) {
        nav_->removeAgent(*this);
    }
}

void NavAgent::OnEnable()
{
    world().system<NavigationWorld>().addAgent(*this);
}

void NavAgent::OnDisable()
{
    if (nav_ != nullptr) {
        nav_->removeAgent(*this);
    }
}

// ---------------------------------------------------------------- settings

void NavAgent::fillParams(dtCrowdAgentParams& params) const
{
    // Clearing first leaves no field undefined, since pushParams passes in an uninitialised
    // struct.
    params = dtCrowdAgentParams{};
    params.radius = radius_;
    params.height = height_;
    params.maxAcceleration = acceleration_;
    // Zero top speed lets a stopped agent brake within its acceleration while the crowd keeps its
    // path. Otherwise the boost scales it: 3.5 with a boost of 2 asks for 7.
    params.maxSpeed = stopped_ ? 0.0f : speed_ * speedBoost_;
    params.collisionQueryRange = radius_ * 12.0f;
    params.pathOptimizationRange = radius_ * 30.0f;
    params.separationWeight = 0.0f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    params.obstacleAvoidanceType = 0;
    if (avoidance_ != ObstacleAvoidance::None) {
        params.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE;
        // None has no profile of its own, so the others shift down by one: Low uses profile 0 and
        // High profile 3.
        params.obstacleAvoidanceType = static_cast<unsigned char>(static_cast<int>(avoidance_) - 1);
    }
    params.queryFilterType = 0;
    // The crowd holds this bare pointer, so the agent must leave the crowd before it dies; the
    // destructor sees to that.
    params.userData = const_cast<NavAgent*>(this);
}

void NavAgent::pushParams()
{
    // Without a crowd slot the new value simply stays in its field, so setters may be called at
    // any time.
    if (nav_ == nullptr || nav_->impl().crowd == nullptr || crowdIndex_ < 0) {
        return;
    }
    dtCrowdAgentParams params;
    fillParams(params);
    nav_->impl().crowd->updateAgentParameters(crowdIndex_, &params);
    nav_->setCrowdPriority(crowdIndex_, priority_);
}

void NavAgent::setStopped(bool stopped)
{
    stopped_ = stopped;
    pushParams();
}

void NavAgent::setSpeed(float speed)
{
    speed_ = std::max(speed, 0.0f);
    pushParams();
}

void NavAgent::setAcceleration(float acceleration)
{
    acceleration_ = std::max(acceleration, 0.0f);
    pushParams();
}

void NavAgent::setRadius(float radius)
{
    // The floor keeps the query ranges in fillParams and the slowing distance in beforeCrowdUpdate
    // above zero.
    radius_ = std::max(radius, 0.01f);
    pushParams();
}

void NavAgent::setHeight(float height)
{
    height_ = std::max(height, 0.01f);
    pushParams();
}

void NavAgent::setObstacleAvoidance(ObstacleAvoidance quality)
{
    avoidance_ = quality;
    pushParams();
}

void NavAgent::setAvoidancePriority(int priority)
{
    priority_ = std::clamp(priority, 1, 99);
    pushParams();
}

// ---------------------------------------------------------------- walking

bool NavAgent::SetDestination(Vector3 target)
{
    if (nav_ == nullptr || nav_->impl().crowd == nullptr || crowdIndex_ < 0) {
        return false;
    }
    const dtCrowdAgent* ag = nav_->impl().crowd->getAgent(crowdIndex_);
    if (!walking(ag)) {
        return false;
    }
    // Half sizes of the search box. The default radius 0.5 and height 2 give 1 across and 2 up or
    // down; the minimums keep tiny agents from missing the mesh.
    const float across = std::max(radius_ * 2.0f, 0.2f);
    const float extents[3] = {across, std::max(height_, 0.5f), across};
    const float center[3] = {target.x, target.y, target.z};
    dtPolyRef ref = 0;
    float nearest[3];
    nav_->impl().query->findNearestPoly(center, extents, &nav_->impl().filter, &ref, nearest);
    // The nearest polygon's nearest point may still lie outside the search box.
    if (ref == 0 || Vector2::Distance({nearest[0], nearest[2]}, {target.x, target.z}) > across ||
        std::fabs(nearest[1] - target.y) > extents[1]) {
        return false;
    }
    // Comparing islands refuses an unreachable target at once, where the crowd would only settle
    // for a partial path some updates later.
    const int island = nav_->islandOf(ref);
    if (island < 0 || island != nav_->islandOf(ag->corridor.getFirstPoly())) {
        return false;
    }
    if (!nav_->impl().crowd->requestMoveTarget(crowdIndex_, ref, nearest)) {
        return false;
    }
    // State changes only after every check has passed, so a refused target leaves the current walk
    // going. The request is merely queued here, and pathPending reports true until the crowd has
    // worked on it.
    destination_ = Vector3(nearest[0], nearest[1], nearest[2]);
    moving_ = true;
    return true;
}

void NavAgent::requestAgain()
{
    if (!moving_) {
        return;
    }
    const Vector3 target = destination_;
    // Cleared first so that the walk ends if the new spot can't reach the destination;
    // SetDestination sets it again on success.
    moving_ = false;
    SetDestination(target);
}

// Needs a valid crowd slot, which the callers check. The result is a straight line to the end, not
// a length along bends, and a negative value means the end isn't in sight yet.
float NavAgent::distanceToEnd() const
{
    const dtCrowdAgent* ag = nav_->impl().crowd->getAgent(crowdIndex_);
    if (!walking(ag) || ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->partial) {
        return -1.0f;
    }
    if (ag->ncorners == 0) {
        // Corners this close to the agent are dropped: it stands on the end.
        return groundDistance(ag->npos, ag->corridor.getTarget());
    }
    const int last = ag->ncorners - 1;
    // The crowd looks only a few corners ahead, so the last one is the path's end only when it
    // carries this flag.
    if ((ag->cornerFlags[last] & DT_STRAIGHTPATH_END) == 0) {
        return -1.0f;
    }
    return groundDistance(ag->npos, &ag->cornerVerts[last * 3]);
}

void NavAgent::beforeCrowdUpdate()
{
    if (crowdIndex_ < 0 || isDestroyed()) {
        return;
    }
    const Vector3 at = transform().position();
    const dtCrowdAgent* ag = nav_->impl().crowd->getAgent(crowdIndex_);
    const float moved = Vector2::Distance({at.x, at.z}, {placed_.x, placed_.z});
    // The small tolerances keep rounding in the transform from counting as a hand move.
    if (moved > 1e-4f || std::fabs(at.y - placed_.y) > 1e-3f) {
        if (!walking(ag) || moved > JumpDistance) {
            // Re-placing may change the slot and loses its path, hence the new index and the
            // repeated request. Recording the position stops an agent that found no mesh from
            // being re-placed every frame. The agent pointer read above may be stale from here on.
            crowdIndex_ = nav_->replaceCrowdAgent(crowdIndex_, at);
            placed_ = at;
            requestAgain();
        } else {
            nav_->nudgeCrowdAgent(crowdIndex_, at);
        }
    }
    float boost = 1.0f;
    if (!autoBraking_ && moving_) {
        // The crowd slows agents within two radii of the end; undo it to arrive at full speed.
        const float d = distanceToEnd();
        const float slow = radius_ * 2.0f;
        if (d >= 0.0f && d < slow) {
            // The crowd scales speed by d / slow, so the inverse cancels it. With radius 0.5, slow
            // is 1: at 0.25 from the end the boost is 4, and at 0.05 it would be 20 but is capped
            // at 8.
            boost = std::min(slow / std::max(d, 1e-3f), MaxBoost);
        }
    }
    if (boost != speedBoost_) {
        speedBoost_ = boost;
        pushParams();
    }
}

void NavAgent::afterCrowdUpdate(float dt)
{
    if (crowdIndex_ < 0 || isDestroyed()) {
        return;
    }
    dtCrowd* crowd = nav_->impl().crowd;
    const dtCrowdAgent* ag = crowd->getAgent(crowdIndex_);
    // Off the mesh the object stays where it is, and placed_ with it, so a later hand move is
    // still noticed.
    if (!walking(ag)) {
        return;
    }
    if (moving_ && ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
        moving_ = false;
    }
    if (moving_) {
        const float d = distanceToEnd();
        // Without braking the agent covers speed x dt in a frame and could step over a fixed 0.05.
        // At 3.5 and a frame of 0.02 s, arrival counts from 0.07.
        const float arrive = autoBraking_ ? 0.05f : std::max(0.05f, speed_ * dt);
        if (d >= 0.0f && d <= arrive) {
            if (!autoBraking_) {
                // Closes the gap of up to one step that the wider arrival distance leaves. It must
                // come before the position is read below.
                nav_->nudgeCrowdAgent(crowdIndex_, destination_);
            }
            crowd->resetMoveTarget(crowdIndex_);
            moving_ = false;
            if (speedBoost_ != 1.0f) {
                speedBoost_ = 1.0f;
                pushParams();
            }
        }
    }
    placed_ = Vector3(ag->npos[0], ag->npos[1], ag->npos[2]);
    Transform& t = transform();
    t.setPosition(placed_);
    const Vector3 flat(ag->vel[0], 0.0f, ag->vel[2]);
    // Below about 0.001 units per second the direction is mostly noise, so the object keeps its
    // facing. Otherwise it turns by at most angularSpeed_ x dt, such as 2.4 degrees for 120 over
    // 0.02 s.
    if (flat.sqrMagnitude() > 1e-6f && angularSpeed_ > 0.0f) {
        const Quaternion facing = Quaternion::LookRotation(flat);
        t.setRotation(Quaternion::RotateTowards(t.rotation(), facing, angularSpeed_ * dt));
    }
}

// ---------------------------------------------------------------- state

Vector3 NavAgent::velocity() const
{
    if (nav_ == nullptr || nav_->impl().crowd == nullptr || crowdIndex_ < 0) {
        return Vector3::zero();
    }
    const dtCrowdAgent* ag = nav_->impl().crowd->getAgent(crowdIndex_);
    if (!walking(ag)) {
        return Vector3::zero();
    }
    return {ag->vel[0], ag->vel[1], ag->vel[2]};
}

bool NavAgent::pathPending() const
{
    if (!moving_ || nav_ == nullptr || nav_->impl().crowd == nullptr || crowdIndex_ < 0) {
        return false;
    }
    const unsigned char state = nav_->impl().crowd->getAgent(crowdIndex_)->targetState;
    return state == DT_CROWDAGENT_TARGET_REQUESTING || state == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           state == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

float NavAgent::remainingDistance() const
{
    if (!moving_ || nav_ == nullptr || nav_->impl().crowd == nullptr || crowdIndex_ < 0) {
        return 0.0f;
    }
    const dtCrowdAgent* ag = nav_->impl().crowd->getAgent(crowdIndex_);
    const Vector3 at(ag->npos[0], ag->npos[1], ag->npos[2]);
    // Until a full path exists the corridor doesn't lead to the destination, so its length would
    // mislead.
    if (pathPending() || ag->partial) {
        return Vector3::Distance(at, destination_);
    }
    float points[MaxStraightPath * 3];
    int count = 0;
    // Pulls the corridor tight into corner points starting at the agent. Fewer than two points add
    // up to 0.
    nav_->impl().query->findStraightPath(ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(), ag->corridor.getPathCount(),
                                    points, nullptr, nullptr, &count, MaxStraightPath);
    float total = 0.0f;
    for (int i = 1; i < count; ++i) {
        total += dtVdist(&points[(i - 1) * 3], &points[i * 3]);
    }
    return total;
}

bool NavAgent::isOnNavMesh() const
{
    if (nav_ == nullptr || nav_->impl().crowd == nullptr || crowdIndex_ < 0) {
        return false;
    }
    return walking(nav_->impl().crowd->getAgent(crowdIndex_));
}

bool NavAgent::Raycast(Vector3 target, NavRaycastHit& hit) const
{
    // Starts from the object's position rather than the crowd's, so it doesn't depend on a crowd
    // slot.
    return world().system<NavigationWorld>().raycast(transform().position(), target, hit);
}

}  // namespace engine
