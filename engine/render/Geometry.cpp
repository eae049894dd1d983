/*
 * Turns simple shapes into coloured, optionally textured triangles and draws them through SDL.
 * Outlines of rectangles and fills are made in a unit square with its origin at the bottom left,
 * and QuadMap carries them onto the real quad; discs and capsules are computed in their target
 * coordinates directly. The outlines begin with a point that can be joined to all the others,
 * which is what the fan methods rely on. TriangleList collects vertices in threes until flush()
 * draws them in one call and empties the list. Tiled pictures are handled apart, as spans along
 * one axis.
 */
#include "engine/render/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine::render {

namespace {

constexpr float Pi = 3.14159265358979f;

Uint8 toByte(float v)
{
    // Clamping comes first, so shaded colours above 1 saturate instead of wrapping round; 0.5
    // rounds to 128.
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

Vector2 lerp(Vector2 a, Vector2 b, float t)
{
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

float length(Vector2 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

/// Where a ray from a point inside the unit square leaves it.
Vector2 leaveUnitSquare(Vector2 from, Vector2 dir)
{
    // Each axis can only shorten t, so the nearest edge wins: from (0.5, 0.5) towards (1, 0) t
    // becomes 0.5 and the result is (1, 0.5).
    float t = 1.0e9f;
    if (dir.x > 1.0e-6f) {
        t = std::min(t, (1.0f - from.x) / dir.x);
    } else if (dir.x < -1.0e-6f) {
        t = std::min(t, -from.x / dir.x);
    }
    // Components near zero are skipped. The cosine of a quarter turn comes out as about -4e-8 in
    // float, and from the corner (0, 0) dividing by it would give t = 0 and collapse the point
    // onto the corner.
    if (dir.y > 1.0e-6f) {
        t = std::min(t, (1.0f - from.y) / dir.y);
    } else if (dir.y < -1.0e-6f) {
        t = std::min(t, -from.y / dir.y);
    }
    return {std::clamp(from.x + dir.x * t, 0.0f, 1.0f), std::clamp(from.y + dir.y * t, 0.0f, 1.0f)};
}

Color shade(Color base, float k)
{
    return {base.r * k, base.g * k, base.b * k, base.a};
}

}  // namespace

SDL_Color toSdl(Color c)
{
    return SDL_Color{toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

Color nameColor(std::string_view name)
{
    std::uint32_t h = 2166136261u;
    for (const char ch : name) {
        // This is the 32-bit FNV-1a hash, so a name gets the same colour in each run. The cast
        // keeps bytes above 127 from being sign-extended, which would alter the upper bits.
        h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
    }
    // Hue from the hash; saturation and value kept in a band where white and black text both read.
    const float hue = static_cast<float>(h % 360u) / 60.0f;
    // Saturation (0.45 to 0.64) and value (0.62 to 0.79) use higher bits of the hash than the
    // hue's remainder starts from, so names of similar hue can still differ.
    const float s = 0.45f + static_cast<float>((h >> 9) % 20u) / 100.0f;
    const float v = 0.62f + static_cast<float>((h >> 17) % 18u) / 100.0f;
    const float c = v * s;
    const float x = c * (1.0f - std::fabs(std::fmod(hue, 2.0f) - 1.0f));
    const float m = v - c;
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    // Standard HSV to RGB, one case per sixth of the colour circle. A remainder of 90 gives hue
    // 1.5, so case 1 with x at half of c: green leads and red is halfway, before m lifts all
    // three.
    switch (static_cast<int>(hue)) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
    }
    return {r + m, g + m, b + m, 1.0f};
}

// The map is built from three corners, with corners[2] unused, so it is exact for parallelograms:
// (0, 0) gives the bottom left and (1, 1) gives bottom right plus top left minus bottom left.
Vector2 QuadMap::at(float u, float v) const
{
    const Vector2& bl = corners[0];
    const Vector2& tl = corners[1];
    const Vector2& br = corners[3];
    return {bl.x + (br.x - bl.x) * u + (tl.x - bl.x) * v, bl.y + (br.y - bl.y) * u + (tl.y - bl.y) * v};
}

float QuadMap::width() const
{
    return length({corners[3].x - corners[0].x, corners[3].y - corners[0].y});
}

float QuadMap::height() const
{
    return length({corners[1].x - corners[0].x, corners[1].y - corners[0].y});
}

void TriangleList::add(Vector2 p, SDL_Color c, Vector2 uv)
{
    vertices.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, c, SDL_FPoint{uv.x, uv.y}});
}

void TriangleList::triangle(Vector2 a, Vector2 b, Vector2 c, SDL_Color colour)
{
    add(a, colour);
    add(b, colour);
    add(c, colour);
}

// Every triangle shares outline[0], so that point must see the whole outline. N points give N - 2
// triangles, and fewer than three give none.
void TriangleList::fan(const std::vector<Vector2>& outline, SDL_Color colour)
{
    for (size_t i = 2; i < outline.size(); ++i) {
        triangle(outline[0], outline[i - 1], outline[i], colour);
    }
}

void TriangleList::mappedFan(const QuadMap& quad, const std::vector<Vector2>& outline, SDL_Color colour, Vector4 uv)
{
    // `uv` holds left, top, right and bottom of the picture part. Texture rows run downwards while
    // the unit square's y runs up, so y = 0 reads uv.w and y = 1 reads uv.y.
    const auto texAt = [&](Vector2 f) { return Vector2{uv.x + (uv.z - uv.x) * f.x, uv.w + (uv.y - uv.w) * f.y}; };
    for (size_t i = 2; i < outline.size(); ++i) {
        for (const Vector2& f : {outline[0], outline[i - 1], outline[i]}) {
            add(quad.at(f.x, f.y), colour, texAt(f));
        }
    }
}

void TriangleList::flush(SDL_Renderer* renderer, SDL_Texture* texture)
{
    if (vertices.empty()) {
        return;
    }
    // Without an index list SDL takes the vertices three at a time; a null texture draws the plain
    // vertex colours.
    SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
    vertices.clear();
}

std::vector<Vector2> roundedRectOutline(float widthPixels, float heightPixels, float radius)
{
    if (widthPixels <= 0.0f || heightPixels <= 0.0f) {
        return {};
    }
    // The radius is capped at a quarter of the shorter side: a 100 x 40 box asking for 20 gets 10.
    // It is then divided by each side separately, 0.1 across and 0.25 up, so the corners are round
    // again once stretched.
    const float r = std::min(radius, std::min(widthPixels, heightPixels) * 0.25f);
    if (r < 1.0f) {
        return {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    }
    const float ru = r / widthPixels;
    const float rv = r / heightPixels;
    // Corner centres counter-clockwise from the bottom-left, each arc a quarter turn.
    const Vector2 centres[4] = {{ru, rv}, {1 - ru, rv}, {1 - ru, 1 - rv}, {ru, 1 - rv}};
    std::vector<Vector2> out;
    out.push_back({0.5f, 0.5f});
    constexpr int Steps = 4;
    for (int corner = 0; corner < 4; ++corner) {
        // The first arc starts at pi, pointing left, and ends pointing down; each next corner
        // starts where the last one ended, so joining the arcs draws the straight sides.
        const float start = Pi + static_cast<float>(corner) * Pi * 0.5f;
        for (int s = 0; s <= Steps; ++s) {
            const float a = start + static_cast<float>(s) * (Pi * 0.5f / Steps);
            out.push_back({centres[corner].x + std::cos(a) * ru, centres[corner].y + std::sin(a) * rv});
        }
    }
    // Repeating the first rim point closes the fan, giving 22 points with the centre.
    out.push_back(out[1]);
    return out;
}

std::vector<Vector2> fillOutline(int direction, float amount, bool invert)
{
    const float f = std::clamp(amount, 0.0f, 1.0f);
    if (f <= 0.0f) {
        return {};
    }
    if (direction == 0) {
        // An inverted fill grows from the far side: an amount of 0.25 covers 0.75 to 1 instead of
        // 0 to 0.25.
        const float a = invert ? 1.0f - f : 0.0f;
        const float b = invert ? 1.0f : f;
        return {{a, 0}, {a, 1}, {b, 1}, {b, 0}};
    }
    if (direction == 1) {
        const float a = invert ? 1.0f - f : 0.0f;
        const float b = invert ? 1.0f : f;
        return {{0, a}, {0, b}, {1, b}, {1, a}};
    }
    // Radial: a fan from the centre of the turn, sweeping clockwise (counter-clockwise when inverted)
    // from its start direction; angles measured clockwise from straight up.
    Vector2 centre{0.5f, 0.5f};
    float start = 0.0f;
    float total = 2.0f * Pi;
    // Direction 2 is a quarter turn about the bottom-left corner, 3 a half turn about the middle
    // of the bottom edge, and other values a full turn about the centre.
    if (direction == 2) {
        centre = {0.0f, 0.0f};
        total = Pi * 0.5f;
    } else if (direction == 3) {
        centre = {0.5f, 0.0f};
        start = -Pi * 0.5f;
        total = Pi;
    }
    const float sweep = total * f;
    const float sign = invert ? -1.0f : 1.0f;
    if (invert) {
        // An inverted sweep starts at the far end and runs back. For direction 3 at half, the
        // normal fill goes from left to up, and the inverted one from right to up.
        start += total;
    }
    std::vector<Vector2> fan{centre};
    // Steps of at most 5 degrees keep the fan close to the square's edge, since the line between
    // two neighbouring points cuts off a corner lying between them.
    const int steps = std::max(2, static_cast<int>(std::ceil(sweep / (Pi / 36.0f))));
    for (int i = 0; i <= steps; ++i) {
        const float a = start + sign * sweep * static_cast<float>(i) / static_cast<float>(steps);
        fan.push_back(leaveUnitSquare(centre, {std::sin(a), std::cos(a)}));
    }
    return fan;
}

std::vector<Vector2> discOutline(Vector2 center, float radius, int segments)
{
    std::vector<Vector2> out{center};
    // The last point repeats the first rim point to close the disc. `segments` must be above 0,
    // because the angle is divided by it.
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * Pi * static_cast<float>(i) / static_cast<float>(segments);
        out.push_back({center.x + std::cos(a) * radius, center.y + std::sin(a) * radius});
    }
    return out;
}

void litCapsule(TriangleList& out, Vector2 a, Vector2 b, float radius, Color base, Vector2 light)
{
    Vector2 axis{b.x - a.x, b.y - a.y};
    const float len = length(axis);
    // When both ends coincide there is no direction to normalise, so a fixed axis is used and the
    // capsule becomes a disc.
    axis = len > 1.0e-4f ? Vector2{axis.x / len, axis.y / len} : Vector2{0.0f, -1.0f};
    const Vector2 side{-axis.y, axis.x};
    constexpr int Steps = 10;
    std::vector<Vector2> rim;
    std::vector<Vector2> normals;
    // Half a turn around b (from +side over the tip), then half a turn around a.
    for (int end = 0; end < 2; ++end) {
        const Vector2 c = end == 0 ? b : a;
        // The second half uses opposite normals: it starts at -side, where the first half ended,
        // and returns to +side. The rim therefore runs round without crossing, and the jumps
        // between the ends form the straight flanks.
        const float flip = end == 0 ? 1.0f : -1.0f;
        for (int i = 0; i <= Steps; ++i) {
            const float t = Pi * static_cast<float>(i) / Steps;
            const Vector2 n{(side.x * std::cos(t) + axis.x * std::sin(t)) * flip,
                            (side.y * std::cos(t) + axis.y * std::sin(t)) * flip};
            rim.push_back({c.x + n.x * radius, c.y + n.y * radius});
            normals.push_back(n);
        }
    }
    const Vector2 mid = lerp(a, b, 0.5f);
    // The middle sits a little toward the light so the bright side reads as rounded.
    const Vector2 hot{mid.x + light.x * radius * 0.35f, mid.y + light.y * radius * 0.35f};
    const SDL_Color centreColour = toSdl(shade(base, 1.05f));
    for (size_t i = 0; i < rim.size(); ++i) {
        const size_t j = (i + 1) % rim.size();
        // A rim point facing away from the light keeps 45 % of the base colour, and one facing a
        // light of unit length gets all of it.
        const float li = 0.45f + 0.55f * std::max(0.0f, normals[i].x * light.x + normals[i].y * light.y);
        const float lj = 0.45f + 0.55f * std::max(0.0f, normals[j].x * light.x + normals[j].y * light.y);
        out.add(hot, centreColour);
        out.add(rim[i], toSdl(shade(base, li)));
        out.add(rim[j], toSdl(shade(base, lj)));
    }
}

std::vector<TileSpan> tileSpans(float length, float pictureLength, float startBorder, float endBorder, float from,
                                float to, int maxRepeats)
{
    std::vector<TileSpan> cells;
    // Written as negated comparisons so that NaN is rejected along with zero and negative lengths.
    if (!(length > 0.0f) || !(pictureLength > 0.0f) || !(to > from)) {
        return cells;
    }
    startBorder = std::clamp(startBorder, 0.0f, pictureLength);
    // The end border gets only what the start border leaves, so the two never overlap in the
    // picture.
    endBorder = std::clamp(endBorder, 0.0f, pictureLength - startBorder);
    // Neither border may pass the middle, so on a short length they shrink to meet there instead
    // of crossing.
    const float qa = std::min(0.5f, startBorder / length);
    const float qb = std::max(0.5f, 1.0f - endBorder / length);
    const float ta = startBorder / pictureLength;
    const float tb = 1.0f - endBorder / pictureLength;
    const auto keep = [&](TileSpan c) {
        const float q0 = std::max(c.q0, from);
        const float q1 = std::min(c.q1, to);
        // Dropping empty cells also protects the division below. A cell cut by the range keeps its
        // scale: one covering 0.2 to 0.4 with the whole picture, cut at 0.3, starts half way into
        // it.
        if (q1 <= q0 || c.q1 <= c.q0) {
            return;
        }
        const float k = (c.t1 - c.t0) / (c.q1 - c.q0);
        cells.push_back({q0, q1, c.t0 + (q0 - c.q0) * k, c.t0 + (q1 - c.q0) * k});
    };
    if (startBorder > 0.0f) {
        keep({0.0f, qa, 0.0f, ta});
    }
    const float middle = (qb - qa) * length;
    float tile = pictureLength - startBorder - endBorder;
    // The borders take up the whole picture, so there is no middle to repeat and a single cell
    // fills the gap.
    if (tile <= 0.0f) {
        keep({qa, qb, ta, tb});
    } else {
        // Too many repeats stretch the tile instead. With length 300, picture 100 and borders of
        // 10, the middle is 280 and the tile 80: three full cells and a half one ending at t =
        // 0.5. With at most 2 repeats the tile becomes 140.
        tile = std::max(tile, middle / static_cast<float>(std::max(1, maxRepeats)));
        // The small tolerance stops rounding in `at` from adding a sliver of a tile at the end.
        for (float at = 0.0f; at < middle - 1e-4f * tile; at += tile) {
            const float end = std::min(middle, at + tile);
            keep({qa + at / length, qa + end / length, ta, ta + (tb - ta) * (end - at) / tile});
        }
    }
    if (endBorder > 0.0f) {
        keep({qb, 1.0f, tb, 1.0f});
    }
    return cells;
}

}  // namespace engine::render
