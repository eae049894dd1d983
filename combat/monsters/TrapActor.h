#pragma once
// A map trap that hurts the main hero standing on it.

#include "combat/actions/Actor.h"
#include "engine/core/Ref.h"

class PCActor;

/// A floor trap. Scene block "TrapActor": { "m_iDamage": 100 }.
class TrapActor : public Actor {
public:
    /// Damage of one hit (the hero's trap pause keeps it to once a second).
    int m_iDamage = 0;
    /// The hero it watches: the wave manager's main hero when the trap starts.
    engine::Ref<PCActor> m_pPCActor;

    void Start() override;
    /// Hurts the hero when it is at most 0.6 away (with height).
    void FixedUpdate() override;
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<TrapActor>(*this); }
};

/// The wave manager's main hero, or null while no map is loaded.
PCActor* TrapWatchedHero();
