/*
 * Runs an actor's state machine: it finds states by id, swaps them with a clip change and turns a
 * stopped clip into one OnEndAnim call. ChangeToState starts the clip, runs the exit and entry
 * hooks and only then moves the ids. FixedUpdate steps the current state and watches the clip
 * player; an OnEndAnim that changes state leads back into ChangeToState. An owner must be bound
 * before changes are accepted, while a missing clip player only leaves out the animation part.
 */
#include "combat/actions/KrAction.h"

#include <cmath>

#include "combat/actions/PCActor.h"
#include "engine/core/Clock.h"
#include "engine/core/SceneObject.h"

KrAction::~KrAction() = default;

void KrAction::init(engine::ClipPlayer* animation, Actor* pActor)
{
    m_pActor = pActor;
    m_PCActor = dynamic_cast<PCActor*>(pActor);
    // Cleared on every init, so a monster's set-up has to bind it afterwards.
    m_MobActor.reset();
    m_pAnimation = animation;
}

ActionState& KrAction::CreateState(std::unique_ptr<ActionState> actionState)
{
    return m_dicState.put(std::move(actionState));
}

ActionState* KrAction::GetStateInfo(eAction eStateID) const
{
    return m_dicState.find(eStateID);
}

bool KrAction::ChangeToState(eAction eStateID, float fFadeValue, eAction eNextStateID)
{
    const Actor* owner = m_pActor.get();
    if (owner == nullptr) {
        return false;
    }
    if (owner->m_bDie && eStateID != eAction::Die) {
        return false;
    }
    if (eNextStateID != eAction::None) {
        m_eNextStateID = eNextStateID;
    }
    ActionState* next = GetStateInfo(eStateID);
    if (next == nullptr) {
        return false;
    }
    // Re-entry by itself neither restarts the clip nor arms its end again, so an end already
    // delivered is not repeated.
    if (eStateID == m_eStateID) {
        next->OnEnter(eStateID, 0);
        return false;
    }
    next->InitToValue();
    if (m_pAnimation) {
        ChangeClip(*next, fFadeValue);
    }
    if (ActionState* leaving = GetStateInfo(m_eStateID)) {
        leaving->OnExit(leaving->m_eStateID, leaving->m_iFrame);
    }
    m_bEndAniCallback = true;
    next->OnEnter(eStateID, next->m_iFrame);
    // Read after OnEnter: a change made inside it is recorded as the previous state.
    m_eBeforeStateID = m_eStateID;
    // The outer change wins: if OnEnter moved the machine to another state, that id is overwritten
    // here.
    m_eStateID = eStateID;
    return true;
}

void KrAction::ChangeClip(ActionState& next, float fFadeValue)
{
    engine::ClipPlayer* player = m_pAnimation.get();
    ActionState* current = GetStateInfo(m_eStateID);
    if (current != nullptr) {
        current->OnEventChangeAnim(next.m_eStateID);
    }
    m_fFadeValue = fFadeValue;
    // Without a registered current state, as on a first change from None, there is no fade;
    // SetAnimSpeed below then plays the clip if the player already holds it and the speed is not
    // 0.
    if (current != nullptr && !next.m_strAnimClip.empty()) {
        player->addRuntimeClip(next.m_strAnimClip);
        player->crossFade(next.m_strAnimClip, fFadeValue);
    }
    next.InitToValue();
    float speed = TimeScale;
    if (m_bIsPause) {
        // The zero stays stored, so changes after the pause also run at speed 0 until TimeScale is
        // set again.
        TimeScale = 0.0f;
        speed = 0.0f;
    }
    SetAnimSpeed(next.m_eStateID, speed);
}

void KrAction::FixedUpdate()
{
    if (ActionState* state = GetStateInfo(m_eStateID)) {
        state->OnFixedUpdate(m_eStateID);
    }
    // Looked up again: the step may have changed state.
    ActionState* state = GetStateInfo(m_eStateID);
    if (state == nullptr) {
        return;
    }
    const engine::ClipPlayer* player = m_pAnimation.get();
    if (player != nullptr && !player->isPlaying() && m_bEndAniCallback) {
        // Disarmed before the hook, because a state change inside OnEndAnim arms it again;
        // clearing it afterwards would lose the new clip's end.
        m_bEndAniCallback = false;
        state->OnEndAnim(m_eStateID, m_iCurFixedTic);
    }
    StatFixedUpdate();
}

void KrAction::LateUpdate()
{
    if (ActionState* state = GetStateInfo(m_eStateID)) {
        state->LateUpdate(m_eStateID);
    }
}

engine::ClipPlayer* KrAction::PlayerWithClip(const ActionState& state) const
{
    engine::ClipPlayer* player = m_pAnimation.get();
    // Callers turn this null into their neutral answer: time 0, not looping, or no action.
    if (player == nullptr || state.m_strAnimClip.empty() || !player->hasClip(state.m_strAnimClip)) {
        return nullptr;
    }
    return player;
}

float KrAction::GetAniNow() const
{
    const ActionState* state = GetStateInfo();
    const engine::ClipPlayer* player = state != nullptr ? PlayerWithClip(*state) : nullptr;
    return player != nullptr ? player->normalizedTime(state->m_strAnimClip) : 0.0f;
}

bool KrAction::IsLoopAni() const
{
    const ActionState* state = GetStateInfo();
    const engine::ClipPlayer* player = state != nullptr ? PlayerWithClip(*state) : nullptr;
    return player != nullptr && player->wrapMode(state->m_strAnimClip) == engine::WrapMode::Loop;
}

void KrAction::PlayAnimation()
{
    const ActionState* state = GetStateInfo();
    if (engine::ClipPlayer* player = state != nullptr ? PlayerWithClip(*state) : nullptr) {
        player->play(state->m_strAnimClip);
    }
}

void KrAction::SetAnimSpeed(eAction eStateID, float fTimeSclae)
{
    const ActionState* state = GetStateInfo(eStateID);
    engine::ClipPlayer* player = state != nullptr ? PlayerWithClip(*state) : nullptr;
    if (player == nullptr) {
        return;
    }
    // A state factor of 1.5 with a machine factor of 0.5 plays at 0.75.
    player->setSpeed(state->m_strAnimClip, state->m_fTimeScale * fTimeSclae);
    if (fTimeSclae == 0.0f) {
        player->sample();
    } else if (!player->isPlaying(state->m_strAnimClip)) {
        player->play(state->m_strAnimClip);
    }
}

void KrAction::ResetAnimToNowState(float fFadeValue)
{
    if (ActionState* state = GetStateInfo(); state != nullptr && m_pAnimation) {
        // The state is both the leaving and the next one, so it gets its own OnEventChangeAnim,
        // but no exit or entry hook.
        ChangeClip(*state, fFadeValue);
    }
}

void KrAction::SetPlayToSample(eAction eStateID, float fTime)
{
    ActionState* state = GetStateInfo(eStateID);
    if (state == nullptr) {
        return;
    }
    // The previous id and the armed flag stay as they were.
    m_eStateID = eStateID;
    // At 50 steps per second, 0.25 s gives 12.5, rounded to tick 13.
    state->m_iFixedTic = static_cast<int>(std::lround(static_cast<float>(GetFixedTicPerSecond()) * fTime));
    engine::ClipPlayer* player = m_pAnimation.get();
    if (player == nullptr || state->m_strAnimClip.empty() || !player->addRuntimeClip(state->m_strAnimClip)) {
        return;
    }
    player->setTime(state->m_strAnimClip, fTime);
    player->resume(state->m_strAnimClip);
    player->sample();
}

int KrAction::GetFixedTicPerSecond()
{
    // Rounded, since the quotient may fall just below the whole number and a plain cast would lose
    // a step.
    return static_cast<int>(std::lround(1.0 / engine::Clock::FixedDeltaTime));
}

bool KrAction::IsBodyCollsionCheck() const
{
    switch (m_eStateID) {
    case eAction::Attck:
    case eAction::Attck2:
    case eAction::Die:
    case eAction::Attck3: return false;
    default: return true;
    }
}

engine::Vector3 KrAction::GetPosition() const
{
    const Actor* owner = m_pActor.get();
    return owner != nullptr ? owner->GetPosition(false) : engine::Vector3{};
}
