#pragma once
// A plain state; no set-up of the game creates one.

#include "combat/actions/LocalAction.h"

class AutoNextAction : public LocalAction {
public:
    AutoNextAction() = default;
};
