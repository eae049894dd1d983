#pragma once
// The in-game scene's driver. For now only what the framework reads of it: the registered instance
// and the running play mode (m_eGameMode, kept in MainToIngameBase so the scheduler can read it).

#include "combat/actions/MainToIngameCombatBase.h"

/// The in-game scene's driver.
class MainToIngame : public MainToIngameCombatBase {
public:
    /// The driver of the in-game scene, set when its object wakes; null before the in-game scene
    /// has been loaded and once the driver is gone.
    static MainToIngame* Instance();
};
