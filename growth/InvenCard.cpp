/*
 * Shows one inventory entry as a card and opens the use popup when it is clicked. SetInvenCard
 * binds the owned entry and its item row, then sets icon, count, name and badge; Click works on
 * that same pair, clearing the entry's new mark and passing both to InvenUsePopup. The card hides
 * itself when either half is missing or the count is 0.
 */
#include "growth/InvenCard.h"

#include "data/Table_Localization.h"
#include "engine/core/World.h"
#include "engine/ui/EventListener.h"
#include "framework/VoUtil.h"
#include "growth/GrowthParts.h"
#include "growth/InvenUsePopup.h"

namespace {

void build(engine::SceneObject& root)
{
    engine::ui::Sprite& back = root.addComponent<engine::ui::Sprite>();
    back.setSpriteName("Card_Frame");
    back.setType(engine::ui::SpriteType::Sliced);
    back.setDimensions(130.0f, 160.0f);
    back.setDepth(2);
    back.setTouchable(true);
    GrowthParts::AddSprite(root, "", "Icon", {0.0f, 15.0f, 0.0f}, 100.0f, 100.0f, 3);
    GrowthParts::AddSprite(root, "", "BoxIcon", {-45.0f, 55.0f, 0.0f}, 40.0f, 40.0f, 4);
    GrowthParts::AddLabel(root, "Label_Count", {30.0f, -30.0f, 0.0f}, 70.0f, 5);
    GrowthParts::AddLabel(root, "Label_Name", {0.0f, -62.0f, 0.0f}, 126.0f, 5);
    GrowthParts::AddSprite(root, "Noti_Dot", "New", {50.0f, 65.0f, 0.0f}, 28.0f, 28.0f, 6);
    root.addComponent<InvenCard>();
}

const engine::TemplateRegistration registration(InvenCard::TemplatePath, &build);

}  // namespace

void InvenCard::Awake()
{
    const engine::SceneObject& root = gameObject();
    backpan = engine::Ref<engine::ui::Sprite>(getComponent<engine::ui::Sprite>());
    icon = GrowthParts::Get<engine::ui::Sprite>(root, "Icon");
    icon2 = GrowthParts::Get<engine::ui::Sprite>(root, "BoxIcon");
    count = GrowthParts::Get<engine::ui::Label>(root, "Label_Count");
    name = GrowthParts::Get<engine::ui::Label>(root, "Label_Name");
    goNew = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "New"));
    engine::ui::EventListener::Get(gameObject())
        .onClick.push_back(engine::Action<engine::SceneObject&>([this](engine::SceneObject&) { Click(); }));
}

void InvenCard::SetInvenCard(SC_InventoryData* _data, const ItemData* _cardData, bool _bClick)
{
    SData = _data;
    cardData = _cardData;
    bClick = _bClick;
    if (SData == nullptr || cardData == nullptr) {
        gameObject().setActive(false);
        return;
    }
    if (icon) {
        icon->setSpriteName(cardData->ItemIcon);
    }
    if (backpan) {
        backpan->setSpriteName(cardData->Backpan);
    }
    GrowthParts::Show(goNew.get(), SData->bNew);
    if (count) {
        count->setText(VoUtil::GetStringNum(static_cast<double>(SData->count), true));
    }
    // An entry used up to 0 hides its card, yet the widgets are still filled in below.
    gameObject().setActive(SData->count != 0);
    if (icon) {
        // Follows the sprite name, since the size is taken from the sprite now set. The scale is
        // then written for each item type, so a card reused after a chest goes back to 1.
        icon->MakePixelPerfect();
        float scale = 1.0f;
        if (cardData->ItemType == eItem::GoldChestMidium) {
            scale = GoldChestMidiumScale;
        } else if (cardData->ItemType == eItem::GoldChestLarge) {
            scale = GoldChestLargeScale;
        }
        icon->transform().setLocalScale({scale, scale, scale});
    }
    GrowthParts::Show(icon2 ? &icon2->gameObject() : nullptr, false);
    Set_BoxIcon(icon2.get(), cardData->ItemType);
    if (name) {
        name->setText(Table_Localization::GetStringOrMissing(cardData->ItemName));
    }
}

void InvenCard::Click()
{
    if (!bClick || SData == nullptr || cardData == nullptr) {
        return;
    }
    // Cleared in the entry itself, so the next SetInvenCard on it leaves the dot off.
    SData->bNew = false;
    GrowthParts::Show(goNew.get(), false);
    if (InvenUsePopup* popup = InvenUsePopup::Instance()) {
        popup->OpenInvenUsePopup(SData, cardData, this);
    }
}

// The badge follows from the number of the eItem value, so renumbering eItem shifts the badges.
// The ranges join without gaps from 21 to 52: 29 gives the weapon badge, 30 the cape badge, and 53
// none.
void InvenCard::Set_BoxIcon(engine::ui::Sprite* _sprite, eItem _item)
{
    if (_sprite == nullptr) {
        return;
    }
    _sprite->gameObject().setActive(true);
    const int kind = static_cast<int>(_item);
    const char* badge = nullptr;
    if (kind >= 21 && kind <= 29) {
        badge = "Inven_Weapon_BoxIcon";
    } else if (kind >= 30 && kind <= 38) {
        badge = "Inven_Cape_BoxIcon";
    } else if (kind >= 39 && kind <= 45) {
        badge = "Inven_Legacy_BoxIcon";
    } else if (kind >= 46 && kind <= 52) {
        badge = "Inven_Hero_BoxIcon";
    }
    // Hidden again for items without a badge, because the sprite was switched on above.
    if (badge == nullptr) {
        _sprite->gameObject().setActive(false);
        return;
    }
    _sprite->setSpriteName(badge);
}
