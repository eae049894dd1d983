#pragma once
// One row of the obtained-items popup: the item's icon, its amount and the box badge. Other screens use
// it on its own (chapter rewards, package contents, side-mode rewards); the mail card derives from it.

#include <memory>

#include "account/ObtainCardBase.h"

/// A reward row; made from "UI/Prefab/ObtainCard" (children "Icon", "BoxIcon", "Label_Amount").
class ObtainCard : public ObtainCardBase {
public:
    /// The resource a row is made from.
    static constexpr const char* TemplatePath = "UI/Prefab/ObtainCard";

    /// The box badge (child "BoxIcon").
    engine::Ref<engine::ui::Sprite> sprite_boxicon;

    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<ObtainCard>(); }

    /// Shows the row: icon by kind and id (a weapon icon 69 x 101, a hero icon 120 x 120, other kinds the
    /// template's size), the amount in the shared number format and the box badge.
    void Set(const ObtainItem& _item) override;
};
