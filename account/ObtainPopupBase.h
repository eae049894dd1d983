#pragma once
// The part of the shared obtained-items popup that the account layer opens: the offline reward and the
// coupon window.
//
// ObtainPopup lives in the growth screens, above the account; it derives from this class and makes
// its object from "UI/Prefab/ObtainPopup" on first use. Set's doubling is done here, so that what an
// advert doubles is granted doubled even while the popup does not exist yet. While no popup exists
// nothing is shown.

#include <vector>

#include "account/ObtainRewards.h"
#include "data/ObtainItem.h"
#include "engine/core/Action.h"
#include "framework/Registered.h"

/// The obtained-items popup as the account sees it; registered when its object wakes.
class ObtainPopupBase : public RegisteredBase<ObtainPopupBase> {
public:
    /// The resource the popup is made from.
    static constexpr const char* TemplatePath = "UI/Prefab/ObtainPopup";

    /// The registered popup, else one made from its resource when that is registered, else null.
    static ObtainPopupBase* Instance();

    /// With `bAD` doubles every amount of `_dic` in place; then shows the entries on the popup when
    /// there is one (Show). `_Close` (may be empty) runs when the popup is closed.
    static void Set(ObtainRewards& _dic, bool bAD, engine::Action<> _Close);

    /// Opens the popup with `items`; `close` (may be empty) runs when it is closed. Here: nothing.
    virtual void Set(const std::vector<ObtainItem>& items, engine::Action<> close)
    {
        (void)items;
        (void)close;
    }

protected:
    /// Opens the popup for the entries and registers its close on the back key. Here: nothing.
    virtual void Show(const ObtainRewards& /*_dic*/, engine::Action<> /*_Close*/) {}
};
