#pragma once
// The object pools of combat: thrown objects and projectiles by kind, gold and volt pickups, effects by
// resource path and impact effects by name. A request hands out the first inactive instance, activated,
// and creates one from its resource only when none is free; an object goes back by being deactivated.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/MonoSingleton.h"
#include "framework/ObjectInfo.h"
#include "framework/eWeapon.h"

/// The pool service of the in-game scene (reach it as MonoSingleton<ObjectPoolMgr>::Instance()).
/// Holds handles only: objects live at the scene root and are never destroyed by the pool; lists only
/// grow, and an entry whose object was destroyed elsewhere is skipped. Main thread only.
class ObjectPoolMgr : public MonoSingleton<ObjectPoolMgr> {
public:
    using ObjectList = std::vector<engine::Ref<engine::SceneObject>>;

    /// Gold pickups ("Effect/Money").
    ObjectList m_dicMoney;
    /// Volt pickups ("Effect/Money2").
    ObjectList m_dicVolt;
    /// Thrown objects and projectiles handed out with bPC false, one list per kind.
    std::map<eWeapon, std::vector<ObjectInfo>> m_dicLineThrowObject;
    /// Thrown objects handed out with bPC true, all kinds in one list.
    std::vector<ObjectInfo> m_dicPCLineThrowObject;
    /// Impact effects by effect name.
    std::map<std::string, ObjectList, std::less<>> m_dicImpactEffect;
    /// Effects by resource path.
    std::map<std::string, ObjectList, std::less<>> m_dicEffect;
    /// Every object handed out since the last clean-up (one entry per hand-out).
    ObjectList m_dicNowStage;
    /// The incoming projectile found by the last NowMoveCheck, or null.
    engine::Ref<engine::SceneObject> m_pTargetWeapon;

    /// An effect from the pool of the resource path; null (nothing recorded) when the path names no template.
    engine::SceneObject* CreateEffect(std::string_view szEffect);
    /// Shows an impact effect of that name at `vPos` turned to `rotate` and switches it off 3 s later
    /// (wall clock; the switch-off survives a change of play mode). A new one is a copy of `goEffect`,
    /// or of "Effect/SoulExplosionPurple" for that name. Nothing happens without a template.
    void CrateImpactEffect(std::string_view szImpact, const engine::SceneObject* goEffect, engine::Vector3 vPos,
                           engine::Quaternion rotate);
    /// A thrown object of the kind ("Weapon/" + its name); recorded for the clean-up. Null when the kind
    /// has no template.
    engine::SceneObject* CrateLineObject(eWeapon _eWeapon, bool bPC);
    /// A gold pickup; null without its template.
    engine::SceneObject* CrateMoney();
    /// A volt pickup; null without its template.
    engine::SceneObject* CrateVolt();
    /// Switches off every recorded object that still exists and is active, then empties the record.
    void AllOffWeaponObject();
    /// Looks for a hostile projectile, hit volume or marked object about to reach the main hero; the
    /// first found goes to m_pTargetWeapon. False (and null) without a wave manager or main hero.
    bool NowMoveCheck();
    /// A new drop-item marker under the HUD (scene root without one), at local zero and scale one; not pooled.
    engine::SceneObject* CreateItem();
    /// A new item effect at the scene root, local position `vPosition`, scale one; recorded.
    engine::SceneObject* CreateItemEffect(engine::Vector3 vPosition);
    /// Does nothing.
    void StartMoneyEffect() {}

private:
    /// The first live inactive object of the list, activated and recorded; else a new one from `path`.
    engine::SceneObject* handOut(ObjectList& list, std::string_view path);
    void record(engine::SceneObject& object);
    static void switchOffLater(const engine::Ref<engine::SceneObject>& object);
};
