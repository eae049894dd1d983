/*
 * Turns the UI system's draw list into SDL calls, item by item in list order. draw() maps an
 * item's corners from its root's space to y-down screen pixels, sets the clip rectangle and hands
 * the item to the sprite, label or texture method. Those methods either queue triangles in the
 * shared batch_ or copy a texture directly. Paint order holds because the batch is flushed before
 * a textured draw, a text copy or a clip change. Decoded pictures stay in images_ until the
 * painter is destroyed.
 */
#include "engine/render/WidgetPainter.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/render/TtfText.h"
#include "engine/ui/AtlasLibrary.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextureWidget.h"
#include "engine/ui/UiSystem.h"
#include "engine/core/Utf8.h"

namespace engine::render {

namespace {

/// Corner radius of placeholder rectangles, pixels.
constexpr float PlaceholderRadius = 10.0f;

bool sameRect(const SDL_Rect& a, const SDL_Rect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

}  // namespace

// The renderer, text painter and log are not owned and have to stay valid for as long as the
// painter uses them.
WidgetPainter::WidgetPainter(SDL_Renderer* renderer, std::filesystem::path assetsFolder, TextPainter* text, Log& log)
    : renderer_(renderer), assetsFolder_(std::move(assetsFolder)), text_(text), log_(log)
{
}

// Runs while the renderer is still alive: destroying an SDL renderer frees its textures too, and
// they would then be freed twice. Text textures are not in images_ and are left alone.
WidgetPainter::~WidgetPainter()
{
    for (auto& [path, t] : images_) {
        if (t != nullptr) {
            SDL_DestroyTexture(t);
        }
    }
}

std::string WidgetPainter::PlaceholderText(const std::string& spriteName)
{
    std::string text = spriteName;
    const auto last = text.rfind('_');
    // Testing last > 0 keeps last - 1 from wrapping round when the only underscore is the first
    // character. A name with a single underscore, such as "icon_sword", stays whole.
    if (last != std::string::npos && last > 0) {
        const auto before = text.rfind('_', last - 1);
        text = text.substr(before == std::string::npos ? 0 : before + 1);
    }
    // Counts code points rather than bytes, so a multi-byte character is not cut in half. The end
    // of the name is kept: "portrait_background" becomes "t_background".
    const auto points = Utf8Decode(text);
    if (points.size() > 12) {
        text = Utf8Encode(std::vector<char32_t>(points.end() - 12, points.end()));
    }
    return text;
}

SDL_Texture* WidgetPainter::image(const std::string& relativePath)
{
    // A null entry is a hit as well, so a missing file is not looked up on disk at each draw. A
    // file added later is not noticed by this painter.
    if (const auto it = images_.find(relativePath); it != images_.end()) {
        return it->second;
    }
    SDL_Texture* texture = nullptr;
    const std::filesystem::path path = assetsFolder_ / relativePath;
    std::error_code ec;
    // Pictures come from the assets folder only.
    if (Files::isInside(assetsFolder_, path) && std::filesystem::is_regular_file(path, ec)) {
        texture = IMG_LoadTexture(renderer_, path.string().c_str());
        if (texture == nullptr) {
            log_.warning("window: unreadable picture " + relativePath + " (" + IMG_GetError() + ")");
        } else {
            // Lets the picture's own alpha and the tint's alpha show what lies beneath.
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        }
    }
    images_[relativePath] = texture;
    return texture;
}

void WidgetPainter::draw(ui::UiSystem& ui, int screenHeight)
{
    const std::vector<ui::DrawItem>& items = ui.drawList();
    const auto& roots = ui.roots();
    const float h = static_cast<float>(screenHeight);
    // These two mirror the clip SDL has set and must change together with it, or an item could be
    // drawn under the previous panel's clip.
    bool clipping = false;
    SDL_Rect clip{0, 0, 0, 0};
    SDL_RenderSetClipRect(renderer_, nullptr);
    for (const ui::DrawItem& item : items) {
        // A root index outside the list would read past the end of roots.
        if (item.widget == nullptr || item.color.a <= 0.0f || item.root < 0 ||
            item.root >= static_cast<int>(roots.size())) {
            continue;
        }
        const ui::RootSpace& space = roots[static_cast<size_t>(item.root)];
        QuadMap quad;
        for (int i = 0; i < 4; ++i) {
            // Root space has y upwards and SDL has it downwards: on a screen 720 high, y 700 lands
            // at 20.
            const Vector2 p = space.rootToScreen({item.corners[i].x, item.corners[i].y});
            quad.corners[i] = {p.x, h - p.y};
        }
        SDL_Rect wanted{0, 0, 0, 0};
        if (item.clipped) {
            // Min and max put the mapped corners in order, and the flip swaps top and bottom. With
            // h 720 and y from 100 to 300, y0 is 420, y1 is 620 and the height is 200.
            const Vector2 lo = space.rootToScreen({item.clip.xMin(), item.clip.yMin()});
            const Vector2 hi = space.rootToScreen({item.clip.xMax(), item.clip.yMax()});
            const int x0 = static_cast<int>(std::lround(std::min(lo.x, hi.x)));
            const int x1 = static_cast<int>(std::lround(std::max(lo.x, hi.x)));
            const int y0 = static_cast<int>(std::lround(h - std::max(lo.y, hi.y)));
            const int y1 = static_cast<int>(std::lround(h - std::min(lo.y, hi.y)));
            wanted = {x0, y0, x1 - x0, y1 - y0};
            if (wanted.w <= 0 || wanted.h <= 0) {
                continue;  // clipped away entirely (SDL takes an empty rectangle as no clipping)
            }
        }
        // Triangles still queued belong to the old clip, so they are flushed before it changes.
        // Neighbouring items with an equal clip can share a batch.
        if (item.clipped != clipping || (item.clipped && !sameRect(wanted, clip))) {
            batch_.flush(renderer_);
            clipping = item.clipped;
            clip = wanted;
            SDL_RenderSetClipRect(renderer_, clipping ? &clip : nullptr);
        }
        if (const auto* sprite = dynamic_cast<const ui::Sprite*>(item.widget)) {
            drawSprite(*sprite, item, quad, ui);
        } else if (const auto* label = dynamic_cast<const ui::Label*>(item.widget)) {
            drawLabel(*label, item, quad);
        } else if (const auto* texture = dynamic_cast<const ui::TextureWidget*>(item.widget)) {
            drawTexture(*texture, item, quad);
        }
    }
    // Flushes the last triangles under their own clip, then turns clipping off for whatever draws
    // next. endFrame() follows once this frame's text has been copied.
    batch_.flush(renderer_);
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (text_ != nullptr) {
        text_->endFrame();
    }
}

// The region counts upwards from the quad's bottom left, uv downwards from the texture's top left,
// so bottom corners take uv.w and top ones uv.y. Without a texture the two triangles stay queued.
void WidgetPainter::drawImageRegion(SDL_Texture* texture, const QuadMap& quad, Vector4 region, Vector4 uv,
                                    SDL_Color colour)
{
    if (region.z <= region.x || region.w <= region.y) {
        return;
    }
    const Vector2 bl = quad.at(region.x, region.y);
    const Vector2 tl = quad.at(region.x, region.w);
    const Vector2 tr = quad.at(region.z, region.w);
    const Vector2 br = quad.at(region.z, region.y);
    // Plain triangles queued earlier must land beneath this picture and must not be drawn with its
    // texture.
    if (texture != nullptr) {
        batch_.flush(renderer_);
    }
    int tw = 0;
    int th = 0;
    // An upright picture is copied as a rectangle: the software renderer's textured triangles crash on a
    // small region stretched over a large one (a full-screen dim from an 8-pixel cell).
    if (texture != nullptr && bl.x == tl.x && tr.x == br.x && bl.y == br.y && tl.y == tr.y && tl.x < tr.x &&
        tl.y < bl.y && SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) == 0 && tw > 0 && th > 0) {
        const SDL_FRect dst{tl.x, tl.y, tr.x - tl.x, bl.y - tl.y};
        // Fractions become whole texels: 0.25 to 0.5 of a texture 64 wide gives x 16 and width 16.
        // A size that rounds to 0 is raised to 1.
        const SDL_Rect src{static_cast<int>(std::lround(uv.x * static_cast<float>(tw))),
                           static_cast<int>(std::lround(uv.y * static_cast<float>(th))),
                           std::max(1, static_cast<int>(std::lround((uv.z - uv.x) * static_cast<float>(tw)))),
                           std::max(1, static_cast<int>(std::lround((uv.w - uv.y) * static_cast<float>(th))))};
        SDL_SetTextureColorMod(texture, colour.r, colour.g, colour.b);
        SDL_SetTextureAlphaMod(texture, colour.a);
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
        // The cached texture is shared between widgets, so the tint is undone for its next user.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        return;
    }
    batch_.add(bl, colour, {uv.x, uv.w});
    batch_.add(tl, colour, {uv.x, uv.y});
    batch_.add(tr, colour, {uv.z, uv.y});
    batch_.add(bl, colour, {uv.x, uv.w});
    batch_.add(tr, colour, {uv.z, uv.y});
    batch_.add(br, colour, {uv.z, uv.w});
    if (texture != nullptr) {
        batch_.flush(renderer_, texture);
    }
}

int WidgetPainter::loadAtlasPictures(const ui::AtlasLibrary& atlases)
{
    int loaded = 0;
    for (const auto& atlas : atlases.all()) {
        // A picture shared by two atlases is decoded once, thanks to the cache in image(), but
        // counted twice.
        if (!atlas->picture().empty() && image("ui/" + atlas->picture()) != nullptr) {
            ++loaded;
        }
    }
    return loaded;
}

WidgetPainter::Picture WidgetPainter::spritePicture(const ui::Atlas& atlas, const ui::SpriteData& data)
{
    Picture picture;
    if (!atlas.picture().empty() && data.hasPicture()) {
        if (SDL_Texture* sheet = image("ui/" + atlas.picture())) {
            int w = 0;
            int h = 0;
            SDL_QueryTexture(sheet, nullptr, nullptr, &w, &h);
            if (data.pictureX + data.pictureWidth <= w && data.pictureY + data.pictureHeight <= h) {
                picture.texture = sheet;
                // Texels become fractions of the sheet: a 64 by 32 rectangle at (64, 32) in a 256
                // by 128 sheet gives 0.25, 0.25, 0.5, 0.5.
                picture.uv = {static_cast<float>(data.pictureX) / static_cast<float>(w),
                              static_cast<float>(data.pictureY) / static_cast<float>(h),
                              static_cast<float>(data.pictureX + data.pictureWidth) / static_cast<float>(w),
                              static_cast<float>(data.pictureY + data.pictureHeight) / static_cast<float>(h)};
                return picture;
            }
            // The insertion succeeds the first time only, which limits the warning to one per
            // sprite. The search then goes on to the sprite's own file.
            if (badRects_.insert(atlas.name() + "/" + data.name).second) {
                log_.warning("window: sprite \"" + data.name + "\" lies outside the picture of atlas \"" +
                             atlas.name() + "\"");
            }
        }
    }
    picture.texture = image("ui/" + atlas.name() + "/" + data.name + ".png");
    return picture;
}

void WidgetPainter::drawSprite(const ui::Sprite& sprite, const ui::DrawItem& item, const QuadMap& quad,
                               ui::UiSystem& ui)
{
    const std::string& name = sprite.spriteName();
    if (name.empty()) {
        return;
    }
    const ui::SpriteData* data = sprite.spriteData();
    Picture picture;
    if (data != nullptr) {
        std::shared_ptr<ui::Atlas> atlas = sprite.atlas();
        // The sprite's own atlas may be unset or may lack the name; another atlas that holds it is
        // used then.
        if (atlas == nullptr || !atlas->contains(name)) {
            atlas = ui.atlases().atlasHolding(name);
        }
        if (atlas != nullptr) {
            picture = spritePicture(*atlas, *data);
        }
    }
    const Vector4 region = item.widget->drawRegion();
    // Handled before the placeholder, which ignores the fill amount: a filled sprite without a
    // picture still shows its fill, as a plain coloured fan.
    if (sprite.type() == ui::SpriteType::Filled) {
        const auto outline =
            fillOutline(static_cast<int>(sprite.fillDirection()), sprite.fillAmount(), sprite.invert());
        const SDL_Color colour = toSdl(picture.texture != nullptr ? item.color : nameColor(name) * item.color);
        if (picture.texture != nullptr) {
            batch_.flush(renderer_);
        }
        batch_.mappedFan(quad, outline, colour, picture.uv);
        if (picture.texture != nullptr) {
            batch_.flush(renderer_, picture.texture);
        }
        return;
    }
    // Past this point data is not null, because a texture is found only through it.
    if (picture.texture == nullptr) {
        drawPlaceholder(name, item, quad, region);
        return;
    }
    const SDL_Color colour = toSdl(item.color);
    const float w = sprite.width();
    const float h = sprite.height();
    if (sprite.type() == ui::SpriteType::Tiled && w > 0.0f && h > 0.0f && data->width > 0.0f && data->height > 0.0f) {
        // Repeats of the picture at its own size, its borders (when it has them) kept as a sliced one's.
        const std::vector<TileSpan> columns =
            tileSpans(w, data->width, data->borderLeft, data->borderRight, region.x, region.z);
        const std::vector<TileSpan> rows =
            tileSpans(h, data->height, data->borderBottom, data->borderTop, region.y, region.w);
        for (const TileSpan& c : columns) {
            for (const TileSpan& r : rows) {
                // Tile spans count from the bottom and part() counts from the top: t from 0 to
                // 0.25 becomes v from 0.75 to 1, the lowest quarter of the picture.
                drawImageRegion(picture.texture, quad, {c.q0, r.q0, c.q1, r.q1},
                                picture.part(c.t0, 1.0f - r.t1, c.t1, 1.0f - r.t0), colour);
            }
        }
        return;
    }
    // Simple sprites end here as one quad, and so do sizes of zero, which the divisions below
    // could not take.
    if (sprite.type() != ui::SpriteType::Sliced || !data->hasBorder() || w <= 0.0f || h <= 0.0f ||
        data->width <= 0.0f || data->height <= 0.0f) {
        drawImageRegion(picture.texture, quad, region, picture.part(region.x, 1.0f - region.w, region.z, 1.0f - region.y),
                        colour);
        return;
    }
    // Nine cells: the borders keep their size in UI units, the middle stretches.
    const float qu[4] = {0.0f, std::min(0.5f, data->borderLeft / w), std::max(0.5f, 1.0f - data->borderRight / w), 1.0f};
    // Capping a border at half the sprite keeps the cuts in order. With borders of 20 and a height
    // of 30, 20 / 30 is cut to 0.5 on both sides, and the empty middle is skipped by
    // drawImageRegion().
    const float qv[4] = {0.0f, std::min(0.5f, data->borderBottom / h), std::max(0.5f, 1.0f - data->borderTop / h), 1.0f};
    const float tu[4] = {0.0f, data->borderLeft / data->width, 1.0f - data->borderRight / data->width, 1.0f};
    // Runs from 1 down to 0 because j counts rows from the bottom. A border of 20 on a picture 50
    // high takes 0.4 of the texture, but only 0.1 of a sprite 200 high.
    const float tv[4] = {1.0f, 1.0f - data->borderBottom / data->height, data->borderTop / data->height, 0.0f};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            drawImageRegion(picture.texture, quad, {qu[i], qv[j], qu[i + 1], qv[j + 1]},
                            picture.part(tu[i], tv[j + 1], tu[i + 1], tv[j]), colour);
        }
    }
}

void WidgetPainter::drawPlaceholder(const std::string& name, const ui::DrawItem& item, const QuadMap& quad,
                                    Vector4 region)
{
    const Color colour = nameColor(name) * item.color;
    const float regionW = (region.z - region.x) * quad.width();
    const float regionH = (region.w - region.y) * quad.height();
    // Built from the size in pixels so that the corners keep their radius at different shapes; the
    // loop then fits the 0 to 1 points into the region.
    std::vector<Vector2> outline = roundedRectOutline(regionW, regionH, PlaceholderRadius);
    for (Vector2& p : outline) {
        p = {region.x + p.x * (region.z - region.x), region.y + p.y * (region.w - region.y)};
    }
    batch_.mappedFan(quad, outline, toSdl(colour), {0.0f, 0.0f, 1.0f, 1.0f});
    if (text_ == nullptr || regionW < 40.0f || regionH < 18.0f) {
        return;
    }
    const std::string text = PlaceholderText(name);
    int size = static_cast<int>(std::min(18.0f, regionH * 0.45f));
    int tw = 0;
    int th = 0;
    SDL_Texture* t = text_->run(text, size, tw, th);
    if (t != nullptr && static_cast<float>(tw) > regionW - 6.0f) {
        // One step down to fit the width; below a readable size the rectangle stays plain.
        size = static_cast<int>(static_cast<float>(size) * (regionW - 6.0f) / static_cast<float>(tw));
        t = size >= 9 ? text_->run(text, size, tw, th) : nullptr;
    }
    if (t == nullptr || static_cast<float>(tw) > regionW - 4.0f) {
        return;
    }
    // Weighs the channels by how bright they look, giving dark ink on a light rectangle and light
    // ink on a dark one.
    const float luminance = 0.3f * colour.r + 0.59f * colour.g + 0.11f * colour.b;
    const Uint8 ink = luminance > 0.55f ? 20 : 245;
    // The rectangle may still be queued and would otherwise be painted over its text.
    batch_.flush(renderer_);
    const Vector2 c = quad.at((region.x + region.z) * 0.5f, (region.y + region.w) * 0.5f);
    const SDL_FRect dst{c.x - static_cast<float>(tw) * 0.5f, c.y - static_cast<float>(th) * 0.5f,
                        static_cast<float>(tw), static_cast<float>(th)};
    // Not reset afterwards: drawLabel() also sets the tint before it copies a text texture.
    SDL_SetTextureColorMod(t, ink, ink, ink);
    SDL_SetTextureAlphaMod(t, toSdl(item.color).a);
    SDL_RenderCopyF(renderer_, t, nullptr, &dst);
}

void WidgetPainter::drawTexture(const ui::TextureWidget& texture, const ui::DrawItem& item, const QuadMap& quad)
{
    if (texture.textureName().empty()) {
        return;
    }
    SDL_Texture* picture = image("ui/textures/" + texture.textureName() + ".png");
    const Vector4 region = item.widget->drawRegion();
    if (picture == nullptr) {
        drawPlaceholder(texture.textureName(), item, quad, region);
        return;
    }
    const Rect uv = texture.uvRect();
    const auto tx = [&](float f) { return uv.x + uv.width * f; };
    // The widget's uv rectangle counts from the bottom: y 0 and height 0.5 over a full region give
    // v from 0.5 to 1, the lower half.
    const auto ty = [&](float f) { return 1.0f - (uv.y + uv.height * f); };
    drawImageRegion(picture, quad, region, {tx(region.x), ty(region.w), tx(region.z), ty(region.y)},
                    toSdl(item.color));
}

void WidgetPainter::drawLabel(const ui::Label& label, const ui::DrawItem& item, const QuadMap& quad)
{
    const float w = label.width();
    const float h = label.height();
    if (text_ == nullptr || w <= 0.0f || h <= 0.0f) {
        return;
    }
    const auto& lines = label.lines();
    if (lines.empty()) {
        return;
    }
    const int fontSize = label.finalFontSize();
    const ui::FontMetric& metric = *text_->metric();
    const float lineStep = metric.lineHeight(fontSize) + label.spacingY();
    // Text is rendered at its size on screen instead of being stretched: font size 20 in a label
    // 40 units high and 60 pixels tall is rendered at 30.
    const float pixelsPerUnit = quad.height() / h;
    const int pixelSize = static_cast<int>(std::lround(static_cast<float>(fontSize) * pixelsPerUnit));
    const Vector2 pivot = label.pivotOffset();
    const Vector2 printed = label.printedSize();
    // Free height above the text, in UI units: h 100, printed height 40 and pivot 0.5 give 30. A
    // pivot of 1 puts the text at the top, 0 at the bottom.
    float top = (h - printed.y) * (1.0f - pivot.y);
    batch_.flush(renderer_);
    for (const ui::TextLine& line : lines) {
        float x = 0.0f;
        switch (label.alignment()) {
        case ui::TextAlignment::Center: x = (w - line.width) * 0.5f; break;
        case ui::TextAlignment::Right: x = w - line.width; break;
        case ui::TextAlignment::Automatic: x = (w - line.width) * pivot.x; break;
        default: break;
        }
        for (const ui::TextRun& run : line.runs) {
            float advance = 0.0f;
            for (const char32_t cp : Utf8Decode(run.text)) {
                // Measured in UI units from the font's metrics, not from the texture's width, so
                // pixel rounding does not add up along the line. A run without a texture still
                // takes its space.
                advance += metric.advance(cp, fontSize) + label.spacingX();
            }
            int tw = 0;
            int th = 0;
            if (SDL_Texture* t = text_->run(run.text, pixelSize, tw, th)) {
                // A marked run has its own colour but fades with the widget.
                const Color c = run.marked ? Color{run.color.r, run.color.g, run.color.b, item.color.a} : item.color;
                const SDL_Color sc = toSdl(c);
                const Vector2 at = quad.at(x / w, 1.0f - top / h);
                const SDL_FRect dst{at.x, at.y, static_cast<float>(tw), static_cast<float>(th)};
                SDL_SetTextureColorMod(t, sc.r, sc.g, sc.b);
                SDL_SetTextureAlphaMod(t, sc.a);
                SDL_RenderCopyF(renderer_, t, nullptr, &dst);
            }
            x += advance;
        }
        top += lineStep;
    }
}

}  // namespace engine::render
