#pragma once
// One row of a leaderboard list.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

/// A leaderboard row; copies come from the template "UI/Prefab/RankUICard".
class RankUICard : public engine::Component {
public:
    static constexpr const char* TemplatePath = "UI/Prefab/RankUICard";

    engine::Ref<engine::ui::Label> label_rank;
    engine::Ref<engine::ui::Label> label_lv;
    engine::Ref<engine::ui::Label> label_nick;
    engine::Ref<engine::ui::Label> label_right;
    engine::Ref<engine::ui::Sprite> sprite_rankicon;
    engine::Ref<engine::ui::Sprite> sprite_heroicon;
    engine::Ref<engine::ui::Sprite> sprite_frame;
    /// The row's background panels; from the third on they keep their colour on the first three ranks.
    std::vector<engine::Ref<engine::ui::Sprite>> arrPan;
    /// The row's back-end player id.
    std::string playerid;
    /// A profile request is under way.
    bool setuserinfo = false;

    /// Shows the row: rank mark, name, level, face and frame, coloured green for the player's own.
    void Set(int rank, const std::string& nick, int frameid, int heroid, int lv, const std::string& id);
    /// The value: stage progress decoded for "Best Stage", else the number with thousands separators.
    void Set_RightText(const std::string& board, int value);
    /// Opens the row's player's profile (not for the player's own row); a failed request lets the
    /// row be tapped again.
    void OnClick_UserInfo();

    /// The icon of profile item `profileId` (frame or face); empty for an id without a row.
    static std::string ProfileIcon(int profileId);
    /// The value text of a board's statistic.
    static std::string RightText(const std::string& board, int value);
};
