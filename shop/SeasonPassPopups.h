#pragma once
// The two popups of the season pass screen: the point top-up (for diamonds or an advert, each once
// per 4 hours on its own clock) and the pass purchase (gold, star, or both).

#include <array>
#include <memory>

#include "data/SeasonPassTableData.h"
#include "data/ShopTableData.h"
#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"

/// The point top-up; a child of the season pass screen.
class SeasonPointCharge : public engine::Component {
public:
    static constexpr double PriceDiamond = 100.0;
    static constexpr double CoolDownHours = 4.0;

    static SeasonPointCharge* Instance();
    /// Adds the popup under the screen's root (hidden).
    static void Build(engine::SceneObject& root);

    std::array<engine::Ref<engine::ui::Label>, 2> labels_point;
    std::array<engine::Ref<engine::ui::Label>, 2> labels_price;
    std::array<engine::Ref<engine::SceneObject>, 2> gos_priceicon;
    engine::DateTime Time_ChargeDiamond;
    engine::DateTime Time_ChargeAD;

    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<SeasonPointCharge>(); }
    void Awake() override;
    void Update() override;

    /// Opens with the current step's row (null past the last step: no points, nothing to buy).
    void Set(const SeasonPassTableData* _row);
    void OnClick_Charge_Diamond();
    void OnClick_Charge_AD();
    void OnClick_Close();
    /// Whether an option (0 diamonds, 1 advert) is available now.
    bool Available(int option) const;

private:
    void Set_Options();
    void Charge(int points, bool diamond);
    const SeasonPassTableData* m_row = nullptr;
};

/// The pass purchase; a child of the season pass screen.
class SeasonBuyPopup : public engine::Component {
public:
    static SeasonBuyPopup* Instance();
    static void Build(engine::SceneObject& root);

    std::array<engine::Ref<engine::SceneObject>, 2> gos_all;
    std::array<engine::Ref<engine::SceneObject>, 2> gos_star;
    std::array<engine::Ref<engine::SceneObject>, 2> gos_gold;
    std::array<engine::Ref<engine::ui::Label>, 2> labels_allprice;
    std::array<engine::Ref<engine::ui::Label>, 2> labels_starprice;
    std::array<engine::Ref<engine::ui::Label>, 2> labels_goldprice;
    const ShopTableData* m_STD_AllPass = nullptr;
    const ShopTableData* m_STD_StarPass = nullptr;
    const ShopTableData* m_STD_GoldPass = nullptr;

    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<SeasonBuyPopup>(); }
    void Awake() override;

    void Set();
    void OnClick_BuyAllPass();
    void OnClick_BuyStarPass();
    void OnClick_BuyGoldPass();
    void OnClick_Close();

private:
    void Draw();
    void BuyPass(const ShopTableData* _row, const std::array<engine::Ref<engine::SceneObject>, 2>& _looks);
};
