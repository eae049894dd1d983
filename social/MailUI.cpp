/*
 * Runs the mailbox from template to payout. MailUI::Set opens the window and starts Co_Set, which
 * waits out a delay and then asks ServerInfo for the mail with Set_UI as its callback. Set_UI
 * fills a growing pool of cards from ServerInfo::Mail(). A card's button sends its Seq to the
 * server, and OnTaken pays what came back and calls Set_UI again. Two flags steer this: CantBack
 * blocks closing until the fetch starts, and m_bTaking lets one take run at a time across the
 * cards.
 */
#include "social/MailUI.h"

#include "account/NetworkWait.h"
#include "account/ObtainPopupBase.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "data/VoUtil_Data.h"
#include "engine/core/Device.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "framework/BackKeyManager.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/Registered.h"
#include "framework/VoUtil.h"
#include "framework/WindowParts.h"
#include "social/ScreenParts.h"

namespace {

constexpr int kPanelDepth = 40;
constexpr const char* kFetching = "메일을 가져오고 있습니다.\n잠시만 기다려주세요.";
constexpr const char* kNoMail = "메일이 없습니다.";

void buildWindow(engine::SceneObject& root)
{
    WindowParts::AddWindow(root, kPanelDepth, 720.0f, 1200.0f);
    auto& window = root.addComponent<MailUI>();
    engine::ui::Grid* grid = nullptr;
    // AddList returns the scroll view and hands the grid back through the last argument, so m_Grid
    // can be set only after this call.
    window.m_Scroll = engine::Ref<engine::ui::ScrollView>(
        &ScreenParts::AddList(root, "List", {0.0f, -20.0f, 0.0f}, 680.0f, 960.0f, kPanelDepth + 1, 660.0f, 150.0f, 1, &grid));
    window.m_Grid = engine::Ref<engine::ui::Grid>(grid);
    window.go_card = MailCard::TemplatePath;
    window.label_getmail =
        engine::Ref<engine::ui::Label>(&WindowParts::AddLabel(root, "Label_GetMail", {}, 600.0f, 100.0f, 28, 6));
    ScreenParts::AddButton(root, "Button_Close", "Popup_Button_Close", {320.0f, 560.0f, 0.0f}, 64.0f, 64.0f,
                           engine::Action<>(&window, &MailUI::OnClick_Close));
    root.setActive(false);
}

void buildCard(engine::SceneObject& root)
{
    auto& card = root.addComponent<MailCard>();
    // Each pass appends one entry to m_Scroll, labels_msg and gos_card, so one index picks the
    // matching parts of a look: 0 is Plain, 1 is Reward. Set relies on this order.
    for (const char* look : {"Plain", "Reward"}) {
        engine::SceneObject& object = WindowParts::AddObject(root, look, {});
        WindowParts::AddImage(object, "Frame", "Mission_Frame01", {}, 650.0f, 140.0f, 2);
        engine::SceneObject& text = WindowParts::AddObject(object, "Text", {-20.0f, 0.0f, 0.0f});
        // The message scrolls in a panel of its own, one depth above the list's panel: 42 against
        // 41.
        text.addComponent<engine::ui::Panel>().setDepth(kPanelDepth + 2);
        card.m_Scroll.emplace_back(&text.addComponent<engine::ui::ScrollView>());
        card.labels_msg.emplace_back(&WindowParts::AddLabel(text, "Label_Msg", {}, 400.0f, 110.0f, 22, 4));
        ScreenParts::AddButton(object, "Button_OK", "Attendance_Button", {250.0f, -30.0f, 0.0f}, 120.0f, 56.0f,
                               engine::Action<>(&card, &MailCard::OnClick_OK));
        card.gos_card.emplace_back(&object);
    }
    // The reward's icon and amount, filled by the card base.
    engine::SceneObject& reward = *card.gos_card[1].get();
    // Icon and amount are children of the Reward look, so they disappear with it when a card shows
    // plain mail.
    card.sprite_icon = engine::Ref<engine::ui::Sprite>(
        &WindowParts::AddImage(reward, "Icon", "", {250.0f, 30.0f, 0.0f}, 60.0f, 60.0f, 4));
    card.label_amount = engine::Ref<engine::ui::Label>(
        &WindowParts::AddLabel(reward, "Label_Amount", {250.0f, 0.0f, 0.0f}, 100.0f, 24.0f, 18, 5));
}

const engine::TemplateRegistration windowRegistration(MailUI::TemplatePath, &buildWindow);
const engine::TemplateRegistration cardRegistration(MailCard::TemplatePath, &buildCard);

// Kinds that a name and an amount do not fully describe. The payout here passes an empty id, so
// these kinds must be sorted out first.
bool NeedsId(eItem item)
{
    return item == eItem::Weapon || item == eItem::Symbol || item == eItem::Hero || item == eItem::Relic;
}

}  // namespace

MailUI* MailUI::Instance()
{
    return ScreenParts::Window<MailUI>(TemplatePath);
}

void MailUI::Set()
{
    ScreenParts::Open(gameObject(), engine::Action<>(this, &MailUI::OnClick_Close), true);
    // Set before the routine starts: OnClick_Close returns while this is true, so neither the
    // close button nor the back action can shut the window during the delay.
    BackKeyManager::Instance()->CantBack = true;
    // Cards from the last opening are hidden so that old mail does not show beside the fetching
    // text.
    for (const auto& card : list_MailCard) {
        if (card) {
            card->gameObject().setActive(false);
        }
    }
    // A countdown still running would share OpenDelayTime with the new one and fetch a second
    // time.
    stopAllRoutines();
    startRoutine(Co_Set());
}

engine::Routine MailUI::Co_Set()
{
    if (label_getmail) {
        label_getmail->setText(kFetching);
    }
    // The remaining time is a member restored only after the loop, so a routine stopped with 0.6
    // seconds left and started again waits 0.6, not 1.5.
    while (OpenDelayTime > 0.0f) {
        co_await engine::WaitNextFrame{};
        // Unscaled: the delay also runs out while the game is paused (time scale 0).
        OpenDelayTime -= world().clock().unscaledDeltaTime();
    }
    OpenDelayTime = OpenDelay;
    // Unblocked before the request goes out, so a slow or failed answer cannot lock the player in
    // the mailbox.
    BackKeyManager::Instance()->CantBack = false;
    ServerInfo::Instance()->Get_Mail(engine::Action<>(this, &MailUI::Set_UI));
}

void MailUI::Set_UI()
{
    // Hiding the whole pool first takes care of a shrinking list: with five cards and three mails,
    // cards 0 to 2 are shown again by Set and 3 and 4 stay hidden.
    for (const auto& card : list_MailCard) {
        if (card) {
            card->gameObject().setActive(false);
        }
    }
    const SC_UserInfo::MailList* mail = ServerInfo::Mail();
    // A missing list counts as an empty one and leads to the no-mail text.
    const std::size_t count = mail != nullptr ? mail->size() : 0;
    for (std::size_t i = 0; i < count && m_Grid; ++i) {
        // The index rises by one from zero, so a new card lands exactly at position i. Stopping at
        // a failed clone keeps card and mail indices in step.
        if (i >= list_MailCard.size()) {
            MailCard* made = VoUtil::Get_Clone<MailCard>(go_card, &m_Grid->transform());
            if (made == nullptr) {
                break;
            }
            made->gameObject().setName("Mail_" + std::to_string(i));
            list_MailCard.emplace_back(made);
        }
        if (MailCard* card = list_MailCard[i].get()) {
            card->Set((*mail)[i]);
        }
    }
    // The grid is laid out once the cards' visibility is settled, and the scroll view is reset
    // after that, against the new layout.
    if (m_Grid) {
        m_Grid->Reposition();
    }
    if (m_Scroll) {
        m_Scroll->ResetPosition();
    }
    if (label_getmail) {
        // Also clears the fetching text when there is mail.
        label_getmail->setText(count == 0 ? kNoMail : "");
    }
}

void MailUI::OnClick_Close()
{
    if (BackKeyManager::Instance()->CantBack) {
        return;
    }
    ScreenParts::Close(gameObject(), engine::Action<>(this, &MailUI::OnClick_Close), true);
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        const SC_UserInfo::MailList* mail = ServerInfo::Mail();
        hud->SetBadge(InGameUIMgrBase::MailBadge, mail != nullptr && !mail->empty());
    }
}

// ------------------------------------------------------------------------------------------ one mail

eItem MailCard::RewardOf(const SC_Mail& _mail)
{
    const eItem reward = _mail.GetReward();
    // Such a kind is treated as no reward, so a Hero mail gets the plain look and promises nothing
    // that OnTaken would not pay.
    return NeedsId(reward) ? eItem::None : reward;
}

void MailCard::Set(const SC_Mail& _mail)
{
    gameObject().setActive(true);
    // A copy, so the card keeps its Seq for the take request even if the account's list changes
    // meanwhile.
    m_SC_Mail = _mail;
    const eItem reward = RewardOf(_mail);
    const std::size_t look = reward != eItem::None ? 1 : 0;
    for (std::size_t i = 0; i < gos_card.size(); ++i) {
        if (gos_card[i]) {
            gos_card[i]->setActive(i == look);
        }
    }
    const bool korean = world().device().systemLanguage() == engine::SystemLanguage::Korean;
    if (look < labels_msg.size() && labels_msg[look]) {
        labels_msg[look]->setText(korean ? _mail.Msg : _mail.Msg_En);
    }
    if (look < m_Scroll.size() && m_Scroll[look]) {
        m_Scroll[look]->ResetPosition();
    }
    // Cards are reused, so the reward of the previous mail has to be cleared when this one has
    // none.
    m_ObtainItem = ObtainItem{};
    if (reward != eItem::None) {
        m_ObtainItem = ObtainItem{reward, std::string(), static_cast<double>(_mail.RewardAmount)};
        // The qualifier is needed because MailCard::Set hides the base method of the same name.
        ObtainCardBase::Set(m_ObtainItem);
    }
}

void MailCard::OnClick_OK()
{
    MailUI* window = Registered<MailUI>::get();
    if (window == nullptr || window->m_bTaking) {
        return;
    }
    // Raised before the request, so that an answer arriving within the call itself still finds the
    // flag to clear.
    window->m_bTaking = true;
    NetworkWait::Instance()->Open(std::string());
    ServerInfo::Instance()->Take_Mail(m_SC_Mail.Seq, engine::Action<const SC_Mail*>(this, &MailCard::OnTaken));
}

// Runs for success and failure alike: a null mail pays nothing, but the wait window is closed, the
// take flag cleared and the list redrawn.
void MailCard::OnTaken(const SC_Mail* _mail)
{
    if (NetworkWait* wait = NetworkWait::Instance()) {
        wait->Close();
    }
    MailUI* window = Registered<MailUI>::get();
    if (window != nullptr) {
        window->m_bTaking = false;
    }
    if (_mail != nullptr) {
        const eItem kind = _mail->GetReward();
        const eItem reward = RewardOf(*_mail);
        // The raw kind is tested here because RewardOf has already turned it into None: a Weapon
        // mail logs the error and then skips the payout below.
        if (NeedsId(kind)) {
            VoUtil::LogError("MailCard : mail {0} names a reward that needs an item id ({1}); taken without reward",
                             _mail->Seq, _mail->Reward);
        }
        if (reward != eItem::None) {
            const ObtainItem item{reward, std::string(), static_cast<double>(_mail->RewardAmount)};
            // What the back-end answered is what is paid; its sections go to the server at once.
            if (VoUtil::Add_eItem(reward, std::string(), item.Amount)) {
                // Popup and save follow only a grant that succeeded; a refused one does neither.
                if (ObtainPopupBase* popup = ObtainPopupBase::Instance()) {
                    popup->Set(std::vector<ObtainItem>{item}, {});
                }
                ServerSaveBase::Send_ServerSave();
            }
        }
    }
    if (window != nullptr) {
        // Comes last because Set_UI may fill this very card with another mail.
        window->Set_UI();
    }
}
