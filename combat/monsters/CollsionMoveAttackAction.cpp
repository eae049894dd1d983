/*
 * Drives a monster in straight legs, one move per physics step, and uses the normal returned by
 * SetPosition to notice a wall and choose the next leg. OnEnter has to run first, because it
 * refills the counters and picks the heading that the steps then follow. The state ends at a wall
 * with no bounces left or at the end of the clip, whichever comes first. The volley timer runs
 * beside the movement and does not depend on it.
 */
#include "combat/monsters/CollsionMoveAttackAction.h"

#include "combat/actions/KrAction.h"
#include "combat/actions/PCActor.h"
#include "combat/actions/WeaponActor.h"
#include "combat/monsters/FreeDirection.h"
#include "combat/monsters/MonsterActor.h"
#include "combat/monsters/MonsterInfo.h"
#include "engine/core/Clock.h"
#include "framework/ObjectPoolMgr.h"
#include "framework/VoMath.h"

namespace {

// Compared exactly, so only -1 turns the volleys off. An interval of 0 would throw one on every
// physics step.
constexpr float NoVolley = -1.0f;
constexpr float HitReach = 1.0f;
constexpr float BossHitReach = 1.5f;
constexpr int VolleyShots = 5;
// Five shots at 72 degrees close a full circle, so the two constants must change together.
constexpr float VolleyAngle = 72.0f;

PCActor* WaveHero()
{
    const MonsterInfo* waves = MonsterInfo::Instance();
    return waves != nullptr ? waves->pPCActor.get() : nullptr;
}

}  // namespace

CollsionMoveAttackAction::CollsionMoveAttackAction(eAction eStateID, std::string strAnimName, KrAction* krAction,
                                                   eAction eNext, float fMoveSpeedRatio, bool bDirection, int iCount,
                                                   float fCrateTime)
    : LocalAction(eStateID, std::move(strAnimName), krAction), m_iMaxCount(iCount), m_iCount(iCount),
      m_fCrateThrowTime(fCrateTime), m_fAccumCrateThrowTime(fCrateTime), m_eNext(eNext),
      m_fMoveSpeedRatio(fMoveSpeedRatio), m_bDirection(bDirection)
{
}

MonsterActor* CollsionMoveAttackAction::Monster() const
{
    return m_KrAction != nullptr ? m_KrAction->GetActor<MonsterActor>() : nullptr;
}

void CollsionMoveAttackAction::OnEnter(eAction m_eStateID, int iFrame)
{
    // Reset ahead of the checks below, so a new charge does not inherit the spent bounces or the
    // used hit of the last one.
    m_fAccumCrateThrowTime = m_fCrateThrowTime;
    m_iCount = m_iMaxCount;
    m_bOneCheck = true;
    MonsterActor* monster = Monster();
    if (monster != nullptr) {
        monster->m_bIsCollision = false;
    }
    LocalAction::OnEnter(m_eStateID, iFrame);
    if (monster == nullptr || !monster->m_MonsterData) {
        return;
    }
    const engine::Vector3 at = monster->transform().position();
    const PCActor* hero = WaveHero();
    if (m_bDirection && hero != nullptr) {
        // The hero's position is read once here. The leg stays straight even if he moves away.
        const engine::Vector3 d = VoMath::GetDirection(at, hero->transform().position(), true);
        m_vDirection = FreeDirection::Search(at, d, m_fMoveSpeedRatio * monster->m_MonsterData->MoveSpeed);
    } else {
        m_vDirection = monster->transform().forward();
    }
}

void CollsionMoveAttackAction::OnFixedUpdate(eAction m_eStateID)
{
    LocalAction::OnFixedUpdate(m_eStateID);
    MonsterActor* monster = Monster();
    if (monster == nullptr || !monster->m_MonsterData) {
        return;
    }
    const float step = static_cast<float>(engine::Clock::FixedDeltaTime);
    const MonsterData& row = *monster->m_MonsterData;
    // The distance is speed times ratio times step: AttackSpeed 4 with ratio 1.5 and a 0.02 s step
    // asks for 0.12 units. A zero normal means nothing was hit.
    const engine::Vector3 normal =
        monster->SetPosition(m_vDirection * (row.AttackSpeed * m_fMoveSpeedRatio * step), true, true, 0.1f);

    PCActor* hero = WaveHero();
    // Closeness alone would hurt the hero on every step of the overlap, so the flag is spent on
    // the first hit and comes back only at a wall.
    if (m_bOneCheck && hero != nullptr &&
        engine::Vector3::Distance(monster->transform().position(), hero->transform().position()) <
            (monster->m_bBoss ? BossHitReach : HitReach)) {
        m_bOneCheck = false;
        hero->SetDamege(row.Attack1, false, 0.0, monster, "", true, true, eMonsterType::None);
    }

    if (normal != engine::Vector3::zero()) {
        m_bOneCheck = true;
        // With a count of 2 the first two walls turn the charge (2 to 1, 1 to 0) and the third
        // ends it. A negative count only moves further from 0, so it never ends here.
        if (m_iCount != 0) {
            // A boss aims at the hero again at each bounce. Others mirror their heading on the
            // wall.
            if (monster->m_bBoss && hero != nullptr) {
                m_vDirection = VoMath::GetDirection(monster->transform().position(), hero->transform().position(), true);
            } else {
                m_vDirection = engine::Vector3::Reflect(m_vDirection, normal);
            }
        } else {
            m_KrAction->ChangeToState(m_eNext, 0.2f);
        }
        m_iCount -= 1;
    }

    if (m_fCrateThrowTime == NoVolley) {
        return;
    }
    m_fAccumCrateThrowTime -= step;
    if (m_fAccumCrateThrowTime <= 0.0f) {
        // The timer restarts from the full interval, so time overrun in this step is not carried
        // into the next one.
        m_fAccumCrateThrowTime = m_fCrateThrowTime;
        ThrowVolley(*monster);
    }
}

void CollsionMoveAttackAction::ThrowVolley(MonsterActor& monster)
{
    ObjectPoolMgr* pools = ObjectPoolMgr::Instance();
    if (pools == nullptr) {
        return;
    }
    const engine::Vector3 at = monster.transform().position();
    // The shots leave at 0, 72, 144, 216 and 288 degrees around world up, whatever way the monster
    // faces. An object the pool cannot supply costs only its own shot.
    for (int i = 0; i < VolleyShots; ++i) {
        engine::SceneObject* object = pools->CrateLineObject(eWeapon::Poison2, false);
        WeaponActor* shot = object != nullptr ? object->getComponent<WeaponActor>() : nullptr;
        if (shot == nullptr) {
            continue;
        }
        const engine::Quaternion turn = engine::Quaternion::AngleAxis(VolleyAngle * static_cast<float>(i), engine::Vector3::up());
        shot->SetFlyTime(2.0f, 0.5f, 5.0f);
        // The start height is fixed at 0.5 instead of following the monster. MonsterData is read
        // unchecked, so the caller must have tested it.
        shot->SetStartPosition(engine::Vector3(at.x, 0.5f, at.z), turn, turn * engine::Vector3::forward(), *m_KrAction,
                               monster.m_MonsterData->AttackSpeed, nullptr, true, nullptr, 0, 0, 0, 0.0, 1.5f, false, false);
    }
}

void CollsionMoveAttackAction::OnEndAnim(eAction m_eStateID, int iFrame)
{
    LocalAction::OnEndAnim(m_eStateID, iFrame);
    // The end of the clip ends the charge even when bounces remain.
    m_KrAction->ChangeToState(m_eNext, 0.2f);
}
