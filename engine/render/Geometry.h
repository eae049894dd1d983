#pragma once
// Triangle lists for SDL_RenderGeometry: colours, quads mapped into a widget's corners, rounded
// rectangles, fills, discs and capsules. Positions are render pixels (origin top-left, y down).

#include <string_view>
#include <vector>

#include <SDL.h>

#include "engine/core/Math.h"

namespace engine::render {

/// A colour as SDL bytes (components clamped to 0..1).
SDL_Color toSdl(Color c);
/// A stable, readable colour for a name (placeholder sprites, actor kinds): the hue follows the name.
Color nameColor(std::string_view name);

/// The parallelogram of a widget on screen: the point at fractions (u, v) of its rectangle, u from the
/// left edge and v from the bottom edge.
struct QuadMap {
    /// Bottom-left, top-left, top-right, bottom-right corners in render pixels.
    Vector2 corners[4];

    Vector2 at(float u, float v) const;
    /// Length of the bottom edge and of the left edge in pixels.
    float width() const;
    float height() const;
};

/// Growing list of triangles (three vertices each).
class TriangleList {
public:
    std::vector<SDL_Vertex> vertices;

    void clear() { vertices.clear(); }
    bool empty() const { return vertices.empty(); }
    void add(Vector2 p, SDL_Color c, Vector2 uv = {});
    void triangle(Vector2 a, Vector2 b, Vector2 c, SDL_Color colour);
    /// A convex polygon as a fan around its first point, one colour.
    void fan(const std::vector<Vector2>& outline, SDL_Color colour);
    /// A convex polygon given in (u, v) fractions of a quad, with texture coordinates from the same
    /// fractions inside `uv` (x, y = top-left, z, w = bottom-right of the image, 0..1).
    void mappedFan(const QuadMap& quad, const std::vector<Vector2>& outline, SDL_Color colour, Vector4 uv);
    /// Draws and clears; nothing for an empty list.
    void flush(SDL_Renderer* renderer, SDL_Texture* texture = nullptr);
};

/// The outline of a rectangle with rounded corners in (u, v) fractions of a quad of the given pixel size;
/// `radius` in pixels, limited to a quarter of the shorter side.
std::vector<Vector2> roundedRectOutline(float widthPixels, float heightPixels, float radius);
/// The part of a rectangle a filled sprite shows, as a polygon in (u, v) fractions whose first point sees
/// every other (draw it as a fan); `direction` as the sprite's FillDirection numbers (0 horizontal,
/// 1 vertical, 2-4 radial 90/180/360). Empty for nothing filled.
std::vector<Vector2> fillOutline(int direction, float amount, bool invert);
/// One cell of a tiled sprite along one axis: the widget fractions `q0`..`q1` (from the left or bottom edge)
/// show the picture fractions `t0`..`t1` (same direction).
struct TileSpan {
    float q0 = 0.0f;
    float q1 = 0.0f;
    float t0 = 0.0f;
    float t1 = 0.0f;
};
/// The cells of a tiled sprite along one axis: a widget `length` long (UI units) showing a picture
/// `pictureLength` long whose borders `startBorder` and `endBorder` (UI units) keep their size (at most half
/// the widget each); between them the picture's middle repeats at its own size from the start border on,
/// the last repeat cut where the end border begins. Only the part `from`..`to` (widget fractions) is kept,
/// each cell cut to it. A picture without a middle stretches its borders' gap; at most `maxRepeats`
/// repeats are made (longer ones when the widget would need more). Empty for a zero length.
std::vector<TileSpan> tileSpans(float length, float pictureLength, float startBorder, float endBorder, float from = 0.0f,
                                float to = 1.0f, int maxRepeats = 128);
/// A disc outline around a centre (pixels).
std::vector<Vector2> discOutline(Vector2 center, float radius, int segments = 16);
/// A capsule seen from the side as the two end centres and a radius (pixels), lit from `light`
/// (a unit direction on screen pointing toward the light): bright on that side, dark on the other.
void litCapsule(TriangleList& out, Vector2 a, Vector2 b, float radius, Color base, Vector2 light);

}  // namespace engine::render
