/*
 * Recycles combat objects by their active flag: a request scans its list for a live inactive
 * entry, switches it on, and instantiates a new one only when the scan finds none. Thrown objects,
 * pickups and path effects are also noted in m_dicNowStage, which AllOffWeaponObject sweeps to
 * free them in bulk and NowMoveCheck scans for threats to the hero. Impact effects stay out of
 * that record and go back through a timer. Only the impact path places a reused object; the other
 * requests leave position and rotation to the caller.
 */
#include "framework/ObjectPoolMgr.h"

#include <cmath>

#include "engine/core/World.h"
#include "framework/GO_Control.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/MobWeaponCollisionBase.h"
#include "framework/MonsterInfoBase.h"
#include "framework/Single.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoMath.h"
#include "framework/VoPhysicsSGT.h"
#include "framework/VoUtil.h"
#include "framework/WeaponActorBase.h"

namespace {

constexpr std::string_view kMoney = "Effect/Money";
constexpr std::string_view kVolt = "Effect/Money2";
constexpr std::string_view kSoulExplosion = "SoulExplosionPurple";
constexpr std::string_view kSoulExplosionPath = "Effect/SoulExplosionPurple";
constexpr float kImpactSeconds = 3.0f;

// A handle whose object was destroyed reads null and counts as not free, so dead entries are
// passed over rather than handed out.
bool isFree(const engine::Ref<engine::SceneObject>& object)
{
    return object && !object->activeSelf();
}

std::string weaponPath(eWeapon kind)
{
    // A value without an enum name gives the bare prefix "Weapon/".
    const auto name = EnumToName(kind);
    return "Weapon/" + std::string(name ? *name : std::string_view{});
}

// The allowed angle narrows from 10 degrees at the hero to 5 degrees at a distance of 5 or more.
bool inCone(float angle, float distance)
{
    // At distance 2 the limit is 8 degrees; at 7 the clamp holds it at 5. An angle equal to the
    // limit fails.
    return angle < 10.0f - static_cast<float>(VoMath::Clamp(distance, 0.0, 5.0));
}

}  // namespace

void ObjectPoolMgr::record(engine::SceneObject& object)
{
    // Duplicates are allowed: an object reused before the clean-up has two entries, and the sweep
    // skips the second because the first already switched it off.
    m_dicNowStage.emplace_back(&object);
}

engine::SceneObject* ObjectPoolMgr::handOut(ObjectList& list, std::string_view path)
{
    for (const engine::Ref<engine::SceneObject>& entry : list) {
        if (isFree(entry)) {
            // Activation is what marks the entry as taken, so the next scan passes over it.
            entry->setActive(true);
            record(*entry);
            return entry.get();
        }
    }
    engine::SceneObject* made = world().instantiate(path);
    if (made == nullptr) {
        return nullptr;
    }
    // Listed only after a successful instantiate, so the pool gains no null entry.
    list.emplace_back(made);
    record(*made);
    return made;
}

engine::SceneObject* ObjectPoolMgr::CreateEffect(std::string_view szEffect)
{
    // The map's transparent comparison looks the view up directly; a std::string is built only for
    // a new key.
    auto it = m_dicEffect.find(szEffect);
    if (it == m_dicEffect.end()) {
        it = m_dicEffect.emplace(std::string(szEffect), ObjectList{}).first;
    }
    return handOut(it->second, szEffect);
}

engine::SceneObject* ObjectPoolMgr::CrateMoney()
{
    return handOut(m_dicMoney, kMoney);
}

engine::SceneObject* ObjectPoolMgr::CrateVolt()
{
    return handOut(m_dicVolt, kVolt);
}

engine::SceneObject* ObjectPoolMgr::CrateLineObject(eWeapon _eWeapon, bool bPC)
{
    if (bPC) {
        for (const ObjectInfo& info : m_dicPCLineThrowObject) {
            // The hero's list mixes all kinds, so the kind must match too; the other lists are
            // already split by kind.
            if (info.eWeapon == _eWeapon && isFree(info.goObject)) {
                info.goObject->setActive(true);
                record(*info.goObject);
                return info.goObject.get();
            }
        }
    } else if (const auto it = m_dicLineThrowObject.find(_eWeapon); it != m_dicLineThrowObject.end()) {
        for (const ObjectInfo& info : it->second) {
            if (isFree(info.goObject)) {
                info.goObject->setActive(true);
                record(*info.goObject);
                return info.goObject.get();
            }
        }
    }
    engine::SceneObject* made = world().instantiate(weaponPath(_eWeapon));
    if (made == nullptr) {
        return nullptr;
    }
    // The kind is stored with the handle because the hero's list has no key to tell it from.
    const ObjectInfo info{engine::Ref<engine::SceneObject>(made), _eWeapon};
    if (bPC) {
        m_dicPCLineThrowObject.push_back(info);
    } else {
        m_dicLineThrowObject[_eWeapon].push_back(info);
    }
    record(*made);
    return made;
}

void ObjectPoolMgr::switchOffLater(const engine::Ref<engine::SceneObject>& object)
{
    VoCoroutineSGT* scheduler = Single::Coroutine();
    if (scheduler == nullptr) {
        return;
    }
    // Exempt from the play-mode test: a dropped switch-off would leave the effect on and out of the pool.
    scheduler->WaitTime(engine::Action<>([object] {
                            if (object) {
                                object->setActive(false);
                            }
                        }),
                        kImpactSeconds, true);
}

void ObjectPoolMgr::CrateImpactEffect(std::string_view szImpact, const engine::SceneObject* goEffect,
                                      engine::Vector3 vPos, engine::Quaternion rotate)
{
    // The iterator is kept for the insertion at the end, which saves a second lookup when the name
    // is known but no entry is free.
    auto it = m_dicImpactEffect.find(szImpact);
    if (it != m_dicImpactEffect.end()) {
        for (const engine::Ref<engine::SceneObject>& entry : it->second) {
            if (isFree(entry)) {
                entry->setActive(true);
                entry->transform().setPosition(vPos);
                entry->transform().setRotation(rotate);
                switchOffLater(entry);
                return;
            }
        }
    }
    engine::SceneObject* made = nullptr;
    // This name has its own template, so `goEffect` is ignored for it, even when null.
    if (szImpact == kSoulExplosion) {
        made = world().instantiate(kSoulExplosionPath, vPos, rotate);
    } else if (goEffect != nullptr && !goEffect->isDestroyed()) {
        made = world().clone(*goEffect);
        if (made != nullptr) {
            made->transform().setPosition(vPos);
            made->transform().setRotation(rotate);
        }
    }
    if (made == nullptr) {
        return;
    }
    // The name gets a list only once an object exists; a failed creation leaves the map unchanged.
    if (it == m_dicImpactEffect.end()) {
        it = m_dicImpactEffect.emplace(std::string(szImpact), ObjectList{}).first;
    }
    it->second.emplace_back(made);
    switchOffLater(engine::Ref<engine::SceneObject>(made));
}

void ObjectPoolMgr::AllOffWeaponObject()
{
    for (const engine::Ref<engine::SceneObject>& entry : m_dicNowStage) {
        if (entry && entry->activeSelf()) {
            entry->setActive(false);
        }
    }
    // Only the record is emptied. The pool lists keep their handles, which is how the switched-off
    // objects are found again.
    m_dicNowStage.clear();
}

bool ObjectPoolMgr::NowMoveCheck()
{
    // Cleared before any early return, so a false result never leaves the previous target behind.
    m_pTargetWeapon.reset();
    const MonsterInfoBase* waves = MonsterInfoBase::Current();
    const engine::Transform* hero = waves != nullptr ? waves->GetPcTransform() : nullptr;
    VoPhysicsSGT* physics = Single::Physics();
    if (hero == nullptr || physics == nullptr) {
        return false;
    }
    const engine::Vector3 heroPos = hero->position();
    // Angle between the flight and the line to the hero, both flattened to the ground plane so
    // height differences don't count. The absolute value treats left and right alike.
    const auto coneAngle = [&](engine::Vector3 from, engine::Vector3 flight) {
        const engine::Vector3 toHero = VoMath::GetDirection(from, heroPos, true);
        const engine::Vector3 f = engine::Vector3(flight.x, 0.0f, flight.z).normalized();
        return std::fabs(physics->GetAngleToPosition(toHero, f, false));
    };
    for (const engine::Ref<engine::SceneObject>& entry : m_dicNowStage) {
        engine::SceneObject* object = entry.get();
        if (object == nullptr || !object->activeSelf()) {
            continue;
        }
        const engine::Vector3 pos = object->transform().position();
        const float d = VoMath::VectorLen(pos, heroPos, true);
        bool found = false;
        const WeaponActorBase* shot = object->getComponent<WeaponActorBase>();
        if (shot != nullptr && shot->IsHostileShot()) {
            // Reach grows with speed: with a collision length of 1 and speed 6 it is 1 + 6 / 1.5 =
            // 5, so a shot at distance 4 counts if it flies within 6 degrees of the hero.
            found = d < shot->CollsionLen() + shot->GetSpeed() / 1.5f && inCone(coneAngle(pos, shot->GetDirection()), d);
        } else if (const MobWeaponCollisionBase* volume = object->getComponent<MobWeaponCollisionBase>()) {
            // Same test with a fixed margin of 1 in place of the collision length: speed 3 reaches
            // 3 / 1.5 + 1 = 3.
            found = d < volume->GetSpeed() / 1.5f + 1.0f && inCone(coneAngle(pos, volume->GetDirection()), d);
        } else if (object->getComponent<GO_Control>() != nullptr) {
            // No flight direction is read here, so nearness alone decides.
            found = d < 1.5f;
        }
        if (found) {
            // The first match in hand-out order wins, which need not be the nearest one.
            m_pTargetWeapon = entry;
            return true;
        }
    }
    return false;
}

engine::SceneObject* ObjectPoolMgr::CreateItem()
{
    InGameUIMgrBase* hud = Single::InGameUI();
    // Not recorded, so AllOffWeaponObject leaves the marker alone.
    return VoUtil::Get_Clone("UI/InGamePrefab/IngameDropItem", hud != nullptr ? &hud->transform() : nullptr,
                             engine::Vector3::zero(), engine::Vector3::one());
}

engine::SceneObject* ObjectPoolMgr::CreateItemEffect(engine::Vector3 vPosition)
{
    engine::SceneObject* made = VoUtil::Get_Clone("UI/InGamePrefab/ItemEffect", nullptr, vPosition, engine::Vector3::one());
    if (made != nullptr) {
        // Recorded but in no pool list: the clean-up switches it off, yet no later request reuses
        // it.
        record(*made);
    }
    return made;
}
