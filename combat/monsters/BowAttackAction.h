#pragma once
// The one ranged-attack state of heroes and monsters: it plays its clip iCount times per entry and, at
// step marks divided by its clip speed, hands each shot to a bound callback, or fires the hero's
// weapon projectile, or the shot pattern of the monster's kind.

#include <string>
#include <vector>

#include "combat/actions/LocalAction.h"
#include "data/ePcWeapon.h"
#include "engine/core/Action.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/eWeapon.h"

class Actor;
class MonsterActor;
class PCActor;
class WeaponActor;
namespace monsterstate {
struct Launch;
}

class BowAttackAction : public LocalAction {
public:
    /// `arrCrateTiming`: the step gaps between the shots of a play; empty for one shot per play at
    /// `iAttackTic`. `iCount`: plays per entry, at least 1.
    BowAttackAction(eAction eStateID, std::string strAnimName, KrAction* krAction, float fScale, int iAttackTic, bool bMob,
                    int iCount, std::vector<int> arrCrateTiming, float fForceEndAni, bool bTarget);

    /// Physics steps until the next shot; 2147483647 when none is left in the play; 1000000 once left.
    int m_iArrowCrateTime = 0;
    int m_iAttackTic = 0;
    bool m_bMob = false;
    /// Monster owner: the hero targeted at entry; hero owner: the owner itself.
    engine::Ref<PCActor> pPCActor;
    /// The target's position at entry: the aim point of every shot of the play.
    engine::Vector3 m_vTarget;
    /// Drop point of the falling fireballs.
    engine::Vector3 m_vCratePos;
    int m_iMaxCount = 1;
    /// Plays left in this entry, the current one included.
    int m_iCount = 1;
    std::vector<int> m_arrCrateTiming;
    /// Index of the next timing entry.
    int iCrateIndex = 0;
    /// The projectile this state launched last (kept between shots and entries).
    engine::Ref<engine::SceneObject> pWeapon;
    /// Hero owner: the enemy targeted at entry, or null.
    engine::Ref<Actor> pEnemyActor;
    /// Base clip speed.
    float m_fAttackAniTimeScale = 1.0f;
    /// Clip time at which a play is ended early; -1: never.
    float m_fForceEndAni = -1.0f;
    /// A shot has left since the last entry or replay.
    bool m_bShot = false;
    /// Turn the owner toward the target at entry.
    bool m_bTarget = true;
    /// The shot callback: called with m_vTarget at each mark; null: the built-in shots.
    engine::Action<engine::Vector3> m_actionCrate;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnExit(eAction m_eStateID, int iFrame) override;
    void OnEndAnim(eAction m_eStateID, int iFrame) override;
    void OnChangeAnim(eAction m_eStateID, int iFrame) override;
    void OnFixedUpdate(eAction m_eStateID) override;

    /// The entry of a play: marks, target and aim.
    void Enter();
    /// The projectile of a hero weapon and its extra pitch (left as given for weapons not listed).
    static eWeapon GetPcWeapon(ePcWeapon weapon, float& fRotate);

private:
    /// Steps for a timing gap at the current clip speed (truncated).
    int Marks(int gap) const;
    void HeroShot(PCActor& hero);
    /// The kind's shot pattern (ShotPatterns.cpp).
    void MobShot(MonsterActor& monster);
    /// The kind's entry actions, the target hero at `heroAt` (ShotPatterns.cpp).
    void MobEntry(MonsterActor& monster, engine::Vector3 heroAt);
    /// Takes a projectile from the monsters' pool, remembers it as pWeapon and fires it.
    WeaponActor* Fire(eWeapon kind, engine::Vector3 pos, engine::Quaternion rotation, engine::Vector3 direction, float speed,
                      const monsterstate::Launch& how);
};
