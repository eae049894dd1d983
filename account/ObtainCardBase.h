#pragma once
// One reward card of a reward list (the offline reward's cards).
//
// The growth screens' ObtainCard derives from this class for its own cards; this one fills an icon
// and an amount label, which is all the account's reward list needs.

#include <memory>

#include "data/ObtainItem.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

/// A reward card; copies of a card template find their own widgets by name ("Icon", "Label_Amount").
class ObtainCardBase : public engine::Component {
public:
    /// The reward's icon (child "Icon").
    engine::Ref<engine::ui::Sprite> sprite_icon;
    /// The amount, in the shared number format (child "Label_Amount").
    engine::Ref<engine::ui::Label> label_amount;

    /// A copy for a copied card, holding none of this card's widgets.
    std::unique_ptr<engine::Component> cloneComponent() const override;

    /// Fills the card: icon by kind and id, amount as a whole number with letter units.
    virtual void Set(const ObtainItem& _item);
};
