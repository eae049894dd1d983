#pragma once
// What the HUD's guide-quest navigation opens in the shop page.
//
// The page is a shop screen, above play, and a page of the in-game menu; its link component (the
// account's Menu_ShopBase) derives from this class, which registers it a second time under its own
// slot, so that the HUD can select a tab without naming the page. While no page exists nothing opens.

#include "account/Menu_ShopBase.h"
#include "framework/Registered.h"

/// The shop page's tabs as the HUD sees them; registered when the page's link wakes.
class ShopTabsBase : public Menu_ShopBase {
public:
    /// The registered link of the current world, or null.
    static ShopTabsBase* Current() { return Registered<ShopTabsBase>::get(); }

    /// Registers this object here and as the account's shop page.
    void Awake() override
    {
        Menu_ShopBase::Awake();
        Registered<ShopTabsBase>::set(this);
    }

    /// Shows the draws tab.
    virtual void OnClick_Tab_Drawlots() {}
    /// Shows the item stores tab.
    virtual void OnClick_Tab_Item() {}
};
