#pragma once
// The base of the five pages of the in-game menu's horizontal pager (hero, symbol, weapon, relic,
// shop): centring on a tab press, page placement by tab number and the first layout of a page's list.

#include "account/MenuPageBase.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Grid.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiRoot.h"
#include "framework/UICenterOnClick.h"

/// A menu page. Pages derive from it and override Set (rebuild from the account) and Set_UI (redraw
/// the panel of the selected item).
class Menu_Base : public MenuPageBase {
public:
    /// The page's click-to-centre component; its OnClick brings this page to the pager's centre.
    engine::Ref<UICenterOnClick> m_UICenterOnClick;
    /// True until the page's list has been laid out once (Grid_and_Scroll_Reset).
    bool ScrollReset = true;
    /// The UI root of the HUD, found on the first Get_ActiveWidth.
    engine::Ref<engine::ui::UiRoot> IngameUIRoot;

    /// The menu's tab numbers: Hero 0, Symbol 1, Weapon 2, Relic 3, Shop 4.
    static constexpr int TabHero = 0;
    static constexpr int TabSymbol = 1;
    static constexpr int TabWeapon = 2;
    static constexpr int TabRelic = 3;
    static constexpr int TabShop = 4;
    /// Milliseconds the first centring after the menu opened waits (the pages were just rebuilt).
    static constexpr double FirstCenterDelaySeconds = 0.02;

    /// Rebuilds the page from the account. Here: nothing.
    void Set() override {}
    /// Redraws the panel of the selected item. Here: nothing.
    virtual void Set_UI() {}

    /// Centres the pager on this page: after 20 ms of wall-clock time when MyValue::OnDragCenterDelay is
    /// set (which it clears), else at once. The menu's tab buttons call it.
    void OnDrag_Center() override;
    /// The first layout of a page's list: while ScrollReset is set, clears it, lays the grid out now and
    /// resets the scroll view to its start; later calls keep the player's scroll position.
    void Grid_and_Scroll_Reset(engine::ui::Grid* _grid, engine::ui::ScrollView* _scrollview);
    /// The screen width in UI units: the HUD root's active height / screen height x screen width
    /// (pixels). Without a HUD, the UI root above the page; 0 with none.
    float Get_ActiveWidth();

protected:
    /// Places the page at local x = (tab - 2) x Get_ActiveWidth(), y = z = 0.
    void PlaceAtTab(int tab);

private:
    engine::Routine CenterLater();
    void CenterNow();
};
