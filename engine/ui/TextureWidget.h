#pragma once
// A widget that draws a whole texture by name (loaded pictures, banners).

#include <memory>
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

/// A texture widget.
class TextureWidget : public Widget {
public:
    TextureWidget() = default;
    std::unique_ptr<Component> cloneComponent() const override { return std::make_unique<TextureWidget>(*this); }

    /// The texture's resource name ("" for none).
    const std::string& textureName() const { return textureName_; }
    void setTextureName(std::string name) { textureName_ = std::move(name); }
    /// Part of the texture drawn, in 0..1 texture coordinates. [Default: (0, 0, 1, 1)]
    Rect uvRect() const { return uvRect_; }
    void setUvRect(Rect rect) { uvRect_ = rect; }

private:
    std::string textureName_;
    Rect uvRect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine::ui
