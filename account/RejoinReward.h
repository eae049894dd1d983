#pragma once
// The offline reward: when the player comes back, the minutes since the stored offline-time stamp
// become kills at the current stage and the party's strength, and the kills become experience and
// season points (paid when the popup opens) and gold, volts, diamonds and drop items (paid when the
// player takes them, doubled after a rewarded advert). Every close stamps the time.

#include <cstdint>

#include "account/ObtainRewards.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"

/// The offline-reward popup; made from its resource on first use and kept for the rest of the run.
class RejoinReward : public engine::Component {
public:
    /// The resource the popup is made from.
    static constexpr const char* TemplatePath = "UI/InGamePrefab/RejoinReward";
    /// Minutes paid at most.
    static constexpr double MaxMinutes = 600.0;

    /// The offline time shown.
    engine::Ref<engine::ui::Label> label_time;
    /// The list of rewards.
    engine::Ref<engine::ui::ScrollView> m_Scroll;
    /// The reward cards.
    engine::Ref<engine::ui::Grid> m_Grid;
    /// Template of one reward card (an ObtainCardBase), kept hidden.
    engine::Ref<engine::SceneObject> go_card;
    /// Gold to grant.
    double Gold = 0.0;
    /// Volts to grant.
    double Volt = 0.0;
    /// Everything the take operations grant, in insertion order.
    ObtainRewards dicGetItem;

    /// The popup, made hidden from its resource at the scene root on first use.
    static RejoinReward* Instance();

    /// Computes the reward and opens the popup, or closes it at once (stamping the time) when there
    /// is nothing to show: no readable stamp, a stamp from before the server clock was set, less than
    /// a minute away, or neither gold, volts nor items. The back key is ignored while it is open; the
    /// cards are laid out 20 ms later. A second call while open starts over.
    void Set();
    /// Takes the reward: closes, shows it on the obtained-items popup, grants it and flushes.
    void OnClick_Get();
    /// Takes the reward doubled once a rewarded advert has earned it; an advert without reward
    /// leaves the popup open.
    void OnClick_Get_throughAD();
    /// Closes without granting anything more and writes "Save_Time" (the server clock).
    void OnClick_Back();

private:
    /// Steps up to the cards; false when the popup was closed on the way.
    bool Compute();
    engine::Routine LayoutLater();
    /// Grants every entry of dicGetItem (doubled first with `bAD`) and flushes.
    void Grant(bool bAD);

    engine::RoutineHandle m_hLayout;
    /// Counts the rewards computed, so that a late advert reward grants only the reward it was for.
    std::uint64_t m_iRewardSerial = 0;
};
