#pragma once
// Draws the widget trees of a world with SDL2's renderer, in the UI system's draw order.

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "engine/render/Geometry.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class Log;
}
namespace engine::ui {
class Atlas;
class AtlasLibrary;
struct SpriteData;
struct DrawItem;
struct RootSpace;
class Label;
class Sprite;
class TextureWidget;
class UiSystem;
}  // namespace engine::ui

namespace engine::render {

class TextPainter;

/// Paints sprites, filled sprites, textures and labels with their final colours (tints and panel alphas),
/// clipped by their panels. Sliced sprites keep their borders and stretch their middle; tiled ones repeat
/// their picture at its own size (see tileSpans()). A sprite's picture is its rectangle in its atlas picture ("ui/<picture>" under
/// the assets folder, atlases.json), else "ui/<atlas>/<sprite>.png"; a texture's is "ui/textures/<name>.png".
/// Where no picture exists a sprite draws a rounded rectangle in a colour derived from its name, with a
/// short label when it is large enough to read.
class WidgetPainter {
public:
    /// `text` may be null (labels and placeholder labels are then not drawn).
    WidgetPainter(SDL_Renderer* renderer, std::filesystem::path assetsFolder, TextPainter* text, Log& log);
    ~WidgetPainter();
    WidgetPainter(const WidgetPainter&) = delete;
    WidgetPainter& operator=(const WidgetPainter&) = delete;

    /// Draws every widget of the UI system's current draw list onto a target `screenHeight` device pixels
    /// high (the device screen; the caller scales it to the output).
    void draw(ui::UiSystem& ui, int screenHeight);

    /// Decodes the picture of every atlas now (drawing decodes each on first use); the number loaded.
    int loadAtlasPictures(const ui::AtlasLibrary& atlases);

    /// The short text a placeholder shows for a sprite name: its last two parts ("a_b_c" -> "b_c"),
    /// at most 12 characters.
    static std::string PlaceholderText(const std::string& spriteName);

    /// The part of a texture a sprite shows: fractions x, y (top-left) to z, w (bottom-right).
    struct Picture {
        SDL_Texture* texture = nullptr;
        Vector4 uv{0.0f, 0.0f, 1.0f, 1.0f};
        /// The texture coordinates of fractions (u from the left, v from the top) of the sprite.
        Vector2 at(float u, float v) const { return {uv.x + (uv.z - uv.x) * u, uv.y + (uv.w - uv.y) * v}; }
        /// The texture rectangle of the sprite's fractions u0..u1 and v0..v1 (v from the top).
        Vector4 part(float u0, float v0, float u1, float v1) const
        {
            const Vector2 a = at(u0, v0);
            const Vector2 b = at(u1, v1);
            return {a.x, a.y, b.x, b.y};
        }
    };

    /// The picture of a sprite of an atlas: its rectangle in the atlas picture, else its own file; no
    /// texture when neither exists (a rectangle outside the picture is logged once).
    Picture spritePicture(const ui::Atlas& atlas, const ui::SpriteData& data);

private:
    void drawSprite(const ui::Sprite& sprite, const ui::DrawItem& item, const QuadMap& quad, ui::UiSystem& ui);
    void drawTexture(const ui::TextureWidget& texture, const ui::DrawItem& item, const QuadMap& quad);
    void drawLabel(const ui::Label& label, const ui::DrawItem& item, const QuadMap& quad);
    void drawPlaceholder(const std::string& name, const ui::DrawItem& item, const QuadMap& quad, Vector4 region);
    /// A picture under the assets folder, cached; null (remembered) when missing or unreadable.
    SDL_Texture* image(const std::string& relativePath);
    /// Draws a texture (or plain colour) over the part `region` (u0, v0, u1, v1) of a quad.
    void drawImageRegion(SDL_Texture* texture, const QuadMap& quad, Vector4 region, Vector4 uv, SDL_Color colour);

    SDL_Renderer* renderer_;
    std::filesystem::path assetsFolder_;
    TextPainter* text_;
    Log& log_;
    std::map<std::string, SDL_Texture*> images_;
    std::set<std::string> badRects_;
    TriangleList batch_;
};

}  // namespace engine::render
