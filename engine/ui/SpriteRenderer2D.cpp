/*
 * Holds the state of a world sprite: its name, checked against the atlases of UiSystem, and a list
 * of named floats searched from the front. The name check needs the object's world.
 */
#include "engine/ui/SpriteRenderer2D.h"

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void SpriteRenderer2D::setSpriteName(std::string name)
{
    spriteName_ = std::move(name);
    if (isPlaceholder()) {
        world().system<UiSystem>().reportMissingSprite(spriteName_);
    }
}

bool SpriteRenderer2D::isPlaceholder() const
{
    // An empty name counts as no sprite rather than a missing one, so clearing the name reports
    // nothing.
    return !spriteName_.empty() && !world().system<UiSystem>().atlases().atlasHolding(spriteName_);
}

float SpriteRenderer2D::getMaterialFloat(std::string_view name) const
{
    for (const auto& [key, value] : floats_) {
        if (key == name) {
            return value;
        }
    }
    return 0.0f;
}

void SpriteRenderer2D::setMaterialFloat(std::string_view name, float value)
{
    for (auto& [key, v] : floats_) {
        if (key == name) {
            v = value;
            return;
        }
    }
    // Reached only for a new name, so each name stands in the list once.
    floats_.emplace_back(std::string(name), value);
}

bool SpriteRenderer2D::hasMaterialFloat(std::string_view name) const
{
    for (const auto& [key, value] : floats_) {
        if (key == name) {
            return true;
        }
    }
    return false;
}

}  // namespace engine::ui
