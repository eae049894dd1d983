/*
 * Two kinds of trigger volume cost heroes a fixed share of their maximum HP, using the same hero
 * lookup and damage call. One hits on entry and then keeps a timer for those who stay; the other
 * hits on entry only.
 */
#include "combat/monsters/TrapCollision.h"

#include <cmath>
#include <limits>

#include "combat/actions/PCActor.h"
#include "engine/core/SceneBlock.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "framework/GameLayers.h"

namespace {

/// The share of MaxHP a hazard volume takes, in single precision as the game computes it.
constexpr float HazardShare = 0.05f;

// One reader serves both volume types; each registration below picks the component through T.
template <class T>
bool readVolume(engine::SceneObject& object, const engine::SceneBlockInput& /*input*/)
{
    if (object.getComponent<T>() == nullptr) {
        object.addComponent<T>();
    }
    return true;
}

const engine::SceneBlockRegistration trapBlock("TrapCollision", &readVolume<TrapCollision>);
const engine::SceneBlockRegistration poisonBlock("PoisonOBJCollision", &readVolume<PoisonOBJCollision>);

double Share(const PCActor& hero)
{
    return hero.Get_MaxHP() * static_cast<double>(HazardShare);
}

void Hurt(PCActor& hero, double damage)
{
    hero.SetDamege(damage, false, 0.0, nullptr, "", true, true, eMonsterType::None);
}

}  // namespace

PCActor* HeroOfCollider(const engine::Collider& other)
{
    if (other.gameObject().layer() != GameLayers::PcCollider) {
        return nullptr;
    }
    return other.gameObject().getComponent<PCActor>();
}

void TrapCollision::OnTriggerEnter(engine::Collider& other)
{
    PCActor* hero = HeroOfCollider(other);
    if (hero == nullptr) {
        return;
    }
    // With a MaxHP of 1250 the share is about 62.5, so entry costs 62 while a later timed hit
    // costs the full 62.5. The entry hit is also capped at the largest int.
    const double share = std::trunc(Share(*hero));
    const double most = std::numeric_limits<int>::max();
    Hurt(*hero, share > most ? most : share);
    StayTime = 0.0f;
    Stay = true;
}

void TrapCollision::OnTriggerStay(engine::Collider& other)
{
    PCActor* hero = HeroOfCollider(other);
    if (hero == nullptr || !Stay) {
        return;
    }
    // The hit falls on the hero whose call brings the timer to one second. Resetting to 0 drops
    // any excess over that second.
    StayTime += world().clock().fixedDeltaTime();
    if (StayTime >= 1.0f) {
        Hurt(*hero, Share(*hero));
        StayTime = 0.0f;
    }
}

void TrapCollision::OnTriggerExit(engine::Collider& other)
{
    if (HeroOfCollider(other) == nullptr) {
        return;
    }
    StayTime = 0.0f;
    Stay = false;
}

void PoisonOBJCollision::OnTriggerEnter(engine::Collider& other)
{
    if (PCActor* hero = HeroOfCollider(other)) {
        Hurt(*hero, Share(*hero));
    }
}
