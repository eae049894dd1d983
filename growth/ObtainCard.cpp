/*
 * Builds a reward row from fixed sprites and a label, and extends the base row with its own icon
 * sizes for weapons and heroes and with the box badge.
 */
#include "growth/ObtainCard.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "growth/GrowthParts.h"
#include "growth/InvenCard.h"

namespace {

void build(engine::SceneObject& root)
{
    root.addComponent<engine::ui::Widget>().setDimensions(120.0f, 150.0f);
    GrowthParts::AddSprite(root, "Card_Frame", "Back", {}, 120.0f, 130.0f, 2);
    GrowthParts::AddSprite(root, "", "Icon", {0.0f, 10.0f, 0.0f}, 100.0f, 100.0f, 3);
    GrowthParts::AddSprite(root, "", "BoxIcon", {-40.0f, 50.0f, 0.0f}, 40.0f, 40.0f, 4);
    GrowthParts::AddLabel(root, "Label_Amount", {0.0f, -50.0f, 0.0f}, 110.0f, 5);
    root.addComponent<ObtainCard>();
}

const engine::TemplateRegistration registration(ObtainCard::TemplatePath, &build);

}  // namespace

void ObtainCard::Set(const ObtainItem& _item)
{
    gameObject().setActive(true);
    // The base handles the item first; what follows adjusts its icon and adds the badge.
    ObtainCardBase::Set(_item);
    if (sprite_icon) {
        if (_item.ItemType == eItem::Weapon) {
            sprite_icon->setDimensions(69.0f, 101.0f);
        } else if (_item.ItemType == eItem::Hero) {
            sprite_icon->setDimensions(120.0f, 120.0f);
        }
    }
    // The badge is looked up on the first call and kept for later ones, so the row needs no Awake
    // of its own.
    if (!sprite_boxicon) {
        sprite_boxicon = GrowthParts::Get<engine::ui::Sprite>(gameObject(), "BoxIcon");
    }
    InvenCard::Set_BoxIcon(sprite_boxicon.get(), _item.ItemType);
}
