#pragma once
// The options window of the HUD: device options, the two push consents, the coupon entry, the help
// mail, the community and document links and a manual save of the account.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "play/OptionUIBase.h"

/// The options window; one per run, hidden when closed.
class OptionUI : public OptionUIBase {
public:
    static constexpr const char* TemplatePath = "UI/Prefab/OptionUI";
    /// The coupon entry's gate (guide-quest purpose 14..40).
    static constexpr const char* CouponToast = "27번 가이드 퀘스트까지 진행 해주세요.";
    static constexpr const char* SavedToast = "서버 저장에 성공 하였습니다.";

    engine::Ref<engine::ui::Label> label_sound;
    engine::Ref<engine::ui::Label> label_resolution;
    engine::Ref<engine::ui::Label> label_framelimit;
    engine::Ref<engine::ui::Label> label_moneyeffect;
    engine::Ref<engine::ui::Label> label_pushday;
    engine::Ref<engine::ui::Label> label_pushnight;
    engine::Ref<engine::ui::Label> label_id;
    engine::Ref<engine::ui::Label> label_version;

    static OptionUI* Instance();

    void Set();
    void Set_UI();
    void OnClick_Sound();
    void OnClick_Resolution();
    void OnClick_Framelimit();
    void OnClick_MoneyEffect();
    void OnClick_PushDay();
    void OnClick_PushNight();
    void OnClick_Coupon() override;
    void OnClick_Help();
    void OnClick_Cafe();
    void OnClick_GameGuide();
    void OnClick_Privacy();
    void OnClick_EULA();
    /// Marks every section but Mail, ChapterRewardInfo and Shop and sends them behind the network-wait
    /// overlay; once the last is saved the overlay closes and a toast says so.
    void OnClick_Server_Save();
    void OnClick_Close();

private:
    void OnSaved();
};
