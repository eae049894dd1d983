#pragma once
// One buy button of a draw card: a paid draw (tickets or diamonds), the free advert draw with its
// countdown, or the bonus draw with its gauge.

#include <cstdint>
#include <memory>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "data/eShopDrawlots.h"

struct ShopDrawlotsData;

/// A buy button; made from "UI/Prefab/ShopDrawlotsBuyButtonCard" (its widgets carry the field names).
class ShopDrawlotsBuyButtonCard : public engine::Component {
public:
    static constexpr const char* TemplatePath = "UI/Prefab/ShopDrawlotsBuyButtonCard";
    static constexpr const char* LackTicketText = "티겟 보유량이 부족합니다.";
    /// Hours between two advert draws of a kind.
    static constexpr int AdvertHours = 3;

    enum class BtnType { Common = 0, AD = 1, Bonus = 2 };

    engine::Ref<engine::ui::Label> label_left;
    engine::Ref<engine::ui::Sprite> sprite_btn1;
    engine::Ref<engine::ui::Sprite> sprite_btn2;
    engine::Ref<engine::ui::Sprite> sprite_btn1_icon;
    engine::Ref<engine::ui::Label> label_btn1;
    engine::Ref<engine::ui::Sprite> sprite_btn2_gem;
    engine::Ref<engine::ui::Label> label_btn2_price;
    engine::Ref<engine::ui::Label> label_btn2_ad;
    engine::Ref<engine::ui::ProgressBar> PB_Bonus;
    engine::Ref<engine::SceneObject> go_noti;

    eShopDrawlots m_Type = eShopDrawlots::Weapon;
    engine::DateTime RemnantTime;
    int m_Count = 0;
    int m_Ticket = 0;
    std::uint64_t m_Price = 0;
    BtnType m_BtnType = BtnType::Common;
    engine::Action<> Refesh_AllBuyUI;
    const ShopDrawlotsData* m_ShopDrawlotsData = nullptr;
    double StoneAmount = 0.0;

    std::unique_ptr<engine::Component> cloneComponent() const override
    {
        return std::make_unique<ShopDrawlotsBuyButtonCard>();
    }
    void Awake() override;
    void Update() override;

    void Set(eShopDrawlots _type, BtnType _btype, int _count, std::uint64_t _price, int _ticket,
             engine::Action<> _refreshallbuyui);
    void Set_BounsUI();
    void OnClick_TicketBuy();
    void OnClick_Buy();
    /// The draw of `m_Count` results (every row with `_allgrade`, else the bonus row's grades), then
    /// the saves and the result screen. False, with nothing changed, when the draw is refused.
    bool BuyProcess(bool _allgrade, int _Type, int _Price);

    /// The ticket icon of a kind.
    static const char* TicketIcon(eShopDrawlots kind);

private:
    void RefreshTicketFace();
};
