#pragma once
// An agent that walks its object over the navigation mesh.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavigationWorld.h"

struct dtCrowdAgentParams;

namespace engine {

/// How carefully an agent steers around other agents and obstacles.
enum class ObstacleAvoidance { None, Low, Medium, Good, High };

/// Walks its object along a path over the mesh, once per frame by scaled frame time, steering around
/// other agents and obstacles and turning the object toward its motion. Disabling it (or deactivating
/// its object) freezes the object and drops the path; enabling it puts it on the mesh where its object
/// now stands. Moving the object by hand while the agent is on moves the agent with it (within the mesh;
/// a jump of more than 1 re-places it at the new spot, keeping its destination).
class NavAgent : public Component {
public:
    NavAgent() = default;
    NavAgent(const NavAgent& other);
    ~NavAgent() override;

    /// Starts walking to the mesh point nearest `target` (within 2 x radius across and one height up or
    /// down). False, with the agent unchanged, when there is no mesh, the agent is not on it or off, the
    /// target is off the mesh, or no path joins the agent to it.
    bool SetDestination(Vector3 target);
    /// The last accepted destination (on the mesh).
    Vector3 destination() const { return destination_; }
    /// A stopped agent slows to a halt and keeps its path until started again.
    bool isStopped() const { return stopped_; }
    void setStopped(bool stopped);

    /// Top speed, units per second. [Limit: >= 0; default 3.5]
    float speed() const { return speed_; }
    void setSpeed(float speed);
    /// Largest change of velocity, units per second squared. [Limit: >= 0; default 8]
    float acceleration() const { return acceleration_; }
    void setAcceleration(float acceleration);
    /// Fastest turn of the object toward its motion, degrees per second. [Limit: >= 0; default 120]
    float angularSpeed() const { return angularSpeed_; }
    void setAngularSpeed(float degreesPerSecond) { angularSpeed_ = degreesPerSecond; }
    /// Body radius for avoidance and spacing, world units. [Limit: > 0; default 0.5]
    float radius() const { return radius_; }
    void setRadius(float radius);
    /// Body height, world units. [Limit: > 0; default 2]
    float height() const { return height_; }
    void setHeight(float height);
    /// Slows down on the last stretch to stop on the destination; without it the agent arrives at full
    /// speed and stops there. [default true]
    bool autoBraking() const { return autoBraking_; }
    void setAutoBraking(bool on) { autoBraking_ = on; }
    /// [default High]
    ObstacleAvoidance obstacleAvoidance() const { return avoidance_; }
    void setObstacleAvoidance(ObstacleAvoidance quality);
    /// Avoidance priority, lower is more important: an agent that overlaps a less important one pushes it
    /// out of its way (equal priorities give way to each other evenly). [Limit: 1..99, clamped; default 50]
    int avoidancePriority() const { return priority_; }
    void setAvoidancePriority(int priority);

    /// Current velocity, units per second (zero when not on the mesh).
    Vector3 velocity() const;
    /// Length of the rest of the path to the destination; 0 without a destination or once arrived; the
    /// straight distance while the path is pending.
    float remainingDistance() const;
    /// A path has been asked for and is not ready yet.
    bool pathPending() const;
    /// Walking toward a destination (path pending or ready), not yet arrived.
    bool hasPath() const { return moving_; }
    /// Enabled and standing on the mesh.
    bool isOnNavMesh() const;
    /// A navigation ray from the agent toward `target`; true when stopped on the way (see NavigationWorld).
    bool Raycast(Vector3 target, NavRaycastHit& hit) const;

    void OnEnable() override;
    void OnDisable() override;

    std::unique_ptr<Component> cloneComponent() const override { return std::make_unique<NavAgent>(*this); }

private:
    friend class NavigationWorld;

    void fillParams(dtCrowdAgentParams& params) const;
    void pushParams();
    /// Before the crowd moves: follows a hand move of the object and keeps the speed up without braking.
    void beforeCrowdUpdate();
    /// After the crowd moved: places and turns the object, ends the walk on arrival.
    void afterCrowdUpdate(float dt);
    /// Asks the crowd for the current destination again (after the agent was re-placed).
    void requestAgain();
    /// Ground distance to the path's end when it is among the next corners, else a negative number.
    float distanceToEnd() const;

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float angularSpeed_ = 120.0f;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    bool autoBraking_ = true;
    ObstacleAvoidance avoidance_ = ObstacleAvoidance::High;
    int priority_ = 50;
    bool stopped_ = false;
    bool moving_ = false;
    Vector3 destination_;
    float speedBoost_ = 1.0f;  // keeps the speed up on the last stretch without braking

    NavigationWorld* nav_ = nullptr;
    int crowdIndex_ = -1;
    Vector3 placed_;  // where the agent last put its object
};

}  // namespace engine
