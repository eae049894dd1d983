#pragma once
// A sprite drawn in the world (not a widget): an atlas sprite on a scene object, with material floats.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui {

/// A world-space sprite. Its size is the sprite's natural size in UI units times its object's scale.
class SpriteRenderer2D : public Component {
public:
    SpriteRenderer2D() = default;
    std::unique_ptr<Component> cloneComponent() const override { return std::make_unique<SpriteRenderer2D>(*this); }

    /// The sprite's name (looked up in the atlases; a missing one is logged once).
    const std::string& spriteName() const { return spriteName_; }
    void setSpriteName(std::string name);
    /// True when the name is set but no atlas holds it.
    bool isPlaceholder() const;
    /// Tint, components 0..1.
    Color color() const { return color_; }
    void setColor(Color color) { color_ = color; }
    /// Order among world sprites: higher draws later.
    int sortingOrder() const { return sortingOrder_; }
    void setSortingOrder(int order) { sortingOrder_ = order; }
    /// A float parameter of the sprite's material (0 when never set).
    float getMaterialFloat(std::string_view name) const;
    void setMaterialFloat(std::string_view name, float value);
    bool hasMaterialFloat(std::string_view name) const;

private:
    std::string spriteName_;
    Color color_ = Color::white();
    int sortingOrder_ = 0;
    std::vector<std::pair<std::string, float>> floats_;
};

}  // namespace engine::ui
