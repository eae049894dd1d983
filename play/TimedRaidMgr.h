#pragma once
// What the gold raid and the time attack share: the clock and its gauge, the kill count with the best
// count, the single end with its pay-out and save, the result window 1.5 s later and the return.
// GoldAttackMgr and TimeAttackMgr fill in their rows, rewards and labels.

#include <string>

#include "account/SC_AdventureData.h"
#include "data/ePurpose.h"
#include "data/eRelic.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

class TimedRaidMgr : public engine::Component {
public:
    /// Gauge widths: full, the span, empty.
    static constexpr int GageFull = 542;
    static constexpr int GageSpan = 494;
    static constexpr int GageEmpty = 48;
    /// Time scale while the result shows.
    static constexpr float EndTimeScale = 0.02f;
    /// Wall-clock seconds from the end to the result window.
    static constexpr float ResultDelay = 1.5f;

    engine::Ref<engine::ui::Label> m_labelName, m_lableTime, m_labelKillCount, m_labelMaxKillCount;
    engine::Ref<engine::ui::Sprite> m_spriteGage;
    int m_iKillCount = 0;
    int m_iMaxKillCount = 0;
    double m_fTime = 20.0;
    double fMaxTime = 20.0;
    bool bStart = true;
    engine::Ref<engine::SceneObject> m_goResultPopup;
    engine::Ref<engine::ui::Label> labelKill, labelMaxKill;
    /// The player's record of the running stage; null when the account has none.
    SC_AdventureData* serverdata = nullptr;

    void FixedUpdate() override;
    /// The clock: one physics step.
    void UpdateTime();
    /// The result window's button: back to the main map at normal speed.
    void GoMain();

protected:
    /// Starts a run: the stage record of `recordKey` with this Index, the clock of `seconds` + the relic.
    void BeginRun(const char* recordKey, int index, int seconds, eRelic playTimeRelic, const std::string& name);
    /// Counts one kill (ignored unless the time scale is 1).
    void CountKill();
    /// The single end: stops the world, pays (`Pay`), stores the best, saves, counts `purpose` and
    /// shows the result 1.5 s later (`ShowResult`).
    void EndRun(ePurpose purpose);
    /// Resets the mode's totals and labels at the start.
    virtual void ResetTotals() = 0;
    /// Pays the run's reward.
    virtual void Pay() = 0;
    /// Fills the mode's result labels.
    virtual void ShowTotals() = 0;
    /// The clock ran out.
    virtual void TimeUp() = 0;
};
