#pragma once
// A monster on the field. For now only what its model and its placement in a map scene give it.

#include <list>
#include <optional>

#include "combat/actions/Actor.h"
#include "combat/actions/MonsterAction.h"
#include "data/eMonster.h"
#include "data/MonsterData.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/nav/NavAgent.h"
#include "engine/ui/TweenScale.h"
#include "data/eSkill.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class PCActor;

/// An owning pointer that a copy leaves empty: a template copy of a monster gets its own behaviour later.
template <class T>
struct FreshOnCopy : std::unique_ptr<T> {
    using std::unique_ptr<T>::unique_ptr;
    using std::unique_ptr<T>::operator=;
    FreshOnCopy() = default;
    FreshOnCopy(const FreshOnCopy&) : std::unique_ptr<T>() {}
    FreshOnCopy& operator=(const FreshOnCopy&)
    {
        this->reset();
        return *this;
    }
    FreshOnCopy(FreshOnCopy&&) = default;
    FreshOnCopy& operator=(FreshOnCopy&&) = default;
};

/// A monster body. Scene block "MonsterActor": { "MonsterTableID": 1006, "m_bBoss": false,
/// "Iinvincibility": false, "m_trArrowCrateBone": "<object path>", "m_AniCurve": [[t, v, in, out], ...],
/// "BindTime": 10, "BuffSpeed": 1, "ThorwBuffSpeed": 1 }. On a template copy that already has a monster,
/// the block changes the members it names and keeps the rest.
class MonsterActor : public Actor {
public:
    /// Position when the monster first started; the target of ResetStartPosition.
    engine::Vector3 m_vFristPosition;
    /// The behaviour; null until the factory has run.
    FreshOnCopy<MonsterAction> m_cAction;
    /// The monster's clip player, taken by the factory.
    engine::Ref<engine::ClipPlayer> m_ani;
    /// The kind, parsed from the row's Name.
    eMonster m_eMonster = eMonster::Spider;
    /// Not read by the monster runtime.
    bool Iinvincibility = false;
    /// The monster's row in Table_MonsterInfo.
    int MonsterTableID = 0;
    /// The monster's own copy of its row; Init overwrites its stats for the current wave.
    std::optional<MonsterData> m_MonsterData;
    /// The bone the kinds launch projectiles from (the model's shot bone).
    engine::Ref<engine::SceneObject> m_trArrowCrateBone;
    /// The monster is a boss.
    bool m_bBoss = false;
    int m_iExp = 0;
    float m_fPcBodyAttckTime = 0.0f;
    /// Bind timer, seconds.
    float BindTime = 10.0f;
    /// Factor on every movement step.
    float BuffSpeed = 1.0f;
    /// Factor on the speed of the monster's projectiles.
    float ThorwBuffSpeed = 1.0f;
    /// The hero found in the scene when the monster woke.
    engine::Ref<PCActor> m_pPCActor;
    int m_iFireCount = 0;
    int m_iPoisonCount = 0;
    engine::Ref<engine::SceneObject> m_goThrowLine;
    /// Height profile of leaps over normalised time.
    engine::AnimationCurve m_AniCurve;
    /// Death rewards may fly as pickups; false for monsters summoned by a death.
    bool Spoil = true;
    std::list<engine::Ref<engine::SceneObject>> m_listGuidEffect;
    /// Guarding (the defence state).
    bool Defence = false;
    /// Direction of the last throw.
    engine::Vector3 vThrowDirection;
    /// Knock-back counter.
    int iForceAttackCount = 4;
    /// Knock-back check timer.
    float m_fResurrectionTime = 0.0f;
    /// Hit-effect timer.
    float m_fResurrectionTime2 = 0.0f;
    engine::Ref<engine::SceneObject> m_goTrail;
    /// Rest scale, remembered by the wave manager and restored at each hit.
    engine::Vector3 vlocalScale;
    /// Stands behind a pass-through wall (set by the target query).
    bool m_bWallBack = false;
    float m_fNavTime = 0.0f;
    /// Created by the factory; null before.
    engine::Ref<engine::NavAgent> m_pNavi;
    /// The levelling row used by the last Init.
    int m_iWaveIndex = 0;
    engine::Ref<engine::SceneObject> goFire;
    bool bFireArrow = true;
    bool bPoisonArrow = true;
    engine::Ref<engine::SceneObject> goPoison;
    /// Height after the last physics step.
    float m_fBeforeY = 0.0f;
    /// Hit squash, there and back; made at the first hit that asks for it.
    engine::Ref<engine::ui::TweenScale> tweenSclas;
    engine::Ref<engine::ui::TweenScale> tweenSclas2;

    /// The aiming-line record of a kind's attack.
    struct GuidInfo {
        engine::Vector3 vGuidStartPos{0.0f, 0.5f, 0.0f};
        /// Angles in degrees, one line each; empty: no aiming line for that attack.
        std::vector<int> arr;
        bool IsReboundWall = false;
        engine::Vector2 vSize{0.1f, 0.1f};
        bool IsCollsion = true;
        bool IsIncollsion = true;
    };

    /// One movement step with wall sliding; answers the flattened normal of what blocked it, else zero.
    engine::Vector3 SetPosition(engine::Vector3 vPos, bool bRotate, bool bCollsion, float fSize) override;
    /// One hit: dropped below 1, without behaviour or while dying; a third in Spawn; life steal of a hero
    /// attacker; squash, display and death.
    void SetDamege(double iDamege, bool bCritical, double fRatio, Actor* pAttacker, const std::string& szInfo,
                   bool bEffect, bool bCameraMove, eMonsterType eDamageType) override;
    /// True when the navigation ray toward vPos is stopped on the way.
    bool NavMove(engine::Vector3 vPos);
    /// Whether a hero's hit may knock the monster back; every fourth (then sixth) 0.15-s window with hits
    /// turns a non-boss into a counter-attack instead.
    bool IsCollision() override;
    void SetFire(bool bArrow);
    void SetPoison(bool bArrow);
    void SetIce(eSkill /*_eSkill*/) {}
    void ResetIce();
    GuidInfo GetThrowLineAngle(eAction _eAction, bool bVisible) const;
    /// Hides the aiming line, whatever is asked.
    void ToggleThrowLine(bool bOn, eAction _eAction);
    void DelThowLine();
    void ToggleTrail(bool bVisible);
    void Delete_HPSlider();
    /// The beam attack is in its damaging window.
    bool IsLazerAttack() const;
    /// Kinds that leave the wave at once when they die.
    bool NowDie() const;
    bool IsIdleRotate() const { return !NowDie(); }
    /// Only the Griffin passes inner colliders.
    bool IsInCollsionPass() const { return m_eMonster == eMonster::Griffin; }
    bool IsAttackCancelSkillPass() const;
    void OnDestroy() override { DelThowLine(); }

    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<MonsterActor>(*this); }
    KrAction* GetAction() override { return m_cAction.get(); }
    bool IsBoss() const override { return m_bBoss; }
    float ThrowSpeedFactor() const override { return ThorwBuffSpeed; }
    bool IsMonsterKind(eMonster kind) const override { return m_eMonster == kind; }

    /// Sets the monster up for a wave; `iWaveIndex` is the zero-based position of its wave group among
    /// all wave groups of the map scene.
    void Init(bool bPosition, int iWaveIndex);
    /// Puts the monster back on its first position (only with bPosition, once it has one).
    void ResetStartPosition(bool bPosition);
    void SetSeqID(int iSeqID, int iExp, float fNavTime);
    /// Heals (or hurts, never below 0 and never to death) the monster.
    void SetHP(double iHP);
    /// Local offset of the HP-bar anchor for the monster's kind.
    engine::Vector3 Get_HPUIPosition() const;
    /// Asks for the monster's navigation agent and behaviour: the factory gives both 1.05 s after the
    /// first call and starts the behaviour 0.05 s later. `fDelay` is not used.
    void CrateNavMesh(float fDelay = 0.0f);
    /// Attack clip speed of the monster's wave: 1 + 0.1 per repeat of the levelling table, 1..2.
    float GetWaveAttackSpeed() const;
    /// The levelling row a wave group reads in the running mode.
    static int LevelingIndex(int iWaveIndex);

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    /// The factory, 1.05 s after the first CrateNavMesh: agent, behaviour, HP anchor, clip player.
    void MakeBehaviour();
    /// 0.05 s after the factory: binds the behaviour and enters its first state.
    void StartBehaviour();
    /// A fire or poison mark: its effect at the first, the count raised by 10 up to 15.
    void AddMark(int& count, engine::Ref<engine::SceneObject>& effect, const char* resource);
    /// The state the behaviour starts in.
    eAction m_eFirstState = eAction::Idle;
    /// Fetches the row copy and the kind from it.
    void FetchRow();
    /// Init ran at least once: waking then leaves the wave's stats alone.
    bool m_bInitDone = false;
};
