#pragma once
// The wave manager of a map scene: its waves, the flow from wave to wave and stage to stage, the kill
// bookkeeping and the queries heroes and monsters put to the current wave.

#include <cstdint>
#include <map>
#include <vector>

#include "combat/actions/PCActor.h"
#include "engine/core/Ref.h"
#include "framework/MonsterInfoBase.h"

class MonsterActor;

/// The wave registry of the loaded map scene; registered when its object wakes (MonsterInfoBase).
/// The children of its object without a MonsterActor are the wave groups, three to a stage; their
/// children with one are the group's monsters.
class MonsterInfo : public MonsterInfoBase {
public:
    /// One wave group: sequence id -> monster.
    using WaveGroup = std::map<int, engine::Ref<MonsterActor>>;

    /// The wave groups in scene order.
    std::vector<WaveGroup> list_NextMonster;
    /// Sequence id of the last nearest-monster pick.
    int iSelectIndex = -1;
    /// The next free sequence id.
    int iMaxSeq = 0;
    /// The main hero when the manager woke.
    engine::Ref<PCActor> pPCActor;
    bool m_bMove = false;
    bool m_bOpen = false;
    bool m_bOpenStone = false;
    /// Index of the current wave group.
    int m_iCurrentWave = 0;
    /// Number of the current wave within its stage, 1 to 3.
    int m_iWaveCount = 1;
    /// Deaths counted in the current wave.
    int m_iDieCount = 0;
    /// The current wave's monster count when it started (the gauge's denominator).
    int m_iWaveMaxMonsterCount = 0;
    /// The current stage of the map, zero-based.
    int m_iNextStage = 0;
    /// The current wave holds a boss.
    bool m_bBossStage = false;
    /// Monsters are stopped (set by the in-game driver).
    bool m_bStop = false;
    /// The current wave as actors; emptied at every wave change.
    mutable ActorDictionary m_dicEnemy;

    /// The wave manager of the loaded map scene, or null while none is loaded.
    static MonsterInfo* Instance() { return dynamic_cast<MonsterInfo*>(MonsterInfoBase::Current()); }

    void Awake() override;

    /// Builds the waves from the scene and shows the current stage's first one.
    void InitMonster(bool bFirst);
    /// Adds a monster that joins the current wave (summons).
    void AddMonster(MonsterActor& goMonster);
    /// Counts the death of the monster with sequence id iID.
    void DieMonster(int iID);
    /// Advances to the next wave.
    void NextWave();
    /// NextWave, then true when there is at least one wave group.
    bool NextMobWave();
    /// Kills the rest of the current wave (a boss died).
    void AllDie();
    /// Restarts the current stage from its first wave.
    void ReSetMonster();
    /// Goes to stage m_iNextStage (set by the caller first).
    void CheatGoState();
    void MoveObj(bool bForward);
    void EndMove() {}

    // ---- queries on the current wave group

    /// The current wave as actors (cached until the next wave change).
    const ActorDictionary* Get_MonsterList() const override;
    /// Monsters in the current group, dead and hidden ones included.
    int Get_MonsterCount();
    /// True while the current group exists and holds a monster, dead ones included.
    bool IsAttackMonster() const override;
    /// The nearest attackable shown monster (a monster behind a "ThrowObjectPass" wall only when none is
    /// in plain sight); fLen -1 takes any distance and records the pick in iSelectIndex.
    Actor* GetSelectMobAttckPositon(engine::Vector3 vPos, const ActorDictionary& dicMobCollsion, float fLen,
                                    bool bYZero) override;
    /// Wakes the idle monsters within ground distance fLen of vPos.
    void MobAttckAlarm(engine::Vector3 vPos, float fLen);
    /// True when an engaged monster (Run, Walk, Attck) stands within ground distance fLen of vPos.
    bool isAroundMobRun(engine::Vector3 vPos, float fLen);
    /// The living shown monster with the lowest HP (the first on ties); null for none.
    MonsterActor* GetHealMob();
    /// The first living monster whose beam is in its damaging window; null for none.
    MonsterActor* IsLazerAttack();
    /// The hero's aggro skill: every engaged shown monster turns back onto the heroes.
    void AgroSkill();
    /// Sends every shown living monster to attack.
    void ReTargetPc();
    /// A random member of the current group; null for none.
    MonsterActor* GetRandomMobActor();

    /// The current wave group, or null when the index lies outside the groups.
    WaveGroup* CurrentGroup();
    const WaveGroup* CurrentGroup() const;

    const engine::Transform* GetPcTransform() const override
    {
        const PCActor* hero = pPCActor.get();
        return hero != nullptr ? &hero->transform() : nullptr;
    }

private:
    /// A monster's world position as last read by the target query, with the change stamp it was read
    /// at; it stands until the monster or one of its parents moves, turns, scales or is re-linked.
    struct PlacedMonster {
        const MonsterActor* monster = nullptr;
        engine::Vector3 position;
        std::uint64_t stamp = 0;
    };
    /// The target query's positions of the current group, in the group's order (one per entry). Every
    /// hero shot asks for its target each physics step, and most monsters have not moved since the
    /// last question: reading a position anew walks the monster's parents.
    mutable std::vector<PlacedMonster> m_placedMonsters;
    /// The world position of `monster` through the slot `placed`, read anew when the slot holds another
    /// monster or its placement changed after the slot's stamp; `stamp` is the caller's fresh stamp.
    static engine::Vector3 PlacedPosition(PlacedMonster& placed, const MonsterActor& monster, std::uint64_t stamp);

    /// The two delayed steps of a stage change.
    void StageChangeBanner();
    void StageChangeRestart();
    /// Brings the current wave on (bCheat: the chapter screen's variant).
    void SpawnWave(bool bCheat);
    void SpawnNextWave();
    void SpawnCheatWave();
    /// The chapter screen's step 0.3 s after the jump: heal and move the party.
    void CheatArrive();
    /// Heals every hero of the party list (bActiveOnly: only those on the field).
    void HealHeroes(bool bActiveOnly);
    /// Sends a monster to Spawn, or Idle when Spawn is refused.
    static void StartMonster(MonsterActor& monster);
    /// Count of the current group.
    int CurrentCount();
    /// The stage's start point, or null when the map has none for it.
    engine::SceneObject* StartPoint() const;
};
