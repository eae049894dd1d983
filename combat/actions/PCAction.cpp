/*
 * Builds the states a hero's machine can run and deals its area hit. init reads the weapon row
 * once, names the base clips from it, then lets CreateSkillStates turn each row of a constant
 * table into a state through one of three builders. Attack does not depend on the state set: it
 * walks the other side's bodies, filters them by life, distance and angle, then pushes and damages
 * the rest.
 */
#include "combat/actions/PCAction.h"

#include <cmath>

#include "combat/actions/DamageAction.h"
#include "combat/actions/HeroSkillScripts.h"
#include "combat/actions/LocalAction.h"
#include "combat/actions/PCActor.h"
#include "combat/actions/PCAttckAction.h"
#include "combat/actions/PCDieAction.h"
#include "combat/actions/SharedHeroStates.h"
#include "data/PcWeaponData.h"
#include "data/VoUtil_Data.h"
#include "framework/Single.h"
#include "framework/SoundManager.h"
#include "framework/VoMath.h"
#include "framework/VoPhysicsSGT.h"
#include "framework/VoUtil.h"

namespace {

/// How a skill state is built.
enum class SkillKind { Script, Shot, Swing };

struct SkillState {
    eAction id;
    SkillKind kind;
    // A complete clip name, without the weapon prefix that init puts before most base clips, so a
    // weapon change leaves it alone.
    const char* clip;
    /// The lock of a script state, the shot step of a shot state.
    int lock;
    float speed;
};

// Rows may share a clip: FlyingSword serves a shot and two scripts that differ in lock and speed,
// so the id identifies a skill and the clip does not.
constexpr SkillState SkillStates[] = {
    {eAction::Agro, SkillKind::Script, "LSword_F_Debuff_01", 45, 1.0f},
    {eAction::DaggerRain, SkillKind::Script, "Priest_F_Buff_01", 45, 1.0f},
    {eAction::RevolvingShot, SkillKind::Script, "Priest_F_Skill_01", 47, 1.0f},
    {eAction::DipShot, SkillKind::Script, "DipShot", 53, 1.0f},
    {eAction::FlyingSword, SkillKind::Shot, "FlyingSword", 61, 1.7f},
    {eAction::IceDipShot, SkillKind::Script, "LSword_F_Skill_01", 53, 1.0f},
    {eAction::ContinuitySword, SkillKind::Script, "FlyingSword", 52, 1.7f},
    {eAction::FirePillar, SkillKind::Script, "LSword_F_Debuff_01", 45, 1.0f},
    {eAction::Ekard_Evolution, SkillKind::Script, "LSword_F_Debuff_01", 45, 1.0f},
    {eAction::FireDragon, SkillKind::Script, "LSword_F_Debuff_01", 45, 1.0f},
    {eAction::WaterDragon, SkillKind::Script, "Dagger_Buff", 45, 1.0f},
    {eAction::FireTornado, SkillKind::Shot, "Rienna_Skill_01", 30, 1.0f},
    {eAction::GolemAttack, SkillKind::Script, "LSword_F_Debuff_01", 30, 1.5f},
    {eAction::IceAwl, SkillKind::Script, "LSword_F_Debuff_01", 45, 1.0f},
    {eAction::SwordWave, SkillKind::Script, "Scythe_M_Skill04", 100, 1.0f},
    {eAction::RotatingSheath, SkillKind::Script, "Zamiel_Skill_04", 59, 1.0f},
    {eAction::LightningRain, SkillKind::Script, "Zamiel_Skill_02", 70, 1.0f},
    {eAction::LanceHomming, SkillKind::Script, "Lance_M_DeBuff", 48, 1.0f},
    {eAction::LanceShot, SkillKind::Swing, "Stark_Skill_01", 0, 1.0f},
    {eAction::AllHeal, SkillKind::Script, "Priest_F_DeBuff_01", 40, 1.0f},
    {eAction::CrossSwordDance, SkillKind::Script, "Mira_Skill_01", 90, 1.0f},
    {eAction::PhoneixSword, SkillKind::Script, "FlyingSword", 90, 1.0f},
    {eAction::LightningPunch, SkillKind::Script, "Sword_U_Skill_01", 52, 1.0f},
    {eAction::IceSpike, SkillKind::Script, "DipShot", 53, 1.0f},
    {eAction::CatSwordsmanship, SkillKind::Script, "GNoll_Skill_01", 46, 1.0f},
    {eAction::SwordRain, SkillKind::Script, "Ekard_Skill_01", 68, 1.5f},
    {eAction::TearGround, SkillKind::Script, "Anselmo_Skill_01", 119, 1.0f},
    {eAction::LightningSword, SkillKind::Script, "Siena_Skill_01", 64, 1.0f},
    {eAction::MultiShot, SkillKind::Script, "Gun_Skill02", 49, 1.0f},
    {eAction::GroundHit, SkillKind::Script, "Juliet_Skill_01", 107, 1.0f},
    {eAction::SwordDanceExplosion, SkillKind::Script, "LSword_Skill", 44, 1.0f},
    {eAction::MultiSwordSlash, SkillKind::Script, "Sword_F_Skill_01", 95, 1.0f},
    {eAction::HommingShot, SkillKind::Script, "Philipe_Skill_01", 126, 1.0f},
    {eAction::LightiningMissile, SkillKind::Script, "Gaysha_Skill_01", 109, 1.0f},
    {eAction::BlackFlower, SkillKind::Script, "Hero_Skill03", 26, 1.0f},
};
// Adding or removing a row stops the build until this count is changed too.
static_assert(std::size(SkillStates) == 35);

}  // namespace

// The hero's weapon must be chosen before this call, as PCActor::SetUpNumbers does, because clip
// names, speed and attack tick are taken from the row here. A later weapon change does not reach
// the states until init runs again.
void PCAction::init(engine::ClipPlayer* animation, PCActor* pActor)
{
    KrAction::init(animation, pActor);
    m_Actor = pActor;
    m_eStateID = eAction::Idle;
    m_eBeforeStateID = eAction::None;
    // init runs again on each set-up of the body, so the states of the former weapon go first.
    m_dicState.clear();

    const PcWeaponData* weapon = pActor != nullptr ? pActor->m_pPcWeaponData : nullptr;
    // An Ani of "X" makes "X_BattleIdle", "X_Run" and "X_Attack"; without a row the names start at
    // the underscore.
    const std::string ani = weapon != nullptr ? weapon->Ani : "";
    const float aniSpeed = weapon != nullptr ? weapon->AniSpeed : 1.0f;
    const int attackTic = weapon != nullptr ? weapon->AttackTic : 0;

    CreateState(SharedHeroStates::MakeIdle({eAction::Idle, ani + "_BattleIdle", this, 0, {}, 1.0f, false}));
    CreateState(std::make_unique<LocalAction>(eAction::UIIdle, ani + "_BattleIdle", this));
    CreateState(SharedHeroStates::MakeIdle({eAction::Idle2, ani + "_BattleIdle", this, 4, {}, 1.0f, false}));
    TargetRunArgs run{eAction::MonsterTargetRun, ani + "_Run", this};
    CreateState(SharedHeroStates::MakeRun(run));
    run.eStateID = eAction::Assemble;
    run.bAssemble = true;
    CreateState(SharedHeroStates::MakeRun(run));
    CreateState(std::make_unique<PCDieAction>(eAction::Die, "Die", this));
    // AttackTic sits where a skill shot passes its shot step. The empty last argument means no
    // callback, so the weapon's own projectile is used.
    BowAttackArgs shot{eAction::ArrowAttck, ani + "_Attack", this, aniSpeed, attackTic, false, 1, {}, 0.5f, true, {}};
    CreateState(SharedHeroStates::MakeShot(std::move(shot)));
    CreateState(std::make_unique<PCAttckAction>(eAction::Attck2, ani + "_Attack2", this, aniSpeed, 0.36f, 0.63f, 0.0f, 180.0f, 0,
                                                -1.0f, -1.0f, eAction::None, -999.0f, eSkill::None));
    CreateState(std::make_unique<PCAttckAction>(eAction::Attck, ani + "_Attack", this, aniSpeed, 0.46f, 0.8f, 0.0f, 180.0f, 0,
                                                -1.0f, -1.0f, eAction::Attck2, -999.0f, eSkill::None));
    CreateState(std::make_unique<DamageAction>(eAction::Damage1, "Hit1", this, eAction::Idle, true, true));
    CreateState(std::make_unique<DamageAction>(eAction::Damage2, "Hit2", this, eAction::Idle, true, true));
    CreateState(std::make_unique<DamageAction>(eAction::Damage3, "Hit3", this, eAction::Idle, true, true));
    CreateSkillStates();
}

void PCAction::CreateSkillStates()
{
    for (const SkillState& skill : SkillStates) {
        switch (skill.kind) {
        case SkillKind::Script:
            CreateState(SharedHeroStates::MakeIdle(
                {skill.id, skill.clip, this, skill.lock, HeroSkillScripts::Script(skill.id, *this), skill.speed, false}));
            break;
        case SkillKind::Shot:
            // The shot callback replaces the weapon's own projectile.
            CreateState(SharedHeroStates::MakeShot({skill.id, skill.clip, this, skill.speed, skill.lock, false, 1, {}, -1.0f,
                                                    true, HeroSkillScripts::Shot(skill.id, *this)}));
            break;
        case SkillKind::Swing:
            // The skill is fixed to LanceShot here and not taken from the row, so a second Swing
            // row would also strike as LanceShot. The row's lock is not read.
            CreateState(std::make_unique<PCAttckAction>(skill.id, skill.clip, this, skill.speed, 0.43f, 0.55f, 20.0f, 180.0f, 0,
                                                        -1.0f, -1.0f, eAction::None, -999.0f, eSkill::LanceShot));
            break;
        }
    }
}

// Each candidate passes life, distance and angle tests in turn, and a failed test skips only that
// candidate. Without an owner hero or a candidate list nothing happens.
void PCAction::Attack(bool bSound, float fCheckAngle, eSkill _eSkill, float fDamageMoveSpeed, float _fLen)
{
    PCActor* hero = m_Actor.get();
    const VoUtil::ActorDictionary* candidates = hero != nullptr ? VoUtil::GetDicEnemyActor(hero->m_bEnemy) : nullptr;
    if (candidates == nullptr) {
        return;
    }
    VoPhysicsSGT* physics = Single::Physics();
    // A copy: a death inside the loop may change the wave.
    const VoUtil::ActorDictionary list = *candidates;
    for (const auto& [id, ref] : list) {
        Actor* c = ref.get();
        // Tested at each body's turn and not when the list is copied, so one that died earlier in
        // this loop is passed over.
        if (c == nullptr || !PCAttckAction::Living(*c)) {
            continue;
        }
        if (bSound) {
            if (SoundManager* sound = SoundManager::Instance()) {
                sound->PlaySound("Metal Weapon Hit Metal 1_1");
            }
        }
        // With _fLen 3 a boss is hit up to 5 away, others up to 3; the limit itself still counts
        // as in reach.
        const float reach = _fLen + (c->IsBoss() ? 2.0f : 0.0f);
        const engine::Vector3 from = hero->GetPosition(false);
        const engine::Vector3 to = c->GetPosition(false);
        if (VoMath::VectorLen(from, to, true) > reach) {
            continue;
        }
        engine::Vector3 dir = VoMath::GetDirection(from, to, false);
        engine::Vector3 forward = hero->transform().forward();
        // Height is taken out of both vectors, so standing above or below the hero does not change
        // the angle.
        dir.y = 0.0f;
        forward.y = 0.0f;
        const float a = physics->GetAngleToPosition(dir, forward, false);
        // The sign is dropped, so fCheckAngle is the half width of the sector: 60 takes in bodies
        // up to 60 on either side, 120 in all.
        if (fCheckAngle != -1.0f && std::fabs(a) > fCheckAngle) {
            continue;
        }
        if (_eSkill != eSkill::None || PCAttckAction::KnockBack(*hero, *c)) {
            PCAttckAction::PushBack(*hero, *c, fDamageMoveSpeed);
        }
        bool critical = false;
        double damage = hero->GetAttack(critical, c, true);
        // GetSkillAttack returns only an amount, so the critical flag stays the one GetAttack set.
        if (_eSkill != eSkill::None) {
            damage = hero->GetSkillAttack(_eSkill);
        }
        c->SetDamege(damage, critical, 0.0, hero, "", true, true, eMonsterType::None);
    }
}
