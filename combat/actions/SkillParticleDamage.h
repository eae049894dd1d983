#pragma once
// The damage of the rain skills: the effect's particles hurt every enemy they touch.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class Actor;

/// Sits on a rain effect template beside its particle system. Set per cast with the damage, the
/// attacker and the height flag; while the effect plays, each report of the particle system that its
/// particles touched an enemy of the attacker's side costs that enemy the damage (a normal, not
/// critical hit) and shows the spark template at the first contact point.
class SkillParticleDamage : public engine::Component {
public:
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<SkillParticleDamage>(*this); }

    /// Impact sparks (template, may be empty) and the pool name they are kept under.
    engine::Ref<engine::SceneObject> goSpark;
    std::string m_strSpark = "SkillParticleSpark";
    /// The damage of one contact and who deals it.
    double m_dDamage = 0.0;
    engine::Ref<Actor> m_pAttacker;
    /// The sparks stand at the attacker's height + 0.05 instead of the contact's.
    bool m_bHeight = false;

    /// One cast's values.
    void Set(double dDamage, Actor* pAttacker, bool bHeight);

    void OnParticleCollision(engine::SceneObject& other) override;
};
