/*
 * Builds the coupon window, sends the typed code and turns the reply into granted items. Instance
 * clones the registered template on first use, and Set shows the clone. OnSubmit_Coupon opens the
 * wait overlay and passes OnCouponReply along with the request; that callback closes the overlay,
 * checks the result, parses the reward text and grants the items one by one. The popup and the
 * save follow only when at least one item was granted. Set and OnClick_Close belong together, as
 * one adds the back-key entry that the other removes.
 */
#include "account/InputCoupon.h"

#include "account/NetworkWait.h"
#include "account/ObtainPopupBase.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "data/ObtainItem.h"
#include "data/VoUtil_Data.h"
#include "data/ePurpose.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "framework/BackKeyManager.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/Registered.h"
#include "framework/ToastManager.h"
#include "framework/VoUtil.h"
#include "framework/WindowParts.h"

namespace {

using Json = nlohmann::ordered_json;

constexpr int kPanelDepth = 60;
const engine::Vector3 kWindowPosition{0.0f, -10000.0f, 0.0f};
/// The toast when the reply says nothing the player can read.
constexpr const char* kFailedToast = "쿠폰 받기 실패";

void build(engine::SceneObject& root)
{
    WindowParts::AddWindow(root, kPanelDepth, 620.0f, 360.0f);
    auto& input = WindowParts::AddInput(root, {0.0f, 40.0f, 0.0f});
    auto& ok = WindowParts::AddButton(root, "Button_Use", "Popup_Button_OK", 200.0f, 64.0f, {0.0f, -110.0f, 0.0f});
    auto& close = WindowParts::AddButton(root, "Button_Close", "Popup_Button_Close", 64.0f, 64.0f, {270.0f, 140.0f, 0.0f});

    auto& window = root.addComponent<InputCoupon>();
    window.m_Input = engine::Ref<engine::ui::InputField>(&input);
    input.onSubmit.push_back(engine::Action<>(&window, &InputCoupon::OnSubmit_Coupon));
    ok.addOnClick(engine::Action<>(&window, &InputCoupon::OnSubmit_Coupon));
    close.addOnClick(engine::Action<>(&window, &InputCoupon::OnClick_Close));
    // The template stays inactive, and Set is what switches the window on.
    root.setActive(false);
}

// Being a namespace-scope object, it registers the builder during static initialisation, so the
// path is known before the window is first asked for.
const engine::TemplateRegistration registration(InputCoupon::TemplatePath, &build);

void Toast(const std::string& text)
{
    if (ToastManager* toast = ToastManager::Instance()) {
        toast->Set_Toast(text);
    }
}

/// The reward list of the reply's "Rewards" text; none when it is unreadable.
std::optional<InputCoupon::RootRewardData> ReadRewards(const std::string& text)
{
    // With exceptions off, unreadable text gives a discarded value. That is not an object, so it
    // ends in the same empty result as a missing list.
    const Json root = Json::parse(text, nullptr, false);
    const auto list = root.is_object() ? root.find("Rewards") : root.end();
    // An empty array passes this test and gives a list without rewards, which the caller can tell
    // from an unreadable one.
    if (list == root.end() || !list->is_array()) {
        return std::nullopt;
    }
    InputCoupon::RootRewardData data;
    for (const Json& entry : *list) {
        const auto name = entry.is_object() ? entry.find("Reward") : entry.end();
        const auto amount = entry.is_object() ? entry.find("RewardAmount") : entry.end();
        // Each iterator is compared with the end before it is read. An entry whose amount is the
        // text "5" instead of a number is logged and skipped, while the others still count.
        if (name == entry.end() || !name->is_string() || amount == entry.end() || !amount->is_number()) {
            VoUtil::LogError("InputCoupon : unreadable reward {0}", entry.dump());
            continue;
        }
        data.Rewards.push_back({name->get<std::string>(), amount->get<double>()});
    }
    return data;
}

}  // namespace

InputCoupon* InputCoupon::Instance()
{
    engine::Ref<InputCoupon>& ins = Registered<InputCoupon>::ref();
    // The name refers to the registry's own slot, so the assignment below also registers the new
    // window for later calls.
    if (!ins) {
        ins = engine::Ref<InputCoupon>(VoUtil::Get_Clone<InputCoupon>(TemplatePath, nullptr, kWindowPosition));
    }
    return ins.get();
}

void InputCoupon::Set()
{
    gameObject().setActive(true);
    BackKeyManager::Instance()->Add_BackKeyAction(engine::Action<>(this, &InputCoupon::OnClick_Close));
}

void InputCoupon::Press_Input()
{
    if (m_Input) {
        m_Input->setValue(std::string());
    }
}

void InputCoupon::OnSubmit_Coupon()
{
    // The field is emptied after each submit, so a second press straight away ends here and sends
    // nothing.
    if (!m_Input || m_Input->value().empty()) {
        return;
    }
    const std::string code = m_Input->value();
    // The back-end may ask the outside coupon service, which can take a while.
    NetworkWait::Instance()->Open(std::string());
    // Sent after the overlay is open: if the reply came at once, an overlay opened later would
    // never be closed by it.
    ServerInfo::Instance()->Use_Coupon(code, engine::Action<const Json*>(this, &InputCoupon::OnCouponReply));
    if (code == TutorialCoupon) {
        if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
            hud->Add_QuestCount(ePurpose::Tutorial27, 1);
        }
    }
    if (engine::ui::Label* label = m_Input->label()) {
        label->setText(std::string());
    }
    m_Input->setValue(std::string());
}

void InputCoupon::OnClick_Close()
{
    gameObject().setActive(false);
    // Built from the same object and method as in Set; both must name the same pair for the entry
    // to be found.
    BackKeyManager::Instance()->Remove_BackKeyAction(engine::Action<>(this, &InputCoupon::OnClick_Close));
}

void InputCoupon::OnCouponReply(const Json* reply)
{
    // Done before any of the returns below, so no outcome leaves the overlay up.
    if (NetworkWait* wait = NetworkWait::Instance()) {
        wait->Close();
    }
    if (reply == nullptr) {
        Toast(kFailedToast);
        return;
    }
    // Only the exact text "0" means accepted. Any other text leads to the message, or to the
    // general toast when the message is empty.
    if (ServerInfo::ReplyText(*reply, "error") != "0") {
        const std::string message = ServerInfo::ReplyText(*reply, "error_msg");
        Toast(message.empty() ? std::string(kFailedToast) : message);
        return;
    }
    // The rewards arrive as JSON text inside the JSON reply, so they need a second parse.
    const std::optional<RootRewardData> rewards = ReadRewards(ServerInfo::ReplyText(*reply, "Rewards"));
    if (!rewards) {
        VoUtil::LogError("InputCoupon : the accepted coupon's reward list is unreadable");
        Toast(kFailedToast);
        return;
    }
    std::vector<ObtainItem> list;
    for (const RewardData& reward : rewards->Rewards) {
        // Only what the reply names exactly is granted; an unknown name is no reward (not None).
        const std::optional<eItem> item = EnumFromName<eItem>(reward.Reward);
        if (!item || *item == eItem::None) {
            VoUtil::LogError("InputCoupon : unknown reward {0}", reward.Reward);
            continue;
        }
        // An item that could not be added is left out of the list, so the popup shows only what
        // the player received.
        if (!VoUtil::Add_eItem(*item, std::string(), reward.RewardAmount)) {
            continue;
        }
        list.push_back(ObtainItem{*item, std::string(), reward.RewardAmount});
    }
    // Reached when every entry was skipped or refused, or when the list was empty from the start;
    // nothing was granted, so no save is sent.
    if (list.empty()) {
        Toast(kFailedToast);
        return;
    }
    if (ObtainPopupBase* popup = ObtainPopupBase::Current()) {
        popup->Set(list, {});
    }
    ServerSaveBase::Send_ServerSave();
}
