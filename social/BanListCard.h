#pragma once
// One row of the block-list screen.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "social/ChatBanData.h"

/// Made from "UI/InGamePrefab/BanListCard" for every blocked chatter.
class BanListCard : public engine::Component {
public:
    static constexpr const char* TemplatePath = "UI/InGamePrefab/BanListCard";

    engine::Ref<engine::ui::Label> label_nick;
    engine::Ref<engine::ui::Sprite> sprite_face;
    engine::Ref<engine::ui::Sprite> sprite_frame;
    /// The entry the row shows.
    ChatBanData m_ChatBanData;

    void Set(const ChatBanData& data);
    /// Unblocks the entry and rebuilds the screen.
    void OnClick_DelBan();
};
