/*
 * Builds the nickname window and carries a typed name through checking, payment, saving and
 * redrawing. Set has to open the window, because it fills in the prompt, decides between the free
 * and the paid display and registers the back key. OnSubmit_ChangeNickname makes its checks before
 * it changes anything, so a refused name leaves the account as it was and the window open.
 * OnClick_Close undoes what Set registered and also ends a successful change.
 */
#include "account/NicknameChange.h"

#include "account/ProfileUIBase.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "data/MyValue.h"
#include "data/Table_Localization.h"
#include "data/ePurpose.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "filter/CommunityBanWords.h"
#include "framework/BackKeyManager.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/Registered.h"
#include "framework/ToastManager.h"
#include "framework/VoUtil.h"
#include "framework/WindowParts.h"

namespace {

// Below the network-wait overlay's depth of 95, so that overlay covers this window too.
constexpr int kPanelDepth = 60;
// The value of QuestID at which the change costs nothing.
constexpr int kFreeQuestId = 2;
const engine::Vector3 kStartPosition{-20000.0f, 0.0f, 0.0f};

engine::ui::Label& addLabel(engine::SceneObject& object, float width)
{
    auto& label = object.addComponent<engine::ui::Label>();
    label.setDimensions(width, 48.0f);
    label.setFontSize(26);
    label.setAlignment(engine::ui::TextAlignment::Center);
    label.setDepth(3);
    return label;
}

void build(engine::SceneObject& root)
{
    engine::World& world = root.world();
    WindowParts::AddWindow(root, kPanelDepth, 620.0f, 420.0f);
    auto& input = WindowParts::AddInput(root, {0.0f, 60.0f, 0.0f});

    engine::SceneObject& free = world.createObject("Free", &root);
    free.transform().setLocalPosition({0.0f, -40.0f, 0.0f});
    WindowParts::AddSprite(free, "Nickname_Free", 160.0f, 48.0f, 2);
    engine::SceneObject& notFree = world.createObject("NotFree", &root);
    notFree.transform().setLocalPosition({0.0f, -40.0f, 0.0f});
    WindowParts::AddSprite(notFree, "Icon_Diamond", 40.0f, 40.0f, 2);
    // A child of NotFree, so the price disappears together with the diamond icon when the change
    // is free. Free and NotFree share one position because Set shows just one of them.
    engine::SceneObject& price = world.createObject("Label_Price", &notFree);
    price.transform().setLocalPosition({60.0f, 0.0f, 0.0f});
    engine::ui::Label& priceText = addLabel(price, 120.0f);

    auto& ok = WindowParts::AddButton(root, "Button_Change", "Popup_Button_OK", 200.0f, 64.0f, {0.0f, -150.0f, 0.0f});
    auto& close =
        WindowParts::AddButton(root, "Button_Close", "Popup_Button_Close", 64.0f, 64.0f, {270.0f, 170.0f, 0.0f});

    auto& window = root.addComponent<NicknameChange>();
    window.m_Input = engine::Ref<engine::ui::InputField>(&input);
    window.label_price = engine::Ref<engine::ui::Label>(&priceText);
    window.goFree = engine::Ref<engine::SceneObject>(&free);
    window.goNotFree = engine::Ref<engine::SceneObject>(&notFree);
    input.onPress.push_back(engine::Action<>(&window, &NicknameChange::Press_Input));
    // Submitting from the input field and pressing the button lead to the same handler, so both
    // pass the same checks and the same payment.
    input.onSubmit.push_back(engine::Action<>(&window, &NicknameChange::OnSubmit_ChangeNickname));
    ok.addOnClick(engine::Action<>(&window, &NicknameChange::OnSubmit_ChangeNickname));
    close.addOnClick(engine::Action<>(&window, &NicknameChange::OnClick_Close));
    // Hidden until Set has filled in the prompt, the price and the free mark.
    root.setActive(false);
}

const engine::TemplateRegistration registration(NicknameChange::TemplatePath, &build);

void Toast(std::string_view key)
{
    if (ToastManager* toast = ToastManager::Instance()) {
        toast->Set_Toast(Table_Localization::GetStringOrMissing(key));
    }
}

// The tests run from left to right and stop at the first failure, so the word filter sees only
// names that passed the others. The filter's result is not kept: a "*" in it means refusal, and
// the name is stored as typed, never in masked form.
bool Accepted(const std::string& name, const std::string& current)
{
    return !name.empty() && name != current && VoUtil::IsValidString(name) &&
           CommunityBanWords::convert_teamname(name).find('*') == std::string::npos;
}

}  // namespace

NicknameChange* NicknameChange::Instance()
{
    engine::Ref<NicknameChange>& ins = Registered<NicknameChange>::ref();
    if (!ins) {
        ins = engine::Ref<NicknameChange>(VoUtil::Get_Clone<NicknameChange>(TemplatePath));
    }
    return ins.get();
}

void NicknameChange::Start()
{
    transform().setLocalPosition(kStartPosition);
}

std::string NicknameChange::Prompt() const
{
    // Any system language other than Korean gets the English text.
    return world().device().systemLanguage() == engine::SystemLanguage::Korean ? "변경할 닉네임을 입력해주세요."
                                                                              : "Input new nickname.";
}

void NicknameChange::Set()
{
    gameObject().setActive(true);
    BackKeyManager::Instance()->Add_BackKeyAction(engine::Action<>(this, &NicknameChange::OnClick_Close));
    const std::string prompt = Prompt();
    if (m_Input) {
        // The prompt is a real value of the field, not a separate hint. Submitting it untouched is
        // refused like any other invalid name, since both prompts contain spaces and a full stop.
        m_Input->setValue(prompt);
        if (engine::ui::Label* label = m_Input->label()) {
            label->setText(prompt);
        }
    }
    if (label_price) {
        label_price->setText(std::to_string(MyValue::NicknamechangeDiamond));
    }
    const ServerInfo* server = ServerInfo::Instance();
    // Without an account or its Common section the change counts as not free, so the price shows;
    // OnSubmit_ChangeNickname then returns without a toast.
    const bool free = server->m_UserInfo && server->m_UserInfo->Common &&
                      server->m_UserInfo->Common->QuestID == kFreeQuestId;
    if (goFree) {
        goFree->setActive(free);
    }
    if (goNotFree) {
        goNotFree->setActive(!free);
    }
}

void NicknameChange::Press_Input()
{
    if (m_Input) {
        // Clears whatever the field holds, the prompt or an earlier entry, so each press starts a
        // new name.
        m_Input->setValue(std::string());
    }
}

void NicknameChange::OnSubmit_ChangeNickname()
{
    ServerInfo* server = ServerInfo::Instance();
    // Also guards the two references taken below, which need both the account and its Common
    // section to exist.
    if (!m_Input || !server->m_UserInfo || !server->m_UserInfo->Common) {
        return;
    }
    SC_UserInfo& account = *server->m_UserInfo;
    SC_Common& common = *account.Common;
    const std::string name = m_Input->value();
    if (!Accepted(name, common.ProfileName)) {
        Toast("CantUseNick");
        return;
    }
    const bool free = goFree && goFree->activeSelf();
    if (!free && !account.Enough_Money(eItem::Diamond, MyValue::NicknamechangeDiamond)) {
        Toast("LackDiamond");
        return;
    }
    if (goFree) {
        goFree->setActive(false);
    }
    if (goNotFree) {
        goNotFree->setActive(true);
    }
    if (common.QuestID != kFreeQuestId) {
        account.Sub_Money(eItem::Diamond, MyValue::NicknamechangeDiamond);
    }
    // Set before the redraws and before Set_DisplayName below: none of these calls is handed the
    // new name, so the account must already hold it.
    common.ProfileName = name;
    // A free change spends nothing, so nothing else would mark Common and the new name would be lost.
    ServerSaveBase::Add_ServerSave(eServerSave::a1_Common);
    // The HUD and the profile page may be absent. Their redraws are then skipped, while the name
    // is still stored and marked for saving.
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        hud->ReSetPlayerUI(false);
    }
    if (ProfileUIBase* profile = ProfileUIBase::Current()) {
        profile->Set_Profile();
    }
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        hud->Add_QuestCount(ePurpose::Tutorial02, 1);
    }
    // Rankings and chat show the back-end's display name.
    server->Set_DisplayName({});
    Toast("ChangeComplete");
    // Reached only on success; the refusals above return earlier, so the player can correct the
    // name in the open window.
    OnClick_Close();
}

void NicknameChange::OnClick_Close()
{
    gameObject().setActive(false);
    // Built from the same object and method as the action added in Set, which is how the entry is
    // matched without keeping a handle. Both places must change together, or the back key would
    // keep an entry for a hidden window.
    BackKeyManager::Instance()->Remove_BackKeyAction(engine::Action<>(this, &NicknameChange::OnClick_Close));
}
