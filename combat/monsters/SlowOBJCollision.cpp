#include "combat/monsters/SlowOBJCollision.h"

#include <algorithm>

#include "combat/actions/PCActor.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "framework/GameLayers.h"

namespace {

constexpr float ZoneSeconds = 9.0f;

}  // namespace

void SlowOBJCollision::Start()
{
    startRoutine(EndRoutine());
}

engine::Routine SlowOBJCollision::EndRoutine()
{
    co_await engine::WaitSeconds{ZoneSeconds};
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
    if (other.gameObject().layer() != GameLayers::PcCollider) {
        return;
    }
    PCActor* hero = other.gameObject().getComponent<PCActor>();
    if (hero == nullptr) {
        return;
    }
    m_PCActor = hero;
    hero->SlowMove = true;
    m_listInside.push_back(engine::Ref<PCActor>(hero));
}

void SlowOBJCollision::OnTriggerExit(engine::Collider& other)
{
    if (other.gameObject().layer() != GameLayers::PcCollider) {
        return;
    }
    PCActor* hero = other.gameObject().getComponent<PCActor>();
    if (hero == nullptr) {
        return;
    }
    m_PCActor = hero;
    hero->SlowMove = false;
    std::erase_if(m_listInside, [hero](const engine::Ref<PCActor>& ref) { return ref.get() == hero || ref.get() == nullptr; });
}
