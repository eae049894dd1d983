/*
 * Shows one prize with its icon and amount. Set opens the popup and registers its closing as a
 * back-key action; OnClick_Close, reached from the button or that key, hides it and takes the
 * action off again, so the two calls have to stay paired.
 */
#include "shop/DrawofMemoryOpen.h"

#include "data/VoUtil_Data.h"
#include "engine/ui/EventListener.h"
#include "framework/BackKeyManager.h"
#include "framework/VoUtil.h"
#include "growth/GrowthParts.h"

void DrawofMemoryOpen::Awake()
{
    sprite_icon = GrowthParts::Get<engine::ui::Sprite>(gameObject(), "Sprite_Icon");
    label_amount = GrowthParts::Get<engine::ui::Label>(gameObject(), "Label_Amount");
    if (engine::SceneObject* close = GrowthParts::Find(gameObject(), "Button_Close")) {
        engine::ui::EventListener::Get(*close).onClick.push_back(
            engine::Action<engine::SceneObject&>([this](engine::SceneObject&) { OnClick_Close(); }));
    }
}

void DrawofMemoryOpen::Set(const ObtainItem& _item)
{
    gameObject().setActive(true);
    BackKeyManager::Instance()->Add_BackKeyAction(engine::Action<>(this, &DrawofMemoryOpen::OnClick_Close));
    if (sprite_icon) {
        sprite_icon->setSpriteName(VoUtil::Get_eItemSpriteName(_item.ItemType, _item.ID));
        sprite_icon->MakePixelPerfect();
    }
    if (label_amount) {
        // An amount of exactly 1 leaves the label empty, so that a single item shows as its icon
        // alone.
        label_amount->setText(_item.Amount == 1.0 ? std::string() : VoUtil::Format("{0}", _item.Amount));
    }
}

void DrawofMemoryOpen::OnClick_Close()
{
    gameObject().setActive(false);
    BackKeyManager::Instance()->Del_BackKeyAction(false);
}
