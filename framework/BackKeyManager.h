#pragma once
// The device back key: a stack of the open windows' close actions.
//
// Contract for windows: a window pushes its own close action when it opens; that action hides the
// window and removes itself from the stack. The back key only runs the newest action.

#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Component.h"

/// The back-key stack; one per run, kept across scene loads.
class BackKeyManager : public engine::Component {
public:
    /// While true the back key does nothing (a wait a window must not be closed in).
    bool CantBack = false;
    /// The close actions of the open windows, oldest first.
    std::vector<engine::Action<>> list_action;

    /// The manager, made on first use as an object "BackKeyManager" that survives scene loads.
    static BackKeyManager* Instance();

    /// Pushes `_act` unless an equal action (same target and method) is anywhere on the stack.
    void Add_BackKeyAction(const engine::Action<>& _act);
    /// With true clears the stack; with false removes the newest entry (nothing when empty).
    void Del_BackKeyAction(bool _alldelete);
    /// Removes the entry equal to `_act` wherever it stands; nothing when it is not on the stack.
    /// Windows close through this, so that a window opened above them keeps its own entry.
    void Remove_BackKeyAction(const engine::Action<>& _act);

    /// The back-key test: runs the newest action (it stays on the stack), or with an empty stack asks
    /// whether to quit; nothing while the touch blocker is shown or CantBack is set.
    void Update() override;

private:
    void quitNow();
};
