#pragma once
// The in-game HUD. For now only its registered instance (kept in InGameUIMgrBase so that the
// framework's Single::InGameUI can reach it).

#include "combat/actions/InGameUIMgrCombatBase.h"

/// The in-game HUD.
class InGameUIMgr : public InGameUIMgrCombatBase {
public:
    /// The HUD, set when its object wakes; null outside the in-game scene.
    static InGameUIMgr* Instance();
};
