#pragma once
// The part of the obtained-items popup that the account layer calls.
//
// ObtainPopup lives in growth/, above the account; it derives from this class, so that the coupon
// window shows what it granted without naming it. While no popup exists nothing is shown.

#include <vector>

#include "data/ObtainItem.h"
#include "engine/core/Action.h"
#include "framework/Registered.h"

/// The obtained-items popup as the account sees it; registered when its object wakes.
class ObtainPopupBase : public RegisteredBase<ObtainPopupBase> {
public:
    /// Opens the popup with `items`; `close` (may be empty) runs when it is closed.
    virtual void Set(const std::vector<ObtainItem>& items, engine::Action<> close)
    {
        (void)items;
        (void)close;
    }
};
