#pragma once
// One reward of the season pass ladder, and one step marker beside it.

#include <array>
#include <memory>

#include "data/SeasonPassTableData.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"

/// A reward card on one track (0 free, 1 gold, 2 star) of one step row; its claim button shows
/// while the reward is due.
class SeasonPassCard : public engine::Component {
public:
    int PassType = 0;
    SeasonPassTableData m_SeasonPassTableData;
    engine::Ref<engine::ui::Sprite> sprite_bg;
    engine::Ref<engine::ui::Sprite> sprite_frame;
    engine::Ref<engine::ui::Sprite> sprite_icon;
    engine::Ref<engine::ui::Sprite> sprite_boxicon;
    engine::Ref<engine::ui::Label> label_amount;
    engine::Ref<engine::SceneObject> go_lock;
    engine::Ref<engine::SceneObject> go_get;
    engine::Ref<engine::SceneObject> go_complete;

    /// Builds a card named `name` under `parent`.
    static SeasonPassCard& Make(engine::SceneObject& parent, const std::string& name);

    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<SeasonPassCard>(); }
    void Awake() override;
    /// Binds the card to a track and row and draws it from the account's pass.
    void Set(int _type, const SeasonPassTableData& _row);
    /// While the claim button shows: grants the reward and moves the track on by one.
    void OnClick_Get();
    /// True while the reward is due (the claim button shows).
    bool IsDue() const;
};

/// A step marker: filled for step 0 and for each step whose free reward has been claimed.
class PilarCard : public engine::Component {
public:
    std::array<engine::Ref<engine::ui::Label>, 2> labels_step;
    engine::Ref<engine::ui::ProgressBar> slider;
    std::array<engine::Ref<engine::SceneObject>, 2> gos_onoff;

    static PilarCard& Make(engine::SceneObject& parent, const std::string& name);

    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<PilarCard>(); }
    void Awake() override;
    void Set(int _step);
    bool Filled() const;
};
