#pragma once
// What the in-game menu calls of its pages.
//
// The pages (growth/, shop/) live above the menu (play/); they derive from this class, so that the
// menu redraws and centres them without naming them. Header-only.

#include "engine/core/Component.h"

/// A page of the in-game menu's pager, found by its object's name.
class MenuPageBase : public engine::Component {
public:
    /// Rebuilds the page from the account. Here: nothing.
    virtual void Set() {}
    /// Centres the pager on this page. Here: nothing.
    virtual void OnDrag_Center() {}
    /// Redraws what the gold balance affects. Here: nothing.
    virtual void UpdateGold() {}
    /// Redraws the hero cards after the party changed (the hero page). Here: nothing.
    virtual void ReSetHeroCard() {}
};
