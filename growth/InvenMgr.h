#pragma once
// The inventory page of the HUD: the player's currencies and every held box and chest. A tap on a box
// or chest opens the box-opening popup.

#include <array>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "growth/InvenCard.h"

/// The inventory page; made from "UI/InGamePrefab/InvenMgr" (the HUD holds it).
class InvenMgr : public engine::Component {
public:
    /// The resource the page is made from.
    static constexpr const char* TemplatePath = "UI/InGamePrefab/InvenMgr";
    /// The inventory kinds, eItem 21 (WeaponBox_CBA) to 67 (VoltLarge): one card each.
    static constexpr int FirstKind = 21;
    static constexpr int LastKind = 67;
    static constexpr int CardCount = LastKind - FirstKind + 1;

    /// The page of the current world (set when it wakes), or null.
    static InvenMgr* Instance();

    /// Gold, diamonds, volts, the weapon, symbol, hero and relic draw tickets, the weapon, symbol and
    /// hero stones, resurrections and event keys.
    std::array<engine::Ref<engine::ui::Label>, 12> m_arrGoods;
    engine::Ref<engine::ui::ScrollView> m_Scroll;
    engine::Ref<engine::ui::Grid> m_uiGrid;
    /// The cards, made at the first opening.
    std::vector<engine::Ref<InvenCard>> listCard;

    InvenMgr() = default;
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<InvenMgr>(); }
    void Awake() override;

    /// Opens the page: music lowered, the sections pending from before sent, goods and cards drawn.
    void OpenInven();
    /// The close button and the back key: marks the inventory section and sends every pending section,
    /// clears every new flag (and the HUD's inventory badge), hides the page.
    void Close();
};
