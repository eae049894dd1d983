#pragma once
// One skill of the hero page's skill list: name, description, effect now and next, cool-down, level
// and the hero stones of the next level, levelled up with a press that repeats while held.

#include <memory>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "growth/Card_Base.h"
#include "growth/HoldRepeat.h"

class SC_PC;
class SkillData;

/// A skill card; made from "UI/InGamePrefab/HeroSkillCard", whose widgets it finds by name when it wakes.
class HeroSkillCard : public Card_Base {
public:
    /// The resource a card is made from.
    static constexpr const char* TemplatePath = "UI/InGamePrefab/HeroSkillCard";
    /// Shown in place of the cost at the skill's level cap.
    static constexpr const char* MaxText = "MAX";

    engine::Ref<engine::ui::Sprite> sprite_bg;
    engine::Ref<engine::ui::Sprite> sprite_frame;
    engine::Ref<engine::ui::Sprite> sprite_skillicon;
    engine::Ref<engine::ui::Sprite> sprite_lvup_btn;
    engine::Ref<engine::ui::Label> label_skillname;
    engine::Ref<engine::ui::Label> label_skilldesc;
    engine::Ref<engine::ui::Label> label_skilldmg;
    engine::Ref<engine::ui::Label> label_needstone;
    engine::Ref<engine::ui::Label> label_cooltime;
    engine::Ref<engine::ui::Label> label_lv;
    /// The next level can be paid now.
    bool EnableLevelUp = false;
    /// Hero stones for the next level.
    double NeedStone = 0.0;
    /// The skill's row and the hero's record (owned by the table and the account).
    const SkillData* m_SkillData = nullptr;
    SC_PC* m_SC_PC = nullptr;
    /// The hero page's redraw.
    engine::Action<> act_Refresh;
    bool bLevelUpPress = false;
    /// The level-up button's hold (its countdown is iLvPressCount).
    engine::Ref<HoldRepeat> m_Hold;

    HeroSkillCard() = default;
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<HeroSkillCard>(); }
    void Awake() override;

    /// Binds and draws; nothing without a row (the card stays hidden). Names the card "1_<id>" for a
    /// passive skill, "0_<id>" for an active one, so that actives come first in the list.
    void Set(const SkillData* _skill, SC_PC* _sdata, engine::Action<> _refresh);
    void Set_UI();
    /// The effect now and at the next level.
    std::string GetSkillInfoString() const;
    /// False for a hero not owned; else whether the hero stones cover NeedStone.
    bool Get_EnableLevelUp() const;
    /// Press and release of the level-up button.
    void OnPress_This(engine::SceneObject& _go, bool state);
    /// One level-up step; also the repeated call.
    void OnClick_LevelUp();

private:
    int Level() const;
};
