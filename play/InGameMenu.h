#pragma once
// The in-game menu: the tabbed frame holding the hero, symbol, weapon, relic and shop pages side by
// side in one horizontally paged view; it lowers the music while open, keeps the new-item badges and
// brackets the account saves (pending sections cleared when it opens, sent when it closes).

#include <array>
#include <memory>
#include <string>

#include "account/InGameMenuBase.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

class MenuPageBase;

/// The menu's tabs.
enum class InGameMenuList : int { Hero = 0, Symbol = 1, Weapon = 2, Relic = 3, Shop = 4 };

/// The in-game menu; registered when its object wakes.
class InGameMenu : public InGameMenuBase {
public:
    static constexpr const char* TemplatePath = "UI/InGamePrefab/InGameMenu";
    /// The pages' object names (and resources "UI/InGamePrefab/<name>"), by tab.
    static const std::array<const char*, 5> PageNames;

    /// The tab buttons by tab, and the tab shown (Shop when the menu is made; kept while hidden).
    std::array<engine::Ref<engine::ui::Sprite>, 5> sprites_menuback;
    InGameMenuList Current_Menu = InGameMenuList::Shop;

    /// The menu, made under the HUD on first access (null without a HUD).
    static InGameMenu* Instance();
    /// The menu when it exists, else null (nothing is made).
    static InGameMenu* Get();

    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<InGameMenu>(); }
    void Awake() override;
    void OnEnable() override;

    /// Opens the menu on a tab.
    void Set(InGameMenuList _menu);
    /// Closes the menu: music back, portraits refreshed, pending sections sent.
    virtual void OnClick_What();
    void OnClick_Hero();
    void OnClick_Symbol();
    void OnClick_Weapon();
    void OnClick_Relic();
    void OnClick_Shop();
    /// The pager's callback once a page was centred by dragging.
    void Drag_H_onCenter(engine::SceneObject& page);
    void Set_Noti() override;
    /// Redraws the hero page's gold state.
    void UpdateGold();

    void Set_Menu(InGameMenuList _menu);
    void Set_MenuButton();
    void Select_UI(engine::ui::Sprite* s);
    void Initiate_bg();
    void Initiate_PreNoti(InGameMenuList next);
    /// The page of a tab, or null while it is not built.
    MenuPageBase* Page(InGameMenuList tab) const;
    /// The tab of a centred page object (any unknown name is the weapon page).
    static InGameMenuList TabOf(const engine::SceneObject& page);

private:
    void OnTab(InGameMenuList tab);
    void FitPagerToScreen();
};
