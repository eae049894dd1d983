#pragma once
// The action machine of a combat object: states by id, exactly one current, driven by clip ends.

#include <cstddef>
#include <memory>
#include <vector>

#include "combat/actions/ActionState.h"
#include "combat/actions/Actor.h"
#include "combat/actions/eAction.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class PCActor;

/// The registered states of a machine, in a table indexed by their ids: the machine looks its current
/// state up several times each physics step, and the ids are small numbers.
class ActionStateTable {
public:
    /// The state of an id, or null.
    ActionState* find(eAction id) const
    {
        const auto at = static_cast<std::size_t>(id);
        return at < slots_.size() ? slots_[at].get() : nullptr;
    }
    /// Registers a state under its own id, replacing an earlier one of that id.
    ActionState& put(std::unique_ptr<ActionState> state)
    {
        const auto at = static_cast<std::size_t>(state->m_eStateID);
        if (at >= slots_.size()) {
            slots_.resize(at + 1);
        }
        if (!slots_[at]) {
            ++count_;
        }
        slots_[at] = std::move(state);
        return *slots_[at];
    }
    void clear()
    {
        slots_.clear();
        count_ = 0;
    }
    bool empty() const { return count_ == 0; }
    std::size_t size() const { return count_; }
    /// Calls `visit(id, state)` for each registered state, by id.
    template <class Visit>
    void forEach(Visit visit) const
    {
        for (std::size_t at = 0; at < slots_.size(); ++at) {
            if (slots_[at]) {
                visit(static_cast<eAction>(at), *slots_[at]);
            }
        }
    }

private:
    std::vector<std::unique_ptr<ActionState>> slots_;
    std::size_t count_ = 0;
};

/// A state machine owned by one actor. Its owner ticks it from its physics step (FixedUpdate) and, for
/// heroes, its late update. A change cross-fades the owner's clip player to the new state's clip; the
/// first physics step after the player stopped delivers the end of the clip once per change.
class KrAction {
public:
    KrAction() = default;
    KrAction(const KrAction&) = delete;
    KrAction& operator=(const KrAction&) = delete;
    virtual ~KrAction();

    /// The current state id; preset by the set-up, None before.
    eAction m_eStateID = eAction::None;
    /// The previous state id.
    eAction m_eBeforeStateID = eAction::None;
    /// The pending next state, taken at the end of the current clip (None: none).
    eAction m_eNextStateID = eAction::None;
    int m_iLastUpdateFrame = 0;
    /// The tick handed to OnEndAnim; nothing advances it.
    int m_iCurFixedTic = 0;
    /// Cross-fade time of the last clip change, seconds.
    float m_fFadeValue = 0.0f;
    /// Knock-back slide speed a hitter leaves for the victim's damage state.
    float m_fDamageMoveSpeed = 0.0f;
    /// The owner.
    engine::Ref<Actor> m_pActor;
    /// Pause: every change plays its clip at speed 0 and sets TimeScale to 0.
    bool m_bIsPause = false;
    /// Machine-wide clip speed factor.
    float TimeScale = 1.0f;
    /// The registered states.
    ActionStateTable m_dicState;
    /// The owner model's clip player; null for none (states change and tick, no clip end fires).
    engine::Ref<engine::ClipPlayer> m_pAnimation;
    /// The owner as a hero, null otherwise.
    engine::Ref<PCActor> m_PCActor;
    /// The owner as a monster, null otherwise (bound by the monster machine's set-up).
    engine::Ref<Actor> m_MobActor;
    /// The end-of-clip event is armed.
    bool m_bEndAniCallback = true;

    /// Binds the owner and its clip player.
    void init(engine::ClipPlayer* animation, Actor* pActor);
    /// Registers a state under its own id, replacing an earlier one of that id.
    ActionState& CreateState(std::unique_ptr<ActionState> actionState);

    /// Changes state. False, with nothing changed, without an owner, when the owner is dead and the
    /// target is not Die, or for an unregistered id; a non-None eNextStateID is stored as the pending
    /// state first (also when the change is then refused). A change to the current state only runs its
    /// OnEnter(id, 0) again and answers false. Hooks run while the old id is still current.
    virtual bool ChangeToState(eAction eStateID, float fFadeValue = 0.2f, eAction eNextStateID = eAction::None);
    /// One physics step: the state's OnFixedUpdate, then the end of its clip (once), then StatFixedUpdate.
    virtual void FixedUpdate();
    /// The current state's late hook.
    virtual void LateUpdate();
    /// The per-step stat hook; empty.
    virtual void StatFixedUpdate() {}

    /// The registered state of an id, or null.
    ActionState* GetStateInfo(eAction eStateID) const;
    /// The current state, or null.
    ActionState* GetStateInfo() const { return GetStateInfo(m_eStateID); }
    bool IsState(eAction eStateID) const { return m_eStateID == eStateID; }
    eAction GetCurrentState() const { return m_eStateID; }

    /// Normalised play time of the current state's clip (0 at its start, 1 at the end of one play).
    float GetAniNow() const;
    /// Whether the current state's clip loops.
    bool IsLoopAni() const;
    /// Plays the current state's clip again from its start without a fade (does not arm the clip end).
    void PlayAnimation();
    /// Clip speed of a state = its m_fTimeScale x fTimeSclae; 0 samples the pose at once.
    void SetAnimSpeed(eAction eStateID, float fTimeSclae);
    void SetAnimSpeed(float fTimeSclae) { SetAnimSpeed(m_eStateID, fTimeSclae); }
    /// Runs the clip change of a state change for the current state itself.
    void ResetAnimToNowState(float fFadeValue);
    /// Makes a registered state current without hooks, sets its tick to the steps of fTime and plays its
    /// clip from fTime seconds.
    void SetPlayToSample(eAction eStateID, float fTime);
    /// Physics steps per second (50).
    static int GetFixedTicPerSecond();
    /// True for a monster's machine; the projectiles ask this each physics step.
    virtual bool IsMonsterMachine() const { return false; }
    /// False in Attck, Attck2, Die and Attck3, true in every other state.
    bool IsBodyCollsionCheck() const;

    /// The owner's component of type T, or null.
    template <class T>
    T* GetActor() const
    {
        Actor* owner = m_pActor.get();
        return owner != nullptr ? owner->gameObject().getComponent<T>() : nullptr;
    }
    /// The owner's world position, zero without an owner.
    engine::Vector3 GetPosition() const;

private:
    /// Step 6 of a change: the leaving state's OnChangeAnim, the cross-fade and the speed.
    void ChangeClip(ActionState& next, float fFadeValue);
    /// The clip player holding the state's clip, or null.
    engine::ClipPlayer* PlayerWithClip(const ActionState& state) const;
};
