#pragma once
// What the HUD's guide-quest navigation opens in the options window.
//
// The window is a social screen, above play; it derives from this class, so that the HUD can open its
// coupon entry without naming it. While no window exists nothing opens.

#include "framework/Registered.h"

/// The options window as the HUD sees it; registered when its object wakes.
class OptionUIBase : public RegisteredBase<OptionUIBase> {
public:
    /// Opens the coupon entry (it keeps its own guide-quest gate).
    virtual void OnClick_Coupon() {}
};
