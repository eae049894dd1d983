#pragma once
// A party portrait of the battle HUD: face, level, transcendence level, the gold for the next level and
// a bar of how much of it the balance covers; holding a covered portrait levels the hero up like the
// hero page. In the duel deck the same portrait shows a deck slot without the level-up.

#include <memory>
#include <string>
#include <vector>

#include "combat/actions/PCPrefabBase.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "growth/HoldRepeat.h"

class PCActor;
class SC_PC;

/// A portrait; made from "UI/InGamePrefab/PCPrefab", whose widgets it finds by name when it wakes.
class PCPrefab : public PCPrefabBase {
public:
    /// The resource a portrait is made from.
    static constexpr const char* TemplatePath = "UI/InGamePrefab/PCPrefab";
    /// The portrait frame, and the level-up frame's covered and not-covered states.
    static constexpr const char* FramePortrait = "ch_frame01";
    static constexpr const char* FrameNotCovered = "ch_frame02";
    static constexpr const char* FrameCovered = "ch_frame03";

    engine::Ref<engine::ui::Sprite> sprite_pc;
    engine::Ref<engine::ui::Sprite> sprite_character;
    /// The level-up frame; its sprite name is the affordability state.
    engine::Ref<engine::ui::Sprite> sprite_frame;
    /// Transcendence level, level, cost and the covered share of the cost.
    engine::Ref<engine::ui::Label> label_what;
    engine::Ref<engine::ui::Label> label_lv;
    engine::Ref<engine::ui::Label> lable_lvUpCost;
    engine::Ref<engine::ui::ProgressBar> progressbar_lvup;
    /// The bound hero, or null.
    engine::Ref<PCActor> pcActor;
    /// Shown only while a hero is bound (in deck mode: while the slot holds a hero).
    std::vector<engine::Ref<engine::SceneObject>> arrNot;
    /// Gold for the next level (0 at the levelling table's cap, shown as "MAX").
    double fCost = 0.0;
    bool bLevelUpPress = false;
    /// Deck-slot mode: no level-up, for the portrait's life.
    bool pvpdeck = false;
    /// The portrait's hold (its countdown is iLvPressCount).
    engine::Ref<HoldRepeat> m_Hold;

    PCPrefab() = default;
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<PCPrefab>(); }
    void Awake() override;

    /// Binds the portrait to a party member (face sprite `szImg`) or, with no actor, clears it.
    void Set(const std::string& szImg, PCActor* _pcActor) override;
    /// Shows a duel deck slot for hero id `_id`.
    void Set_PvPDeck(int _id);
    /// Recomputes the cost and the labels.
    void ResetPcPrefab() override;
    /// Redraws the bar and the level-up frame from the gold balance.
    void UpdateGold() override;
    /// Press and release of the portrait.
    void OnPress_This(engine::SceneObject& _go, bool state);
    /// One level-up step; also the repeated call.
    void LevelUp();
    void Set_LevelUPCost();

private:
    /// The level-up frame shows the covered state.
    bool Covered() const;
    void ShowFrame();
    void ShowArrNot(bool show);
    /// The level and transcendence labels of a record.
    void ShowLevels(const SC_PC& pc);
};
