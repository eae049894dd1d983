#pragma once
// The base of the cards in the menu pages' vertical lists: one drag on a card either scrolls the
// page's list or swipes the menu's pager, by its direction.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/UIDragScrollView_Ex.h"

/// A list card of a menu page.
class Card_Base : public engine::Component {
public:
    /// The card's drag handler (on the card's object).
    engine::Ref<UIDragScrollView_Ex> m_UIDragScrollView_Ex;

    /// Wires the drag handler: the nearest list above the card, the in-game menu's pager and its
    /// snapping component; the handler runs when all three are there. A card's template adds the handler
    /// before the card, so that the handler's own search has run when the card gives the lists.
    void Start() override;
};
