#pragma once
// The adventure menu: the time-attack, gold-raid and duel tabs, and the sweep-count popup that the two
// kill-count tabs use.

#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "play/AdventureMenuBase.h"

class AdventureTimeAttack;
class AdventureGolVolAttack;
class AdventureTimePvP;

/// One instance, made from "UI/InGamePrefab/AdventureMenu" without a parent on first use, then kept.
class AdventureMenu : public AdventureMenuBase {
public:
    static constexpr const char* TemplatePath = "UI/InGamePrefab/AdventureMenu";

    /// The object groups of the three tabs.
    std::vector<engine::Ref<engine::SceneObject>> gos_timeattack;
    std::vector<engine::Ref<engine::SceneObject>> gos_pvp;
    std::vector<engine::Ref<engine::SceneObject>> gos_golvolattack;
    /// The tabs themselves.
    engine::Ref<AdventureTimeAttack> m_TimeAttack;
    engine::Ref<AdventureGolVolAttack> m_GolVolAttack;
    engine::Ref<AdventureTimePvP> m_PvP;

    /// The sweep-count popup.
    engine::Ref<engine::SceneObject> gos_clearPopup;
    engine::Ref<engine::ui::Sprite> sprite_icon;
    engine::Ref<engine::ui::Label> lable_count;
    engine::Ref<engine::ui::Label> lable_count2;
    engine::Action<int> action_Sweeping;
    /// The highest and the chosen count (1 .. iCount).
    int iCount = 1;
    int iAccumCount = 1;

    static AdventureMenu* Instance();

    /// Opens the menu on the time-attack tab: adventure camera, the day's ticket reset, pending
    /// sections sent.
    void Set() override;
    void OnClick_TimeAttack() override;
    void OnClick_PVP() override;
    void OnClick_GolVolAttack() override;
    void OnClick_ChagneDeck() override;
    /// Closes the menu and sends the pending sections.
    void OnClick_Close();

    void OpenSweeping(const std::string& icon, int icount, engine::Action<int> action);
    void Max();
    void Min();
    void Add();
    void Sub();
    void Sweeping();
    void CloseSweeping();

    /// Resets the free side-mode tickets when the server date differs from the last reset's (marks
    /// Common when it does); true when it reset.
    static bool Check_TicketReset();

    void Awake() override;

private:
    void ShowTab(const std::vector<engine::Ref<engine::SceneObject>>& shown);
    void Set_Count();
};
