/*
 * Runs one buy button of a draw card in one of three modes: Common pays with tickets or diamonds,
 * AD draws after an advert and then waits, and Bonus spends a full gauge. Awake binds the widgets
 * and clicks once, and Set picks the mode and can be repeated to refresh it. A click that passes
 * its checks ends in BuyProcess, which draws through DrawEngine, starts the saves and hands the
 * results to HeroDrawlots. Tickets, gauge count and advert time live in the kind's SC_Drawlots
 * counter, so after a paid or advert draw the owner is called back to redraw its buttons.
 */
#include "shop/ShopDrawlotsBuyButtonCard.h"

#include <string>
#include <vector>

#include "account/AdManagerBase.h"
#include "account/SC_Drawlots.h"
#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "data/ShopDrawlotsData.h"
#include "data/Table_Localization.h"
#include "data/Table_ShopDrawlots.h"
#include "data/VoUtil_Data.h"
#include "engine/core/Resources.h"
#include "engine/ui/EventListener.h"
#include "framework/DontTouch.h"
#include "framework/EnumNames.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/ToastManager.h"
#include "framework/VoUtil.h"
#include "growth/GrowthParts.h"
#include "shop/DrawEngine.h"
#include "shop/HeroDrawlots.h"
#include "shop/Menu_Shop.h"

namespace {

// Names and nesting here form the paths that Awake looks up, such as
// "Ticket/Button_Ticket/Label_Ticket", so a rename must be made in both places. The card component
// goes on last, once the children exist.
void build(engine::SceneObject& root)
{
    root.addComponent<engine::ui::Widget>().setDimensions(88.0f, 150.0f);
    GrowthParts::AddLabel(root, "Label_Left", {0.0f, 55.0f, 0.0f}, 88.0f);
    engine::SceneObject& ticket = GrowthParts::AddObject(root, "Ticket", {0.0f, 10.0f, 0.0f});
    GrowthParts::AddButton(ticket, "Button_Ticket", "shop_button02", {}, 86.0f, 40.0f);
    engine::SceneObject& ticketButton = *GrowthParts::Find(ticket, "Button_Ticket");
    GrowthParts::AddSprite(ticketButton, "Inven_WeaponCard", "Sprite_TicketIcon", {-28.0f, 0.0f, 0.0f}, 26.0f, 26.0f, 4);
    GrowthParts::AddLabel(ticketButton, "Label_Ticket", {12.0f, 0.0f, 0.0f}, 56.0f, 5);
    GrowthParts::AddButton(root, "Button_Buy", "shop_button02", {0.0f, -40.0f, 0.0f}, 86.0f, 40.0f);
    engine::SceneObject& buy = *GrowthParts::Find(root, "Button_Buy");
    GrowthParts::AddSprite(buy, "Icon_Diamond", "Sprite_Gem", {-28.0f, 0.0f, 0.0f}, 26.0f, 26.0f, 4);
    GrowthParts::AddLabel(buy, "Label_Price", {12.0f, 0.0f, 0.0f}, 56.0f, 5);
    GrowthParts::AddLabel(buy, "Label_Ad", {}, 86.0f, 5);
    GrowthParts::AddBar(root, "ProgressBar_Bonus", {0.0f, 30.0f, 0.0f}, 86.0f, 12.0f);
    GrowthParts::AddSprite(root, "Dim", "Noti", {38.0f, 65.0f, 0.0f}, 20.0f, 20.0f, 6);
    root.addComponent<ShopDrawlotsBuyButtonCard>();
}

const engine::TemplateRegistration registration(ShopDrawlotsBuyButtonCard::TemplatePath, &build);

void Toast(const std::string& text)
{
    if (ToastManager* toast = ToastManager::Instance()) {
        toast->Set_Toast(text);
    }
}

// A kind without a counter counts as holding zero tickets.
int Tickets(eShopDrawlots kind)
{
    const SC_Drawlots* counter = DrawEngine::Counter(kind);
    return counter != nullptr ? counter->DrawlotsTicket : 0;
}

bool EnoughDiamonds(double price)
{
    const SC_UserInfo* account = ServerInfo::Account();
    return account != nullptr && account->Enough_Money(eItem::Diamond, price);
}

void Show(const engine::Ref<engine::ui::Sprite>& sprite, bool show)
{
    if (sprite) {
        sprite->gameObject().setActive(show);
    }
}

void Show(const engine::Ref<engine::ui::Label>& label, bool show)
{
    if (label) {
        label->gameObject().setActive(show);
    }
}

void SetFace(const engine::Ref<engine::ui::Sprite>& sprite, const char* name)
{
    if (sprite) {
        sprite->setSpriteName(name);
    }
}

void SetText(const engine::Ref<engine::ui::Label>& label, const std::string& text)
{
    if (label) {
        label->setText(text);
    }
}

}  // namespace

const char* ShopDrawlotsBuyButtonCard::TicketIcon(eShopDrawlots kind)
{
    switch (kind) {
    case eShopDrawlots::Symbol: return "Inven_CapeCard";
    case eShopDrawlots::Hero: return "Inven_HeroCard";
    case eShopDrawlots::Relic: return "Inven_LegacyCard";
    default: return "Inven_WeaponCard";
    }
}

// The click handlers are appended here and not in Set, because Set runs again at each refresh and
// would pile up further handlers, making one click buy several times.
void ShopDrawlotsBuyButtonCard::Awake()
{
    const engine::SceneObject& root = gameObject();
    label_left = GrowthParts::Get<engine::ui::Label>(root, "Label_Left");
    sprite_btn1 = GrowthParts::Get<engine::ui::Sprite>(root, "Ticket/Button_Ticket");
    sprite_btn1_icon = GrowthParts::Get<engine::ui::Sprite>(root, "Ticket/Button_Ticket/Sprite_TicketIcon");
    label_btn1 = GrowthParts::Get<engine::ui::Label>(root, "Ticket/Button_Ticket/Label_Ticket");
    sprite_btn2 = GrowthParts::Get<engine::ui::Sprite>(root, "Button_Buy");
    sprite_btn2_gem = GrowthParts::Get<engine::ui::Sprite>(root, "Button_Buy/Sprite_Gem");
    label_btn2_price = GrowthParts::Get<engine::ui::Label>(root, "Button_Buy/Label_Price");
    label_btn2_ad = GrowthParts::Get<engine::ui::Label>(root, "Button_Buy/Label_Ad");
    PB_Bonus = GrowthParts::Get<engine::ui::ProgressBar>(root, "ProgressBar_Bonus");
    go_noti = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Noti"));
    if (sprite_btn1) {
        engine::ui::EventListener::Get(sprite_btn1->gameObject())
            .onClick.push_back(engine::Action<engine::SceneObject&>([this](engine::SceneObject&) { OnClick_TicketBuy(); }));
    }
    if (sprite_btn2) {
        engine::ui::EventListener::Get(sprite_btn2->gameObject())
            .onClick.push_back(engine::Action<engine::SceneObject&>([this](engine::SceneObject&) { OnClick_Buy(); }));
    }
}

// The arguments are stored first because the helpers called below read the members. Then only the
// widgets of the mode are shown; label_btn2_ad serves both AD and Bonus, where it holds the grade
// range.
void ShopDrawlotsBuyButtonCard::Set(eShopDrawlots _type, BtnType _btype, int _count, std::uint64_t _price, int _ticket,
                                    engine::Action<> _refreshallbuyui)
{
    m_Type = _type;
    m_BtnType = _btype;
    m_Count = _count;
    m_Price = _price;
    m_Ticket = _ticket;
    Refesh_AllBuyUI = std::move(_refreshallbuyui);
    // Hidden in every mode; Update shows it again for AD once the wait is over.
    GrowthParts::Show(go_noti.get(), false);
    if (const SC_Drawlots* counter = DrawEngine::Counter(m_Type)) {
        RemnantTime = counter->ADTime;
    }
    SetFace(sprite_btn1_icon, TicketIcon(m_Type));
    SetText(label_btn1, std::to_string(_ticket));
    SetText(label_btn2_price, std::to_string(_price));
    const bool common = m_BtnType == BtnType::Common;
    if (sprite_btn1) {
        sprite_btn1->gameObject().setActive(common);
    }
    Show(sprite_btn2_gem, common);
    Show(label_btn2_price, common);
    Show(label_btn2_ad, !common);
    if (PB_Bonus) {
        PB_Bonus->gameObject().setActive(m_BtnType == BtnType::Bonus);
    }
    switch (m_BtnType) {
    case BtnType::AD:
        SetFace(sprite_btn2, "shop_button02");
        break;
    case BtnType::Bonus:
        // The card passes 0 for a bonus button; a claim draws a single result.
        m_Count = 1;
        Set_BounsUI();
        break;
    case BtnType::Common:
        SetText(label_left, VoUtil::Format(Table_Localization::GetStringOrMissing("Times"), m_Count));
        RefreshTicketFace();
        SetFace(sprite_btn2, EnoughDiamonds(static_cast<double>(m_Price)) ? "shop_button01" : "shop_button02");
        break;
    }
}

// Equality is enough: with a price of 10, 10 tickets give shop_button01 and 9 give shop_button02.
void ShopDrawlotsBuyButtonCard::RefreshTicketFace()
{
    SetFace(sprite_btn1, Tickets(m_Type) < m_Ticket ? "shop_button02" : "shop_button01");
}

// Looks the bonus row up afresh each time, because BuyProcess moves the bonus step and then calls
// this. The row stays in m_ShopDrawlotsData, where OnClick_Buy and BuyProcess read it.
void ShopDrawlotsBuyButtonCard::Set_BounsUI()
{
    const Table_ShopDrawlots* table = Table_ShopDrawlots::Instance();
    m_ShopDrawlotsData = table != nullptr ? table->Get_ShopDrawlotsData(m_Type) : nullptr;
    const SC_Drawlots* counter = DrawEngine::Counter(m_Type);
    if (m_ShopDrawlotsData == nullptr || counter == nullptr) {
        return;
    }
    const int need = m_ShopDrawlotsData->Count;
    SetText(label_left, std::to_string(counter->DrawlotsCount) + "/" + std::to_string(need));
    // This value is also the gate for the claim, since OnClick_Buy reads it back from PB_Bonus.
    // With a need of 30, a count of 15 gives 0.5 and 30 gives 1.0. A need of zero gives 0, which
    // avoids the division and keeps the claim closed.
    const float fill = need > 0 ? static_cast<float>(counter->DrawlotsCount) / static_cast<float>(need) : 0.0f;
    if (PB_Bonus) {
        PB_Bonus->setValue(fill);
    }
    SetFace(sprite_btn2, fill < 1.0f ? "shop_button02" : "shop_button01");
    const std::vector<eWeaponGrade>& grades = m_ShopDrawlotsData->list_grade;
    std::string range;
    // Only the first and last grades are shown, so the list is taken to be in grade order. A
    // single grade stands alone, and an empty list leaves the text blank.
    if (!grades.empty()) {
        if (m_Type == eShopDrawlots::Hero) {
            range = VoUtil::Get_PlayerGrade(grades.front());
            if (grades.size() > 1) {
                range += " ~ " + VoUtil::Get_PlayerGrade(grades.back());
            }
        } else {
            range = std::string(EnumToName(grades.front()).value_or(""));
            if (grades.size() > 1) {
                range += "~" + std::string(EnumToName(grades.back()).value_or(""));
            }
        }
    }
    SetText(label_btn2_ad, range);
}

// The remaining time is worked out anew from the stored end time and ServerTime, so no countdown
// is kept that could drift between updates.
void ShopDrawlotsBuyButtonCard::Update()
{
    if (m_BtnType != BtnType::AD) {
        return;
    }
    const engine::TimeSpan span = RemnantTime - ServerInfo::ServerTime();
    if (span.TotalSeconds() <= 0.0) {
        GrowthParts::Show(go_noti.get(), true);
        SetText(label_left, "00:00:00");
        SetFace(sprite_btn2, "shop_button");
    } else {
        SetText(label_left, VoUtil::Get_TimeText_HMS(span));
    }
}

void ShopDrawlotsBuyButtonCard::OnClick_TicketBuy()
{
    SC_Drawlots* counter = DrawEngine::Counter(m_Type);
    if (counter == nullptr || counter->DrawlotsTicket < m_Ticket) {
        Toast(LackTicketText);
        return;
    }
    // Asked before the tickets are taken, with the same null grade list that BuyProcess passes on,
    // so a refusal here costs nothing. With 12 tickets and a price of 10, 2 remain and the face
    // turns to shop_button02.
    if (!DrawEngine::CanDraw(m_Type, nullptr)) {
        return;
    }
    counter->DrawlotsTicket -= m_Ticket;
    RefreshTicketFace();
    // The second argument tells the result screen how the draw was paid: 1 tickets, 2 diamonds, 3
    // an advert, 4 a bonus claim. BuyProcess itself treats only 4 differently.
    BuyProcess(true, 1, m_Ticket);
}

void ShopDrawlotsBuyButtonCard::OnClick_Buy()
{
    switch (m_BtnType) {
    case BtnType::Common: {
        SC_UserInfo* account = ServerInfo::Account();
        const double price = static_cast<double>(m_Price);
        if (account == nullptr || !account->Enough_Money(eItem::Diamond, price)) {
            Toast(Table_Localization::GetStringOrMissing("LackDiamond"));
            return;
        }
        // As with tickets, a refusal has to come before Sub_Money, or the diamonds would be gone
        // without a draw.
        if (!DrawEngine::CanDraw(m_Type, nullptr)) {
            return;
        }
        account->Sub_Money(eItem::Diamond, price);
        if (Menu_Shop* page = Menu_Shop::Instance()) {
            page->Set();
        }
        BuyProcess(true, 2, static_cast<int>(m_Price));
        break;
    }
    case BtnType::AD: {
        // The face set by Update is only a picture and does not stop clicks, so the wait is tested
        // again here.
        if ((RemnantTime - ServerInfo::ServerTime()).TotalSeconds() > 0.0) {
            return;
        }
        AdManagerBase* ads = AdManagerBase::Current();
        if (ads == nullptr) {
            return;
        }
        // The advert may finish after this button is gone, so the callback holds a Ref and tests
        // it instead of using this.
        engine::Ref<ShopDrawlotsBuyButtonCard> self(this);
        ads->Show_Ad(engine::Action<>([self] {
            ShopDrawlotsBuyButtonCard* button = self.get();
            if (button == nullptr || !DrawEngine::CanDraw(button->m_Type, nullptr)) {
                return;
            }
            GrowthParts::Show(button->go_noti.get(), false);
            // The wait starts when the advert calls back, not at the click: a callback at 10:00
            // opens the next draw at 13:00. The time goes to the counter, which Set reads, and to
            // RemnantTime, which Update reads, both before BuyProcess starts the saves.
            const engine::DateTime next = ServerInfo::ServerTime().AddHours(AdvertHours);
            if (SC_Drawlots* counter = DrawEngine::Counter(button->m_Type)) {
                counter->ADTime = next;
            }
            button->RemnantTime = next;
            SetFace(button->sprite_btn2, "shop_button02");
            button->BuyProcess(true, 3, 0);
        }));
        break;
    }
    case BtnType::Bonus: {
        if (m_ShopDrawlotsData == nullptr || PB_Bonus == nullptr || PB_Bonus->value() < 1.0f) {
            return;
        }
        BuyProcess(false, 4, 0);
        break;
    }
    }
}

// Shared by all four ways to draw. Tickets and diamonds have been taken by the caller, while a
// bonus claim is charged in here, after the draw.
bool ShopDrawlotsBuyButtonCard::BuyProcess(bool _allgrade, int _Type, int _Price)
{
    // Null means no grade limit. Otherwise this points into the current bonus row, so it is used
    // before Set_BounsUI looks the row up again.
    const std::vector<eWeaponGrade>* grades =
        _allgrade || m_ShopDrawlotsData == nullptr ? nullptr : &m_ShopDrawlotsData->list_grade;
    if (!DrawEngine::CanDraw(m_Type, grades)) {
        return false;
    }
    // Raised only once CanDraw has agreed, so the early return above cannot leave it up.
    if (DontTouch* blocker = DontTouch::Instance()) {
        blocker->Set(true);
    }
    DrawEngine::Batch batch = DrawEngine::Draw(m_Type, m_Count, grades);
    StoneAmount = batch.StoneAmount;
    if (_Type == 4 && m_ShopDrawlotsData != nullptr) {
        // The claim lands before the saves start, so the saved Common carries the new step.
        if (SC_Drawlots* counter = DrawEngine::Counter(m_Type)) {
            // The need is subtracted instead of clearing the count, so a surplus carries over: 35
            // against a need of 30 leaves 5. Steps count from 1: with a total of 4, step 4 becomes
            // 5, which is past the end and goes back to 1.
            counter->DrawlotsBounsIndex += 1;
            counter->DrawlotsCount -= m_ShopDrawlotsData->Count;
            if (counter->DrawlotsBounsIndex > Table_ShopDrawlots::Instance()->Get_TotalListCount(m_Type)) {
                counter->DrawlotsBounsIndex = 1;
            }
        }
        // Has to follow the subtraction, which needs the Count of the row just claimed.
        Set_BounsUI();
    }
    engine::Ref<ShopDrawlotsBuyButtonCard> self(this);
    const double stone = batch.StoneAmount;
    const eServerSave save = batch.save;
    // The callback may run after this function's locals are gone, so it shares ownership of the
    // results.
    auto results = std::make_shared<std::vector<ObtainItem>>(std::move(batch.results));
    // The result screen is filled from captured values alone, so it does not depend on the button
    // still existing. The refresh is skipped if the button is gone or, as with bonus buttons, was
    // given no action.
    DrawEngine::SaveChain(save, engine::Action<>([self, results, stone, save, _Type, _Price] {
        if (HeroDrawlots* screen = HeroDrawlots::Instance()) {
            screen->Set(*results, stone, save, _Type, _Price);
        }
        if (ShopDrawlotsBuyButtonCard* button = self.get(); button != nullptr && button->Refesh_AllBuyUI) {
            button->Refesh_AllBuyUI();
        }
    }));
    DrawEngine::AfterDraw(m_Type);
    return true;
}
