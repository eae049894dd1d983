#pragma once
// One chat line in the chat panel.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "social/ChatType.h"

/// Made from "UI/InGamePrefab/ChatCard" by the chat for every line it shows.
class ChatCard : public engine::Component {
public:
    static constexpr const char* TemplatePath = "UI/InGamePrefab/ChatCard";
    /// Seconds of the slide-in.
    static constexpr float SlideSeconds = 0.2f;

    engine::Ref<engine::ui::Label> label_name;
    engine::Ref<engine::ui::Label> label_msg;
    engine::Ref<engine::ui::Sprite> sprite_bg;
    engine::Ref<engine::ui::Sprite> sprite_heroicon;
    engine::Ref<engine::ui::Sprite> sprite_frame;
    /// The sender's back-end player id.
    std::string PlayerID;
    bool RunUpdate = false;
    engine::Vector3 StartPos;
    engine::Vector3 TargetPos;
    float t = 0.0f;

    /// Fills the card. Other players' names and texts show literally (their markup is not read).
    void Set(ChatType type, const std::string& nick, int heroid, int frameid, int lv, int rank,
             const std::string& senderId, const std::string& msg);
    /// Slides the card up into its place from one card gap below.
    void Set_Anim();
    /// Puts the card at its place in the panel (a running slide-in ends there instead).
    void MoveTo(engine::Vector3 place);
    /// The card's tap: the chatter popup for another player's card.
    void OnClick_This();
    /// Whether the card is the player's own line.
    bool IsMine() const;

    void Update() override;
};
