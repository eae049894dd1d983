#pragma once
// The hero transcendence popup, reached from the hero page: one attempt spends the hero's duplicate
// cards and raises its transcendence level with a chance that falls with the level.

#include <memory>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"

class PCActor;
class PlayerData;
class SC_PC;

/// The transcendence popup of the hero selected on the hero page.
class HeroTranscend : public engine::Component {
public:
    /// The resource the popup is made from.
    static constexpr const char* TemplatePath = "UI/InGamePrefab/HeroTranscend";
    static constexpr const char* LackCards = "보유 카드가 부족합니다.";

    /// The popup, made from its resource without parent on first use and kept.
    static HeroTranscend* Instance();
    /// A level has a next step only while the chance table has an entry for it (levels 0 to 9); at
    /// level 10 no attempt is possible.
    static bool HasNextLevel(int transcendLevel);

    engine::Ref<engine::ui::Label> label_probability;
    engine::Ref<engine::ui::Label> label_curAttack;
    engine::Ref<engine::ui::Label> label_curHP;
    engine::Ref<engine::ui::Label> label_nextAttack;
    engine::Ref<engine::ui::Label> label_nextHP;
    engine::Ref<engine::ui::Label> label_lv;
    engine::Ref<engine::ui::Label> label_heroname;
    engine::Ref<engine::ui::Label> label_cardamount;
    engine::Ref<engine::ui::ProgressBar> pb_CardAmount;
    engine::Ref<engine::ui::Sprite> sprite_face;
    engine::Ref<engine::ui::Sprite> sprite_gradetitle;
    engine::Ref<engine::ui::Sprite> sprite_bg;
    engine::Ref<engine::ui::Sprite> sprite_frame;
    /// Success and failure panels.
    engine::Ref<engine::SceneObject> goS;
    engine::Ref<engine::SceneObject> goF;
    /// The hero's record and row (owned by the account and the table) and its field actor.
    SC_PC* m_SC_PC = nullptr;
    const PlayerData* td = nullptr;
    engine::Ref<PCActor> PcActor;

    HeroTranscend() = default;
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<HeroTranscend>(); }
    void Awake() override;

    /// Opens (or redraws) the popup for HeroCard::Select_PC; `_refresh` redraws the hero page after an attempt.
    virtual void Set(engine::Action<> _refresh);
    /// One attempt: spends the cards, rolls the chance of the current level.
    void OnClick_Tanscend();
    void OnClick_Back();
    void CloseS();
    void ClsoeF();

protected:
    engine::Action<> Act_Refresh;
};
