/*
 * Walks a monster for a random time along one heading and then hands over to the next state.
 * OnEnter draws the time and a random heading and lets FreeDirection adjust it for the whole
 * distance to be covered; OnFixedUpdate steers toward that heading, moves the monster and counts
 * the time down.
 */
#include "combat/monsters/NowPositonToCircleMoveAction.h"

#include "combat/actions/KrAction.h"
#include "combat/monsters/FreeDirection.h"
#include "combat/monsters/MonsterActor.h"
#include "engine/core/Clock.h"
#include "framework/Single.h"
#include "framework/VoPhysicsSGT.h"
#include "framework/VoUtil.h"

namespace {

// The aim point is set this far ahead of the current position in each step, so it moves along with
// the monster and keeps the steering directed along m_vDirection.
constexpr float SteerAhead = 10.0f;

}  // namespace

NowPositonToCircleMoveAction::NowPositonToCircleMoveAction(eAction eStateID, std::string strAnimName, KrAction* krAction,
                                                           eAction eNextAction, float _fHomming, float fMoveTime)
    : LocalAction(eStateID, std::move(strAnimName), krAction), m_eNextAction(eNextAction), m_fHomming(_fHomming),
      m_fMoveTime(fMoveTime)
{
}

MonsterActor* NowPositonToCircleMoveAction::Monster() const
{
    return m_KrAction != nullptr ? m_KrAction->GetActor<MonsterActor>() : nullptr;
}

void NowPositonToCircleMoveAction::OnEnter(eAction m_eStateID, int iFrame)
{
    MonsterActor* monster = Monster();
    if (monster != nullptr) {
        monster->m_bIsCollision = true;
    }
    LocalAction::OnEnter(m_eStateID, iFrame);
    m_fRunActionTime = VoUtil::RandomRange(m_fMoveTime, m_fMoveTime + 1.0f);
    const float start = static_cast<float>(VoUtil::RandomRange(0, 359));
    m_vDirection = engine::Quaternion::AngleAxis(start, engine::Vector3::up()) * engine::Vector3::forward();
    if (monster != nullptr && monster->m_MonsterData) {
        // The length searched is time multiplied by speed: 2 seconds at speed 3 ask for 6 units.
        m_vDirection = FreeDirection::Search(monster->transform().position(), m_vDirection,
                                             m_fRunActionTime * monster->m_MonsterData->MoveSpeed);
    }
}

void NowPositonToCircleMoveAction::OnFixedUpdate(eAction m_eStateID)
{
    // Once the time has run out nothing more happens here, so the state change below is requested
    // once per entry.
    if (m_fRunActionTime <= 0.0f) {
        return;
    }
    LocalAction::OnFixedUpdate(m_eStateID);
    m_fRunActionTime -= static_cast<float>(engine::Clock::FixedDeltaTime);
    MonsterActor* monster = Monster();
    if (monster != nullptr && monster->m_MonsterData) {
        const engine::Vector3 from = monster->transform().position();
        engine::Vector3 to = from;
        engine::Vector3 heading = monster->transform().forward();
        Single::Physics()->GuidedMissile(to, heading, from + m_vDirection * SteerAhead, m_fHomming,
                                         monster->m_MonsterData->MoveSpeed, engine::Vector3::zero(), false, true);
        // The steered position is turned back into an offset, since SetPosition is given a step
        // and not a place.
        monster->SetPosition(to - from, true, true, 0.1f);
    }
    if (m_fRunActionTime <= 0.0f) {
        m_KrAction->ChangeToState(m_eNextAction == eAction::None ? eAction::Idle : m_eNextAction, 0.2f);
    }
}
