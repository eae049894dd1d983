#pragma once
// The shop page's currency tab: diamond packs with the purchase-total reward, gold packs paid in
// diamonds, free packs after an advert every 30 minutes, and the coin flight after each purchase.

#include <array>
#include <memory>
#include <vector>

#include "data/ShopTableData.h"
#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "play/SO_MoneyEffect.h"

class MoneyController;

/// One pack of either store: its labels and buttons by name below its object.
class Shop_Money_Card : public engine::Component {
public:
    engine::Ref<engine::ui::Label> label_amount;
    engine::Ref<engine::ui::Label> label_bonus;
    engine::Ref<engine::ui::Label> label_time;
    engine::Ref<engine::ui::Label> label_price;
    engine::Ref<engine::ui::Label> label_firstbuy;
    std::array<engine::Ref<engine::ui::Label>, 3> labels_ticket;
    engine::Ref<engine::ui::Sprite> sprite_icon;
    engine::Ref<engine::SceneObject> go_time;
    engine::Ref<engine::SceneObject> go_btnad;
    engine::Ref<engine::SceneObject> go_btn;
    engine::Ref<engine::SceneObject> go_event;
    engine::Ref<engine::SceneObject> go_noti;
    const ShopTableData* m_ShopTableData = nullptr;
    /// Diamond packs: the first-purchase bonus had been paid when the card was last drawn.
    bool FirstBuy = false;
    /// Gold packs: gold per unit of the row at the account's stage.
    double DropGold = 0.0;

    static Shop_Money_Card& Make(engine::SceneObject& parent, const std::string& name, engine::Vector3 position);

    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<Shop_Money_Card>(); }
    void Awake() override;
    void Update() override;
    void Set(const ShopTableData& _row);
    void OnClick_Buy();
    void OnClick_AD();

private:
    bool IsDiamond() const;
    void BuyProcess();
    bool counting_ = false;
};

/// The tab; a child of the shop page.
class Shop_Money : public engine::Component {
public:
    /// The purchase-total thresholds; after the last every further 50,000 pays 10,000 again.
    static constexpr std::array<int, 7> arr_Accumulation = {2000, 5000, 10000, 20000, 30000, 40000, 50000};

    static Shop_Money* Instance();
    /// Adds the tab's widgets under the page's content object.
    static void Build(engine::SceneObject& content);

    engine::Ref<engine::SceneObject> go_diaicon;
    engine::Ref<engine::SceneObject> go_goldicon;
    engine::Ref<engine::ui::Label> label_Dia;
    engine::Ref<engine::ui::Label> label_Gold;
    engine::Ref<engine::SceneObject> m_DiaGrid;
    engine::Ref<engine::SceneObject> m_GoldGrid;
    std::vector<engine::Ref<Shop_Money_Card>> list_DiaCard;
    std::vector<engine::Ref<Shop_Money_Card>> list_GoldCard;
    engine::Ref<engine::ui::Sprite> sprite_accumulationdiabtn;
    engine::Ref<engine::ui::Label> label_accumulationdia;
    engine::Ref<engine::ui::Label> label_cangetdia;
    engine::Ref<engine::ui::ProgressBar> slider_accumulationdia;
    std::vector<SO_MoneyEffect> arr_moneyeffect;
    engine::Ref<MoneyController> m_MoneyController;
    /// While set the per-frame balance refresh waits (a coin flight is counting).
    bool bStop = false;

    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<Shop_Money>(); }
    void Awake() override;
    void Update() override;

    /// Each time the tab shows: the two stores drawn.
    void Set();
    void Set_DiaStore();
    void Set_GoldStore();
    void Set_DiaLabel();
    void OnClick_GetAccumulationDiamond();
    /// The coin flight of `dValue` diamonds (Diamond) or gold from `vStartPos` to the balance icon,
    /// with setting `_index`; the balance label counts up with each arriving coin group.
    void Show_MoneyEffect(eItem _item, int _index, engine::Vector3 vStartPos, double dValue);

    /// Longest a coin flight holds the balance labels (seconds of game time); a coin that never
    /// reaches its icon does not freeze the label.
    static constexpr double MaxFlightSeconds = 4.0;

private:
    void FinishFlight(bool diamond);
    double shown_ = 0.0;
    int arrivals_ = 0;
    bool flightDiamond_ = false;
    double flightEnds_ = 0.0;
};
