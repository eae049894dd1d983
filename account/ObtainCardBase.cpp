/*
 * Fills one reward card, first looking up by child name whichever widget it does not yet hold; a
 * missing child leaves its part of the card unfilled.
 */
#include "account/ObtainCardBase.h"

#include "data/VoUtil_Data.h"
#include "engine/core/SceneObject.h"
#include "framework/VoUtil.h"

std::unique_ptr<engine::Component> ObtainCardBase::cloneComponent() const
{
    // The fresh component has empty references, so Set on the copy finds the copy's own children
    // instead of writing to the template's widgets.
    return std::make_unique<ObtainCardBase>();
}

void ObtainCardBase::Set(const ObtainItem& _item)
{
    if (!sprite_icon) {
        if (engine::SceneObject* icon = gameObject().findChild("Icon")) {
            sprite_icon = engine::Ref<engine::ui::Sprite>(icon->getComponent<engine::ui::Sprite>());
        }
    }
    if (!label_amount) {
        if (engine::SceneObject* amount = gameObject().findChild("Label_Amount")) {
            label_amount = engine::Ref<engine::ui::Label>(amount->getComponent<engine::ui::Label>());
        }
    }
    if (sprite_icon) {
        sprite_icon->setSpriteName(VoUtil::Get_eItemSpriteName(_item.ItemType, _item.ID));
    }
    if (label_amount) {
        label_amount->setText(VoUtil::GetStringNum(_item.Amount, true));
    }
}
