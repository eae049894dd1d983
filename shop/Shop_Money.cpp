/*
 * Draws the diamond and gold packs of the shop's money tab, takes their purchases and advert
 * claims, and flies the won money up to the balance labels. The tab builds a card per table row,
 * and a tapped card pays or shows an advert, then runs BuyProcess, which hands the result back to
 * the tab. Rewards reach the account before they are animated, so bStop holds back the tab's
 * per-frame label refresh until the count-up has caught up with the real balance. Diamond rewards
 * pass through the obtain popup first and fly when it closes; gold flies at once. FinishFlight
 * ends a flight by writing the real balance and lowering bStop.
 */
#include "shop/Shop_Money.h"

#include <algorithm>
#include <cmath>

#include "account/AdManagerBase.h"
#include "account/ObtainPopupBase.h"
#include "account/SC_Shop.h"
#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "data/Table_Localization.h"
#include "data/VoUtil_Data.h"
#include "data/Table_MonsterLeveling.h"
#include "data/Table_Shop.h"
#include "engine/core/Clock.h"
#include "engine/core/World.h"
#include "engine/ui/EventListener.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/Registered.h"
#include "framework/ToastManager.h"
#include "framework/VoUtil.h"
#include "growth/GrowthParts.h"
#include "play/MoneyController.h"
#include "shop/ShopGrant.h"
#include "shop/ShopParts.h"
#include "shop/ShopPurchase.h"

namespace {

using ShopParts::OnClick;
using ShopParts::SetText;
using ShopParts::ShowParent;
using ShopParts::Toast;

/// The store cards' drawn size, of the size they are made at.
constexpr float StoreScale = 0.7f;

// Returns a pointer into the account's shop record, so OnClick_AD can write the next advert time
// through it and Update can read it. The time is kept per money type, not per card, and a type
// other than diamond gets the gold time.
engine::DateTime* AdvertTime(SC_Shop& _shop, eItem _type)
{
    return _type == eItem::Diamond ? &_shop.DiaADTime : &_shop.GoldADTime;
}

// True once the first purchase of diamond row 6 to 10 has been used up, which is when its
// first-buy bonus no longer counts. Row 6 reads the first flag and row 10 the fifth; an id outside
// that range gives false.
bool DiamondFirstBuy(const SC_Shop& _shop, int _id)
{
    const bool flags[5] = {_shop.DiamondFirstBuy1, _shop.DiamondFirstBuy2, _shop.DiamondFirstBuy3,
                           _shop.DiamondFirstBuy4, _shop.DiamondFirstBuy5};
    return _id >= 6 && _id <= 10 ? flags[_id - 6] : false;
}

}  // namespace

// ------------------------------------------------------------------------------------------- card

Shop_Money_Card& Shop_Money_Card::Make(engine::SceneObject& parent, const std::string& name, engine::Vector3 position)
{
    // The child names below are a contract with Awake, which finds the parts by these paths; a
    // name changed here has to change there too.
    engine::SceneObject& card = GrowthParts::AddObject(parent, name, position);
    GrowthParts::AddSprite(card, "Package_Frame01", "Bg", {}, 200.0f, 240.0f, 2);
    GrowthParts::AddSprite(card, "", "Icon", {-7.0f, 10.0f, 0.0f}, 90.0f, 90.0f, 3);
    GrowthParts::AddLabel(card, "Label_Amount", {0.0f, 90.0f, 0.0f}, 180.0f, 4);
    GrowthParts::AddLabel(card, "Label_Bonus", {0.0f, -50.0f, 0.0f}, 180.0f, 4);
    GrowthParts::AddSprite(card, "Package_Badge01", "Event", {60.0f, 100.0f, 0.0f}, 80.0f, 30.0f, 5);
    GrowthParts::AddObject(card, "FirstBuy", {-60.0f, 100.0f, 0.0f});
    // The group has to be added before its label, because the result of Find is dereferenced at
    // once. The same holds for the ticket, time and price labels below.
    GrowthParts::AddLabel(*GrowthParts::Find(card, "FirstBuy"), "Label_FirstBuy", {}, 100.0f, 5);
    for (int i = 1; i <= 3; ++i) {
        // The three ticket lines step down by 25, to y 15, -10 and -35.
        GrowthParts::AddObject(card, "Ticket" + std::to_string(i), {50.0f, 40.0f - 25.0f * i, 0.0f});
        GrowthParts::AddLabel(*GrowthParts::Find(card, "Ticket" + std::to_string(i)), "Label_Ticket", {}, 60.0f, 5);
    }
    GrowthParts::AddObject(card, "Time", {0.0f, -90.0f, 0.0f});
    GrowthParts::AddLabel(*GrowthParts::Find(card, "Time"), "Label_Time", {}, 120.0f, 6);
    // Button_Buy, Button_AD and the Time group share one spot; Set decides which of them show.
    GrowthParts::AddButton(card, "Button_Buy", "shop_button01", {0.0f, -90.0f, 0.0f}, 160.0f, 50.0f, 5);
    GrowthParts::AddLabel(*GrowthParts::Find(card, "Button_Buy"), "Label_Price", {}, 140.0f, 6);
    GrowthParts::AddButton(card, "Button_AD", "Icon_AD", {0.0f, -90.0f, 0.0f}, 160.0f, 50.0f, 5);
    GrowthParts::AddSprite(card, "Noti_Dot", "Noti", {85.0f, 110.0f, 0.0f}, 24.0f, 24.0f, 7);
    // The component goes on last, so that the children Awake looks up already exist.
    return card.addComponent<Shop_Money_Card>();
}

// Resolves the parts made by Make and wires both buttons. It fills in no content; that waits for
// Set, which supplies the table row.
void Shop_Money_Card::Awake()
{
    engine::SceneObject& root = gameObject();
    label_amount = GrowthParts::Get<engine::ui::Label>(root, "Label_Amount");
    label_bonus = GrowthParts::Get<engine::ui::Label>(root, "Label_Bonus");
    label_time = GrowthParts::Get<engine::ui::Label>(root, "Time/Label_Time");
    label_price = GrowthParts::Get<engine::ui::Label>(root, "Button_Buy/Label_Price");
    label_firstbuy = GrowthParts::Get<engine::ui::Label>(root, "FirstBuy/Label_FirstBuy");
    for (std::size_t i = 0; i < 3; ++i) {
        // The array counts from 0 but the objects from 1, so labels_ticket[0] comes from
        // "Ticket1/Label_Ticket".
        labels_ticket[i] = GrowthParts::Get<engine::ui::Label>(root, "Ticket" + std::to_string(i + 1) + "/Label_Ticket");
    }
    sprite_icon = GrowthParts::Get<engine::ui::Sprite>(root, "Icon");
    go_time = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Time"));
    go_btnad = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Button_AD"));
    go_btn = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Button_Buy"));
    go_event = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Event"));
    go_noti = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Noti"));
    OnClick(root, "Button_Buy", engine::Action<>(this, &Shop_Money_Card::OnClick_Buy));
    OnClick(root, "Button_AD", engine::Action<>(this, &Shop_Money_Card::OnClick_AD));
}

// False also before Set has supplied a row, so callers that go on to read the row check the
// pointer themselves.
bool Shop_Money_Card::IsDiamond() const
{
    return m_ShopTableData != nullptr && m_ShopTableData->Type == eItem::Diamond;
}

// Draws the card from a table row and the account's current state, and can be called again to
// redraw it after a purchase. It also caches FirstBuy and DropGold, which BuyProcess later uses
// for the amounts it shows or grants.
void Shop_Money_Card::Set(const ShopTableData& _row)
{
    // The card keeps a pointer, not a copy, so the row has to outlive the card.
    m_ShopTableData = &_row;
    SC_UserInfo* account = ServerInfo::Account();
    const SC_Shop* shop = account != nullptr ? account->Shop.get() : nullptr;
    if (sprite_icon) {
        sprite_icon->setSpriteName(_row.Icon);
        // Back to the default place first, because the ticket branch below moves the icon aside
        // and the card may be drawn more than once.
        sprite_icon->transform().setLocalPosition({-7.0f, 10.0f, 0.0f});
    }
    if (IsDiamond()) {
        const bool firstRows = _row.ID >= 6 && _row.ID <= 10;
        FirstBuy = firstRows && shop != nullptr && DiamondFirstBuy(*shop, _row.ID);
        // Rows 6 to 10 show the event badge only after their first purchase, and the first-buy
        // badge only before it, so the two don't appear together. Other diamond rows show the
        // event badge when they carry a bonus.
        GrowthParts::Show(go_event.get(), firstRows ? FirstBuy : _row.Bonus > 0);
        ShowParent(label_firstbuy, firstRows && !FirstBuy);
        SetText(label_firstbuy, "첫구매\n+" + std::to_string(_row.FirstBuyBonus));
        SetText(label_amount, std::to_string(_row.Quantity));
        SetText(label_bonus, _row.Bonus > 0 ? "Bonus +" + std::to_string(_row.Bonus) : std::string());
        const int tickets[3] = {_row.Timeattackticket, _row.pvpticket, _row.GolVolticket};
        // One positive ticket count shows all three lines, so a pack with counts 2, 0 and 1 reads
        // X2, X0, X1.
        const bool any = tickets[0] > 0 || tickets[1] > 0 || tickets[2] > 0;
        for (std::size_t i = 0; i < 3; ++i) {
            ShowParent(labels_ticket[i], any);
            SetText(labels_ticket[i], "X" + std::to_string(tickets[i]));
        }
        if (any && sprite_icon) {
            sprite_icon->transform().setLocalPosition({-34.7f, 5.7f, 0.0f});
        }
        SetText(label_price, ShopPurchase::PriceText(_row));
    } else {
        const Table_MonsterLeveling* levels = Table_MonsterLeveling::Instance();
        const SC_Common* common = account != nullptr ? account->Common.get() : nullptr;
        // Flattens the player's progress into a row of the leveling table. The 270 takes off one
        // chapter (45) and one repeat (225), so stage 3 with MaxChapter 1 and MaxRepeat 1 gives 3
        // + 45 + 225 - 270 = 3. Without account data the first row is used.
        const int index = common != nullptr ? common->Stage + 45 * common->MaxChapter + 225 * common->MaxRepeat - 270 : 0;
        // An index outside the table gives a DropGold of 0 rather than a read past its end.
        DropGold = levels != nullptr && index >= 0 && index < static_cast<int>(levels->Get_list_LevelingData().size())
                       ? levels->Get_list_LevelingData()[static_cast<std::size_t>(index)].DropGold
                       : 0.0;
        // The pack's size is a multiple of the drop gold: a DropGold of 50 and a Quantity of 100
        // make 5000 gold, so the same row gives a different amount as the player's progress
        // changes.
        SetText(label_amount, VoUtil::GetStringNum(DropGold * _row.Quantity, true));
        SetText(label_price, std::to_string(_row.BuyDiamond));
        for (const auto& ticket : labels_ticket) {
            ShowParent(ticket, false);
        }
        ShowParent(label_firstbuy, false);
        GrowthParts::Show(go_event.get(), false);
    }
    // Cleared on every redraw; only the branch where the advert is still waiting turns it on
    // again.
    counting_ = false;
    if (_row.BuyAD) {
        GrowthParts::Show(go_btnad.get(), true);
        GrowthParts::Show(go_btn.get(), false);
        const engine::DateTime until =
            shop == nullptr ? engine::DateTime() : _row.Type == eItem::Diamond ? shop->DiaADTime : shop->GoldADTime;
        if (until <= ServerInfo::ServerTime()) {
            GrowthParts::Show(go_noti.get(), true);
            GrowthParts::Show(go_time.get(), false);
        } else {
            GrowthParts::Show(go_noti.get(), false);
            GrowthParts::Show(go_time.get(), true);
            counting_ = true;
            // Fills in the remaining time right away, so the label doesn't show its old text until
            // the next frame.
            Update();
        }
    } else {
        GrowthParts::Show(go_time.get(), false);
        GrowthParts::Show(go_btnad.get(), false);
        GrowthParts::Show(go_noti.get(), false);
        GrowthParts::Show(go_btn.get(), true);
    }
}

// Runs the advert countdown on a card that Set found waiting; for other cards it returns at once.
void Shop_Money_Card::Update()
{
    if (!counting_ || m_ShopTableData == nullptr) {
        return;
    }
    SC_UserInfo* account = ServerInfo::Account();
    if (account == nullptr || !account->Shop) {
        return;
    }
    const engine::TimeSpan left = *AdvertTime(*account->Shop, m_ShopTableData->Type) - ServerInfo::ServerTime();
    // When the time has passed, the card switches to the same look Set gives a ready advert and
    // stops counting, so later frames cost nothing.
    if (left.Ticks() < 0) {
        GrowthParts::Show(go_noti.get(), true);
        GrowthParts::Show(go_time.get(), false);
        counting_ = false;
        return;
    }
    // Prints minutes and seconds only, which fits the 30 minute wait set in OnClick_AD: 29 minutes
    // 5 seconds left reads 29:05.
    SetText(label_time, VoUtil::Format("{0:mm\\:ss}", left));
}

// Handles the two ways to pay. A diamond pack is bought with cash through ShopPurchase, and
// BuyProcess runs from its callback; a gold pack is paid in diamonds here and BuyProcess follows
// directly.
void Shop_Money_Card::OnClick_Buy()
{
    SC_UserInfo* account = ServerInfo::Account();
    if (m_ShopTableData == nullptr || account == nullptr) {
        return;
    }
    const ShopTableData& row = *m_ShopTableData;
    // The purchase callback can run later, so it holds a Ref and checks it instead of relying on
    // this.
    const engine::Ref<Shop_Money_Card> self(this);
    if (IsDiamond()) {
        if (row.IsCash()) {
            ShopPurchase::Buy(row, engine::Action<>([self] {
                                  if (Shop_Money_Card* card = self.get()) {
                                      card->BuyProcess();
                                  }
                              }),
                              {});
        }
        return;
    }
    if (!account->Enough_Money(eItem::Diamond, row.BuyDiamond)) {
        Toast(Table_Localization::GetStringOrMissing("LackDiamond"));
        return;
    }
    account->Sub_Money(eItem::Diamond, row.BuyDiamond);
    if (Shop_Money* tab = Shop_Money::Instance()) {
        // The diamond label is updated by hand because BuyProcess is about to raise bStop for the
        // gold flight, and while that is up the tab's Update leaves both labels alone.
        tab->Set_DiaLabel();
    }
    BuyProcess();
}

void Shop_Money_Card::OnClick_AD()
{
    AdManagerBase* ads = AdManagerBase::Current();
    // A visible Time group means the wait is still running, so the tap is ignored. The lock
    // follows what the card shows, which Set and Update keep in step with the server time.
    if (m_ShopTableData == nullptr || ads == nullptr || (go_time && go_time->activeSelf())) {
        return;
    }
    const engine::Ref<Shop_Money_Card> self(this);
    ads->Show_Ad(engine::Action<>([self] {
        Shop_Money_Card* card = self.get();
        SC_UserInfo* account = ServerInfo::Account();
        if (card == nullptr || account == nullptr || !account->Shop || card->m_ShopTableData == nullptr) {
            return;
        }
        *AdvertTime(*account->Shop, card->m_ShopTableData->Type) = ServerInfo::ServerTime().AddMinutes(30);
        // The new time is stored before BuyProcess, whose redraw reads it and starts the
        // countdown.
        ServerSaveBase::Add_ServerSave(eServerSave::a12_Shop);
        if (card->IsDiamond()) {
            // Only diamond packs are granted here; BuyProcess grants gold itself, so granting it
            // here as well would pay twice.
            ShopGrant::Buy(*card->m_ShopTableData);
        }
        card->BuyProcess();
    }));
}

// The shown part of a purchase; a diamond pack was granted before (by the purchase path or the
// advert), a gold pack is granted here.
void Shop_Money_Card::BuyProcess()
{
    Shop_Money* tab = Shop_Money::Instance();
    if (m_ShopTableData == nullptr || tab == nullptr) {
        return;
    }
    const ShopTableData& row = *m_ShopTableData;
    // Taken before the redraw, since Set may move the icon the flight starts from.
    const engine::Vector3 start = sprite_icon ? sprite_icon->transform().position() : engine::Vector3{};
    if (!IsDiamond()) {
        // Uses the DropGold cached by the last Set, so the gold granted matches the amount printed
        // on the card even if the player's stage has moved on since.
        const double gold = DropGold * row.Quantity;
        ShopGrant::GoldBuy(gold);
        tab->Show_MoneyEffect(eItem::Gold, row.MoneyEffect, start, gold);
        // Redraws after the grant, which also refreshes the drop gold and the advert countdown.
        Set(row);
        return;
    }
    // Raised before the popup opens, so the label keeps the old balance until the flight counts it
    // up.
    tab->bStop = true;
    // Must be worked out before Set below, which reads FirstBuy anew and would drop the bonus just
    // earned. With Quantity 500, Bonus 50 and FirstBuyBonus 500, a first purchase shows 1050 and a
    // later one 550.
    const double shown = static_cast<double>(row.Quantity) + row.Bonus + (FirstBuy ? 0 : row.FirstBuyBonus);
    std::vector<ObtainItem> items{ObtainItem{eItem::Diamond, "", shown}};
    const std::pair<eItem, int> tickets[3] = {{eItem::TimeAttackTicket, row.Timeattackticket},
                                              {eItem::PvPTicket, row.pvpticket},
                                              {eItem::GoldVoltAttackTicket, row.GolVolticket}};
    for (const auto& [kind, count] : tickets) {
        if (count > 0) {
            items.push_back(ObtainItem{kind, "", static_cast<double>(count)});
        }
    }
    Set(row);
    const int effect = row.MoneyEffect;
    const engine::Ref<Shop_Money> tabRef(tab);
    // Runs when the popup closes: the store is redrawn with its new accumulation, then the
    // diamonds fly. It captures copies of the numbers and a Ref to the tab, so it doesn't depend
    // on the card still being there.
    const auto closed = [tabRef, effect, start, shown] {
        if (Shop_Money* money = tabRef.get()) {
            money->Set_DiaStore();
            money->Show_MoneyEffect(eItem::Diamond, effect, start, std::floor(shown));
        }
    };
    if (ObtainPopupBase* popup = ObtainPopupBase::Instance()) {
        popup->Set(items, engine::Action<>(closed));
    } else {
        // Without a popup the closing step runs at once; it is what leads to bStop being lowered
        // again.
        closed();
    }
}

// -------------------------------------------------------------------------------------------- tab

Shop_Money* Shop_Money::Instance()
{
    return Registered<Shop_Money>::get();
}

void Shop_Money::Build(engine::SceneObject& content)
{
    // Below the shop's tabs (from y 305 down to the menu's tabs at -340): the balances, the diamond
    // store's accumulation row and its two rows of cards, then the row of gold cards; the cards are
    // drawn at StoreScale of their size so that the three rows fit.
    GrowthParts::AddSprite(content, "Icon_Diamond", "DiaIcon", {-250.0f, 290.0f, 0.0f}, 36.0f, 36.0f);
    GrowthParts::AddLabel(content, "Label_Dia", {-170.0f, 290.0f, 0.0f}, 120.0f);
    GrowthParts::AddSprite(content, "Shop_Gold01", "GoldIcon", {50.0f, 290.0f, 0.0f}, 36.0f, 36.0f);
    GrowthParts::AddLabel(content, "Label_Gold", {130.0f, 290.0f, 0.0f}, 120.0f);
    engine::SceneObject& dia = GrowthParts::AddObject(content, "DiaStore", {0.0f, 150.0f, 0.0f});
    GrowthParts::AddLabel(dia, "Label_Accumulation", {-100.0f, 100.0f, 0.0f}, 200.0f);
    GrowthParts::AddBar(dia, "Slider_Accumulation", {-100.0f, 80.0f, 0.0f}, 300.0f, 16.0f);
    GrowthParts::AddLabel(dia, "Label_CanGet", {120.0f, 100.0f, 0.0f}, 120.0f);
    GrowthParts::AddButton(dia, "Button_Accumulation", "ch_hero_button02_off", {250.0f, 90.0f, 0.0f}, 120.0f, 50.0f);
    // Scaling the grid scales the card positions too: cards 220 apart in grid units are drawn 154
    // apart, and a 200 wide frame becomes 140.
    GrowthParts::AddObject(dia, "Grid", {0.0f, -20.0f, 0.0f}).transform().setLocalScale({StoreScale, StoreScale, 1.0f});
    engine::SceneObject& gold = GrowthParts::AddObject(content, "GoldStore", {0.0f, -240.0f, 0.0f});
    GrowthParts::AddObject(gold, "Grid", {}).transform().setLocalScale({StoreScale, StoreScale, 1.0f});
    // Added after the whole tree is built, because Awake finds its parts by path.
    content.addComponent<Shop_Money>();
}

void Shop_Money::Awake()
{
    // From here on Instance() returns this tab, which is how the cards reach it.
    Registered<Shop_Money>::set(this);
    engine::SceneObject& root = gameObject();
    go_diaicon = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "DiaIcon"));
    go_goldicon = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "GoldIcon"));
    label_Dia = GrowthParts::Get<engine::ui::Label>(root, "Label_Dia");
    label_Gold = GrowthParts::Get<engine::ui::Label>(root, "Label_Gold");
    m_DiaGrid = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "DiaStore/Grid"));
    m_GoldGrid = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "GoldStore/Grid"));
    sprite_accumulationdiabtn = GrowthParts::Get<engine::ui::Sprite>(root, "DiaStore/Button_Accumulation");
    label_accumulationdia = GrowthParts::Get<engine::ui::Label>(root, "DiaStore/Label_Accumulation");
    label_cangetdia = GrowthParts::Get<engine::ui::Label>(root, "DiaStore/Label_CanGet");
    slider_accumulationdia = GrowthParts::Get<engine::ui::ProgressBar>(root, "DiaStore/Slider_Accumulation");
    OnClick(root, "DiaStore/Button_Accumulation", engine::Action<>(this, &Shop_Money::OnClick_GetAccumulationDiamond));
    // The list may turn out empty; Show_MoneyEffect then writes the balance without a flight.
    arr_moneyeffect = SO_MoneyEffect::LoadAll(engine::World::current());
}

void Shop_Money::Update()
{
    // Time limit for a flight whose groups don't all arrive. A flightEnds_ of 0 means no flight is
    // being timed, so a hold raised for an open popup isn't cut short here.
    if (bStop && flightEnds_ > 0.0 && world().clock().time() >= flightEnds_) {
        FinishFlight(flightDiamond_);
    }
    if (bStop) {
        return;
    }
    const SC_UserInfo* account = ServerInfo::Account();
    if (account == nullptr || !account->Common) {
        return;
    }
    SetText(label_Gold, VoUtil::GetStringNum(account->Common->Money_Gold, true));
    SetText(label_Dia, VoUtil::GetStringNum(account->Common->Money_Gem, true));
}

void Shop_Money::Set()
{
    // Drops a hold left from an earlier showing, so the balances are live again when the tab
    // opens.
    bStop = false;
    Set_DiaStore();
    Set_GoldStore();
}

// Writes the diamond balance at once, whatever bStop says; a missing account reads as 0.
void Shop_Money::Set_DiaLabel()
{
    const SC_UserInfo* account = ServerInfo::Account();
    SetText(label_Dia, VoUtil::GetStringNum(account != nullptr && account->Common ? account->Common->Money_Gem : 0.0, true));
}

// Builds the diamond cards on the first call that has both table and account, then keeps them;
// every such call also redraws the accumulation row, so it is run again after a reward.
void Shop_Money::Set_DiaStore()
{
    const Table_Shop* table = Table_Shop::Instance();
    SC_UserInfo* account = ServerInfo::Account();
    if (table == nullptr || account == nullptr || !account->Shop) {
        return;
    }
    if (list_DiaCard.empty() && m_DiaGrid) {
        const std::vector<const ShopTableData*> rows = table->Get_ShopDataList(eItem::Diamond);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Three cards to a row, in grid units: card 4 (counting from 0) lands in column 1 of
            // row 1, at x 0 and y -260.
            const engine::Vector3 at{-220.0f + 220.0f * static_cast<float>(i % 3), -260.0f * static_cast<float>(i / 3), 0.0f};
            Shop_Money_Card& card = Shop_Money_Card::Make(*m_DiaGrid, "Dia" + std::to_string(rows[i]->ID), at);
            card.Set(*rows[i]);
            list_DiaCard.emplace_back(&card);
        }
    } else if (!list_DiaCard.empty() && list_DiaCard[0] && list_DiaCard[0]->m_ShopTableData) {
        // Later calls redraw only the first card; a card that has been bought redraws itself in
        // BuyProcess.
        list_DiaCard[0]->Set(*list_DiaCard[0]->m_ShopTableData);
    }
    const SC_Shop& shop = *account->Shop;
    // Keeps the table lookup within steps 0 to 6 whatever the saved step is.
    const int step = std::clamp(shop.AccumulationDiamondStep, 0, 6);
    const int threshold = arr_Accumulation[static_cast<std::size_t>(step)];
    SetText(label_accumulationdia, VoUtil::Format("{0}/{1}", shop.AccumulationDiamond, threshold));
    const double fill = shop.AccumulationDiamond / threshold;
    if (slider_accumulationdia) {
        // Saved-up diamonds can exceed the threshold, so the bar is capped at full: 1300 of 1000
        // gives a fill of 1.3 and a bar of 1.0, while the label still reads 1300/1000.
        slider_accumulationdia->setValue(static_cast<float>(std::min(fill, 1.0)));
    }
    if (sprite_accumulationdiabtn) {
        sprite_accumulationdiabtn->setSpriteName(fill >= 1.0 ? "ch_hero_button02_on" : "ch_hero_button02_off");
    }
    // The reward is a fifth of the threshold, the same sum OnClick_GetAccumulationDiamond pays:
    // 200 for a threshold of 1000.
    SetText(label_cangetdia, VoUtil::GetStringNum(threshold * 0.2f, true));
}

// Makes the gold cards once but fills in every one on each call, since their amounts depend on the
// player's current stage.
void Shop_Money::Set_GoldStore()
{
    const Table_Shop* table = Table_Shop::Instance();
    if (table == nullptr) {
        return;
    }
    if (list_GoldCard.empty() && m_GoldGrid) {
        const std::vector<const ShopTableData*> rows = table->Get_ShopDataList(eItem::Gold);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const engine::Vector3 at{-315.0f + 210.0f * static_cast<float>(i), 0.0f, 0.0f};
            list_GoldCard.emplace_back(&Shop_Money_Card::Make(*m_GoldGrid, "Gold" + std::to_string(rows[i]->ID), at));
        }
    }
    for (const auto& card : list_GoldCard) {
        if (card) {
            const std::vector<const ShopTableData*> rows = table->Get_ShopDataList(eItem::Gold);
            // The card's index comes from its address within the list, which works only because
            // the loop variable is a reference; a copy would have an unrelated address.
            const std::size_t at = static_cast<std::size_t>(&card - &list_GoldCard[0]);
            if (at < rows.size()) {
                card->Set(*rows[at]);
            }
        }
    }
}

// Pays out one step of the accumulation reward. The button can be tapped while unlit, so the
// threshold is tested again here.
void Shop_Money::OnClick_GetAccumulationDiamond()
{
    SC_UserInfo* account = ServerInfo::Account();
    if (account == nullptr || !account->Shop) {
        return;
    }
    SC_Shop& shop = *account->Shop;
    const int step = std::clamp(shop.AccumulationDiamondStep, 0, 6);
    const int threshold = arr_Accumulation[static_cast<std::size_t>(step)];
    if (shop.AccumulationDiamond / threshold < 1.0) {
        return;
    }
    bStop = true;
    // Only the threshold is taken off, so the surplus counts towards the next step: 1300 saved
    // against 1000 leaves 300.
    shop.AccumulationDiamond -= threshold;
    const float reward = static_cast<float>(threshold) * 0.2f;
    // Step 6 is the last, and its threshold repeats from then on.
    shop.AccumulationDiamondStep = std::min(shop.AccumulationDiamondStep + 1, 6);
    // Granted before the popup, with bStop already up, so the new balance doesn't appear on the
    // label ahead of the flight.
    VoUtil::Add_eItem(eItem::Diamond, "", reward);
    ServerSaveBase::Add_ServerSave(eServerSave::a12_Shop);
    const engine::Vector3 start =
        sprite_accumulationdiabtn ? sprite_accumulationdiabtn->transform().position() : engine::Vector3{};
    const engine::Ref<Shop_Money> self(this);
    const auto closed = [self, start, reward] {
        if (Shop_Money* money = self.get()) {
            // The step has moved on by now, so this draws the next threshold and the carried-over
            // amount.
            money->Set_DiaStore();
            money->Show_MoneyEffect(eItem::Diamond, 2, start, std::floor(reward));
        }
    };
    if (ObtainPopupBase* popup = ObtainPopupBase::Instance()) {
        popup->Set(std::vector<ObtainItem>{ObtainItem{eItem::Diamond, "", reward}}, engine::Action<>(closed));
    } else {
        closed();
    }
}

// Counts a balance label up by dValue while the money flies to its icon. The amount must already
// be in the account, because the starting figure is found by subtracting it: a balance of 1500
// with dValue 500 starts at 1000, and five crates add 100 each.
void Shop_Money::Show_MoneyEffect(eItem _item, int _index, engine::Vector3 vStartPos, double dValue)
{
    const SC_UserInfo* account = ServerInfo::Account();
    if (account == nullptr || !account->Common) {
        return;
    }
    bStop = true;
    const bool diamond = _item == eItem::Diamond;
    const engine::Ref<engine::ui::Label>& label = diamond ? label_Dia : label_Gold;
    const double balance = diamond ? account->Common->Money_Gem : account->Common->Money_Gold;
    shown_ = balance - dValue;
    arrivals_ = 0;
    SetText(label, VoUtil::GetStringNum(shown_, true));
    if (arr_moneyeffect.empty()) {
        SetText(label, VoUtil::GetStringNum(balance, true));
        bStop = false;
        return;
    }
    // A negative index takes the first effect and one past the end takes the last. The empty list
    // has to be ruled out first, since size() - 1 would wrap around.
    const SO_MoneyEffect& setting = arr_moneyeffect[std::min(static_cast<std::size_t>(std::max(_index, 0)), arr_moneyeffect.size() - 1)];
    // The controller is cloned once and reused, placed under the in-game HUD if there is one and
    // otherwise under this tab.
    if (!m_MoneyController) {
        InGameUIMgrBase* hud = InGameUIMgrBase::Current();
        engine::Transform* parent = hud != nullptr ? &hud->transform() : &transform();
        m_MoneyController = engine::Ref<MoneyController>(VoUtil::Get_Clone<MoneyController>(MoneyController::Path, parent));
    }
    MoneyController* controller = m_MoneyController.get();
    if (controller == nullptr) {
        SetText(label, VoUtil::GetStringNum(balance, true));
        bStop = false;
        return;
    }
    // At least 1, because dValue is divided by it and the last arrival is recognised by it.
    const int crates = std::max(setting.m_iCrateCount, 1);
    const engine::Ref<Shop_Money> self(this);
    // The balance ends the count: when the last group arrives, or when the flight ends short of it.
    flightDiamond_ = diamond;
    flightEnds_ = world().clock().time() + MaxFlightSeconds;
    const auto finish = [self, diamond] {
        if (Shop_Money* money = self.get()) {
            money->FinishFlight(diamond);
        }
    };
    // The same finish is given as the effect's own ending and called on the last arrival, so it
    // may run twice; that does no harm, as it only writes the current balance and clears the hold.
    controller->StartEffect(setting, vStartPos, (diamond ? go_diaicon : go_goldicon).get(), engine::Action<>(finish),
                            engine::Action<>([self, diamond, dValue, crates, finish] {
                                Shop_Money* money = self.get();
                                if (money == nullptr) {
                                    return;
                                }
                                money->shown_ += dValue / crates;
                                money->arrivals_ += 1;
                                SetText(diamond ? money->label_Dia : money->label_Gold,
                                        VoUtil::GetStringNum(money->shown_, true));
                                if (money->arrivals_ >= crates) {
                                    finish();
                                }
                            }));
}

// Writes the balance from the account rather than the running sum, so rounding in the shares or
// groups that didn't arrive leave no wrong figure behind. Lowering bStop then lets Update refresh
// both labels again.
void Shop_Money::FinishFlight(bool diamond)
{
    flightEnds_ = 0.0;
    const SC_UserInfo* account = ServerInfo::Account();
    if (account != nullptr && account->Common) {
        SetText(diamond ? label_Dia : label_Gold,
                VoUtil::GetStringNum(diamond ? account->Common->Money_Gem : account->Common->Money_Gold, true));
    }
    bStop = false;
}
