#pragma once
// The missions window: the daily missions (reset each server day, with a countdown) and the
// achievements (a ladder of steps per purpose); each row claims its reward once its target is reached.

#include <vector>

#include "data/MissionCommon.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "play/MissionUIBase.h"

class MissionUICard;
class SC_Achievement;
class SC_DailyMission;

/// The missions window; one per run, hidden when closed.
class MissionUI : public MissionUIBase {
public:
    static constexpr const char* TemplatePath = "UI/Prefab/MissionUI";
    /// The HUD's gate (purpose 14..32) and the achievement tab's (14..33).
    static constexpr const char* GuideQuestToast = "19번 가이드 퀘스트까지 진행 해주세요.";
    static constexpr const char* AchievementToast = "20번 가이드 퀘스트까지 진행 해주세요.";

    engine::Ref<engine::ui::Label> label_title;
    engine::Ref<engine::ui::Label> label_remnantTime;
    engine::Ref<engine::ui::Sprite> sprite_daily;
    engine::Ref<engine::ui::Sprite> sprite_achievement;
    engine::Ref<engine::ui::ScrollView> m_Scroll;
    /// Orders its rows by their object names ("0" claimable, "1" in progress, "2" done) when re-laid.
    engine::Ref<engine::ui::Grid> m_Grid;
    const char* go_card = nullptr;
    /// [0] daily tab, [1] achievement tab.
    std::vector<engine::Ref<engine::SceneObject>> gos_noti;
    /// The tab shown; the first opening shows the daily tab.
    bool DailyMission = true;
    std::vector<engine::Ref<MissionUICard>> list_MissionUICard;

    static MissionUI* Instance();
    /// The HUD button: opens the window unless the guide quest refuses (toast).
    static void Open();

    void Set();
    void OnClick_DailyMission() override;
    void OnClick_Achievement() override;
    /// Hides every row.
    void Initiate();
    /// Re-lays the grid (sorting the rows) and resets the scroll view.
    void Repos();
    void OnClick_Close();
    /// Refreshes the countdown while the daily tab shows.
    void Update() override;
    /// Sets the daily (0) or achievement (1) badge.
    void SetNoti(std::size_t index, bool on);

private:
    /// Row object i, reused or made.
    MissionUICard* Row(std::size_t i);
};

/// One mission row.
class MissionUICard : public engine::Component {
public:
    static constexpr const char* TemplatePath = "UI/Prefab/MissionUICard";
    engine::Ref<engine::ui::Sprite> sprite_bg;
    engine::Ref<engine::ui::Sprite> sprite_reward;
    engine::Ref<engine::ui::Sprite> sprite_btn;
    engine::Ref<engine::ui::Label> label_rewardcount;
    engine::Ref<engine::ui::Label> label_name;
    engine::Ref<engine::ui::Label> label_progress;
    engine::Ref<engine::ui::Label> label_btn;
    engine::Ref<engine::ui::ProgressBar> pb_progress;
    /// The table row shown.
    const MissionCommon* m_MissionCommon = nullptr;
    /// The account's record of the row (one of the two).
    SC_DailyMission* m_SC_DailyMission = nullptr;
    SC_Achievement* m_SC_Achievement = nullptr;

    void Set(const MissionCommon& _mc);
    void OnClick_GetReward();

private:
    /// The row's bar is full.
    bool Full() const;
};
