#pragma once
// The skeleton kinds with code of their own: the two data-driven forms (one melee swing, one ranged
// shot) that most later monsters take too, and the sword fighter that throws its shield.

#include <string>
#include <vector>

#include "combat/kinds/KindAction.h"
#include "engine/core/Math.h"

/// One melee swing with the kind's clip and hit window.
class SkeletonWarriorAction : public KindAction {
public:
    /// Arguments: fStart, fEnd, szAttack.
    SkeletonWarriorAction(std::string_view className, std::vector<MonsterArg> args);
    float m_fStart = 0.0f;
    float m_fEnd = 0.0f;
    std::string m_szAttack;
};

/// One ranged shot with the kind's clip, projectile, clip speed and shot ticks.
class SkeletonArcherAction : public KindAction {
public:
    /// Arguments: iAtttackTic, szAttack, eWeapon, fSpeed, arrAttack (empty: none).
    SkeletonArcherAction(std::string_view className, std::vector<MonsterArg> args);
    int m_iAtttackTic = 0;
    std::string m_szAttack;
    eWeapon m_eWeapon = eWeapon::Arrow_Lit;
    float m_fSpeed = 1.0f;
    std::vector<int> m_arrAttack;

    /// The shot at vTarget: five spread shots from 0.7 above a boss that pass through 3, else one
    /// from the shot bone; the flowers lob theirs and fire nothing from their target point.
    void GetThrowInfo(engine::Vector3 vTarget);

protected:
    void BindCallback(std::string_view callback, ActionState& state) override;
};

/// The sword fighter: its shot callback throws a shield from the shot bone.
class SkeletonSwordsManAction : public KindAction {
public:
    using KindAction::KindAction;
    void GetThrowInfo(engine::Vector3 vTarget);

protected:
    /// The shield's kind and its speed factor on the attack speed.
    virtual eWeapon ShieldKind() const { return eWeapon::Shield; }
    virtual float ShieldSpeed() const { return 1.0f; }
    void BindCallback(std::string_view callback, ActionState& state) override;
};
