/*
 * Runs a hero body from set-up to defeat. Init fills it from the tables and the account record,
 * SetUpNumbers equips it, builds the state machine and sets the numbers, and Start enters the
 * first state. Each fixed step drives the machine and stores the height that the late update
 * compares to catch a fall. Movement goes either through the navigation agent or straight to the
 * transform. On defeat, timers heal the heroes, reset the wave and move them back to a start
 * point.
 */
#include "combat/actions/PCActor.h"

#include <cmath>
#include <string>

#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "combat/actions/InGameUIMgrCombatBase.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/monsters/MonsterInfo.h"
#include "data/LevelingData.h"
#include "data/PcSymbolData.h"
#include "data/PcWeaponData.h"
#include "data/PlayerData.h"
#include "data/SkillData.h"
#include "data/Table_PcSymbol.h"
#include "data/Table_PcWeapon.h"
#include "data/Table_Player.h"
#include "data/Table_Skill.h"
#include "data/VoUtil_Data.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "framework/GameLayers.h"
#include "framework/MapInfoBase.h"
#include "framework/Single.h"
#include "framework/SoundManager.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoPhysicsSGT.h"
#include "framework/VoUtil.h"

namespace {

const char* const BattleCries[] = {"다 덤벼!!", "다 죽여버릴테다.", "승리의 가호가!", "몬스터진절머리나!"};
constexpr float BattleCrySeconds = 3.0f;
constexpr float HeroFlashSeconds = 0.25f;
constexpr int HeroWithHighBar = 24;
constexpr float SlideProbeRadius = 0.1f;
constexpr float MinSlide = 1e-4f;
// SetPosition returns a code, not a place: this after a slide along a wall, BlockedResult when
// nothing moved, zero after a free move.
const engine::Vector3 SlideResult(-999.0f, -999.0f, -999.0f);
const engine::Vector3 BlockedResult(-9999.0f, -9999.0f, -9999.0f);
constexpr float RescueLimit = 2.0f;
constexpr float RescueGrowth = 0.05f;
constexpr float RescueLandingRaise = 0.1f;


}  // namespace

PCActor::PCActor() : m_cAction(std::make_unique<PCAction>())
{
    // invokeRepeating and cancelInvoke find these methods by text, so the names must match the
    // strings in StartDust and StopDust.
    addMethod("DustPoof", &PCActor::DustPoof);
    addMethod("FootStep", &PCActor::FootStep);
}

PCActor::~PCActor() = default;

// ------------------------------------------------------------------------------------------- set-up

void PCActor::Awake()
{
    Init(false);
}

// Apart from m_bDie, values go into locals first and are stored only when row, weapon and record
// are all found. SetUpNumbers rebuilds the machine, so the switch to Idle has to come after it.
void PCActor::Init(bool bActionIdle)
{
    m_bDie = false;
    const Table_Player* players = Table_Player::Instance();
    const Table_PcWeapon* weapons = Table_PcWeapon::Instance();
    const PlayerData* row = players != nullptr ? players->Get_PlayerData(m_iPcIndex) : nullptr;
    const PcWeaponData* ownWeapon = row != nullptr && weapons != nullptr ? weapons->GetPcWeaponData(row->ePcWeapon) : nullptr;
    std::shared_ptr<SC_PC> record;
    // Index 1 is slot 0. For index 0 the cast wraps to a huge number, but the tests for m_iPcIndex
    // >= 1 keep it from being used.
    const std::size_t slot = static_cast<std::size_t>(m_iPcIndex - 1);
    ServerInfo* server = ServerInfo::Instance();
    if (m_iPcIndex >= 1 && m_bEnemy) {
        const SC_UserInfo_ServerRead* enemy = server->m_EnemyUserInfo.get();
        if (enemy != nullptr && enemy->PC && slot < enemy->PC->size()) {
            // An enemy gets its own copy, so changes to it stay out of the enemy account; the
            // player's hero below points at the live account entry.
            record = std::make_shared<SC_PC>((*enemy->PC)[slot].Get());
        }
    } else if (m_iPcIndex >= 1) {
        const SC_UserInfo* own = server->m_UserInfo.get();
        if (own != nullptr && own->PC && slot < own->PC->size()) {
            // Aliasing keeps the list alive while the body points into it.
            record = std::shared_ptr<SC_PC>(own->PC, &(*own->PC)[slot]);
        }
    }
    // The tables and the records are indexed by the template's id; a hero the data lacks stays as it is.
    if (row == nullptr || ownWeapon == nullptr || record == nullptr) {
        world().log().warning("PCActor.Init: hero " + std::to_string(m_iPcIndex) +
                              (row == nullptr ? " has no hero row" : ownWeapon == nullptr ? " has no weapon row" : " has no account record"));
        return;
    }
    m_pPlayerData = row;
    m_pPcWeaponData = ownWeapon;
    const Table_PcSymbol* symbols = Table_PcSymbol::Instance();
    m_pPcSymbolData = symbols != nullptr ? symbols->Get_PcSymbolData(ePcSymbol::Symbol_F_1) : nullptr;
    m_pPCData = std::move(record);

    ePcWeapon weapon = ePcWeapon::None;
    ePcSymbol symbol = ePcSymbol::None;
    EquippedGear(weapon, symbol);
    // Companions arrive here with None for both, which keeps the hero's own weapon row and the
    // starting symbol set above.
    SetUpNumbers(weapon, symbol);
    if (bActionIdle) {
        m_cAction->ChangeToState(eAction::Idle, 0.2f);
    }
    const MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    // Skill clocks run on when the mode is unchanged, so setting a hero up again within a mode
    // does not clear them.
    if (driver != nullptr && driver->m_eBeforeGameMode != driver->m_eGameMode) {
        m_SkillClocks.ResetAll();
    }
    if (HPSliderBase* bar = m_HPSlider.get()) {
        bar->gameObject().setActive(true);
    }
}

// Takes the row and record from the caller. It sets no default weapon row: m_pPcWeaponData stays
// as it was unless EquippedGear yields a weapon that the table knows.
void PCActor::Init_EnemyUseOnlyOnce(const PlayerData* _tabledata, const SC_PC& _pc)
{
    if (_tabledata == nullptr) {
        world().log().warning("PCActor.Init_EnemyUseOnlyOnce: no hero row");
        return;
    }
    m_pPlayerData = _tabledata;
    m_pPCData = std::make_shared<SC_PC>(_pc);
    // Both flags must be set before EquippedGear, which reads them to choose the account and to
    // tell a main hero from a companion.
    m_bEnemy = true;
    m_bHero = _tabledata->Main;
    ePcWeapon weapon = ePcWeapon::None;
    ePcSymbol symbol = ePcSymbol::None;
    EquippedGear(weapon, symbol);
    SetUpNumbers(weapon, symbol);
}

// Yields None for both when the body is a companion or the account is absent. The two names are
// set as a pair, so testing weaponName covers symbolName.
void PCActor::EquippedGear(ePcWeapon& weapon, ePcSymbol& symbol) const
{
    weapon = ePcWeapon::None;
    symbol = ePcSymbol::None;
    if (!m_bHero) {
        return;
    }
    ServerInfo* server = ServerInfo::Instance();
    const std::string* weaponName = nullptr;
    const std::string* symbolName = nullptr;
    if (m_bEnemy && server->m_EnemyUserInfo && server->m_EnemyUserInfo->Common) {
        weaponName = &server->m_EnemyUserInfo->Common->Equip_Weapon_Seq;
        symbolName = &server->m_EnemyUserInfo->Common->Equip_Symbol_Seq;
    } else if (!m_bEnemy && server->m_UserInfo && server->m_UserInfo->Common) {
        weaponName = &server->m_UserInfo->Common->Equip_Weapon_Seq;
        symbolName = &server->m_UserInfo->Common->Equip_Symbol_Seq;
    }
    if (weaponName != nullptr) {
        weapon = VoUtil::StringToEnum<ePcWeapon>(*weaponName);
        symbol = VoUtil::StringToEnum<ePcSymbol>(*symbolName);
    }
}

// The order matters: ChangeWeapon and ChangeSymbol settle the rows, init builds the states from
// the weapon row, MaxHp fills the health, and the SkillUp maxima copy the finished values. setUp_
// is raised last.
void PCActor::SetUpNumbers(ePcWeapon weapon, ePcSymbol symbol)
{
    const LevelingData* level = LevelRow();
    // Level attack times hero ratio, cut to a whole number: 15 times 1.5 is 22.5 and gives 22. A
    // missing row gives 0.
    const double attack = level != nullptr && m_pPlayerData != nullptr ? level->Attack * m_pPlayerData->AttackRatio : 0.0;
    Set_Attack(TruncToInt32(attack));
    ChangeWeapon(weapon);
    ChangeSymbol(symbol);
    m_cAction->init(m_ani.get(), this);
    // None keeps the row just chosen; the call puts its texture on the material again and
    // recomputes the maximum health.
    ChangeSymbol(ePcSymbol::None);
    Set_CriticalProbability(0.2f);
    Set_CriticalValue(1.0f);
    MaxHp();
    Set_SkillUpMaxHP(Get_MaxHP());
    Set_SkillUpMaxAttack(Get_Attack());
    Set_MaxExp(100.0);
    Set_Exp(0.0);
    Set_LV(1);
    setUp_ = true;
}

// Also revives: m_bDie is cleared, and the maximum is set first because the health is read back
// from it.
void PCActor::MaxHp()
{
    m_bDie = false;
    Set_MaxHP(GetMaxHp());
    Set_HP(Get_MaxHP());
}

// None does not disarm: the old model is destroyed and a new one is made from the row the body
// already has. The states keep their old clips until m_cAction->init runs, so a change in play
// needs that call too.
void PCActor::ChangeWeapon(ePcWeapon _ePcWeapon)
{
    if (engine::SceneObject* old = goPcWeapon.get()) {
        world().destroy(*old);
        goPcWeapon.reset();
    }
    if (_ePcWeapon != ePcWeapon::None) {
        const Table_PcWeapon* weapons = Table_PcWeapon::Instance();
        if (const PcWeaponData* row = weapons != nullptr ? weapons->GetPcWeaponData(_ePcWeapon) : nullptr) {
            m_pPcWeaponData = row;
        }
    }
    const PcWeaponData* row = m_pPcWeaponData;
    if (row == nullptr || row->Prefap == "None" || row->Prefap.empty()) {
        return;
    }
    engine::SceneObject* model = VoUtil::Get_Clone("PCWeapon/" + row->Prefap, &GetCrateBone(true), row->Position,
                                                   engine::Vector3(row->Scale, row->Scale, row->Scale));
    if (model == nullptr) {
        return;
    }
    model->transform().setLocalEulerAngles(row->Rotate);
    goPcWeapon = model;
}

void PCActor::ChangeSymbol(ePcSymbol _ePcSymbol)
{
    if (_ePcSymbol != ePcSymbol::None) {
        const Table_PcSymbol* symbols = Table_PcSymbol::Instance();
        if (const PcSymbolData* row = symbols != nullptr ? symbols->Get_PcSymbolData(_ePcSymbol) : nullptr) {
            m_pPcSymbolData = row;
        }
    }
    if (m_pPcSymbolData != nullptr && m_render) {
        engine::Material& material = m_render->material();
        material.setTexture("_TexMark", "Symbol/" + m_pPcSymbolData->ItemIcon);
        material.setVector("_MarkUV", m_pPcSymbolData->TexPosSize);
    }
    Set_MaxHP(GetMaxHp());
}

engine::Transform& PCActor::GetCrateBone(bool bAttack)
{
    const PcWeaponData* row = m_pPcWeaponData;
    // Hand "R" means the right bone either way. JulietBook also uses it when bAttack is false,
    // whatever its Hand says.
    const bool right = row != nullptr && (row->Hand == "R" || (!bAttack && row->PCWeapon == ePcWeapon::JulietBook));
    engine::SceneObject* bone = right ? m_trArrowCrateBoneR.get() : m_trArrowCrateBone.get();
    // Falls back to the body's own transform, so callers get a usable reference even without
    // bones.
    return bone != nullptr ? bone->transform() : transform();
}

// ------------------------------------------------------------------------------------ first frame, enable

void PCActor::Start()
{
    if (Table_Skill* skills = Table_Skill::Instance(); skills != nullptr && m_pPlayerData != nullptr) {
        for (const eSkill id : {m_pPlayerData->eSkill1, m_pPlayerData->eSkill2, m_pPlayerData->eSkill3}) {
            if (id == eSkill::None) {
                continue;
            }
            if (SkillData* row = skills->Get_SkillData(id)) {
                dic_SkillData.TryAdd(id, row);
            }
        }
    }
    InGameUIMgrCombatBase* hud = InGameUIMgrCombatBase::Current();
    if (m_bHero && hud != nullptr) {
        hud->SetSkillIcon();
    }
    if (engine::SceneObject* trail = m_goTrail.get()) {
        trail->setActive(false);
    }
    const int layer = gameObject().layer();
    if (layer == GameLayers::HeroCard || layer == GameLayers::DrawPreview || GameMode() == eGameMode::PvP) {
        // Cards, previews and PvP bodies start in UIIdle and say no battle cry.
        m_cAction->ChangeToState(eAction::UIIdle, 0.2f);
    } else {
        m_cAction->ChangeToState(eAction::Idle, 0.2f);
        if (HPSliderBase* bar = m_HPSlider.get()) {
            bar->SetTalk(BattleCries[VoUtil::RandomRange(0, 3)], BattleCrySeconds);
        }
    }
    m_fDamegeEffectMaxTime = HeroFlashSeconds;
    SetShadow();
}

void PCActor::OnEnable()
{
    InitNavi();
    if (HPSliderBase* bar = m_HPSlider.get()) {
        bar->gameObject().setActive(true);
    }
}

void PCActor::OnDisable()
{
    if (HPSliderBase* bar = m_HPSlider.get()) {
        bar->gameObject().setActive(false);
    }
}

// Runs on each enable, but agent and bar are made only while missing. With m_NotNav set, or on a
// hero card, no agent is made, so code using m_pNavi must allow for null.
void PCActor::InitNavi()
{
    const MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    if (!m_pNavi && driver != nullptr && !driver->m_NotNav && gameObject().layer() != GameLayers::HeroCard) {
        engine::NavAgent& agent = gameObject().addComponent<engine::NavAgent>();
        agent.setSpeed(GetNaviSpeed());
        agent.setAutoBraking(false);
        agent.setAngularSpeed(1200.0f);
        agent.setAcceleration(1000.0f);
        agent.setRadius(0.3f);
        agent.setHeight(1.5f);
        agent.setObstacleAvoidance(engine::ObstacleAvoidance::High);
        m_pNavi = &agent;
    }
    const engine::Scene* scene = world().activeScene();
    InGameUIMgrCombatBase* hud = InGameUIMgrCombatBase::Current();
    if ((scene == nullptr || scene->name() != "Splash") && !m_HPSlider && hud != nullptr) {
        const float barHeight = m_iPcIndex == HeroWithHighBar ? 2.0f : 1.0f;
        SetHUD(engine::Vector2(0.0f, barHeight), engine::Vector2(0.0f, 1.5f), hud->go_HpSlider_PC.get(), false);
        if (HPSliderBase* bar = m_HPSlider.get()) {
            bar->Set(static_cast<float>(Get_HP() / Get_MaxHP()));
        }
        const int maxExp = Get_MaxExp();
        hud->SetExp(static_cast<float>(maxExp != 0 ? Get_Exp() / maxExp : 0), Get_LV());
    }
    if (engine::NavAgent* agent = m_pNavi.get()) {
        agent->setAvoidancePriority(49);
    }
}

// ------------------------------------------------------------------------------- navigation, movement

float PCActor::GetNaviSpeed() const
{
    // A sum of base, weapon bonus and buff. SetNaviDestiation reads it on each order, so a new
    // buff takes effect with the next destination.
    const float base = m_bHero ? MainHeroSpeed : CompanionSpeed;
    return base + MainWeapon().GetAddMoveSpeed(false, m_bEnemy) + VoUtil::Doyouhaveabuff(1, m_bEnemy);
}

// With an enabled agent the order is given at once and the result is the agent's answer. Otherwise
// it is put off to the next frame, and true only says that it was queued.
bool PCActor::SetNaviDestiation(engine::Vector3 vTarget, bool bForce)
{
    engine::NavAgent* agent = m_pNavi.get();
    if (agent != nullptr && agent->enabled()) {
        agent->setSpeed(GetNaviSpeed());
        const bool accepted = agent->SetDestination(vTarget);
        agent->setStopped(false);
        m_bNaviForce = bForce;
        return accepted;
    }
    const engine::Ref<PCActor> self(this);
    Single::Coroutine()->NextFrame(engine::Action<>([self, vTarget, bForce] {
        PCActor* hero = self.get();
        if (hero == nullptr || !hero->gameObject().activeInHierarchy()) {
            return;
        }
        const engine::NavObstacle* obstacle = hero->m_pNavObstacle.get();
        engine::NavAgent* later = hero->m_pNavi.get();
        if ((obstacle != nullptr && obstacle->enabled()) || later == nullptr) {
            return;
        }
        // Enabling first lets the repeated call take the direct branch instead of queuing again.
        later->setEnabled(true);
        hero->SetNaviDestiation(vTarget, bForce);
    }));
    return true;
}

void PCActor::StopNavi()
{
    engine::NavAgent* agent = m_pNavi.get();
    if (agent == nullptr || !agent->enabled()) {
        return;
    }
    // The target becomes the body's own place, so no old path is left to resume when the agent is
    // released.
    agent->SetDestination(transform().position());
    agent->setStopped(true);
}

void PCActor::NavMove(engine::Vector3 vPos)
{
    engine::NavAgent* agent = m_pNavi.get();
    if (agent == nullptr) {
        return;
    }
    agent->setEnabled(true);
    engine::NavRaycastHit hit;
    if (agent->Raycast(transform().position() + vPos, hit)) {
        agent->setEnabled(false);
        transform().setPosition(transform().position() + vPos);
    }
}

// vPos is a step, not a target, and is halved first under SlowMove so that the collision test sees
// the real length. Only a free move can turn the body.
engine::Vector3 PCActor::SetPosition(engine::Vector3 vPos, bool bRotate, bool bCollsion, float fSize)
{
    if (SlowMove) {
        vPos = vPos * 0.5f;
    }
    const engine::Vector3 from = transform().position();
    if (bCollsion) {
        engine::PhysicsHit hit;
        if (Single::Physics()->CheckPlayerCollision(from, from + vPos, fSize, hit)) {
            const engine::Vector3 n = hit.normal;
            // Removes the part of the step that goes into the wall. With normal (0,0,1), a step of
            // (0.3,0,-0.4) has 0.4 going in and leaves a slide of (0.3,0,0).
            const engine::Vector3 slide = vPos + n * engine::Vector3::Dot(-vPos, n);
            engine::PhysicsHit blocked;
            // Square to the wall nothing is left to slide: the hero is pressing into it.
            if (slide.sqrMagnitude() < MinSlide * MinSlide ||
                Single::Physics()->CheckPlayerCollision(from, from + slide, SlideProbeRadius, blocked)) {
                // Also reached in a corner, where the slide itself meets a second wall; the body
                // stays where it is.
                return BlockedResult;
            }
            transform().setPosition(from + slide);
            return SlideResult;
        }
    }
    transform().setPosition(from + vPos);
    if (bRotate && vPos.sqrMagnitude() > 0.0f) {
        Rotate(vPos.normalized());
    }
    return engine::Vector3{};
}

void PCActor::StartDust()
{
    // Without this test a second call would start a second set of timers.
    if (bDust) {
        return;
    }
    bDust = true;
    invokeRepeating("DustPoof", 0.0f, 0.2f);
    if (m_bHero) {
        invokeRepeating("FootStep", 0.0f, 0.5f);
    }
}

void PCActor::StopDust()
{
    bDust = false;
    cancelInvoke("DustPoof");
    cancelInvoke("FootStep");
}

void PCActor::DustPoof()
{
    // The dust is an asset; a build without it shows none.
    if (world().resources().findTemplate("Effect/DustDirtyPoof") == nullptr) {
        return;
    }
    if (engine::SceneObject* dust = world().instantiate("Effect/DustDirtyPoof", transform().position(), engine::Quaternion{})) {
        // One puff per 0.2 seconds, each living 1 second, keeps about five in the scene.
        world().destroy(*dust, 1.0f);
    }
}

void PCActor::FootStep()
{
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->PlaySound("Footstep");
    }
}

void PCActor::OffSkillEffect()
{
    for (const engine::Ref<engine::SceneObject>& effect : arrSkillEffect) {
        if (engine::SceneObject* object = effect.get()) {
            object->setActive(false);
        }
    }
}

void PCActor::OffWeaponEffect()
{
    if (!m_bHero) {
        return;
    }
    for (const engine::Ref<engine::SceneObject>& effect : arrSwordEffect) {
        if (engine::SceneObject* object = effect.get()) {
            object->setActive(false);
        }
    }
}

void PCActor::UpdatdHpSlider()
{
    if (HPSliderBase* bar = m_HPSlider.get()) {
        bar->Set(static_cast<float>(Get_HP()) / static_cast<float>(Get_MaxHP()));
        bar->Set(VoUtil::GetStringNum(Get_HP(), true));
    }
}

engine::Vector3 PCActor::GetSidePosition()
{
    // Returns an offset that changes side on each call: with fSide at 1 the calls give left,
    // right, left.
    fSide = -fSide;
    return transform().right() * fSide;
}

// The argument is ignored; the bar is redrawn from the stored experience and level.
void PCActor::SetExp(int /*iExp*/)
{
    if (InGameUIMgrCombatBase* hud = InGameUIMgrCombatBase::Current()) {
        hud->SetExp(static_cast<float>(Get_Exp()) / static_cast<float>(Get_MaxExp()), Get_LV());
    }
}

// ---------------------------------------------------------------------------------- step and late update

void PCActor::FixedUpdate()
{
    if (GameMode() == eGameMode::Main && MonsterInfo::Instance() == nullptr) {
        return;
    }
    m_fTrapDamageCheckTime -= world().clock().fixedDeltaTime();
    m_cAction->FixedUpdate();
    DamegeEffect();
    SkillCheck();
    // Stored last, after the machine has run, so FallRescue measures the change in height since
    // this step.
    m_fBeforeY = transform().position().y;
}

void PCActor::LateUpdate()
{
    m_cAction->LateUpdate();
    if (FallRescue()) {
        return;
    }
    // m_NotCheck lasts for one late update: setting it skips a single fall test. The lift and its
    // timer also start over, but only once no rescue is running.
    m_NotCheck = false;
    m_fAddY = 0.2f;
    m_fAddYTime = 1.0f;
}

// The agent is off while the body is placed, since an active one would hold it to its own
// position. The caller must make sure that m_pNavi exists.
void PCActor::PlaceOffAgent(engine::Vector3 localPosition)
{
    engine::NavAgent* agent = m_pNavi.get();
    agent->setEnabled(false);
    transform().setLocalPosition(localPosition);
    agent->setEnabled(true);
}

engine::SceneObject* PCActor::StageStartPoint()
{
    const MapInfoBase* map = MapInfoBase::Current();
    if (map == nullptr) {
        return nullptr;
    }
    const auto point = [map](int index) -> engine::SceneObject* {
        return index >= 0 && index < static_cast<int>(map->m_arrStartPoint.size())
                   ? map->m_arrStartPoint[static_cast<std::size_t>(index)].get()
                   : nullptr;
    };
    // The account's stage may have no start point on a side-mode map: the wave manager's stage has one.
    const ServerInfo* server = ServerInfo::Instance();
    // Stage counts from 1, so stage 3 is index 2. The -1 for a missing account fails the range
    // test in point.
    const SC_Common* common = server != nullptr && server->m_UserInfo ? server->m_UserInfo->Common.get() : nullptr;
    if (engine::SceneObject* own = point(common != nullptr ? common->Stage - 1 : -1)) {
        return own;
    }
    const MonsterInfo* waves = MonsterInfo::Instance();
    return waves != nullptr ? point(waves->m_iNextStage) : nullptr;
}

// Treats a height change of more than 1 since the last fixed step, up or down, as a fall. It sets
// the body above the ground and returns true, which keeps LateUpdate from resetting the lift; once
// the height is steady, it returns false.
bool PCActor::FallRescue()
{
    const MapInfoBase* map = MapInfoBase::Current();
    const MonsterInfo* waves = MonsterInfo::Instance();
    const engine::Vector3 position = transform().position();
    if (!m_pNavi || m_NotCheck || map == nullptr || std::fabs(position.y - m_fBeforeY) <= 1.0f || waves == nullptr) {
        return false;
    }
    const int stage = waves->m_iNextStage;
    if (stage < 0 || stage >= static_cast<int>(map->m_arrStartPoint.size())) {
        return false;
    }
    const engine::SceneObject* stageStart = map->m_arrStartPoint[static_cast<std::size_t>(stage)].get();
    const Actor* enemy = VoUtil::GetEnemyActor(m_bEnemy, position, {}, -1.0f, true);
    const float ground = enemy != nullptr ? enemy->GetPosition(false).y
                                          : (stageStart != nullptr ? stageStart->transform().position().y : position.y);
    const engine::Vector3 local = transform().localPosition();
    PlaceOffAgent(engine::Vector3(local.x, ground + m_fAddY, local.z));
    m_fAddYTime -= world().clock().deltaTime();
    // The lift stays at 0.2 until the 1 second in m_fAddYTime is used up, then grows by 0.05 per
    // call. Passing 2.0 takes about 36 calls more.
    if (m_fAddYTime <= 0.0f) {
        m_fAddY += RescueGrowth;
    }
    if (m_fAddY <= RescueLimit) {
        return true;
    }
    // Lifting in place has not helped by now, so the body goes to the enemy or else to a start
    // point.
    engine::Vector3 landing = transform().localPosition();
    if (enemy != nullptr) {
        landing = enemy->GetPosition(false) + engine::Vector3(0.0f, RescueLandingRaise, 0.0f);
    } else {
        if (const engine::SceneObject* point = StageStartPoint()) {
            landing = point->transform().position();
        }
    }
    PlaceOffAgent(landing);
    VoUtil::Log("탈출 LateUpdate ");
    return true;
}

// ------------------------------------------------------------------------------ defeat and resurrection

void PCActor::DieLogic()
{
    // The wave effect starts 0.3 seconds before the reset below. Nothing of the body is captured,
    // so it runs even if the body is gone.
    Single::Coroutine()->WaitTime(engine::Action<>([] {
                                      if (InGameUIMgrCombatBase* hud = InGameUIMgrCombatBase::Current()) {
                                          hud->NextWaveEfect();
                                      }
                                  }),
                                  2.5f);
    // The body may be destroyed during the 2.8 seconds, and then the whole reset is skipped.
    const engine::Ref<PCActor> self(this);
    Single::Coroutine()->WaitTime(engine::Action<>([self] {
                                      PCActor* hero = self.get();
                                      if (hero == nullptr) {
                                          return;
                                      }
                                      if (SoundManager* sound = SoundManager::Instance()) {
                                          sound->BaseBGM();
                                      }
                                      hero->SetHeros();
                                      MonsterInfo* waves = MonsterInfo::Instance();
                                      if (waves != nullptr) {
                                          waves->ReSetMonster();
                                      }
                                      const MapInfoBase* map = MapInfoBase::Current();
                                      MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
                                      if (map != nullptr && driver != nullptr) {
                                          const int stage = waves != nullptr ? waves->m_iNextStage : -1;
                                          engine::SceneObject* point =
                                              stage >= 0 && stage < static_cast<int>(map->m_arrStartPoint.size())
                                                  ? map->m_arrStartPoint[static_cast<std::size_t>(stage)].get()
                                                  : nullptr;
                                          driver->SetPcPostion(point, true);
                                      }
                                      // Comes after the move, because StopNavi takes the present
                                      // position as the new target; earlier it would name the
                                      // place of defeat.
                                      hero->StopNavi();
                                  }),
                                  2.8f);
}

void PCActor::SetHeros()
{
    MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    if (driver == nullptr) {
        return;
    }
    for (PCActor* hero : driver->HeroBodies(false)) {
        // MaxHp clears m_bDie, so the body is alive again before it enters Idle.
        hero->MaxHp();
        hero->m_cAction->ChangeToState(eAction::Idle, 0.2f);
    }
    driver->ResetJoinHeroes();
}

void PCActor::Resurrection()
{
    ServerInfo* server = ServerInfo::Instance();
    if (SC_UserInfo* account = server != nullptr ? server->m_UserInfo.get() : nullptr) {
        account->Sub_Money(eItem::Resurrection, 1.0);
    }
    // Sent after the item is taken, so the save includes the payment.
    ServerSaveBase::Send_ServerSave();
    if (MainToIngameCombatBase* driver = MainToIngameCombatBase::Current()) {
        for (PCActor* hero : driver->HeroBodies(false)) {
            hero->MaxHp();
            hero->m_cAction->ChangeToState(eAction::Idle, 0.2f);
        }
    }
    SetHeros();
}
