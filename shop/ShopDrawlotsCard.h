#pragma once
// One draw card of the shop's draws tab: a kind's title, tickets held, the continue toggle and its
// five buy buttons.

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "data/eShopDrawlots.h"

class ShopDrawlotsBuyButtonCard;

/// A draw card; made from "UI/Prefab/ShopDrawlotsCard" (its widgets carry the field names).
class ShopDrawlotsCard : public engine::Component {
public:
    static constexpr const char* TemplatePath = "UI/Prefab/ShopDrawlotsCard";

    engine::Ref<engine::ui::Label> label_title;
    engine::Ref<engine::ui::Label> label_ticket;
    engine::Ref<engine::ui::Sprite> sprite_icon;
    engine::Ref<engine::ui::Sprite> sprite_ticketicon;
    std::array<engine::Ref<engine::SceneObject>, 5> parents_buybutton;
    engine::Ref<engine::SceneObject> go_ContinueDrawing;
    eShopDrawlots m_Type = eShopDrawlots::Weapon;
    std::vector<engine::Ref<ShopDrawlotsBuyButtonCard>> list_ShopDrawlotsBuyButtonCard;

    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<ShopDrawlotsCard>(); }
    void Awake() override;

    void Set(eShopDrawlots _type);
    void Set_RefreshAllBuyCard();
    void ResetTicket() { Set_RefreshAllBuyCard(); }
    void ToggleContinue();

    /// Results per draw of button `index` (0..2 paid, 3 advert) for a kind.
    static int CountOf(eShopDrawlots kind, int index);
    /// Diamonds per draw of paid button `index` (0..2) for a kind.
    static int PriceOf(eShopDrawlots kind, int index);
};
