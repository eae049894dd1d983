#pragma once
// One item of the inventory page (a box, chest or pack with its count), and the box badge that marks
// box items wherever items are shown.

#include <memory>

#include "account/SC_InventoryData.h"
#include "data/ItemData.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

/// An inventory card; made from "UI/InGamePrefab/Detail/InvenCard", whose widgets it finds by name.
class InvenCard : public engine::Component {
public:
    /// The resource a card is made from.
    static constexpr const char* TemplatePath = "UI/InGamePrefab/Detail/InvenCard";
    /// The icon scales of the medium and large gold chests.
    static constexpr float GoldChestMidiumScale = 0.7f;
    static constexpr float GoldChestLargeScale = 0.5f;

    engine::Ref<engine::ui::Sprite> icon;
    /// The box badge.
    engine::Ref<engine::ui::Sprite> icon2;
    engine::Ref<engine::ui::Label> count;
    engine::Ref<engine::ui::Label> name;
    engine::Ref<engine::ui::Sprite> backpan;
    /// The new mark.
    engine::Ref<engine::SceneObject> goNew;
    /// The account's entry (owned by the account) and the item's row (owned by the table).
    SC_InventoryData* SData = nullptr;
    const ItemData* cardData = nullptr;
    /// A tap opens the box popup.
    bool bClick = false;

    InvenCard() = default;
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<InvenCard>(); }
    void Awake() override;

    /// Binds and draws; the card shows only while the entry's count is not 0.
    void SetInvenCard(SC_InventoryData* _data, const ItemData* _cardData, bool _bClick);
    /// The tap: clears the entry's new flag and opens the box popup (only with bClick).
    void Click();
    /// Shows the box badge of a box kind on `_sprite` (weapon, symbol, relic and hero boxes), hides it
    /// for any other kind; nothing for null.
    static void Set_BoxIcon(engine::ui::Sprite* _sprite, eItem _item);
};
