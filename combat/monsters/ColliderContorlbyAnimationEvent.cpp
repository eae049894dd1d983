/*
 * Lets animation clips decide when a monster's attack can hit. Everything starts switched off in
 * Awake, and clip events then open and close the single collider, the array colliders or the
 * particle collision around the moment of the strike. Unassigned references are skipped, so one
 * component serves monsters that use only some of these parts.
 */
#include "combat/monsters/ColliderContorlbyAnimationEvent.h"

#include <string>

#include "combat/monsters/MobWeaponCollision.h"
#include "engine/core/World.h"
#include "framework/VoUtil.h"

// Clip events find methods by these strings, so renaming one here breaks the clips that call it.
ColliderContorlbyAnimationEvent::ColliderContorlbyAnimationEvent()
{
    using Self = ColliderContorlbyAnimationEvent;
    addMethod("disabled_Collider", &Self::disabled_Collider);
    addMethod("enabled_Collider", &Self::enabled_Collider);
    addMethod("Enabled_Collider_fromArray", &Self::Enabled_Collider_fromArray);
    addMethod("Disabled_Collider_fromArray", &Self::Disabled_Collider_fromArray);
    addMethod("Enabled_ParticleCollision", &Self::Enabled_ParticleCollision);
    addMethod("Disabled_ParticleCollision", &Self::Disabled_ParticleCollision);
    addMethod("Set_MobAttack", &Self::Set_MobAttack);
    addMethod("Make_Effect", &Self::Make_Effect);
}

// Without this, colliders saved as enabled in the scene could hit before the first attack clip
// opens them.
void ColliderContorlbyAnimationEvent::Awake()
{
    disabled_Collider();
    for (const engine::Ref<engine::Collider>& ref : arr_Collider) {
        if (engine::Collider* collider = ref.get()) {
            collider->setEnabled(false);
        }
    }
    Disabled_ParticleCollision();
}

void ColliderContorlbyAnimationEvent::disabled_Collider()
{
    if (engine::Collider* collider = m_Collider.get()) {
        collider->setEnabled(false);
    }
}

void ColliderContorlbyAnimationEvent::enabled_Collider()
{
    if (engine::Collider* collider = m_Collider.get()) {
        collider->setEnabled(true);
    }
}

// An empty array returns null silently, while a bad index into a filled array is logged. With
// three colliders, indices 0 to 2 are valid and 3 or -1 gives a warning.
engine::Collider* ColliderContorlbyAnimationEvent::FromArray(int _index, const char* event)
{
    if (arr_Collider.empty()) {
        return nullptr;
    }
    // A clip event with a stale index must not reach past the array.
    if (_index < 0 || static_cast<size_t>(_index) >= arr_Collider.size()) {
        world().log().warning(std::string("ColliderContorlbyAnimationEvent.") + event + ": no collider " +
                              std::to_string(_index) + " on " + gameObject().name());
        return nullptr;
    }
    // May still be null when the slot is unassigned or its collider is gone, so callers check the
    // result.
    return arr_Collider[static_cast<size_t>(_index)].get();
}

void ColliderContorlbyAnimationEvent::Enabled_Collider_fromArray(int _index)
{
    if (engine::Collider* collider = FromArray(_index, "Enabled_Collider_fromArray")) {
        collider->setEnabled(true);
    }
}

void ColliderContorlbyAnimationEvent::Disabled_Collider_fromArray(int _index)
{
    if (engine::Collider* collider = FromArray(_index, "Disabled_Collider_fromArray")) {
        collider->setEnabled(false);
    }
}

void ColliderContorlbyAnimationEvent::Enabled_ParticleCollision()
{
    if (engine::Component* particles = m_ParticleCollision.get()) {
        particles->setEnabled(true);
    }
}

void ColliderContorlbyAnimationEvent::Disabled_ParticleCollision()
{
    if (engine::Component* particles = m_ParticleCollision.get()) {
        particles->setEnabled(false);
    }
}

// Acts only on the volume beside m_Collider; volumes on the arr_Collider objects are not changed.
void ColliderContorlbyAnimationEvent::Set_MobAttack(int _attack)
{
    engine::Collider* collider = m_Collider.get();
    MobWeaponCollision* volume = collider != nullptr ? collider->gameObject().getComponent<MobWeaponCollision>() : nullptr;
    if (volume == nullptr) {
        world().log().warning("ColliderContorlbyAnimationEvent.Set_MobAttack: no hit volume on " + gameObject().name());
        return;
    }
    // All three are cleared first so that exactly one is set afterwards, whichever attack was
    // chosen before.
    volume->Attack1 = false;
    volume->Attack2 = false;
    volume->Attack3 = false;
    if (_attack == 2) {
        volume->Attack2 = true;
    } else if (_attack == 3) {
        volume->Attack3 = true;
    } else {
        volume->Attack1 = true;
    }
}

void ColliderContorlbyAnimationEvent::Make_Effect()
{
    const engine::SceneObject* effect = go_Effect.get();
    const engine::SceneObject* at = tf_EffectPos.get();
    if (effect == nullptr || at == nullptr) {
        return;
    }
    // The copy has no parent, so it stays where it was spawned while the monster moves on. It is
    // positioned before being activated, so it does not start at the template's place.
    if (engine::SceneObject* copy = VoUtil::Get_Clone(*effect, nullptr, std::nullopt, v3_EffectScale)) {
        copy->transform().setPosition(at->transform().position());
        copy->setActive(true);
    }
}
