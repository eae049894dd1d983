/*
 * Three leaping attacks driven by animation time. Each aims before the leap, moves the monster
 * inside a time window in OnFixedUpdate, lets shots or zones go, and picks what follows in
 * OnEndAnim. The first two share LeapMove, whose Aim has to run before Step because it sets
 * heading, speed and curve; the third moves with its own heading and writes no height. One-shot
 * flags, raised for each leap, keep effects and hits from repeating in every step of a window.
 */
#include "combat/monsters/JumpAttackStates.h"

#include <algorithm>

#include "combat/actions/KrAction.h"
#include "combat/actions/PCActor.h"
#include "combat/actions/WeaponActor.h"
#include "combat/monsters/FreeDirection.h"
#include "combat/monsters/MonsterActor.h"
#include "combat/monsters/MonsterStateKit.h"
#include "framework/Single.h"
#include "framework/VoMath.h"
#include "framework/VoPhysicsSGT.h"
#include "framework/VoUtil.h"

using engine::Quaternion;
using engine::Vector3;
using monsterstate::Mob;

namespace {

constexpr const char* TakeOffEffect = "Effect/CartoonyBodySlam";
constexpr float TakeOffSeconds = 2.0f;
constexpr float GroundHeight = 0.25f;
constexpr float LeapHeight = 5.0f;
constexpr float StrikeAhead = 1.5f;
constexpr float ZoneStep = 4.5f;
constexpr float ZoneSeconds = 1.7f;
constexpr float ShotHeight = 0.5f;
constexpr float LateHitTime = 0.6f;

/// The shot bone's world position, the monster's own without a bone.
Vector3 Bone(const MonsterActor& monster)
{
    const engine::SceneObject* bone = monster.m_trArrowCrateBone.get();
    return bone != nullptr ? bone->transform().position() : monster.GetPosition(false);
}

void TakeOff(const MonsterActor& monster, float scale)
{
    // Only x and z come from the monster; the effect sits at 0.3 whatever the monster's height.
    const Vector3 at = monster.GetPosition(false);
    monsterstate::Effect(TakeOffEffect, Vector3(at.x, 0.3f, at.z), scale, TakeOffSeconds);
}

/// Heading i of a ring of n shots: world forward turned by (360 / n, whole) x i degrees.
Vector3 RingHeading(int i, int n)
{
    // Whole division leaves a wider last gap when n doesn't divide 360: 7 shots step by 51 and end
    // at 306, 54 short of the start. Callers loop i below n, so n is never 0 here.
    return monsterstate::Turn(Vector3::forward(), static_cast<float>((360 / n) * i));
}

}  // namespace

PCActor* LeapMove::Aim(MonsterActor& monster, float fJumpLen, bool bClamp)
{
    // Raised again for each leap so that Step shows the take-off effect once.
    bOneCheckJumpEffect = true;
    m_AniCurve = monster.m_AniCurve;
    PCActor* hero = monsterstate::MainHero();
    // Without a hero the heading and speed of the last aim stay in force.
    if (hero != nullptr) {
        const Vector3 me = monster.GetPosition(false);
        const Vector3 at = hero->GetPosition(false);
        vDirection = VoMath::GetDirection(me, at, true);
        // Used as units per second. At distance 8 an fJumpLen of 2 gives 6; at distance 1 it gives
        // -1, or 1 with bClamp.
        JumpSpeed = VoMath::VectorLen(me, at, false) - fJumpLen;
        if (bClamp) {
            JumpSpeed = std::clamp(JumpSpeed, 1.0f, 100.0f);
        }
    }
    return hero;
}

// True through the whole window, also past t 1 where nothing moves any more, so a caller can hold
// its landing work until it turns false.
bool LeapMove::Step(MonsterActor& monster, float t)
{
    if (!monsterstate::Inside(t, fStartMoveTime, fEndMoveTime)) {
        return false;
    }
    if (bOneCheckJumpEffect) {
        bOneCheckJumpEffect = false;
        TakeOff(monster, fEffectScale);
    }
    if (t <= 1.0f) {
        // The shift comes first: the height is then written over the position it produced. In a
        // window from 0.2 to 0.6, t 0.4 is halfway; a curve value of 0.8 there gives 0.25 + 4 =
        // 4.25.
        monster.SetPosition(vDirection * JumpSpeed * monsterstate::StepTime(), true, true, 0.1f);
        const float along = (t - fStartMoveTime) / (fEndMoveTime - fStartMoveTime);
        Vector3 at = monster.GetPosition(false);
        at.y = GroundHeight + LeapHeight * m_AniCurve.Evaluate(along);
        monster.transform().setPosition(at);
    }
    return true;
}

// ------------------------------------------------------------------------------ AttackJumpAction

AttackJumpAction::AttackJumpAction(eAction eStateID, std::string strJumpAnimName, KrAction* krAction, float fStartMove,
                                   float fEndMove, eAction eNext, float _fJumpLen, float fStartAttack, float fEndAttack,
                                   float _fEffectScale)
    : LocalAction(eStateID, std::move(strJumpAnimName), krAction),
      leap(fStartMove, fEndMove, _fEffectScale),
      fStartAttacTime(fStartAttack),
      fEndAttackTime(fEndAttack),
      eNextAction(eNext),
      fJumpLen(_fJumpLen)
{
    Init();
}

void AttackJumpAction::OnEnter(eAction eStateID, int iFrame)
{
    LocalAction::OnEnter(eStateID, iFrame);
    MonsterActor* monster = Mob(*m_KrAction);
    if (monster == nullptr) {
        return;
    }
    // IdleToWalkOrAttackAction and IdleToRunOrAttckAction set this flag anew when they are
    // entered.
    monster->m_bIsCollision = false;
    bOneAttack = true;
    pPCActor = leap.Aim(*monster, fJumpLen, true);
}

void AttackJumpAction::OnFixedUpdate(eAction eStateID)
{
    LocalAction::OnFixedUpdate(eStateID);
    MonsterActor* monster = Mob(*m_KrAction);
    if (monster == nullptr) {
        return;
    }
    const float t = m_KrAction->GetAniNow();
    // The result is ignored, so a strike window that overlaps the move window strikes in mid leap.
    leap.Step(*monster, t);
    if (bOneAttack && monsterstate::Inside(t, fStartAttacTime, fEndAttackTime)) {
        bOneAttack = false;
        Strike(*monster);
    }
}

void AttackJumpAction::Strike(MonsterActor& monster)
{
    const Vector3 f = monster.transform().forward();
    const Vector3 b = Bone(monster);
    const bool golem = monster.m_eMonster == eMonster::IronGolemBoss;
    // The two grunt bosses use GruntSkill; all others, the golem included, use GruntSkill2.
    const eWeapon kind = !golem && (monster.m_eMonster == eMonster::SkeletonGruntBoss ||
                                    monster.m_eMonster == eMonster::SkeletonGruntBoss6)
                             ? eWeapon::GruntSkill
                             : eWeapon::GruntSkill2;
    if (!golem) {
        monsterstate::SwitchOffLater(monsterstate::Shoot(kind, b + f * StrikeAhead, Quaternion::LookRotation(f), f, *m_KrAction, 0.0f),
                                     ZoneSeconds);
        return;
    }
    // The golem's zones switch themselves off.
    const auto zone = [&](Vector3 at, Vector3 g) {
        if (WeaponActor* shot = monsterstate::Shoot(kind, at, Quaternion::LookRotation(g), g, *m_KrAction, 0.0f)) {
            shot->WaitTimeOff(ZoneSeconds, -1.0f);
        }
    };
    zone(b + f * StrikeAhead, f);
    // Four headings with zones at 4.5 and 9 from the bone, plus the one ahead, make nine.
    for (int a : {0, 90, 180, 270}) {
        const Vector3 g = monsterstate::Turn(f, static_cast<float>(a));
        for (int k : {1, 2}) {
            zone(b + g * (ZoneStep * static_cast<float>(k)), g);
        }
    }
}

void AttackJumpAction::OnEndAnim(eAction /*m_eStateID*/, int /*iFrame*/)
{
    m_KrAction->ChangeToState(eNextAction, 0.2f);
}

// ------------------------------------------------------------------------------ AttackAfterJumpAction

AttackAfterJumpAction::AttackAfterJumpAction(eAction eStateID, std::string strJumpAnimName, KrAction* krAction,
                                             float fStartMove, float fEndMove, eAction eNext, bool _bAttack, float _fJumpLen,
                                             int _iCount, int _iCrateCount, float _fEffectScale, eWeapon _eWeapon)
    : LocalAction(eStateID, std::move(strJumpAnimName), krAction),
      leap(fStartMove, fEndMove, _fEffectScale),
      bAttack(_bAttack),
      eNextAction(eNext),
      fJumpLen(_fJumpLen),
      iCount(_iCount),
      iMaxCount(_iCount),
      iCrateCount(_iCrateCount),
      m_eWeapon(_eWeapon)
{
    Init();
}

void AttackAfterJumpAction::OnEnter(eAction eStateID, int iFrame)
{
    LocalAction::OnEnter(eStateID, iFrame);
    // Refilled here and not in Enter, which also runs for each repeat and would undo the count.
    iCount = iMaxCount;
    Enter();
}

void AttackAfterJumpAction::Enter()
{
    MonsterActor* monster = Mob(*m_KrAction);
    if (monster == nullptr) {
        return;
    }
    monster->m_bIsCollision = false;
    bOne = true;
    // Not clamped: a negative length lands past the hero, one nearer than a positive length leaps back.
    pPCActor = leap.Aim(*monster, fJumpLen, false);
}

void AttackAfterJumpAction::OnFixedUpdate(eAction eStateID)
{
    LocalAction::OnFixedUpdate(eStateID);
    MonsterActor* monster = Mob(*m_KrAction);
    if (monster == nullptr) {
        return;
    }
    const float t = m_KrAction->GetAniNow();
    // No shots while the leap runs; the later test on t also rules out the time before the window.
    if (leap.Step(*monster, t)) {
        return;
    }
    if (t > leap.fEndMoveTime && bAttack && bOne) {
        bOne = false;
        if (iCrateCount > 0) {
            Ring(*monster);
        }
    }
}

void AttackAfterJumpAction::Ring(MonsterActor& monster)
{
    // AttackSpeed 10 gives 7; a BlueStone then gets 3.5 to 10.5, drawn for each shot. Without data
    // the shots get speed 0.
    const float speed = monster.m_MonsterData ? monster.m_MonsterData->AttackSpeed * 0.7f : 0.0f;
    const Vector3 me = monster.GetPosition(false);
    for (int i = 0; i < iCrateCount; ++i) {
        const Vector3 h = RingHeading(i, iCrateCount);
        WeaponActor* shot = monsterstate::Take(m_eWeapon);
        // A missing shot leaves its gap in the ring; the other headings depend on i and the count
        // alone.
        if (shot == nullptr) {
            continue;
        }
        float v = speed;
        if (m_eWeapon == eWeapon::BlueStone) {
            v *= VoUtil::RandomRange(0.5f, 1.5f);
        } else {
            shot->transform().setLocalScale(Vector3(2.0f, 2.0f, 2.0f));
        }
        monsterstate::Fire(*shot, Vector3(me.x, ShotHeight, me.z), Quaternion::LookRotation(h), h, *m_KrAction, v);
    }
}

void AttackAfterJumpAction::OnEndAnim(eAction /*m_eStateID*/, int /*iFrame*/)
{
    // Tested before the decrement: iMaxCount 2 repeats at 2 and 1 and leaves at 0, three leaps in
    // all. Losing the hero ends the series early.
    if (iCount > 0 && monsterstate::MainHero() != nullptr) {
        Enter();
        // Replays within the state instead of changing to it, so OnEnter doesn't run and iCount
        // isn't refilled.
        m_KrAction->PlayAnimation();
        m_KrAction->m_bEndAniCallback = true;
    } else {
        m_KrAction->ChangeToState(eNextAction, 0.2f);
    }
    --iCount;
}

// ------------------------------------------------------------------------------ JumpAttackAction

JumpAttackAction::JumpAttackAction(eAction eStateID, std::string strAnimName, KrAction* krAction, float fAniSpeed,
                                   float fStartMove, float fEndMove, float _fAttackSpeed, int iNum, bool _bPcTarget,
                                   bool _bJumpEffect, float _fEffectScale)
    : LocalAction(eStateID, std::move(strAnimName), krAction),
      fStartMoveTime(fStartMove),
      fEndMoveTime(fEndMove),
      fAttackSpeed(_fAttackSpeed),
      fEffectScale(_fEffectScale),
      iCrateNum(iNum),
      bPcTarget(_bPcTarget),
      bJumpEffect(_bJumpEffect)
{
    m_fTimeScale = fAniSpeed;
    Init();
}

void JumpAttackAction::OnEnter(eAction eStateID, int iFrame)
{
    LocalAction::OnEnter(eStateID, iFrame);
    bOneCheckJumpEffect = true;
    bCrateThrowObject = true;
    bOneAttack = true;
    pPCActor = monsterstate::MainHero();
    MonsterActor* monster = Mob(*m_KrAction);
    if (monster == nullptr) {
        return;
    }
    monster->m_bIsCollision = false;
    const Vector3 me = monster->GetPosition(false);
    if (bPcTarget) {
        // Without a hero vDirection keeps its earlier value.
        if (const PCActor* hero = pPCActor.get()) {
            vDirection = VoMath::GetDirection(me, hero->GetPosition(false), false);
        }
        return;
    }
    const Vector3 start = monsterstate::Turn(Vector3::forward(), static_cast<float>(VoUtil::RandomRange(0, 359)));
    // A random start spreads the headings; the probe reaches AttackSpeed far. Without data its
    // length is 0.
    vDirection = FreeDirection::Search(me, start, monster->m_MonsterData ? monster->m_MonsterData->AttackSpeed : 0.0f);
}

void JumpAttackAction::OnFixedUpdate(eAction eStateID)
{
    LocalAction::OnFixedUpdate(eStateID);
    MonsterActor* monster = Mob(*m_KrAction);
    if (monster == nullptr || !monster->m_MonsterData) {
        return;
    }
    const MonsterData& row = *monster->m_MonsterData;
    const float t = m_KrAction->GetAniNow();
    if (monsterstate::Inside(t, fStartMoveTime, fEndMoveTime)) {
        if (bJumpEffect && bOneCheckJumpEffect) {
            bOneCheckJumpEffect = false;
            TakeOff(*monster, fEffectScale);
        }
        // AttackSpeed 4 and fAttackSpeed 1.5 move 6 units per second. Returning here keeps shots
        // and hits out of the move window, even when it lasts past 0.6.
        monster->SetPosition(vDirection * row.AttackSpeed * fAttackSpeed * monsterstate::StepTime(), true, true, 0.1f);
        return;
    }
    if (t <= LateHitTime) {
        return;
    }
    const Vector3 me = monster->GetPosition(false);
    if (bCrateThrowObject) {
        bCrateThrowObject = false;
        float scale = 0.45f;
        if (monster->m_eMonster == eMonster::JumpSpider || monster->m_eMonster == eMonster::JumpSpider2) {
            // 0.45 becomes 0.315 for the two jump spiders.
            scale *= 0.7f;
        }
        for (int i = 0; i < iCrateNum; ++i) {
            // The travel heading is reused for the shots, and after the loop it holds the last
            // shot's.
            vDirection = RingHeading(i, iCrateNum);
            if (WeaponActor* shot = monsterstate::Take(eWeapon::BulletRedOBJ)) {
                shot->transform().setLocalScale(Vector3(scale, scale, scale));
                monsterstate::Fire(*shot, Vector3(me.x, ShotHeight, me.z), Quaternion::LookRotation(vDirection), vDirection,
                                   *m_KrAction, row.AttackSpeed);
            }
        }
    }
    PCActor* hero = pPCActor.get();
    // Tested in each step after 0.6 until it succeeds, so a hero who comes within CollsionSize
    // late is still hit, once per entry.
    if (bOneAttack && hero != nullptr && VoMath::VectorLen(me, hero->GetPosition(false), false) <= row.CollsionSize) {
        bOneAttack = false;
        monsterstate::HitHero(hero, *monster);
    }
}

void JumpAttackAction::OnEndAnim(eAction eStateID, int iFrame)
{
    LocalAction::OnEndAnim(eStateID, iFrame);
    // The other two leaps leave for eNextAction; this one goes to Idle in every case.
    m_KrAction->ChangeToState(eAction::Idle, 0.2f);
}

void JumpAttackAction::OnExit(eAction eStateID, int iFrame)
{
    LocalAction::OnExit(eStateID, iFrame);
}
