#pragma once
// A hero body on the field: the player's main hero, a companion, a transformation form or a hero of
// the duel opponent. Set-up from the tables and the account, weapon and symbol models, navigation,
// movement with wall sliding, the fall rescue, and the hero's battle numbers.
//
// The tables read m_pPcWeaponData and m_pPcSymbolData of the side's main hero through PCActorBase; those
// stay plain pointers to the table rows.

#include <memory>
#include <string>
#include <vector>

#include "account/SC_PC.h"
#include "combat/actions/Actor.h"
#include "combat/actions/CircleMoveBase.h"
#include "combat/actions/PCAction.h"
#include "combat/actions/SkillClocks.h"
#include "data/PCActorBase.h"
#include "data/OrderedDictionary.h"
#include "data/eItem.h"
#include "data/ePcSymbol.h"
#include "data/ePcWeapon.h"
#include "data/eRelic.h"
#include "data/eSkill.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavAgent.h"
#include "engine/nav/NavObstacle.h"
#include "framework/eGameMode.h"

class PcWeaponData;
class PcSymbolData;
class PlayerData;
class SkillData;
struct LevelingData;

/// A hero body.
class PCActor : public Actor, public PCActorBase {
public:
    Actor* GetActor() override { return this; }
    engine::Vector3 GetPcPosition() const override { return GetPosition(false); }
    bool IsTargetable() const override
    {
        return gameObject().activeInHierarchy() && m_cAction && m_cAction->m_eStateID != eAction::Die;
    }

    /// Navigation speed of the main hero and of every other hero before the weapon and buff bonus.
    static constexpr float MainHeroSpeed = 7.5f;
    static constexpr float CompanionSpeed = 7.2f;

    PCActor();
    ~PCActor() override;

    /// A second body marked dead together with this one.
    engine::Ref<PCActor> AlterEgo;
    /// The main hero's three sword effect objects.
    std::vector<engine::Ref<engine::SceneObject>> arrSwordEffect;
    /// The hero's id: its Table_Player row, account record PC[id - 1] and roster position id - 1.
    int m_iPcIndex = 0;
    /// Position in the driver's hero list when the body was made.
    int m_iPcCount = 0;
    /// The hero's action machine.
    std::unique_ptr<PCAction> m_cAction;
    /// The model's clip player.
    engine::Ref<engine::ClipPlayer> m_ani;
    /// Left-hand bone: shots start here; the weapon hangs here unless the row says right.
    engine::Ref<engine::SceneObject> m_trArrowCrateBone;
    /// Right-hand bone.
    engine::Ref<engine::SceneObject> m_trArrowCrateBoneR;
    /// Seconds until a trap may hurt the hero again.
    float m_fTrapDamageCheckTime = 0.0f;
    float m_fResurrectionTime = 0.0f;
    float m_fPushAttackTime = 5.0f;
    /// Hits are ignored.
    bool Iinvincibility = false;
    bool IsDamageResistance = false;
    bool bAllOffWeapon = false;
    /// The orbiting attack objects strike monsters only while this is set.
    bool m_bTatget = true;
    bool bCollsion = false;
    /// Moves are halved while set (slow hazards).
    bool SlowMove = false;
    /// Trail effect, hidden at start.
    engine::Ref<engine::SceneObject> m_goTrail;
    /// The navigation agent, added when the hero is first enabled.
    engine::Ref<engine::NavAgent> m_pNavi;
    /// The hero's obstacle while it stands and attacks (template).
    engine::Ref<engine::NavObstacle> m_pNavObstacle;
    /// The last navigation order was a forced one.
    bool m_bNaviForce = false;
    /// The hero's table row; null before a successful set-up.
    const PlayerData* m_pPlayerData = nullptr;
    /// The hero's active skills (the table's shared rows), in the order skill 1, 2, 3.
    OrderedDictionary<eSkill, SkillData*> dic_SkillData;
    /// Aggro bonus that makes monsters prefer this hero.
    int m_iAgro = 0;
    /// The main hero (template flag; for an opponent's hero, the row's Main).
    bool m_bHero = false;
    /// The main hero casts its skills by itself.
    bool m_bAutoSkill = false;
    // m_pPcWeaponData (the weapon row of the model the hero holds) and m_pPcSymbolData (the symbol row whose
    // mark the body shows) are PCActorBase's; for a main hero they are the equipped ones.
    /// The weapon model.
    engine::Ref<engine::SceneObject> goPcWeapon;
    /// Skill effect objects (template).
    std::vector<engine::Ref<engine::SceneObject>> arrSkillEffect;
    /// Side offset; GetSidePosition flips its sign.
    float fSide = 2.0f;
    /// The hero's height at the end of the last physics step.
    float m_fBeforeY = 0.0f;
    /// Fall rescue lift.
    float m_fAddY = 0.2f;
    /// Fall rescue timer, seconds.
    float m_fAddYTime = 1.0f;
    /// Skip the fall test once.
    bool m_NotCheck = false;
    /// Running dust is on.
    bool bDust = false;
    /// Attack factor applied when asked (skills change it).
    float m_fAttackRatio = 1.0f;
    /// The hero's account record: the live one (own side) or a copy (opponent); null before set-up.
    std::shared_ptr<SC_PC> m_pPCData;
    bool m_bHeadShot = false;
    /// The shield ring: each active orb absorbs one hit; null for none.
    engine::Ref<CircleMoveBase> m_pShield;
    /// One of the two transformation forms.
    bool m_bTransformation = false;
    bool bEvolution = false;
    bool AttackUp_byRoomEnter = false;
    bool AttackSpeedUp_byRoomEnter = false;
    bool ArrowSpeedUp_byRoomEnter = false;
    bool DamageReduce_byRoomEnter = false;

    // --- set-up ---
    /// Full set-up from the tables and the account; with bActionIdle the hero then changes to Idle. A hero
    /// without its table row, own weapon row or account record is not set up (one log line).
    void Init(bool bActionIdle);
    /// Set-up of another player's hero for display, from a given row and record.
    void Init_EnemyUseOnlyOnce(const PlayerData* _tabledata, const SC_PC& _pc);
    /// Adds and tunes the navigation agent and builds the HP bar.
    void InitNavi();
    /// Replaces the weapon model; None, or a weapon without a table row, keeps the current row.
    void ChangeWeapon(ePcWeapon _ePcWeapon);
    /// Replaces the symbol mark and recomputes MaxHP; None, or a symbol without a row, keeps the current row.
    void ChangeSymbol(ePcSymbol _ePcSymbol);
    /// The right-hand bone when the weapon row's Hand is "R" (or, when not attacking, for JulietBook),
    /// else the left-hand bone; the body itself when the bone is missing.
    engine::Transform& GetCrateBone(bool bAttack);

    // --- navigation and movement ---
    /// Walks to vTarget. With the agent off the order is tried one frame later and reported accepted.
    bool SetNaviDestiation(engine::Vector3 vTarget, bool bForce);
    /// Stops the agent where the hero stands, when it is on.
    void StopNavi();
    /// Enables the agent; when a navigation ray toward position + vPos is blocked, moves by vPos off the mesh.
    void NavMove(engine::Vector3 vPos);
    /// The navigation speed: 7.5 (main hero) or 7.2 plus the side main weapon's move bonus and the move buff.
    float GetNaviSpeed() const;
    /// Moves by vPos (halved while SlowMove). With bCollsion a wall hit slides: (-999, -999, -999) when the
    /// slide is free, (-9999, -9999, -9999) and no move when it is blocked; else the zero vector.
    engine::Vector3 SetPosition(engine::Vector3 vPos, bool bRotate, bool bCollsion, float fSize) override;
    void StartDust();
    void StopDust();
    void OffSkillEffect();
    void OffWeaponEffect();
    /// The HP bar shows HP / MaxHP.
    void UpdatdHpSlider();
    PCAction* GetAction() override { return m_cAction.get(); }
    engine::Vector3 GetSidePosition();
    void AllOffWeapon() { bAllOffWeapon = true; }
    void SetExp(int iExp);
    /// Alive again with MaxHP = HP = GetMaxHp().
    void MaxHp();

    // --- damage, healing, death and resurrection ---
    /// One hit on the hero: evasion, reflection onto pAttacker, reduction, the shield ring, the HP
    /// loss and its number, then death (with the play mode's consequences for a main hero) or a
    /// chance of knock-back. A hit of 0 or on an invincible hero does nothing. fRatio, szInfo,
    /// bEffect, bCameraMove and eDamageType are not used.
    void SetDamege(double iDamege, bool bCritical, double fRatio, Actor* pAttacker, const std::string& szInfo,
                   bool bEffect, bool bCameraMove, eMonsterType eDamageType) override;
    /// A hazard's hit, at most one a second (m_fTrapDamageCheckTime).
    void SetTrapDamage(int iDamege);
    /// Adds iHp (negative: removes) with a floating number, HP held to 0..MaxHP; unless `_passive`,
    /// goHp is destroyed after 1 s and the heal effect plays. bHPUpSkill is not used.
    void SetHp(double iHp, bool _passive, engine::SceneObject* goHp, bool bHPUpSkill);
    /// Heals fRatio x MaxHP with the heal effect.
    void SetHp(float fRatio);
    /// Invincible and out of combat (the orbiting attacks pause) for 2 s of wall clock.
    void ResetInfo();
    /// The main road's defeat: the next-wave banner after 2.5 s, the stage again from its first wave
    /// after 2.8 s (both dropped by a change of play mode).
    void DieLogic();
    /// The resurrection offer accepted: one resurrection spent and saved at once, every hero back.
    void Resurrection();
    /// Every hero of the driver's list at full health and idle, then the party re-formed.
    void SetHeros();
    /// Attaches a shield ring.
    void SetShield(CircleMoveBase* pShield) { m_pShield = pShield; }
    /// Deals iDamege to a monster (no critical, flash and camera on).
    void DamageReflex(Actor* pMob, double iDamege);
    /// Raises MaxHP by SkillUpMaxHP x fHpRatio and HP by as much (a raise only with `heal`).
    void SetMaxHp(double fHpRatio, bool heal);
    /// The start point of the account's stage (Stage - 1) on the current map, else that of the wave
    /// manager's stage; null without a map or a point.
    static engine::SceneObject* StageStartPoint();
    /// The knock-back chance of a hit: 0.25, 0.5 from a boss, lowered by the side's Relic_Knockback
    /// percentage when there is an attacker.
    float KnockBackChance(const Actor* pAttacker) const;
    /// The states a hit can knock the hero out of: Idle, Attck, Attck2, ArrowAttck, MonsterTargetRun.
    static bool KnockBackState(eAction state);

    // --- battle numbers (every look-up on this hero's side) ---
    /// The side account's level.
    int GetAddLv() const;
    double GetMaxHp() const;
    /// Attack and MaxHP again after a hero or account level change (Attack keeps its fraction).
    void LevelUp();
    /// One hit's attack with its critical roll (sets bCritical); bRatio applies m_fAttackRatio.
    double GetAttack(bool& bCritical, const Actor* monster, bool bRatio) const;
    double GetSkillAttack(eSkill _eSkill) const;
    double GetSkillBuff(eSkill _eSkill) const;
    /// A passive skill's value x fRatio; 0 without a record or skills, and for the main hero when the
    /// passive does not include main heroes.
    float Get_PassiveSkillValue(eSkill _skill, float fRatio) const;
    /// The distance from which the hero attacks: 7.5 (ranged weapon), 1.7 (DarkelfDagger) or 2.8.
    float GetAttackLen() const;
    double GetUIHP(int addTranscendLevel) const;
    double GetUIAttack(int addTranscendLevel) const;
    double GetUIMoveSpeed() const;
    double GetUIAttackSpeed() const;
    double GetUIReJoinAttackSpeed() const;
    double GetUICriRatio() const;
    double GetUICriDmgRatio() const;
    double GetUIDmgReflex() const;
    double GetUIDmgReductionRatio() const;
    double GetUIEvasion() const;
    double GetUIVampireBloodRatio() const;
    void ResetAttck(float fAttackRatio);
    double GetSkillPlueAttack(bool /*bHeadShot*/) const { return 0.0; }
    double GetItemPlusAttack(const Actor* /*monster*/) const { return 0.0; }
    float Get_AngerRatio() const { return 1.0f; }

    // --- skills: cool-downs and casting (PCActor_Skill.cpp) ---
    /// This body's own skill clocks (the table rows keep the lengths).
    SkillClocks m_SkillClocks;
    /// One physics step of the skill clocks, the main hero's button reports and the automatic casts.
    /// A dead hero's clocks stand still.
    void SkillCheck();
    /// Casts the skill of slot 1-3 (the row's eSkill1..3) when the hero may: idle, attacking or
    /// chasing, the skill ready, and (unless this is the main hero with auto-skill off) a target within
    /// the skill's reach. True when cast.
    bool CastingSkill(int iSKill);
    /// The icon sprite (SkillName) of the skill in slot 1-3; "" for any other slot.
    std::string GetSkillIcon(int iSKill) const;
    /// -1 when the hero lacks the skill or its use counter is 0 or less; otherwise the counter, which
    /// then drops by 1.
    int GetSkillCount(eSkill _eSkill);
    /// The cool-down reduction in seconds: the passive skill and the side's relic.
    float SkillCoolTimeDown() const;
    /// The skill's cool-down after the reduction, at least one physics step.
    float EffectiveCoolTime(const SkillData& skill) const;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void LateUpdate() override;

private:
    /// Steps 5-9 of the set-up: attack, weapon, symbol, machine, HP and the recorded values.
    void SetUpNumbers(ePcWeapon weapon, ePcSymbol symbol);
    /// The equipped weapon and symbol of the side's account for the main hero; None for others.
    void EquippedGear(ePcWeapon& weapon, ePcSymbol& symbol) const;
    /// The levelling row of this hero (past the table's end: its last row); null without rows or record.
    const LevelingData* LevelRow() const;
    /// MaxHP with or without the mode relics, transcendence at TranscendLevel + add.
    double MaxHpOf(bool bModeRelic, int addTranscendLevel) const;
    /// The relic for a main hero (main) or for any other hero (co), a percentage.
    double RelicOf(eRelic main, eRelic co) const;
    /// The relic of the running side mode (PvP, time attack, gold raid), a percentage; 0 on the main road.
    double ModeRelic(eRelic pvp, eRelic timeAttack, eRelic goldAttack) const;
    /// The transcendence factor at TranscendLevel + add.
    double TranscendValue(int add) const;
    const PcWeaponData& MainWeapon() const;
    const PcSymbolData& MainSymbol() const;
    /// The running play mode (Main without a driver).
    static eGameMode GameMode();
    /// Truncated toward zero to a 32-bit integer; values beyond its range saturate (NaN gives 0).
    static double TruncToInt32(double value);
    /// Fall rescue; true while it runs.
    bool FallRescue();
    /// Puts the hero at a local position with the agent off.
    void PlaceOffAgent(engine::Vector3 localPosition);
    /// A new dust puff at the hero (every 0.2 s while running).
    void DustPoof();
    /// A step sound (every 0.5 s while the main hero runs).
    void FootStep();
    /// The skill of slot 1-3 when the hero holds it, else null.
    SkillData* SlotSkill(int iSKill) const;
    /// This hero is its side's main hero.
    bool IsSideMainHero() const;
    /// CastingSkill with the facts a step already knows: whether this is the side's main hero and
    /// the cool-down reduction.
    bool CastSlot(int iSKill, bool main, float reduction);
    /// The end of the aggro skill's window.
    void EndAgro();
    bool setUp_ = false;
};
