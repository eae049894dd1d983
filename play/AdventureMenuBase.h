#pragma once
// What the scene driver calls of the adventure lobby when a side mode ends, and what the HUD's guide
// quest navigation opens in it.
//
// The lobby is a social screen, above play; it derives from this class, so that the driver can open it
// on the right tab without naming it. While no lobby exists nothing opens.

#include "framework/Registered.h"

/// The adventure lobby as the driver sees it; registered when its object wakes.
class AdventureMenuBase : public RegisteredBase<AdventureMenuBase> {
public:
    /// Opens the lobby (adventure camera, back key, daily tickets, time-attack tab).
    virtual void Set() {}
    /// Shows one tab and hides the other two.
    virtual void OnClick_TimeAttack() {}
    virtual void OnClick_PVP() {}
    virtual void OnClick_GolVolAttack() {}
    /// Opens the duel tab's deck editor.
    virtual void OnClick_ChagneDeck() {}
};
