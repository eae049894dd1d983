#pragma once
// The shop page's item tab: the daily hero store, the buff store, the volt store and the diamond
// store, with the volt and diamond balances.

#include <array>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

/// One card of any of the four stores (the store and index say which).
struct Shop_Item_Card {
    engine::Ref<engine::SceneObject> go;
    engine::Ref<engine::ui::Label> label_price;
    /// Hero: the face; buffs: the time left; volts: the ticket amount; diamonds: the day's count.
    engine::Ref<engine::ui::Label> label_info;
    engine::Ref<engine::ui::Sprite> sprite_face;
    engine::Ref<engine::ui::Sprite> sprite_btn;
    engine::Ref<engine::SceneObject> go_gray;
};

/// The tab; a child of the shop page.
class Shop_Item : public engine::Component {
public:
    static constexpr const char* LackVolt = "볼트가 부족합니다.";
    static constexpr const char* DailyLimit = "오늘은 더 이상 구매하실 수 없습니다.";

    static Shop_Item* Instance();
    static void Build(engine::SceneObject& content);

    engine::Ref<engine::ui::Label> label_Dia;
    engine::Ref<engine::ui::Label> label_Volt;
    engine::Ref<engine::ui::Label> label_time;
    std::array<Shop_Item_Card, 4> arr_Shop_Item_HeroStoreCard;
    std::array<Shop_Item_Card, 5> arr_Shop_Item_BuffStoreCard;
    std::array<Shop_Item_Card, 5> arr_Shop_Item_VoltStoreCard;
    std::array<Shop_Item_Card, 6> arr_Shop_Item_DiamondStoreCard;
    /// The hero store's refresh time as read when it was drawn.
    engine::DateTime RemainTime;

    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<Shop_Item>(); }
    void Awake() override;
    void Update() override;

    /// Each time the tab shows: the four stores drawn.
    void Set();
    void OnClick_BuyHero(int _index);
    void OnClick_BuyBuff(int _index);
    void OnClick_BuyVolt(int _index);
    void OnClick_BuyDiamond(int _index);
    /// "1일" and more for a day or longer, else "hh:mm:ss".
    static std::string Set_Text(double _ms);
    /// The volt price of card `_index` (1 .. 5) at its purchase count.
    static double VoltPrice(int _count);

private:
    void Set_HeroStore();
    void Set_BuffStore();
    void Set_VoltStore();
    void Set_DiamondStore();
};
