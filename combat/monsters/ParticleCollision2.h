#pragma once
// Particle hits of a monster's effect on the heroes: one hero at most every 1.5 s.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class MonsterActor;

/// On the effect object whose particle system collides with hero bodies.
class ParticleCollision2 : public engine::Component {
public:
    /// The monster whose effect this is, set by the code that shows it.
    engine::Ref<MonsterActor> m_MonsterActor;
    /// Ready to hit.
    bool bOneCheck = true;

    void Set_MonsterActoer(MonsterActor* ma);
    /// A hero body (layer 13) met while ready takes the owner's Attack1 of the owner's damage type; then
    /// the component waits 1.5 s of wall clock. A dead owner (or none) hurts nobody.
    void OnParticleCollision(engine::SceneObject& other) override;
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<ParticleCollision2>(*this); }
};

/// Scene block "ParticleCollision3": { "m_iDamage": 10 }. Every particle that meets a monster hurts it.
class ParticleCollision3 : public engine::Component {
public:
    double m_iDamage = 0.0;

    void SetDamage(double iDamage) { m_iDamage = iDamage; }
    void OnParticleCollision(engine::SceneObject& other) override;
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<ParticleCollision3>(*this); }
};
