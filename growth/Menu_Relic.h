#pragma once
// The relic page of the in-game menu: four tabs (Main, Party, Adventure, Util), each listing the
// relics of its kind as cards, owned relics first, with the volt balance and a "new" dot per tab.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "data/eRelicSort.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "growth/Menu_Base.h"

class RelicCard;
class RelicData;

/// The relic page; made from "UI/InGamePrefab/Menu_Relic".
class Menu_Relic : public Menu_Base {
public:
    static constexpr const char* TemplatePath = "UI/InGamePrefab/Menu_Relic";
    static constexpr const char* TabOn = "shop_button01";
    static constexpr const char* TabOff = "shop_button02";

    /// The page, set when it is created.
    static Menu_Relic* Instance();

    engine::Ref<engine::ui::ScrollView> m_ScrollView;
    engine::Ref<engine::ui::Grid> m_Grid;
    /// The card's resource.
    std::string go_Card;
    engine::Ref<engine::ui::Label> label_Volt;
    /// The tab buttons and their "new" dots, in eRelicSort order.
    std::array<engine::Ref<engine::ui::Sprite>, 4> sprites_tab;
    std::array<engine::Ref<engine::SceneObject>, 4> gos_noti;
    /// The tab shown; kept while the page exists.
    eRelicSort CurSort = eRelicSort::Main;
    /// Every card made so far, reused across tabs.
    std::vector<engine::Ref<RelicCard>> list_RelicCard;

    Menu_Relic() = default;
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<Menu_Relic>(); }
    void Awake() override;
    /// One page width to the right of the weapon page.
    void Start() override;
    /// The volt label follows the balance.
    void Update() override;

    /// Redraws the current tab and the four dots.
    void Set() override;
    /// Redraws the changeable part of every card.
    void Set_UI() override;
    void OnClick_Tab_Main();
    void OnClick_Tab_Party();
    void OnClick_Tab_Adventure();
    void OnClick_Tab_Util();
    /// Shows these rows as cards (owned first) and starts the list at its top.
    void Set(const std::vector<const RelicData*>& _list);
    /// Clears the current tab's "new" mark and redraws the menu's and the HUD's badges.
    void Set_CommonNoti();

private:
    void OnTab(eRelicSort sort);
};
