#pragma once
// Draws the widget trees of a world with SDL2's renderer, in the UI system's draw order.

#include <filesystem>
#include <map>
#include <string>

#include "engine/render/Geometry.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class Log;
}
namespace engine::ui {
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
/// clipped by their panels. A sprite's picture is "ui/<atlas>/<sprite>.png" under the assets folder and a
/// texture's "ui/textures/<name>.png"; where no picture exists (no art yet) a sprite draws a rounded
/// rectangle in a colour derived from its name, with a short label when it is large enough to read.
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

    /// The short text a placeholder shows for a sprite name: its last two parts ("a_b_c" -> "b_c"),
    /// at most 12 characters.
    static std::string PlaceholderText(const std::string& spriteName);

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
    TriangleList batch_;
};

}  // namespace engine::render
