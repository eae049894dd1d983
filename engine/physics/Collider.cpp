/*
 * Ties a component to a Bullet collision object. Enabling registers the collider with the
 * PhysicsWorld, while changes to the centre or shape store the new state and ask that world to
 * refresh. The Bullet object is made on the first bulletObject call; syncPose compares the
 * transform with the last synced values and rebuilds the shape, moves the object or leaves both
 * alone.
 */
#include "engine/physics/Collider.h"

#include <atomic>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

// The counter is atomic, so colliders constructed on different threads still get distinct serials.
std::uint64_t nextSerial()
{
    static std::atomic<std::uint64_t> counter{1};
    return counter++;
}

}  // namespace

Collider::Collider() : serial_(nextSerial())
{
}

// A copy takes the settings but gets its own serial; the Bullet object and shape are not shared
// with the source.
Collider::Collider(const Collider& other)
    : Component(other), isTrigger_(other.isTrigger_), center_(other.center_), serial_(nextSerial())
{
}

Collider::~Collider()
{
    releaseShape();
}

void Collider::releaseShape()
{
    if (physics_ != nullptr) {
        physics_->removeCollider(*this, false);
    }
    // The Bullet object goes before the shape because it holds a plain pointer to it.
    object_.reset();
    shape_.reset();
    shapeDirty_ = true;
}

void Collider::setTrigger(bool trigger)
{
    if (trigger == isTrigger_) {
        return;
    }
    // The world keeps its triggers in a list of their own: out and in again under the new kind.
    PhysicsWorld* physics = physics_;
    if (physics != nullptr) {
        physics->unlistTrigger(*this);
    }
    isTrigger_ = trigger;
    if (physics != nullptr && trigger) {
        physics->listTrigger(*this);
    }
}

void Collider::setCenter(Vector3 center)
{
    center_ = center;
    if (physics_ != nullptr) {
        physics_->refreshCollider(*this);
    }
}

int Collider::layer() const
{
    return gameObject().layer();
}

const std::string& Collider::tag() const
{
    return gameObject().tag();
}

Vector3 Collider::worldCenter() const
{
    return transform().transformPoint(center_);
}

Bounds Collider::bounds() const
{
    if (!shape_) {
        return {worldCenter(), Vector3::zero()};
    }
    btVector3 lo;
    btVector3 hi;
    // The pose is the transform's current one, which may be ahead of the last sync, while the
    // shape keeps the scale it was built for.
    shape_->getAabb(bullet::pose(worldCenter(), transform().rotation()), lo, hi);
    const Vector3 min = bullet::fromBt(lo);
    const Vector3 max = bullet::fromBt(hi);
    return {(min + max) * 0.5f, (max - min) * 0.5f};
}

Vector3 Collider::syncedScale() const
{
    return physics_ != nullptr ? physics_->syncedScaleOf(*this) : syncedScale_;
}

Quaternion Collider::syncedRotation() const
{
    return physics_ != nullptr ? physics_->syncedRotationOf(*this) : syncedRotation_;
}

void Collider::OnEnable()
{
    world().system<PhysicsWorld>().addCollider(*this);
}

void Collider::OnDisable()
{
    if (physics_ != nullptr) {
        physics_->removeCollider(*this, true);
    }
}

void Collider::OnDestroy()
{
    if (physics_ != nullptr) {
        physics_->removeCollider(*this, true);
    }
}

void Collider::destroyMarked()
{
    if (physics_ != nullptr) {
        physics_->colliderDestroyed(*this);
    }
}

void Collider::shapeChanged()
{
    shapeDirty_ = true;
    if (physics_ != nullptr) {
        physics_->refreshCollider(*this);
    }
}

btCollisionObject& Collider::bulletObject()
{
    if (!object_) {
        object_ = std::make_unique<btCollisionObject>();
        object_->setUserPointer(this);
        shapeDirty_ = true;
        syncPose();
    }
    return *object_;
}

// Needs object_ to exist, which bulletObject ensures before calling.
Collider::PoseChange Collider::syncPose()
{
    const Transform& t = transform();
    // Signs are dropped, so flipping an axis from 2 to -2 does not by itself rebuild the shape.
    const Vector3 scale = bullet::absolute(t.lossyScale());
    const Vector3 position = t.transformPoint(center_);
    const Quaternion rotation = t.rotation();
    PoseChange change = PoseChange::None;
    if (shapeDirty_ || !shape_ || !bullet::same(scale, syncedScale_)) {
        // The object keeps pointing at the old shape until it is handed the new one.
        std::unique_ptr<btCollisionShape> fresh = makeShape(scale);
        object_->setCollisionShape(fresh.get());
        shape_ = std::move(fresh);
        syncedScale_ = scale;
        shapeDirty_ = false;
        change = PoseChange::Reshaped;
    }
    // A new shape also rewrites the pose but still reports Reshaped; Moved means the shape was
    // kept.
    if (change != PoseChange::None || !bullet::same(position, syncedPosition_) ||
        !bullet::same(rotation, syncedRotation_)) {
        syncedPosition_ = position;
        syncedRotation_ = rotation;
        object_->setWorldTransform(bullet::pose(position, rotation));
        if (change == PoseChange::None) {
            change = PoseChange::Moved;
        }
    }
    return change;
}

}  // namespace engine
