#pragma once
// What combat reads of the in-game HUD.
//
// InGameUIMgr lives in play/, above combat; it derives from this class (which stands between it and
// the framework's InGameUIMgrBase), so that the actors reach the HUD's pools and hooks without naming
// it. The operations do nothing here.

#include <vector>

#include "combat/actions/SkillPrefab.h"
#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/VoEventHandler.h"

class HPSliderBase;

/// The in-game HUD as combat sees it.
class InGameUIMgrCombatBase : public InGameUIMgrBase {
public:
    /// The template of a hero's HP bar (an object carrying an HPSliderBase); null when the HUD has none.
    engine::Ref<engine::SceneObject> go_HpSlider_PC;
    /// The boss marker, shown during a boss wave; null when the HUD has none.
    engine::Ref<engine::SceneObject> go_BossEye;

    /// The registered HUD of the current world when it is one of these, else null.
    static InGameUIMgrCombatBase* Current()
    {
        return engine::componentAs<InGameUIMgrCombatBase>(InGameUIMgrBase::Current());
    }

    /// A pooled monster HP bar (the first inactive one, else a new one); null when the HUD has none.
    virtual HPSliderBase* GetMonsterHPSlider() { return nullptr; }
    /// A pooled damage label (the first inactive one, else a new one); null when the HUD has none.
    virtual engine::ui::Label* GetDamageUILabel() { return nullptr; }
    /// The skill buttons, places 1-6 (the HUD makes them when it starts).
    std::vector<engine::Ref<SkillPrefab>> list_SkillPrefab;

    /// Refreshes every skill button's icon from the main hero.
    virtual void SetSkillIcon();
    /// The main hero's cool-down of skill place `index` (1-3), seconds left and the overlay's fill, on
    /// the first button of that place.
    virtual void SetSkillTime(int index, float time, float ratio);
    /// Subscribes a move and an end handler to the HUD's stick; nothing when the HUD has none.
    virtual void SetJoyStickEvent(const VoEventHandler& /*pTouchMove*/, const VoEventHandler& /*pTouchEnd*/) {}
    /// The HUD's experience hook (the bar fill and the level).
    virtual void SetExp(float /*fRatio*/, int /*iLevel*/) {}

    /// The wave gauge: wave number within the stage and the share of its monsters killed.
    virtual void SetWaveGage(int /*iWave*/, float /*fRatio*/) {}
    /// The number of wave groups of the map.
    virtual void SetWave(int /*iCount*/) {}
    /// Shows or hides the boss HP bar for the zero-based stage.
    virtual void ToggleBoss(bool /*bBoss*/, int /*iStage*/) {}
    /// Writes the stage label (1-based stage).
    virtual void SetStage(int /*iStage*/) {}
    /// Highlights the wave step 1 or 2; other values highlight none.
    virtual void SetStageLabel(int /*iStage*/) {}
    /// Redraws the wave label.
    virtual void SetWaveLabel() {}
    /// The banner before a stage's second wave.
    virtual void ShowNextWave() {}
    /// The next-wave banner of a stage change.
    virtual void NextWaveEfect() {}
    /// The boss banner of the zero-based stage.
    virtual void ShowBossInfo(int /*iStage*/) {}
    /// The random drop-box roll of a kill.
    virtual void GetItemBox() {}
    /// Redraws the experience bar.
    virtual void UpdateExp() {}
    /// Fills the boss HP bar.
    virtual void SetBossHP(float /*fRatio*/) {}
    /// Hides every monster HP bar of the pool.
    virtual void ResetHpSlider() {}
    /// Opens the resurrection offer (the held count, a 5-second countdown): OK runs `ok`, cancel or the
    /// end of the countdown runs `cancel`. A HUD without the popup declines at once.
    virtual void OpenResurrectionPopup(engine::Action<> /*ok*/, engine::Action<> cancel)
    {
        if (cancel) {
            cancel();
        }
    }
    /// True while the boss marker is shown.
    bool IsBossEyeShown() const
    {
        const engine::SceneObject* eye = go_BossEye.get();
        return eye != nullptr && eye->activeSelf();
    }
    /// True while the HUD's power-saving screen is showing.
    bool IsPowerSaving() const;
};
