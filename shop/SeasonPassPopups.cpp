/*
 * Runs the two popups of the season pass screen: one sells points for diamonds or an ad, the other
 * sells the passes. Both are built into the screen's template, so their Instance methods make the
 * screen first if needed. Each Awake registers the popup and hides it, and Set shows it and adds
 * its back key action. What is visible also serves as state: the click handlers act only while a
 * price icon or an offer shows, so the drawing methods must run after each change to the pass.
 * Points and cooldown times go into the account's pass, and the screen behind turns the points
 * into steps.
 */
#include "shop/SeasonPassPopups.h"

#include "account/AdManagerBase.h"
#include "account/ObtainPopupBase.h"
#include "account/SC_SeasonPass.h"
#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "data/Table_Localization.h"
#include "data/Table_Shop.h"
#include "engine/ui/EventListener.h"
#include "framework/BackKeyManager.h"
#include "framework/Registered.h"
#include "framework/ToastManager.h"
#include "framework/VoUtil.h"
#include "growth/GrowthParts.h"
#include "shop/SeaonPassUI.h"
#include "shop/ShopGrant.h"
#include "shop/ShopParts.h"
#include "shop/ShopPurchase.h"

namespace {

using ShopParts::OnClick;
using ShopParts::SetText;

// The pass is looked up on each call rather than kept. It is null without an account or when the
// account has no pass.
SC_SeasonPass* Pass()
{
    SC_UserInfo* account = ServerInfo::Account();
    return account != nullptr ? account->SeasonPass.get() : nullptr;
}

}  // namespace

// ------------------------------------------------------------------------------------ point top-up

SeasonPointCharge* SeasonPointCharge::Instance()
{
    if (SeasonPointCharge* popup = Registered<SeasonPointCharge>::get()) {
        return popup;
    }
    // Making the screen also makes this popup, whose Awake registers it. That is why the registry
    // is asked a second time below.
    if (SeaonPassUI::Instance() == nullptr) {
        return nullptr;
    }
    return Registered<SeasonPointCharge>::get();
}

// Called while the screen's template is built. The touchable Dim at depth 20 lies over the reward
// cards, whose parts go up to depth 9, and the popup's own widgets start at 21.
void SeasonPointCharge::Build(engine::SceneObject& root)
{
    engine::SceneObject& popup = GrowthParts::AddObject(root, "SeasonPointCharge", {});
    GrowthParts::AddSprite(popup, "Dim", "Dim", {}, 1400.0f, 2800.0f, 20).setTouchable(true);
    // Index 0 is the diamond option and 1 the ad option. Awake, Set_Options, Update and Available
    // use the same order.
    const char* names[2] = {"Diamond", "AD"};
    for (int i = 0; i < 2; ++i) {
        const float x = i == 0 ? -130.0f : 130.0f;
        engine::SceneObject& option = GrowthParts::AddObject(popup, names[i], {x, 0.0f, 0.0f});
        GrowthParts::AddLabel(option, "Label_Point", {0.0f, 60.0f, 0.0f}, 200.0f, 22);
        GrowthParts::AddButton(option, "Button_Charge", "shop_button01", {0.0f, -40.0f, 0.0f}, 200.0f, 60.0f, 21);
        GrowthParts::AddLabel(*GrowthParts::Find(option, "Button_Charge"), "Label_Price", {}, 160.0f, 23);
        GrowthParts::AddSprite(option, i == 0 ? "Icon_Diamond" : "Icon_AD", "PriceIcon", {-50.0f, -40.0f, 0.0f}, 30.0f,
                               30.0f, 23);
    }
    GrowthParts::AddButton(popup, "Button_Close", "shop_button02", {0.0f, -200.0f, 0.0f}, 160.0f, 50.0f, 21);
    popup.addComponent<SeasonPointCharge>();
}

void SeasonPointCharge::Awake()
{
    Registered<SeasonPointCharge>::set(this);
    engine::SceneObject& root = gameObject();
    const char* names[2] = {"Diamond", "AD"};
    for (std::size_t i = 0; i < 2; ++i) {
        const std::string base = names[i];
        labels_point[i] = GrowthParts::Get<engine::ui::Label>(root, base + "/Label_Point");
        labels_price[i] = GrowthParts::Get<engine::ui::Label>(root, base + "/Button_Charge/Label_Price");
        gos_priceicon[i] = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, base + "/PriceIcon"));
    }
    // The paths combine the option names with the child names from Build, so renaming either there
    // breaks the lookup here.
    OnClick(root, "Diamond/Button_Charge", engine::Action<>(this, &SeasonPointCharge::OnClick_Charge_Diamond));
    OnClick(root, "AD/Button_Charge", engine::Action<>(this, &SeasonPointCharge::OnClick_Charge_AD));
    OnClick(root, "Button_Close", engine::Action<>(this, &SeasonPointCharge::OnClick_Close));
    root.setActive(false);
}

// Opens the popup for the given row, which is kept as a pointer until the next Set. A null row
// means the last step has been passed: both point labels read 0 and Set_Options turns the options
// off.
void SeasonPointCharge::Set(const SeasonPassTableData* _row)
{
    m_row = _row;
    gameObject().setActive(true);
    BackKeyManager::Instance()->Add_BackKeyAction(engine::Action<>(this, &SeasonPointCharge::OnClick_Close));
    SetText(labels_point[0], std::to_string(_row != nullptr ? _row->ChargePointDia : 0));
    SetText(labels_point[1], std::to_string(_row != nullptr ? _row->ChargePointAD : 0));
    Set_Options();
}

// Copies the cooldown ends from the pass and draws both options. The price icon doubles as the
// availability flag that Available reads, so its visibility decides whether a click is accepted.
void SeasonPointCharge::Set_Options()
{
    const SC_SeasonPass* pass = Pass();
    if (pass == nullptr) {
        return;
    }
    Time_ChargeDiamond = pass->Time_ChargeDiamond;
    Time_ChargeAD = pass->Time_ChargeAD;
    if (m_row == nullptr) {
        // Past the last step there is nothing to top up: both options are off.
        for (std::size_t i = 0; i < 2; ++i) {
            // With the icons hidden Available is false for both options, and Update skips a null
            // row, so the prices stay blank.
            GrowthParts::Show(gos_priceicon[i].get(), false);
            SetText(labels_price[i], "");
        }
        return;
    }
    const engine::DateTime now = ServerInfo::ServerTime();
    const engine::DateTime times[2] = {Time_ChargeDiamond, Time_ChargeAD};
    const char* prices[2] = {"100", "광고보기"};
    const float offsets[2] = {18.0f, 17.0f};
    for (std::size_t i = 0; i < 2; ++i) {
        // An end time equal to now counts as over. During a cooldown the "00:00:00" only fills the
        // label until Update writes the real countdown.
        const bool cooling = times[i] > now;
        GrowthParts::Show(gos_priceicon[i].get(), !cooling);
        SetText(labels_price[i], cooling ? "00:00:00" : prices[i]);
        if (labels_price[i]) {
            // The price sits to the right to leave room for its icon; the countdown has no icon
            // and is centred.
            labels_price[i]->transform().setLocalPosition({cooling ? 0.0f : offsets[i], 0.0f, 0.0f});
        }
    }
}

bool SeasonPointCharge::Available(int option) const
{
    const auto& icon = gos_priceicon[static_cast<std::size_t>(option)];
    return icon && icon->activeSelf();
}

// Counts down the options that are cooling; available ones are skipped so that their price text
// stays. With 90 seconds left the label reads "00:01:30".
void SeasonPointCharge::Update()
{
    if (m_row == nullptr) {
        return;
    }
    const engine::DateTime now = ServerInfo::ServerTime();
    const engine::DateTime times[2] = {Time_ChargeDiamond, Time_ChargeAD};
    bool redraw = false;
    for (std::size_t i = 0; i < 2; ++i) {
        if (Available(static_cast<int>(i))) {
            continue;
        }
        const engine::TimeSpan left = times[i] - now;
        // Only a negative rest triggers the redraw. It is done once after the loop, since
        // Set_Options handles both options together.
        if (left.Ticks() < 0) {
            redraw = true;
        } else {
            SetText(labels_price[i], VoUtil::Format("{0:hh':'mm':'ss}", left));
        }
    }
    if (redraw) {
        Set_Options();
    }
}

// The shared end of both top-ups: adds the points, starts the cooldown of the option used, marks
// the pass for saving and shows what was obtained. Steps are not taken here;
// SeaonPassUI::Set_Point does that on its later calls.
void SeasonPointCharge::Charge(int points, bool diamond)
{
    SC_SeasonPass* pass = Pass();
    if (pass == nullptr) {
        return;
    }
    pass->Add_Point(points);
    // The cooldown runs on server time, and each option has its own end, so using one leaves the
    // other available.
    const engine::DateTime next = ServerInfo::ServerTime().AddHours(CoolDownHours);
    (diamond ? pass->Time_ChargeDiamond : pass->Time_ChargeAD) = next;
    ServerSaveBase::Add_ServerSave(eServerSave::a10_SeasonPass);
    if (ObtainPopupBase* popup = ObtainPopupBase::Instance()) {
        popup->Set(std::vector<ObtainItem>{ObtainItem{eItem::StarPoint, "", static_cast<double>(points)}}, {});
    }
    // Reads the new end time back and hides the option's icon, which blocks another charge until
    // the cooldown is over.
    Set_Options();
}

// The checks come before any payment, and a lack of diamonds ends in a toast with nothing changed.
// PriceDiamond is what gets charged, while the label in Set_Options is a separate literal, so the
// two must be changed together.
void SeasonPointCharge::OnClick_Charge_Diamond()
{
    SC_UserInfo* account = ServerInfo::Account();
    if (!Available(0) || m_row == nullptr || account == nullptr) {
        return;
    }
    if (!account->Enough_Money(eItem::Diamond, PriceDiamond)) {
        if (ToastManager* toast = ToastManager::Instance()) {
            toast->Set_Toast(Table_Localization::GetStringOrMissing("LackDiamond"));
        }
        return;
    }
    account->Sub_Money(eItem::Diamond, PriceDiamond);
    Charge(m_row->ChargePointDia, true);
}

void SeasonPointCharge::OnClick_Charge_AD()
{
    AdManagerBase* ads = AdManagerBase::Current();
    if (!Available(1) || m_row == nullptr || ads == nullptr) {
        return;
    }
    // The callback may run after this method has returned. It therefore holds a Ref, which it
    // checks before use, and a copy of the points, so a later change of m_row does not alter the
    // reward.
    const engine::Ref<SeasonPointCharge> self(this);
    const int points = m_row->ChargePointAD;
    ads->Show_Ad(engine::Action<>([self, points] {
        if (SeasonPointCharge* popup = self.get()) {
            popup->Charge(points, false);
        }
    }));
}

void SeasonPointCharge::OnClick_Close()
{
    gameObject().setActive(false);
    BackKeyManager::Instance()->Del_BackKeyAction(false);
}

// ---------------------------------------------------------------------------------- pass purchase

SeasonBuyPopup* SeasonBuyPopup::Instance()
{
    if (SeasonBuyPopup* popup = Registered<SeasonBuyPopup>::get()) {
        return popup;
    }
    // As with the point top-up, the screen brings this popup along, so the registry is asked again
    // afterwards.
    if (SeaonPassUI::Instance() == nullptr) {
        return nullptr;
    }
    return Registered<SeasonBuyPopup>::get();
}

// Each option has an Offer button and an Owned sprite in the same place, and Draw shows one of the
// two. The rows sit at heights 200, 0 and -200.
void SeasonBuyPopup::Build(engine::SceneObject& root)
{
    engine::SceneObject& popup = GrowthParts::AddObject(root, "SeasonBuyPopup", {});
    GrowthParts::AddSprite(popup, "Dim", "Dim", {}, 1400.0f, 2800.0f, 20).setTouchable(true);
    const char* names[3] = {"All", "Star", "Gold"};
    for (int i = 0; i < 3; ++i) {
        engine::SceneObject& option = GrowthParts::AddObject(popup, names[i], {0.0f, 200.0f - 200.0f * i, 0.0f});
        GrowthParts::AddButton(option, "Offer", "shop_button01", {}, 300.0f, 80.0f, 21);
        GrowthParts::AddLabel(*GrowthParts::Find(option, "Offer"), "Label_Price", {}, 200.0f, 22);
        GrowthParts::AddSprite(option, "shop_button02", "Owned", {}, 300.0f, 80.0f, 21);
        GrowthParts::AddLabel(*GrowthParts::Find(option, "Owned"), "Label_Price", {}, 200.0f, 22);
    }
    GrowthParts::AddButton(popup, "Button_Close", "shop_button02", {0.0f, -400.0f, 0.0f}, 160.0f, 50.0f, 21);
    popup.addComponent<SeasonBuyPopup>();
}

void SeasonBuyPopup::Awake()
{
    Registered<SeasonBuyPopup>::set(this);
    engine::SceneObject& root = gameObject();
    // Index 0 is the Offer look and 1 the Owned look; Draw and BuyPass depend on this order. The
    // price labels below are paired the same way.
    const auto looks = [&](const std::string& base) {
        return std::array<engine::Ref<engine::SceneObject>, 2>{
            engine::Ref<engine::SceneObject>(GrowthParts::Find(root, base + "/Offer")),
            engine::Ref<engine::SceneObject>(GrowthParts::Find(root, base + "/Owned"))};
    };
    const auto prices = [&](const std::string& base) {
        return std::array<engine::Ref<engine::ui::Label>, 2>{
            GrowthParts::Get<engine::ui::Label>(root, base + "/Offer/Label_Price"),
            GrowthParts::Get<engine::ui::Label>(root, base + "/Owned/Label_Price")};
    };
    gos_all = looks("All");
    gos_star = looks("Star");
    gos_gold = looks("Gold");
    labels_allprice = prices("All");
    labels_starprice = prices("Star");
    labels_goldprice = prices("Gold");
    // Only the Offer looks get a click handler, so an owned option does not react.
    OnClick(root, "All/Offer", engine::Action<>(this, &SeasonBuyPopup::OnClick_BuyAllPass));
    OnClick(root, "Star/Offer", engine::Action<>(this, &SeasonBuyPopup::OnClick_BuyStarPass));
    OnClick(root, "Gold/Offer", engine::Action<>(this, &SeasonBuyPopup::OnClick_BuyGoldPass));
    OnClick(root, "Button_Close", engine::Action<>(this, &SeasonBuyPopup::OnClick_Close));
    root.setActive(false);
}

void SeasonBuyPopup::Set()
{
    gameObject().setActive(true);
    BackKeyManager::Instance()->Add_BackKeyAction(engine::Action<>(this, &SeasonBuyPopup::OnClick_Close));
    Draw();
}

// Redraws ownership and prices from the pass and the shop table. It runs on opening and again
// after a purchase.
void SeasonBuyPopup::Draw()
{
    const SC_SeasonPass* pass = Pass();
    const bool gold = pass != nullptr && pass->BuyGold;
    const bool star = pass != nullptr && pass->BuyStar;
    const auto show = [](const std::array<engine::Ref<engine::SceneObject>, 2>& looks, bool owned) {
        GrowthParts::Show(looks[0].get(), !owned);
        GrowthParts::Show(looks[1].get(), owned);
    };
    // The combined offer is withdrawn as soon as either pass is owned. With only gold bought, All
    // and Gold show as owned and Star is still on offer.
    show(gos_all, gold || star);
    show(gos_star, star);
    show(gos_gold, gold);
    if (const Table_Shop* table = Table_Shop::Instance()) {
        m_STD_AllPass = table->Get_ShopData(eItem::SeasonPassPackage);
        m_STD_StarPass = table->Get_ShopData(eItem::StarPass);
        m_STD_GoldPass = table->Get_ShopData(eItem::GoldPass);
    }
    // A product without a shop row gets an empty price, and BuyPass refuses its null row.
    const auto price = [](const std::array<engine::Ref<engine::ui::Label>, 2>& labels, const ShopTableData* row) {
        const std::string text = row != nullptr ? ShopPurchase::PriceText(*row) : std::string();
        for (const auto& label : labels) {
            SetText(label, text);
        }
    };
    price(labels_allprice, m_STD_AllPass);
    price(labels_starprice, m_STD_StarPass);
    price(labels_goldprice, m_STD_GoldPass);
}

// Common path of the three buy buttons. It goes on only with a shop row and a visible Offer look,
// so a click on something already owned does nothing.
void SeasonBuyPopup::BuyPass(const ShopTableData* _row, const std::array<engine::Ref<engine::SceneObject>, 2>& _looks)
{
    if (_row == nullptr || !_looks[0] || !_looks[0]->activeSelf()) {
        return;
    }
    const engine::Ref<SeasonBuyPopup> self(this);
    // Redraws this popup if it still exists, then the screen, where Refresh_UI unlocks the cards
    // of the new pass and hides its buy button.
    const auto after = [self] {
        if (SeasonBuyPopup* popup = self.get()) {
            popup->Draw();
        }
        if (SeaonPassUI* screen = SeaonPassUI::Instance()) {
            screen->Refresh_UI();
        }
    };
    // A cash purchase gets the redraw as an action to run later, because its result need not be
    // there when Buy returns. Other purchases are granted directly and redrawn at once.
    if (_row->IsCash()) {
        ShopPurchase::Buy(*_row, engine::Action<>(after), {});
    } else {
        ShopGrant::Buy(*_row);
        after();
    }
}

// Each handler must pair a shop row with the looks of the same product, since BuyPass judges
// availability by those looks.
void SeasonBuyPopup::OnClick_BuyAllPass() { BuyPass(m_STD_AllPass, gos_all); }
void SeasonBuyPopup::OnClick_BuyStarPass() { BuyPass(m_STD_StarPass, gos_star); }
void SeasonBuyPopup::OnClick_BuyGoldPass() { BuyPass(m_STD_GoldPass, gos_gold); }

// Hides only this popup and removes the back key action added in Set; the screen behind stays
// open.
void SeasonBuyPopup::OnClick_Close()
{
    gameObject().setActive(false);
    BackKeyManager::Instance()->Del_BackKeyAction(false);
}
