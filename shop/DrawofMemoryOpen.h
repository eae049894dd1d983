#pragma once
// The small popup of the memory draw that shows the prize just won.

#include <memory>

#include "data/ObtainItem.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

/// The prize popup, part of the memory draw's layout ("Open" below the screen's root).
class DrawofMemoryOpen : public engine::Component {
public:
    engine::Ref<engine::ui::Sprite> sprite_icon;
    engine::Ref<engine::ui::Label> label_amount;

    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<DrawofMemoryOpen>(); }
    void Awake() override;

    void Set(const ObtainItem& _item);
    void OnClick_Close();
};
