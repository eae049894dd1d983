#pragma once
// The usual base of concrete states: an entry flag and a fixed follow-up taken at the end of the clip.

#include "combat/actions/ActionState.h"

/// A state that, at the end of its clip, first takes the machine's pending next state, then its own
/// fixed follow-up.
class LocalAction : public ActionState {
public:
    LocalAction() = default;
    /// Id, clip, owning machine and fixed follow-up (None: none); clip speed 1.
    LocalAction(eAction eStateID, std::string strAnimName, KrAction* krAction, eAction eNext = eAction::None)
        : ActionState(eStateID, std::move(strAnimName), krAction), m_eNextAction(eNext)
    {
    }

    /// True from entry to exit.
    bool m_bRealStart = false;

    /// An empty hook that some constructors call last.
    virtual void Init() {}

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnExit(eAction m_eStateID, int iFrame) override;
    void OnEndAnim(eAction m_eStateID, int iFrame) override;
    void OnFixedUpdate(eAction /*m_eStateID*/) override {}
    void LateUpdate(eAction /*m_eStateID*/) override {}

    eAction NextAction() const { return m_eNextAction; }

private:
    eAction m_eNextAction = eAction::None;
};
