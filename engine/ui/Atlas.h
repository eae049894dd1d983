#pragma once
// A sprite atlas as data: sprite names with their natural size, nine-slice border and place in the atlas
// picture.

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::ui {

/// One sprite of an atlas; sizes in UI units (a pixel-perfect sprite is this big).
struct SpriteData {
    std::string name;
    float width = 0.0f;
    float height = 0.0f;
    /// Nine-slice border: parts of the edges that do not stretch.
    float borderLeft = 0.0f;
    float borderBottom = 0.0f;
    float borderRight = 0.0f;
    float borderTop = 0.0f;
    /// Rectangle of the sprite in the atlas picture, pixels from the top-left corner; empty when the
    /// atlas has no picture for it.
    int pictureX = 0;
    int pictureY = 0;
    int pictureWidth = 0;
    int pictureHeight = 0;

    bool hasPicture() const { return pictureWidth > 0 && pictureHeight > 0; }
    bool hasBorder() const { return borderLeft > 0.0f || borderBottom > 0.0f || borderRight > 0.0f || borderTop > 0.0f; }
};

/// A named set of sprites.
class Atlas {
public:
    explicit Atlas(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    /// The atlas picture, a file name under the atlas description's folder ("" when none).
    const std::string& picture() const { return picture_; }
    void setPicture(std::string file) { picture_ = std::move(file); }
    /// Adds or replaces a sprite.
    void add(SpriteData sprite);
    /// The sprite of a name, or null.
    const SpriteData* find(const std::string& spriteName) const;
    bool contains(const std::string& spriteName) const { return find(spriteName) != nullptr; }
    /// Every sprite name in ordinal order.
    std::vector<std::string> spriteNames() const;
    /// The names that start with a prefix, in ordinal order (sprite-frame animations).
    std::vector<std::string> spriteNamesWithPrefix(const std::string& prefix) const;
    int spriteCount() const { return static_cast<int>(sprites_.size()); }

private:
    std::string name_;
    std::string picture_;
    std::map<std::string, SpriteData> sprites_;
};

}  // namespace engine::ui
