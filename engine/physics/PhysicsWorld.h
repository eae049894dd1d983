#pragma once
// The collision world of one engine world: colliders, queries, triggers and simple bodies.
//
// Each physics step (after every FixedUpdate): bodies move, every collider whose object moved (by the
// world's list of moved transforms) is moved to its object's placement, then trigger overlaps are found
// from the broadphase grid (a trigger around which nothing changed since the step before keeps what it found
// then) and delivered as exit, enter and stay events. Colliders are also synced
// at the start of every frame, when they are enabled and when their size or centre changes; otherwise
// queries see them where the last sync put them (an object moved inside a FixedUpdate is seen at its new
// place from the end of that step).

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

class btCollisionShape;

namespace engine {

class Collider;
class PhysicsBody;
class SceneObject;

/// One hit of a cast.
struct PhysicsHit {
    Vector3 point;            ///< where the cast touched the collider's surface, world units
    Vector3 normal;           ///< unit surface normal at the point, facing the cast
    float distance = 0.0f;    ///< how far the ray, or the sphere's centre, travelled before touching
    Ref<Collider> collider;   ///< the collider hit
    Ref<SceneObject> object;  ///< its object
    std::string tag;          ///< its object's tag
    int layer = 0;            ///< its object's layer number
};

/// Which colliders a query sees.
struct QueryFilter {
    int layerMask = -1;                ///< bit n set: layer n is tested (LayerMask::GetMask); -1: every layer
    bool ignoreTriggers = false;       ///< skip trigger colliders (default: triggers are hit, callers filter by tag)
    const Collider* ignore = nullptr;  ///< one collider never reported (the caster's own body)
};

/// The collision world: `world.system<PhysicsWorld>()`.
///
/// Casts report each collider once, at its nearest touch; all-hits results are sorted nearest first
/// (equal distances keep the order they were found in). A collider that the cast's sphere already
/// overlaps where it starts (deeper than 0.001), or that contains a ray's origin, is not reported; for a
/// triangle mesh, only triangles met from their front are.
class PhysicsWorld : public WorldSystem {
public:
    /// Layer mask that tests every layer.
    static constexpr int AllLayers = -1;

    explicit PhysicsWorld(World& world);
    ~PhysicsWorld() override;

    /// Runs before the other areas' physics-step work, so they see this step's placements and events.
    int priority() const override { return -100; }
    /// Syncs every collider to its object, so the frame's physics steps start from current placements.
    void onInput() override;
    /// Moves bodies, syncs every collider to its object, then delivers trigger exits, enters and stays.
    void onPhysicsStep() override;

    // --- queries (main thread) ---

    /// Sweeps a sphere of `radius` from `origin` along `direction` for `maxDistance`; the nearest hit.
    /// [Limit: radius > 0 (0 or less casts a ray); maxDistance > 0; direction not zero]
    bool sphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance, PhysicsHit& hit,
                    const QueryFilter& filter = {}) const;
    /// The same sweep; every collider met, nearest first.
    std::vector<PhysicsHit> sphereCastAll(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                          const QueryFilter& filter = {}) const;
    /// A ray from `origin` along `direction` for `maxDistance`; the nearest hit. [Limit: maxDistance > 0]
    bool raycast(Vector3 origin, Vector3 direction, float maxDistance, PhysicsHit& hit,
                 const QueryFilter& filter = {}) const;
    /// The same ray; every collider met, nearest first.
    std::vector<PhysicsHit> raycastAll(Vector3 origin, Vector3 direction, float maxDistance,
                                       const QueryFilter& filter = {}) const;
    /// An axis-aligned box by its corners.
    struct Box {
        Vector3 lo;
        Vector3 hi;
    };
    /// Appends to `out` the bounds, as casts test them, of every collider the filter accepts whose bounds
    /// touch `box`. A cast whose path and shape stay inside `box` and touch none of these meets nothing, so
    /// a batch of short casts can be sorted out at the price of one look.
    void boundsTouching(const Box& box, const QueryFilter& filter, std::vector<Box>& out) const;
    /// Colliders touching or inside a box of half extents `halfExtents` turned by `orientation`.
    std::vector<Collider*> overlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                      const QueryFilter& filter = {}) const;
    /// Colliders touching or inside a sphere.
    std::vector<Collider*> overlapSphere(Vector3 center, float radius, const QueryFilter& filter = {}) const;
    /// True when any collider touches or lies inside the oriented box.
    bool checkBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, const QueryFilter& filter = {}) const;

    /// Moves every collider whose object moved to its object's placement now (otherwise done at each physics
    /// step).
    void syncTransforms();

    /// Acceleration of bodies that use gravity, units per second squared. [default (0, -9.81, 0)]
    Vector3 gravity() const { return gravity_; }
    void setGravity(Vector3 gravity) { gravity_ = gravity; }

    /// Every collider the world holds (enabled, on an active object), in no particular order.
    const std::vector<Collider*>& colliders() const { return colliders_; }
    /// Number of trigger overlaps currently open.
    int overlapCount() const;

    // --- used by the physics components ---

    void addCollider(Collider& collider);
    /// Takes a collider out; with `deliverExits` its open overlaps end with exit events.
    void removeCollider(Collider& collider, bool deliverExits);
    /// Re-syncs one collider now (after a change of size or centre).
    void refreshCollider(Collider& collider);
    /// Notes that a registered collider was marked destroyed: it takes no part in trigger passes from now on.
    void colliderDestroyed(Collider& collider);
    /// Marks a registered collider as a trigger (whose overlaps each step looks for), or not.
    void listTrigger(Collider& collider);
    void unlistTrigger(Collider& collider);
    /// The rotation and absolute scale a registered collider was last synced to.
    Quaternion syncedRotationOf(const Collider& collider) const;
    Vector3 syncedScaleOf(const Collider& collider) const;
    void addBody(PhysicsBody& body);
    void removeBody(PhysicsBody& body);

private:
    struct Impl;
    class ColliderTable;
    struct ColliderPose;

    std::vector<PhysicsHit> cast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                                 const QueryFilter& filter, bool all) const;
    std::vector<Collider*> overlap(btCollisionShape& shape, Vector3 center, Quaternion orientation,
                                   const QueryFilter& filter, bool firstOnly) const;
    void updateTriggers();

    std::unique_ptr<Impl> impl_;
    std::vector<Collider*> colliders_;
    std::vector<PhysicsBody*> bodies_;
    Vector3 gravity_{0.0f, -9.81f, 0.0f};
};

}  // namespace engine
