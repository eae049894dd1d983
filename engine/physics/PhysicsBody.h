#pragma once
// A simple moving body for thrown objects.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class PhysicsWorld;

/// Moves its object by a linear velocity at every physics step (gravity first, when on). No rotation, no
/// collision response: the object's colliders and triggers report what it meets.
class PhysicsBody : public Component {
public:
    PhysicsBody() = default;
    PhysicsBody(const PhysicsBody& other);
    ~PhysicsBody() override;

    /// World velocity in units per second of game time.
    Vector3 velocity() const { return velocity_; }
    void setVelocity(Vector3 velocity) { velocity_ = velocity; }
    /// Adds the physics world's gravity to the velocity at every step. [default true]
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on) { useGravity_ = on; }

    void OnEnable() override;
    void OnDisable() override;

    std::unique_ptr<Component> cloneComponent() const override { return std::make_unique<PhysicsBody>(*this); }

private:
    friend class PhysicsWorld;

    /// One step of dt seconds: v += g dt (with gravity), then position += v dt.
    void integrate(float dt, Vector3 gravity);

    Vector3 velocity_;
    bool useGravity_ = true;
    PhysicsWorld* physics_ = nullptr;
    int slot_ = -1;
};

}  // namespace engine
