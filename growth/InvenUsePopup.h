#pragma once
// The box and chest opening popup, reached from an inventory card. For now only its entry; the opening
// itself comes with the second batch of growth screens.

#include "account/SC_InventoryData.h"
#include "data/ItemData.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class InvenCard;

/// The box-opening popup.
class InvenUsePopup : public engine::Component {
public:
    /// The resource the popup is made from.
    static constexpr const char* TemplatePath = "UI/InGamePrefab/InvenUsePopup";

    /// The popup, made from its resource without parent on first use and kept.
    static InvenUsePopup* Instance();

    /// Opens the popup for an inventory entry, its row and the card it was opened from. Here: the popup
    /// shows and keeps the three.
    virtual void OpenInvenUsePopup(SC_InventoryData* _data, const ItemData* _cardData, InvenCard* _card);

protected:
    SC_InventoryData* SData = nullptr;
    const ItemData* cardData = nullptr;
    engine::Ref<InvenCard> m_Card;
};
