#pragma once
// A plain state without a follow-up; no set-up of the game creates one.

#include "combat/actions/LocalAction.h"

class ControllMoveAction : public LocalAction {
public:
    ControllMoveAction(eAction eStateID, std::string strAnimName, KrAction* krAction)
        : LocalAction(eStateID, std::move(strAnimName), krAction)
    {
    }
};
