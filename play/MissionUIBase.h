#pragma once
// What the HUD's guide-quest navigation opens in the missions window.
//
// The window is a social screen, above play; it derives from this class, so that the HUD can show the
// tab a quest step names without naming the window. While no window exists nothing opens.

#include "framework/Registered.h"

/// The missions window as the HUD sees it; registered when its object wakes.
class MissionUIBase : public RegisteredBase<MissionUIBase> {
public:
    /// Shows the daily missions tab.
    virtual void OnClick_DailyMission() {}
    /// Shows the achievements tab.
    virtual void OnClick_Achievement() {}
};
