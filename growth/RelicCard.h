#pragma once
// One relic of the relic page's list: its level, effect now and after the next level, the volt cost of
// the next level, the copies towards the next transcendence; the level-up button (press and hold) and
// the transcendence button.

#include <memory>
#include <string>

#include "data/eRelic.h"
#include "data/eWeaponGrade.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "growth/Card_Base.h"
#include "growth/HoldRepeat.h"

class RelicData;
class SC_Relic;
class SC_UserInfo;

/// A relic card; made from "UI/InGamePrefab/RelicCard", whose widgets it finds by name when it wakes.
class RelicCard : public Card_Base {
public:
    /// The resource a card is made from.
    static constexpr const char* TemplatePath = "UI/InGamePrefab/RelicCard";
    static constexpr const char* LackVolt = "볼트 수량이 부족 합니다.";
    static constexpr const char* NotOwned = "보유 하지 않은 유물 입니다.";
    /// Text colours of an obtained relic and of one not obtained.
    static constexpr engine::Color HaveColor{115.0f / 255.0f, 79.0f / 255.0f, 55.0f / 255.0f, 1.0f};
    static constexpr engine::Color NotHaveColor{93.0f / 255.0f, 46.0f / 255.0f, 154.0f / 255.0f, 1.0f};
    static constexpr engine::Color ShortColor{1.0f, 0.0f, 0.0f, 1.0f};

    /// Copies one transcendence consumes by grade: C 30, B 25, A 10, any other 50.
    static int Get_LevelUpAmount(eWeaponGrade _grade);
    /// The unit of a relic's effect: "초" for the cool-down and play-time relics (5, 17, 29, 32), else "%".
    static const char* Get_Unit(eRelic _relic);

    engine::Ref<engine::ui::Sprite> sprite_bg;
    engine::Ref<engine::ui::Sprite> sprite_frame;
    engine::Ref<engine::ui::Sprite> sprite_icon;
    engine::Ref<engine::ui::Label> label_name;
    engine::Ref<engine::ui::Label> label_desc;
    engine::Ref<engine::ui::Label> label_volt;
    engine::Ref<engine::ui::Label> label_cardamount;
    engine::Ref<engine::ui::Label> label_valuebefore;
    engine::Ref<engine::ui::Label> label_valueafter;
    engine::Ref<engine::ui::Label> label_transcedencelv;
    engine::Ref<engine::ui::ProgressBar> pb_cardamount;
    engine::Ref<engine::SceneObject> go_LevelUpBtn;
    engine::Ref<engine::SceneObject> go_TrancendenceLevelUpBtn;
    engine::Ref<engine::SceneObject> goHave;
    engine::Ref<engine::SceneObject> goNotHave;
    /// The shown row (owned by the table), its account record and the live account; the record is null
    /// when the account has none (drawn as not owned).
    const RelicData* m_RelicData = nullptr;
    SC_Relic* m_SC_Relic = nullptr;
    SC_UserInfo* m_Userinfo = nullptr;
    bool EnableLevelUp = false;
    bool EnableTanscendenceLevelUp = false;
    /// The level-up button is held.
    bool bLevelUpPress = false;
    /// The level-up hold; its countdown is the card's press count.
    engine::Ref<HoldRepeat> m_Hold;

    RelicCard() = default;
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<RelicCard>(); }
    void Awake() override;
    /// Re-tests the level-up while it is off, so the card turns usable as soon as the volts suffice.
    void Update() override;

    /// Binds the card to a relic, names it "0" (owned) or "1" and draws it.
    void Set(const RelicData& _rd);
    /// Redraws what changes with level, copies, transcendence and volts.
    void Set_ChangeableUI();
    /// Recomputes EnableLevelUp and the owned look.
    void Check_Enable();
    /// Copies per transcendence of the shown relic.
    int Get_LevelUpAmount() const;
    /// Press (true) and release of the level-up button.
    void OnPress_LevelUp(engine::SceneObject& _go, bool state);
    /// One level-up step (the press and every repeated call).
    void LevelUp();
    /// Opens the transcendence popup when the copies suffice.
    void OnClick_TrancendenceLevelUp();

private:
    bool Obtained() const;
    int Level() const;
    double Volts() const;
};
