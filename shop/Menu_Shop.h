#pragma once
// The shop page, the fifth page of the in-game menu: diamonds and gold held, three tabs (draws,
// currency stores, item stores), the four draw cards and the way to the probability notice.

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "growth/Menu_Base.h"

class Probability_Notice;
class ShopDrawlotsCard;

/// The shop page; made from "UI/InGamePrefab/Menu_Shop" (its widgets carry the field names). The
/// account reaches its labels and badges through Menu_ShopBase, a sibling component.
class Menu_Shop : public Menu_Base {
public:
    static constexpr const char* TemplatePath = "UI/InGamePrefab/Menu_Shop";
    static constexpr const char* TabOn = "shop_button01";
    static constexpr const char* TabOff = "shop_button02";

    /// The page, set when it is created; null once it is gone.
    static Menu_Shop* Instance();

    std::array<engine::Ref<engine::SceneObject>, 3> gos_content;
    std::array<engine::Ref<engine::ui::Sprite>, 3> sprites_btnbg;
    std::array<engine::Ref<engine::SceneObject>, 4> tfs_drawlotscardpos;
    engine::Ref<Probability_Notice> m_Probability_Notice;
    engine::Ref<engine::ui::Label> label_gem;
    engine::Ref<engine::ui::Label> label_gold;
    std::vector<engine::Ref<ShopDrawlotsCard>> list_ShopDrawlotsCard;

    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<Menu_Shop>(); }
    void Awake() override;

    void Set() override;
    void Set_Dia();
    void Set_GoldText();
    void OnClick_Tab_Drawlots();
    void OnClick_Tab_Money();
    void OnClick_Tab_Item();
    void ResetTicket();
    void Make_ShopDrawlotsCard(int _index);
    void OnClick_Probability_Notice();
    /// The tab badges (0 draws, 1 currency stores, 2 item stores), kept by the account's side.
    engine::SceneObject* Badge(std::size_t index) const;

private:
    void ShowTab(std::size_t tab);
};
