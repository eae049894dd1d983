#pragma once
// A widget that draws one sprite of an atlas, whole, nine-sliced, tiled or partly filled.

#include <memory>
#include <string>

#include "engine/ui/Atlas.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

/// How a sprite fills its rectangle.
enum class SpriteType { Simple, Sliced, Tiled, Filled };

/// The direction a filled sprite fills in.
enum class FillDirection { Horizontal, Vertical, Radial90, Radial180, Radial360 };

/// An atlas sprite widget. The name is looked up in the sprite's own atlas, then in every atlas of the UI
/// system; a name no atlas holds draws as a placeholder and is logged once.
class Sprite : public Widget {
public:
    Sprite() = default;
    std::unique_ptr<Component> cloneComponent() const override { return std::make_unique<Sprite>(*this); }

    /// The sprite's name as set (readable back even when no atlas holds it).
    const std::string& spriteName() const { return spriteName_; }
    void setSpriteName(std::string name);
    /// The atlas looked in first, or null.
    const std::shared_ptr<Atlas>& atlas() const { return atlas_; }
    void setAtlas(std::shared_ptr<Atlas> atlas);
    /// The sprite drawn, or null (no name, or a placeholder).
    const SpriteData* spriteData() const;
    /// True when the name is set but no atlas holds it.
    bool isPlaceholder() const { return !spriteName_.empty() && spriteData() == nullptr; }

    SpriteType type() const { return type_; }
    void setType(SpriteType type) { type_ = type; }
    FillDirection fillDirection() const { return fillDirection_; }
    void setFillDirection(FillDirection direction) { fillDirection_ = direction; }
    /// Part filled, for filled sprites. [Limit: clamped to 0..1]
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount) { fillAmount_ = Mathf::Clamp01(amount); }
    /// Fill from the other end (right, top, or counter-clockwise).
    bool invert() const { return invert_; }
    void setInvert(bool invert) { invert_ = invert; }

    /// Simple and filled sprites take the sprite's natural size; sliced and tiled ones keep theirs.
    void MakePixelPerfect() override;

private:
    void resolve(bool report);

    std::string spriteName_;
    std::shared_ptr<Atlas> atlas_;
    mutable std::shared_ptr<Atlas> found_;
    SpriteType type_ = SpriteType::Simple;
    FillDirection fillDirection_ = FillDirection::Radial360;
    float fillAmount_ = 1.0f;
    bool invert_ = false;
};

}  // namespace engine::ui
