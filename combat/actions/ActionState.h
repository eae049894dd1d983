#pragma once
// One state of an action machine: its id, its clip and its hooks.

#include <string>

#include "combat/actions/eAction.h"

class KrAction;

/// The base of every state. The hooks are empty; the machine calls them (never OnFrameUpdate).
class ActionState {
public:
    ActionState() = default;
    ActionState(eAction eStateID, std::string strAnimClip, KrAction* krAction, float fTimeScale = 1.0f)
        : m_KrAction(krAction), m_eStateID(eStateID), m_strAnimClip(std::move(strAnimClip)), m_fTimeScale(fTimeScale)
    {
    }
    virtual ~ActionState() = default;

    /// The owning machine.
    KrAction* m_KrAction = nullptr;
    /// The state's id (its key in the machine).
    eAction m_eStateID = eAction::None;
    /// The clip name; empty: the state plays no clip (the previous one goes on).
    std::string m_strAnimClip;
    /// Physics steps of this entry: 0 on entry; SetPlayToSample sets it.
    int m_iFixedTic = 0;
    int m_iFrameFromTic = 0;
    int m_iBeforeFrameFromTic = 0;
    /// -1 on entry; handed to OnEnter and OnExit.
    int m_iFrame = -1;
    int m_iBeforeFrame = -1;
    /// The state's clip speed factor.
    float m_fTimeScale = 1.0f;
    float m_fBeforeEndOfInterpolation = 0.0f;
    float m_fPauseTime = 0.0f;

    virtual void OnEnter(eAction /*m_eStateID*/, int /*iFrame*/) {}
    virtual void OnExit(eAction /*m_eStateID*/, int /*iFrame*/) {}
    virtual void OnEndAnim(eAction /*m_eStateID*/, int /*iFrame*/) {}
    /// Called on the state being left with the id of the state being entered, just before the cross-fade.
    virtual void OnChangeAnim(eAction /*m_eStateID*/, int /*iFrame*/) {}
    virtual void OnFrameUpdate(eAction /*m_eStateID*/, int /*iFrame*/) {}
    virtual void OnFixedUpdate(eAction /*m_eStateID*/) {}
    virtual void LateUpdate(eAction /*m_eStateID*/) {}

    /// The entry reset of the counters.
    void InitToValue()
    {
        m_iBeforeFrame = -1;
        m_iFixedTic = 0;
        m_iFrameFromTic = 0;
        m_iBeforeFrameFromTic = 0;
        m_iFrame = -1;
    }
    void OnEventEnter() { OnEnter(m_eStateID, m_iFrame); }
    void OnEventExit() { OnExit(m_eStateID, m_iFrame); }
    void OnEventEndAnim(int iFrame) { OnEndAnim(m_eStateID, iFrame); }
    void OnEventChangeAnim(eAction eChangeState) { OnChangeAnim(eChangeState, 0); }
};
