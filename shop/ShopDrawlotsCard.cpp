/*
 * Shows one kind of draw as a row with its ticket count, five buy buttons and a check box for
 * continued drawing. Set gives the card its kind and makes the buttons on first use; later calls
 * reuse them. Set_RefreshAllBuyCard hands out the counts and prices, and the paid and advert
 * buttons call it back after a draw to bring the whole row up to date. Tickets come from the
 * kind's counter and the check mark from MyValue, so the card stores neither.
 */
#include "shop/ShopDrawlotsCard.h"

#include <string>

#include "account/SC_Drawlots.h"
#include "data/MyValue.h"
#include "data/Table_Localization.h"
#include "engine/core/Resources.h"
#include "engine/ui/EventListener.h"
#include "framework/EnumNames.h"
#include "framework/VoUtil.h"
#include "growth/GrowthParts.h"
#include "shop/DrawEngine.h"
#include "shop/ShopDrawlotsBuyButtonCard.h"

namespace {

// Indexed by button position: 0 to 2 are the paid draws and 3 is the advert draw, which gives 1
// hero or 5 of another kind.
constexpr int kHeroCounts[] = {1, 5, 10, 1};
constexpr int kItemCounts[] = {1, 10, 30, 5};
// In step with the first three counts; the advert button has no entry, so PriceOf takes only 0 to
// 2. Larger draws cost less apiece: 10 heroes cost 450, not 10 times 50.
constexpr int kHeroPrices[] = {50, 230, 450};
constexpr int kItemPrices[] = {20, 190, 550};

void build(engine::SceneObject& root)
{
    // One row 150 high, so that the page's four cards stand between its tabs and the menu's tabs: the
    // icon, title and tickets on the left, the five buy buttons, the continued-draw box on the right.
    root.addComponent<engine::ui::Widget>().setDimensions(560.0f, 150.0f);
    GrowthParts::AddSprite(root, "", "Sprite_Icon", {-230.0f, 35.0f, 0.0f}, 64.0f, 64.0f);
    GrowthParts::AddLabel(root, "Label_Title", {-230.0f, -15.0f, 0.0f}, 100.0f);
    GrowthParts::AddSprite(root, "Inven_WeaponCard", "Sprite_TicketIcon", {-250.0f, -55.0f, 0.0f}, 30.0f, 30.0f);
    GrowthParts::AddLabel(root, "Label_Ticket", {-210.0f, -55.0f, 0.0f}, 60.0f);
    GrowthParts::AddButton(root, "Button_Continue", "Chat_Check_Back", {285.0f, -40.0f, 0.0f}, 40.0f, 40.0f);
    GrowthParts::AddSprite(*GrowthParts::Find(root, "Button_Continue"), "Check_Mark", "Check", {}, 36.0f, 36.0f, 5);
    // Empty holders that Set fills. Their centres run from -160 to 208, and the step of 92 leaves
    // a gap of 4 between buttons 88 wide.
    for (int i = 0; i < 5; ++i) {
        GrowthParts::AddObject(root, "BuyButton_" + std::to_string(i), {-160.0f + 92.0f * static_cast<float>(i), 0.0f, 0.0f});
    }
    root.addComponent<ShopDrawlotsCard>();
}

const engine::TemplateRegistration registration(ShopDrawlotsCard::TemplatePath, &build);

}  // namespace

int ShopDrawlotsCard::CountOf(eShopDrawlots kind, int index)
{
    return kind == eShopDrawlots::Hero ? kHeroCounts[index] : kItemCounts[index];
}

int ShopDrawlotsCard::PriceOf(eShopDrawlots kind, int index)
{
    return kind == eShopDrawlots::Hero ? kHeroPrices[index] : kItemPrices[index];
}

void ShopDrawlotsCard::Awake()
{
    const engine::SceneObject& root = gameObject();
    label_title = GrowthParts::Get<engine::ui::Label>(root, "Label_Title");
    label_ticket = GrowthParts::Get<engine::ui::Label>(root, "Label_Ticket");
    sprite_icon = GrowthParts::Get<engine::ui::Sprite>(root, "Sprite_Icon");
    sprite_ticketicon = GrowthParts::Get<engine::ui::Sprite>(root, "Sprite_TicketIcon");
    // This is the mark inside the box, so hiding it leaves the box itself clickable.
    go_ContinueDrawing = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Button_Continue/Check"));
    for (int i = 0; i < 5; ++i) {
        parents_buybutton[static_cast<std::size_t>(i)] =
            engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "BuyButton_" + std::to_string(i)));
    }
    if (engine::SceneObject* toggle = GrowthParts::Find(root, "Button_Continue")) {
        engine::ui::EventListener::Get(*toggle).onClick.push_back(
            engine::Action<engine::SceneObject&>([this](engine::SceneObject&) { ToggleContinue(); }));
    }
}

void ShopDrawlotsCard::Set(eShopDrawlots _type)
{
    GrowthParts::Show(go_ContinueDrawing.get(), MyValue::ContinueDrawing());
    m_Type = _type;
    if (label_title) {
        label_title->setText(Table_Localization::GetStringOrMissing(EnumToName(_type).value_or("")));
    }
    if (sprite_ticketicon) {
        sprite_ticketicon->setSpriteName(ShopDrawlotsBuyButtonCard::TicketIcon(_type));
    }
    if (sprite_icon) {
        // The enum value plus one, padded to two digits: value 0 gives shop_icon01.
        sprite_icon->setSpriteName(VoUtil::Format("shop_icon{0:D2}", static_cast<int>(_type) + 1));
    }
    // On the first call there are no buttons yet, so this updates only the tickets and the check
    // mark; the second call below fills the new buttons.
    Set_RefreshAllBuyCard();
    if (list_ShopDrawlotsBuyButtonCard.empty()) {
        for (const engine::Ref<engine::SceneObject>& holder : parents_buybutton) {
            if (holder) {
                list_ShopDrawlotsBuyButtonCard.emplace_back(VoUtil::Get_Clone<ShopDrawlotsBuyButtonCard>(
                    ShopDrawlotsBuyButtonCard::TemplatePath, &holder->transform(), engine::Vector3{},
                    engine::Vector3{1.0f, 1.0f, 1.0f}));
            }
        }
        Set_RefreshAllBuyCard();
    }
    GrowthParts::Show(parents_buybutton[3].get(), true);
}

void ShopDrawlotsCard::Set_RefreshAllBuyCard()
{
    const SC_Drawlots* counter = DrawEngine::Counter(m_Type);
    if (label_ticket) {
        label_ticket->setText(std::to_string(counter != nullptr ? counter->DrawlotsTicket : 0));
    }
    GrowthParts::Show(go_ContinueDrawing.get(), MyValue::ContinueDrawing());
    // The fixed indexes below need all five buttons, and their order sets each one's role.
    if (list_ShopDrawlotsBuyButtonCard.size() < 5) {
        return;
    }
    using Btn = ShopDrawlotsBuyButtonCard::BtnType;
    // The buttons keep this action and run it after the saves, so it holds a Ref and does nothing
    // once the card is gone.
    engine::Ref<ShopDrawlotsCard> self(this);
    engine::Action<> refresh([self] {
        if (ShopDrawlotsCard* card = self.get()) {
            card->Set_RefreshAllBuyCard();
        }
    });
    for (int i = 0; i < 3; ++i) {
        if (ShopDrawlotsBuyButtonCard* button = list_ShopDrawlotsBuyButtonCard[static_cast<std::size_t>(i)].get()) {
            const int count = CountOf(m_Type, i);
            // The count is passed twice, as the number of results and as the ticket price: ten
            // heroes cost 450 diamonds or 10 tickets.
            button->Set(m_Type, Btn::Common, count, static_cast<std::uint64_t>(PriceOf(m_Type, i)), count, refresh);
        }
    }
    if (ShopDrawlotsBuyButtonCard* button = list_ShopDrawlotsBuyButtonCard[3].get()) {
        button->Set(m_Type, Btn::AD, CountOf(m_Type, 3), 0, 0, refresh);
    }
    if (ShopDrawlotsBuyButtonCard* button = list_ShopDrawlotsBuyButtonCard[4].get()) {
        // Needs no count, as the button sets its own, and no refresh action, as BuyProcess redraws
        // the gauge after a claim.
        button->Set(m_Type, Btn::Bonus, 0, 0, 0, {});
    }
}

void ShopDrawlotsCard::ToggleContinue()
{
    // The call yields a reference, so this changes the shared setting itself; other cards read it
    // at their next refresh.
    MyValue::ContinueDrawing() = !MyValue::ContinueDrawing();
    GrowthParts::Show(go_ContinueDrawing.get(), MyValue::ContinueDrawing());
}
