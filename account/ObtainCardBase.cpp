#include "account/ObtainCardBase.h"

#include "framework/VoUtil.h"

void ObtainCardBase::Set(const ObtainItem& _item)
{
    if (sprite_icon) {
        sprite_icon->setSpriteName(VoUtil::Get_eItemSpriteName(_item.ItemType, _item.ID));
    }
    if (label_amount) {
        label_amount->setText(VoUtil::GetStringNum(_item.Amount, true));
    }
}
