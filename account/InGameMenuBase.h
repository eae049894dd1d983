#pragma once
// The part of the in-game menu that the account's per-second refresh switches.
//
// InGameMenu lives above the account; it derives from this class, so that the refresh can light its
// advert badge without naming it, and the growth pages reach its pager and tab badges. While the menu does not exist nothing is switched.

#include <cstddef>
#include <vector>

#include "account/BadgeList.h"
#include "engine/ui/CenterOnChild.h"
#include "engine/ui/ScrollView.h"
#include "framework/Registered.h"

/// The in-game menu as the account sees it; registered when its object wakes.
class InGameMenuBase : public RegisteredBase<InGameMenuBase> {
public:
    /// The badge objects, shown by activating them.
    std::vector<engine::Ref<engine::SceneObject>> gos_noti;

    /// The horizontal pager of the five pages, and its snapping component (the cards of the pages'
    /// lists hand horizontal drags to them).
    engine::Ref<engine::ui::ScrollView> m_ScrollView;
    engine::Ref<engine::ui::CenterOnChild> m_CenterOnChild;

    /// Index of the advert-offer badge in gos_noti.
    static constexpr std::size_t AdvertBadge = 4;

    /// Shows or hides badge `index`; nothing when the menu has no such badge.
    virtual void SetBadge(std::size_t index, bool bShow) { SetBadgeObject(gos_noti, index, bShow); }
    /// Redraws the tab badges from the new-item markers. Here: nothing.
    virtual void Set_Noti() {}
};
