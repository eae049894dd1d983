/*
 * Builds and runs the shop tab with four rows of cards: heroes, buffs, tickets for volt and goods
 * for diamonds. Build makes the named objects, Awake finds them by path and ties each buy button
 * to a handler with a card number from 1. A handler checks the account and the price, changes the
 * shop section, marks it for saving and redraws its own row through the matching Set method.
 * Update keeps the balances and the countdown current and renews the shop data when RemainTime,
 * which Set_HeroStore copies from the account, has passed. The unlimited-buffs card goes through
 * ShopPurchase or ShopGrant instead.
 */
#include "shop/Shop_Item.h"

#include <cmath>

#include "account/ObtainPopupBase.h"
#include "account/SC_Shop.h"
#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "data/Table_Localization.h"
#include "data/Table_Player.h"
#include "data/Table_Shop.h"
#include "data/VoUtil_Data.h"
#include "data/ePurpose.h"
#include "engine/ui/EventListener.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/Registered.h"
#include "framework/ToastManager.h"
#include "framework/VoUtil.h"
#include "growth/GrowthParts.h"
#include "growth/HeroDrawlotsBase.h"
#include "growth/Menu_Hero.h"
#include "shop/HeroDrawlots.h"
#include "shop/ShopGrant.h"
#include "shop/ShopParts.h"
#include "shop/ShopPurchase.h"
#include "shop/Shop_ItemPrices.h"

namespace {

using ShopParts::SetText;
using ShopParts::Toast;

// This and the next four functions make the numbered fields of the shop section selectable by card
// number. i starts at 1 and is not checked: it runs to 4 for heroes and buffs, 5 for VoltBuy and 6
// for DiaBuy, and callers have to stay inside that. The pointer aims into the section itself, so
// writing through it changes the account.
int* HeroID(SC_Shop& s, int i) { int* v[4] = {&s.HeroID1, &s.HeroID2, &s.HeroID3, &s.HeroID4}; return v[i - 1]; }
bool* BuyHero(SC_Shop& s, int i) { bool* v[4] = {&s.BuyHero1, &s.BuyHero2, &s.BuyHero3, &s.BuyHero4}; return v[i - 1]; }
double* BuffTime(SC_Shop& s, int i) { double* v[4] = {&s.BuffTime1, &s.BuffTime2, &s.BuffTime3, &s.BuffTime4}; return v[i - 1]; }
int* VoltBuy(SC_Shop& s, int i)
{
    int* v[5] = {&s.VoltBuy1, &s.VoltBuy2, &s.VoltBuy3, &s.VoltBuy4, &s.VoltBuy5};
    return v[i - 1];
}
int* DiaBuy(SC_Shop& s, int i)
{
    int* v[6] = {&s.DiaBuy1, &s.DiaBuy2, &s.DiaBuy3, &s.DiaBuy4, &s.DiaBuy5, &s.DiaBuy6};
    return v[i - 1];
}

// Indexed by card number minus one, in step with Shop_ItemPrices::VoltTickets, which holds the
// amounts.
constexpr eItem VoltTicket[5] = {eItem::WeaponTicket, eItem::SymbolTicket, eItem::HeroTicket, eItem::RelicTicket,
                                 eItem::RelicTicket};
// What one diamond card sells. The kind added to the account and the kind whose name the toast
// shows are kept apart because they differ for the three attack tickets. The ending is stored per
// good since Korean puts 을 after a final consonant and 를 after a vowel.
struct DiamondGood {
    eItem grant;
    eItem named;
    const char* ending;
};
constexpr DiamondGood DiamondGoods[6] = {
    {eItem::TimeAttackTicketBuy, eItem::TimeAttackTicket, "을 구매했습니다."},
    {eItem::PvPTicketBuy, eItem::PvPTicket, "을 구매했습니다."},
    {eItem::GoldVoltAttackTicketBuy, eItem::GoldVoltAttackTicket, "을 구매했습니다."},
    {eItem::WeaponStoneLarge, eItem::WeaponStoneLarge, "를 구매했습니다."},
    {eItem::SymbolStoneLarge, eItem::SymbolStoneLarge, "를 구매했습니다."},
    {eItem::HeroStoneLarge, eItem::HeroStoneLarge, "를 구매했습니다."},
};

// Makes n cards named store plus a number from 1, the names BindCards searches for. With n = 4 the
// x positions are -177, -59, 59 and 177; with n = 6 they run from -295 to 295.
void MakeCards(engine::SceneObject& parent, const std::string& store, float y, std::size_t n)
{
    for (std::size_t i = 0; i < n; ++i) {
        // A row centred on the page, 118 between cards.
        const float x = 118.0f * (static_cast<float>(i) - static_cast<float>(n - 1) / 2.0f);
        engine::SceneObject& card = GrowthParts::AddObject(parent, store + std::to_string(i + 1), {x, y, 0.0f});
        GrowthParts::AddSprite(card, "", "Face", {0.0f, 20.0f, 0.0f}, 90.0f, 90.0f, 3);
        GrowthParts::AddLabel(card, "Label_Info", {0.0f, -30.0f, 0.0f}, 110.0f, 4);
        GrowthParts::AddButton(card, "Button_Buy", "ch_hero_button02_on", {0.0f, -62.0f, 0.0f}, 110.0f, 40.0f, 4);
        GrowthParts::AddLabel(*GrowthParts::Find(card, "Button_Buy"), "Label_Price", {}, 100.0f, 5);
        // Starts hidden; Set_HeroStore shows it on the card of a hero already bought.
        GrowthParts::AddSprite(card, "Dim", "Gray", {}, 110.0f, 160.0f, 6).gameObject().setActive(false);
    }
}

// Fills the card array from the objects MakeCards made and connects the buy buttons. store is a
// path prefix here, such as "HeroStore/Hero", so the first card is looked up as "HeroStore/Hero1".
// One template serves the four rows, as they differ in array size and in the member function to
// call.
template <std::size_t N>
void BindCards(engine::SceneObject& parent, const std::string& store, std::array<Shop_Item_Card, N>& cards,
               Shop_Item& tab, void (Shop_Item::*buy)(int))
{
    for (std::size_t i = 0; i < N; ++i) {
        engine::SceneObject* card = GrowthParts::Find(parent, store + std::to_string(i + 1));
        // A missing card keeps its references empty; the Set methods then skip its texts and
        // sprites.
        if (card == nullptr) {
            continue;
        }
        Shop_Item_Card& c = cards[i];
        c.go = engine::Ref<engine::SceneObject>(card);
        c.label_price = GrowthParts::Get<engine::ui::Label>(*card, "Button_Buy/Label_Price");
        c.label_info = GrowthParts::Get<engine::ui::Label>(*card, "Label_Info");
        c.sprite_face = GrowthParts::Get<engine::ui::Sprite>(*card, "Face");
        c.sprite_btn = GrowthParts::Get<engine::ui::Sprite>(*card, "Button_Buy");
        c.go_gray = engine::Ref<engine::SceneObject>(GrowthParts::Find(*card, "Gray"));
        // Copied into the click action, so the handler receives the number starting at 1, while
        // the array index starts at 0.
        const int index = static_cast<int>(i) + 1;
        if (engine::SceneObject* button = GrowthParts::Find(*card, "Button_Buy")) {
            engine::ui::EventListener::Get(*button).onClick.push_back(engine::Action<engine::SceneObject&>(
                [&tab, buy, index](engine::SceneObject&) { (tab.*buy)(index); }));
        }
    }
}

}  // namespace

Shop_Item* Shop_Item::Instance()
{
    return Registered<Shop_Item>::get();
}

void Shop_Item::Build(engine::SceneObject& content)
{
    // Below the shop's tabs (from y 305 down to the menu's tabs at -340): the balances and the time
    // left, then the four stores' rows of cards, 148 apart.
    GrowthParts::AddLabel(content, "Label_Dia", {-200.0f, 290.0f, 0.0f}, 120.0f);
    GrowthParts::AddLabel(content, "Label_Volt", {200.0f, 290.0f, 0.0f}, 120.0f);
    GrowthParts::AddLabel(content, "Label_Time", {0.0f, 290.0f, 0.0f}, 240.0f);
    MakeCards(GrowthParts::AddObject(content, "HeroStore", {}), "Hero", 188.0f, 4);
    MakeCards(GrowthParts::AddObject(content, "BuffStore", {}), "Buff", 40.0f, 5);
    MakeCards(GrowthParts::AddObject(content, "VoltStore", {}), "Volt", -108.0f, 5);
    MakeCards(GrowthParts::AddObject(content, "DiamondStore", {}), "Dia", -256.0f, 6);
    // Added last because Awake looks up the labels and cards by path, and they have to exist by
    // then.
    content.addComponent<Shop_Item>();
}

void Shop_Item::Awake()
{
    Registered<Shop_Item>::set(this);
    engine::SceneObject& root = gameObject();
    label_Dia = GrowthParts::Get<engine::ui::Label>(root, "Label_Dia");
    label_Volt = GrowthParts::Get<engine::ui::Label>(root, "Label_Volt");
    label_time = GrowthParts::Get<engine::ui::Label>(root, "Label_Time");
    BindCards(root, "HeroStore/Hero", arr_Shop_Item_HeroStoreCard, *this, &Shop_Item::OnClick_BuyHero);
    BindCards(root, "BuffStore/Buff", arr_Shop_Item_BuffStoreCard, *this, &Shop_Item::OnClick_BuyBuff);
    BindCards(root, "VoltStore/Volt", arr_Shop_Item_VoltStoreCard, *this, &Shop_Item::OnClick_BuyVolt);
    BindCards(root, "DiamondStore/Dia", arr_Shop_Item_DiamondStoreCard, *this, &Shop_Item::OnClick_BuyDiamond);
}

std::string Shop_Item::Set_Text(double _ms)
{
    const engine::TimeSpan left = engine::TimeSpan::FromMilliseconds(_ms);
    // From one day up only whole days are shown: 90,000,000 ms (25 hours) gives "1일". Below that
    // the clock form is used, so 3,600,000 ms gives "01:00:00" and zero gives "00:00:00".
    if (left.TotalDays() >= 1.0) {
        return std::to_string(left.Days()) + "일";
    }
    return VoUtil::Format("{0:hh\\:mm\\:ss}", left);
}

double Shop_Item::VoltPrice(int _count)
{
    // The price doubles with each earlier purchase of the same card: counts 0, 1, 2 and 3 cost 1,
    // 2, 4 and 8 times the base.
    return Shop_ItemPrices::VoltBase * std::pow(2.0, _count);
}

// Redraws the four rows from the account. Each part checks the account itself, so a call before it
// is there changes nothing.
void Shop_Item::Set()
{
    Set_HeroStore();
    Set_BuffStore();
    Set_VoltStore();
    Set_DiamondStore();
}

void Shop_Item::Update()
{
    SC_UserInfo* account = ServerInfo::Account();
    if (account == nullptr || !account->Common || !account->Shop) {
        return;
    }
    SetText(label_Volt, VoUtil::GetStringNum(account->Common->Money_Volt, true));
    SetText(label_Dia, VoUtil::GetStringNum(account->Common->Money_Gem, true));
    // RemainTime holds a point in time and not a duration, so the time left is worked out again
    // each frame against the server time.
    const engine::TimeSpan left = RemainTime - ServerInfo::ServerTime();
    SetText(label_time, "새 영웅 갱신 " + VoUtil::Format("{0:hh':'mm':'ss}", left));
    // Once the deadline has passed, the shop data is set up again and marked for saving. Set has
    // to follow, because Set_HeroStore is what copies the account's deadline into RemainTime for
    // the next countdown.
    if (left.Ticks() <= 0) {
        ServerInfo::Instance()->Initiate_ShopData();
        ServerSaveBase::Add_ServerSave(eServerSave::a12_Shop);
        Set();
    }
}

void Shop_Item::Set_HeroStore()
{
    SC_UserInfo* account = ServerInfo::Account();
    const Table_Player* heroes = Table_Player::Instance();
    if (account == nullptr || !account->Shop || heroes == nullptr) {
        return;
    }
    SC_Shop& shop = *account->Shop;
    for (int i = 1; i <= 4; ++i) {
        Shop_Item_Card& card = arr_Shop_Item_HeroStoreCard[static_cast<std::size_t>(i - 1)];
        // A hero number without a table row leaves the face and the name empty; the price and the
        // bought state are still shown.
        const PlayerData* row = heroes->Get_PlayerData(*HeroID(shop, i));
        if (card.sprite_face) {
            card.sprite_face->setSpriteName(row != nullptr ? row->Prefap : std::string());
        }
        const bool bought = *BuyHero(shop, i);
        GrowthParts::Show(card.go_gray.get(), bought);
        if (card.sprite_btn) {
            card.sprite_btn->setSpriteName(bought ? "ch_hero_button02_off" : "ch_hero_button02_on");
        }
        SetText(card.label_price, VoUtil::GetStringNum(Shop_ItemPrices::Hero[static_cast<std::size_t>(i - 1)], true));
        SetText(card.label_info, row != nullptr ? row->Prefap : std::string());
    }
    // Update counts down to this copy, so the method has to run again whenever the account's
    // deadline changes.
    RemainTime = shop.HeroStore_RemainTime;
}

void Shop_Item::Set_BuffStore()
{
    SC_UserInfo* account = ServerInfo::Account();
    if (account == nullptr || !account->Shop) {
        return;
    }
    for (int i = 1; i <= 5; ++i) {
        Shop_Item_Card& card = arr_Shop_Item_BuffStoreCard[static_cast<std::size_t>(i - 1)];
        // Cards 1 to 4 show the time left on their buff and a diamond price. Card 5 is the
        // unlimited-buffs product, whose price text comes from the store and whose fixed "30일"
        // matches the thirty days ShopGrant adds.
        if (i <= 4) {
            SetText(card.label_info, Set_Text(*BuffTime(*account->Shop, i)));
            SetText(card.label_price, VoUtil::GetStringNum(Shop_ItemPrices::Buff[static_cast<std::size_t>(i - 1)], true));
        } else if (const Table_Shop* table = Table_Shop::Instance()) {
            const ShopTableData* row = table->Get_ShopData(eItem::UnlimitedBuffs);
            SetText(card.label_price, row != nullptr ? ShopPurchase::PriceText(*row) : std::string());
            SetText(card.label_info, "30일");
        }
    }
}

void Shop_Item::Set_VoltStore()
{
    SC_UserInfo* account = ServerInfo::Account();
    if (account == nullptr || !account->Shop) {
        return;
    }
    for (int i = 1; i <= 5; ++i) {
        Shop_Item_Card& card = arr_Shop_Item_VoltStoreCard[static_cast<std::size_t>(i - 1)];
        // Shows the price of the next purchase, worked out from the current count by the same
        // function that OnClick_BuyVolt charges with.
        SetText(card.label_price, VoUtil::GetStringNum(VoltPrice(*VoltBuy(*account->Shop, i)), true));
        SetText(card.label_info, VoUtil::GetStringNum(Shop_ItemPrices::VoltTickets[static_cast<std::size_t>(i - 1)], true));
    }
}

void Shop_Item::Set_DiamondStore()
{
    SC_UserInfo* account = ServerInfo::Account();
    if (account == nullptr || !account->Shop) {
        return;
    }
    for (int i = 1; i <= 6; ++i) {
        Shop_Item_Card& card = arr_Shop_Item_DiamondStoreCard[static_cast<std::size_t>(i - 1)];
        // Reads as bought/limit, taken from the same count and limit that OnClick_BuyDiamond
        // tests.
        SetText(card.label_info, std::to_string(*DiaBuy(*account->Shop, i)) + "/" +
                                     std::to_string(Shop_ItemPrices::DiamondDailyLimit));
        SetText(card.label_price, VoUtil::GetStringNum(Shop_ItemPrices::Diamond[static_cast<std::size_t>(i - 1)], true));
    }
}

// Sells the hero on card 1 to 4 for diamonds, once until its BuyHero flag is cleared. The checks
// come before the first change, so a call that stops early costs nothing.
void Shop_Item::OnClick_BuyHero(int _index)
{
    SC_UserInfo* account = ServerInfo::Account();
    const Table_Player* heroes = Table_Player::Instance();
    if (account == nullptr || !account->Shop || heroes == nullptr || _index < 1 || _index > 4) {
        return;
    }
    SC_Shop& shop = *account->Shop;
    if (*BuyHero(shop, _index)) {
        return;
    }
    const double price = Shop_ItemPrices::Hero[static_cast<std::size_t>(_index - 1)];
    if (!account->Enough_Money(eItem::Diamond, price)) {
        Toast(Table_Localization::GetStringOrMissing("LackDiamond"));
        return;
    }
    // Looked up before the diamonds are taken, so a hero number without a table row ends the
    // purchase free of charge.
    const PlayerData* row = heroes->Get_PlayerData(*HeroID(shop, _index));
    if (row == nullptr) {
        return;
    }
    account->Sub_Money(eItem::Diamond, price);
    VoUtil::Add_eItem(eItem::Hero, row->Prefap, 1);
    if (Menu_Hero* page = Menu_Hero::Instance()) {
        page->Set();
    }
    *BuyHero(shop, _index) = true;
    // Has to come after the flag is set, since the gray cover and the button sprite are drawn from
    // it.
    Set_HeroStore();
    ServerSaveBase::Add_ServerSave(eServerSave::a12_Shop);
    if (HeroDrawlots* result = HeroDrawlots::Instance()) {
        result->Set(std::vector<ObtainItem>{ObtainItem{eItem::Hero, row->Prefap, 1}}, 0.0, eServerSave::None, 0, 0);
    }
}

void Shop_Item::OnClick_BuyBuff(int _index)
{
    SC_UserInfo* account = ServerInfo::Account();
    if (account == nullptr || !account->Shop) {
        return;
    }
    // Card 5 arrives here, as does any other number outside 1 to 4: they all mean the
    // unlimited-buffs product, not a single buff.
    if (_index < 1 || _index > 4) {
        const Table_Shop* table = Table_Shop::Instance();
        const ShopTableData* row = table != nullptr ? table->Get_ShopData(eItem::UnlimitedBuffs) : nullptr;
        if (row == nullptr) {
            return;
        }
        // A store purchase can end long after this method has returned, so the action holds a Ref
        // and tests it before redrawing instead of keeping a bare this.
        const engine::Ref<Shop_Item> self(this);
        const auto shown = [self] {
            if (ObtainPopupBase* popup = ObtainPopupBase::Instance()) {
                popup->Set(std::vector<ObtainItem>{ObtainItem{eItem::UnlimitedBuffs, "", 1}}, {});
            }
            if (Shop_Item* tab = self.get()) {
                tab->Set();
            }
        };
        // A cash row goes through the store, and the popup waits for the grant. A row without a
        // store product is delivered at once through ShopGrant.
        if (row->IsCash()) {
            ShopPurchase::Buy(*row, engine::Action<>(shown), {});
        } else {
            ShopGrant::Buy(*row);
            shown();
        }
        return;
    }
    const double price = Shop_ItemPrices::Buff[static_cast<std::size_t>(_index - 1)];
    if (!account->Enough_Money(eItem::Diamond, price)) {
        Toast(Table_Localization::GetStringOrMissing("LackDiamond"));
        return;
    }
    // Counted after the price check, so a try without enough diamonds does not advance the quest.
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        hud->Add_QuestCount(ePurpose::Tutorial29, 1);
    }
    account->Sub_Money(eItem::Diamond, price);
    *BuffTime(*account->Shop, _index) += Shop_ItemPrices::BuffStepMilliseconds;
    ServerSaveBase::Add_ServerSave(eServerSave::a12_Shop);
    // The step above is added to the time left, so buying again lengthens a running buff; the
    // redraw then shows the new total.
    Set_BuffStore();
}

void Shop_Item::OnClick_BuyVolt(int _index)
{
    SC_UserInfo* account = ServerInfo::Account();
    if (account == nullptr || !account->Shop || _index < 1 || _index > 5) {
        return;
    }
    // A reference into the shop section: the price is taken from the old count, and raising it
    // below makes the next purchase of this card cost twice as much.
    int& count = *VoltBuy(*account->Shop, _index);
    const double price = VoltPrice(count);
    if (!account->Enough_Money(eItem::Volt, price)) {
        Toast(LackVolt);
        return;
    }
    account->Sub_Money(eItem::Volt, price);
    ServerSaveBase::Add_ServerSave(eServerSave::a12_Shop);
    const eItem ticket = VoltTicket[_index - 1];
    Toast(VoUtil::Get_eItemName(ticket) + "을 구매했습니다.");
    VoUtil::Add_eItem(ticket, "", Shop_ItemPrices::VoltTickets[static_cast<std::size_t>(_index - 1)]);
    count += 1;
    // Redrawn after the count has gone up; earlier, the card would still show the price just paid.
    Set_VoltStore();
}

void Shop_Item::OnClick_BuyDiamond(int _index)
{
    SC_UserInfo* account = ServerInfo::Account();
    if (account == nullptr || !account->Shop || _index < 1 || _index > 6) {
        return;
    }
    const double price = Shop_ItemPrices::Diamond[static_cast<std::size_t>(_index - 1)];
    // The balance is tested before the daily limit, so a player short of diamonds gets that
    // message even when the limit has been reached too.
    if (!account->Enough_Money(eItem::Diamond, price)) {
        Toast(Table_Localization::GetStringOrMissing("LackDiamond"));
        return;
    }
    int& count = *DiaBuy(*account->Shop, _index);
    // A count one below the limit still buys and then reaches it; the next try stops here, before
    // any diamonds are taken.
    if (count >= Shop_ItemPrices::DiamondDailyLimit) {
        Toast(DailyLimit);
        return;
    }
    account->Sub_Money(eItem::Diamond, price);
    count += 1;
    const DiamondGood& good = DiamondGoods[_index - 1];
    // Adds one unit of the granted kind, while the toast names the other kind of the entry, for
    // example PvPTicketBuy added and PvPTicket shown.
    VoUtil::Add_eItem(good.grant, "", 1);
    Toast(VoUtil::Get_eItemName(good.named) + good.ending);
    ServerSaveBase::Add_ServerSave(eServerSave::a12_Shop);
    Set_DiamondStore();
}
