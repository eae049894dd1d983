/*
 * Watches one hero and reports trap damage on each fixed step while that hero is within range.
 */
#include "combat/monsters/TrapActor.h"

#include "combat/actions/PCActor.h"
#include "combat/monsters/MonsterInfo.h"
#include "engine/core/SceneBlock.h"

namespace {

bool readTrapActor(engine::SceneObject& object, const engine::SceneBlockInput& input)
{
    TrapActor* trap = object.getComponent<TrapActor>();
    if (trap == nullptr) {
        trap = &object.addComponent<TrapActor>();
    }
    // The current value is the fallback for a block that leaves the damage out.
    trap->m_iDamage = input.integer("m_iDamage", trap->m_iDamage);
    return true;
}

const engine::SceneBlockRegistration trapBlock("TrapActor", &readTrapActor);

}  // namespace

PCActor* TrapWatchedHero()
{
    const MonsterInfo* waves = MonsterInfo::Instance();
    return waves != nullptr ? waves->pPCActor.get() : nullptr;
}

void TrapActor::Start()
{
    // Looked up once: if there is no wave manager or hero at this moment, the trap stays idle.
    m_pPCActor = TrapWatchedHero();
}

void TrapActor::FixedUpdate()
{
    PCActor* hero = m_pPCActor.get();
    if (hero != nullptr && engine::Vector3::Distance(transform().position(), hero->GetPosition(false)) <= 0.6f) {
        hero->SetTrapDamage(m_iDamage);
    }
}
