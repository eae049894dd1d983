#pragma once
// The duel season reward: diamonds by the final place and hero stones by the settled points of the
// week that ended, paid once the back-end has settled it.

#include <vector>

#include "account/ObtainCardBase.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"

/// One instance, made from "UI/InGamePrefab/PvPSeasonReward" at (-10,000, 0, 0) on first use.
class PvPSeasonReward : public engine::Component {
public:
    static constexpr const char* TemplatePath = "UI/InGamePrefab/PvPSeasonReward";

    engine::Ref<engine::ui::Label> label_title;
    engine::Ref<engine::ui::Label> label_point;
    /// The two reward cards (diamonds, hero stones).
    std::vector<engine::Ref<ObtainCardBase>> list_rewardcard;

    static PvPSeasonReward* Instance();
    /// Opens the window on the account's waiting reward and asks the back-end to settle it.
    void Set();
    void OnClick_Close();

    /// Diamonds of a final place.
    static int Get_RankDiamond(int rank);

    void Awake() override;
};
