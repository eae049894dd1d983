/*
 * Keeps a slow mark on heroes while they are inside the zone's trigger. The enter and exit
 * handlers set and clear the mark and maintain a list of who is inside. Start launches a routine
 * that waits out the zone's life, then uses that list to release whoever is left.
 */
#include "combat/monsters/SlowOBJCollision.h"

#include <algorithm>

#include "combat/actions/PCActor.h"
#include "engine/core/SceneBlock.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "framework/GameLayers.h"

namespace {

constexpr float ZoneSeconds = 9.0f;

/// The hero of a body on the heroes' layer; null for every other collider.
PCActor* HeroOf(const engine::Collider& other)
{
    if (other.gameObject().layer() != GameLayers::PcCollider) {
        return nullptr;
    }
    return other.gameObject().getComponent<PCActor>();
}

// The zone's model block: "SlowOBJCollision": {} beside the trigger collider that finds the heroes.
bool readSlowOBJCollision(engine::SceneObject& object, const engine::SceneBlockInput& /*input*/)
{
    // The check keeps an object that already carries the component from getting a second one with
    // its own timer.
    if (object.getComponent<SlowOBJCollision>() == nullptr) {
        object.addComponent<SlowOBJCollision>();
    }
    return true;
}

const engine::SceneBlockRegistration slowBlock("SlowOBJCollision", &readSlowOBJCollision);

}  // namespace

void SlowOBJCollision::Start()
{
    startRoutine(EndRoutine());
}

engine::Routine SlowOBJCollision::EndRoutine()
{
    co_await engine::WaitSeconds{ZoneSeconds};
    // The marks are cleared before the object is destroyed, because the list of whom to release
    // goes with it. A ref whose hero is gone yields null and is skipped.
    for (const engine::Ref<PCActor>& ref : m_listInside) {
        if (PCActor* hero = ref.get()) {
            hero->SlowMove = false;
        }
    }
    m_listInside.clear();
    if (PCActor* hero = m_PCActor.get()) {
        hero->SlowMove = false;
    }
    world().destroy(gameObject());
}

void SlowOBJCollision::OnTriggerEnter(engine::Collider& other)
{
    PCActor* hero = HeroOf(other);
    if (hero == nullptr) {
        return;
    }
    m_PCActor = hero;
    hero->SlowMove = true;
    m_listInside.push_back(engine::Ref<PCActor>(hero));
}

void SlowOBJCollision::OnTriggerExit(engine::Collider& other)
{
    PCActor* hero = HeroOf(other);
    if (hero == nullptr) {
        return;
    }
    m_PCActor = hero;
    hero->SlowMove = false;
    // Removes every entry of this hero in one pass, along with refs whose hero no longer exists.
    std::erase_if(m_listInside, [hero](const engine::Ref<PCActor>& ref) { return ref.get() == hero || ref.get() == nullptr; });
}
