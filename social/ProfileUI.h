#pragma once
// The profile screen. For now only the entry the chatter popup opens: another player's account.

#include <memory>
#include <string>

#include "account/SC_UserInfo_ServerRead.h"
#include "engine/core/Component.h"

/// One instance, made from "UI/Prefab/ProfileUI" at the scene root on first use.
class ProfileUI : public engine::Component {
public:
    static constexpr const char* TemplatePath = "UI/Prefab/ProfileUI";

    /// The player whose profile is shown and that player's account document.
    std::string PlayerID;
    std::shared_ptr<SC_UserInfo_ServerRead> m_UserInfo;

    static ProfileUI* Instance();

    /// Opens the screen on another player's account.
    void Set(const std::string& playerId, const SC_UserInfo_ServerRead& document);
    void OnClick_Close();

    void Awake() override;
};
