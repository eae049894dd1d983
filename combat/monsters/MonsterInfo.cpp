/*
 * Runs the monster waves of a map: wave groups found among the object's children are stored by
 * sequence id, and m_iCurrentWave picks the group that spawns, deaths and target queries work on.
 * Three groups in a row make one stage, so stage index n begins at group n * 3. InitMonster has to
 * fill the groups first; DieMonster then counts deaths, and once the count equals the group's size
 * NextWave moves on and schedules a delayed spawn, or hands over to the next map. After a boss
 * wave two shorter delayed steps reset, heal, save and move the party before that spawn comes due.
 * Monsters are hidden and initialised again instead of destroyed, so the same groups serve loops
 * and resets.
 */
#include "combat/monsters/MonsterInfo.h"

#include <algorithm>
#include <iterator>
#include <limits>

#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "combat/actions/InGameUIMgrCombatBase.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/monsters/MonsterActor.h"
#include "data/MissionBookkeeping.h"
#include "data/RelicStat.h"
#include "data/ePurpose.h"
#include "engine/core/SceneBlock.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/MapInfoBase.h"
#include "framework/MonoSingleton.h"
#include "framework/ObjectPoolMgr.h"
#include "framework/SoundManager.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoMath.h"
#include "framework/VoPhysicsSGT.h"
#include "framework/VoUtil.h"

namespace {

// The waves are the object's children (wave groups holding monsters); the block itself carries nothing.
bool readMonsterInfo(engine::SceneObject& object, const engine::SceneBlockInput& /*input*/)
{
    object.addComponent<MonsterInfo>();
    return true;
}

// Being a namespace-scope constant, this registers the reader during static initialisation, under
// the block name it handles.
const engine::SceneBlockRegistration monsterInfoBlock("MonsterInfo", &readMonsterInfo);

InGameUIMgrCombatBase* Hud() { return InGameUIMgrCombatBase::Current(); }
MainToIngameCombatBase* Driver() { return MainToIngameCombatBase::Current(); }

// Without a driver the answer is true, so a scene with no driver still takes its stage from the
// account and still books kills.
bool OnMainRoad()
{
    const MainToIngameCombatBase* driver = Driver();
    return driver == nullptr || driver->m_eGameMode == eGameMode::Main;
}

/// The party's hero bodies in the driver's order (null entries left out).
std::vector<PCActor*> PartyBodies()
{
    std::vector<PCActor*> heroes;
    if (MainToIngameCombatBase* driver = Driver()) {
        for (PCActorBase* pc : driver->GetPcList(false)) {
            // A null actor and an actor that is not a PCActor both come out of the cast as null,
            // so the one test drops them along with null entries.
            if (PCActor* hero = pc != nullptr ? dynamic_cast<PCActor*>(pc->GetActor()) : nullptr) {
                heroes.push_back(hero);
            }
        }
    }
    return heroes;
}

/// The monster's machine when it has one and is not dying.
KrAction* LivingAction(MonsterActor& monster)
{
    // Callers use a null result for both cases, no machine and dying, and leave the monster out of
    // targeting, healing and state changes.
    KrAction* action = monster.GetAction();
    return action != nullptr && !action->IsState(eAction::Die) ? action : nullptr;
}

// Walk is the fallback for a machine that refuses Run; if it refuses both, the monster keeps its
// present state.
void RunOrWalk(KrAction& action)
{
    if (!action.ChangeToState(eAction::Run, 0.2f)) {
        action.ChangeToState(eAction::Walk, 0.2f);
    }
}

// Binds a parameterless member step to this object and hands it to the shared coroutine runner.
// The steps take no arguments, so they read the wave and stage fields as they stand when the delay
// ends, not when it was asked for.
void Wait(MonsterInfo* self, void (MonsterInfo::*step)(), float fDelay)
{
    MonoSingleton<VoCoroutineSGT>::Instance()->WaitTime(engine::Action<>(self, step), fDelay);
}

}  // namespace

// The hero is looked up before InitMonster because InitMonster puts him into Idle. Passing true
// marks the first set-up, the one that enlarges the monsters.
void MonsterInfo::Awake()
{
    MonsterInfoBase::Awake();
    MainToIngameCombatBase* driver = Driver();
    pPCActor = engine::Ref<PCActor>(driver != nullptr ? driver->GetMainPcActor(false) : nullptr);
    InitMonster(true);
}

// Shares the range check of the const overload. Casting const away is legal because this object is
// itself non-const.
MonsterInfo::WaveGroup* MonsterInfo::CurrentGroup()
{
    return const_cast<WaveGroup*>(static_cast<const MonsterInfo*>(this)->CurrentGroup());
}

// Null when m_iCurrentWave lies outside the list, for example with no groups at all or a saved
// stage beyond the last group. Callers test for it before touching a monster.
const MonsterInfo::WaveGroup* MonsterInfo::CurrentGroup() const
{
    if (m_iCurrentWave < 0 || m_iCurrentWave >= static_cast<int>(list_NextMonster.size())) {
        return nullptr;
    }
    return &list_NextMonster[static_cast<size_t>(m_iCurrentWave)];
}

int MonsterInfo::CurrentCount()
{
    const WaveGroup* group = CurrentGroup();
    return group != nullptr ? static_cast<int>(group->size()) : 0;
}

// The point follows m_iNextStage, so calls before and after that field changes give different
// places; StageChangeRestart relies on this. Null without a map or when the map has no point for
// the stage.
engine::SceneObject* MonsterInfo::StartPoint() const
{
    const MapInfoBase* map = MapInfoBase::Current();
    if (map == nullptr || m_iNextStage < 0 || m_iNextStage >= static_cast<int>(map->m_arrStartPoint.size())) {
        return nullptr;
    }
    return map->m_arrStartPoint[static_cast<size_t>(m_iNextStage)].get();
}

// A behaviour without a Spawn state refuses the change and starts in Idle instead. Callers run
// Init first, so the state begins on a monster that is already set up.
void MonsterInfo::StartMonster(MonsterActor& monster)
{
    if (KrAction* action = monster.GetAction()) {
        if (!action->ChangeToState(eAction::Spawn, 0.2f)) {
            action->ChangeToState(eAction::Idle, 0.2f);
        }
    }
}

// Rebuilds the groups from the scene and shows only the first group of the current stage. With
// saved stage 4, m_iNextStage becomes 3, shown 10 and m_iCurrentWave 9; the child with groupIndex
// 9 matches because 9 + 1 == 10. Off the main road it is always the first group.
void MonsterInfo::InitMonster(bool bFirst)
{
    int shown = 1;
    m_iNextStage = 0;
    if (OnMainRoad()) {
        const SC_UserInfo* account = ServerInfo::Account();
        // A record that holds no stage yet (0) plays the first.
        const int stage = std::max(account != nullptr && account->Common ? account->Common->Stage : 1, 1);
        m_iNextStage = stage - 1;
        shown = stage * 3 - 2;
    }
    m_iCurrentWave = m_iNextStage * 3;
    if (InGameUIMgrCombatBase* hud = Hud()) {
        hud->SetWaveGage(1, 0.0f);
    }
    m_bBossStage = false;
    m_iWaveCount = 1;
    m_iDieCount = 0;
    list_NextMonster.clear();
    iSelectIndex = -1;

    int seq = 0;
    for (engine::Transform* child : transform().children()) {
        engine::SceneObject& groupObject = child->gameObject();
        // AddMonster parents summons directly to this object, so a child that is itself a monster
        // is a summon and must not be counted as a wave group. Counting it would shift the index
        // of the groups after it.
        if (groupObject.isDestroyed() || groupObject.getComponent<MonsterActor>() != nullptr) {
            continue;
        }
        list_NextMonster.emplace_back();
        WaveGroup& group = list_NextMonster.back();
        const int groupIndex = static_cast<int>(list_NextMonster.size()) - 1;
        int k = 0;
        for (engine::Transform* member : child->children()) {
            MonsterActor* monster = member->gameObject().getComponent<MonsterActor>();
            if (monster == nullptr) {
                continue;
            }
            // The id runs on across all groups, so it is unique in the whole map, while k restarts
            // in each group. The last argument therefore grows within a group: 0.033, 0.066,
            // 0.099.
            monster->SetSeqID(seq, 0, 0.033f * static_cast<float>(k + 1));
            // The scale is multiplied in place, so doing this on a later call would compound it:
            // 1.2, then 1.44. vlocalScale keeps the enlarged value.
            if (bFirst) {
                monster->transform().setLocalScale(monster->transform().localScale() * 1.2f);
                monster->vlocalScale = monster->transform().localScale();
            }
            group[seq] = engine::Ref<MonsterActor>(monster);
            // Hidden groups are initialised and started as well, but get their navigation set up
            // only when SpawnWave reaches them.
            const bool show = groupIndex + 1 == shown;
            monster->gameObject().setActive(show);
            if (show) {
                monster->CrateNavMesh();
            }
            monster->Init(!bFirst, groupIndex);
            StartMonster(*monster);
            ++seq;
            ++k;
        }
    }
    // The next free id, which AddMonster hands to a summon so that it cannot collide with a placed
    // monster.
    iMaxSeq = seq;
    InGameUIMgrCombatBase* hud = Hud();
    if (hud != nullptr) {
        hud->SetWave(static_cast<int>(list_NextMonster.size()));
    }
    if (PCActor* hero = pPCActor.get()) {
        if (KrAction* action = hero->GetAction()) {
            action->ChangeToState(eAction::Idle, 0.2f);
        }
    }
    if (hud != nullptr) {
        hud->ToggleBoss(false, 0);
        hud->SetStage(m_iNextStage + 1);
    }
    // Taken last, since it needs both the filled groups and the current wave. DieMonster divides
    // by it for the gauge.
    m_iWaveMaxMonsterCount = CurrentCount();
}

// Joins a summon to the running wave. It enlarges the group, so a wave of five with one summon
// needs six deaths before NextWave is called.
void MonsterInfo::AddMonster(MonsterActor& goMonster)
{
    goMonster.transform().setParent(&transform());
    goMonster.SetSeqID(iMaxSeq, 0, 0.0f);
    goMonster.transform().setLocalScale(goMonster.transform().localScale() * 1.1f);
    goMonster.vlocalScale = goMonster.transform().localScale();
    if (WaveGroup* group = CurrentGroup()) {
        (*group)[iMaxSeq] = engine::Ref<MonsterActor>(&goMonster);
    }
    ++iMaxSeq;
    // A summon without behaviour never dies, so its wave would never end.
    goMonster.CrateNavMesh();
}

// Call once per death: the entry stays in the group afterwards, so a second call with the same id
// would count again. An id outside the current group adds nothing to the count.
void MonsterInfo::DieMonster(int iID)
{
    WaveGroup* group = CurrentGroup();
    if (group != nullptr) {
        const auto found = group->find(iID);
        if (found != group->end()) {
            ++m_iDieCount;
            MonsterActor* monster = found->second.get();
            InGameUIMgrCombatBase* hud = Hud();
            if (OnMainRoad()) {
                // A monster reference that is already gone counts as an ordinary kill, and further
                // down it yields 0 gold and so 0 experience.
                const ePurpose purpose = monster != nullptr && monster->m_bBoss ? ePurpose::BossKill : ePurpose::MonsterKill;
                MissionBookkeeping::Set_MyAchievementServerData(purpose, 1);
                MissionBookkeeping::Set_MyDailyMissionServerData(purpose, 1);
                // The counts go with the stage's next save; unmarked, a quit lost them.
                ServerSaveBase::Add_ServerSave(eServerSave::a6_Mission);
                if (hud != nullptr) {
                    hud->Add_QuestCount(purpose, 1);
                    if (purpose == ePurpose::MonsterKill) {
                        hud->Set_SeasonPass();
                    }
                    hud->GetItemBox();
                }
                SC_UserInfo* account = ServerInfo::Account();
                if (account != nullptr && account->SeasonPass) {
                    account->SeasonPass->Add_Point(1);
                }
                const double g = monster != nullptr && monster->m_MonsterData ? monster->m_MonsterData->Gold : 0.0;
                if (account != nullptr && account->Common) {
                    // Experience is derived from the monster's gold plus the relic's percentage:
                    // 200 gold with a relic value of 15 gives 200 + 200 * 15 / 100 = 230.
                    account->Common->Add_Exp(g + g * RelicStat::Get_RelicStat(false, eRelic::Relic_UserEXP) / 100.0);
                }
                if (hud != nullptr) {
                    // The gauge is the share of the wave already dead: two of five gives 0.4. The
                    // cast to float matters, since integer division would stay at 0 until the last
                    // kill.
                    hud->SetWaveGage(m_iWaveCount, static_cast<float>(m_iDieCount) / static_cast<float>(m_iWaveMaxMonsterCount));
                    hud->UpdateExp();
                }
            }
            // Hidden, not erased: the group's size must stay the total that the death count is
            // compared with, and a later reset shows the same monster again.
            if (monster != nullptr) {
                monster->gameObject().setActive(false);
            }
        }
    }
    if (group != nullptr && m_iDieCount == static_cast<int>(group->size())) {
        NextWave();
        if (InGameUIMgrCombatBase* hud = Hud()) {
            hud->SetWaveLabel();
        }
    }
}

// Moves to the next group, or ends the map when none is left. The spawn itself comes 1.0 later,
// leaving room for the stage change after a boss, whose two steps of 0.3 finish first.
void MonsterInfo::NextWave()
{
    // Get_MonsterList refills this cache only when it is empty, so leaving it would keep handing
    // out the finished wave's monsters.
    m_dicEnemy.clear();
    if (ObjectPoolMgr* pool = MonoSingleton<ObjectPoolMgr>::Instance()) {
        pool->AllOffWeaponObject();
    }
    const MainToIngameCombatBase* driver = Driver();
    const bool loop = driver != nullptr && driver->m_bStageLoop;
    const int groups = static_cast<int>(list_NextMonster.size());
    ++m_iCurrentWave;
    // This wrap covers a loop on the map's last stage. On earlier stages the index is still in
    // range here, and StageChangeRestart takes it back to the stage's first group.
    if (loop && m_iCurrentWave >= groups) {
        m_iCurrentWave = m_iNextStage * 3;
    }
    InGameUIMgrCombatBase* hud = Hud();
    if (m_iCurrentWave < groups) {
        ++m_iWaveCount;
        m_iDieCount = 0;
        if (hud != nullptr) {
            // The label gets the count before it wraps, so after a stage's third wave it receives
            // 4 and the field then becomes 1.
            hud->SetStageLabel(m_iWaveCount);
        }
        if (m_iWaveCount > 3) {
            m_iWaveCount = 1;
        }
        // SpawnWave set this flag when the wave held a boss, so it tells the end of a stage from a
        // step between waves. It is cleared here so that the next ordinary wave takes the other
        // branch.
        if (m_bBossStage) {
            m_bBossStage = false;
            ObjectPoolMgr* pool = MonoSingleton<ObjectPoolMgr>::Instance();
            for (PCActor* hero : PartyBodies()) {
                if (hero->gameObject().activeInHierarchy() && pool != nullptr) {
                    if (engine::SceneObject* pillar = pool->CreateEffect("Effect/MagicPillarBlastBlue")) {
                        pillar->transform().setPosition(hero->transform().position());
                    }
                }
            }
            Wait(this, &MonsterInfo::StageChangeBanner, 0.3f);
        } else {
            for (PCActor* hero : PartyBodies()) {
                if (hero->gameObject().activeInHierarchy()) {
                    hero->WaitTic = 60;
                }
            }
        }
        if (hud != nullptr) {
            hud->ToggleBoss(false, m_iNextStage);
        }
        m_iWaveMaxMonsterCount = CurrentCount();
        if (m_iWaveCount == 2 && hud != nullptr) {
            hud->ShowNextWave();
        }
        MonoSingleton<VoCoroutineSGT>::Instance()->WaitTime(engine::Action<>(this, &MonsterInfo::SpawnNextWave), 1.0f);
        return;
    }
    // Steps back onto the last group so that CurrentGroup keeps returning a valid one while the
    // map changes. With no groups at all this gives -1, which CurrentGroup answers with null.
    m_iCurrentWave = groups - 1;
    if (hud != nullptr) {
        hud->SetStage(1);
    }
    HealHeroes(false);
    if (MainToIngameCombatBase* d = Driver()) {
        d->ResetJoinHeroes();
        d->Go_NextMap();
    }
}

// The result says whether the map has groups at all, not whether another wave began: it is also
// true when NextWave has just ended the map.
bool MonsterInfo::NextMobWave()
{
    NextWave();
    return !list_NextMonster.empty();
}

// With false, heroes whose bodies are inactive are healed too, so those that had dropped out
// return with full health.
void MonsterInfo::HealHeroes(bool bActiveOnly)
{
    for (PCActor* hero : PartyBodies()) {
        if (!bActiveOnly || hero->gameObject().activeInHierarchy()) {
            hero->MaxHp();
        }
    }
}

void MonsterInfo::StageChangeBanner()
{
    if (InGameUIMgrCombatBase* hud = Hud()) {
        hud->NextWaveEfect();
    }
    Wait(this, &MonsterInfo::StageChangeRestart, 0.3f);
}

// Second delayed step after a boss. If stage index 0 was just cleared, NextWave has left
// m_iCurrentWave at 3: group 3 is shown, m_iNextStage becomes 1 and stage 2 is saved. With the
// loop on, the wave goes back to 0 and stage 1 is saved again.
void MonsterInfo::StageChangeRestart()
{
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->BaseBGM();
    }
    HealHeroes(false);
    MainToIngameCombatBase* driver = Driver();
    if (driver != nullptr) {
        driver->ResetJoinHeroes();
    }
    const bool loop = driver != nullptr && driver->m_bStageLoop;
    // With the loop on, the stage plays again: restart its own first group, not the next stage's,
    // which nothing would hide again and whose monsters nobody would count.
    if (loop) {
        m_iCurrentWave = m_iNextStage * 3;
    }
    // Has to follow the loop correction, because it restarts the stage that m_iCurrentWave lies
    // in.
    ReSetMonster();
    if (driver != nullptr) {
        // Still the start point of the stage just finished, as m_iNextStage is raised only below;
        // the second call uses the new stage's point.
        driver->SetPcPostion(StartPoint(), true);
    }
    if (!loop) {
        ++m_iNextStage;
    }
    if (SC_UserInfo* account = ServerInfo::Account(); account != nullptr && account->Common) {
        // The field counts from 0 and the record from 1, matching the subtraction in InitMonster.
        // It is set before the save is queued and sent, so that the save carries the new stage.
        account->Common->Set_Stage(m_iNextStage + 1);
    }
    ServerSaveBase::Add_ServerSave(eServerSave::a1_Common);
    ServerSaveBase::Send_ServerSave();
    if (driver != nullptr) {
        driver->SetPcPostion(StartPoint(), false);
    }
    if (InGameUIMgrCombatBase* hud = Hud()) {
        hud->SetStage(m_iNextStage + 1);
    }
}

void MonsterInfo::SpawnNextWave() { SpawnWave(false); }
void MonsterInfo::SpawnCheatWave() { SpawnWave(true); }

// Runs delayed, so it looks up the current group afresh and does nothing when there is none. The
// cheat route leaves out the boss music and activates each monster before its navigation is set up
// instead of after.
void MonsterInfo::SpawnWave(bool bCheat)
{
    WaveGroup* group = CurrentGroup();
    if (group == nullptr) {
        return;
    }
    InGameUIMgrCombatBase* hud = Hud();
    engine::World& w = world();
    const bool haveEffect = w.resources().findTemplate("Effect/SummomEffect") != nullptr;
    float delay = 0.033f;
    for (auto& [seq, ref] : *group) {
        MonsterActor* monster = ref.get();
        if (monster == nullptr) {
            continue;
        }
        if (monster->m_bBoss) {
            if (!bCheat) {
                if (SoundManager* sound = SoundManager::Instance()) {
                    sound->BossBGM();
                }
            }
            // NextWave reads this once the wave is dead and then runs the stage change.
            m_bBossStage = true;
            if (hud != nullptr) {
                hud->ShowBossInfo(m_iNextStage);
                hud->ToggleBoss(true, m_iNextStage);
            }
        }
        if (haveEffect) {
            if (engine::SceneObject* effect = w.instantiate("Effect/SummomEffect",
                                                            monster->transform().position() + engine::Vector3{0.0f, 0.5f, 0.0f},
                                                            monster->transform().rotation())) {
                w.destroy(*effect, 1.3f);
            }
        }
        monster->Init(true, m_iCurrentWave);
        if (bCheat) {
            monster->gameObject().setActive(true);
            // Each monster waits 0.033 longer than the one before, which spreads the set-up of a
            // large wave: the tenth gets 0.33.
            monster->CrateNavMesh(delay);
        } else {
            monster->CrateNavMesh(delay);
            monster->gameObject().setActive(true);
        }
        delay += 0.033f;
        StartMonster(*monster);
    }
}

// Kills through the normal damage path by dealing each monster exactly its remaining HP, so it
// reacts as to any other hit.
void MonsterInfo::AllDie()
{
    WaveGroup* group = CurrentGroup();
    if (group == nullptr) {
        return;
    }
    // Copied first: a death may change the group (summons left behind).
    std::vector<engine::Ref<MonsterActor>> monsters;
    for (auto& [seq, ref] : *group) {
        monsters.push_back(ref);
    }
    for (const engine::Ref<MonsterActor>& ref : monsters) {
        // Looked up again for each blow, since an earlier death in this loop may have hidden or
        // removed the monster. Those already dying or at zero HP are passed over.
        MonsterActor* monster = ref.get();
        if (monster == nullptr || !monster->gameObject().activeInHierarchy() || monster->m_bDie ||
            monster->GetAction() == nullptr || !monster->m_MonsterData || monster->m_MonsterData->HP <= 0.0) {
            continue;
        }
        monster->SetDamege(monster->m_MonsterData->HP, false, 0.0, nullptr, "", true, true, eMonsterType::None);
    }
}

// Restarts the stage that m_iCurrentWave belongs to from its first group. It leaves m_iNextStage
// alone, so the caller decides which stage is saved and shown.
void MonsterInfo::ReSetMonster()
{
    m_dicEnemy.clear();
    m_bBossStage = false;
    m_iWaveCount = 1;
    m_iDieCount = 0;
    if (InGameUIMgrCombatBase* hud = Hud()) {
        hud->SetWaveGage(1, 0.0f);
        hud->ToggleBoss(false, m_iNextStage);
        hud->ResetHpSlider();
    }
    // The old group must be hidden before the index changes, because CurrentGroup would then
    // return another one and these monsters would stay visible.
    if (WaveGroup* group = CurrentGroup()) {
        for (auto& [seq, ref] : *group) {
            if (MonsterActor* monster = ref.get()) {
                monster->gameObject().setActive(false);
            }
        }
    }
    // Integer division rounds down to the stage's first group: wave 5 gives 5 / 3 = 1 and then 3,
    // while wave 3 stays 3.
    m_iCurrentWave = (m_iCurrentWave / 3) * 3;
    if (WaveGroup* group = CurrentGroup()) {
        for (auto& [seq, ref] : *group) {
            if (MonsterActor* monster = ref.get()) {
                monster->Init(true, m_iCurrentWave);
                monster->gameObject().setActive(true);
                StartMonster(*monster);
            }
        }
    }
    m_iWaveMaxMonsterCount = CurrentCount();
}

// Jumps to the stage m_iNextStage holds on entry. The running wave and its health bars are hidden
// first, while m_iCurrentWave still points at it; CheatArrive then moves the party at 0.3 and
// SpawnCheatWave brings the monsters at 1.0.
void MonsterInfo::CheatGoState()
{
    m_dicEnemy.clear();
    if (WaveGroup* group = CurrentGroup()) {
        for (auto& [seq, ref] : *group) {
            if (MonsterActor* monster = ref.get()) {
                monster->gameObject().setActive(false);
                if (HPSliderBase* bar = monster->m_HPSlider.get()) {
                    bar->gameObject().setActive(false);
                }
            }
        }
    }
    m_bBossStage = false;
    m_iCurrentWave = m_iNextStage * 3;
    m_iWaveCount = 1;
    m_iDieCount = 0;
    InGameUIMgrCombatBase* hud = Hud();
    if (hud != nullptr) {
        hud->NextWaveEfect();
    }
    Wait(this, &MonsterInfo::CheatArrive, 0.3f);
    if (hud != nullptr) {
        hud->ToggleBoss(false, m_iNextStage);
    }
    m_iWaveMaxMonsterCount = CurrentCount();
    Wait(this, &MonsterInfo::SpawnCheatWave, 1.0f);
}

void MonsterInfo::CheatArrive()
{
    HealHeroes(true);
    if (MainToIngameCombatBase* driver = Driver()) {
        driver->SetPcPostion(StartPoint(), false);
    }
    if (InGameUIMgrCombatBase* hud = Hud()) {
        hud->SetStage(m_iNextStage + 1);
    }
}

// Asking for the direction already set changes nothing, so repeated calls do not start the move
// again.
void MonsterInfo::MoveObj(bool bForward)
{
    if (m_bOpen != bForward) {
        m_bMove = true;
        m_bOpen = bForward;
    }
}

// ---- queries

const MonsterInfo::ActorDictionary* MonsterInfo::Get_MonsterList() const
{
    if (m_dicEnemy.empty()) {
        if (const WaveGroup* group = CurrentGroup()) {
            for (const auto& [seq, monster] : *group) {
                m_dicEnemy[seq] = engine::Ref<Actor>(monster.get());
            }
        }
    }
    return &m_dicEnemy;
}

int MonsterInfo::Get_MonsterCount() { return CurrentCount(); }

bool MonsterInfo::IsAttackMonster() const
{
    const WaveGroup* group = CurrentGroup();
    return group != nullptr && !group->empty();
}

// Reuses the stored world position while the slot still belongs to this monster and its transform
// has not changed since the stored stamp. The pointer comparison matters because slots go by order
// in the group, and a summon or a new wave can put another monster in the slot.
engine::Vector3 MonsterInfo::PlacedPosition(PlacedMonster& placed, const MonsterActor& monster, std::uint64_t stamp)
{
    const engine::Transform& transform = monster.transform();
    if (placed.monster != &monster || placed.stamp == 0 || transform.placementChangedSince(placed.stamp)) {
        placed.monster = &monster;
        placed.position = transform.position();
        placed.stamp = stamp;
    }
    return placed.position;
}

// Picks the nearest living monster that is not in dicMobCollsion. An fLen of -1 means no range
// limit, and only such a search records its result in iSelectIndex, with -1 when nobody qualifies.
Actor* MonsterInfo::GetSelectMobAttckPositon(engine::Vector3 vPos, const ActorDictionary& dicMobCollsion, float fLen,
                                             bool bYZero)
{
    WaveGroup* group = CurrentGroup();
    if (m_bStop || group == nullptr || group->empty()) {
        return nullptr;
    }
    const VoPhysicsSGT* physics = MonoSingleton<VoPhysicsSGT>::Instance();
    // Positions read from here on are current as of this stamp: a later change reads as newer.
    const std::uint64_t stamp = engine::Transform::takeChangeStamp();
    m_placedMonsters.resize(group->size());
    MonsterActor* best = nullptr;
    int bestSeq = -1;
    float bestDistance = std::numeric_limits<float>::max();
    std::size_t slot = 0;
    for (auto& [seq, ref] : *group) {
        // The slot advances before the monster is tested, so skipped monsters keep their place and
        // the stored positions stay matched to the others.
        PlacedMonster& placed = m_placedMonsters[slot++];
        MonsterActor* monster = ref.get();
        if (monster == nullptr || !monster->gameObject().activeInHierarchy()) {
            continue;
        }
        monster->m_bWallBack = false;
        const engine::Vector3 position = PlacedPosition(placed, *monster, stamp);
        // The distance first: it turns most monsters away before the look-ups below.
        const float d = VoMath::VectorLen(vPos, position, bYZero);
        if (fLen != -1.0f) {
            const float size = monster->m_MonsterData ? monster->m_MonsterData->CollsionSize : 0.0f;
            // With bYZero the monster's own size extends the reach: at fLen 5 and size 1, a
            // distance of 5.5 is accepted, but without bYZero it is refused.
            if (d > (bYZero ? fLen + size : fLen)) {
                continue;
            }
        }
        if (dicMobCollsion.count(seq) != 0 || LivingAction(*monster) == nullptr) {
            continue;
        }
        float ranking = d;
        if (physics != nullptr) {
            for (const engine::PhysicsHit& hit : physics->CheckRayAllInCollision(vPos, position)) {
                if (hit.tag == "ThrowObjectPass") {
                    monster->m_bWallBack = true;
                    // A blocked monster ranks behind any clear one at ordinary distances: blocked
                    // at 3 ranks as 1000003 and loses to clear at 30. It can still win when all
                    // candidates are blocked, and the nearer one is then preferred.
                    ranking = d + 1000000.0f;
                    break;
                }
            }
        }
        if (ranking < bestDistance) {
            bestDistance = ranking;
            best = monster;
            bestSeq = seq;
        }
    }
    if (fLen == -1.0f) {
        iSelectIndex = bestSeq;
    }
    return best;
}

// Wakes only idle monsters within fLen, the limit included, so those already moving or attacking
// keep their state.
void MonsterInfo::MobAttckAlarm(engine::Vector3 vPos, float fLen)
{
    WaveGroup* group = CurrentGroup();
    if (group == nullptr) {
        return;
    }
    for (auto& [seq, ref] : *group) {
        MonsterActor* monster = ref.get();
        if (monster == nullptr || !monster->gameObject().activeInHierarchy() || monster->m_bDie) {
            continue;
        }
        KrAction* action = monster->GetAction();
        if (action != nullptr && action->IsState(eAction::Idle) &&
            VoMath::VectorLen(vPos, monster->transform().position(), true) <= fLen) {
            RunOrWalk(*action);
        }
    }
}

bool MonsterInfo::isAroundMobRun(engine::Vector3 vPos, float fLen)
{
    WaveGroup* group = CurrentGroup();
    if (group == nullptr) {
        return false;
    }
    for (auto& [seq, ref] : *group) {
        MonsterActor* monster = ref.get();
        if (monster == nullptr || !monster->gameObject().activeInHierarchy() || monster->m_bDie) {
            continue;
        }
        const KrAction* action = monster->GetAction();
        if (action != nullptr &&
            (action->IsState(eAction::Run) || action->IsState(eAction::Walk) || action->IsState(eAction::Attck)) &&
            VoMath::VectorLen(vPos, monster->transform().position(), true) <= fLen) {
            return true;
        }
    }
    return false;
}

// Compares absolute HP, not the share of the maximum, and an undamaged monster can be returned. On
// equal HP the first one found stays.
MonsterActor* MonsterInfo::GetHealMob()
{
    WaveGroup* group = CurrentGroup();
    if (group == nullptr) {
        return nullptr;
    }
    MonsterActor* best = nullptr;
    for (auto& [seq, ref] : *group) {
        MonsterActor* monster = ref.get();
        if (monster == nullptr || !monster->gameObject().activeInHierarchy() || LivingAction(*monster) == nullptr ||
            !monster->m_MonsterData) {
            continue;
        }
        if (best == nullptr || monster->m_MonsterData->HP < best->m_MonsterData->HP) {
            best = monster;
        }
    }
    return best;
}

MonsterActor* MonsterInfo::IsLazerAttack()
{
    WaveGroup* group = CurrentGroup();
    if (group == nullptr) {
        return nullptr;
    }
    for (auto& [seq, ref] : *group) {
        MonsterActor* monster = ref.get();
        if (monster != nullptr && LivingAction(*monster) != nullptr && monster->IsLazerAttack()) {
            return monster;
        }
    }
    return nullptr;
}

// Affects only monsters already out of Idle. The effects are created under the monster, so their
// positions are local and they move along with it until they are destroyed.
void MonsterInfo::AgroSkill()
{
    WaveGroup* group = CurrentGroup();
    if (group == nullptr) {
        return;
    }
    engine::World& w = world();
    for (auto& [seq, ref] : *group) {
        MonsterActor* monster = ref.get();
        if (monster == nullptr || !monster->gameObject().activeInHierarchy()) {
            continue;
        }
        KrAction* action = LivingAction(*monster);
        if (action == nullptr || action->IsState(eAction::Idle)) {
            continue;
        }
        if (w.resources().findTemplate("Effect/AuraChargeRed") != nullptr) {
            if (engine::SceneObject* aura = w.instantiate("Effect/AuraChargeRed", &monster->gameObject())) {
                aura->transform().setLocalPosition({0.0f, 0.1f, 0.0f});
                aura->transform().setLocalEulerAngles({90.0f, 0.0f, 0.0f});
                aura->transform().setLocalScale({1.4f, 1.4f, 1.4f});
                w.destroy(*aura, 2.2f);
            }
        }
        // The template is looked up before each instantiate, so a missing effect costs only the
        // visual and the monster still starts to run.
        if (w.resources().findTemplate("Effect/Discovery") != nullptr) {
            if (engine::SceneObject* mark = w.instantiate("Effect/Discovery", &monster->gameObject())) {
                mark->transform().setLocalPosition({0.0f, 2.1f, 0.0f});
                w.destroy(*mark, 2.2f);
            }
        }
        RunOrWalk(*action);
    }
}

// Sends every active, living monster of the wave into its attack state, idle ones included, unlike
// AgroSkill.
void MonsterInfo::ReTargetPc()
{
    WaveGroup* group = CurrentGroup();
    if (group == nullptr) {
        return;
    }
    for (auto& [seq, ref] : *group) {
        MonsterActor* monster = ref.get();
        if (monster == nullptr || !monster->gameObject().activeInHierarchy()) {
            continue;
        }
        if (KrAction* action = LivingAction(*monster)) {
            action->ChangeToState(eAction::Attck, 0.2f);
        }
    }
}

// The pick covers the whole group without checking for life or visibility, so the result may be
// hidden, dying or null. The empty test comes first because the range would otherwise be 0 to -1
// and begin() could not be dereferenced.
MonsterActor* MonsterInfo::GetRandomMobActor()
{
    WaveGroup* group = CurrentGroup();
    if (group == nullptr || group->empty()) {
        return nullptr;
    }
    auto it = group->begin();
    std::advance(it, VoUtil::RandomRange(0, static_cast<int>(group->size()) - 1));
    return it->second.get();
}
