#pragma once
// The shared shot state: it plays a shot clip, aims at the nearest enemy and launches one projectile
// (or hands the shot to a callback) at a fixed physics step of the clip.

#include <string>
#include <vector>

#include "combat/actions/LocalAction.h"
#include "data/ePcWeapon.h"
#include "engine/core/Action.h"
#include "engine/core/Math.h"
#include "framework/eWeapon.h"

class PCActor;

class BowAttackAction : public LocalAction {
public:
    BowAttackAction(eAction eStateID, std::string strAnimName, KrAction* krAction, float fScale, int iAttackTic, bool bMob,
                    int iCount, std::vector<int> arrCrateTiming, float fForceEndAni, bool bTarget);

    float m_fScale = 1.0f;
    int m_iAttackTic = 0;
    bool m_bMob = false;
    int m_iCount = 1;
    std::vector<int> m_arrCrateTiming;
    float m_fForceEndAni = -1.0f;
    bool m_bTarget = true;
    /// Replaces the weapon's own shot; gets the target point.
    engine::Action<engine::Vector3> m_actionCrate;
    /// The aim of this entry (the last one when no enemy was found).
    engine::Vector3 m_vTargetPos;
    /// Physics steps since entry.
    int m_iTic = 0;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnFixedUpdate(eAction m_eStateID) override;
    void OnEndAnim(eAction m_eStateID, int iFrame) override;
    void OnChangeAnim(eAction m_eStateID, int iFrame) override;

    /// The projectile a hero's weapon shoots.
    static eWeapon ShotKind(ePcWeapon weapon);

private:
    /// The shot of a hero: the callback, or the weapon's projectile from the pool.
    void Shot(PCActor& hero);
};
