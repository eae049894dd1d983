/*
 * Places the monster at a start point on entry, then moves it by a fixed world offset each physics
 * step until it is near the stop point. The stop point is only a finish test and does not steer,
 * so it has to lie within reach of the straight path from the start.
 */
#include "combat/monsters/ComBackFlyAction.h"

#include "combat/actions/KrAction.h"
#include "engine/core/Clock.h"
#include "framework/VoMath.h"

namespace {

constexpr float FlySpeed = 7.0f;
constexpr float StopReach = 1.0f;

}  // namespace

ComBackFlyAction::ComBackFlyAction(eAction eStateID, std::string strAnimName, KrAction* krAction, engine::Vector3 vStartPos,
                                   engine::Vector3 _vStopPos, eAction _eNextAction, float fAniSpeed)
    : LocalAction(eStateID, std::move(strAnimName), krAction), listStartPoint{vStartPos}, vStopPos(_vStopPos),
      eNextAction(_eNextAction)
{
    m_fTimeScale = fAniSpeed;
}

void ComBackFlyAction::OnEnter(eAction m_eStateID, int iFrame)
{
    if (Actor* monster = m_KrAction != nullptr ? m_KrAction->m_pActor.get() : nullptr) {
        monster->transform().setPosition(listStartPoint.front());
    }
    LocalAction::OnEnter(m_eStateID, iFrame);
}

void ComBackFlyAction::OnFixedUpdate(eAction m_eStateID)
{
    LocalAction::OnFixedUpdate(m_eStateID);
    Actor* monster = m_KrAction != nullptr ? m_KrAction->m_pActor.get() : nullptr;
    if (monster == nullptr) {
        return;
    }
    const float step = static_cast<float>(engine::Clock::FixedDeltaTime);
    // At a 0.02 s step this is 0.14 units, well below the reach of 1, so a step cannot jump over
    // the stop zone.
    monster->SetPosition(engine::Vector3::back() * (FlySpeed * step), true, false, 0.1f);
    if (VoMath::VectorLen(monster->transform().position(), vStopPos, true) < StopReach) {
        m_KrAction->ChangeToState(eNextAction, 0.2f);
    }
}
