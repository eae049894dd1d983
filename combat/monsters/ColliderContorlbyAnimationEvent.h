#pragma once
// Clip events of a monster: switch its weapon colliders and a particle-collision component, choose the
// attack its hit volume deals, spawn an effect.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

/// Called by name from events placed in the monster's clips.
class ColliderContorlbyAnimationEvent : public engine::Component {
public:
    /// Registers the clip-event methods by name.
    ColliderContorlbyAnimationEvent();

    engine::Ref<engine::Collider> m_Collider;
    std::vector<engine::Ref<engine::Collider>> arr_Collider;
    /// The particle-collision component of an effect; only switched on and off here.
    engine::Ref<engine::Component> m_ParticleCollision;
    engine::Ref<engine::SceneObject> go_Effect;
    engine::Ref<engine::SceneObject> tf_EffectPos;
    engine::Vector3 v3_EffectScale = engine::Vector3::one();

    /// Switches every collider and the particle collision off.
    void Awake() override;
    void disabled_Collider();
    void enabled_Collider();
    /// An index outside arr_Collider is ignored with one log line.
    void Enabled_Collider_fromArray(int _index);
    void Disabled_Collider_fromArray(int _index);
    void Enabled_ParticleCollision();
    void Disabled_ParticleCollision();
    /// On the MobWeaponCollision of m_Collider's object: 2 selects Attack2, 3 Attack3, any other Attack1.
    /// Without such a volume the event is ignored with one log line.
    void Set_MobAttack(int _attack);
    /// A copy of go_Effect at the scene root at tf_EffectPos, scaled v3_EffectScale.
    void Make_Effect();

    std::unique_ptr<engine::Component> cloneComponent() const override
    {
        return std::make_unique<ColliderContorlbyAnimationEvent>(*this);
    }

private:
    /// The collider at _index, or null after one log line when the index is outside the array.
    engine::Collider* FromArray(int _index, const char* event);
};
