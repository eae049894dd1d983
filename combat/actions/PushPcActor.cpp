/*
 * Moves bodies with a travelling box and flies a healing orb to a hero. Scene blocks attach both
 * components, and both find the hero through the wave manager. The box compares its centre with
 * that of the previous physics step, then shifts the overlapping actors along that motion. The orb
 * steers a little at each physics step until it is close enough to heal.
 */
#include "combat/actions/PushPcActor.h"

#include <algorithm>
#include <cmath>

#include "combat/actions/PCActor.h"
#include "engine/core/SceneBlock.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/GameLayers.h"
#include "framework/MonsterInfoBase.h"
#include "framework/Single.h"
#include "framework/VoMath.h"
#include "framework/VoPhysicsSGT.h"

namespace {

bool readPushPcActor(engine::SceneObject& object, const engine::SceneBlockInput& input)
{
    PushPcActor* push = object.getComponent<PushPcActor>();
    if (push == nullptr) {
        push = &object.addComponent<PushPcActor>();
    }
    // The component's present value is passed as the fallback, so a key left out of the block
    // keeps it.
    push->iDamage = input.integer("iDamage", push->iDamage);
    push->m_bMobCollsion = input.flag("m_bMobCollsion", push->m_bMobCollsion);
    return true;
}

bool readPCHommingActor(engine::SceneObject& object, const engine::SceneBlockInput& /*input*/)
{
    if (object.getComponent<PCHommingActor>() == nullptr) {
        object.addComponent<PCHommingActor>();
    }
    return true;
}

// These two objects exist for the effect of their constructors, which tie the block names to the
// readers at program start.
const engine::SceneBlockRegistration pushBlock("PushPcActor", &readPushPcActor);
const engine::SceneBlockRegistration orbBlock("PCHommingActor", &readPCHommingActor);

/// The kinds a push volume passes through.
constexpr eMonster Unpushed[] = {eMonster::Griffin, eMonster::Box, eMonster::OneEyedBat, eMonster::Scarecrow};

PCActor* WaveHero()
{
    const MonsterInfoBase* waves = MonsterInfoBase::Current();
    const engine::Transform* hero = waves != nullptr ? waves->GetPcTransform() : nullptr;
    return hero != nullptr ? hero->gameObject().getComponent<PCActor>() : nullptr;
}

}  // namespace

engine::Vector3 PushPcActor::Centre() const
{
    const engine::BoxCollider* box = m_pBox.get();
    return transform().position() + (box != nullptr ? box->center() : engine::Vector3{});
}

void PushPcActor::Start()
{
    if (!m_pBox) {
        m_pBox = gameObject().getComponent<engine::BoxCollider>();
    }
    // Seeds the previous centre, so the first physics step does not measure a jump from the world
    // origin.
    vBeforePos = Centre();
}

void PushPcActor::FixedUpdate()
{
    const engine::BoxCollider* box = m_pBox.get();
    if (box == nullptr || WaveHero() == nullptr) {
        return;
    }
    const engine::Vector3 p = Centre();
    const engine::Vector3 m = VoMath::GetDirection(vBeforePos, p, true);
    // A centre that moved 0.1 units since the last step gives 0.2 here; a box at rest gives 0 and
    // so shifts nobody.
    fSpeed = 2.0f * engine::Vector3::Distance(vBeforePos, p);
    vBeforePos = p;
    const engine::Vector3 scale = transform().localScale();
    const engine::Vector3 size = box->size();
    // The overlap query takes half extents: a size of 2 at scale 3 gives 3.
    const engine::Vector3 half(size.x * scale.x * 0.5f, size.y * scale.y * 0.5f, size.z * scale.z * 0.5f);
    engine::QueryFilter filter;
    filter.layerMask = 1 << GameLayers::PcCollider;
    if (m_bMobCollsion) {
        filter.layerMask |= 1 << GameLayers::MonsterCollider;
    }
    const VoPhysicsSGT* physics = Single::Physics();
    for (engine::Collider* collider : world().system<engine::PhysicsWorld>().overlapBox(p, half, transform().rotation(), filter)) {
        Actor* actor = collider->gameObject().getComponent<Actor>();
        if (actor == nullptr) {
            continue;
        }
        bool passes = false;
        for (const eMonster kind : Unpushed) {
            passes = passes || actor->IsMonsterKind(kind);
        }
        // Leaving here skips the trap damage as well as the push.
        if (passes) {
            continue;
        }
        // The cast picks out heroes, as monsters take no trap damage. It comes before the angle
        // test, so a hero behind the motion is hurt although not pushed.
        PCActor* hero = dynamic_cast<PCActor*>(actor);
        if (hero != nullptr && iDamage > 0) {
            hero->SetTrapDamage(iDamage);
        }
        vDirection = VoMath::GetDirection(p, actor->GetPosition(false), true);
        // Actors beside or ahead of the motion are carried along; those behind it stay, so the box
        // never drags them after itself.
        if (std::fabs(physics->GetAngleToPosition(m, vDirection, true)) <= 90.0f) {
            actor->SetPosition(m * fSpeed, false, true, 0.1f);
        }
    }
}

void PCHommingActor::Start()
{
    // The lookup happens once. With no hero at this moment the orb never moves or heals.
    m_pPCActor = WaveHero();
}

void PCHommingActor::FixedUpdate()
{
    PCActor* hero = m_pPCActor.get();
    if (hero == nullptr) {
        return;
    }
    engine::Vector3 position = transform().position();
    engine::Vector3 direction = transform().forward();
    const engine::Vector3 target = hero->GetPosition(false);
    // The homing step works on the local position and direction, which are written back below.
    Single::Physics()->GuidedMissile(position, direction, target, 40.0f, 15.0f, engine::Vector3{}, false, true);
    transform().setPosition(position);
    // A zero vector gives no facing, so the orb then keeps its rotation.
    if (direction.sqrMagnitude() > 0.0f) {
        transform().setForward(direction);
    }
    if (engine::Vector3::Distance(position, target) > 0.5f) {
        return;
    }
    // A MaxHP of 1234 gives 246 after truncation and is raised to 300; 5004 gives 1000. The share
    // exceeds the floor only for a MaxHP above 1500.
    const double heal = std::max(std::trunc(hero->Get_MaxHP() * 0.2), 300.0);
    hero->SetHp(heal, true, &gameObject(), false);
    // Without this the orb would heal again at the next physics step.
    gameObject().setActive(false);
}
