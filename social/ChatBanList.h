#pragma once
// The block-list screen: one row per blocked chatter, each with an unblock button.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Grid.h"
#include "engine/ui/ScrollView.h"

class BanListCard;

/// One instance, made from "UI/InGamePrefab/ChatBanList" at the scene root on first use.
class ChatBanList : public engine::Component {
public:
    static constexpr const char* TemplatePath = "UI/InGamePrefab/ChatBanList";

    engine::Ref<engine::ui::ScrollView> scrollView;
    engine::Ref<engine::ui::Grid> grid;
    /// The rows shown, in list order.
    std::vector<engine::Ref<BanListCard>> rows;

    static ChatBanList* Instance();

    /// Shows the screen (close on the back key) and builds the rows.
    void Set();
    /// Rebuilds the rows from the chat's block list.
    void Set_UI();
    void OnClick_Close();

    void Awake() override;
};
