/*
 * Takes a monster from scene data to a running behaviour and keeps its stats. Awake fetches the
 * table row and calls Init unless that was done before; Init picks a leveling row by game mode and
 * scales the stats for gold stages and bosses. A call to CrateNavMesh starts a delayed chain:
 * MakeBehaviour adds the agent and the state machine, then StartBehaviour enters the first state.
 * Without a machine the physics step only records the height. A set m_pNavi also marks that
 * MakeBehaviour has run.
 */
#include "combat/monsters/MonsterActor.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "account/ServerInfo.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/actions/PCActor.h"
#include "combat/monsters/MonsterBehaviourTable.h"
#include "combat/monsters/MonsterInfo.h"
#include "data/Table_GolVolAttack.h"
#include "data/Table_MonsterInfo.h"
#include "data/Table_MonsterLeveling.h"
#include "data/Table_TimeAttack.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneBlock.h"
#include "engine/core/SourceJson.h"
#include "engine/core/World.h"
#include "framework/MapInfoBase.h"
#include "framework/MonoSingleton.h"
#include "framework/SoundManager.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoMath.h"
#include "framework/VoUtil.h"

namespace {

// The kinds are the integer values of eMonster, so renumbering that enum moves the bars.
// Get_HPUIPosition takes the first row that lists a kind, so a second entry for it would have no
// effect.
struct AnchorRow {
    std::initializer_list<int> kinds;
    float x;
    float y;
};

// HP-bar anchor by kind; every kind not listed hangs its bar at the origin.
const AnchorRow kAnchors[] = {
    {{0, 11, 34, 53}, 0.0f, 4.0f},
    {{1, 66}, 0.0f, 2.75f},
    {{2}, -0.1f, 2.5f},
    {{3}, -0.05f, 2.5f},
    {{4}, 0.0f, 5.5f},
    {{6, 7, 9, 12, 18, 25, 26, 27, 31, 32, 52, 54, 72, 73, 97}, 0.0f, 2.5f},
    {{8, 35, 36, 51}, 0.0f, 2.25f},
    {{13}, 0.0f, 6.0f},
    {{14, 15, 16, 19}, 0.0f, 5.0f},
    {{22, 23}, -0.05f, 2.0f},
    {{24, 50, 56, 57, 58, 59, 68, 75, 88, 110, 111, 115, 116, 126, 127, 128}, 0.0f, 2.0f},
    {{28}, 0.0f, 1.85f},
    {{60}, 0.0f, 1.2f},
    {{62, 64, 65}, 0.0f, 3.5f},
    {{70}, 0.0f, 7.0f},
    {{96}, 0.0f, 1.5f},
    {{98, 100, 101, 102, 103, 104, 105, 118, 119, 120}, 0.0f, 1.9f},
    {{99, 106, 108, 112, 113, 114, 117}, 0.0f, 120.0f},
    {{109}, 0.0f, 1.0f},
};

// Keys missing from the block keep the component's present values, and an existing MonsterActor is
// reused. Only a bad m_AniCurve fails the block; the fields read before it have their new values
// by then.
bool readMonsterActor(engine::SceneObject& object, const engine::SceneBlockInput& input)
{
    MonsterActor* monster = object.getComponent<MonsterActor>();
    if (monster == nullptr) {
        monster = &object.addComponent<MonsterActor>();
    }
    monster->MonsterTableID = input.integer("MonsterTableID", monster->MonsterTableID);
    monster->m_bBoss = input.flag("m_bBoss", monster->m_bBoss);
    monster->Iinvincibility = input.flag("Iinvincibility", monster->Iinvincibility);
    monster->BindTime = input.number("BindTime", monster->BindTime);
    monster->BuffSpeed = input.number("BuffSpeed", monster->BuffSpeed);
    monster->ThorwBuffSpeed = input.number("ThorwBuffSpeed", monster->ThorwBuffSpeed);
    if (input.find("m_trArrowCrateBone") != nullptr) {
        monster->m_trArrowCrateBone = engine::Ref<engine::SceneObject>(input.object("m_trArrowCrateBone"));
    }
    if (const engine::SourceJson* curve = input.find("m_AniCurve")) {
        std::string why;
        auto parsed = engine::AnimationCurve::FromJson(nlohmann::json(curve->toJson()), &why);
        if (!parsed) {
            input.error(*curve, "\"m_AniCurve\": " + why);
            return false;
        }
        monster->m_AniCurve = std::move(*parsed);
    }
    if (input.find("m_listGuidEffect") != nullptr) {
        monster->m_listGuidEffect.clear();
        for (engine::SceneObject* guide : input.objects("m_listGuidEffect")) {
            monster->m_listGuidEffect.emplace_back(guide);
        }
    }
    return true;
}

const engine::SceneBlockRegistration monsterActorBlock("MonsterActor", &readMonsterActor);

}  // namespace

int MonsterActor::LevelingIndex(int iWaveIndex)
{
    const MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    // A missing driver reads as Main, which is why the side-mode branches can use driver without a
    // null test.
    const eGameMode mode = driver != nullptr ? driver->m_eGameMode : eGameMode::Main;
    // A side-mode stage outside its table reads row -1, which Init then leaves alone.
    if (mode == eGameMode::GoldAttack) {
        const Table_GolVolAttack* table = Table_GolVolAttack::Instance();
        const int stage = driver->m_iGoldAttack - 1;
        if (table == nullptr || stage < 0 || stage >= static_cast<int>(table->Get_GolVolDatas().size())) {
            return -1;
        }
        return table->Get_GolVolDatas()[static_cast<size_t>(stage)].MonsterLevelingIndex;
    }
    if (mode == eGameMode::TimeAttak) {
        const Table_TimeAttack* table = Table_TimeAttack::Instance();
        const int stage = driver->m_iTimeAttack - 1;
        if (table == nullptr || stage < 0 || stage >= static_cast<int>(table->Get_list_TimeAttackData().size())) {
            return -1;
        }
        return table->GetTimeAttackData(stage).MonsterLevelingIndex;
    }
    const SC_Common* common = ServerInfo::Common();
    const int map = driver != nullptr ? driver->curMap : 1;
    const int repeat = common != nullptr ? common->Repeat : 1;
    // 45 rows per map and 225 per repeat; the 270 taken off makes map 1 of repeat 1 start at row
    // 0. Wave index 3 on map 2 of repeat 1 gives 3 + 90 + 225 - 270 = 48.
    return iWaveIndex + map * 45 + repeat * 225 - 270;
}

void MonsterActor::FetchRow()
{
    const Table_MonsterInfo* table = Table_MonsterInfo::Instance();
    // The row is held by value, so Init can scale this monster's stats without changing the table.
    m_MonsterData = table != nullptr ? table->Get_MonsterBaseData(MonsterTableID) : std::nullopt;
    // An ID without a row counts as a Spider, which then decides the bar anchor and the behaviour.
    m_eMonster = m_MonsterData ? VoUtil::StringToEnum<eMonster>(m_MonsterData->Name) : eMonster::Spider;
}

void MonsterActor::Awake()
{
    // A copy of a monster already on the field (a summon cloned from it) holds the original's
    // handles but no behaviour: it gets its own from the factory.
    if (!m_cAction && m_pNavi.get() != nullptr) {
        m_pNavi = engine::Ref<engine::NavAgent>();
        m_ani = engine::Ref<engine::ClipPlayer>();
        m_HPSlider = engine::Ref<HPSliderBase>();
        tweenSclas = engine::Ref<engine::ui::TweenScale>();
        tweenSclas2 = engine::Ref<engine::ui::TweenScale>();
    }
    m_bDie = false;
    m_bWallBack = false;
    if (!m_MonsterData) {
        FetchRow();
    }
    m_pPCActor = engine::Ref<PCActor>(world().findObjectOfType<PCActor>());
    // A monster that first wakes when its wave is shown was already set up by the wave manager;
    // waking again with wave-group-0 stats would undo that.
    if (!m_bInitDone) {
        Init(false, 0);
    }
    SetShadow();
}

void MonsterActor::Start()
{
    m_vFristPosition = transform().position();
}

void MonsterActor::Init(bool bPosition, int iWaveIndex)
{
    const int i = LevelingIndex(iWaveIndex);
    m_iWaveIndex = i;
    m_bDie = false;
    if (!m_MonsterData) {
        FetchRow();
    }
    if (!m_MonsterData) {
        return;  // not in the monster table: the table already said so
    }
    // Set before the leveling lookup, so a monster whose row lies outside that table also counts
    // as set up and a later Awake does not run Init with wave group 0.
    m_bInitDone = true;
    MonsterData& row = *m_MonsterData;
    // The design data covers every reachable row; a row beyond it keeps the stats as they are.
    const Table_MonsterLeveling* leveling = Table_MonsterLeveling::Instance();
    if (leveling == nullptr || i < 0 || i >= static_cast<int>(leveling->Get_list_LevelingData().size())) {
        ResetStartPosition(bPosition);
        return;
    }
    const MonsterLevelingData& level = leveling->Get_list_LevelingData()[static_cast<size_t>(i)];
    // Assigned from the leveling row before any factor is applied, so a repeated Init does not
    // multiply the stats twice.
    row.HP = row.MaxHP = level.HP;
    row.Attack1 = row.Attack2 = row.Attack3 = level.Attack;
    row.Gold = level.DropGold;
    const MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    if (driver != nullptr && driver->m_eGameMode == eGameMode::GoldAttack) {
        row.HP *= 2.0;
        row.MaxHP *= 2.0;
        row.Attack1 *= 2.0;
        row.Attack2 *= 2.0;
        row.Attack3 *= 2.0;
    }
    if (m_bBoss) {
        const SC_Common* common = ServerInfo::Common();
        const int repeat = common != nullptr ? common->Repeat : 1;
        const bool lastStage = common != nullptr && common->Stage == 15;
        const bool ranged = row.Type == eMonsterType::Ranged;
        // On repeat 1 a boss that is not ranged gets 16 times the HP and 9 times the attack, at
        // Stage 15 28 and 14 times. In gold mode this comes on top of the doubling, so 16 becomes
        // 32.
        float h = static_cast<float>(repeat + (ranged ? 17 : 15));
        float a = static_cast<float>(repeat + (ranged ? 10 : 8));
        if (lastStage) {
            h += 12.0f;
            a += 5.0f;
        }
        row.MaxHP *= h;
        row.HP *= h;
        row.Attack1 *= a;
        row.Attack2 *= a;
        row.Attack3 *= a;
    }
    ResetStartPosition(bPosition);
}

void MonsterActor::ResetStartPosition(bool bPosition)
{
    // Start records the home position, so a reset asked for before that is skipped here: a
    // position still equal to the default vector counts as not recorded.
    if (!bPosition || m_vFristPosition == engine::Vector3{}) {
        return;
    }
    engine::NavAgent* agent = m_pNavi.get();
    if (agent != nullptr) {
        agent->setEnabled(false);
    }
    // The lift of 0.05 is added to the stored point and not to the current one, so repeated resets
    // do not climb.
    transform().setPosition(m_vFristPosition + engine::Vector3{0.0f, 0.05f, 0.0f});
    if (agent != nullptr) {
        agent->setEnabled(true);
    }
}

void MonsterActor::SetSeqID(int iSeqID, int iExp, float fNavTime)
{
    m_iSeqID = iSeqID;
    m_iExp = iExp;
    m_fNavTime = fNavTime;
}

// iHP is a change, not the new value: at 80 of 100 HP a call with 50 ends at 100, while the text
// still reads +50. A negative value lowers HP, at most to 0, and shows no text, but the effect and
// the sound still play.
void MonsterActor::SetHP(double iHP)
{
    if (!m_MonsterData) {
        return;
    }
    MonsterData& row = *m_MonsterData;
    row.HP = VoMath::Clamp(row.HP + iHP, 0.0, row.MaxHP);
    if (HPSliderBase* bar = m_HPSlider.get()) {
        bar->Set(static_cast<float>(row.HP) / static_cast<float>(row.MaxHP));
    }
    if (world().resources().findTemplate("Effect/HealOnce") != nullptr) {
        if (engine::SceneObject* effect = world().instantiate("Effect/HealOnce", &gameObject())) {
            effect->transform().setLocalPosition({0.0f, 0.4f, 0.0f});
            effect->transform().setLocalRotation(engine::Quaternion{});
            world().destroy(*effect, 2.0f);
        }
    }
    if (iHP > 0.0) {
        SetInfo("+" + VoUtil::Format("{0}", iHP), engine::Color::green(), 0.5f);
    }
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlaySound("Magic Heal 05");
    }
}

engine::Vector3 MonsterActor::Get_HPUIPosition() const
{
    const int kind = static_cast<int>(m_eMonster);
    for (const AnchorRow& row : kAnchors) {
        if (std::find(row.kinds.begin(), row.kinds.end(), kind) != row.kinds.end()) {
            return {row.x, row.y, 0.0f};
        }
    }
    return {};
}

// m_iWaveIndex holds the leveling row, not the wave number, and 225 rows are one repeat in main
// mode. The integer division drops the rest: rows 0 to 224 give 1.0, row 450 gives 1.2, and from
// row 2250 on the cap of 2.0 holds.
float MonsterActor::GetWaveAttackSpeed() const
{
    return std::clamp(1.0f + 0.1f * static_cast<float>(m_iWaveIndex / 225), 1.0f, 2.0f);
}

void MonsterActor::FixedUpdate()
{
    if (m_cAction) {
        m_cAction->FixedUpdate();
        DamegeEffect();
        const float step = static_cast<float>(engine::Clock::FixedDeltaTime);
        BindTime -= step;
        m_fResurrectionTime -= step;
        m_fResurrectionTime2 -= step;
        if (BindTime <= 0.0f) {
            // Parking the timer far ahead keeps this branch from running on each step, which would
            // undo a speed set later.
            BindTime = 1e10f;
            BuffSpeed = 1.0f;
        }
    }
    // Taken after the behaviour has moved the monster, so height changes made inside its own step
    // do not trip the fall guard in LateUpdate.
    m_fBeforeY = transform().position().y;
}

void MonsterActor::LateUpdate()
{
    // Fall guard: a monster that dropped through the floor goes home.
    const MapInfoBase* map = MapInfoBase::Current();
    const MonsterInfo* waves = MonsterInfo::Instance();
    if (m_pNavi.get() == nullptr || map == nullptr || waves == nullptr) {
        return;
    }
    if (std::abs(transform().position().y - m_fBeforeY) > 1.0f &&
        waves->m_iNextStage < static_cast<int>(map->m_arrStartPoint.size())) {
        ResetStartPosition(true);
    }
}

// The delay argument is ignored; the wait is 1.05 s. m_pNavi stays null until MakeBehaviour runs,
// so several calls can be pending at once.
void MonsterActor::CrateNavMesh(float /*fDelay*/)
{
    if (m_pNavi.get() == nullptr) {
        MonoSingleton<VoCoroutineSGT>::Instance()->WaitTime(engine::Action<>(this, &MonsterActor::MakeBehaviour), 1.05f);
    }
}

void MonsterActor::MakeBehaviour()
{
    if (m_pNavi.get() != nullptr) {
        return;  // an earlier call was served first
    }
    engine::NavAgent* existing = gameObject().getComponent<engine::NavAgent>();
    engine::NavAgent& agent = existing != nullptr ? *existing : gameObject().addComponent<engine::NavAgent>();
    const float scale = transform().localScale().x;
    agent.setSpeed(m_MonsterData ? m_MonsterData->MoveSpeed : 0.0f);
    agent.setAutoBraking(false);
    agent.setAngularSpeed(1200.0f);
    agent.setAcceleration(1000.0f);
    // Dividing by the scale evens out the object's size: at scale 2 the radius is 0.25 and the
    // height 0.5. The x scale must not be 0.
    agent.setRadius(0.5f / scale);
    agent.setHeight(1.0f / scale);
    m_pNavi = engine::Ref<engine::NavAgent>(&agent);

    // Idle holds unless a machine is created with its own first state. A kind without a machine
    // still gets its agent and bar, but StartBehaviour leaves it alone.
    m_eFirstState = eAction::Idle;
    if (m_eMonster == eMonster::Spider_Boss) {
        m_bBoss = true;
    }
    if (const MonsterBehaviourRow* row = MonsterBehaviourTable::Row(m_eMonster)) {
        m_cAction = MonsterBehaviourTable::Create(m_eMonster);
        if (m_cAction) {
            m_eFirstState = row->first;
        }
    }
    if (HPSliderBase* bar = m_HPSlider.get()) {
        bar->gameObject().setActive(false);
    } else {
        const engine::Vector3 anchor = Get_HPUIPosition();
        SetHUD({anchor.x, anchor.y}, {0.0f, anchor.y}, nullptr, true);
    }
    m_ani = engine::Ref<engine::ClipPlayer>(gameObject().getComponentInChildren<engine::ClipPlayer>(true));
    MonoSingleton<VoCoroutineSGT>::Instance()->WaitTime(engine::Action<>(this, &MonsterActor::StartBehaviour), 0.05f);
}

void MonsterActor::StartBehaviour()
{
    if (!m_cAction) {
        return;
    }
    // The machine is given its clip player and monster before the first state is entered.
    m_cAction->Monsterinit(m_ani.get(), this);
    m_cAction->ChangeToState(m_eFirstState, 0.2f, eAction::None);
    Set_Boss();
    if (m_MonsterData && !m_MonsterData->listColorPow.empty()) {
        SetColorPow(m_MonsterData->listColorPow.front());
    }
}
