#pragma once
// The part of the shop page that the account records call.
//
// Menu_Shop lives in shop/, above the account; it derives from this class, so that a change of money
// redraws the page's labels without the account naming it. While the page does not exist nothing is
// redrawn.

#include "framework/Registered.h"

/// The shop page as the account sees it; registered when its object wakes.
class Menu_ShopBase : public RegisteredBase<Menu_ShopBase> {
public:
    /// Redraws the page's gold label.
    virtual void Set_GoldText() {}
    /// Redraws the page's diamond label.
    virtual void Set_Dia() {}
};
