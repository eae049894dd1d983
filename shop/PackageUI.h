#pragma once
// The package screen: the 21 package rows of the shop table in five tabs (limited, monthly, 30-day,
// weekly, daily), one card each, a detail popup with the contents, and the purchase.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/ObtainItem.h"
#include "data/ShopTableData.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"

class ObtainCardBase;
class PackageUI;

/// One package card.
class PackageCard : public engine::Component {
public:
    engine::Ref<engine::ui::Label> label_title;
    engine::Ref<engine::ui::Label> label_price;
    engine::Ref<engine::ui::Label> label_type;
    engine::Ref<engine::ui::Label> label_desc;
    engine::Ref<engine::ui::Label> label_remaintime;
    engine::Ref<engine::ui::Sprite> sprite_bg;
    engine::Ref<engine::ui::Sprite> sprite_icon;
    engine::Ref<engine::ui::Sprite> sprite_btn;
    engine::Ref<engine::ui::Sprite> sprite_type;
    engine::Ref<engine::ui::Sprite> sprite_priceicon;
    engine::Ref<engine::SceneObject> go_noti;
    const ShopTableData* m_ShopTableData = nullptr;
    bool RunUpdate = false;

    static PackageCard& Make(engine::SceneObject& parent, const std::string& name);

    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<PackageCard>(); }
    void Awake() override;
    void Update() override;
    void Set(const ShopTableData& _row);
    void OnClick_Buy();
    void OnClick_Detail();
};

/// The contents of one package with its price and buy button.
class PackageDetailPopup : public engine::Component {
public:
    engine::Ref<engine::ui::Label> label_title;
    engine::Ref<engine::ui::Label> label_items;
    engine::Ref<engine::ui::Label> label_price;
    engine::Ref<engine::ui::Sprite> sprite_icon;
    engine::Ref<engine::ui::Sprite> sprite_priceicon;
    engine::Ref<engine::SceneObject> m_itemgrid;
    engine::Ref<engine::SceneObject> go_buylabel;
    std::vector<engine::Ref<ObtainCardBase>> list_obtaincard;
    const ShopTableData* m_ShopTableData = nullptr;

    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<PackageDetailPopup>(); }
    void Awake() override;
    void Set(const ShopTableData& _row);
    void OnClick_Buy();
    void OnClick_Close();
    /// "-", the item's name, " " and the amount.
    static std::string Get_ItemDesc(eItem _item, double _amount);
};

/// Made from "UI/Prefab/Package/PackageUI" on first use and kept.
class PackageUI : public engine::Component {
public:
    static constexpr const char* TemplatePath = "UI/Prefab/Package/PackageUI";
    static constexpr const char* FirstPurchaseToast = "패키지, 다이아몬드, 시즌패스 중 하나를 구매하시면 받을 수 있습니다.";

    static PackageUI* Instance();

    engine::Ref<PackageDetailPopup> m_PackageDetailPopup;
    engine::Ref<engine::ui::ScrollView> m_Scroll;
    engine::Ref<engine::SceneObject> m_Grid;
    std::array<std::array<engine::Ref<engine::SceneObject>, 2>, 5> gos_tab;
    std::array<engine::Ref<engine::SceneObject>, 5> gos_noti;
    std::vector<engine::Ref<PackageCard>> list_packagecard;
    /// Whether the next filling of the list scrolls it to its start.
    bool Scroll = true;
    /// The open tab, 0 limited .. 4 daily.
    int Tab = 0;

    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<PackageUI>(); }
    void Awake() override;

    void Set();
    void OnClick_Limit();
    void OnClick_Month();
    void OnClick_30Days();
    void OnClick_Weekly();
    void OnClick_Daily();
    void OnClick_Close();
    /// Buys `_row` as its price says (free, diamonds or the store); `_act` runs after a grant.
    void Buy(const ShopTableData& _row, engine::Action<> _act);
    void BuyOK(const ShopTableData& _row, engine::Action<> _act);
    void Set_Noti();
    static std::string Get_PackageTitle(const ShopTableData& _row);
    static std::vector<ObtainItem> Get_Pacakeitems(const ShopTableData& _row);
    /// The tab (0 .. 4) of a package kind, -1 for other rows.
    static int TabOf(eItem _type);

private:
    void OpenTab(int _tab);
    /// The end of every purchase: the tab redrawn in place, the contents shown, the badges redrawn.
    void AfterBuy(const ShopTableData& _row, engine::Action<> _act);
};
