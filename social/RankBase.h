#pragma once
// The leaderboard list shared by the ranking screen and the duel lobby: the player's own row on top,
// then the first 100 places of the board.

#include <optional>
#include <string>
#include <vector>

#include "account/LeaderboardEntry.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/ScrollView.h"
#include "social/RankUICard.h"

/// The four fields of a board entry's display name.
struct RankDisplay {
    std::string nick;
    int frameid = 1;
    int heroid = 501;
    int lv = 1;
};

/// The list base; derived screens build its widgets in their templates.
class RankBase : public engine::Component {
public:
    engine::Ref<engine::ui::ScrollView> m_Scrollview;
    engine::Ref<engine::ui::Grid> m_Grid;
    /// The row template's resource path.
    std::string go_card = RankUICard::TemplatePath;
    /// Where the player's own row sits.
    engine::Ref<engine::SceneObject> tf_myrankparent;
    /// The player's own row, made on first use.
    engine::Ref<RankUICard> My_RankUICard;
    /// The entries around the player from the last load, best first, without the player's own and
    /// without those whose display name is empty or malformed.
    std::vector<LeaderboardEntry> list_arounduser;
    /// The player's place within list_arounduser as if it stood in it: 1 + the entries above the
    /// player (1 when the player is not on the board).
    int m_iMyAroundPlace = 1;
    /// The grid's rows in order; reused between loads, never destroyed.
    std::vector<engine::Ref<RankUICard>> list_rows;

    /// Hides every row (the own row made first when there is none).
    void Initiate();
    /// Loads and draws `board`: `arounduser` entries around the player, then the first 100;
    /// `actinfo` (may be empty) gets the board's version and next reset before the 100 rows are drawn.
    void Set_UI(const std::string& board, int arounduser,
                engine::Action<int, const std::optional<engine::DateTime>&> actinfo);

    /// The four fields of a display name; nothing when it is empty or does not split into four
    /// fields with whole numbers in fields 2 to 4.
    static std::optional<RankDisplay> SplitDisplayName(const std::string& displayName);

private:
    void DrawTop(const std::string& board, const std::vector<LeaderboardEntry>& top, bool inTop100);
    RankUICard* Row(std::size_t index);
};
