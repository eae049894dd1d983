#pragma once
// The navigation mesh of the loaded map and the crowd of agents walking on it.
//
// Once per frame, after Update and the routines and before LateUpdate (onBeforeLateUpdate), the crowd
// advances by the frame's scaled delta time (nothing moves at time scale 0) and every agent's object is
// put where its agent went and turned toward its motion. Without a mesh every call answers without
// effect: destinations are refused, rays stop where they start.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WorldSystem.h"
#include "engine/nav/NavMeshBuildSettings.h"

struct dtCrowdAgent;
struct dtCrowdAgentParams;

namespace engine {

class NavAgent;
class NavMeshGeometry;
class NavObstacle;
class SceneObject;

/// Polygon flags of the mesh; queries only walk polygons with Walk set.
enum NavPolyFlags : unsigned short {
    NavWalk = 1,
};

/// Result of a navigation ray cast.
struct NavRaycastHit {
    Vector3 position;       ///< where the ray stopped on the mesh (the end point when it was not stopped)
    Vector3 normal;         ///< the mesh edge's outward normal where it stopped (zero when not stopped)
    float distance = 0.0f;  ///< ground-plane distance from the start to `position`
    bool hit = false;       ///< the ray was stopped on the way
};

/// Navigation of one world: `world.system<NavigationWorld>()`.
class NavigationWorld : public WorldSystem {
public:
    explicit NavigationWorld(World& world);
    ~NavigationWorld() override;

    /// Moves the crowd by the frame's scaled delta time and places the agents' objects.
    void onBeforeLateUpdate() override;

    /// Builds the mesh of a map (replacing any) and puts every enabled agent and obstacle on it where it
    /// stands; paths are dropped. False and an error line when the geometry yields no walkable polygon
    /// or the build fails; the world then has no mesh.
    bool buildNavMesh(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings = {});
    /// Removes the mesh; agents stay where they are and refuse destinations.
    void clearNavMesh();
    bool hasNavMesh() const;
    /// Number of walkable polygons of the mesh.
    int polygonCount() const;
    /// The settings of the last successful build.
    const NavMeshBuildSettings& settings() const { return settings_; }

    /// Casts a walking ray over the mesh from the mesh point nearest `from` toward `to` (heights ignored);
    /// true when it was stopped by a mesh edge (a wall, an obstacle) before reaching `to`. No mesh, or
    /// `from` farther than 2 across or 4 up or down from it: true, stopped at `from`.
    bool raycast(Vector3 from, Vector3 to, NavRaycastHit& hit) const;
    /// The mesh point nearest `point` within `maxDistance`; false when there is none.
    bool samplePosition(Vector3 point, float maxDistance, Vector3& position) const;

    // --- used by NavAgent and NavObstacle ---

    void addAgent(NavAgent& agent);
    void removeAgent(NavAgent& agent);
    void addObstacle(NavObstacle& obstacle);
    void removeObstacle(NavObstacle& obstacle);
    /// Number of the connected part of the mesh a polygon belongs to; -1 for none.
    int islandOf(std::uint64_t polyRef) const;
    /// Re-places a crowd agent at the mesh point nearest `position`, dropping its path; its new index.
    int replaceCrowdAgent(int index, Vector3 position);
    /// Moves a crowd agent a short way over the mesh toward `position`, keeping its path.
    void nudgeCrowdAgent(int index, Vector3 position);
    /// Priority of a crowd agent for pushing (obstacles are 0, above every agent).
    void setCrowdPriority(int index, int priority);

private:
    friend class NavAgent;
    friend class NavObstacle;
    struct Impl;  // engine/nav/NavigationWorldImpl.h

    /// The mesh, its query object and the crowd, for the agents and obstacles.
    Impl& impl() const { return *impl_; }
    /// Adds one crowd agent; -1 when the crowd is full (it is then rebuilt twice as large, which re-adds all).
    int addCrowdAgent(Vector3 position, const dtCrowdAgentParams& params);
    void rebuildCrowd(int capacity);
    void attach(NavAgent& agent);
    void attach(NavObstacle& obstacle);
    /// True when the object has an enabled agent of this world.
    bool hasAgent(const SceneObject& object) const;
    /// Puts the object's obstacles in the crowd, or takes them out while its agent is on.
    void refreshObstaclesOf(const SceneObject& object);
    void freeMesh();
    /// The tile data of a mesh: baked with the content when there, built otherwise.
    bool meshData(const NavMeshGeometry& geometry, const NavMeshBuildSettings& settings,
                  std::vector<unsigned char>& bytes, std::string& why);
    void pinObstacles();
    /// Lists the crowd indices in use, in ascending order.
    void findActiveAgents();
    /// Switches avoidance off for this update for agents that would only find standing still best.
    void pauseIdleAvoidance();
    /// True when the agent's speed for this update is zero, so that avoidance can only pick standing still.
    static bool hasNoSpeed(const dtCrowdAgent& agent);
    /// True when nothing moves within the agent's reach and no mesh edge touches it.
    bool restsAlone(dtCrowdAgent& agent);
    void resolvePriorities(float dt);
    /// True when the agent stands on the mesh with nothing to do: no destination, no velocity, its avoidance
    /// off for this update and its walls fresh, so that the update neither steers nor gathers for it.
    bool atRest(dtCrowdAgent& agent);
    /// Whether the agent's gathered walls are still on the mesh (remembered until they may change).
    bool wallsValid(dtCrowdAgent& agent);
    /// True when a crowd update would change nothing: every agent rests where an update already left it
    /// in place, no two touch, and no path search may still hold a place in the crowd's queue.
    bool crowdSettled();
    /// After an update: which agents it left in place, and which path searches it queued.
    void noteUpdate();
    void unsettle(int index);

    NavMeshBuildSettings settings_;
    std::unique_ptr<Impl> impl_;
    int crowdCapacity_ = 0;
    std::vector<int> islands_;
    std::vector<int> priorities_;  // by crowd index
    std::vector<float> before_;    // x, y, z of every crowd agent before the update
    std::vector<dtCrowdAgent*> activePointers_;
    std::vector<int> active_;      // crowd indices in use this frame, ascending
    std::vector<int> inMotion_;    // those with a velocity
    std::vector<int> idle_;        // those whose avoidance is off for this update
    std::vector<int> resting_;     // those at rest before the update
    std::vector<float> settled_;   // x, y, z by crowd index where an update left its resting agent in place; NaN if none
    static constexpr signed char WallsUnknown = -1;
    std::vector<signed char> wallsValid_;  // by crowd index: 1, 0, or not asked since the walls could change
    /// Path searches handed to the crowd's queue, and how many more updates each may hold a place there.
    struct PathRequest {
        unsigned int ref;
        int updatesLeft;
    };
    std::vector<PathRequest> pathRequests_;
    std::vector<NavAgent*> agents_;
    std::vector<NavObstacle*> obstacles_;
};

}  // namespace engine
