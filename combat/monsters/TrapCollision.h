#pragma once
// A trigger volume that takes 5 % of a hero's maximum HP on entry and each second inside.

#include "engine/core/Component.h"

class PCActor;

/// The hero body behind a collider on layer 13, else null.
PCActor* HeroOfCollider(const engine::Collider& other);

/// Scene block "TrapCollision": {} (the object's trigger collider is the volume). One stay timer
/// serves the whole volume: every hero inside advances it, any entry restarts it and any exit stops it.
class TrapCollision : public engine::Component {
public:
    /// Seconds since the last hit.
    float StayTime = 0.0f;
    /// A hero is inside.
    bool Stay = false;

    /// The hero takes MaxHP x 0.05 cut to a whole number; the timer restarts.
    void OnTriggerEnter(engine::Collider& other) override;
    /// Each second inside: MaxHP x 0.05 uncut.
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<TrapCollision>(*this); }
};

/// Scene block "PoisonOBJCollision": {}. A hero entering takes MaxHP x 0.05; staying costs nothing more.
class PoisonOBJCollision : public engine::Component {
public:
    void OnTriggerEnter(engine::Collider& other) override;
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<PoisonOBJCollision>(*this); }
};
