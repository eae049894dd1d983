/*
 * Builds the package screen from code and runs it, from opening through purchase to redraw. The
 * builder is registered under a template path, PackageUI::Instance clones it once, and Set opens
 * it on the first tab. OpenTab then fills a reused list of PackageCard objects from the shop
 * table. A card or the detail popup hands its row to PackageUI::Buy, which takes the store path or
 * the direct grant; both end in AfterBuy, which redraws the tab and the badges. What can be
 * bought, counts and times are read from the shared SC_Shop data at each drawing, while cards and
 * popup keep plain pointers to table rows.
 */
#include "shop/PackageUI.h"

#include "account/ObtainCardBase.h"
#include "account/ObtainPopupBase.h"
#include "account/SC_Shop.h"
#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "data/Table_Shop.h"
#include "data/VoUtil_Data.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/DragScrollView.h"
#include "engine/ui/EventListener.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiRoot.h"
#include "framework/BackKeyManager.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/Registered.h"
#include "framework/SoundManager.h"
#include "framework/ToastManager.h"
#include "framework/VoUtil.h"
#include "framework/WindowParts.h"
#include "growth/GrowthParts.h"
#include "shop/ShopGrant.h"
#include "shop/ShopParts.h"
#include "shop/ShopPurchase.h"

namespace {

using ShopParts::OnClick;
using ShopParts::SetText;
using ShopParts::ShowParent;

// The index here is the tab number used throughout: TabNames, gos_tab, gos_noti, the looks in
// PackageCard::Set and tests such as tab >= 3 depend on this order. Weekly, for example, is 3 in
// all of them.
constexpr eItem TabKinds[5] = {eItem::Package_Limit, eItem::Package_Month, eItem::Package_30Days, eItem::Package_Weekly,
                               eItem::Package_Daily};
// Both build and PackageUI::Awake use these names, the first to create the tab objects and the
// second to find their Off, On and Noti children.
constexpr const char* TabNames[5] = {"Tab_Limit", "Tab_Month", "Tab_30Days", "Tab_Weekly", "Tab_Daily"};
// The card frame is 200 high, so a cell of 220 leaves a gap of 20 between neighbouring cards.
constexpr float CardHeight = 220.0f;

// Without shop data nothing counts as buyable: the badges stay off and PackageUI::Buy grants
// nothing.
bool CanBuy(const ShopTableData* _row)
{
    const SC_Shop* shop = ServerInfo::Shop();
    return shop != nullptr && shop->CanBuy(_row);
}

// The free package of the monthly, weekly and daily tabs. Package_Limit1 is left out because its
// text and its visibility follow the GetFirstInAppPackage state, which callers test separately.
bool IsFreeSub(eItem_Sub _sub)
{
    return _sub == eItem_Sub::Package_Month4 || _sub == eItem_Sub::Package_Weekly6 || _sub == eItem_Sub::Package_Daily3;
}

// The number already bought, to be compared with the row's Limit. Package_Limit1 falls to the
// default 0, since its progress is kept in GetFirstInAppPackage and not in a counter.
int LimitCount(const SC_Shop& _shop, eItem_Sub _sub)
{
    switch (_sub) {
    case eItem_Sub::Package_Limit2: return _shop.PackageLimit2;
    case eItem_Sub::Package_Limit3: return _shop.PackageLimit3;
    case eItem_Sub::Package_Limit4: return _shop.PackageLimit4;
    case eItem_Sub::Package_Limit5: return _shop.PackageLimit5;
    case eItem_Sub::Package_Limit6: return _shop.PackageLimit6;
    default: return 0;
    }
}

// Finds the time by the distance of the sub kind from Package_Month1. The array must therefore
// follow the enum order without gaps: four monthly, two 30-day, six weekly and three daily
// entries. Package_Weekly1 has to lie 4 + 2 = 6 places after Package_Month1 to reach
// PackageWeeklyTime1. A new timed package has to be inserted at the same place in both.
engine::DateTime PackageTime(const SC_Shop& _shop, eItem_Sub _sub)
{
    const engine::DateTime times[] = {
        _shop.PackageMonthTime1,  _shop.PackageMonthTime2,  _shop.PackageMonthTime3,  _shop.PackageMonthTime4,
        _shop.Package30DaysTime1, _shop.Package30DaysTime2, _shop.PackageWeeklyTime1, _shop.PackageWeeklyTime2,
        _shop.PackageWeeklyTime3, _shop.PackageWeeklyTime4, _shop.PackageWeeklyTime5, _shop.PackageWeeklyTime6,
        _shop.PackageDailyTime1,  _shop.PackageDailyTime2,  _shop.PackageDailyTime3};
    // A limited package or other foreign sub kind must land outside 0 to 14; it then gets a
    // default DateTime instead of another package's time.
    const int at = static_cast<int>(_sub) - static_cast<int>(eItem_Sub::Package_Month1);
    return at >= 0 && at < static_cast<int>(std::size(times)) ? times[at] : engine::DateTime();
}

// The object names and their nesting form the paths that PackageCard::Awake looks up, so a rename
// or a move has to be made in both places.
void buildCardTemplate(engine::SceneObject& card)
{
    // The frame takes the drag that scrolls the list.
    engine::ui::Sprite& frame = GrowthParts::AddSprite(card, "Package_Frame01", "Bg", {}, 640.0f, 200.0f, 2);
    frame.setTouchable(true);
    frame.gameObject().addComponent<engine::ui::DragScrollView>();
    GrowthParts::AddSprite(card, "", "Icon", {-220.0f, 0.0f, 0.0f}, 140.0f, 140.0f, 3);
    GrowthParts::AddLabel(card, "Label_Title", {0.0f, 60.0f, 0.0f}, 300.0f, 4);
    GrowthParts::AddSprite(card, "Package_Badge01", "Type", {-260.0f, 80.0f, 0.0f}, 100.0f, 40.0f, 4);
    GrowthParts::AddLabel(*GrowthParts::Find(card, "Type"), "Label_Type", {}, 90.0f, 5);
    // Desc holds nothing but its label, as RemainTime does below, so PackageCard::Set can switch
    // either one through ShowParent without touching the rest of the card.
    GrowthParts::AddObject(card, "Desc", {0.0f, 0.0f, 0.0f});
    GrowthParts::AddLabel(*GrowthParts::Find(card, "Desc"), "Label_Desc", {}, 300.0f, 4);
    // RemainTime stands on the same spot as Button_Buy. PackageCard::Set shows one of the two: the
    // button, or the countdown while a timed package waits.
    GrowthParts::AddObject(card, "RemainTime", {200.0f, -50.0f, 0.0f});
    GrowthParts::AddLabel(*GrowthParts::Find(card, "RemainTime"), "Label_RemainTime", {}, 200.0f, 4);
    GrowthParts::AddButton(card, "Button_Detail", "Icon_Package_Month", {-220.0f, -70.0f, 0.0f}, 60.0f, 40.0f, 5);
    GrowthParts::AddButton(card, "Button_Buy", "ch_hero_button02_on", {200.0f, -50.0f, 0.0f}, 180.0f, 60.0f, 5);
    GrowthParts::AddSprite(*GrowthParts::Find(card, "Button_Buy"), "Icon_Diamond", "PriceIcon", {-50.0f, 0.0f, 0.0f}, 30.0f, 30.0f, 6);
    GrowthParts::AddLabel(*GrowthParts::Find(card, "Button_Buy"), "Label_Price", {}, 160.0f, 6);
    GrowthParts::AddSprite(card, "Noti_Dot", "Noti", {300.0f, 80.0f, 0.0f}, 30.0f, 30.0f, 7);
}

void build(engine::SceneObject& root)
{
    root.addComponent<engine::ui::UiRoot>();
    root.addComponent<engine::ui::Panel>().setDepth(40);
    GrowthParts::AddSprite(root, "Dim", "Dim", {}, 1400.0f, 2800.0f, 0).setTouchable(true);
    for (int t = 0; t < 5; ++t) {
        // The tab centres run from -260 to 260 in steps of 130; with buttons 120 wide, a gap of 10
        // remains between them.
        engine::SceneObject& tab = GrowthParts::AddObject(root, TabNames[t], {-260.0f + 130.0f * t, 540.0f, 0.0f});
        // Off and On lie on top of each other, and OpenTab shows exactly one of them for each tab.
        GrowthParts::AddButton(tab, "Off", "shop_button02", {}, 120.0f, 60.0f);
        GrowthParts::AddButton(tab, "On", "shop_button01", {}, 120.0f, 60.0f);
        GrowthParts::AddSprite(tab, "Noti_Dot", "Noti", {50.0f, 25.0f, 0.0f}, 24.0f, 24.0f, 6);
    }
    // The cards scroll in one column between the tabs and the close button.
    // Its panel stands above the screen's and below the detail popup's.
    engine::ui::ScrollView& list = WindowParts::AddScroll(root, "Scroll", {0.0f, -20.0f, 0.0f}, 660.0f, 1040.0f,
                                                          engine::ui::Movement::Vertical, 41);
    // The grid starts at (1040 - 220) / 2 = 410 above the middle of the view. Half a cell more
    // gives 520, the upper edge of the view, so the first card sits flush with the top.
    WindowParts::AddGrid(list.gameObject(), {0.0f, (1040.0f - CardHeight) / 2.0f, 0.0f}, 660.0f, CardHeight, 1,
                         engine::ui::Arrangement::Horizontal);
    GrowthParts::AddButton(root, "Button_Close", "shop_button02", {0.0f, -580.0f, 0.0f}, 200.0f, 60.0f);
    engine::SceneObject& popup = GrowthParts::AddObject(root, "Detail", {});
    popup.addComponent<engine::ui::Panel>().setDepth(42);
    GrowthParts::AddSprite(popup, "Dim", "Dim", {}, 1400.0f, 2800.0f, 20).setTouchable(true);
    GrowthParts::AddLabel(popup, "Label_Title", {0.0f, 300.0f, 0.0f}, 400.0f, 22);
    GrowthParts::AddSprite(popup, "", "Icon", {0.0f, 200.0f, 0.0f}, 140.0f, 140.0f, 22);
    GrowthParts::AddObject(popup, "ItemGrid", {-200.0f, 80.0f, 0.0f}).addComponent<engine::ui::Grid>().cellWidth = 110.0f;
    GrowthParts::AddLabel(popup, "Label_Items", {0.0f, -60.0f, 0.0f}, 400.0f, 22);
    GrowthParts::AddButton(popup, "Button_Buy", "ch_hero_button02_on", {0.0f, -220.0f, 0.0f}, 200.0f, 60.0f, 22);
    GrowthParts::AddSprite(*GrowthParts::Find(popup, "Button_Buy"), "Icon_Diamond", "PriceIcon", {-50.0f, 0.0f, 0.0f}, 30.0f, 30.0f, 23);
    GrowthParts::AddLabel(*GrowthParts::Find(popup, "Button_Buy"), "Label_Price", {}, 160.0f, 23);
    GrowthParts::AddLabel(popup, "Label_Buy", {0.0f, -270.0f, 0.0f}, 300.0f, 22);
    GrowthParts::AddButton(popup, "Button_Close", "shop_button02", {0.0f, -320.0f, 0.0f}, 160.0f, 50.0f, 22);
    // The two components are added last, when the children that their Awake methods look up exist.
    // The popup's comes before the screen's because PackageUI::Awake fetches it from the Detail
    // object.
    popup.addComponent<PackageDetailPopup>();
    root.addComponent<PackageUI>();
}

// Ties the builder to the path during static initialization; PackageUI::Instance later asks for a
// clone by the same path.
const engine::TemplateRegistration registration(PackageUI::TemplatePath, &build);

}  // namespace

// ------------------------------------------------------------------------------------------ screen

PackageUI* PackageUI::Instance()
{
    // Awake registers the screen, so later calls find it here and no second one is cloned. Getting
    // the instance does not open it: Awake leaves the root switched off until Set is called.
    if (PackageUI* screen = Registered<PackageUI>::get()) {
        return screen;
    }
    return VoUtil::Get_Clone<PackageUI>(TemplatePath);
}

void PackageUI::Awake()
{
    Registered<PackageUI>::set(this);
    engine::SceneObject& root = gameObject();
    m_PackageDetailPopup = GrowthParts::Get<PackageDetailPopup>(root, "Detail");
    m_Scroll = GrowthParts::Get<engine::ui::ScrollView>(root, "Scroll");
    m_Grid = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Scroll/Grid"));
    // In TabKinds order. Off and On of a tab share one handler, so pressing the tab that is
    // already open fills it again and scrolls it to the start.
    const engine::Action<> tabs[5] = {engine::Action<>(this, &PackageUI::OnClick_Limit),
                                      engine::Action<>(this, &PackageUI::OnClick_Month),
                                      engine::Action<>(this, &PackageUI::OnClick_30Days),
                                      engine::Action<>(this, &PackageUI::OnClick_Weekly),
                                      engine::Action<>(this, &PackageUI::OnClick_Daily)};
    for (std::size_t t = 0; t < 5; ++t) {
        const std::string name = TabNames[t];
        gos_tab[t] = {engine::Ref<engine::SceneObject>(GrowthParts::Find(root, name + "/Off")),
                      engine::Ref<engine::SceneObject>(GrowthParts::Find(root, name + "/On"))};
        gos_noti[t] = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, name + "/Noti"));
        OnClick(root, name + "/Off", tabs[t]);
        OnClick(root, name + "/On", tabs[t]);
    }
    OnClick(root, "Button_Close", engine::Action<>(this, &PackageUI::OnClick_Close));
    if (PackageDetailPopup* popup = m_PackageDetailPopup.get()) {
        popup->gameObject().setActive(false);
    }
    root.setActive(false);
}

// Opens the screen and lowers the music to 0.25, which OnClick_Close raises to 0.5. Each call adds
// a back key action and each close removes one, so openings and closings have to pair up.
void PackageUI::Set()
{
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->SetBGMVolum(0.25f);
    }
    gameObject().setActive(true);
    BackKeyManager::Instance()->Add_BackKeyAction(engine::Action<>(this, &PackageUI::OnClick_Close));
    if (PackageDetailPopup* popup = m_PackageDetailPopup.get()) {
        popup->gameObject().setActive(false);
    }
    Set_Noti();
    // OpenTab leaves the flag untouched when it returns early, so a false set by AfterBuy could
    // still be standing here.
    Scroll = true;
    OpenTab(0);
}

// Serves both the close button and the back key. It undoes what Set did: music volume, visibility
// and the back key action.
void PackageUI::OnClick_Close()
{
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->SetBGMVolum(0.5f);
    }
    gameObject().setActive(false);
    BackKeyManager::Instance()->Del_BackKeyAction(false);
}

void PackageUI::OnClick_Limit() { OpenTab(0); }
void PackageUI::OnClick_Month() { OpenTab(1); }
void PackageUI::OnClick_30Days() { OpenTab(2); }
void PackageUI::OnClick_Weekly() { OpenTab(3); }
void PackageUI::OnClick_Daily() { OpenTab(4); }

int PackageUI::TabOf(eItem _type)
{
    for (int t = 0; t < 5; ++t) {
        if (TabKinds[t] == _type) {
            return t;
        }
    }
    // PackageCard::Set stops filling the card on this value, and AfterBuy stays on the open tab.
    return -1;
}

// Fills the list from the rows of one kind and reuses the cards it already has. After a tab with
// six rows, one with two rows fills the first two cards and leaves the other four hidden; the list
// of cards grows but never shrinks.
void PackageUI::OpenTab(int _tab)
{
    Tab = _tab;
    for (int t = 0; t < 5; ++t) {
        GrowthParts::Show(gos_tab[static_cast<std::size_t>(t)][0].get(), t != _tab);
        GrowthParts::Show(gos_tab[static_cast<std::size_t>(t)][1].get(), t == _tab);
    }
    for (const auto& card : list_packagecard) {
        if (card) {
            card->gameObject().setActive(false);
        }
    }
    const Table_Shop* table = Table_Shop::Instance();
    engine::SceneObject* grid = m_Grid.get();
    if (table == nullptr || grid == nullptr) {
        return;
    }
    // The vector goes away at the end of this method, but the cards keep the row pointers. The
    // rows must therefore stay at their addresses in the table for as long as a card may use them.
    const std::vector<const ShopTableData*> rows = table->Get_ShopDataList(TabKinds[_tab]);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The list is one short at most, because i rises by one and each missing card is appended
        // at once, so the index below is valid.
        if (i >= list_packagecard.size()) {
            list_packagecard.emplace_back(&PackageCard::Make(*grid, "Card" + std::to_string(i + 1)));
        }
        list_packagecard[i]->Set(*rows[i]);
    }
    // Done after the last Set call, since a card can switch itself off there, as a limited package
    // does once its count is used up.
    if (auto* layout = grid->getComponent<engine::ui::Grid>()) {
        layout->Reposition();
    }
    // The flag is used up by one filling. AfterBuy clears it to keep the list where the buyer left
    // it, and the next tab press scrolls to the start again.
    if (Scroll) {
        if (m_Scroll) {
            m_Scroll->Scroll(-1.0f);
        }
    } else {
        Scroll = true;
    }
}

// Each dot follows the one free package of its tab. The 30-day tab, index 2, has no free package,
// so its dot is switched off here and never on. Clearing all of them first leaves no old dot
// behind when the table is missing.
void PackageUI::Set_Noti()
{
    for (const auto& noti : gos_noti) {
        GrowthParts::Show(noti.get(), false);
    }
    const Table_Shop* table = Table_Shop::Instance();
    if (table == nullptr) {
        return;
    }
    GrowthParts::Show(gos_noti[0].get(), CanBuy(table->Get_ShopData(eItem_Sub::Package_Limit1)));
    GrowthParts::Show(gos_noti[1].get(), CanBuy(table->Get_ShopData(eItem_Sub::Package_Month4)));
    GrowthParts::Show(gos_noti[3].get(), CanBuy(table->Get_ShopData(eItem_Sub::Package_Weekly6)));
    GrowthParts::Show(gos_noti[4].get(), CanBuy(table->Get_ShopData(eItem_Sub::Package_Daily3)));
}

void PackageUI::Buy(const ShopTableData& _row, engine::Action<> _act)
{
    // The buttons do not check anything themselves; a row that cannot be bought is turned away
    // here, and _act does not run.
    if (CanBuy(&_row)) {
        if (_row.IsCash()) {
            // The callback may run after this method has returned, so it holds a Ref to the screen
            // and a pointer to the table row, not the parameter. If the screen is gone by then,
            // nothing is redrawn. This path bypasses BuyOK: no diamonds are taken and ShopGrant is
            // not called from here.
            const engine::Ref<PackageUI> self(this);
            const ShopTableData* row = &_row;
            ShopPurchase::Buy(_row, engine::Action<>([self, row, _act] {
                                  if (PackageUI* screen = self.get()) {
                                      screen->AfterBuy(*row, _act);
                                  }
                              }),
                              {});
        } else {
            BuyOK(_row, _act);
        }
    }
    const SC_Shop* shop = ServerInfo::Shop();
    // Checked after the attempt and whatever its result. State 0 means the first-purchase gift has
    // not been earned yet, and the toast tells the player which purchases earn it.
    if (_row.Type_Sub == eItem_Sub::Package_Limit1 && shop != nullptr && shop->GetFirstInAppPackage == 0) {
        if (ToastManager* toast = ToastManager::Instance()) {
            toast->Set_Toast(FirstPurchaseToast);
        }
    }
}

// Completes a purchase that needs no store: diamonds are taken first, then the contents are
// granted, then the screen is redrawn. The caller must have checked CanBuy, as neither balance nor
// limit is tested here.
void PackageUI::BuyOK(const ShopTableData& _row, engine::Action<> _act)
{
    ServerInfo* info = ServerInfo::Instance();
    // A free package has BuyDiamond 0 and skips the payment; a price of 300 takes 300 diamonds.
    if (_row.BuyDiamond > 0 && info != nullptr && info->m_UserInfo) {
        info->m_UserInfo->Sub_Money(eItem::Diamond, _row.BuyDiamond);
    }
    ShopGrant::Buy(_row);
    AfterBuy(_row, _act);
}

void PackageUI::AfterBuy(const ShopTableData& _row, engine::Action<> _act)
{
    // Has to precede OpenTab, which reads the flag to decide whether the list jumps to its start.
    Scroll = false;
    // The tab of the bought row is opened even if another one is showing; a row that belongs to no
    // tab keeps the current one. The redraw picks up the new counts and times.
    OpenTab(TabOf(_row.Type) < 0 ? Tab : TabOf(_row.Type));
    if (ObtainPopupBase* popup = ObtainPopupBase::Instance()) {
        popup->Set(Get_Pacakeitems(_row), {});
    }
    // Runs after the redraw, so a change it makes to a card is not drawn over. The card's callback
    // depends on this: it hides the dot that PackageCard::Set has just decided on.
    _act();
    Set_Noti();
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        hud->Set_SomeNotification();
    }
}

// Titles are fixed here by sub kind and not read from the row, so a new package needs a case of
// its own or its title stays empty. Numbered titles count across the tabs: the hero upgrade
// package is 1 in the monthly tab and 2 in the weekly one.
std::string PackageUI::Get_PackageTitle(const ShopTableData& _row)
{
    switch (_row.Type_Sub) {
    case eItem_Sub::Package_Limit1: return "첫 결제 선물 패키지";
    case eItem_Sub::Package_Limit2: return "스타트 패키지";
    case eItem_Sub::Package_Limit3: return "영웅 패키지";
    case eItem_Sub::Package_Limit4: return "장비 패키지";
    case eItem_Sub::Package_Limit5: return "지름길 패키지1";
    case eItem_Sub::Package_Limit6: return "지름길 패키지2";
    case eItem_Sub::Package_Month1: return "대단장 패키지";
    case eItem_Sub::Package_Month2: return "영웅강화 패키지1";
    case eItem_Sub::Package_Month3: return "장비강화 패키지1";
    case eItem_Sub::Package_Month4: return "무료 패키지1";
    case eItem_Sub::Package_30Days1: return "광고 제거 패키지";
    case eItem_Sub::Package_30Days2: return "다이아몬드 구독";
    case eItem_Sub::Package_Weekly1: return "단장 패키지";
    case eItem_Sub::Package_Weekly2: return "영웅강화 패키지2";
    case eItem_Sub::Package_Weekly3: return "장비강화 패키지2";
    case eItem_Sub::Package_Weekly4: return "무기 패키지";
    case eItem_Sub::Package_Weekly5: return "각인 패키지";
    case eItem_Sub::Package_Weekly6: return "무료 패키지2";
    case eItem_Sub::Package_Daily1: return "장비강화 패키지3";
    case eItem_Sub::Package_Daily2: return "스킬강화 패키지";
    case eItem_Sub::Package_Daily3: return "무료 패키지3";
    default: return std::string();
    }
}

std::vector<ObtainItem> PackageUI::Get_Pacakeitems(const ShopTableData& _row)
{
    // The detail popup and AfterBuy both come through here, so what is announced and what is shown
    // as received have one source.
    return ShopGrant::Get_Pacakeitems(_row);
}

// -------------------------------------------------------------------------------------------- card

PackageCard& PackageCard::Make(engine::SceneObject& parent, const std::string& name)
{
    engine::SceneObject& card = GrowthParts::AddObject(parent, name, {});
    // The children are made before the component is added, because PackageCard::Awake looks them
    // up by path.
    buildCardTemplate(card);
    return card.addComponent<PackageCard>();
}

void PackageCard::Awake()
{
    engine::SceneObject& root = gameObject();
    label_title = GrowthParts::Get<engine::ui::Label>(root, "Label_Title");
    label_price = GrowthParts::Get<engine::ui::Label>(root, "Button_Buy/Label_Price");
    label_type = GrowthParts::Get<engine::ui::Label>(root, "Type/Label_Type");
    label_desc = GrowthParts::Get<engine::ui::Label>(root, "Desc/Label_Desc");
    label_remaintime = GrowthParts::Get<engine::ui::Label>(root, "RemainTime/Label_RemainTime");
    sprite_bg = GrowthParts::Get<engine::ui::Sprite>(root, "Bg");
    sprite_icon = GrowthParts::Get<engine::ui::Sprite>(root, "Icon");
    sprite_btn = GrowthParts::Get<engine::ui::Sprite>(root, "Button_Buy");
    sprite_type = GrowthParts::Get<engine::ui::Sprite>(root, "Type");
    sprite_priceicon = GrowthParts::Get<engine::ui::Sprite>(root, "Button_Buy/PriceIcon");
    go_noti = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Noti"));
    OnClick(root, "Button_Buy", engine::Action<>(this, &PackageCard::OnClick_Buy));
    OnClick(root, "Button_Detail", engine::Action<>(this, &PackageCard::OnClick_Detail));
}

// Draws the card completely from the row, whatever it showed before, since OpenTab reuses cards
// across tabs and Update calls this again when a countdown ends. Optional parts are hidden first
// and then shown as the row needs them. The card is switched on at the start, but a used-up
// limited package switches it off again further down.
void PackageCard::Set(const ShopTableData& _row)
{
    gameObject().setActive(true);
    m_ShopTableData = &_row;
    const SC_Shop* shop = ServerInfo::Shop();
    const auto show = [](const auto& ref, bool on) {
        if (ref) {
            ref->gameObject().setActive(on);
        }
    };
    show(sprite_type, false);
    show(sprite_btn, false);
    ShowParent(label_desc, false);
    ShowParent(label_remaintime, false);
    show(sprite_priceicon, false);
    // Undoes the shift that a diamond price gives the label; a reused card would otherwise show
    // its next price off centre.
    if (label_price) {
        label_price->transform().setLocalPosition({0.0f, 0.0f, 0.0f});
    }
    if (sprite_icon) {
        sprite_icon->setSpriteName(_row.Icon);
    }
    SetText(label_title, PackageUI::Get_PackageTitle(_row));
    struct Look {
        const char* bg;
        const char* badge;
        const char* text;
    };
    // Indexed by the result of TabOf, so the entries follow the order of TabKinds.
    static constexpr Look looks[5] = {{"Package_Frame01", "Package_Badge01", "한정"},
                                      {"Package_Frame02", "Package_Badge01", "월간"},
                                      {"Package_Frame03", "Package_Badge02", "30일"},
                                      {"Package_Frame04", "Package_Badge03", "주간"},
                                      {"Package_Frame05", "Package_Badge03", "일간"}};
    const int tab = PackageUI::TabOf(_row.Type);
    // A row of another kind ends here with icon and title set, and with badge, button and both
    // text holders still hidden.
    if (tab < 0) {
        return;
    }
    const Look& look = looks[tab];
    if (sprite_bg) {
        sprite_bg->setSpriteName(look.bg);
    }
    show(sprite_type, true);
    if (sprite_type) {
        sprite_type->setSpriteName(look.badge);
    }
    SetText(label_type, look.text);
    const bool buyable = CanBuy(&_row);
    const std::string price = ShopPurchase::PriceText(_row);
    // Limited packages are governed by a count or a state and not by time, so they show the button
    // and never a countdown.
    if (tab == 0) {
        show(sprite_btn, true);
        if (sprite_btn) {
            sprite_btn->setSpriteName("ch_hero_button02_on");
        }
        ShowParent(label_desc, true);
        if (_row.Type_Sub == eItem_Sub::Package_Limit1) {
            SetText(label_desc, "1회 한정");
            // State 1 means the gift can be collected and state 2 hides the card. In state 0 the
            // card stays visible as free, and a press brings up the toast from PackageUI::Buy.
            const int state = shop != nullptr ? shop->GetFirstInAppPackage : 0;
            SetText(label_price, state == 1 ? "받기" : "무료");
            if (state == 2) {
                gameObject().setActive(false);
            }
        } else {
            // With one of three bought the text reads "1/3"; at three of three the card
            // disappears. Missing shop data counts as none bought, and a Limit of 0 hides the card
            // at once.
            const int count = shop != nullptr ? LimitCount(*shop, _row.Type_Sub) : 0;
            SetText(label_desc, std::to_string(count) + "/" + std::to_string(_row.Limit));
            SetText(label_price, price);
            if (count >= _row.Limit) {
                gameObject().setActive(false);
            }
        }
        RunUpdate = false;
    } else {
        if (tab == 2) {
            ShowParent(label_desc, true);
            SetText(label_desc, "구매일 기준 30일");
        }
        // A timed package waits for its time; one whose time has come but whose diamonds are short shows
        // its price and refuses the press (a countdown below zero would redraw it every frame).
        const engine::TimeSpan left =
            shop != nullptr ? PackageTime(*shop, _row.Type_Sub) - ServerInfo::ServerTime() : engine::TimeSpan();
        // Without shop data the time left is zero, so the button appears rather than a countdown,
        // and PackageUI::Buy refuses the press.
        const bool waiting = !buyable && left.Ticks() > 0;
        if (!waiting) {
            show(sprite_btn, true);
            if (sprite_btn) {
                sprite_btn->setSpriteName("ch_hero_button02_on");
            }
            // In the weekly and daily tabs a diamond price is shown as a bare number beside the
            // icon. The icon sits at -50 in the button, and the label moves 20 to the right to
            // make room.
            if (_row.BuyDiamond > 0 && tab >= 3) {
                show(sprite_priceicon, true);
                if (label_price) {
                    label_price->transform().setLocalPosition({20.0f, 0.0f, 0.0f});
                }
                SetText(label_price, std::to_string(_row.BuyDiamond));
            } else {
                SetText(label_price, IsFreeSub(_row.Type_Sub) ? "무료 받기" : price);
            }
        } else {
            ShowParent(label_remaintime, true);
            // One day, two hours and five minutes read "1일 02:05". Seconds are dropped, so the
            // last minute reads "0일 00:00".
            SetText(label_remaintime, VoUtil::Format("{0:d'일 'hh':'mm}", left));
        }
        RunUpdate = waiting;
    }
    // The same free packages and the same CanBuy test as in PackageUI::Set_Noti, so the dot on the
    // card agrees with the one on its tab.
    const bool free = _row.Type_Sub == eItem_Sub::Package_Limit1 || IsFreeSub(_row.Type_Sub);
    GrowthParts::Show(go_noti.get(), free && buyable);
}

// Runs the countdown of a waiting card. The time left is worked out anew from the server time in
// each frame and not counted down, so skipped frames cause no drift.
void PackageCard::Update()
{
    if (!RunUpdate || m_ShopTableData == nullptr) {
        return;
    }
    const SC_Shop* shop = ServerInfo::Shop();
    if (shop == nullptr) {
        return;
    }
    const engine::TimeSpan left = PackageTime(*shop, m_ShopTableData->Type_Sub) - ServerInfo::ServerTime();
    if (left.Ticks() >= 0) {
        SetText(label_remaintime, VoUtil::Format("{0:d'일 'hh':'mm}", left));
        return;
    }
    // Reached once the time left is below zero. Set then finds the card no longer waiting and
    // clears RunUpdate, so this redraw happens once and not in every frame.
    Set(*m_ShopTableData);
}

void PackageCard::OnClick_Buy()
{
    PackageUI* screen = PackageUI::Instance();
    if (screen == nullptr || m_ShopTableData == nullptr) {
        return;
    }
    // The store may answer after the card is gone, so the callback holds a Ref and checks it
    // before touching the dot.
    const engine::Ref<PackageCard> self(this);
    screen->Buy(*m_ShopTableData, engine::Action<>([self] {
        if (PackageCard* card = self.get(); card && card->m_ShopTableData) {
            GrowthParts::Show(card->go_noti.get(), false);
        }
    }));
}

void PackageCard::OnClick_Detail()
{
    PackageUI* screen = PackageUI::Instance();
    if (screen != nullptr && screen->m_PackageDetailPopup && m_ShopTableData != nullptr) {
        screen->m_PackageDetailPopup->Set(*m_ShopTableData);
    }
}

// ---------------------------------------------------------------------------------- detail popup

void PackageDetailPopup::Awake()
{
    // The popup does not hide itself here; PackageUI::Awake and PackageUI::Set switch it off.
    engine::SceneObject& root = gameObject();
    label_title = GrowthParts::Get<engine::ui::Label>(root, "Label_Title");
    label_items = GrowthParts::Get<engine::ui::Label>(root, "Label_Items");
    label_price = GrowthParts::Get<engine::ui::Label>(root, "Button_Buy/Label_Price");
    sprite_icon = GrowthParts::Get<engine::ui::Sprite>(root, "Icon");
    sprite_priceicon = GrowthParts::Get<engine::ui::Sprite>(root, "Button_Buy/PriceIcon");
    m_itemgrid = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "ItemGrid"));
    go_buylabel = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Label_Buy"));
    OnClick(root, "Button_Buy", engine::Action<>(this, &PackageDetailPopup::OnClick_Buy));
    OnClick(root, "Button_Close", engine::Action<>(this, &PackageDetailPopup::OnClick_Close));
}

std::string PackageDetailPopup::Get_ItemDesc(eItem _item, double _amount)
{
    return "-" + VoUtil::Get_eItemName(_item) + " " + VoUtil::GetStringNum(_amount, true);
}

// Opens the popup for one row and redraws all of it. The back key action added here is removed by
// OnClick_Close, so the two must pair up.
void PackageDetailPopup::Set(const ShopTableData& _row)
{
    m_ShopTableData = &_row;
    gameObject().setActive(true);
    BackKeyManager::Instance()->Add_BackKeyAction(engine::Action<>(this, &PackageDetailPopup::OnClick_Close));
    SetText(label_title, PackageUI::Get_PackageTitle(_row));
    if (sprite_icon) {
        sprite_icon->setSpriteName(_row.Icon);
    }
    GrowthParts::Show(sprite_priceicon ? &sprite_priceicon->gameObject() : nullptr, false);
    const SC_Shop* shop = ServerInfo::Shop();
    const bool buyable = CanBuy(&_row);
    // True for tabs 1 to 4. Limited rows, and those of no tab, count as untimed.
    const bool timed = PackageUI::TabOf(_row.Type) >= 1;
    bool caption = false;
    std::string price;
    // The order of the tests matters. Package_Limit1 is untimed too and would otherwise get a
    // store price. For timed rows the CanBuy test precedes the free one, so a free weekly package
    // already collected reads "구매 완료" and not "무료 받기".
    if (_row.Type_Sub == eItem_Sub::Package_Limit1) {
        price = shop != nullptr && shop->GetFirstInAppPackage == 1 ? "받기" : "무료";
    } else if (!timed) {
        caption = true;
        price = ShopPurchase::PriceText(_row);
    } else if (!buyable) {
        price = "구매 완료";
    } else if (IsFreeSub(_row.Type_Sub)) {
        price = "무료 받기";
    } else if (_row.BuyDiamond > 0) {
        price = std::to_string(_row.BuyDiamond);
        GrowthParts::Show(sprite_priceicon ? &sprite_priceicon->gameObject() : nullptr, true);
    } else {
        caption = true;
        price = ShopPurchase::PriceText(_row);
    }
    // The caption accompanies only the prices that come from ShopPurchase::PriceText, not free,
    // diamond or completed ones.
    GrowthParts::Show(go_buylabel.get(), caption);
    SetText(label_price, price);
    // Item cards are reused as in PackageUI::OpenTab: all are hidden, then as many as there are
    // items are shown again and new ones made when the list is too short.
    for (const auto& card : list_obtaincard) {
        if (card) {
            card->gameObject().setActive(false);
        }
    }
    std::string lines;
    const std::vector<ObtainItem> items = PackageUI::Get_Pacakeitems(_row);
    for (std::size_t j = 0; j < items.size(); ++j) {
        if (j >= list_obtaincard.size() && m_itemgrid) {
            engine::SceneObject& card = GrowthParts::AddObject(*m_itemgrid, "Item" + std::to_string(j + 1), {});
            GrowthParts::AddSprite(card, "", "Icon", {}, 90.0f, 90.0f, 24);
            GrowthParts::AddLabel(card, "Label_Amount", {0.0f, -40.0f, 0.0f}, 100.0f, 25);
            list_obtaincard.emplace_back(&card.addComponent<ObtainCardBase>());
        }
        // Without the grid object no card is made and the list stays shorter than j; the text line
        // below is still written for the item.
        if (j < list_obtaincard.size() && list_obtaincard[j]) {
            list_obtaincard[j]->gameObject().setActive(true);
            list_obtaincard[j]->Set(items[j]);
        }
        lines += (j == 0 ? "" : "\n") + Get_ItemDesc(items[j].ItemType, items[j].Amount);
    }
    // The daily part of the subscription arrives by mail and is written here as fixed text,
    // separate from the item list. If the daily amounts change, this text has to be changed by
    // hand.
    if (_row.Type_Sub == eItem_Sub::Package_30Days2) {
        lines += "\n-매일 다이아몬드 200개\n-매일 부활권 1개\n※우편으로 지급됩니다.";
    }
    SetText(label_items, lines);
    if (m_itemgrid) {
        if (auto* layout = m_itemgrid->getComponent<engine::ui::Grid>()) {
            layout->Reposition();
        }
    }
}

void PackageDetailPopup::OnClick_Buy()
{
    PackageUI* screen = PackageUI::Instance();
    if (screen == nullptr || m_ShopTableData == nullptr) {
        return;
    }
    // The popup closes itself through the callback, so a purchase that is refused leaves it open.
    screen->Buy(*m_ShopTableData, engine::Action<>(this, &PackageDetailPopup::OnClick_Close));
}

void PackageDetailPopup::OnClick_Close()
{
    // The player may have closed the popup before a store purchase reports back. Without this test
    // the second close would remove a back key action that belongs to something else.
    if (!gameObject().activeSelf()) {
        return;
    }
    gameObject().setActive(false);
    BackKeyManager::Instance()->Del_BackKeyAction(false);
}
