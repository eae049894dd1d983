/*
 * Builds the shop page's object tree in code and then runs the page made from it. The build
 * function names each widget, and Awake finds the widgets again by those names, so a name has to
 * change in both places. Set refreshes the balances and opens the draws tab, and each tab click
 * goes through ShowTab before that tab's content is refreshed. Calls from the account layer arrive
 * at a link component on the same object, which passes them on to the page.
 */
#include "shop/Menu_Shop.h"

#include <string>

#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "engine/core/Resources.h"
#include "engine/ui/EventListener.h"
#include "framework/Registered.h"
#include "framework/VoUtil.h"
#include "growth/GrowthParts.h"
#include "play/ShopTabsBase.h"
#include "shop/Probability_Notice.h"
#include "shop/ShopDrawlotsCard.h"
#include "shop/Shop_Item.h"
#include "shop/Shop_Money.h"

namespace {

// The position in this list is the tab number used throughout: entry i opens kContents[i], lights
// sprites_btnbg[i] and owns badge i, so both lists must keep the same order.
constexpr const char* kTabs[] = {"Tab_Drawlots", "Tab_Money", "Tab_Item"};
constexpr const char* kContents[] = {"Content_Drawlots", "Content_Money", "Content_Item"};

// What the account layer calls on the page (its labels, badges and ticket counts) and the tabs the
// HUD's guide quest shows.
class MenuShopLink : public ShopTabsBase {
public:
    // Looked up again on every call, so a forwarded call does nothing once the page is gone.
    engine::Ref<Menu_Shop> page;
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<MenuShopLink>(); }
    void Set_GoldText() override
    {
        if (Menu_Shop* shop = page.get()) {
            shop->Set_GoldText();
        }
    }
    void Set_Dia() override
    {
        if (Menu_Shop* shop = page.get()) {
            shop->Set_Dia();
        }
    }
    void ResetTicket() override
    {
        if (Menu_Shop* shop = page.get()) {
            shop->ResetTicket();
        }
    }
    void OnClick_Tab_Drawlots() override
    {
        if (Menu_Shop* shop = page.get()) {
            shop->OnClick_Tab_Drawlots();
        }
    }
    void OnClick_Tab_Item() override
    {
        if (Menu_Shop* shop = page.get()) {
            shop->OnClick_Tab_Item();
        }
    }
};

void build(engine::SceneObject& root)
{
    // Between the top of the menu's frame (y 420 here) and the top of its tabs (y -340): the balances,
    // the shop's tabs under them, and each tab's content below (from y 305 down).
    root.addComponent<engine::ui::Widget>().setDimensions(700.0f, 840.0f);
    GrowthParts::AddSprite(root, "Icon_Diamond", "Sprite_Gem", {-250.0f, 398.0f, 0.0f}, 36.0f, 36.0f);
    GrowthParts::AddLabel(root, "Label_Gem", {-170.0f, 398.0f, 0.0f}, 120.0f);
    GrowthParts::AddSprite(root, "", "Sprite_Gold", {20.0f, 398.0f, 0.0f}, 36.0f, 36.0f);
    GrowthParts::AddLabel(root, "Label_Gold", {100.0f, 398.0f, 0.0f}, 120.0f);
    for (int i = 0; i < 3; ++i) {
        // Gives x = -200, 0 and 200; with buttons 190 wide this leaves a gap of 10 between
        // neighbours.
        const float x = -200.0f + 200.0f * static_cast<float>(i);
        GrowthParts::AddButton(root, kTabs[i], "shop_button02", {x, 345.0f, 0.0f}, 190.0f, 60.0f);
        // The badge is a child of its tab button, which is why Awake looks for it as
        // "Tab_.../Noti". It starts hidden.
        GrowthParts::AddSprite(*GrowthParts::Find(root, kTabs[i]), "Dim", "Noti", {90.0f, 25.0f, 0.0f}, 20.0f, 20.0f, 6)
            .gameObject()
            .setActive(false);
        GrowthParts::AddObject(root, kContents[i], {0.0f, 0.0f, 0.0f});
    }
    // The draw cards (150 high) stand one under the other below the shop's tabs, down to the top of the
    // menu's tabs, where the pager stops showing the page.
    engine::SceneObject& draws = *GrowthParts::Find(root, kContents[0]);
    // The holders sit at y 230, 75, -80 and -235, a step of 155 that leaves 5 between cards 150
    // high. They are empty until the draws tab is first opened.
    for (int i = 0; i < 4; ++i) {
        GrowthParts::AddObject(draws, "CardPos_" + std::to_string(i), {0.0f, 230.0f - 155.0f * static_cast<float>(i), 0.0f});
    }
    // The content objects made in the loop above must exist by now, because the results of Find
    // are dereferenced directly.
    Shop_Money::Build(*GrowthParts::Find(root, kContents[1]));
    Shop_Item::Build(*GrowthParts::Find(root, kContents[2]));
    GrowthParts::AddButton(draws, "Button_Probability", "shop_button02", {225.0f, 398.0f, 0.0f}, 100.0f, 40.0f);
    engine::SceneObject& notice = *VoUtil::Get_Clone(Probability_Notice::TemplatePath, &root.transform());
    // Awake finds the notice by this name among the root's children.
    notice.setName("Probability_Notice");
    // Added last, when all the objects that Awake looks up by name are in place.
    root.addComponent<Menu_Shop>();
}

// Constructed during static initialisation, tying the template path to build.
const engine::TemplateRegistration registration(Menu_Shop::TemplatePath, &build);

void SetText(const engine::Ref<engine::ui::Label>& label, const std::string& text)
{
    if (label) {
        label->setText(text);
    }
}

}  // namespace

Menu_Shop* Menu_Shop::Instance()
{
    return Registered<Menu_Shop>::get();
}

void Menu_Shop::Awake()
{
    Registered<Menu_Shop>::set(this);
    ScrollReset = true;
    engine::SceneObject& root = gameObject();
    for (std::size_t i = 0; i < 3; ++i) {
        gos_content[i] = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, kContents[i]));
        sprites_btnbg[i] = GrowthParts::Get<engine::ui::Sprite>(root, kTabs[i]);
    }
    for (std::size_t i = 0; i < 4; ++i) {
        tfs_drawlotscardpos[i] =
            engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Content_Drawlots/CardPos_" + std::to_string(i)));
    }
    label_gem = GrowthParts::Get<engine::ui::Label>(root, "Label_Gem");
    label_gold = GrowthParts::Get<engine::ui::Label>(root, "Label_Gold");
    m_Probability_Notice = GrowthParts::Get<Probability_Notice>(root, "Probability_Notice");
    MenuShopLink& link = root.addComponent<MenuShopLink>();
    link.page = engine::Ref<Menu_Shop>(this);
    for (const char* tab : kTabs) {
        // Filled in kTabs order so that Badge can use the tab number as its index; a badge that
        // isn't found still takes its slot.
        link.gos_noti.emplace_back(GrowthParts::Find(root, std::string(tab) + "/Noti"));
    }
    const engine::Action<> tabs[] = {engine::Action<>(this, &Menu_Shop::OnClick_Tab_Drawlots),
                                     engine::Action<>(this, &Menu_Shop::OnClick_Tab_Money),
                                     engine::Action<>(this, &Menu_Shop::OnClick_Tab_Item)};
    for (std::size_t i = 0; i < 3; ++i) {
        if (sprites_btnbg[i]) {
            // Copied so that the click handler owns its action: the tabs array is local and ends
            // with Awake, while the handler stays on the button.
            engine::Action<> act = tabs[i];
            engine::ui::EventListener::Get(sprites_btnbg[i]->gameObject())
                .onClick.push_back(engine::Action<engine::SceneObject&>([act](engine::SceneObject&) { act(); }));
        }
    }
    if (engine::SceneObject* button = GrowthParts::Find(root, "Content_Drawlots/Button_Probability")) {
        engine::ui::EventListener::Get(*button).onClick.push_back(
            engine::Action<engine::SceneObject&>([this](engine::SceneObject&) { OnClick_Probability_Notice(); }));
    }
    PlaceAtTab(TabShop);
}

// Returns null when the link component is absent or the index is past the last badge, so callers
// must allow for null.
engine::SceneObject* Menu_Shop::Badge(std::size_t index) const
{
    const MenuShopLink* link = gameObject().getComponent<MenuShopLink>();
    return link != nullptr && index < link->gos_noti.size() ? link->gos_noti[index].get() : nullptr;
}

// Brings the page to its starting state: fresh balances, the draws tab in front, the notice closed
// if it was left open, and the item tab's badge hidden. The other two badges are left as they are.
void Menu_Shop::Set()
{
    Set_Dia();
    Set_GoldText();
    OnClick_Tab_Drawlots();
    if (Probability_Notice* notice = m_Probability_Notice.get()) {
        notice->OnClick_Close();
    }
    GrowthParts::Show(Badge(2), false);
}

void Menu_Shop::Set_Dia()
{
    const SC_UserInfo* account = ServerInfo::Instance()->m_UserInfo.get();
    // With no account, or an account without its common data, the label shows the text for 0.
    SetText(label_gem, VoUtil::GetStringNum(account != nullptr && account->Common ? account->Common->Money_Gem : 0.0, true));
}

void Menu_Shop::Set_GoldText()
{
    const SC_UserInfo* account = ServerInfo::Instance()->m_UserInfo.get();
    SetText(label_gold, VoUtil::GetStringNum(account != nullptr && account->Common ? account->Common->Money_Gold : 0.0, true));
}

// Shows one content and hides the other two, switching the button sprites to match. Expects 0 to
// 2; a larger number would hide all three.
void Menu_Shop::ShowTab(std::size_t tab)
{
    for (std::size_t i = 0; i < 3; ++i) {
        GrowthParts::Show(gos_content[i].get(), i == tab);
        if (sprites_btnbg[i]) {
            sprites_btnbg[i]->setSpriteName(i == tab ? TabOn : TabOff);
        }
    }
}

void Menu_Shop::OnClick_Tab_Drawlots()
{
    ShowTab(0);
    // The cards are made on the first visit only; later visits reuse them and just call Set again.
    if (list_ShopDrawlotsCard.empty()) {
        for (int i = 0; i < 4; ++i) {
            Make_ShopDrawlotsCard(i);
        }
    }
    // Paired with the cards by list index, so with all four made, Weapon stands at the top (y 230)
    // and Relic at the bottom (y -235).
    const eShopDrawlots kinds[] = {eShopDrawlots::Weapon, eShopDrawlots::Symbol, eShopDrawlots::Hero, eShopDrawlots::Relic};
    for (std::size_t i = 0; i < list_ShopDrawlotsCard.size() && i < 4; ++i) {
        if (ShopDrawlotsCard* card = list_ShopDrawlotsCard[i].get()) {
            card->Set(kinds[i]);
        }
    }
}

void Menu_Shop::OnClick_Tab_Money()
{
    ShowTab(1);
    if (Shop_Money* money = Shop_Money::Instance()) {
        money->Set();
    }
}

void Menu_Shop::OnClick_Tab_Item()
{
    ShowTab(2);
    if (Shop_Item* items = Shop_Item::Instance()) {
        items->Set();
    }
}

// Does nothing before the draws tab has first been opened, since the card list is still empty
// then.
void Menu_Shop::ResetTicket()
{
    for (const engine::Ref<ShopDrawlotsCard>& card : list_ShopDrawlotsCard) {
        if (card) {
            card->ResetTicket();
        }
    }
}

// Appends one card under holder _index, which must be 0 to 3 as the array access isn't
// range-checked. A missing holder adds nothing to the list.
void Menu_Shop::Make_ShopDrawlotsCard(int _index)
{
    engine::SceneObject* holder = tfs_drawlotscardpos[static_cast<std::size_t>(_index)].get();
    if (holder == nullptr) {
        return;
    }
    list_ShopDrawlotsCard.emplace_back(VoUtil::Get_Clone<ShopDrawlotsCard>(
        ShopDrawlotsCard::TemplatePath, &holder->transform(), engine::Vector3{}, engine::Vector3{1.0f, 1.0f, 1.0f}));
}

void Menu_Shop::OnClick_Probability_Notice()
{
    if (Probability_Notice* notice = m_Probability_Notice.get()) {
        notice->Set();
    }
}
