/*
 * Finds the atlas that holds a sprite name and caches it in found_. Setting the name or the atlas
 * resolves at once and reports a miss, while spriteData resolves again when the cache does not
 * hold the name.
 */
#include "engine/ui/Sprite.h"

#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void Sprite::setSpriteName(std::string name)
{
    if (name == spriteName_) {
        return;
    }
    spriteName_ = std::move(name);
    resolve(true);
}

void Sprite::setAtlas(std::shared_ptr<Atlas> atlas)
{
    atlas_ = std::move(atlas);
    resolve(true);
}

void Sprite::resolve(bool report)
{
    found_.reset();
    if (spriteName_.empty()) {
        return;
    }
    if (atlas_ && atlas_->contains(spriteName_)) {
        found_ = atlas_;
        return;
    }
    UiSystem& ui = world().system<UiSystem>();
    found_ = ui.atlases().atlasHolding(spriteName_);
    if (!found_ && report) {
        ui.reportMissingSprite(spriteName_);
    }
}

const SpriteData* Sprite::spriteData() const
{
    if (spriteName_.empty()) {
        return nullptr;
    }
    // The retry passes false, so repeated queries for a missing name do not report it each time.
    if (!found_ || !found_->contains(spriteName_)) {
        // Atlases may have been added since the name was set.
        const_cast<Sprite*>(this)->resolve(false);
    }
    return found_ ? found_->find(spriteName_) : nullptr;
}

void Sprite::MakePixelPerfect()
{
    Vector3 p = transform().localPosition();
    p.x = std::round(p.x);
    p.y = std::round(p.y);
    transform().setLocalPosition(p);
    const SpriteData* data = spriteData();
    // These cases have no natural size to take, so the current size is only rounded: 99.6 by 40.2
    // becomes 100 by 40.
    if (data == nullptr || type_ == SpriteType::Sliced || type_ == SpriteType::Tiled) {
        setDimensions(std::round(width()), std::round(height()));
        return;
    }
    setDimensions(data->width, data->height);
}

}  // namespace engine::ui
