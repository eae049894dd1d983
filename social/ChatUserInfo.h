#pragma once
// The small popup for another chatter: block that player, or look at that player's profile.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

/// One instance, made from "UI/InGamePrefab/ChatUserInfo" at the scene root on first use.
class ChatUserInfo : public engine::Component {
public:
    static constexpr const char* TemplatePath = "UI/InGamePrefab/ChatUserInfo";

    engine::Ref<engine::ui::Sprite> sprite_frame;
    engine::Ref<engine::ui::Sprite> sprite_hero;
    engine::Ref<engine::ui::Label> label_nick;
    /// The chatter's back-end player id.
    std::string PlayerID;
    /// A profile request is under way.
    bool setuserinfo = false;

    static ChatUserInfo* Instance();

    /// Opens the popup on a chatter (music lowered, close on the back key).
    void Set(const std::string& playerId, const std::string& frameSprite, const std::string& faceSprite,
             const std::string& nick);
    /// Blocks the chatter; the popup stays open.
    void OnClick_Ban();
    /// Requests the chatter's account and opens the profile on it; a failed request lets the button
    /// work again.
    void OnClick_UserInfo();
    void OnClick_Close();

    void Awake() override;
};
