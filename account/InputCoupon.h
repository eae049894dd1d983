#pragma once
// The coupon-entry window: a typed code goes to the back-end, which answers from its own coupon table
// or from the outside coupon service; what it accepts is granted, shown and saved.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"

/// The coupon window; one per run.
class InputCoupon : public engine::Component {
public:
    /// The resource its object is made from.
    static constexpr const char* TemplatePath = "UI/Prefab/InputCoupon";
    /// The tutorial coupon word: typing it counts the guide quest's Tutorial27 whatever the outcome.
    static constexpr const char* TutorialCoupon = "젤쿼";

    /// One reward of the back-end's reply.
    struct RewardData {
        /// The eItem name.
        std::string Reward;
        double RewardAmount = 0.0;
    };
    /// The reward list of the back-end's reply ({"Rewards": [...]}, sent as JSON text).
    struct RootRewardData {
        std::vector<RewardData> Rewards;
    };

    /// The text input field.
    engine::Ref<engine::ui::InputField> m_Input;

    /// The window, made from "UI/Prefab/InputCoupon" without parent 10,000 units below the origin on
    /// first use and kept.
    static InputCoupon* Instance();

    /// Shows the window and puts its close on the back-key stack.
    void Set();
    /// Empties the input field.
    void Press_Input();
    /// Submits the typed code: nothing for an empty field; otherwise the network-wait overlay opens,
    /// ServerInfo::Use_Coupon sends the code, the tutorial word is counted, and the input is emptied.
    void OnSubmit_Coupon();
    /// Hides the window and removes its back-key entry.
    void OnClick_Close();

    /// The reply of "Use_Coupon" (null: none or not a map). Closes the overlay on every path. An
    /// accepted code grants each listed reward of a known, grantable kind, shows them in the
    /// obtained-items popup and flushes the pending saves; anything else toasts the back-end's message.
    void OnCouponReply(const nlohmann::ordered_json* reply);
};
