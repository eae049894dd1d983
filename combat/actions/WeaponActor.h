#pragma once
// The projectile of heroes and monsters: firing, flight and the hit test.

#include <memory>

#include "combat/actions/Actor.h"
#include "combat/actions/KrAction.h"
#include "data/VoUtil_Data.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Action.h"
#include "engine/core/Math.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/MonsterCollsionInfo.h"
#include "framework/WeaponActorBase.h"
#include "framework/eWeapon.h"

class PCActor;
class WeaponAction;

/// The shot pattern that fired a projectile (the projectile does not read it).
enum class eArrowType : int { Normal = 0, Multi = 1, TwoShot = 2, Side = 3, Back = 4, Slant = 5 };

/// One arrow, blade, bolt, bomb, flame jet, laser or skill projectile; its kind is set on its template.
/// Scene block "WeaponActor": { "m_eWeapon": "Arrow", "m_bEnemy": false, "m_AniCurve": curve,
/// "m_goImpactEffect": path, "m_goFire", "m_goIce", "m_goPoison", "m_goSound": paths of children }.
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

    /// Attack carried to monster hits; 0 lets the hit callback compute the shooter's attack.
    double m_iAttack = 0.0;
    eArrowType m_eArrowType = eArrowType::Normal;
    /// Impact effect template shown by the flight state; null for none.
    engine::Ref<engine::SceneObject> m_goImpactEffect;
    /// The projectile's state machine; null until it is built at first start.
    std::shared_ptr<KrAction> m_cAction;
    /// The clip player handed to the machine (may be absent).
    engine::Ref<engine::ClipPlayer> m_ani;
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
    /// A machine that fired the shot and is kept by the shot (a stand-in launcher); normally null and
    /// the launcher's own machine is read through m_pCrateOwner.
    std::shared_ptr<KrAction> m_pCrateOwerAction;
    /// The side's main hero, taken at the first start and at each firing.
    engine::Ref<PCActor> m_pPCActor;
    /// Flight speed, units per second.
    float m_fSpeed = 0.0f;
    /// The parent given at firing; null for none.
    engine::Ref<engine::SceneObject> m_trParent;
    /// The shot may still hit (area kinds); set by each launch.
    bool m_bOneCollsionCheck = true;
    /// The body whose machine fired the last launch (the attacker of its hits).
    engine::Ref<Actor> m_pCrateOwner;
    /// Homing: on, its target, the angle limit per step and the add flag (the last two only with homing).
    bool m_bHomming = false;
    engine::Ref<Actor> m_pTargetEnemy;
    /// Pass-through hits left, and given.
    int m_iPassThroughShot = 0;
    int m_iMaxPassThroughShot = 0;
    /// Retargeting rebounds given, and left.
    int m_iMaxReboundCount = 0;
    int m_iReboundCount = 0;
    /// Wall rebounds left.
    int m_iReboundWallCount = 0;
    /// Wall rebounds made by the arrow kinds; the index of the next guide line.
    int iWallReBound = 0;
    /// The hit set of this firing: monsters by sequence id, heroes by -1 - hero id.
    VoUtil::ActorDictionary m_dicCollsionMob;
    /// Arc height profile over the normalised flight time.
    engine::AnimationCurve m_AniCurve;
    /// Arc duration and time flown, seconds; arc base height and height scale.
    float m_fFlyTime = 0.0f;
    float m_fAccumFlyTime = 0.0f;
    float m_fStartYPos = 0.0f;
    float m_fMaxY = 0.0f;
    float m_fHomming = 0.0f;
    /// While set, each physics step shrinks the projectile (cleared by a launch).
    bool m_bScale = false;
    /// Element children (may be absent).
    engine::Ref<engine::SceneObject> m_goFire;
    engine::Ref<engine::SceneObject> m_goIce;
    engine::Ref<engine::SceneObject> m_goPoison;
    /// Side of the sideways drift.
    bool bRight = true;
    /// The far-away clean-up is armed.
    bool m_bDelCheck = false;
    /// Hits do not knock back.
    bool m_bNotNackBack = false;
    /// Sharper turning close to the target.
    bool m_bHommingAdd = false;
    /// Sound child, restarted at each firing (may be absent).
    engine::Ref<engine::SceneObject> m_goSound;
    /// Raised by every firing; delayed switch-offs act only on the firing that set them.
    int m_iFireGeneration = 0;

    using Actor::SetPosition;

    /// Takes the side's main hero and builds the machine by kind (unless one was given), entering ArrowAttck.
    void Start() override;

    /// Fires the projectile (see the class notes in the .cpp): sound, counters and flags reset, the hit
    /// set cleared, parent, speed (a monster's times its throw buff), owner, placement, ArrowAttck; a hero's
    /// shot drawn inside a wall ends at once.
    void SetStartPosition(engine::Vector3 vPos, engine::Quaternion qRotate, engine::Vector3 vDirection, KrAction& krAction,
                          float fSpeed, engine::Transform* trParent, bool bHomming, Actor* pTargetEnemy, int iReboundCount,
                          int iReboundWallCount, int iPassThroughShot, double iAttack, float fHomming, bool bNotNackBack,
                          bool bHommingAdd);

    /// Arms an arc: duration in seconds, base height, height scale; restarts the flight clock.
    void SetFlyTime(float fFlyTime, float fStartYPos, float fMaxY);
    /// After fTime seconds of wall clock the projectile is switched off; unless fNotCollsion is -1,
    /// after fNotCollsion seconds it stops hitting. Both act only while the same firing flies, and are
    /// dropped by a change of game mode.
    void WaitTimeOff(float fTime, float fNotCollsion);
    /// Switches the projectile off fTime seconds of wall clock later, unless it was fired again meanwhile.
    void ActiveOffLater(float fTime);
    /// Runs `step` on the projectile fTime seconds of wall clock later, unless it was fired again
    /// meanwhile; dropped by a change of game mode.
    void OnThisFiring(float fTime, engine::Action<WeaponActor&> step);
    /// One physics step of flight: homing, arc or straight at m_fSpeed x fSpeedRatio, then the hit test.
    void SetDirctionMovePosition(float fSpeedRatio, float fHommingRatio);
    /// Moves by the step vPos with the hit test (bodies, ground, walls); reports through the callbacks.
    void SetPosition(engine::Vector3 vPos);
    /// The shatter of the shield kinds: three shards toward the main hero at -35, 0 and 35 degrees.
    void CheckCollsionCrateObject();
    /// The machine's step, then the shrinking while m_bScale.
    void FixedUpdate() override;

    /// The machine that fired the shot, or null.
    KrAction* OwnerMachine() const;
    /// The firing machine is a monster's.
    bool IsMonsterShot() const;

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
        const KrAction* machine = OwnerMachine();
        return machine != nullptr ? machine->m_MobActor.get() : nullptr;
    }
    /// The owner monster's Attack1 when a monster fired the shot, else 0.
    double GetMobAttack() const;

    bool IsHostileShot() const override
    {
        return GetMobActor() != nullptr && !(m_cAction && m_cAction->m_eStateID == eAction::ActiveOff);
    }
    float GetSpeed() const override { return m_fSpeed; }
    engine::Vector3 GetDirection() const override { return m_vDirection; }

    /// Extra reach against monsters.
    float GetSize() const
    {
        switch (m_eWeapon) {
        case eWeapon::LSword2: return 2.5f;
        case eWeapon::CrossSwordDance: return 3.0f;
        default: return 0.01f;
        }
    }
    /// Ground-burst kinds: they hurt where they land, never in flight.
    bool IsInCollsionPass() const
    {
        switch (m_eWeapon) {
        case eWeapon::NukeBlueOBJ:
        case eWeapon::ParabolaNukeBlueOBJ:
        case eWeapon::ParabolaGrenadeRedOBJ:
        case eWeapon::DaggerSkill:
        case eWeapon::FireBall:
        case eWeapon::FireBallBoss: return true;
        default: return false;
        }
    }
    /// Kinds without a wall test.
    bool IsCollsionPass() const
    {
        switch (m_eWeapon) {
        case eWeapon::Slash:
        case eWeapon::PoisonBall01:
        case eWeapon::LSword2:
        case eWeapon::DaggerSkill:
        case eWeapon::ProArrow2:
        case eWeapon::WinterPoisonBall01: return true;
        default: return false;
        }
    }
    /// Arc kinds.
    bool IsParabola() const
    {
        switch (m_eWeapon) {
        case eWeapon::ParabolaNukeBlueOBJ:
        case eWeapon::ParabolaLaserBlueOBJ:
        case eWeapon::ParabolaGrenadeBlueOBJ:
        case eWeapon::ParabolaGrenadeRedOBJ:
        case eWeapon::PoisonBall01:
        case eWeapon::WinterPoisonBall01: return true;
        default: return false;
        }
    }
    /// The model's turn about x after a retarget or a wall rebound, degrees.
    float GetPcWeaponRotate() const
    {
        switch (m_eWeapon) {
        case eWeapon::Arrow:
        case eWeapon::Spear:
        case eWeapon::ArrowSkill:
        case eWeapon::Sword: return 90.0f;
        default: return 0.0f;
        }
    }
    /// The sideways drift: IceTornado's right axis x 10 to bRight's side, Poison2's x 10; else zero.
    engine::Vector3 IsXMove() const;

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
