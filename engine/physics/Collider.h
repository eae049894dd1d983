#pragma once
// The base of every collision shape on a scene object.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;

/// A collision shape on a scene object. It takes its layer and tag from its object and follows the
/// object's placement (scale included): the physics world moves it to the object at every physics step,
/// so a teleport counts as movement. Only an enabled collider on an active object is seen by queries and
/// triggers; disabling or deactivating it removes it at once and ends its trigger overlaps.
class Collider : public Component {
public:
    Collider();
    Collider(const Collider& other);
    ~Collider() override;

    /// A trigger reports overlaps with OnTriggerEnter/Stay/Exit; queries hit it unless they ignore triggers.
    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool trigger);

    /// Centre of the shape in the object's local space (scaled and rotated with the object).
    Vector3 center() const { return center_; }
    void setCenter(Vector3 center);

    /// The object's layer number. [0..31]
    int layer() const;
    /// The object's tag.
    const std::string& tag() const;
    /// World position of the centre at the object's current placement.
    Vector3 worldCenter() const;
    /// World axis-aligned box of the shape at the object's current placement; zero size at the centre for a
    /// collider that has never been enabled on an active object.
    Bounds bounds() const;
    /// True while the physics world holds the collider (enabled, on an active object, not destroyed).
    bool isRegistered() const { return physics_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    void destroyMarked() override;
    /// Makes the shape for the object's world scale (absolute values, per axis).
    virtual std::unique_ptr<btCollisionShape> makeShape(Vector3 scale) = 0;
    /// Call after a change of size: the shape is rebuilt (now, when the collider is registered).
    void shapeChanged();
    /// Drops the physics objects; a derived class whose data the shape points at calls it first in its destructor.
    void releaseShape();
    /// Absolute world scale and rotation of the last sync (the shape's frame).
    Vector3 syncedScale() const;
    Quaternion syncedRotation() const;

private:
    friend class PhysicsWorld;

    /// Builds the collision object when missing (shape from the current scale).
    btCollisionObject& bulletObject();
    /// What a sync changed.
    enum class PoseChange { None, Moved, Reshaped };
    /// Moves the collision object to the object's placement, with a new shape when the scale or size changed.
    PoseChange syncPose();

    bool isTrigger_ = false;
    Vector3 center_;
    std::uint64_t serial_;
    PhysicsWorld* physics_ = nullptr;
    int slot_ = -1;
    bool shapeDirty_ = true;
    // The last synced pose; while registered, the physics world keeps it (see syncedScale()).
    Vector3 syncedPosition_;
    Quaternion syncedRotation_;
    Vector3 syncedScale_;
    // Declared before the object so that the object, which points at the shape, goes first.
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;
};

}  // namespace engine
