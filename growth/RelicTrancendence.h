#pragma once
// The relic transcendence popup, opened from a relic card: one attempt spends a fixed number of held
// copies and raises the relic's transcendence level with a chance that falls 10.5 points per level.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"

class RelicData;
class SC_Relic;

/// The transcendence popup of one relic.
class RelicTrancendence : public engine::Component {
public:
    /// The resource the popup is made from (at the scene root).
    static constexpr const char* TemplatePath = "UI/InGamePrefab/RelicTrancendence";
    static constexpr const char* LackCards = "유물 카드가 부족합니다.";
    static constexpr const char* MaxText = "초월 강화가 만렙입니다.";

    /// The popup, made on first use and kept for the run.
    static RelicTrancendence* Instance();
    /// The chance in whole percent at transcendence level `t`: 100 - 10.5 x t in single precision,
    /// truncated toward zero (0 or less never succeeds).
    static int Get_Probability(int t);

    engine::Ref<engine::ui::Label> label_name;
    engine::Ref<engine::ui::Label> label_cardamonut;
    engine::Ref<engine::ui::Label> label_before;
    engine::Ref<engine::ui::Label> label_after;
    engine::Ref<engine::ui::Label> label_probability;
    /// Held copies towards one attempt (shown only: the player does not drag it).
    engine::Ref<engine::ui::ProgressBar> slider_CardAmount;
    engine::Ref<engine::ui::Sprite> sprite_frame;
    engine::Ref<engine::ui::Sprite> sprite_icon;
    /// The success and failure overlays of the last attempt.
    engine::Ref<engine::SceneObject> go_success;
    engine::Ref<engine::SceneObject> go_fail;
    /// The relic shown (owned by the table and the account).
    const RelicData* m_RelicData = nullptr;
    SC_Relic* m_SC_Relic = nullptr;
    /// Copies per attempt, given by the card.
    int LevelUpAmount = 0;
    bool EnableLevelUp = false;

    RelicTrancendence() = default;
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<RelicTrancendence>(); }
    void Awake() override;

    /// Opens the popup for a relic.
    void Set(const RelicData& _rd, SC_Relic& _screlic, int _levelupAmount);
    void Set_UI();
    /// The attempt button; a tap while a result overlay shows only hides it.
    void OnClick_Tanscend();
    /// The close button and the back key; hides a result overlay first.
    void OnClick_Back();

private:
    /// Hides a showing result overlay (success first); false when none showed.
    bool HideResult();
};
