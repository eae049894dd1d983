/*
 * Enabling lists the body with the physics world, which integrates it every step until disabling
 * or destruction takes it off.
 */
#include "engine/physics/PhysicsBody.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

// The copy starts unlisted: physics_ and slot_ keep their defaults, as the slot is the original's.
PhysicsBody::PhysicsBody(const PhysicsBody& other)
    : Component(other), velocity_(other.velocity_), useGravity_(other.useGravity_)
{
}

PhysicsBody::~PhysicsBody()
{
    // Already null after OnDisable or once the physics world is gone.
    if (physics_ != nullptr) {
        physics_->removeBody(*this);
    }
}

void PhysicsBody::OnEnable()
{
    world().system<PhysicsWorld>().addBody(*this);
}

void PhysicsBody::OnDisable()
{
    if (physics_ != nullptr) {
        physics_->removeBody(*this);
    }
}

void PhysicsBody::integrate(float dt, Vector3 gravity)
{
    if (useGravity_) {
        velocity_ += gravity * dt;
    }
    Transform& t = transform();
    // From rest, gravity -10 and dt 0.5 give velocity -5, so this moves by -2.5.
    t.setPosition(t.position() + velocity_ * dt);
}

}  // namespace engine
