#pragma once
// Calls from the account records up to the screens that stand above them (the in-game HUD, the
// shop page). The account cannot name those classes; each screen fills its hooks when it wakes and
// empties them when it goes. An empty hook does nothing, which is what a redraw should do while its
// screen does not exist.

#include <functional>

/// The screen hooks of the current world (kept per engine world). Main thread only.
class AccountHooks {
public:
    /// HUD: redraw the gold label (InGameUIMgr.Update_Gold).
    std::function<void()> Update_Gold;
    /// HUD: redraw the diamond label (InGameUIMgr.Update_Diamond).
    std::function<void()> Update_Diamond;
    /// HUD: redraw the volt label (InGameUIMgr.Update_Volt).
    std::function<void()> Update_Volt;
    /// HUD: the first clear of a new furthest stage (InGameUIMgr.ShowFirstBossHunt).
    std::function<void()> ShowFirstBossHunt;
    /// HUD: show (true) or hide (false) the new-inventory badge (badge 2 of InGameUIMgr.gos_noti).
    std::function<void(bool)> Set_InventoryBadge;
    /// Shop page: redraw its gold label (Menu_Shop.Set_GoldText).
    std::function<void()> Set_GoldText;
    /// Shop page: redraw its diamond label (Menu_Shop.Set_Dia).
    std::function<void()> Set_Dia;

    /// The hooks of the current world; all empty in a new world.
    static AccountHooks& Current();

    /// Calls `hook` when it is set.
    static void Call(const std::function<void()>& hook)
    {
        if (hook) {
            hook();
        }
    }
};
