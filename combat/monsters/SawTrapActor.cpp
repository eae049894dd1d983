/*
 * Sets the blade clip's speed once at start, then on each physics step looks for hero bodies in a
 * shrunken box turned with the trap and passes the damage to every hero found.
 */
#include "combat/monsters/SawTrapActor.h"

#include <set>

#include "combat/actions/PCActor.h"
#include "combat/monsters/MonsterInfo.h"
#include "engine/core/Layers.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

constexpr float InnerShare = 0.4f;

}  // namespace

void SawTrapActor::Start()
{
    if (engine::ClipPlayer* clips = m_ani.get()) {
        clips->setSpeed(m_szAniName, m_fSpeed);
    }
    const MonsterInfo* waves = MonsterInfo::Instance();
    m_pPCActor = waves != nullptr ? waves->pPCActor.get() : nullptr;
}

void SawTrapActor::FixedUpdate()
{
    const engine::BoxCollider* box = m_pBox.get();
    if (box == nullptr) {
        return;
    }
    const engine::PhysicsWorld& physics = world().system<engine::PhysicsWorld>();
    const engine::Quaternion turn = transform().rotation();
    // The box centre is given in the trap's frame, so it is turned before the position is added.
    const engine::Vector3 center = transform().position() + turn * box->center();
    engine::QueryFilter filter;
    filter.layerMask = engine::LayerMask::GetMask({"PcCollider"});
    // Each hero on the blade is hurt through his own trap timer, not the main hero for all of them.
    std::set<PCActor*> hurt;
    // The query takes half extents: a side of 2 becomes 0.4, which is 0.8 across.
    for (engine::Collider* collider : physics.overlapBox(center, box->size() * (0.5f * InnerShare), turn, filter)) {
        PCActor* hero = collider->gameObject().getComponent<PCActor>();
        // A hero can be reported once per collider; the set lets him through only the first time
        // in a step.
        if (hero != nullptr && hurt.insert(hero).second) {
            hero->SetTrapDamage(m_iDamage);
        }
    }
}
