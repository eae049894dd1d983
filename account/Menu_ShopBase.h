#pragma once
// The part of the shop page that the account records call.
//
// Menu_Shop lives in shop/, above the account; it derives from this class, so that a change of money
// redraws the page's labels without the account naming it. While the page does not exist nothing is
// redrawn.

#include <cstddef>
#include <vector>

#include "account/BadgeList.h"
#include "framework/Registered.h"

/// The shop page as the account sees it; registered when its object wakes.
class Menu_ShopBase : public RegisteredBase<Menu_ShopBase> {
public:
    /// The badge objects, shown by activating them.
    std::vector<engine::Ref<engine::SceneObject>> gos_noti;

    /// Index of the badge of a ready draw advert in gos_noti.
    static constexpr std::size_t DrawAdvertBadge = 0;
    /// Index of the badge of a ready diamond or gold advert in gos_noti.
    static constexpr std::size_t CurrencyAdvertBadge = 1;

    /// Shows or hides badge `index`; nothing when the page has no such badge.
    virtual void SetBadge(std::size_t index, bool bShow) { SetBadgeObject(gos_noti, index, bShow); }
    /// Redraws the page's gold label.
    virtual void Set_GoldText() {}
    /// Redraws the page's diamond label.
    virtual void Set_Dia() {}
    /// Redraws the draw-ticket counts. Here: nothing.
    virtual void ResetTicket() {}
};
