#pragma once
// The cards of the growth and shop screens that the social screens show: a hero card, a draw result
// card and a party portrait.
//
// HeroCard, PCPrefab (growth/) and DrawlotsHeroCard (shop/) live above the account; they derive from
// these classes, so that the profile and the duel lobby fill them without naming them. Each base
// fills only an icon and a level label, found by child name, which is all those screens need until
// the real cards replace their templates. A card without its row draws blank.

#include <memory>
#include <string>

#include "data/eItem.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

class PlayerData;
class SC_PC;

/// The widgets of such a card: child "Icon" (sprite) and child "Label_Lv" (label), found on first use.
class CardIconBase : public engine::Component {
public:
    engine::Ref<engine::ui::Sprite> sprite_icon;
    engine::Ref<engine::ui::Label> label_lv;

protected:
    /// Shows `sprite` on the icon and `level` on the label (both may be empty: a blank card).
    void Draw(const std::string& sprite, const std::string& level);
};

/// A hero card (the hero page's; the profile's party places).
class HeroCardBase : public CardIconBase {
public:
    std::unique_ptr<engine::Component> cloneComponent() const override;
    /// Fills the card from the hero's row and record; null: a blank card.
    virtual void Set(const PlayerData* row, const SC_PC* record);
};

/// A draw result card of a weapon, symbol, hero or relic (the profile's equipment cards).
class ResultCardIconBase : public CardIconBase {
public:
    std::unique_ptr<engine::Component> cloneComponent() const override;
    /// Shows item `id` of `kind` at `scale`; an empty id: a blank card.
    virtual void Set(eItem kind, const std::string& id, float scale);
    /// The flip animation and the turned state with its grade glow. Here: nothing.
    virtual void Anim_Turn() {}
    virtual void Turn_Complete() {}
};

/// A party portrait (the duel lobby's deck slots).
class PCPrefabBase : public CardIconBase {
public:
    std::unique_ptr<engine::Component> cloneComponent() const override;
    /// Shows the player's hero of card index `_id` in deck mode; a hero the account lacks: blank.
    virtual void Set_PvPDeck(int _id);
};
