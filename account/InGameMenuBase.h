#pragma once
// The part of the in-game menu that the account's per-second refresh switches.
//
// InGameMenu lives above the account; it derives from this class, so that the refresh can light its
// advert badge without naming it. While the menu does not exist nothing is switched.

#include <cstddef>
#include <vector>

#include "account/BadgeList.h"
#include "framework/Registered.h"

/// The in-game menu as the account sees it; registered when its object wakes.
class InGameMenuBase : public RegisteredBase<InGameMenuBase> {
public:
    /// The badge objects, shown by activating them.
    std::vector<engine::Ref<engine::SceneObject>> gos_noti;

    /// Index of the advert-offer badge in gos_noti.
    static constexpr std::size_t AdvertBadge = 4;

    /// Shows or hides badge `index`; nothing when the menu has no such badge.
    virtual void SetBadge(std::size_t index, bool bShow) { SetBadgeObject(gos_noti, index, bShow); }
};
