#pragma once
// One skill button of the HUD: the skill's icon, a cool-down overlay whose fill falls as the
// cool-down runs out, the whole seconds left, and a cast when tapped after the cool-down.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

/// Made from "UI/InGamePrefab/SkillPrefab", six to a HUD; places 1-3 carry the main hero's skills.
class SkillPrefab : public engine::Component {
public:
    static constexpr const char* TemplatePath = "UI/InGamePrefab/SkillPrefab";

    /// The skill icon; it takes the taps.
    engine::Ref<engine::ui::Sprite> sprite_icon;
    /// The cool-down overlay: its fill is the share of the cool-down still to run.
    engine::Ref<engine::ui::Sprite> sprite_cooltime;
    /// Whole seconds left; empty when the skill is ready.
    engine::Ref<engine::ui::Label> label_cooltime;

    /// The skill place, 1-based.
    int Get_Index() const { return m_Index; }
    void Set_Index(int index) { m_Index = index; }

    /// Takes place `_index`, with an empty label and a full overlay.
    void Set(int _index);
    /// The label shows the whole seconds of `_time` (toward zero), "" at 0 or less; the overlay's fill
    /// is `_fRatio`.
    void Set_CoolTime(float _time, float _fRatio);
    /// The icon of the main hero's skill in this place ("" for places without one).
    void SetSkilIcon();
    /// A tap: one guide-quest step, and with an empty label a cast request to the main hero.
    void OnClick_Skill();

private:
    int m_Index = 0;
};
