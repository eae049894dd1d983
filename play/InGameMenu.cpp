/*
 * Builds the tabbed menu in code and runs it as one reusable object under the HUD. Instance clones
 * the registered template once and leaves it hidden; Set opens it on a tab and OnClick_What closes
 * it, and the two must stay paired, since one undoes the other's back key entry, music volume and
 * hidden HUD effect. Current_Menu is the shared state: tab clicks and page dragging both go
 * through Initiate_PreNoti, which clears the new-item marks of the tab being left before moving to
 * the next. Pages are found by object name each time they are needed, and a page that is absent is
 * skipped.
 */
#include "play/InGameMenu.h"

#include <algorithm>

#include "account/MenuPageBase.h"
#include "account/ServerSaveBase.h"
#include "data/MyValue.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Device.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/CenterOnChild.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UiRoot.h"
#include "framework/BackKeyManager.h"
#include "framework/SoundManager.h"
#include "framework/VoUtil.h"
#include "framework/WindowParts.h"
#include "play/InGameUIMgr.h"

const std::array<const char*, 5> InGameMenu::PageNames = {"Menu_Hero", "Menu_Symbol", "Menu_Weapon", "Menu_Relic",
                                                          "Menu_Shop"};

namespace {

/// The pager's place under the menu, the top of its pages and the top of the tab row (menu space), and
/// the panel depths: the menu's frame, the pager above it, the pages' lists above the pager.
constexpr float PagerY = -160.0f;
// Measured from the pager's origin, whereas TabsTop is measured from the menu's; the clip region
// has to bring both into one space.
constexpr float PagesTop = 550.0f;
constexpr float TabsTop = -505.0f;
constexpr int FrameDepth = 40;
constexpr int PagerDepth = FrameDepth + 1;

// Creates the template's objects. Awake finds Menu, Pages, Tab0 to Tab4, Noti and Close by these
// names, so a rename here must be repeated there.
void build(engine::SceneObject& root)
{
    engine::World& world = root.world();
    root.addComponent<engine::ui::Panel>().setDepth(FrameDepth);
    engine::SceneObject& back = world.createObject("Back", &root);
    WindowParts::AddSprite(back, "Popup_Frame", 720.0f, 900.0f, 1).setTouchable(true);
    back.transform().setLocalPosition({0.0f, -190.0f, 0.0f});
    // The pager: a clipping panel that a scroll view moves, one screen wide (set when the menu opens),
    // from the pages' top down to the tabs, so that a page's lists neither show nor take touches under
    // them; the snapping sits on the parent of the pages, which it centres.
    engine::SceneObject& pager = world.createObject("Menu", &root);
    pager.transform().setLocalPosition({0.0f, PagerY, 0.0f});
    auto& clip = pager.addComponent<engine::ui::Panel>();
    clip.setDepth(PagerDepth);
    clip.setClipping(engine::ui::Clipping::Clip);
    // Centre and size in pager space. The tabs' top becomes -505 + 160 = -345, so the region runs
    // from -345 to 550: centre 102.5, height 895. The width of 720 is a placeholder until
    // FitPagerToScreen sets it.
    clip.setBaseClipRegion({0.0f, (PagesTop + TabsTop - PagerY) / 2.0f, 720.0f, PagesTop - (TabsTop - PagerY)});
    auto& view = pager.addComponent<engine::ui::ScrollView>();
    view.movement = engine::ui::Movement::Horizontal;
    engine::SceneObject& pages = world.createObject("Pages", &pager);
    pages.addComponent<engine::ui::CenterOnChild>();
    for (const char* name : InGameMenu::PageNames) {
        const std::string path = std::string("UI/InGamePrefab/") + name;
        // A page whose template is not registered is left out; Page then returns null for its tab
        // and the other tabs keep working.
        if (world.resources().findTemplate(path) != nullptr) {
            if (engine::SceneObject* page = world.instantiate(path, &pages)) {
                // Page and TabOf identify a page by this exact name, so it must not keep whatever
                // name the clone was given.
                page->setName(name);
            }
        }
    }
    // A page's own lists are panels of their own: above the pager, or the frame would cover them.
    for (engine::ui::Panel* list : pages.getComponentsInChildren<engine::ui::Panel>(true)) {
        // Raises lists below depth 42 to 42 and leaves higher ones alone, which keeps the order a
        // page has set among its upper panels.
        list->setDepth(std::max(list->depth(), PagerDepth + 1));
    }
    engine::SceneObject& tabs = world.createObject("Tabs", &root);
    tabs.transform().setLocalPosition({0.0f, -580.0f, 0.0f});
    for (int i = 0; i < 5; ++i) {
        engine::SceneObject& tab = world.createObject("Tab" + std::to_string(i), &tabs);
        // Five tabs 145 apart, centred on 0: -290, -145, 0, 145 and 290.
        tab.transform().setLocalPosition({-290.0f + 145.0f * static_cast<float>(i), 0.0f, 0.0f});
        WindowParts::AddSprite(tab, "weapon_button04", 150.0f, 150.0f, 5).setTouchable(true);
        tab.addComponent<engine::ui::Button>();
        engine::SceneObject& badge = world.createObject("Noti", &tab);
        badge.transform().setLocalPosition({55.0f, 55.0f, 0.0f});
        WindowParts::AddSprite(badge, "Noti_Dot", 28.0f, 28.0f, 7);
        badge.setActive(false);
    }
    engine::SceneObject& close = world.createObject("Close", &root);
    close.transform().setLocalPosition({320.0f, 250.0f, 0.0f});
    WindowParts::AddSprite(close, "Popup_Button_Close", 64.0f, 64.0f, 6).setTouchable(true);
    close.addComponent<engine::ui::Button>();
    // Comes last, since the component's Awake looks up the objects made above.
    root.addComponent<InGameMenu>();
}

// Constructing this object ties the template path to build, which is how Instance can clone the
// menu by path.
const engine::TemplateRegistration registration(InGameMenu::TemplatePath, &build);

}  // namespace

InGameMenu* InGameMenu::Get()
{
    // The base class holds the current menu; the cast gives null when there is none or when it is
    // of another type.
    return dynamic_cast<InGameMenu*>(InGameMenuBase::Current());
}

InGameMenu* InGameMenu::Instance()
{
    if (InGameMenu* menu = Get()) {
        return menu;
    }
    InGameUIMgr* hud = InGameUIMgr::Instance();
    if (hud == nullptr) {
        return nullptr;
    }
    InGameMenu* menu = VoUtil::Get_Clone<InGameMenu>(TemplatePath, &hud->transform());
    if (menu != nullptr) {
        // Made hidden: callers may fetch the menu just to reach its methods, and only Set shows
        // it.
        menu->gameObject().setActive(false);
    }
    return menu;
}

void InGameMenu::Awake()
{
    // Base class first, as it registers the menu that Get looks up.
    InGameMenuBase::Awake();
    engine::SceneObject& root = gameObject();
    if (engine::SceneObject* pager = root.findChild("Menu")) {
        m_ScrollView = engine::Ref<engine::ui::ScrollView>(pager->getComponent<engine::ui::ScrollView>());
        if (engine::SceneObject* pages = pager->findChild("Pages")) {
            m_CenterOnChild = engine::Ref<engine::ui::CenterOnChild>(pages->getComponent<engine::ui::CenterOnChild>());
        }
    }
    if (m_CenterOnChild) {
        m_CenterOnChild->onCenter = engine::Action<engine::SceneObject&>(this, &InGameMenu::Drag_H_onCenter);
    }
    // One slot per tab even if a tab object is missing, so that badge indexes stay in range.
    gos_noti.assign(5, {});
    if (engine::SceneObject* tabs = root.findChild("Tabs")) {
        for (int i = 0; i < 5; ++i) {
            engine::SceneObject* tab = tabs->findChild("Tab" + std::to_string(i));
            if (tab == nullptr) {
                continue;
            }
            const auto index = static_cast<std::size_t>(i);
            sprites_menuback[index] = engine::Ref<engine::ui::Sprite>(tab->getComponent<engine::ui::Sprite>());
            gos_noti[index] = engine::Ref<engine::SceneObject>(tab->findChild("Noti"));
            if (auto* button = tab->getComponent<engine::ui::Button>()) {
                // Ordered like InGameMenuList and the Tab0 to Tab4 objects; a new or moved tab
                // must change in all three and in PageNames.
                static constexpr void (InGameMenu::*handlers[5])() = {&InGameMenu::OnClick_Hero, &InGameMenu::OnClick_Symbol,
                                                                    &InGameMenu::OnClick_Weapon, &InGameMenu::OnClick_Relic,
                                                                    &InGameMenu::OnClick_Shop};
                button->addOnClick(engine::Action<>(this, handlers[index]));
            }
        }
    }
    if (engine::SceneObject* close = root.findChild("Close")) {
        if (auto* button = close->getComponent<engine::ui::Button>()) {
            button->addOnClick(engine::Action<>(this, &InGameMenu::OnClick_What));
        }
    }
}

void InGameMenu::OnEnable()
{
    // Done at each opening, so a screen size changed while the menu was hidden is picked up.
    FitPagerToScreen();
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->SetBGMVolum(0.25f);
    }
}

MenuPageBase* InGameMenu::Page(InGameMenuList tab) const
{
    const engine::SceneObject* pages = m_ScrollView ? m_ScrollView->gameObject().findChild("Pages") : nullptr;
    const auto index = static_cast<std::size_t>(tab);
    // A negative tab value turns into a huge index here and is rejected along with those past the
    // end.
    if (pages == nullptr || index >= PageNames.size()) {
        return nullptr;
    }
    engine::SceneObject* page = pages->findChild(PageNames[index]);
    return page != nullptr ? page->getComponent<MenuPageBase>() : nullptr;
}

InGameMenuList InGameMenu::TabOf(const engine::SceneObject& page)
{
    const std::string& name = page.name();
    if (name == "Menu_Hero") {
        return InGameMenuList::Hero;
    }
    if (name == "Menu_Symbol") {
        return InGameMenuList::Symbol;
    }
    if (name == "Menu_Relic") {
        return InGameMenuList::Relic;
    }
    if (name == "Menu_Shop") {
        return InGameMenuList::Shop;
    }
    // Covers Menu_Weapon itself as well as any unknown name.
    return InGameMenuList::Weapon;
}

// The menu is activated first, then its pages are refreshed, and only then is the tab chosen, so
// the chosen page is centred with current contents. The highlight comes after Set_Menu because it
// reads Current_Menu.
void InGameMenu::Set(InGameMenuList _menu)
{
    gameObject().setActive(true);
    InGameUIMgr* hud = InGameUIMgr::Instance();
    if (hud != nullptr && hud->goAutoSkillEffect) {
        hud->goAutoSkillEffect->setActive(false);
    }
    // OnClick_What removes this entry again, so the back key closes the menu exactly as the close
    // button does.
    BackKeyManager::Instance()->Add_BackKeyAction(engine::Action<>(this, &InGameMenu::OnClick_What));
    // Sections marked before the menu opened are sent, not dropped: clearing the set here lost them
    // (the season pass marked on every kill) until something marked their sections again.
    if (ServerSaveBase::ExistSave()) {
        ServerSaveBase::Send_ServerSave();
    }
    for (InGameMenuList tab : {InGameMenuList::Hero, InGameMenuList::Symbol, InGameMenuList::Weapon,
                               InGameMenuList::Relic, InGameMenuList::Shop}) {
        if (MenuPageBase* page = Page(tab)) {
            page->Set();
        }
    }
    MyValue::OnDragCenterDelay() = true;
    Set_Menu(_menu);
    Set_MenuButton();
    Set_Noti();
}

// The pages stand a screen width apart; the pager shows one of them.
void InGameMenu::FitPagerToScreen()
{
    engine::ui::Panel* clip = m_ScrollView ? m_ScrollView->panel() : nullptr;
    const engine::ui::UiRoot* root = gameObject().getComponentInParent<engine::ui::UiRoot>();
    // Until there is a pager, a UI root and a real screen size, the width set earlier stays.
    if (clip == nullptr || root == nullptr || world().device().screenHeight() <= 0) {
        return;
    }
    engine::Vector4 region = clip->baseClipRegion();
    // Only the width changes; the vertical centre and height worked out in build are kept.
    region.z = root->activeWidth();
    clip->setBaseClipRegion(region);
}

void InGameMenu::Set_Menu(InGameMenuList _menu)
{
    // Set before the click handler runs, so Initiate_PreNoti sees no change of tab and clears no
    // marks. Reopening on Hero after closing on Weapon thus keeps the new weapons marked.
    Current_Menu = _menu;
    switch (_menu) {
    case InGameMenuList::Hero: OnClick_Hero(); break;
    case InGameMenuList::Symbol: OnClick_Symbol(); break;
    case InGameMenuList::Relic: OnClick_Relic(); break;
    case InGameMenuList::Shop: OnClick_Shop(); break;
    default: OnClick_Weapon(); break;
    }
}

void InGameMenu::OnTab(InGameMenuList tab)
{
    // Must come before the page is centred: it needs the old Current_Menu to know which marks to
    // clear. The highlight is not moved here but in Drag_H_onCenter.
    Initiate_PreNoti(tab);
    if (MenuPageBase* page = Page(tab)) {
        page->OnDrag_Center();
    }
}

void InGameMenu::OnClick_Hero() { OnTab(InGameMenuList::Hero); }
void InGameMenu::OnClick_Symbol() { OnTab(InGameMenuList::Symbol); }
void InGameMenu::OnClick_Weapon() { OnTab(InGameMenuList::Weapon); }
void InGameMenu::OnClick_Relic() { OnTab(InGameMenuList::Relic); }
void InGameMenu::OnClick_Shop() { OnTab(InGameMenuList::Shop); }

// Treats the marks of the tab being left as seen. Going from Weapon to Relic empties the
// new-weapon list, redraws the weapon page, turns off its badge and updates the HUD's
// notification. Staying on the same tab changes nothing.
void InGameMenu::Initiate_PreNoti(InGameMenuList next)
{
    if (next != Current_Menu) {
        switch (Current_Menu) {
        case InGameMenuList::Weapon:
            MyValue::dic_newWeapon().clear();
            break;
        case InGameMenuList::Symbol:
            MyValue::dic_newSymbol().clear();
            break;
        case InGameMenuList::Hero:
            MyValue::dic_newPC().clear();
            break;
        default:
            break;
        }
        // These two tabs have no marks cleared above, so their pages need no redraw.
        if (Current_Menu != InGameMenuList::Relic && Current_Menu != InGameMenuList::Shop) {
            if (MenuPageBase* page = Page(Current_Menu)) {
                page->Set();
            }
        }
        // After the clearing, since the badges are worked out from those same lists.
        Set_Noti();
        if (InGameUIMgr* hud = InGameUIMgr::Instance()) {
            hud->Set_SomeNotification();
        }
    }
    // Last, because everything above refers to the tab being left.
    Current_Menu = next;
}

void InGameMenu::Drag_H_onCenter(engine::SceneObject& page)
{
    // After a tab click Current_Menu already names this page, so this does nothing more; after a
    // drag it is where the old tab's marks are cleared.
    Initiate_PreNoti(TabOf(page));
    Set_MenuButton();
}

// Current_Menu serves directly as array index, so it must stay within 0 to 4. A missing tab sprite
// leaves every tab unlit.
void InGameMenu::Set_MenuButton() { Select_UI(sprites_menuback[static_cast<std::size_t>(Current_Menu)].get()); }

void InGameMenu::Initiate_bg()
{
    for (const auto& tab : sprites_menuback) {
        if (tab) {
            tab->setSpriteName("weapon_button04");
            tab->setDimensions(150.0f, 150.0f);
        }
    }
}

void InGameMenu::Select_UI(engine::ui::Sprite* s)
{
    // Resetting all tabs first means the previous selection need not be remembered; the chosen one
    // then grows from 150 to 160.
    Initiate_bg();
    if (s != nullptr) {
        s->setSpriteName("weapon_button04_on");
        s->setDimensions(160.0f, 160.0f);
    }
}

// Badges follow from whether each new-item list is empty, so calling this again is harmless. The
// shop badge, index 4, is not touched and stays as built, hidden.
void InGameMenu::Set_Noti()
{
    SetBadge(0, !MyValue::dic_newPC().empty());
    SetBadge(1, !MyValue::dic_newSymbol().empty());
    SetBadge(2, !MyValue::dic_newWeapon().empty());
    SetBadge(3, !MyValue::dic_newRelic().empty());
}

void InGameMenu::UpdateGold()
{
    if (MenuPageBase* page = Page(InGameMenuList::Hero)) {
        page->UpdateGold();
    }
}

void InGameMenu::OnClick_What()
{
    if (SoundManager* sound = SoundManager::Instance()) {
        // Twice the 0.25 that OnEnable sets while the menu is open.
        sound->SetBGMVolum(0.5f);
    }
    InGameUIMgr* hud = InGameUIMgr::Instance();
    if (hud != nullptr) {
        hud->ReSetPcPrefab();
        // Set hid this effect; in power saving it stays hidden after closing.
        if (hud->goAutoSkillEffect && !hud->IsPowerSaving()) {
            hud->goAutoSkillEffect->setActive(true);
        }
    }
    gameObject().setActive(false);
    BackKeyManager::Instance()->Del_BackKeyAction(false);
    // Sends the sections that were marked while the menu was open.
    if (ServerSaveBase::ExistSave()) {
        ServerSaveBase::Send_ServerSave();
    }
}
