#pragma once
// The memory-draw event: twelve face-down cards; each tap spends one event key and grants the prize
// under that card in a freshly shuffled order of twelve fixed prizes.

#include <memory>
#include <vector>

#include "data/eItem.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"

class DrawofMemoryOpen;

/// The screen; made once from "UI/Prefab/DrawofMemory/DrawofMemoryUI" with no parent and reused.
class DrawofMemoryUI : public engine::Component {
public:
    static constexpr const char* TemplatePath = "UI/Prefab/DrawofMemory/DrawofMemoryUI";
    static constexpr const char* NoKeyText = "서큐버스 상점 뽑기권이 부족합니다.";

    /// One prize of the board.
    struct DoMItem {
        eItem item = eItem::None;
        double amount = 0.0;
    };

    /// The screen, made on first use; null when its template is not registered.
    static DrawofMemoryUI* Instance();

    engine::Ref<DrawofMemoryOpen> m_DrawofMemoryOpen;
    engine::Ref<engine::SceneObject> tf_CardParent;
    engine::Ref<engine::ui::Label> label_remnantTicket;
    /// The prizes in board order: card k holds element k - 1.
    std::vector<DoMItem> list_item;

    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<DrawofMemoryUI>(); }
    void Awake() override;

    void Set();
    void Set_UI();
    void OnClick_Card(engine::SceneObject& go);
    void OnClick_Close();

    /// The twelve prizes in their fixed order.
    static std::vector<DoMItem> Prizes();
};
