/*
 * Drives an expanding hit area: enabling restarts the growth, each frame advances it, and the
 * trigger hurts heroes while the box is on.
 */
#include "combat/monsters/ColliderSizeChangeCollision.h"

#include "combat/actions/PCActor.h"
#include "engine/core/World.h"
#include "framework/GameLayers.h"

void ColliderSizeChangeCollision::OnEnable()
{
    sizeChange = true;
    t = 0.0f;
    if (engine::BoxCollider* box = m_BoxCollider.get()) {
        box->setSize(from);
        box->setEnabled(true);
    }
}

void ColliderSizeChangeCollision::Update()
{
    if (!sizeChange) {
        return;
    }
    // t is the finished fraction, not seconds: with m_Time = 2, a 0.02 s frame adds 0.01. m_Time
    // must not be zero.
    t += world().clock().deltaTime() / m_Time;
    engine::BoxCollider* box = m_BoxCollider.get();
    if (box != nullptr) {
        box->setSize(engine::Vector3::Lerp(from, to, t));
    }
    if (t >= 1.0f) {
        sizeChange = false;
        if (box != nullptr) {
            box->setEnabled(false);
        }
    }
}

void ColliderSizeChangeCollision::OnTriggerEnter(engine::Collider& other)
{
    if (other.gameObject().layer() != GameLayers::PcCollider) {
        return;
    }
    if (PCActor* hero = other.gameObject().getComponent<PCActor>()) {
        // A hero with 2000 maximum HP loses 100 before any reduction inside SetDamege.
        hero->SetDamege(hero->Get_MaxHP() * 0.05, false, 0.0, nullptr, "", true, true, eMonsterType::None);
    }
}
