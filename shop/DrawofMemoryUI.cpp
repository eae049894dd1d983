/*
 * Runs the memory-draw board, from building its layout to paying out a prize. Set opens the screen
 * and Set_UI deals the prizes into list_item, in which the number in a card's name picks the
 * element. A tap takes the key and grants the prize in the account, then sends the save; when that
 * finishes, the board is dealt anew and the popup shows what was won.
 */
#include "shop/DrawofMemoryUI.h"

#include <string>

#include "account/NetworkWait.h"
#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "data/VoUtil_Data.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/EventListener.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiRoot.h"
#include "framework/BackKeyManager.h"
#include "framework/Registered.h"
#include "framework/SoundManager.h"
#include "framework/ToastManager.h"
#include "framework/VoUtil.h"
#include "growth/GrowthParts.h"
#include "shop/DrawofMemoryOpen.h"

namespace {

// Matches the number of entries in Prizes; a tap on a card numbered beyond the list is ignored.
constexpr int kCards = 12;

void build(engine::SceneObject& root)
{
    root.addComponent<engine::ui::UiRoot>();
    root.addComponent<engine::ui::Panel>().setDepth(50);
    GrowthParts::AddSprite(root, "Dim", "Dim", {}, 1400.0f, 2800.0f, 0).setTouchable(true);
    GrowthParts::AddLabel(root, "Label_RemnantTicket", {0.0f, 480.0f, 0.0f}, 200.0f);
    engine::SceneObject& cards = GrowthParts::AddObject(root, "Cards", {});
    for (int i = 0; i < kCards; ++i) {
        // Four columns at -225, -75, 75 and 225, and three rows at 250, 30 and -190. Index 6,
        // named Card7, lands at x 75, y 30.
        const float x = -225.0f + 150.0f * static_cast<float>(i % 4);
        const float y = 250.0f - 220.0f * static_cast<float>(i / 4);
        GrowthParts::AddButton(cards, "Card" + std::to_string(i + 1), "HeroDrawlots_CardBack", {x, y, 0.0f}, 130.0f, 190.0f);
    }
    GrowthParts::AddButton(root, "Button_Close", "shop_button02", {0.0f, -520.0f, 0.0f}, 200.0f, 60.0f);
    engine::SceneObject& open = GrowthParts::AddObject(root, "Open", {});
    GrowthParts::AddSprite(open, "Dim", "Back", {}, 400.0f, 300.0f, 20).setTouchable(true);
    GrowthParts::AddSprite(open, "", "Sprite_Icon", {0.0f, 40.0f, 0.0f}, 100.0f, 100.0f, 21);
    GrowthParts::AddLabel(open, "Label_Amount", {0.0f, -40.0f, 0.0f}, 200.0f, 22);
    GrowthParts::AddButton(open, "Button_Close", "shop_button01", {0.0f, -110.0f, 0.0f}, 160.0f, 50.0f, 23);
    // The popup's component is added before the screen's, whose Awake looks it up.
    open.addComponent<DrawofMemoryOpen>();
    root.addComponent<DrawofMemoryUI>();
}

const engine::TemplateRegistration registration(DrawofMemoryUI::TemplatePath, &build);

}  // namespace

DrawofMemoryUI* DrawofMemoryUI::Instance()
{
    // Awake registers the screen, so later calls return the same one instead of making another.
    if (DrawofMemoryUI* screen = Registered<DrawofMemoryUI>::get()) {
        return screen;
    }
    if (engine::World::current().resources().findTemplate(TemplatePath) == nullptr) {
        return nullptr;
    }
    return VoUtil::Get_Clone<DrawofMemoryUI>(TemplatePath);
}

// An entry stands for one card, so a prize listed twice, such as GoldChestSmall, lies under two of
// the twelve.
std::vector<DrawofMemoryUI::DoMItem> DrawofMemoryUI::Prizes()
{
    return {{eItem::Diamond, 500.0},          {eItem::Diamond, 200.0},         {eItem::GoldVoltAttackTicketBuy, 1.0},
            {eItem::PvPTicketBuy, 1.0},       {eItem::TimeAttackTicketBuy, 1.0}, {eItem::WeaponStoneLarge, 1.0},
            {eItem::SymbolStoneLarge, 1.0},   {eItem::HeroStoneLarge, 1.0},    {eItem::GoldChestSmall, 1.0},
            {eItem::GoldChestSmall, 1.0},     {eItem::GoldChestMidium, 1.0},   {eItem::GoldChestMidium, 1.0}};
}

void DrawofMemoryUI::Awake()
{
    Registered<DrawofMemoryUI>::set(this);
    engine::SceneObject& root = gameObject();
    m_DrawofMemoryOpen = GrowthParts::Get<DrawofMemoryOpen>(root, "Open");
    tf_CardParent = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Cards"));
    label_remnantTicket = GrowthParts::Get<engine::ui::Label>(root, "Label_RemnantTicket");
    if (engine::SceneObject* cards = tf_CardParent.get()) {
        for (engine::Transform* child : cards->transform().children()) {
            // All cards share one handler, which tells them apart by the name of the tapped
            // object.
            engine::ui::EventListener::Get(child->gameObject())
                .onClick.push_back(engine::Action<engine::SceneObject&>(this, &DrawofMemoryUI::OnClick_Card));
        }
    }
    if (engine::SceneObject* close = GrowthParts::Find(root, "Button_Close")) {
        engine::ui::EventListener::Get(*close).onClick.push_back(
            engine::Action<engine::SceneObject&>([this](engine::SceneObject&) { OnClick_Close(); }));
    }
    // Made shown so that it and its popup wake at once; hidden until opened.
    if (DrawofMemoryOpen* popup = m_DrawofMemoryOpen.get()) {
        popup->gameObject().setActive(false);
    }
    root.setActive(false);
}

void DrawofMemoryUI::Set()
{
    if (SoundManager* sound = SoundManager::Instance()) {
        // Music is lowered while the board is open; OnClick_Close sets it to 0.5.
        sound->SetBGMVolum(0.25f);
    }
    gameObject().setActive(true);
    BackKeyManager::Instance()->Add_BackKeyAction(engine::Action<>(this, &DrawofMemoryUI::OnClick_Close));
    Set_UI();
}

// Used on opening and again after each paid draw, so the key count and the deal are renewed
// together. Without an account or its Common section the count reads 0.
void DrawofMemoryUI::Set_UI()
{
    const SC_UserInfo* account = ServerInfo::Instance()->m_UserInfo.get();
    if (label_remnantTicket) {
        label_remnantTicket->setText(VoUtil::Format("{0}", account != nullptr && account->Common ? account->Common->EventKey2 : 0.0));
    }
    list_item = Prizes();
    std::vector<DoMItem> shuffled;
    shuffled.reserve(list_item.size());
    // Builds a second list in the drawn index order, as overwriting list_item in place would lose
    // entries not yet copied. If the first index is 4, card 1 holds the TimeAttackTicketBuy prize.
    for (int at : VoUtil::RandomIndex(static_cast<int>(list_item.size()))) {
        shuffled.push_back(list_item[static_cast<std::size_t>(at)]);
    }
    list_item.swap(shuffled);
}

void DrawofMemoryUI::OnClick_Card(engine::SceneObject& go)
{
    SC_UserInfo* account = ServerInfo::Instance()->m_UserInfo.get();
    if (account == nullptr || !account->Enough_Money(eItem::EventKey2, 1.0)) {
        if (ToastManager* toast = ToastManager::Instance()) {
            toast->Set_Toast(NoKeyText);
        }
        return;
    }
    // Gathers the digits of the name: "Card12" gives 12 and so element 11. A name without digits
    // gives 0, which the range check refuses before a key is spent.
    std::string digits;
    for (char c : go.name()) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    const int k = digits.empty() ? 0 : std::stoi(digits);
    if (k < 1 || static_cast<std::size_t>(k) > list_item.size()) {
        return;
    }
    // A copy, because Set_UI deals list_item anew before the popup is filled.
    const DoMItem prize = list_item[static_cast<std::size_t>(k - 1)];
    // Key and prize are both booked before the save is sent, so that the save follows the complete
    // exchange.
    account->Sub_Money(eItem::EventKey2, 1.0);
    VoUtil::Add_eItem(prize.item, "", prize.amount);
    if (NetworkWait* wait = NetworkWait::Instance()) {
        wait->Open("");
    }
    // The screen may be destroyed before the save finishes; the Ref then yields null, and the
    // callback still closes the wait overlay before it returns.
    engine::Ref<DrawofMemoryUI> self(this);
    ServerSaveBase::Send_ServerSave(engine::Action<>([self, prize] {
        if (NetworkWait* wait = NetworkWait::Instance()) {
            wait->Close();
        }
        DrawofMemoryUI* screen = self.get();
        if (screen == nullptr) {
            return;
        }
        screen->Set_UI();
        if (DrawofMemoryOpen* popup = screen->m_DrawofMemoryOpen.get()) {
            popup->Set(ObtainItem{prize.item, "", prize.amount});
        }
    }));
}

void DrawofMemoryUI::OnClick_Close()
{
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->SetBGMVolum(0.5f);
    }
    gameObject().setActive(false);
    BackKeyManager::Instance()->Del_BackKeyAction(false);
}
