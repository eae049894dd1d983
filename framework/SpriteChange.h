#pragma once
// Sprite-name swaps for animation events and template bindings.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

/// Swaps the names of a set of sprites.
class SpriteChange : public engine::Component {
public:
    /// The sprites; Change_lightning needs at least 4.
    std::vector<engine::Ref<engine::ui::Sprite>> m_sprites;

    SpriteChange();
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<SpriteChange>(*this); }

    /// Sets the sprite name of entry 0.
    void Change_spritename(const std::string& name);
    /// Sets entries 3, 2 and 1, in that order, to `name`; entry 0 stays. Fewer than 4 entries is a
    /// template fault: one error line and nothing changes.
    void Change_lightning(const std::string& name);
};
