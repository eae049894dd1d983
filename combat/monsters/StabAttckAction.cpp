/*
 * Runs two monster attack states from their animation clips. The melee swing picks a hero on
 * entry, tests for a hit on fixed steps inside its time windows, and at the clip's end either
 * replays the clip or moves on to another state. The burst builds one inactive template when the
 * state is constructed and, once per entry, sends out copies of it in different directions. Both
 * rely on a one-shot flag that entry resets, so the fixed update can run many times without
 * repeating the attack.
 */
#include "combat/monsters/StabAttckAction.h"

#include <cmath>

#include "combat/actions/KrAction.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/actions/PCActor.h"
#include "combat/monsters/BeelineObjectMove.h"
#include "combat/monsters/MobWeaponCollision.h"
#include "combat/monsters/MonsterActor.h"
#include "combat/monsters/MonsterStateKit.h"
#include "combat/monsters/MoveObjectInfo.h"
#include "framework/Single.h"
#include "framework/VoMath.h"
#include "framework/VoPhysicsSGT.h"
#include "framework/VoUtil.h"

using monsterstate::Mob;

// ------------------------------------------------------------------------------ StabAttckAction

StabAttckAction::StabAttckAction(eAction eStateID, std::string strAnimName, KrAction* krAction, float fAniSpeed,
                                 float fStartMove, float fEndMove, float _fAttackSpeed, float _fAngle, int _iAttackCount,
                                 float fStartMove2, float fEndMove2, bool _bAttack, eAction _eNextAction, float _fMinAngle,
                                 bool bCollsion)
    : LocalAction(eStateID, std::move(strAnimName), krAction),
      fStartMoveTime(fStartMove),
      fEndMoveTime(fEndMove),
      fStartMoveTime2(fStartMove2),
      fEndMoveTime2(fEndMove2),
      fAttackSpeed(_fAttackSpeed),
      m_fBaseTimeScale(fAniSpeed),
      fCheckAngle(_fAngle),
      fMinAngle(_fMinAngle),
      iAttackMaxCount(_iAttackCount),
      bAttack(_bAttack),
      m_bCollsion(bCollsion),
      eNextAction(_eNextAction)
{
    m_fTimeScale = fAniSpeed;
    Init();
}

void StabAttckAction::OnChangeAnim(eAction eStateID, int iFrame)
{
    LocalAction::OnChangeAnim(eStateID, iFrame);
    if (const MonsterActor* monster = Mob(*m_KrAction)) {
        // Multiplies the stored base rather than the current m_fTimeScale, so repeated clip
        // changes do not compound. A wave speed of 1.2 on a base of 1.5 gives 1.8 each time.
        m_fTimeScale = monster->GetWaveAttackSpeed() * m_fBaseTimeScale;
    }
}

void StabAttckAction::OnEnter(eAction eStateID, int iFrame)
{
    bOneAttack = true;
    LocalAction::OnEnter(eStateID, iFrame);
    MonsterActor* monster = Mob(*m_KrAction);
    pPCActor = monster != nullptr ? monsterstate::TargetPc(monster->GetPosition(false)) : nullptr;
    // Without a target the state hands over to Idle at once; the lines below rely on both the
    // monster and the hero being present.
    if (pPCActor.get() == nullptr) {
        m_KrAction->ChangeToState(eAction::Idle, 0.2f, eAction::None);
        return;
    }
    monster->m_bIsCollision = false;
    vDirection = VoMath::GetDirection(monster->GetPosition(false), pPCActor->GetPosition(false), true);
    iAttackCount = iAttackMaxCount;
}

void StabAttckAction::OnFixedUpdate(eAction eStateID)
{
    LocalAction::OnFixedUpdate(eStateID);
    const float t = m_KrAction->GetAniNow();
    if (!monsterstate::Inside(t, fStartMoveTime, fEndMoveTime) && !monsterstate::Inside(t, fStartMoveTime2, fEndMoveTime2)) {
        return;
    }
    // The flag drops only when a hit lands, so a swing that misses is tested again on each fixed
    // step until its windows close.
    if (!bOneAttack) {
        return;
    }
    const MonsterActor* monster = Mob(*m_KrAction);
    if (monster != nullptr && monster->m_bBoss) {
        MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
        // The one-hit flag is read before this loop and not inside Attack, so a single step can
        // hit several heroes. After a step with any hit, the rest of the swing is closed to all of
        // them, including a hero who comes into reach later.
        for (PCActor* hero : driver != nullptr ? driver->HeroBodies(false) : HeroBodyList{}) {
            if (hero->gameObject().activeInHierarchy()) {
                Attack(hero);
            }
        }
        return;
    }
    // An ordinary monster tests only the hero chosen on entry, even when another one stands
    // closer.
    Attack(pPCActor.get());
}

void StabAttckAction::Attack(PCActor* _pcActor)
{
    MonsterActor* monster = Mob(*m_KrAction);
    if (_pcActor == nullptr || !bAttack || monster == nullptr || !monster->m_MonsterData) {
        return;
    }
    // Reach grows with the monster's size: a CollsionSize of 1 reaches 3, and 7.5 for a boss,
    // since the factor also covers the added 2.
    float reach = monster->m_MonsterData->CollsionSize + 2.0f;
    if (monster->m_bBoss) {
        reach *= 2.5f;
    }
    const engine::Vector3 me = monster->GetPosition(false);
    const engine::Vector3 hero = _pcActor->GetPosition(false);
    if (VoMath::VectorLen(me, hero, true) > reach) {
        return;
    }
    const engine::Vector3 u = (hero - me).normalized();
    const float a = Single::Physics()->GetAngleToPosition(u, monster->transform().forward(), true);
    // This limit is symmetric while the next one is signed. With fCheckAngle 45 and fMinAngle 0,
    // an angle of -20 passes here but fails below, leaving 0 to 45. The markers -1 and -999 are
    // compared exactly, so they must be passed as those very values.
    if (fCheckAngle != -1.0f && std::fabs(a) > fCheckAngle) {
        return;
    }
    if (fMinAngle != -999.0f && a < fMinAngle) {
        return;
    }
    bOneAttack = false;
    monsterstate::HitHero(_pcActor, *monster);
}

void StabAttckAction::OnEndAnim(eAction eStateID, int iFrame)
{
    MonsterActor* monster = Mob(*m_KrAction);
    // A dead monster neither starts another swing nor asks for a state change from here.
    if (monster == nullptr || monster->m_bDie) {
        return;
    }
    // The count is tested before it is lowered at the end, so it holds the extra swings and not
    // the total. With iAttackMaxCount 2 the clip ends see 2, 1 and 0: two replays, then the exit,
    // three swings in all.
    if (iAttackCount <= 0) {
        LocalAction::OnEndAnim(eStateID, iFrame);
        m_KrAction->ChangeToState(eNextAction == eAction::None ? eAction::Idle : eNextAction, 0.2f, eAction::None);
    } else {
        // A replay stays in the same state, so the hit flag, collision flag and direction that
        // entry prepared are set again here.
        bOneAttack = true;
        if (const PCActor* hero = pPCActor.get()) {
            monster->m_bIsCollision = false;
            vDirection = VoMath::GetDirection(monster->GetPosition(false), hero->GetPosition(false), true);
            m_KrAction->PlayAnimation();
            m_KrAction->m_bEndAniCallback = true;
        } else {
            m_KrAction->ChangeToState(eAction::Idle, 0.2f, eAction::None);
        }
    }
    --iAttackCount;
}

void StabAttckAction::OnExit(eAction eStateID, int iFrame)
{
    LocalAction::OnExit(eStateID, iFrame);
}

// ------------------------------------------------------------------------------ StopMobAttackAction

namespace {

constexpr int BurstCopies = 16;
constexpr float BurstReach = 50.0f;
constexpr float BurstSpeed = 0.0005f;

}  // namespace

StopMobAttackAction::StopMobAttackAction(eAction eStateID, std::string strAnimName, KrAction* krAction,
                                         const std::string& projectilepath, float fAttackTimeRatio)
    : LocalAction(eStateID, std::move(strAnimName), krAction), m_fAttackTimeRatio(fAttackTimeRatio)
{
    MoveObjectInfo* points = MoveObjectInfo::Instance();
    go_Projectile = VoUtil::Get_Clone(projectilepath, points != nullptr ? &points->transform() : nullptr);
    MonsterActor* monster = Mob(*m_KrAction);
    if (monster != nullptr) {
        v3_ProjectilePos = monster->GetPosition(false);
    }
    // The burst sets neither of these fields on its copies, so they are filled in on the template
    // the copies are made from. The template is then switched off so that it does not act as a
    // projectile itself.
    if (engine::SceneObject* prepared = go_Projectile.get()) {
        if (MobWeaponCollision* volume = prepared->getComponent<MobWeaponCollision>()) {
            volume->m_MonsterActor = monster;
            volume->Destroy_AfterCollision = true;
        }
        prepared->setActive(false);
    }
}

// Puts the target on a horizontal circle of radius 50 around `from`, keeping its height. Copy 0
// goes straight along +x; with r = 25, copy 1 has cosine 0.99 and sine -0.13, so its target is
// about 49.6 along x and -6.6 along z.
engine::Vector3 StopMobAttackAction::BurstPoint(engine::Vector3 from, int i, float r)
{
    const float a = static_cast<float>(i) * r;
    return {from.x + BurstReach * std::cos(a), from.y, from.z + BurstReach * std::sin(a)};
}

void StopMobAttackAction::OnEnter(eAction /*m_eStateID*/, int /*iFrame*/)
{
    if (MonsterActor* monster = Mob(*m_KrAction)) {
        monster->m_bIsCollision = false;
    }
    m_bCrate = false;
}

void StopMobAttackAction::OnFixedUpdate(eAction eStateID)
{
    LocalAction::OnFixedUpdate(eStateID);
    if (m_bCrate || !(m_KrAction->GetAniNow() > m_fAttackTimeRatio)) {
        return;
    }
    // Set before the checks below, so an entry that lacks a monster or template gives up once
    // instead of trying on every step.
    m_bCrate = true;
    // Drawn once per burst: all copies share the same angle step, while the pattern varies from
    // one burst to the next.
    const float r = VoUtil::RandomRange(24.0f, 25.0f);
    const MonsterActor* monster = Mob(*m_KrAction);
    const engine::SceneObject* prepared = go_Projectile.get();
    if (monster == nullptr || prepared == nullptr) {
        return;
    }
    const engine::SceneObject* bone = monster->m_trArrowCrateBone.get();
    // A monster without the bone fires from its own position.
    const engine::Vector3 from = bone != nullptr ? bone->transform().position() : monster->GetPosition(false);
    for (int i = 0; i < BurstCopies; ++i) {
        MobWeaponCollision* copy = VoUtil::Get_Clone<MobWeaponCollision>(*prepared);
        if (copy == nullptr) {
            continue;
        }
        // The copy is moved to the start point before it is switched on, and only then given its
        // own target.
        copy->transform().setPosition(from);
        copy->gameObject().setActive(true);
        if (BeelineObjectMove* move = copy->gameObject().getComponent<BeelineObjectMove>()) {
            move->Set_Position(BurstPoint(from, i, r), BurstSpeed);
        }
    }
}

void StopMobAttackAction::OnEndAnim(eAction eStateID, int iFrame)
{
    LocalAction::OnEndAnim(eStateID, iFrame);
    m_KrAction->ChangeToState(eAction::Idle, 0.2f, eAction::None);
}
