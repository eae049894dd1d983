#pragma once
// One hero of the hero page's list: face, class frame and background, party mark, lock and new dot,
// and the hero's preview model, shown while the card is selected.

#include <memory>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Sprite.h"

class PCActor;
class PlayerData;
class SC_PC;

/// A hero card; made from "UI/InGamePrefab/HeroCard", whose widgets it finds by name when it wakes.
class HeroCard : public engine::Component {
public:
    /// The resource a card is made from.
    static constexpr const char* TemplatePath = "UI/InGamePrefab/HeroCard";
    /// The layer of the preview models (the UI layer).
    static constexpr int PreviewLayer = 5;

    /// The hero selected on the hero page: 0 until the first opening selects the main hero.
    static int& Select_PC();

    engine::Ref<engine::ui::Sprite> sprite_face;
    engine::Ref<engine::ui::Sprite> sprite_frame;
    engine::Ref<engine::ui::Sprite> sprite_bg;
    engine::Ref<engine::ui::Sprite> sprite_face_black;
    /// Party mark, not-owned lock and new-hero dot.
    engine::Ref<engine::SceneObject> go_In_participation;
    engine::Ref<engine::SceneObject> go_Lock;
    engine::Ref<engine::SceneObject> go_noti;
    /// The preview model's hero actor (null when the model carries none) and the model itself.
    engine::Ref<PCActor> actor;
    engine::Ref<engine::SceneObject> model;
    /// The page's unselect callback (with this card's hero id) and its redraw.
    engine::Action<int> Act_UnSelect;
    engine::Action<> Act_SetUI;
    /// The hero's account record and table row (owned by the account and the table).
    SC_PC* m_SC_PC = nullptr;
    const PlayerData* pd = nullptr;
    /// The parent of the preview models; a card without one (the profile's) has no model.
    engine::Ref<engine::SceneObject> tr_3DModel;

    HeroCard() = default;
    /// A fresh card for a copied object (it finds its widgets when it wakes).
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<HeroCard>(); }
    void Awake() override;

    /// Binds and draws the card; sets its sort key.
    void Set(const PlayerData* _pd, engine::Action<int> _select, engine::Action<> _setui, engine::SceneObject* _tr_3DModel,
             SC_PC* _sc_pc);
    /// Redraws face, frame, marks and the model's place; with SelectCheck selects the card when its hero
    /// is Select_PC (and unselects it otherwise).
    void ResetInfo(bool SelectCheck);
    /// The card's object name becomes its sort key (a negative whole number; main hero, party, owned,
    /// class, transcendence and level, largest first).
    void Set_Sort();
    void Change_In_participation(bool _active);
    /// Selects (model shown, idle, Select_PC set, page redrawn) or unselects the card.
    void Select_ThisCard(bool _select);
    /// The card's tap: clears its new-hero marker (and redraws the badges), then selects it.
    void OnClick_Card();

private:
    void PlaceModel();
    bool FieldActorDead() const;
};
