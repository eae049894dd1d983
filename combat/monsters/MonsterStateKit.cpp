/*
 * Shortcuts for monster attack states that look up the wave manager, driver, pool or scheduler
 * afresh at each call and hold no state of their own. A shot goes through Take, which gets it from
 * the pool, then Fire, which launches it; Shoot joins the two, and SwitchOffLater deactivates the
 * object instead of destroying it. Effect works the other way, with a fresh clone that is
 * destroyed. Lookups can come back null, so callers check the result before use.
 */
#include "combat/monsters/MonsterStateKit.h"

#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/actions/PCActor.h"
#include "combat/actions/WeaponActor.h"
#include "combat/monsters/MonsterActor.h"
#include "combat/monsters/MonsterInfo.h"
#include "engine/core/World.h"
#include "framework/MonoSingleton.h"
#include "framework/ObjectPoolMgr.h"
#include "framework/Single.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoUtil.h"

namespace monsterstate {

// The cast gives null both for an empty owner and for an owner of another actor type.
MonsterActor* Mob(const KrAction& machine)
{
    return dynamic_cast<MonsterActor*>(machine.m_pActor.get());
}

PCActor* MainHero()
{
    const MonsterInfo* waves = MonsterInfo::Instance();
    return waves != nullptr ? waves->pPCActor.get() : nullptr;
}

PCActor* TargetPc(engine::Vector3 from)
{
    MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    return driver != nullptr ? driver->GetTargetPc(from) : nullptr;
}

float StepTime()
{
    return engine::World::current().clock().fixedDeltaTime();
}

// A turn about the up axis keeps the length and the height part of v, so a level direction stays
// level.
engine::Vector3 Turn(engine::Vector3 v, float degrees)
{
    return engine::Quaternion::AngleAxis(degrees, engine::Vector3::up()) * v;
}

void HitHero(PCActor* hero, MonsterActor& monster)
{
    // The damage is read from the monster's data row, so the row must exist before the call below.
    if (hero == nullptr || !monster.m_MonsterData) {
        return;
    }
    hero->SetDamege(monster.m_MonsterData->Attack1, false, 0.0, &monster, "", true, true, eMonsterType::None);
}

// Besides a kind without a template, a missing pool or an object without a WeaponActor also gives
// null.
WeaponActor* Take(eWeapon kind)
{
    ObjectPoolMgr* pool = MonoSingleton<ObjectPoolMgr>::Instance();
    engine::SceneObject* object = pool != nullptr ? pool->CrateLineObject(kind, false) : nullptr;
    return object != nullptr ? object->getComponent<WeaponActor>() : nullptr;
}

void Fire(WeaponActor& shot, engine::Vector3 pos, engine::Quaternion rotation, engine::Vector3 direction, KrAction& machine,
          float speed, const Launch& how)
{
    // Target and attack have no field in Launch, so they are the same for each shot fired through
    // here.
    shot.SetStartPosition(pos, rotation, direction, machine, speed, how.parent, how.homing, nullptr, how.rebounds,
                          how.wallRebounds, how.passThrough, 0.0, how.homingAngle, false, false);
}

WeaponActor* Shoot(eWeapon kind, engine::Vector3 pos, engine::Quaternion rotation, engine::Vector3 direction, KrAction& machine,
                   float speed, const Launch& how)
{
    WeaponActor* shot = Take(kind);
    if (shot != nullptr) {
        Fire(*shot, pos, rotation, direction, machine, speed, how);
    }
    return shot;
}

void SwitchOffLater(WeaponActor* shot, float seconds)
{
    if (shot == nullptr) {
        return;
    }
    // The timer holds a Ref and not the raw pointer, because the object may be gone when the time
    // is up; get() then gives null and nothing happens.
    const engine::Ref<engine::SceneObject> object(&shot->gameObject());
    Single::Coroutine()->WaitTime(engine::Action<>([object] {
                                      if (engine::SceneObject* o = object.get()) {
                                          o->setActive(false);
                                      }
                                  }),
                                  seconds);
}

void Effect(const char* path, engine::Vector3 pos, float scale, float seconds)
{
    if (engine::SceneObject* effect = VoUtil::Get_Clone(path, nullptr, pos)) {
        // The factor multiplies the clone's own scale: a template at 2 with scale 1.5 ends at 3.
        effect->transform().setLocalScale(effect->transform().localScale() * scale);
        effect->world().destroy(*effect, seconds);
    }
}

}  // namespace monsterstate
