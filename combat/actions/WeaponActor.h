#pragma once
// The projectile of heroes and monsters (the members the object pools read so far).

#include <memory>
#include <set>

#include "combat/actions/Actor.h"
#include "combat/actions/KrAction.h"
#include "engine/core/Action.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/MonsterCollsionInfo.h"
#include "framework/WeaponActorBase.h"
#include "framework/eWeapon.h"

class PCActor;

/// One arrow, blade, bolt, bomb or skill projectile; its kind is set on its template. Grows with the
/// projectile runtime.
class WeaponActor : public Actor, public WeaponActorBase {
public:
    /// A copy of the template's settings; the copy builds its own machine.
    std::unique_ptr<engine::Component> cloneComponent() const override
    {
        auto copy = std::make_unique<WeaponActor>(*this);
        copy->m_cAction.reset();
        // The callbacks belong to the template's machine, which the copy does not share.
        copy->m_actionCollision = nullptr;
        copy->m_actionMonsterCollision = nullptr;
        copy->m_actionPcCollision = nullptr;
        return copy;
    }

    /// Impact effect template shown by the flight state; null for none.
    engine::Ref<engine::SceneObject> m_goImpactEffect;

    /// The projectile's state machine; null until it is built at first start.
    std::shared_ptr<KrAction> m_cAction;
    /// The projectile's kind.
    eWeapon m_eWeapon = eWeapon::Arrow;
    /// Unit flight direction.
    engine::Vector3 m_vDirection;
    /// A wall or the ground was reached (the flight state's handler; null: none).
    engine::Action<const engine::PhysicsHit&> m_actionCollision;
    /// A hero's shot met a target.
    engine::Action<MonsterCollsionInfo&> m_actionMonsterCollision;
    /// A monster's shot met a hero: damage, show the impact effect, stay visible, the hero.
    engine::Action<double, bool, bool, PCActor*> m_actionPcCollision;
    /// The machine that fired the shot; null before the first firing.
    std::shared_ptr<KrAction> m_pCrateOwerAction;
    /// Flight speed, units per second.
    float m_fSpeed = 0.0f;
    /// The shot may still hit (area kinds); set by each launch.
    bool m_bOneCollsionCheck = true;
    /// The body whose machine fired the last launch (the attacker of its hits).
    engine::Ref<Actor> m_pCrateOwner;
    /// Homing: on, its target, the angle limit per step and the add flag (the last two only with homing).
    bool m_bHomming = false;
    engine::Ref<Actor> m_pTargetEnemy;
    float m_fHomming = 0.0f;
    bool m_bHommingAdd = false;
    /// Rebounds onto new targets, wall rebounds and pass-through hits of this launch.
    int m_iReboundCount = 0;
    int m_iReboundWallCount = 0;
    int m_iPassThroughShot = 0;
    /// The damage each target hit takes.
    double m_iAttack = 0.0;
    /// Hits do not knock back.
    bool m_bNotNackBack = false;
    /// Arc duration and time flown, seconds; arc base height and height scale.
    float m_fFlyTime = 0.0f;
    float m_fAccumFlyTime = 0.0f;
    float m_fStartYPos = 0.0f;
    float m_fMaxY = 0.0f;
    /// While set, each physics step shrinks the projectile (cleared by a launch).
    bool m_bScale = false;
    /// The bodies hit in this launch (each at most once), by object id.
    std::set<const engine::SceneObject*> m_setHit;

    /// Launches the projectile: stores the launcher's machine and the flight values (a monster's
    /// speed times its throw buff), clears the set
    /// of bodies already hit, parents it under trParent when given, places and turns it and changes
    /// its machine to ArrowAttck.
    void SetStartPosition(engine::Vector3 vPos, engine::Quaternion qRotate, engine::Vector3 vDirection, KrAction& krAction,
                          float fSpeed, engine::Transform* trParent, bool bHomming, Actor* pTargetEnemy, int iReboundCount,
                          int iReboundWallCount, int iPassThroughShot, double iAttack, float fHomming, bool bNotNackBack,
                          bool bHommingAdd);

    /// Arms an arc: duration in seconds, base height, height scale; restarts the flight clock.
    void SetFlyTime(float fFlyTime, float fStartYPos, float fMaxY);
    /// After fTime seconds of wall clock the projectile is switched off; unless fNotCollsion is -1,
    /// after fNotCollsion seconds it stops hitting. Dropped by a change of game mode.
    void WaitTimeOff(float fTime, float fNotCollsion);
    /// One physics step of straight flight: m_fSpeed x fSpeedRatio along m_vDirection. fHommingRatio
    /// scales the homing turn of the full flight; this step neither steers nor tests hits.
    void SetDirctionMovePosition(float fSpeedRatio, float fHommingRatio);
    /// The machine's step, then the shrinking while m_bScale.
    void FixedUpdate() override;

    /// False for the kinds that stick where they hit (arrows, daggers, spears ...), true for the rest.
    bool IsNowActiveOff() const
    {
        switch (m_eWeapon) {
        case eWeapon::Arrow:
        case eWeapon::Arrow_Lit:
        case eWeapon::Dagger:
        case eWeapon::Spear:
        case eWeapon::LSword:
        case eWeapon::Wand:
        case eWeapon::Knife:
        case eWeapon::DaggerSkill:
        case eWeapon::ArrowSkill:
        case eWeapon::ProArrow:
        case eWeapon::Gun: return false;
        default: return true;
        }
    }

    /// The monster whose machine fired the shot; null for a hero's shot or when there is no owner.
    Actor* GetMobActor() const
    {
        if (m_pCrateOwerAction) {
            return m_pCrateOwerAction->m_MobActor.get();
        }
        Actor* owner = m_pCrateOwner.get();
        KrAction* machine = owner != nullptr ? owner->GetAction() : nullptr;
        return machine != nullptr ? machine->m_MobActor.get() : nullptr;
    }

    bool IsHostileShot() const override
    {
        return GetMobActor() != nullptr && !(m_cAction && m_cAction->m_eStateID == eAction::ActiveOff);
    }
    float GetSpeed() const override { return m_fSpeed; }
    engine::Vector3 GetDirection() const override { return m_vDirection; }

    /// The hit radius of the kind: 0.5 for kinds 0-18 and for the kinds of 19-78 without a radius of
    /// their own.
    float CollsionLen() const override
    {
        switch (m_eWeapon) {
        case eWeapon::Slash: return 3.0f;
        case eWeapon::Bomb01Blue: return 0.72f;
        case eWeapon::PoisonBall01: return 1.5f;
        case eWeapon::IceTornado: return 0.9f;
        case eWeapon::BasicTornado: return 0.75f;
        case eWeapon::FireBall: return 2.2f;
        case eWeapon::FireBallBoss: return 2.2f;
        case eWeapon::ProArrow2: return 0.9f;
        case eWeapon::GruntSkill: return 4.5f;
        case eWeapon::GruntSkill2: return 2.25f;
        case eWeapon::IronSkill: return 2.28f;
        case eWeapon::AirAttack: return 3.0f;
        case eWeapon::AirAttack2: return 6.0f;
        case eWeapon::ShieldBoss: return 1.3f;
        case eWeapon::ShieldBoss2: return 1.0f;
        case eWeapon::ContinuitySword: return 4.0f;
        case eWeapon::FireDragon: return 6.0f;
        case eWeapon::WaterDragon: return 6.0f;
        case eWeapon::FireTornado: return 4.0f;
        case eWeapon::GolemAttack: return 7.9f;
        case eWeapon::IceAwl: return 6.0f;
        case eWeapon::SwordWave: return 4.0f;
        case eWeapon::RotatingSheath: return 4.0f;
        case eWeapon::CrossSwordDance: return 4.0f;
        case eWeapon::Spike2: return 3.0f;
        case eWeapon::ULTSword: return 10.0f;
        case eWeapon::GroundHit: return 3.0f;
        case eWeapon::WinterPoisonBall01: return 1.5f;
        case eWeapon::Bomb01Red: return 0.72f;
        default: return 0.5f;
        }
    }
};
