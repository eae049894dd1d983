/*
 * Turns particle contacts into damage, in two receivers. ParticleCollision2 passes its owner
 * monster's attack to a hero and then rests behind bOneCheck until a delayed callback raises it
 * again; ParticleCollision3 hurts monsters by a set amount, with no rest between contacts.
 */
#include "combat/monsters/ParticleCollision2.h"

#include "combat/actions/PCActor.h"
#include "combat/monsters/MonsterActor.h"
#include "engine/core/SceneBlock.h"
#include "framework/GameLayers.h"
#include "framework/Single.h"
#include "framework/VoCoroutineSGT.h"

namespace {

// A receiver already on the object is reused, and a block without m_iDamage keeps the value it
// has.
bool readParticleCollision3(engine::SceneObject& object, const engine::SceneBlockInput& input)
{
    ParticleCollision3* receiver = object.getComponent<ParticleCollision3>();
    if (receiver == nullptr) {
        receiver = &object.addComponent<ParticleCollision3>();
    }
    receiver->m_iDamage = input.number("m_iDamage", static_cast<float>(receiver->m_iDamage));
    return true;
}

const engine::SceneBlockRegistration receiverBlock("ParticleCollision3", &readParticleCollision3);

}  // namespace

void ParticleCollision2::Set_MonsterActoer(MonsterActor* ma)
{
    m_MonsterActor = ma;
}

void ParticleCollision2::OnParticleCollision(engine::SceneObject& other)
{
    MonsterActor* owner = m_MonsterActor.get();
    const KrAction* machine = owner != nullptr ? owner->m_cAction.get() : nullptr;
    // The machine's state tells whether the owner is dead, so an effect that outlives its monster
    // does no harm.
    if (machine == nullptr || machine->m_eStateID == eAction::Die || !enabled() ||
        other.layer() != GameLayers::PcCollider || !bOneCheck) {
        return;
    }
    PCActor* hero = other.getComponent<PCActor>();
    if (hero == nullptr) {
        return;
    }
    const double attack = owner->m_MonsterData ? owner->m_MonsterData->Attack1 : 0.0;
    const eMonsterType type = owner->m_MonsterData ? owner->m_MonsterData->Type : eMonsterType::None;
    hero->SetDamege(attack, false, 0.0, owner, "", true, true, type);
    bOneCheck = false;
    // The component can be gone before the 1.5 s are over, so the callback holds a reference and
    // checks it instead of using this.
    const engine::Ref<ParticleCollision2> self(this);
    Single::Coroutine()->WaitTime(engine::Action<>([self] {
                                      if (ParticleCollision2* receiver = self.get()) {
                                          receiver->bOneCheck = true;
                                      }
                                  }),
                                  1.5f);
}

void ParticleCollision3::OnParticleCollision(engine::SceneObject& other)
{
    if (MonsterActor* monster = other.getComponent<MonsterActor>()) {
        monster->SetDamege(m_iDamage, false, 0.0, nullptr, "", true, true, eMonsterType::None);
    }
}
