/*
 * Builds the options window in code and handles its buttons. Set opens the window and fills in the
 * player id and version, then Set_UI writes the state of each option to its label. Device options
 * live in OptionManager: a click changes the field there, applies it where needed, stores it as a
 * preference and calls Set_UI again. The push consents live in the account's Common section
 * instead, so those clicks mark that section for a server save. The other buttons open links, the
 * coupon entry or the help mail, or save the account by hand.
 */
#include "social/OptionUI.h"

#include "account/InputCoupon.h"
#include "account/NetworkWait.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "data/MyValue.h"
#include "data/ePurpose.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "framework/BackKeyManager.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/Registered.h"
#include "framework/VoUtil.h"
#include "framework/WindowParts.h"
#include "services/LinkOpener.h"
#include "services/Services.h"
#include "social/OptionManager.h"
#include "social/ScreenParts.h"

namespace {

constexpr int kPanelDepth = 40;

// One button to build: its object name, its click handler and the window member that receives its
// label. Pointers to members let a single loop wire up all the switches; link rows carry a null
// label, which their loop does not read.
struct Row {
    const char* name;
    void (OptionUI::*click)();
    engine::Ref<engine::ui::Label> OptionUI::*label;
};

// Builds the window under the given root and leaves it inactive, so nothing shows until Set opens
// it.
void buildWindow(engine::SceneObject& root)
{
    WindowParts::AddWindow(root, kPanelDepth, 720.0f, 1200.0f);
    auto& window = root.addComponent<OptionUI>();
    const Row switches[] = {
        {"Button_Sound", &OptionUI::OnClick_Sound, &OptionUI::label_sound},
        {"Button_MoneyEffect", &OptionUI::OnClick_MoneyEffect, &OptionUI::label_moneyeffect},
        {"Button_Resolution", &OptionUI::OnClick_Resolution, &OptionUI::label_resolution},
        {"Button_Framelimit", &OptionUI::OnClick_Framelimit, &OptionUI::label_framelimit},
        {"Button_PushDay", &OptionUI::OnClick_PushDay, &OptionUI::label_pushday},
        {"Button_PushNight", &OptionUI::OnClick_PushNight, &OptionUI::label_pushnight},
    };
    // Rows step down by 90 from 440, which puts the sixth and last switch at -10, above the links
    // that start at -120.
    float y = 440.0f;
    for (const Row& row : switches) {
        engine::ui::Button& button = ScreenParts::AddButton(root, row.name, "Tab_Off", {150.0f, y, 0.0f}, 200.0f, 70.0f,
                                                            engine::Action<>(&window, row.click));
        // Stores the new label in the member the row names, which is where Set_UI later finds it.
        window.*row.label = engine::Ref<engine::ui::Label>(
            &WindowParts::AddLabel(button.gameObject(), "Label", {}, 180.0f, 50.0f, 26, 5));
        y -= 90.0f;
    }
    const Row links[] = {
        {"Button_Coupon", &OptionUI::OnClick_Coupon, nullptr},     {"Button_Help", &OptionUI::OnClick_Help, nullptr},
        {"Button_Cafe", &OptionUI::OnClick_Cafe, nullptr},         {"Button_GameGuide", &OptionUI::OnClick_GameGuide, nullptr},
        {"Button_Privacy", &OptionUI::OnClick_Privacy, nullptr},   {"Button_EULA", &OptionUI::OnClick_EULA, nullptr},
        {"Button_Save", &OptionUI::OnClick_Server_Save, nullptr},
    };
    for (std::size_t i = 0; i < std::size(links); ++i) {
        // Even indexes go left and odd ones right, with a new line after each pair: index 3 lands
        // at (160, -210), and the seventh link, index 6, sits alone on the left at -390.
        const float x = i % 2 == 0 ? -160.0f : 160.0f;
        const float ly = -120.0f - 90.0f * static_cast<float>(i / 2);
        ScreenParts::AddButton(root, links[i].name, "Tab_On", {x, ly, 0.0f}, 260.0f, 70.0f, engine::Action<>(&window, links[i].click));
    }
    window.label_id = engine::Ref<engine::ui::Label>(
        &WindowParts::AddLabel(root, "Label_ID", {0.0f, -520.0f, 0.0f}, 600.0f, 30.0f, 20, 4));
    window.label_version = engine::Ref<engine::ui::Label>(
        &WindowParts::AddLabel(root, "Label_Version", {0.0f, -555.0f, 0.0f}, 600.0f, 30.0f, 20, 4));
    ScreenParts::AddButton(root, "Button_Close", "Popup_Button_Close", {320.0f, 560.0f, 0.0f}, 64.0f, 64.0f,
                           engine::Action<>(&window, &OptionUI::OnClick_Close));
    root.setActive(false);
}

// Ties the builder to the path that Instance asks for.
const engine::TemplateRegistration windowRegistration(OptionUI::TemplatePath, &buildWindow);

const char* OnOff(bool on)
{
    return on ? "켬" : "끔";
}

void SetText(const engine::Ref<engine::ui::Label>& label, const std::string& text)
{
    if (label) {
        label->setText(text);
    }
}

void OpenSetting(engine::World& world, const char* setting)
{
    services::Services::of(world).links().openUrl(world.settings().getString(setting, ""));
}

}  // namespace

OptionUI* OptionUI::Instance()
{
    return ScreenParts::Window<OptionUI>(TemplatePath);
}

void OptionUI::Set()
{
    // OnClick_Close passes the same action and the same flag to ScreenParts::Close; keep the two
    // calls in step.
    ScreenParts::Open(gameObject(), engine::Action<>(this, &OptionUI::OnClick_Close), false);
    const ServerInfo* server = ServerInfo::Instance();
    SetText(label_id, "ID : " + (server != nullptr ? ServerInfo::ReplyText(server->m_LoginInfo, "PlayerId") : std::string()));
    SetText(label_version, world().device().appVersion());
    Set_UI();
}

void OptionUI::Set_UI()
{
    const OptionManager* options = OptionManager::Instance();
    if (options != nullptr) {
        SetText(label_sound, OnOff(options->m_Sound));
        SetText(label_moneyeffect, OnOff(options->m_MoneyEffect));
        // The factors 1, 0.75 and 0.5 are exact in binary, so comparing with == works. Another
        // stored factor leaves the label's text as it was.
        if (options->m_Resolution == 1.0f) {
            SetText(label_resolution, "최상");
        } else if (options->m_Resolution == 0.75f) {
            SetText(label_resolution, "상");
        } else if (options->m_Resolution == 0.5f) {
            SetText(label_resolution, "중");
        }
        SetText(label_framelimit, std::to_string(options->m_Framelimit));
    }
    // The consents belong to the account, so without a Common section these two labels keep their
    // text while the device options above are still refreshed.
    if (const SC_Common* common = ServerInfo::Common()) {
        SetText(label_pushday, OnOff(common->NotificationAgreeDaytime));
        SetText(label_pushnight, OnOff(common->NotificationAgreeNighttime));
    }
}

void OptionUI::OnClick_Sound()
{
    OptionManager* options = OptionManager::Instance();
    if (options == nullptr) {
        return;
    }
    // The field is flipped first because Set_Sound takes no argument and reads it. The preference
    // is written as 1 or 0, since OptionManager::Set treats only 1 as on.
    options->m_Sound = !options->m_Sound;
    options->Set_Sound();
    world().prefs().setInt(std::string(MyValue::OptionKey_Sound), options->m_Sound ? 1 : 0);
    Set_UI();
}

void OptionUI::OnClick_MoneyEffect()
{
    OptionManager* options = OptionManager::Instance();
    if (options == nullptr) {
        return;
    }
    options->m_MoneyEffect = !options->m_MoneyEffect;
    // No apply call is needed; the changed field and the stored value are the whole effect here.
    world().prefs().setInt(std::string(MyValue::OptionKey_MoneyEffect), options->m_MoneyEffect ? 1 : 0);
    Set_UI();
}

void OptionUI::OnClick_Resolution()
{
    OptionManager* options = OptionManager::Instance();
    if (options == nullptr) {
        return;
    }
    // A reference into OptionManager, so the assignments below change the very field that
    // Set_Resolution reads. Successive clicks step 1, 0.75, 0.5 and back to 1.
    float& factor = options->m_Resolution;
    if (factor == 1.0f) {
        factor = 0.75f;
    } else if (factor == 0.75f) {
        factor = 0.5f;
    } else if (factor == 0.5f) {
        factor = 1.0f;
    }
    world().prefs().setFloat(std::string(MyValue::OptionKey_Resolution), factor);
    options->Set_Resolution();
    Set_UI();
}

void OptionUI::OnClick_Framelimit()
{
    OptionManager* options = OptionManager::Instance();
    if (options == nullptr) {
        return;
    }
    // Also a reference to the live field; clicks step 60, 45, 30 and back to 60 before the limit
    // is stored and applied.
    int& limit = options->m_Framelimit;
    if (limit == 60) {
        limit = 45;
    } else if (limit == 45) {
        limit = 30;
    } else if (limit == 30) {
        limit = 60;
    }
    world().prefs().setInt(std::string(MyValue::OptionKey_Framelimit), limit);
    options->Set_Framelimit();
    Set_UI();
}

void OptionUI::OnClick_PushDay()
{
    if (SC_Common* common = ServerInfo::Common()) {
        common->NotificationAgreeDaytime = !common->NotificationAgreeDaytime;
        // This marks the Common section for saving but does not send it from here.
        ServerSaveBase::Add_ServerSave(eServerSave::a1_Common);
    }
    Set_UI();
}

void OptionUI::OnClick_PushNight()
{
    if (SC_Common* common = ServerInfo::Common()) {
        common->NotificationAgreeNighttime = !common->NotificationAgreeNighttime;
        ServerSaveBase::Add_ServerSave(eServerSave::a1_Common);
    }
    Set_UI();
}

void OptionUI::OnClick_Coupon()
{
    // A refusal ends the click before the coupon window is touched; the toast text goes along with
    // the gate's bounds.
    if (ScreenParts::GuideQuestRefuses(14, 40, CouponToast)) {
        return;
    }
    if (InputCoupon* coupon = InputCoupon::Instance()) {
        coupon->Set();
    }
}

void OptionUI::OnClick_Help()
{
    if (OptionManager* options = OptionManager::Instance()) {
        options->OnClick_Help();
    }
}

void OptionUI::OnClick_Cafe()
{
    OpenSetting(world(), "CommunityUrl");
    // The click itself counts towards the quest, whatever becomes of the link. Without a HUD
    // nothing is counted.
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        hud->Add_QuestCount(ePurpose::Tutorial28, 1);
    }
}

void OptionUI::OnClick_GameGuide()
{
    OpenSetting(world(), "GameGuideUrl");
}

void OptionUI::OnClick_Privacy()
{
    if (OptionManager* options = OptionManager::Instance()) {
        // The privacy button leads to the document under the setting "TermsOfServiceUrl".
        options->Open_TermsofService();
    }
}

void OptionUI::OnClick_EULA()
{
    if (OptionManager* options = OptionManager::Instance()) {
        options->Open_EULA();
    }
}

void OptionUI::OnClick_Server_Save()
{
    // The overlay opens before the save is sent, so the Close in OnSaved cannot come ahead of it,
    // even if the callback were to run at once.
    NetworkWait::Instance()->Open(std::string());
    for (const eServerSave section :
         {eServerSave::a1_Common, eServerSave::a2_PC, eServerSave::a3_Weapon, eServerSave::a4_Symbol, eServerSave::a5_Relic,
          eServerSave::a6_Mission, eServerSave::a8_Inventory, eServerSave::a9_Adventure, eServerSave::a10_SeasonPass}) {
        ServerSaveBase::Add_ServerSave(section);
    }
    ServerSaveBase::Send_ServerSave(engine::Action<>(this, &OptionUI::OnSaved));
}

void OptionUI::OnSaved()
{
    // The overlay is looked up again, not kept from the click, and may be null by now; the toast
    // appears either way.
    if (NetworkWait* wait = NetworkWait::Instance()) {
        wait->Close();
    }
    ScreenParts::Toast(SavedToast);
}

void OptionUI::OnClick_Close()
{
    ScreenParts::Close(gameObject(), engine::Action<>(this, &OptionUI::OnClick_Close), false);
}
